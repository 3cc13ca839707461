// Rules acting on the open bodrel's wines: bodrel files in the test's own
// folder, rule lines made here, the engine fired as the record commands do.
#include <filesystem>

#include "../pages/PagesFixture.h"
#include "bodrel/BodrelClose.h"
#include "bodrel/BodrelSave.h"
#include "bodrel/RackBottleLists.h"
#include "bodrel/Undo.h"
#include "common/Clock.h"
#include "common/Csv.h"
#include "common/Dates.h"
#include "common/SettingsProgram.h"
#include "common/TextFiles.h"
#include "common/Utils.h"
#include "pages/PagesStandins.h"
#include "rules/RuleEngine.h"

namespace drovel::test {
namespace {

// Fixture that points the bodrel, temp and ini globals at the test's own folder. A test opens the
// cellar with Start, fills the global RuleLines, may register the earlier state of a record with
// Before, then fires the engine and counts the records in the cellar and the targets. RuleLines,
// UndoStep and the open bodrel are shared state, so tests that loop over cases reset them in each
// round.
class RuleEngineTest : public PagesTest {
 protected:
  void SetUp() override {
    // The base set-up runs first, and the paths here replace whatever it left in the same globals.
    // Both folders end in a slash because file names are appended to them directly.
    PagesTest::SetUp();
    BodrelsFolder = TestRoot() + "/bodrels/";
    TempFolder = TestRoot() + "/temp/";
    UtilForceFolder(TempFolder);
    IniFileName = TestRoot() + "/Drovel.ini";
    WriteFile(IniFileName, "[Program]\r\nPage=1\r\n");
    Cellar = BodrelsFolder + "Cellar.bxt";
    // The rule list starts with its header line, so a test adds rules with push_back, or rebuilds
    // the list with the header in front.
    RuleLines = {RuleHeaderLine};
  }
  void TearDown() override {
    // Looped tests close the bodrel after each case and the others leave it open, hence the check.
    if (BodrelIsOpen) IOBodrelClose();
    RuleLines.clear();
    PagesTest::TearDown();
  }

 public:
  // Writes the header line and then the records, numbered from 1 because record numbers start
  // there. An empty list gives a file with the header alone, a valid bodrel with no records. The
  // assertion leaves only this function, so a caller carries on after a failure.
  static void WriteBodrel(const std::string& path, const std::vector<TBodrel>& records) {
    TStrList lines = {IOBodrelFieldHeaderLine()};
    for (size_t i = 0; i < records.size(); ++i) lines.push_back(StoredLine(records[i], int(i) + 1));
    ASSERT_TRUE(IOBodrelSavePlainFile(path, lines));
  }
  // The cellar open with its records, and the target bodrels empty.
  void Start(const std::vector<TBodrel>& cellar) {
    // The whole folder goes, so copies made by an earlier case cannot be counted again. Any extra
    // target file must therefore be written after Start, and the previous cellar must be closed
    // before it.
    std::filesystem::remove_all(BodrelsFolder);
    UtilForceFolder(BodrelsFolder);
    WriteBodrel(Cellar, cellar);
    for (const char* name : {"Archive.bxt", "Other.bxt"}) WriteBodrel(BodrelsFolder + name, {});
    ASSERT_TRUE(BodrelUserOpenBodrel(Cellar));
    OpenBodrelFile = Cellar;
  }
  // Builds one rule line of eight columns: name, enabled, conditions, event with watched bodrel,
  // action with target, and three that only report rules need filled. Conditions are CSV inside
  // CSV inside CSV: "Winery,Contains,A,And" is one item of the condition list, and that list is
  // one item of the line, so the quoting must be applied level by level. An empty watched leaves
  // the rule open to the cellar.
  static std::string Rule(const std::string& name, const std::string& event, const std::string& action,
                          const std::string& target, const TStrList& conditions = {"Winery,Contains,A,And"},
                          const std::string& enabled = "Y", const std::string& watched = "") {
    return StrListToCsv({name, enabled, StrListToCsv(conditions), StrListToCsv({event, watched}),
                         StrListToCsv({action, target}), "", "---", ""});
  }
  std::vector<TBodrel> RecordsOf(const std::string& file) { return RecordsOfFile(file, Cellar); }
  // Public because case lambdas call it through a RuleEngineTest reference, which protected access
  // would refuse from inside a test's derived class.
  std::string Target(const std::string& name) const { return BodrelsFolder + name; }
  // The record as stored before the change the event reports.
  static void Before(int n, const TBodrel& record) {
    UndoStep.Kind = UndoSave;
    UndoStep.RecordNumber = n;
    UndoStep.Record.Saved = record;
  }
  static std::string Tags(const TBodrel& r) { return r.Data.Tags; }

