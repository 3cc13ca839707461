// The tags and racks dialog's logic on bodrels made here: numbering a
// record's bottles, placing and taking out bottles in rack cells, filling
// racks in order, the automatic allocation of TagEditTags, the rack
// commands, the highlights, moves between the views and the Tools commands.
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <set>

#include "RacksFixture.h"

#include "common/DoConfirm.h"
#include "common/FieldNames.h"
#include "common/SettingsProgram.h"
#include "common/SettingsRacks.h"
#include "common/Usefull.h"
#include "bodrel/BodrelFields.h"
#include "bodrel/RackBottleLists.h"
#include "racks/TagCommands.h"
#include "racks/TagDialog.h"
#include "racks/TagDialogControls.h"

namespace drovel::test {
namespace {

// A rack definition line: name, layout rows, label styles and depth.
std::string RackLine(const std::string& name, const TStrList& rows, bool colAlpha = false, bool rowAlpha = false,
                     int depth = 1) {
  // The rows are joined into one comma-separated item first and the whole line is joined after
  // that, so the row list stays a single quoted field: the rows o_ and oo become the item "o_,oo".
  return StrEncodeLine(
      StrListToCsv({name, StrListToCsv(rows), colAlpha ? "Y" : "N", rowAlpha ? "Y" : "N", std::to_string(depth)}));
}

// A layout of free places, one string for each row: Grid(3, 2) is two rows of "ooo". In the
// layouts here an underscore is an unavailable place and r one that holds a bottle.
TStrList Grid(int columns, int rows) { return TStrList(size_t(rows), std::string(size_t(columns), 'o')); }

// The dialog works on shared globals: settings, the record being edited and the two rack views.
// This fixture puts them in a known state and lets a test call the dialog's commands without a
// window.
class TagDialog : public RacksTest {
 protected:
  // The settings and views outlive a test, so they are set afresh here. Tests that change one of
  // them before opening the dialog do so after this has run.
  void SetUp() override {
    RacksTest::SetUp();
    Home = BodrelsFolder + "Home.bxt";
    TagEnable = "N";
    TagPerBottle = "Y";
    TagNext = "1000001";
    TagLast.clear();
    // The first letter turns automatic placing on or off and the second is the filling order. With
    // N here and in TagEnable, bottles stay unnumbered and unplaced until a test asks for it.
    RackAllocation = "NL";
    RackAllocationName.clear();
    RackDualView = "N";
    RackLeftRack.clear();
    RackRightRack.clear();
    RackShown.clear();
    TagState = TTagDialogState{};
    TagView = TTagView{};
    RackViewClear(RackLeftView);
    RackViewClear(RackRightView);
  }
  void TearDown() override {
    // The view's callbacks can hold references to a test's local variables or to the fixture, so
    // they are dropped before either could be called again.
    TagView = TTagView{};
    RacksTest::TearDown();
  }

  // The dialog's state on record n of the open bodrel, its left view
  // showing the rack.
  void Edit(int n, const std::string& rack = "Rack A") {
    TagState = TTagDialogState{};
    // Commands change TagDialogRecord, a working copy. The stored record stays as it was until
    // something writes the copy back.
    TagDialogRecord = Read(n);
    TagIncomingRecord = TagDialogRecord;
    TagDialogRecordNumber = n;
    TagDialogAddedCount = 0;
    TagSelection.clear();
    TagPreferredRow = 0;
    // Numbering runs on these working copies. TagNext itself moves on when the dialog ends with
    // OK, so a cancelled dialog uses up no numbers.
    TagNextWork = TagNext;
    TagLastWork = TagLast;
    RackLeftView.bVisible = true;
    // The rack is shown last, because its cells are marked as this wine's or another's according
    // to the record and number set above.
    RackDisplayRack(RackLeftView, rack, false);
  }

  static std::string Field(const TBodrel& r, int id, int bottle) { return IOBodrelGetField("", r, id, bottle); }
  // An untagged bottle gives an empty entry, so a place in the list is also the bottle's index.
  static TStrList Tags(const TBodrel& r) {
    TStrList tags;
    for (int i = 0; i < r.Data.Qty; ++i) tags.push_back(Field(r, fid::TagN, i));
    return tags;
  }
  // Every bottle's place as "rack:column:row" (indexes).
  static TStrList Places(const TBodrel& r) {
    TStrList places;
    for (int i = 0; i < r.Data.Qty; ++i) {
      // A bottle without a column has no place and is left out, so the list can be shorter than
      // the quantity. Labels become indexes below, which makes column C and column 3 compare as
      // the same.
      if (Field(r, fid::RackColumn, i).empty()) continue;
      places.push_back(Field(r, fid::RackName, i) + ":" +
                       std::to_string(RackLabelToIndex(Field(r, fid::RackColumn, i))) + ":" +
                       std::to_string(RackLabelToIndex(Field(r, fid::RackRow, i))));
    }
    return places;
  }
  // The column comes first, and places count from 1 because index 0 holds the labels. A view's
  // Cols and Rows are therefore one more than the rack's own size.
  static TCellState State(const TRackView& v, int c, int r) { return v.At(c, r).State; }