  std::string Cellar;
};

// Which rule acts for an event: the table gives the rules, the event, the
// stock before the change, and where the wine ends up.
TEST_F(RuleEngineTest, TheFirstMatchingRuleByNameActs) {
  struct TCase {
    const char* name;
    TStrList rules;
    std::string event;
    int stockBefore;  // -1: no change registered
    int archive, other;  // records each target holds afterwards
  };
  const std::string a = "Archive.bxt", o = "Other.bxt";
  // The stored wine has 6 bottles throughout. With 8 before, Modified counts as Droveled; with 4
  // it counts as Added; with 6 it stays Modified. Most rule pairs aim at different targets, so the
  // two counts show which rule acted. The misspelt "Wnery" is paired with Does Not Contain because
  // an empty text would satisfy it, and "Stock,>,5" is true of 6 bottles, yet the rule must wait
  // until none are left.
  const std::vector<TCase> cases = {
      {"two matching rules: the first by name, ignoring case",
       {Rule("b copy", "Added", "Copy wine", Target(o)), Rule("A copy", "Added", "Copy wine", Target(a))}, "Added", -1, 1, 0},
      {"a target that is the open bodrel never acts; the next rule does",
       {Rule("A self", "Added", "Copy wine", BodrelsFolder + "./Cellar.bxt"), Rule("B copy", "Added", "Copy wine", Target(o))},
       "Added", -1, 0, 1},
      {"a disabled rule is passed over",
       {Rule("A off", "Added", "Copy wine", Target(a), {"Winery,Contains,A,And"}, "N"), Rule("B", "Added", "Copy wine", Target(o))},
       "Added", -1, 0, 1},
      {"a rule watching another bodrel is passed over",
       {Rule("A", "Added", "Copy wine", Target(a), {"Winery,Contains,A,And"}, "Y", Target(o))}, "Added", -1, 0, 0},
      {"a rule watching this bodrel acts",
       {Rule("A", "Added", "Copy wine", Target(a), {"Winery,Contains,A,And"}, "Y", Cellar)}, "Added", -1, 1, 0},
      {"a rule watching a bodrel named like this one in other letters is passed over",
       {Rule("A", "Added", "Copy wine", Target(a), {"Winery,Contains,A,And"}, "Y", BodrelsFolder + "CELLAR.bxt")},
       "Added", -1, 0, 0},
      {"a condition on a field nobody knows: that rule never acts; the next does",
       {Rule("A", "Added", "Copy wine", Target(a), {"Wnery,Does Not Contain,Zed,And"}),
        Rule("B", "Added", "Copy wine", Target(o))},
       "Added", -1, 0, 1},
      {"a filter the wine fails", {Rule("A", "Added", "Copy wine", Target(a), {"Winery,Contains,Zed,And"})}, "Added", -1, 0, 0},
      {"the event must match", {Rule("A", "Deleted", "Copy wine", Target(a))}, "Added", -1, 0, 0},
      {"Modified with the stock down is Droveled",
       {Rule("A", "Droveled", "Copy wine", Target(a)), Rule("B", "Modified", "Copy wine", Target(o))}, "Modified", 8, 1, 0},
      {"Modified with the stock up is Added",
       {Rule("A", "Added", "Copy wine", Target(a)), Rule("B", "Modified", "Copy wine", Target(o))}, "Modified", 4, 1, 0},
      {"Modified with the stock unchanged stays Modified",
       {Rule("A", "Added", "Copy wine", Target(a)), Rule("B", "Modified", "Copy wine", Target(o))}, "Modified", 6, 0, 1},
      {"Modified without a registered change stays Modified",
       {Rule("A", "Droveled", "Copy wine", Target(a)), Rule("B", "Modified", "Copy wine", Target(o))}, "Modified", -1, 0, 1},
      {"a rule that names Stock acts only on a wine with none left",
       {Rule("A", "Added", "Copy wine", Target(a), {"Stock,>,5,And"})}, "Added", -1, 0, 0},
      {"a label event never matches a rule of the dialog's events",
       {Rule("A", "Added", "Copy wine", Target(a))}, "Linked to a label", -1, 0, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    Start({Wine("Alpha", "Reserve", "Shiraz", 6, 20)});
    RuleLines = {RuleHeaderLine};
    RuleLines.insert(RuleLines.end(), c.rules.begin(), c.rules.end());
    // Without this reset a case with -1 would still see the stock registered by the case before
    // it.
    UndoStep = TUndoStep();
    if (c.stockBefore >= 0) {
      // A copy of the stored record with only the stock changed, so the stock is the sole
      // difference the engine can find.
      TBodrel before = Stored(1);
      before.Data.Qty = int16_t(c.stockBefore);
      Before(1, before);
    }
    // The result is the number of the record the rule deleted. Copies delete nothing, so it is 0
    // whether or not a rule acted.
    EXPECT_EQ(DoRuleFireRules(c.event, 1), 0);
    // The busy flag must be down again on return, also when no rule matched.
    EXPECT_FALSE(RuleEngineBusy);
    EXPECT_EQ(RecordsOf(Target(a)).size(), size_t(c.archive));
    EXPECT_EQ(RecordsOf(Target(o)).size(), size_t(c.other));
    EXPECT_EQ(Stored(1).Data.Qty, 6);
    IOBodrelClose();
  }
}

TEST_F(RuleEngineTest, ACopyClearsTheTagsAndLeavesTheSource) {
  TBodrel wine = Wine("Alpha", "Reserve", "Shiraz", 3, 20);
  // Written with a one-digit day on purpose: the copy must carry the date as "03 Mar 2019".
  wine.Data.Purchased = "3 Mar 2019";
  Start({wine});
  RuleLines.push_back(Rule("Copy", "Added", "Copy wine without tags", Target("Archive.bxt")));
  EXPECT_EQ(DoRuleFireRules("Added", 1), 0);
  const auto there = RecordsOf(Target("Archive.bxt"));
  // Asserted rather than expected, since the lines below index the first record.
  ASSERT_EQ(there.size(), 1u);
  EXPECT_EQ(there[0].Wine.Names.Winery, "Alpha");
  EXPECT_EQ(there[0].Data.Qty, 3);
  // Only the tags are dropped. The stock of 3 still arrives, and the source keeps T1 to T3.
  EXPECT_EQ(RackCountTaggedBottles(there[0]), 0);
  EXPECT_EQ(there[0].Data.Modified, "03 Mar 2019") << "the copy is dated by its purchase";
  EXPECT_EQ(Tags(Stored(1)), "T1,T2,T3");
  EXPECT_EQ(Records(), 1);
}

// Moves by event: an added wine leaves the source whole, a take-out moves
// only the bottles taken out, and the last bottle takes the record along.
TEST_F(RuleEngineTest, MovesTakeTheBottlesTheEventConcerns) {
  struct TCase {
    const char* name;
    std::string event;
    int stockBefore, stockAfter;
    std::string tagsAfter;
    int movedBottles;
    std::string movedTags;
    bool sourceDeleted;
  };
  const std::vector<TCase> cases = {
      {"two of six tagged bottles taken out", "Droveled", 6, 4, "T3,T4,T5,T6", 2, "T1,T2", false},
      {"the last bottle taken out", "Droveled", 1, 0, "", 1, "T1", true},
      {"an added wine moves whole", "Added", -1, 3, "T1,T2,T3", 3, "T1,T2,T3", true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The larger stock gives the full set of tags: 6 for a take-out from 6 to 4, and 3 for the
    // added wine, whose stockBefore is -1.
    TBodrel before = Wine("Alpha", "Reserve", "Shiraz", std::max(c.stockBefore, c.stockAfter), 20);
    before.Data.Purchased = "3 Mar 2019";
    TBodrel after = before;
    after.Data.Qty = int16_t(c.stockAfter);
    TStrList kept;
    StrCsvToList(c.tagsAfter, kept);
    // The moved bottles are the difference between the two records: T1 to T6 before and T3 to T6
    // after leaves T1,T2, a stock of 2. For the last bottle it is 1 less 0, so one bottle arrives
    // although the stored stock is already 0.
    DoTagSetBottleTags(after, kept);
    DoTagCompactBottleLists(std::string(), after);
    // Beta takes record 1 so that the tested wine is record 2. A result of 2 is then clearly a
    // record number and not a count, and Beta shows that the right record was deleted.
    Start({Wine("Beta", "Estate", "Merlot", 2, 10), after});
    RuleLines = {RuleHeaderLine, Rule("Move", c.event, "Move wine with tags", Target("Archive.bxt"))};
    UndoStep = TUndoStep();
    if (c.stockBefore >= 0) Before(2, before);
    EXPECT_EQ(DoRuleFireRules(c.event, 2), c.sourceDeleted ? 2 : 0);
    // The global repeats the returned number, and is 0 when the source record stays.
    EXPECT_EQ(RuleDeletedRecord, c.sourceDeleted ? 2 : 0);
    const auto there = RecordsOf(Target("Archive.bxt"));
    ASSERT_EQ(there.size(), 1u);
    EXPECT_EQ(there[0].Data.Qty, c.movedBottles);
    EXPECT_EQ(Tags(there[0]), c.movedTags);
    // Only the start of the rack list is compared: the rack name has to travel with the bottles.
    EXPECT_EQ(there[0].Data.RackNames.substr(0, 4), "Main");
    // Bottles taken out arrive dated by their purchase; a whole wine moved
    // on an add is a change of today.
    EXPECT_EQ(there[0].Data.Modified, c.event == "Droveled" ? "03 Mar 2019" : StrFromDate(DateToday()));
    ASSERT_EQ(Records(), c.sourceDeleted ? 1 : 2);
    EXPECT_EQ(Stored(1).Wine.Names.Winery, "Beta");
    if (!c.sourceDeleted) {
      EXPECT_EQ(Stored(2).Data.Qty, c.stockAfter);
      EXPECT_EQ(Tags(Stored(2)), c.tagsAfter);
    }
    IOBodrelClose();
  }
}

// File names are case-sensitive: a bodrel named like the open one in other
// letters is another bodrel, which takes the wine.
TEST_F(RuleEngineTest, ATargetNamedLikeTheOpenBodrelInOtherLettersIsAnotherBodrel) {
  Start({Wine("Alpha", "Reserve", "Shiraz", 2, 20)});
  const std::string upper = BodrelsFolder + "CELLAR.bxt";
  // Start has just emptied the folder, so this file is written afterwards. It sits beside the open
  // Cellar.bxt as a separate file only where the file system tells letter case apart.
  WriteBodrel(upper, {});
  RuleLines.push_back(Rule("Copy", "Added", "Copy wine", upper));
  EXPECT_EQ(DoRuleFireRules("Added", 1), 0);
  ASSERT_EQ(RecordsOf(upper).size(), 1u);
  EXPECT_EQ(Records(), 1);
  EXPECT_EQ(Stored(1).Data.Qty, 2);
}

// A rule whose condition names a field nobody knows would read an empty
// text there and act on every wine: it does not act, and the run log says
// why.
TEST_F(RuleEngineTest, ARuleOnAnUnknownFieldIsNamedInTheRunLogAndDoesNotAct) {
  Start({Wine("Alpha", "Reserve", "Shiraz", 2, 20)});
  // In the second set the Winery condition holds and the unknown field is joined with Or, yet one
  // unknown name is enough to stop the whole rule. The unknown condition comes last in both sets,
  // which the lines below rely on.
  const std::vector<TStrList> damaged = {{"Stok,<,5,And"}, {"Winery,Contains,A,And", "Colour,Is blank,,Or"}};
  for (const TStrList& conditions : damaged) {
    SCOPED_TRACE(conditions.back());
    // A move is used because a wrongly applied rule would then show twice, in the target and in
    // the cellar's record count.
    RuleLines = {RuleHeaderLine, Rule("Damaged", "Added", "Move wine", Target("Archive.bxt"), conditions)};
    EXPECT_EQ(DoRuleFireRules("Added", 1), 0);
    EXPECT_TRUE(RecordsOf(Target("Archive.bxt")).empty());
    EXPECT_EQ(Records(), 1);
    const std::string field = StrCsvGetItem(0, conditions.back());
    const std::string said = "Rule Damaged not applied: its condition names the unknown field \"" + field + "\"";
    EXPECT_TRUE(RunLogHolds(said) || RunLogWrote(said));
  }
  // A caption of a user field names that field.
  UserFieldCaptions[0] = "Cellar Spot";
  // The copy arrives only if the caption is accepted as a field name and the wine's value there
  // equals "Cellar".
  RuleLines = {RuleHeaderLine, Rule("Spot", "Added", "Copy wine", Target("Archive.bxt"), {"Cellar Spot,=,Cellar,And"})};
  EXPECT_EQ(DoRuleFireRules("Added", 1), 0);
  EXPECT_EQ(RecordsOf(Target("Archive.bxt")).size(), 1u);
}

// A target that cannot take the wine is named with the rule, and no later
// rule is tried.
TEST_F(RuleEngineTest, ATargetThatCannotTakeTheWineStopsTheRules) {
  struct TCase {
    const char* name;
    // A function rather than a path, because the file has to be made after Start has cleared the
    // folder.
    std::function<std::string(RuleEngineTest&)> target;
    std::string message;
  };
  const std::vector<TCase> cases = {
      {"missing", [](RuleEngineTest& t) { return t.Target("Gone.bxt"); }, " specified in A does not exist\r\n\r\nRule A aborted"},
      {"full",
       [](RuleEngineTest& t) {
         // One record above the capacity, so the target is over the limit before the wine is
         // added.
         std::vector<TBodrel> many(RuleTargetCapacity + 1, Wine("Zeta", "Lot", "Shiraz", 1, 5));
         WriteBodrel(t.Target("Full.bxt"), many);
         return t.Target("Full.bxt");
       },
       " specified in A is full\r\n\r\nRule A aborted"},
      {"not a bodrel file",
       [](RuleEngineTest& t) {
         WriteFile(t.Target("Notes.txt"), "Some notes\r\n");
         return t.Target("Notes.txt");
       },
       " specified in A is not a bodrel\r\n\r\nRule A aborted"},
      {"a bodrel name over another kind of file",
       [](RuleEngineTest& t) {
         // The extension is right and the content is not, so the refusal has to come from reading
         // the file.
         WriteFile(t.Target("Fake.bxt"), "Name,Region\r\nEOF\r\n");
         return t.Target("Fake.bxt");
       },
       " specified in A is not a bodrel\r\n\r\nRule A aborted"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    Start({Wine("Alpha", "Reserve", "Shiraz", 2, 20)});
    const std::string target = c.target(*this);
    const std::string before = ReadFile(target);
    // Rule B would match the same wine, so an empty Other.bxt proves that the failure of A ended
    // the search.
    RuleLines = {RuleHeaderLine, Rule("A", "Added", "Move wine", target), Rule("B", "Added", "Copy wine", Target("Other.bxt"))};
    // The answer must be queued before the engine fires, since the dialog appears during the call.
    // The message starts with the full target path.
    Dialogs().Expect(target + c.message, mrOk);
    EXPECT_EQ(DoRuleFireRules("Added", 1), 0);
    EXPECT_TRUE(RecordsOf(Target("Other.bxt")).empty());
    EXPECT_EQ(Records(), 1);
    // The missing target has no content to compare. The others must be left byte for byte as they
    // were.
    if (FileExists(target)) {
      EXPECT_EQ(ReadFile(target), before);
    }
    IOBodrelClose();
  }
}

// The record commands reach the engine: a take-out of the last bottle under
// the enabled factory rule leaves the wine in the historic bodrel only.
TEST_F(RuleEngineTest, PreviousWinesTakesTheLastBottleOnceEnabled) {
  Start({Wine("Alpha", "Reserve", "Shiraz", 1, 20)});
  RuleLines.clear();
  DoRuleCreateDefaultRules();
  // The second call must add nothing: the list stays at two lines, the header and one rule. The
  // header is also created here, as the list was cleared first.
  DoRuleCreateDefaultRules();
  ASSERT_EQ(RuleLines.size(), 2u);
  EXPECT_EQ(RuleLines[0], RuleHeaderLine);
  EXPECT_TRUE(FileExists(BodrelsFolder + PreviousWinesFile));
  EXPECT_EQ(DoRuleGetName(RuleLines[1]), PreviousWinesRuleName);

  // Off at first: nothing moves.
  TBodrel before = Stored(1), after = before;
  after.Data.Qty = 0;
  Before(1, before);
  EXPECT_EQ(DoRuleFireRules("Droveled", 1), 0);
  // Element 1 is the enabled column, counted from 0 after the name.
  RuleLines[1] = DoRuleSetElement(1, RuleLines[1], "Y");
  // A wine that still has bottles stays.
  EXPECT_EQ(DoRuleFireRules("Droveled", 1), 0);
  EXPECT_TRUE(RecordsOf(BodrelsFolder + PreviousWinesFile).empty());

  // Until now the stored record still had its one bottle, and the 0 existed only in the local
  // copy. Storing it is what lets the rule act.
  IOBodrelModifyRecord(std::string(), after, 1, BlankBodrel, "*", "*", false);
  // Registered again after the store, so the engine compares 1 with 0 whatever the store itself
  // left in the undo step.
  Before(1, before);
  // Fired through the pages' own entry this time, which also has to report that the wine has
  // moved.
  PagesFireRules("Droveled", 1);
  EXPECT_TRUE(PagesRuleMovedWine());
  EXPECT_EQ(Records(), 0);
  const auto there = RecordsOf(BodrelsFolder + PreviousWinesFile);
  ASSERT_EQ(there.size(), 1u);
  EXPECT_EQ(there[0].Wine.Names.Winery, "Alpha");
}

// Definitions as the engine reads them, damaged ones included.
TEST_F(RuleEngineTest, DefinitionsSplitIntoFilterEventAndAction) {
  const TRuleFilter rule = DoRuleDefinitionToFilter(Rule("R", "Added", "Move wine", "/x/T.bxt", {"Stock,>,1,And", "Winery,=,A,Or"}));
  EXPECT_TRUE(rule.Enabled);
  EXPECT_EQ(rule.Event, "Added");
  EXPECT_EQ(rule.Action, "Move wine");
  EXPECT_EQ(rule.TargetBodrel, "/x/T.bxt");
  // Checked before the list is dereferenced on the next line.
  ASSERT_TRUE(rule.Filter.Conditions);
  EXPECT_EQ(*rule.Filter.Conditions, (TStrList{"Stock,>,1,And", "Winery,=,A,Or"}));

  // An empty line, an unclosed quote, empty columns only, and a line that ends before its action
  // column. Each must still split, and must give no target, so that no such rule can name a file
  // to write to.
  for (const std::string& damaged : {std::string(), std::string("\"unbalanced,Y"), std::string(",,,,,,,,,,,"),
                                     std::string("R,Y,\"\"\"Nope,Never,1,And\"\"\",Added")}) {
    SCOPED_TRACE(damaged);
    const TRuleFilter r = DoRuleDefinitionToFilter(damaged);
    EXPECT_TRUE(r.TargetBodrel.empty());
  }

  // A report without columns gets the list of its name, or the grid's.
  BodrelGridColumns = {"Winery", "", "Label"};
  // The report part is the last column, a CSV list of its own, and its element 4 holds the
  // columns, left empty here.
  const std::string menu = StrListToCsv({"[ Menu ]", "Y", "", "", "", "", "---", StrListToCsv({"Report Bodrel Menu", "", "10", "NNNNNN", "", ""})});
  EXPECT_EQ(DoRuleGetElement(4, DoRuleSplitDefinition(menu).ReportPart), "Wine Name,Region");
  // Only the rule's name changes, so the switch from the menu's fixed list to the grid's columns
  // depends on that name and not on the report name inside the last column.
  const std::string mine = DoRuleSetElement(0, menu, "Mine");
  EXPECT_EQ(DoRuleGetElement(4, DoRuleSplitDefinition(mine).ReportPart), "Winery,Label");
}

}  // namespace
}  // namespace drovel::test