  std::string Home;
};

// ---- Numbering

TEST_F(TagDialog, NumberingSkipsTagsInUseAndOKKeepsTheNextNumber) {
  OpenInMemory(Home, {Wine(1, 2, "1000001,1000002"), Wine(2, 3, "")});
  // Run stands in for the dialog's window: its body is what the user does, and it returns true for
  // OK and false for Cancel.
  TagView.Run = [] {
    DoTagAllocateTags(true);
    return true;
  };
  TBodrel r = Read(2);
  ASSERT_TRUE(TagEditTags("", r, 2, 0, 2, 3, 0, "", 0));
  EXPECT_EQ(Tags(r), (TStrList{"1000003", "1000004", "1000005"}));
  // The first wine holds 1000001 and 1000002, so the three new bottles take 1000003 to 1000005 and
  // the next free number is kept.
  EXPECT_EQ(TagNext, "1000006");
  EXPECT_EQ(Tags(Read(2)), Tags(r)) << "the Bodrel page's dialog writes the changed record";
}

TEST_F(TagDialog, TheLastTagOfABatchEndsNumbering) {
  OpenInMemory(Home, {Wine(1, 3, "")});
  // Two numbers are left for three bottles, so the third stays untagged.
  TagNext = "2001";
  TagLast = "2002";
  Edit(1);
  DoTagAllocateTags(true);
  EXPECT_EQ(Tags(TagDialogRecord), (TStrList{"2001", "2002", ""}));
  // The dashes mark a batch that is used up. The next call starts from them, gives the message and
  // leaves the tags alone.
  EXPECT_EQ(TagNextWork, "------");
  Dialogs().Expect("No tags left to assign", mrOk);
  DoTagAllocateTags(true);
  EXPECT_EQ(Tags(TagDialogRecord), (TStrList{"2001", "2002", ""}));
}

TEST_F(TagDialog, NumberingFollowsTagPerBottleAndTheSelection) {
  struct Case {
    std::string perBottle;
    std::set<int> selected;
    TStrList tags;
  };
  // With N the first bottle alone gets a number. A selection limits numbering to the chosen
  // bottles: indexes 1 and 3 take two consecutive numbers and the others stay empty.
  for (const Case& c : {Case{"Y", {}, {"1000001", "1000002", "1000003", "1000004"}},
                        Case{"N", {}, {"1000001", "", "", ""}}, Case{"Y", {1, 3}, {"", "1000001", "", "1000002"}}}) {
    SCOPED_TRACE(c.perBottle + " selected " + std::to_string(c.selected.size()));
    OpenInMemory(Home, {Wine(1, 4, "")});
    TagPerBottle = c.perBottle;
    // Edit takes the work number from TagNext again, so numbering starts at 1000001 in each case.
    Edit(1);
    for (int i : c.selected) DoTagToggleSelection(i);
    DoTagAllocateTags(true);
    EXPECT_EQ(Tags(TagDialogRecord), c.tags);
  }
}

TEST_F(TagDialog, ATypedTagThatAnotherBottleHoldsIsRefused) {
  OpenInMemory(Home, {Wine(1, 2, "A1,A2")});
  Edit(1);
  Dialogs().Expect("\"A2\" is already used as a tag", mrOk);
  EXPECT_FALSE(DoTagGridTagEdited(0, "A2"));
  EXPECT_EQ(Tags(TagDialogRecord), (TStrList{"A1", "A2"}));
  // Tags are kept as one comma-separated list, where a typed comma would split the tag in two. It
  // becomes a blank, and the semicolon at the end is dropped.
  EXPECT_TRUE(DoTagGridTagEdited(0, "B,1;"));
  EXPECT_EQ(Tags(TagDialogRecord), (TStrList{"B 1", "A2"}));
}

// ---- Places typed or chosen in the tag list

TEST_F(TagDialog, ATypedColumnOrRowIsALabelOfTheRackAtAFreePlace) {
  struct Case {
    int field;
    std::string typed;
    std::string message;  // empty: taken
    std::string place;    // bottle 0's rack, column and row labels afterwards
  };
  // Letters label the columns; D1 is unavailable, another wine is at B1
  // and this wine's second bottle at A2.
  for (const Case& c : {Case{fid::RackRow, "3", "", "Rack A:A:3"}, Case{fid::RackColumn, "c", "", "Rack A:C:1"},
                        Case{fid::RackColumn, "3", "", "Rack A:C:1"},
                        Case{fid::RackColumn, "F", "", "Rack A:F:1"},
                        Case{fid::RackColumn, " ", "", "Rack A::1"},
                        Case{fid::RackColumn, "b", "This rack location is in use", "Rack A:A:1"},
                        Case{fid::RackRow, "2", "This rack location is in use", "Rack A:A:1"},
                        Case{fid::RackColumn, "D", "This Rack location is unavailable", "Rack A:A:1"},
                        Case{fid::RackColumn, "3B", "\"3B\" is not a column label of Rack A", "Rack A:A:1"},
                        Case{fid::RackColumn, "AAA", "\"AAA\" is not a column label", "Rack A:A:1"},
                        Case{fid::RackRow, "501", "\"501\" is not a row label", "Rack A:A:1"}}) {
    SCOPED_TRACE((c.field == fid::RackRow ? "row " : "column ") + c.typed);
    RackLines = {RackLine("Rack A", {"ooo_", "oooo", "oooo"}, true)};
    // Racks are read through a cache. After RackLines is assigned directly, the cache must be
    // dropped or a view could still show the rack of the case before.
    RackInvalidateCache();
    OpenInMemory(Home, {Wine(1, 1, "", "Rack A", "B", "1"), Wine(2, 2, "", "Rack A,Rack A", "A,A", "1,2")});
    Edit(2);
    if (!c.message.empty()) Dialogs().Expect(c.message, mrOk);
    // An edit is taken exactly where the case has no message. A refused one must leave bottle 0 at
    // A1.
    EXPECT_EQ(DoTagGridLocationEdited(0, c.field, c.typed), c.message.empty());
    const TBodrel& r = TagDialogRecord;
    EXPECT_EQ(Field(r, fid::RackName, 0) + ":" + Field(r, fid::RackColumn, 0) + ":" + Field(r, fid::RackRow, 0), c.place);
    const int col = RackLabelToIndex(Field(r, fid::RackColumn, 0)), row = RackLabelToIndex(Field(r, fid::RackRow, 0));
    // The case that blanks the column leaves the bottle without a cell, so there is none to look
    // at.
    if (col > 0) EXPECT_EQ(State(RackLeftView, col, row), TCellState::ThisWine);
    if (c.place != "Rack A:A:1") EXPECT_EQ(State(RackLeftView, 1, 1), TCellState::Empty) << "the old place is free";
    EXPECT_EQ(State(RackLeftView, 2, 1), TCellState::OtherWine);
  }
  // Cols includes the label column, hence the minus one. The refusals of the last cases left the
  // rack at its four columns.
  EXPECT_EQ(RackLeftView.Cols - 1, 4);
  // A column beyond the rack grows it; a refusal leaves it.
  OpenInMemory(Home, {Wine(1, 1, "", "Rack A", "A", "1")});
  Edit(1);
  ASSERT_TRUE(DoTagGridLocationEdited(0, fid::RackColumn, "F"));
  EXPECT_EQ(RackLeftView.Cols - 1, 6);
  RackWriteDisplayedRack(RackLeftView);
  // The first row is now six places long: the fourth is still unavailable, the added fifth is
  // empty and F holds the bottle. Its old place A is free again.
  EXPECT_EQ(RackLineLayout(RackDefinitionLine("Rack A")).substr(0, 6), "ooo_or");
}

TEST_F(TagDialog, ABottleWithoutARackTakesTheShownOneAndAViewingDialogChangesNothing) {
  RackLines = {RackLine("Rack A", Grid(3, 3))};
  RackInvalidateCache();
  OpenInMemory(Home, {Wine(1, 1, "")});
  Edit(1);
  // The bottle has neither rack nor row yet. The typed column gives it the rack of the left view,
  // and the row that follows completes the place.
  EXPECT_TRUE(DoTagGridLocationEdited(0, fid::RackColumn, "2"));
  EXPECT_TRUE(DoTagGridLocationEdited(0, fid::RackRow, "3"));
  EXPECT_EQ(Places(TagDialogRecord), (TStrList{"Rack A:2:3"}));
  EXPECT_EQ(State(RackLeftView, 2, 3), TCellState::ThisWine);
  // From here the dialog just views, so typed rows and chosen racks are turned down and the place
  // stays 2:3.
  TagState.ReadOnly = true;
  EXPECT_FALSE(DoTagGridLocationEdited(0, fid::RackRow, "1"));
  EXPECT_FALSE(DoTagGridRackChosen(0, "Rack B"));
  EXPECT_FALSE(DoTagGridLocationEdited(5, fid::RackRow, "1")) << "no such bottle";
  EXPECT_EQ(Places(TagDialogRecord), (TStrList{"Rack A:2:3"}));
}

TEST_F(TagDialog, ARackChosenForABottleKeepsItsPlaceWhereThatIsFree) {
  // In Rack B the place A1 is held by the first wine and B1 is unavailable. The bottles at 1:1 and
  // 2:1 therefore cannot keep their places there, while the one at 3:2 can.
  RackLines = {RackLine("Rack A", Grid(3, 3)), RackLine("Rack B", {"o_o", "ooo"}, true)};
  RackInvalidateCache();
  OpenInMemory(Home, {Wine(1, 1, "", "Rack B", "A", "1"),
                      Wine(2, 3, "", "Rack A,Rack A,Rack A", "1,2,3", "1,1,2")});
  Edit(2);
  Dialogs().Expect("This rack location is in use", mrOk);
  EXPECT_FALSE(DoTagGridRackChosen(0, "Rack B"));
  Dialogs().Expect("This Rack location is unavailable", mrOk);
  EXPECT_FALSE(DoTagGridRackChosen(1, "rack b"));
  EXPECT_TRUE(DoTagGridRackChosen(2, "rack b"));
  // The name typed as "rack b" finds Rack B whatever its letter case, and the bottle gets the name
  // as the definition spells it.
  EXPECT_EQ(Places(TagDialogRecord), (TStrList{"Rack A:1:1", "Rack A:2:1", "Rack B:3:2"}));
  EXPECT_EQ(Field(TagDialogRecord, fid::RackColumn, 2), "C") << "labelled in the new rack's style";
  EXPECT_EQ(RackLeftView.sRackName, "Rack B");
  EXPECT_EQ(State(RackLeftView, 3, 2), TCellState::ThisWine);
  // The row of dashes names no rack, so choosing it is refused.
  EXPECT_FALSE(DoTagGridRackChosen(0, "------------------------"));

  // A selected cell shows its bottle's rack, the rack cell itself does not.
  DoTagGridSelectCell(0, TagColTag);
  EXPECT_EQ(RackLeftView.sRackName, "Rack A");
  // The preferred row is the bottle's index plus one: 1 for bottle 0 and, below, 3 for bottle 2.
  EXPECT_EQ(TagPreferredRow, 1);
  DoTagGridSelectCell(2, TagColRack);
  EXPECT_EQ(RackLeftView.sRackName, "Rack A");
  EXPECT_EQ(TagPreferredRow, 3);

  // A rack made from the list becomes the bottle's.
  Dialogs().Expect("New Rack Name", mrOk, false, "cellar");
  // Four columns by four rows leave room for 2:1, so the bottle keeps its place in the new rack.
  Dialogs().Expect("Number of Columns", mrOk, false, "4");
  Dialogs().Expect("Number of Rows", mrOk, false, "4");
  Dialogs().Expect("Row Depth", mrOk, false, "1");
  EXPECT_TRUE(DoTagGridRackChosen(1, "Create New Rack"));
  EXPECT_EQ(Places(TagDialogRecord), (TStrList{"Rack A:1:1", "Cellar:2:1", "Rack B:3:2"}));
}

TEST_F(TagDialog, TheGridHintFollowsTheLastBottleAndTheSetting) {
  RackLines = {RackLine("Rack A", Grid(3, 3))};
  RackInvalidateCache();
  // The lists end in a comma, so the second bottle has an empty rack, column and row.
  OpenInMemory(Home, {Wine(1, 2, "", "Rack A,", "1,", "1,")});
  Edit(1);
  EXPECT_EQ(RackGridHint(1), "Click and drag on empty locations to allocate new bottles, or ... \nDouble-click a "
                             "bottle to drovel it, or ...\nClick and drag a bottle to move it to a new location");
  EXPECT_EQ(RackGridHint(3), "Drag this bottle to an empty location");
  // Once the last bottle has a column too, the hint turns from allocating bottles to adding an
  // extra one.
  ASSERT_TRUE(DoTagGridLocationEdited(1, fid::RackColumn, "2"));
  EXPECT_EQ(RackGridHint(1), "Double-click on an empty location to add a new bottle,\nor a full location to drovel a bottle");
  RackShowHint = "N";
  EXPECT_EQ(RackGridHint(1), "");
  // SetUp of this fixture does not reset this setting, so the test puts it back itself.
  RackShowHint.clear();
}

TEST_F(TagDialog, ADuplicatedTagIsReportedOnceUntilTheNextTagEdit) {
  OpenInMemory(Home, {Wine(1, 3, "T1,T1,T2")});
  Edit(1);
  // Edit does not fill the list of tags held at the start, so it is set here before the duplicates
  // are looked for.
  TagListStart = Tags(TagDialogRecord);
  // One message is scripted for two selections: bottles 0 and 1 share T1, and the second selection
  // stays silent.
  Dialogs().Expect("Tag T1 is duplicated or already in use.\r\n\r\nClear this entry then search for Tag T1", mrOk);
  DoTagGridSelectCell(0, TagColTag);
  DoTagGridSelectCell(1, TagColTag);
  // Changing bottle 2's tag is accepted although the T1 pair remains, and it lets that pair be
  // reported again.
  EXPECT_TRUE(DoTagGridTagEdited(2, "T3"));
  Dialogs().Expect("Tag T1 is duplicated", mrOk);
  EXPECT_FALSE(DoTagCheckTagsUnique());
  // An empty script shows that both expected messages did come up.
  EXPECT_TRUE(Dialogs().Script.empty());
  TagListStart.clear();
}

// ---- Filling a rack

TEST_F(TagDialog, FillOrdersPlaceBottlesInTheirFreeCells) {
  struct Case {
    std::string order;
    int bottles;
    TStrList places;
  };
  // Another wine fills the bottom row of a 3 x 3 rack.
  for (const Case& c : {Case{"B", 4, {"Rack A:1:2", "Rack A:2:2", "Rack A:3:2", "Rack A:1:1"}},
                        Case{"YB", 2, {"Rack A:1:2", "Rack A:2:2"}}, Case{"T", 2, {"Rack A:1:1", "Rack A:2:1"}},
                        Case{"L", 3, {"Rack A:1:1", "Rack A:1:2", "Rack A:2:1"}},
                        Case{"R", 2, {"Rack A:3:1", "Rack A:3:2"}}, Case{"", 2, {}}}) {
    SCOPED_TRACE("order " + c.order);
    RackLines = {RackLine("Rack A", Grid(3, 3))};
    RackInvalidateCache();
    OpenInMemory(Home, {Wine(1, 3, "", "Rack A,Rack A,Rack A", "1,2,3", "3,3,3"), Wine(2, c.bottles, "")});
    Edit(2);
    // The bottom row is taken, so order B starts in row 2, goes from left to right and puts the
    // fourth bottle at 1:1. L goes down the first column before the second, and R starts with the
    // last one. A leading Y makes no difference, and an empty order places nothing.
    DoTagAllocateToRack(RackLeftView, c.order, "Rack A");
    EXPECT_EQ(Places(TagDialogRecord), c.places);
    EXPECT_EQ(State(RackLeftView, 1, 3), TCellState::OtherWine);
  }
}

TEST_F(TagDialog, AFullRackLeavesTheRestWithoutPlaces) {
  RackLines = {RackLine("Rack A", {"o_", "oo"})};
  RackInvalidateCache();
  // The rack has four places, but 2:1 is unavailable and 1:2 holds the first wine. Two of the five
  // bottles find room.
  OpenInMemory(Home, {Wine(1, 1, "", "Rack A", "1", "2"), Wine(2, 5, "")});
  Edit(2);
  DoTagAllocateToRack(RackLeftView, "T", "Rack A");
  EXPECT_EQ(Places(TagDialogRecord), (TStrList{"Rack A:1:1", "Rack A:2:2"}));
  // Bottles left without a place still count, so a full rack does not change the quantity.
  EXPECT_EQ(TagDialogRecord.Data.Qty, 5);
}

// ---- One cell

TEST_F(TagDialog, CellsTakeBottlesUnavailabilityAndRefuseAnotherWine) {
  RackLines = {RackLine("Rack A", Grid(3, 3))};
  RackInvalidateCache();
  OpenInMemory(Home, {Wine(1, 1, "", "Rack A", "2", "2"), Wine(2, 2, "")});
  Edit(2);
  // Another wine's cell never changes.
  for (TPaintMode paint : {TPaintMode::ThisWine, TPaintMode::Empty}) {
    // Neither painting this wine nor emptying the cell may touch a place that another record's
    // bottle holds.
    EXPECT_FALSE(DoTagSetRackCell(RackLeftView, 2, 2, paint, false, true, true, true));
    EXPECT_EQ(State(RackLeftView, 2, 2), TCellState::OtherWine);
  }
  Dialogs().Expect("Remove the wine from this rack location before making it unavailable", mrOk);
  DoTagSetRackCell(RackLeftView, 2, 2, TPaintMode::Unavailable, false, true, true, true);

  // The same command works on an empty cell. Afterwards the cell refuses a bottle until it is
  // painted Empty again, as the end of this test does.
  DoTagSetRackCell(RackLeftView, 1, 1, TPaintMode::Unavailable, false, true, true, true);
  EXPECT_EQ(State(RackLeftView, 1, 1), TCellState::Unavailable);
  Dialogs().Expect("This Rack location is unavailable. Change it to EMPTY before adding your wine here", mrOk);
  EXPECT_FALSE(DoTagSetRackCell(RackLeftView, 1, 1, TPaintMode::ThisWine, false, true, true, true));
  EXPECT_TRUE(Places(TagDialogRecord).empty());

  EXPECT_TRUE(DoTagSetRackCell(RackLeftView, 3, 3, TPaintMode::ThisWine, false, true, true, true));
  EXPECT_EQ(Places(TagDialogRecord), (TStrList{"Rack A:3:3"}));
  RackWriteDisplayedRack(RackLeftView);
  // Writing the view turns its cells back into layout text: the unavailable 1:1 is an underscore,
  // while the other wine's 2:2 and this wine's 3:3 both become r.
  EXPECT_EQ(RackLineLayout(RackDefinitionLine("Rack A")), StrListToCsv({"_oo", "oro", "oor"}));

  DoTagSetRackCell(RackLeftView, 1, 1, TPaintMode::Empty, false, true, true, true);
  EXPECT_EQ(State(RackLeftView, 1, 1), TCellState::Empty);
}

TEST_F(TagDialog, AClickOnThisWinesBottleTakesItOutAndAFullRecordIsOfferedAnExtraBottle) {
  RackLines = {RackLine("Rack A", Grid(3, 3))};
  RackInvalidateCache();
  OpenInMemory(Home, {Wine(1, 2, "T1,T2", "Rack A,Rack A", "1,2", "1,1")});
  Edit(1);
  // Painting with messages on asks through the take-out confirmation.
  DoTagSetRackCell(RackLeftView, 1, 1, TPaintMode::ThisWine, false, true, true, true);
  // The bottle leaves the record and not just the rack. The lists close up behind it, so T2 and
  // its place move from index 1 to index 0.
  EXPECT_EQ(TagDialogRecord.Data.Qty, 1);
  EXPECT_EQ(Places(TagDialogRecord), (TStrList{"Rack A:2:1"}));
  EXPECT_EQ(Tags(TagDialogRecord), (TStrList{"T2"}));
  EXPECT_EQ(State(RackLeftView, 1, 1), TCellState::Empty);

  // The one bottle left has its place already, so another cell can be filled by a new bottle
  // alone. That needs a yes from the user, and Cancel below leaves the quantity at 2.
  Dialogs().Expect("Add an extra bottle of", mrOk);
  EXPECT_TRUE(DoTagSetRackCell(RackLeftView, 3, 3, TPaintMode::ThisWine, false, true, true, true));
  EXPECT_EQ(TagDialogRecord.Data.Qty, 2);
  EXPECT_EQ(TagDialogAddedCount, 0);
  EXPECT_EQ(Places(TagDialogRecord), (TStrList{"Rack A:2:1", "Rack A:3:3"}));
  Dialogs().Expect("Add an extra bottle of", mrCancel);
  EXPECT_FALSE(DoTagSetRackCell(RackLeftView, 1, 2, TPaintMode::ThisWine, false, true, true, true));
  EXPECT_EQ(TagDialogRecord.Data.Qty, 2);
}

TEST_F(TagDialog, DoubleClickingAColumnLabelPlacesTheUnplacedBottlesDownThatColumn) {
  RackLines = {RackLine("Rack A", Grid(3, 4))};
  RackInvalidateCache();
  OpenInMemory(Home, {Wine(1, 1, "", "Rack A", "2", "1"), Wine(2, 2, "")});
  Edit(2);
  // Row 0 is the row of column labels. The first wine holds row 1 of column 2, so the two bottles
  // take rows 2 and 3, and row 4 stays empty.
  RackGridDblClick(RackLeftView, 2, 0);
  EXPECT_EQ(Places(TagDialogRecord), (TStrList{"Rack A:2:2", "Rack A:2:3"}));
  EXPECT_EQ(State(RackLeftView, 2, 4), TCellState::Empty);
}

TEST_F(TagDialog, ABottleFarBeyondTheLimitsIsNotEntered) {
  RackLines = {RackLine("Rack A", Grid(3, 3))};
  RackInvalidateCache();
  // Column 700 and row 600 lie beyond the largest rack of 675 columns and 500 rows. The view must
  // not grow to hold them and keeps three columns and three rows besides the labels.
  OpenInMemory(Home, {Wine(1, 2, "", "Rack A,Rack A", "700,2", "1,600"), Wine(2, 1, "")});
  Edit(2);
  EXPECT_EQ(RackLeftView.Cols, 4);
  EXPECT_EQ(RackLeftView.Rows, 4);
}

// ---- TagEditTags

TEST_F(TagDialog, OpeningAfterBottlesWereAddedNumbersAndPlacesThem) {
  RackLines = {RackLine("Rack A", Grid(2, 2))};
  RackInvalidateCache();
  TagEnable = "Y";
  // Numbering and placing are now both on, so opening the dialog does the work without a command.
  // Order T fills the top row of the 2 x 2 rack first and puts the third bottle at 1:2.
  RackAllocation = "YT";
  RackAllocationName = "Rack A";
  OpenInMemory(Home, {Wine(1, 3, "")});
  TBodrel r = Read(1);
  ASSERT_TRUE(TagEditTags("", r, 1, 2, 2, 2, 3, "", 0)) << "reminder 2 is never shown";
  EXPECT_EQ(Tags(r), (TStrList{"1000001", "1000002", "1000003"}));
  EXPECT_EQ(Places(r), (TStrList{"Rack A:1:1", "Rack A:2:1", "Rack A:1:2"}));
  EXPECT_EQ(State(RackLeftView, 1, 2), TCellState::ThisWine);
  EXPECT_EQ(State(RackLeftView, 2, 2), TCellState::Empty);
}

TEST_F(TagDialog, OKPlacesWhatTheUserTookOff) {
  RackLines = {RackLine("Rack A", Grid(2, 2))};
  RackInvalidateCache();
  RackAllocation = "YB";
  RackAllocationName = "Rack A";
  OpenInMemory(Home, {Wine(1, 2, "")});
  TBodrel r = Read(1);
  // Opening has placed both bottles before Run starts. The user then takes them off, and the OK
  // button's handler fills the rack again from the bottom row.
  TagView.Run = [] {
    EXPECT_EQ(Places(TagDialogRecord).size(), 2u);
    DoTagClearSelectedLocations();
    EXPECT_TRUE(Places(TagDialogRecord).empty());
    DoTagDialogOKBtnClick();
    return true;
  };
  ASSERT_TRUE(TagEditTags("", r, 1, 0, 2, 2, 2, "", 0));
  EXPECT_EQ(Places(r), (TStrList{"Rack A:1:2", "Rack A:2:2"}));
}

TEST_F(TagDialog, MoreThan150BottlesAreNotAllocatedAutomatically) {
  TagEnable = "Y";
  RackAllocation = "YL";
  // The record has 151 bottles, one over the limit. Numbering and placing are both on, so the
  // message comes twice and neither is done in part.
  OpenInMemory(Home, {Wine(1, 151, "")});
  TBodrel r = Read(1);
  Dialogs().Expect("You cannot auto-allocate more than 150 bottles per record", mrOk);
  Dialogs().Expect("You cannot auto-allocate more than 150 bottles per record", mrOk);
  // The refusal does not keep the dialog from opening and ending with OK.
  ASSERT_TRUE(TagEditTags("", r, 1, 2, 2, 2, 151, "", 0));
  EXPECT_EQ(RackCountTaggedBottles(r), 0);
  EXPECT_EQ(RackCountLocatedBottles(r), 0);
}

TEST_F(TagDialog, CancelLeavesRecordAndDefinitionsAsTheyWere) {
  RackLines = {RackLine("Rack A", Grid(3, 3))};
  RackInvalidateCache();
  OpenInMemory(Home, {Wine(1, 2, "")});
  // Copies of the racks and the record are taken first, because the dialog changes shared state
  // while it runs.
  const TStrList racksBefore = RackLines;
  TBodrel r = Read(1);
  const TBodrel before = r;
  TagView.Run = [] {
    DoTagSetRackCell(RackLeftView, 1, 1, TPaintMode::ThisWine, false, true, true, true);
    // Making a place unavailable changes the rack's definition and not a bottle, so Cancel has to
    // undo that as well.
    DoTagSetRackCell(RackLeftView, 3, 3, TPaintMode::Unavailable, false, true, true, true);
    DoTagAllocateTags(true);
    DoTagDialogCancelBtnClick();
    return false;
  };
  EXPECT_FALSE(TagEditTags("", r, 1, 0, 2, 3, 0, "", 0));
  EXPECT_EQ(r.Data.Tags, before.Data.Tags);
  EXPECT_EQ(r.Data.RackNames, before.Data.RackNames);
  EXPECT_EQ(RackLines, racksBefore);
  EXPECT_EQ(TagNext, "1000001");
  // The stored record is read again, since an unchanged r alone would not show that nothing was
  // written.
  EXPECT_TRUE(Places(Read(1)).empty());
}

TEST_F(TagDialog, ViewingAndReadOnlyBodrelsChangeNothing) {
  RackLines = {RackLine("Rack A", Grid(3, 3))};
  RackInvalidateCache();
  OpenInMemory(Home, {Wine(1, 2, "")});
  // The first round opens a writable bodrel in a viewing mode, the second a read-only one in the
  // mode that would write. Either condition must be enough to stop the changes.
  for (bool readOnly : {false, true}) {
    SCOPED_TRACE(readOnly ? "read-only" : "viewing");
    BodrelReadOnlyFlag = readOnly;
    TBodrel r = Read(1);
    TagView.Run = [] {
      DoTagSetRackCell(RackLeftView, 1, 1, TPaintMode::ThisWine, false, true, true, true);
      DoTagAllocateTags(true);
      DoTagSetRackSize(RackLeftView, 9, 9);
      return true;
    };
    // Ending with OK still counts as accepted, even though the record comes back unchanged.
    EXPECT_TRUE(TagEditTags("", r, 1, 0, 2, readOnly ? 3 : 1, 0, "", 0));
    EXPECT_TRUE(Places(r).empty());
    EXPECT_EQ(RackCountTaggedBottles(r), 0);
    if (readOnly) EXPECT_EQ(RackLineLayout(RackDefinitionLine("Rack A")), StrListToCsv(Grid(3, 3)));
  }
  BodrelReadOnlyFlag = false;
}

TEST_F(TagDialog, ASecondOpeningWhileOneRunsIsRefused) {
  OpenInMemory(Home, {Wine(1, 1, "")});
  // It starts as true, so the check at the end holds just when the inner call ran and was refused.
  bool inner = true;
  TagView.Run = [&] {
    TBodrel other = Read(1);
    // The dialog's state is shared, so a second opening from inside the first would replace the
    // record still being edited there.
    inner = TagEditTags("", other, 1, 0, 2, 3, 0, "", 0);
    return true;
  };
  TBodrel r = Read(1);
  EXPECT_TRUE(TagEditTags("", r, 1, 0, 2, 3, 0, "", 0));
  EXPECT_FALSE(inner);
}

// A rack shown again shows the stored bottles as they stand, also those of
// a record rewritten since it was last shown.
TEST_F(TagDialog, ARackShownAgainFollowsTheStoredRecords) {
  RackLines = {RackLine("Rack A", Grid(3, 3))};
  RackInvalidateCache();
  OpenInMemory(Home, {Wine(1, 1, "", "Rack A", "1", "1"), Wine(2, 1, "", "Rack A", "2", "2")});
  Edit(2);
  EXPECT_EQ(State(RackLeftView, 1, 1), TCellState::OtherWine);

  TBodrel first = Read(1);
  IOBodrelSetField("", first, fid::RackColumn, "3", 0);
  IOBodrelSetField("", first, fid::RackRow, "3", 0);
  // Record 1 moves from 1:1 to 3:3 without going through the view. The flush makes sure that the
  // change is stored before the rack is shown again.
  IOBodrelWriteRecord("", first, 1, false);
  IOBodrelFlushPendingRecord();
  RackDisplayRack(RackLeftView, "Rack A", false);
  EXPECT_EQ(State(RackLeftView, 1, 1), TCellState::Empty);
  EXPECT_EQ(State(RackLeftView, 3, 3), TCellState::OtherWine);
  // Showing the rack again must not add to an earlier count: one bottle is there, so the count is
  // 1.
  EXPECT_EQ(RackLeftView.At(3, 3).Occupancy, 1);
  EXPECT_EQ(State(RackLeftView, 2, 2), TCellState::ThisWine);
}

// ---- Moves between views

TEST_F(TagDialog, ABottleDraggedToTheOtherViewMovesToItsRack) {
  RackLines = {RackLine("Rack A", Grid(3, 3)), RackLine("Rack B", Grid(2, 2))};
  RackInvalidateCache();
  OpenInMemory(Home, {Wine(1, 1, "", "Rack B", "1", "1"), Wine(2, 1, "", "Rack A", "2", "2")});
  Edit(2);
  // Edit sets up the left view alone, so the right one is switched on and given its rack by hand.
  TagState.TwoViews = true;
  RackRightView.bVisible = true;
  RackDisplayRack(RackRightView, "Rack B", false);

  DoTagRackMouseDown(RackLeftView, 2, 2);
  Dialogs().Expect("This rack location is in use. You can only move bottles to EMPTY rack locations", mrOk);
  // The place 1:1 of Rack B holds the first wine. The move is refused as a whole, and the bottle
  // stays in Rack A.
  DoTagRackMouseUp(RackRightView, 1, 1);
  EXPECT_EQ(Places(TagDialogRecord), (TStrList{"Rack A:2:2"}));

  DoTagRackMouseDown(RackLeftView, 2, 2);
  // A move starts with a press in one view and ends with the release in the other. The refused
  // drag is over, so the bottle had to be pressed anew.
  DoTagRackMouseUp(RackRightView, 2, 1);
  EXPECT_EQ(Places(TagDialogRecord), (TStrList{"Rack B:2:1"}));
  EXPECT_EQ(State(RackLeftView, 2, 2), TCellState::Empty);
  EXPECT_EQ(State(RackRightView, 2, 1), TCellState::ThisWine);
}

TEST_F(TagDialog, APressOnAnotherWineSwitchesToItFromTheBodrelPageOnly) {
  RackLines = {RackLine("Rack A", Grid(3, 3))};
  RackInvalidateCache();
  OpenInMemory(Home, {Wine(1, 1, "", "Rack A", "1", "1"), Wine(2, 1, "")});
  Edit(2);
  for (auto [mode, message] : {std::pair{0, "Please complete droveling this wine before selecting another one"},
                               std::pair{2, "Please complete adding this wine before selecting another one"}}) {
    // In modes 0 and 2 a single wine is being worked on, so a press on another wine gives a
    // message and the record stays the same.
    TagState.Mode = mode;
    Dialogs().Expect(message, mrOk);
    DoTagRackMouseDown(RackLeftView, 1, 1);
    EXPECT_EQ(TagDialogRecordNumber, 2);
  }
  TagState.Mode = 3;
  // This leaves an unsaved change on record 2, which makes the switch ask for saving before it
  // goes on.
  DoTagSetRackCell(RackLeftView, 3, 3, TPaintMode::ThisWine, false, true, true, true);
  Dialogs().Expect("Press OK to save the modified Tags and Rack Locations", mrOk);
  DoTagRackMouseDown(RackLeftView, 1, 1);
  EXPECT_EQ(TagDialogRecordNumber, 1);
  EXPECT_EQ(Places(Read(2)), (TStrList{"Rack A:3:3"})) << "the wine left was saved";
  EXPECT_EQ(State(RackLeftView, 1, 1), TCellState::ThisWine);
  // The roles have swapped: the bottle just placed now belongs to another wine, seen from record
  // 1.
  EXPECT_EQ(State(RackLeftView, 3, 3), TCellState::OtherWine);
}

// ---- Highlights

TEST_F(TagDialog, TheDuplicateHighlightMarksPlacesTwoBottlesClaim) {
  RackLines = {RackLine("Rack A", Grid(3, 3))};
  RackInvalidateCache();
  // Both records claim 2:2, and 3:3 belongs to one bottle. The highlight must therefore mark the
  // first and not the second.
  OpenInMemory(Home, {Wine(1, 1, "", "Rack A", "2", "2"), Wine(2, 2, "", "Rack A,Rack A", "2,3", "2,3")});
  Edit(2);
  Dialogs().Expect("Highlit locations have more than 1 bottle assigned", mrOk);
  RackToggleDuplicateHighlight();
  EXPECT_TRUE(RackLeftView.At(2, 2).Highlit);
  EXPECT_FALSE(RackLeftView.At(3, 3).Highlit);
  EXPECT_EQ(TagState.DuplicateCaption, "Remove Highlight");
  // The same command takes the highlight off again.
  RackToggleDuplicateHighlight();
  EXPECT_FALSE(RackLeftView.At(2, 2).Highlit);

  OpenInMemory(Home, {Wine(1, 1, "", "Rack A", "1", "1"), Wine(2, 1, "", "Rack A", "2", "2")});
  Edit(2);
  Dialogs().Expect("No location in this rack has more than 1 bottle assigned", mrOk);
  RackToggleDuplicateHighlight();
  // Nothing was marked, so the caption still offers the check and not the removal.
  EXPECT_EQ(TagState.DuplicateCaption, "Check for Duplicate Locations");
}

TEST_F(TagDialog, TheEmptyHighlightMarksOnlyEmptyPlaces) {
  RackLines = {RackLine("Rack A", {"_oo", "ooo"})};
  RackInvalidateCache();
  // Row 1 now has one place of each other kind: unavailable, another wine's and this wine's. The
  // free place 1:2 is the one that may light up.
  OpenInMemory(Home, {Wine(1, 1, "", "Rack A", "2", "1"), Wine(2, 1, "", "Rack A", "3", "1")});
  Edit(2);
  RackToggleEmptyHighlight();
  EXPECT_FALSE(RackLeftView.At(1, 1).Highlit);
  EXPECT_FALSE(RackLeftView.At(2, 1).Highlit);
  EXPECT_FALSE(RackLeftView.At(3, 1).Highlit);
  EXPECT_TRUE(RackLeftView.At(1, 2).Highlit);
  EXPECT_EQ(TagState.EmptyHighlightCaption, "Remove &Highlight");
  RackToggleEmptyHighlight();
  EXPECT_FALSE(RackLeftView.At(1, 2).Highlit);
}

TEST_F(TagDialog, TheWinerySearchShowsThatWinerysBottlesAsThisWine) {
  RackLines = {RackLine("Rack A", Grid(3, 3))};
  RackInvalidateCache();
  OpenInMemory(Home, {Wine(1, 1, "", "Rack A", "1", "1"), Wine(2, 1, "", "Rack A", "2", "2")});
  Edit(2);
  Dialogs().Expect("Highlight bottles from winery..", mrOk, false, "");
  DoTagDialogButtonSearchClick();
  EXPECT_EQ(State(RackLeftView, 2, 2), TCellState::ThisWine) << "an empty answer changes nothing";
  // The winery is found whatever the letter case typed. The marking then follows the winery and
  // not the record being edited, so record 2's own bottle shows as another wine's.
  Dialogs().Expect("Highlight bottles from winery..", mrOk, false, "winery 1");
  DoTagDialogButtonSearchClick();
  EXPECT_EQ(State(RackLeftView, 1, 1), TCellState::ThisWine);
  EXPECT_EQ(State(RackLeftView, 2, 2), TCellState::OtherWine);
}

// ---- Rack commands

class RackCommands : public TagDialog {
 protected:
  void SetUp() override {
    // The base goes first, because it replaces TagView and would otherwise wipe out the callback
    // set next.
    TagDialog::SetUp();
    TagView.PickField = [this](const std::string& current, const std::string&, const std::string&, bool) {
      // With no answer left, the current choice is given back, as if the user had left it alone.
      if (Picks.empty()) return current;
      const std::string pick = Picks.front();
      Picks.pop_front();
      return pick;
    };
  }
  // The field selection dialog's answers in turn; then the current choice.
  std::deque<std::string> Picks;
};

TEST_F(RackCommands, ANewRackKeepsItsSizeWithinTheLimits) {
  struct Case {
    std::string columns, rows, depth;
    int cols, layoutRows;
  };
  // A size is brought within the limits and not refused. 1000 columns become 675, and 30 rows of
  // depth 20 would make 600 layout rows, so 500 are kept. Text that is no number, as well as zero,
  // becomes 1.
  for (const Case& c : {Case{"0", "12", "1", 1, 12}, Case{"1000", "3", "1", 675, 3}, Case{"4", "30", "20", 4, 500},
                        Case{"x", "y", "0", 1, 1}}) {
    SCOPED_TRACE(c.columns + " x " + c.rows + " x " + c.depth);
    RackLines = {RackLine("Rack A", Grid(3, 3))};
    RackInvalidateCache();
    OpenInMemory(Home, {Wine(1, 1, "")});
    Edit(1);
    // A definition is a comma-separated line, so the comma in the typed name turns into a blank.
    // The words also get capitals, giving Cellar Left.
    Dialogs().Expect("New Rack Name", mrOk, false, "cellar,left");
    Dialogs().Expect("Number of Columns", mrOk, false, c.columns);
    Dialogs().Expect("Number of Rows", mrOk, false, c.rows);
    Dialogs().Expect("Row Depth (bottles)", mrOk, false, c.depth);
    DoTagRackNameCommand("Create New Rack", RackLeftView, RackRightView);
    EXPECT_EQ(RackLeftView.sRackName, "Cellar Left");
    TStrList layout;
    StrCsvToList(RackLineLayout(RackDefinitionLine("Cellar Left")), layout);
    ASSERT_EQ(int(layout.size()), c.layoutRows);
    EXPECT_EQ(int(layout.front().size()), c.cols);
  }
}

TEST_F(RackCommands, CreatingOrDuplicatingOntoAKnownNameShowsThatRack) {
  RackLines = {RackLine("Rack A", Grid(3, 3)), RackLine("Rack B", Grid(2, 2))};
  RackInvalidateCache();
  OpenInMemory(Home, {Wine(1, 1, "")});
  for (const std::string command : {"Create New Rack", "Duplicate Rack"}) {
    SCOPED_TRACE(command);
    Edit(1);
    Dialogs().Expect("New Rack Name", mrOk, false, "rack b");
    DoTagRackNameCommand(command, RackLeftView, RackRightView);
    EXPECT_EQ(RackLeftView.sRackName, "Rack B");
    // The known rack is shown as it is: no line is added, and its layout stays 2 x 2.
    EXPECT_EQ(RackLines.size(), 2u);
    EXPECT_EQ(RackLineLayout(RackDefinitionLine("Rack B")), StrListToCsv(Grid(2, 2)));
  }
  // An empty answer creates no rack.
  Dialogs().Expect("New Rack Name", mrOk, false, "");
  DoTagRackNameCommand("Create New Rack", RackLeftView, RackRightView);
  EXPECT_EQ(RackLines.size(), 2u);
}

TEST_F(RackCommands, RenamingMovesEveryBottleAndTheSettingsThatNamedIt) {
  RackLines = {RackLine("Rack A", Grid(3, 3)), RackLine("Rack C", Grid(2, 2))};
  RackInvalidateCache();
  // Two settings name the rack besides the bottles. They must follow a rename, or they would point
  // to a name that no longer exists.
  RackAllocationName = "Rack A";
  RackLeftRack = "Rack A";
  OpenInMemory(Home, {Wine(1, 1, "", "Rack A", "1", "1"), Wine(2, 1, "", "Rack A", "2", "2")});
  Edit(2);
  // There is one answer for each of the two rename commands below.
  Picks = {"Rack A", "Rack A"};
  // The new name's box has no prompt: its caption names the rack.
  Dialogs().Expect("", mrOk, false, "rack c");
  // A name that differs from an existing one just in letter case counts as the same, so the first
  // attempt is refused and the bottles keep Rack A.
  Dialogs().Expect("Sorry, Rack Rack C already exists in another record", mrOk);
  DoTagRackNameCommand("Rename Rack", RackLeftView, RackRightView);
  EXPECT_EQ(Dialogs().Shown.at(0).Caption, "Rename Rack Rack A To");
  EXPECT_EQ(Places(Read(1)), (TStrList{"Rack A:1:1"}));

  Dialogs().Expect("", mrOk, false, "rack b");
  DoTagRackNameCommand("Rename Rack", RackLeftView, RackRightView);
  // The first wine is not open in the dialog, so its stored record has to be rewritten. The second
  // is checked in the dialog's own copy.
  EXPECT_EQ(Places(Read(1)), (TStrList{"Rack B:1:1"}));
  EXPECT_EQ(Places(TagDialogRecord), (TStrList{"Rack B:2:2"}));
  EXPECT_EQ(RackAllocationName, "Rack B");
  EXPECT_EQ(RackLeftRack, "Rack B");
  EXPECT_EQ(RackLeftView.sRackName, "Rack B");
  EXPECT_EQ(StrTrim(StrCsvGetItem(0, RackLines[0])), "Rack B");
}

TEST_F(RackCommands, DeletingIsRefusedWhileBottlesRemainAndKeepsTheFirstDefinition) {
  RackLines = {RackLine("Rack A", Grid(3, 3)), RackLine("Rack B", Grid(2, 2))};
  RackInvalidateCache();
  OpenInMemory(Home, {Wine(1, 1, "")});
  Edit(1);
  // This bottle has its place in the record being edited and has not been saved, and it must still
  // block the deletion.
  DoTagSetRackCell(RackLeftView, 1, 1, TPaintMode::ThisWine, false, true, true, true);
  Picks = {"Rack A", "Rack A"};
  Dialogs().Expect("Rack A still contains some bottles.", mrOk);
  DoTagRackNameCommand("Delete Rack", RackLeftView, RackRightView);
  EXPECT_EQ(RackLines.size(), 2u);

  DoTagClearSelectedLocations();
  Dialogs().Expect("Delete Rack Rack A ?", mrYes);
  DoTagRackNameCommand("Delete Rack", RackLeftView, RackRightView);
  EXPECT_EQ(RackLines.size(), 2u) << "the first definition stays";
  // The definition line stays, but its name is gone from the list of racks on offer.
  for (const std::string& name : TagRackNames) EXPECT_NE(name, "Rack A");

  RackAllocationName = "Rack B";
  RackAllocation = "YL";
  Picks = {"Rack B"};
  Dialogs().Expect("Delete Rack Rack B ?", mrYes);
  DoTagRackNameCommand("Delete Rack", RackLeftView, RackRightView);
  EXPECT_EQ(RackLines.size(), 1u);
  EXPECT_EQ(RackAllocationName, "");
  // Automatic placing is turned off along with its rack, since it would otherwise go on with a
  // rack that is gone.
  EXPECT_EQ(RackAllocation, "N");
}

TEST_F(RackCommands, TheSizeControlsStayWithinTheLimitsAndNeverCutABottle) {
  RackLines = {RackLine("Rack A", Grid(3, 3))};
  RackInvalidateCache();
  OpenInMemory(Home, {Wine(1, 1, "", "Rack A", "3", "1")});
  Edit(1);
  // Columns and rows are limited separately. The bottle at 3:1 keeps the third column, while the
  // empty third row can go, which leaves three columns and two rows besides the labels.
  DoTagSetRackSize(RackLeftView, 2, 2);
  EXPECT_EQ(RackLeftView.Cols, 4) << "the last column holds a bottle";
  EXPECT_EQ(RackLeftView.Rows, 3);
  // Sizes that are too large are cut to the limits, and the views add one for the labels.
  DoTagSetRackSize(RackLeftView, 5000, 9000);
  EXPECT_EQ(RackLeftView.Cols, RackMaxColumns + 1);
  EXPECT_EQ(RackLeftView.Rows, RackMaxRows + 1);
}

TEST_F(RackCommands, TheToolsCommandPlacesEveryUnplacedBottleOfEveryRecord) {
  RackLines = {RackLine("Rack A", Grid(2, 2))};
  RackInvalidateCache();
  TBodrel kept = Wine(3, 1, "");
  IOBodrelSetField("", kept, fid::UserField1, "Shelf 4");
  // The rack has four places and 2:2 is taken. In order, 1:1 goes to the first record's second
  // bottle, and 2:1 and 1:2 go to the second record.
  OpenInMemory(Home, {Wine(1, 2, "", "Rack A", "2", "2"), Wine(2, 2, ""), kept});
  // The first answer is the rack and the second the filling order.
  Picks = {"Rack A", "Top"};
  DoTagAllocateAllBottlesToRack();
  EXPECT_EQ(Places(Read(1)), (TStrList{"Rack A:2:2", "Rack A:1:1"}));
  EXPECT_EQ(Places(Read(2)), (TStrList{"Rack A:2:1", "Rack A:1:2"}));
  EXPECT_TRUE(Places(Read(3)).empty()) << "a place kept in User Field 1 stays";

  // The rack is chosen but the order is left empty, which must stop the command before it places
  // anything.
  Picks = {"Rack A", ""};
  OpenInMemory(Home, {Wine(1, 1, "")});
  DoTagAllocateAllBottlesToRack();
  EXPECT_TRUE(Places(Read(1)).empty()) << "no order chosen";
}

}  // namespace
}  // namespace drovel::test
