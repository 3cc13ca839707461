// Adding wines, taking bottles out and saving the shown record, on an open
// bodrel in memory with the scripted dialogs.
#include "PagesFixture.h"
#include "bodrel/BodrelClose.h"
#include "bodrel/BodrelSave.h"
#include "common/FieldNames.h"
#include "common/LineCodec.h"
#include "common/Init.h"
#include "common/Utils.h"
#include "pages/PagesInstall.h"
#include "pages/PagesPick.h"
#include "mainwindow/WineGrid.h"
#include "mainwindow/GridDisplay.h"
#include "mainwindow/BgndDisplay.h"

namespace drovel::test {
namespace {

// A wine whose bottles carry no tags or rack places. Wine gives its bottles tags, and a take-out
// would then ask for one of them.
TBodrel Untagged(const std::string& winery, int bottles, float price) {
  TBodrel r = StorageTest::Wine(winery, "Reserve", "Shiraz", bottles, price);
  r.Data.Tags = r.Data.RackNames = r.Data.RackCols = r.Data.RackRows = std::string();
  return r;
}

class AddWine : public PagesTest {
 protected:
  // The Add Wine page holding a red wine with bottles at a price.
  void Page(const std::string& winery, int bottles, const std::string& price) {
    // Comes before the texts are set, because refreshing fills the option places from the record
    // and would overwrite the price.
    MainRefreshOptionFields();
    T("sAddWineWinery") = winery;
    T("sAddWineLabel") = "Reserve";
    T("sAddWineVariety2015") = "Shiraz";
    T("sAddWineVintage") = "2015";
    T("sAddWineTotal") = std::to_string(bottles);
    T("sAddWineOptionEdit1") = price;  // the second place shows "Price"
    C("ButtonAddWineRed").Checked = true;
    // Moves the boxes into MainAddWineRecord, which is the record the add works from; text set
    // after this needs another read.
    MainReadAddWinePage(true);
  }
};

TEST_F(AddWine, NewWineBecomesARecordWithItsBottles) {
  Open({Untagged("Alpha", 4, 10)});
  Page("Beta", 6, "20");
  Dialogs().Expect("6 bottles of", mrOk);
  // The result is the number of the record that took the bottles: 2 here, as Alpha is record 1.
  // The dialog expected above has to be scripted before the call, since the call itself shows it.
  EXPECT_EQ(AddWineAddWine(true), 2);
  ASSERT_EQ(Records(), 2);
  const TBodrel r = Stored(2);
  EXPECT_EQ(r.Wine.Names.Winery, "Beta");
  EXPECT_EQ(r.Data.Qty, 6);
  EXPECT_FLOAT_EQ(r.Data.Price, 20);
  EXPECT_EQ(r.Data.DateAdded, "15 Mar 2021");
  EXPECT_EQ(MainAddWineRecord.Data.Qty, 6);  // the page keeps the count typed
  EXPECT_EQ(MainBodrelEditState, 0);
}

// A name typed with any characters is added, saved and read back from the
// file as it was typed.
TEST_F(AddWine, TypedNamesComeBackAsTypedAfterSaveAndReopen) {
  // The names hold what the storage format could trip over: quotes, separators, its own line-break
  // and escape marks, control characters, accents and an entity typed as plain text.
  const std::vector<std::string> names = {
      "Bell O'Neil",       "Cask \"Big\" Red", "Dune~Hill",          "Elm/nRidge", "Fern\tGully",
      "Gap\x01\x1F Creek", "H\xF4tel \xE9t\xE9", "Isle\\back~/n+", "Jade, Stone; Vale", "Kiln &amp; Co"};
  Open({Untagged("Alpha", 4, 10)});
  for (const std::string& name : names) {
    Page(name, 6, "20");
    Dialogs().Expect("6 bottles of", mrOk);
    ASSERT_GT(AddWineAddWine(true), 0) << name;
  }
  // Looks at both ends: the page must show the name as typed and the record must hold its encoded
  // form. Alpha is record 1, so name i is in record i + 2.
  auto checkShown = [&](const char* when) {
    for (size_t i = 0; i < names.size(); ++i) {
      ShowBodrel(int(i) + 2);
      EXPECT_EQ(T("sFieldBodrelWinery"), names[i]) << when;
      EXPECT_EQ(Stored(int(i) + 2).Wine.Names.Winery, StrEncodeLine(names[i])) << when;
    }
  };
  checkShown("after the add");
  ASSERT_TRUE(IOBodrelSave(true));
  // Closing before the reopen makes the second check read the file and not the records still in
  // memory.
  ASSERT_TRUE(IOBodrelClose());
  ASSERT_TRUE(BodrelUserOpenBodrel(TestRoot() + "/Cellar.bxt"));
  ASSERT_EQ(Records(), int(names.size()) + 1);
  checkShown("after the reopen");
}

TEST_F(AddWine, MergeAveragesThePrice) {
  Open({Untagged("Alpha", 4, 10)});
  Page("Alpha", 6, "20");
  Dialogs().Expect("4 bottle(s) of", mrYes);
  Dialogs().Expect("6 bottles of", mrOk);
  EXPECT_EQ(AddWineAddWine(true), 1);
  EXPECT_EQ(Records(), 1);
  EXPECT_EQ(Stored(1).Data.Qty, 10);
  // The price is weighted by bottles: 4 at 10 and 6 at 20 cost 160, which over 10 bottles is 16.
  EXPECT_FLOAT_EQ(Stored(1).Data.Price, 16);
}

TEST_F(AddWine, MergeOfNoBottlesKeepsTheStoredPrice) {
  Open({Untagged("Alpha", 0, 10)});
  Page("Alpha", 0, "20");
  Dialogs().Expect("No bottles are entered for", mrOk);
  Dialogs().Expect("0 bottle(s) of", mrYes);
  Dialogs().Expect("bottles of", mrOk);
  AddWineAddWine(true);
  // With 0 bottles on both sides the weighted average would be 0 divided by 0, which is no number,
  // so the stored price has to stay.
  EXPECT_FLOAT_EQ(Stored(1).Data.Price, 10);
  EXPECT_FALSE(std::isnan(Stored(1).Data.Price));
}

// Adding to stock held: the page's note joins the stored note under a
// dated heading only when both say something and say it differently; a
// stored note holds its quotes as apostrophes and its accents encoded, so
// those say nothing new, nor do line breaks of another kind or blanks
// around. Otherwise the stored note stays as it is, or takes the page's
// when it has none.
TEST_F(AddWine, MergeJoinsThePagesNoteOnlyWhenItSaysSomethingNew) {
  struct Case {
    const char* name;
    std::string stored, page, expected;
  };
  // A marker for rows where the stored note must not change. It is compared with the note as read
  // back, so the row does not depend on how storage writes it.
  const std::string same = "(stored)";
  const Case cases[] = {
      {"the same lines", "Dark fruit\r\nLong finish", "Dark fruit\r\nLong finish", same},
      {"line feeds alone", "Dark fruit\r\nLong finish", "Dark fruit\nLong finish", same},
      {"a double quote typed", "Say 'when'", "Say \"when\"", same},
      {"an accent typed", "Caf&#233; noir", "Caf\xE9 noir", same},
      {"blanks and line breaks around", "Dark\r\n", "  Dark  \r\n\r\n", same},
      {"no page note", "Dark", "", same},
      {"a blank page note", "Dark", " \r\n ", same},
      {"no stored note", "", "New\r\nnote", "New\r\nnote"},
      {"both differ", "Old\r\nnote\r\n", "New",
       "Old\r\nnote\r\n----Notes for wine added 15 Mar 2021 start here----\r\nNew"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TBodrel held = Untagged("Alpha", 4, 10);
    held.Data.UserNotes1 = c.stored;
    Open({held});
    // Taken after the open and before the add, so it is the stored form that the merge meets.
    const std::string stored = Stored(1).Data.UserNotes1;
    Page("Alpha", 2, "10");
    T("AddWineNotes1") = c.page;
    Dialogs().Expect("4 bottle(s) of", mrYes);
    Dialogs().Expect("2 bottles of", mrOk);
    ASSERT_EQ(AddWineAddWine(true), 1);
    // The bottles join in each case, 4 and 2 making 6, whatever happens to the note.
    EXPECT_EQ(Stored(1).Data.Qty, 6);
    EXPECT_EQ(Stored(1).Data.UserNotes1, c.expected == same ? stored : c.expected);
  }
}

// Each matching record is offered in turn and No moves on to the next; only after the last No does
// the wine get a record of its own.
TEST_F(AddWine, NoToEveryMatchAddsANewRecordAndCancelAddsNothing) {
  Open({Untagged("Alpha", 4, 10), Untagged("Alpha", 2, 10)});
  Page("Alpha", 3, "12");
  Dialogs().Expect("4 bottle(s) of", mrNo);
  Dialogs().Expect("2 bottle(s) of", mrNo);
  Dialogs().Expect("3 bottles of", mrOk);
  EXPECT_EQ(AddWineAddWine(true), 3);
  EXPECT_EQ(Records(), 3);

  // The page still holds the wine, and record 3 now matches it as well. Cancel at the first
  // question ends the whole add, so no further question is scripted.
  Dialogs().Expect("4 bottle(s) of", mrCancel);
  EXPECT_EQ(AddWineAddWine(true), 0);
  EXPECT_EQ(Records(), 3);
  EXPECT_EQ(MainAddWineEditState, 1);
}

// The wines held are offered in record order, whatever the case of their
// winery; a wine of another label or vintage is not; a wine renamed to the
// typed winery, its change not yet put into its line, is offered too.
TEST_F(AddWine, EveryWineHeldIsOfferedInRecordOrderWhateverTheCaseOfItsWinery) {
  // The winery matches but for its case, so only the label can rule this wine out; the other one
  // differs only in its vintage.
  TBodrel otherLabel = Untagged("ALPHA", 5, 10), otherVintage = Untagged("Alpha", 8, 10);
  otherLabel.Wine.Names.Label = "Other";
  otherVintage.Wine.Vintage = otherVintage.Wine.GuideVintage = 3;
  Open({Untagged("Alpha", 4, 10), Untagged("Beta", 1, 10), Untagged("alpha", 2, 10), otherLabel, otherVintage,
        Untagged("Gamma", 7, 10)});
  // Read back after the open, so that the name alone changes and the rest is written as it was
  // stored.
  TBodrel renamed = Stored(6);
  renamed.Wine.Names.Winery = "ALPHA";
  IOBodrelWriteRecord(std::string(), renamed, 6, false);
  Page("Alpha", 3, "12");
  // The counts identify the wines: 4, 2 and 7 are records 1, 3 and 6. The 5 and 8 of the other
  // label and vintage must not come up.
  Dialogs().Expect("4 bottle(s) of", mrNo);
  Dialogs().Expect("2 bottle(s) of", mrNo);
  Dialogs().Expect("7 bottle(s) of", mrYes);
  Dialogs().Expect("3 bottles of", mrOk);
  EXPECT_EQ(AddWineAddWine(true), 6);
  EXPECT_EQ(Records(), 6);
  // The 7 bottles held and the 3 added are in the renamed record, so no new one was made.
  EXPECT_EQ(Stored(6).Data.Qty, 10);
}

TEST_F(AddWine, NoTypeAsksAndCancelAddsNothing) {
  Open({});
  Page("Beta", 1, "5");
  C("ButtonAddWineRed").Checked = false;
  // Page has already read the boxes with Red checked, so the cleared button only counts after a
  // second read.
  MainReadAddWinePage(true);
  Dialogs().Expect("You have not set a wine type", mrCancel);
  EXPECT_EQ(AddWineAddWine(true), 0);
  EXPECT_EQ(Records(), 0);
}

TEST_F(AddWine, ShoppingListMergesWithoutQuestions) {
  // The file's name is what makes this bodrel the shopping list. It is opened directly because
  // Open uses a fixed name.
  OpenState(TestRoot() + "/Wine Clipboard.bxt", {});
  Page("Alpha", 2, "10");
  Dialogs().Expect("added to your Shopping List", mrOk);
  // The result is 0 although a record was added, so for the shopping list 0 does not mean that
  // nothing happened.
  EXPECT_EQ(AddWineAddWine(true), 0);
  ASSERT_EQ(Records(), 1);
  EXPECT_EQ(Stored(1).Data.Qty, 2);
}

TEST_F(AddWine, BodrelPageAddCancelledKeepsTheShownBottles) {
  Open({Wine("Alpha", "Reserve", "Shiraz", 3, 10)});
  ShowBodrel(1);
  const std::string tags = MainBodrelRecord.Data.Tags;
  ASSERT_FALSE(tags.empty());
  // The last argument is the text typed into the question. Cancel must leave the shown record's
  // tags and count as they were, or a later save would store a change nobody confirmed.
  Dialogs().Expect("Add how many bottles?", mrCancel, false, std::string());
  EXPECT_EQ(AddWineAddBottlesOfShownWine(), 0);
  EXPECT_EQ(MainBodrelRecord.Data.Tags, tags);
  EXPECT_EQ(MainBodrelRecord.Data.Qty, 3);
}

TEST_F(AddWine, BodrelPageAddMergesTheCountAsked) {
  Open({Untagged("Alpha", 3, 10)});
  ShowBodrel(1);
  // The scripted "2" is the count that runs through the rest: it is named in the next question and
  // added to the 3 held, giving 5.
  Dialogs().Expect("Add how many bottles?", mrOk, false, std::string("2"));
  Dialogs().Expect("This will add 2 bottle(s)", mrOk);
  Dialogs().Expect("3 bottle(s) of", mrYes);
  Dialogs().Expect("2 bottles of", mrOk);
  EXPECT_EQ(AddWineAddBottlesOfShownWine(), 1);
  EXPECT_EQ(Stored(1).Data.Qty, 5);
  // The page no longer points at a record after the add, so a following command cannot act on an
  // outdated view of it.
  EXPECT_EQ(MainBodrelRecordNo, 0);
}

class TakeOut : public PagesTest {
 protected:
  // The first argument says that no tag is selected. It is worked out at the call, so ShowBodrel
  // has to set the tag before.
  void Drovel() { MainDrovelOrModify(MainBodrelRecord.Data.SelectedTag.empty(), true, false); }
};

TEST_F(TakeOut, UntaggedBottleGoes) {
  Open({Untagged("Alpha", 6, 10)});
  ShowBodrel(1);
  Dialogs().Expect("One bottle of", mrOk);
  Drovel();
  EXPECT_EQ(Stored(1).Data.Qty, 5);
  // The take-out is confirmed once, apart from the closing message scripted above, and the page
  // stays on the record with its new count.
  EXPECT_EQ(Confirmations.size(), 1u);
  EXPECT_EQ(Stored(1).Data.DateDroveled, "15 Mar 2021");
  EXPECT_EQ(MainBodrelEditState, 1);
  EXPECT_EQ(MainBodrelRecord.Data.Qty, 5);
}

TEST_F(TakeOut, TaggedBottleByItsTagLeavesTheTagList) {
  Open({Wine("Alpha", "Reserve", "Shiraz", 6, 10)});
  // The list of tags offered starts with a blank entry. It is filled by hand to match the six
  // bottles, so the check below can see that T3 alone leaves it.
  BodrelTagList = {"", "T1", "T2", "T3", "T4", "T5", "T6"};
  ShowBodrel(1, "T3");
  Dialogs().Expect("One bottle of", mrOk);
  Drovel();
  const TBodrel r = Stored(1);
  EXPECT_EQ(r.Data.Qty, 5);
  EXPECT_EQ(r.Data.Tags.find("T3"), std::string::npos);
  EXPECT_EQ(BodrelTagList, (TStrList{"", "T1", "T2", "T4", "T5", "T6"}));
}

// The bottles left keep their labels as stored: those of a rack the Racks
// list lacks, and a column in another style than its rack's ("Main" letters
// its columns).
TEST_F(TakeOut, TheBottlesLeftKeepTheirLabelsAsStored) {
  TBodrel w = Untagged("Alpha", 4, 10);
  // The four lists run side by side, one entry a bottle. Taking T1 must drop the first entry of
  // each, or the bottles left would take on their neighbours' places.
  w.Data.Tags = "T1,T2,T3,T4";
  w.Data.RackNames = "Left,Left,Left,Main";
  w.Data.RackCols = "1,2,3,4";
  w.Data.RackRows = "A,A,B,2";
  Open({w});
  BodrelTagList = {"", "T1", "T2", "T3", "T4"};
  ShowBodrel(1, "T1");
  Dialogs().Expect("One bottle of", mrOk);
  Drovel();
  const TBodrel r = Stored(1);
  EXPECT_EQ(r.Data.Qty, 3);
  EXPECT_EQ(r.Data.Tags, "T2,T3,T4");
  EXPECT_EQ(r.Data.RackNames, "Left,Left,Main");
  EXPECT_EQ(r.Data.RackCols, "2,3,4");
  EXPECT_EQ(r.Data.RackRows, "A,B,2");
}

TEST_F(TakeOut, CancelStoresNothingAndKeepsTheTagList) {
  Open({Wine("Alpha", "Reserve", "Shiraz", 6, 10)});
  BodrelTagList = {"", "T1", "T2", "T3", "T4", "T5", "T6"};
  const TStrList before = BodrelTagList;
  ShowBodrel(1, "T3");
  // Refusing ends the command before its closing message, so no dialog is scripted and an
  // unexpected one would show up.
  ConfirmOk = false;
  Drovel();
  EXPECT_EQ(Stored(1).Data.Qty, 6);
  EXPECT_EQ(BodrelTagList, before);
  EXPECT_EQ(MainBodrelEditState, 1);
}

// "Do not show this reminder again" remembers the answer given: later
// questions are not shown and answer as remembered.
TEST_F(TakeOut, DontShowAgainRemembersTheAnswer) {
  struct Row {
    TConfirmDrovelAnswer answer;
    char state;
    bool consent;
  };
  const int prompt = 15;
  // A remembered refusal gives 'n'. A remembered yes gives 'N', or 'y' when the third answer is
  // set too. Without the second answer the state stays 'Y' and nothing is remembered.
  for (const Row& row : {Row{{true, true, false}, 'N', true}, Row{{true, true, true}, 'y', true},
                         Row{{false, true, false}, 'n', false}, Row{{true, false, true}, 'Y', true}}) {
    // Each row starts with the reminder on, or the state left by the row before would answer in
    // place of the dialog. The last row leaves it on again.
    ConfirmSetReminderState(prompt, 'Y');
    PagesView.ConfirmDrovel = [&](TConfirmDrovelClass&) { return row.answer; };
    TConfirmDrovelClass first;
    first.PromptNumber = prompt;
    EXPECT_EQ(first.ConfirmPopup(), row.consent) << row.state;
    EXPECT_EQ(ConfirmReminderState(prompt), row.state);
    // With the reminder still on, the next question would be shown, so the check for silence below
    // does not apply.
    if (row.state == 'Y') continue;
    int shown = 0;
    // The default answer differs from a remembered yes, and the counter rises when the dialog is
    // shown, so both the result and the count reveal a question asked again.
    PagesView.ConfirmDrovel = [&](TConfirmDrovelClass&) { return ++shown, TConfirmDrovelAnswer{}; };
    TConfirmDrovelClass again;
    again.PromptNumber = prompt;
    EXPECT_EQ(again.ConfirmPopup(), row.consent) << row.state;
    EXPECT_EQ(shown, 0) << row.state;
  }
}

TEST_F(TakeOut, TaggedRecordWithoutATagOrWithAnUnknownTagAsksForOne) {
  Open({Wine("Alpha", "Reserve", "Shiraz", 6, 10)});
  // The empty tag leaves the record without a selected one, while "X9" belongs to no bottle. Both
  // are turned away before the confirmation, so neither the stock nor the list of confirmations
  // changes.
  for (const std::string tag : {"", "X9"}) {
    SCOPED_TRACE(tag);
    ShowBodrel(1, tag);
    Dialogs().Expect("Please specify a tag for this wine", mrOk);
    Drovel();
    EXPECT_EQ(Stored(1).Data.Qty, 6);
    EXPECT_TRUE(Confirmations.empty());
  }
}

TEST_F(TakeOut, TheOneTagStaysOnTheRecord) {
  TBodrel w = Untagged("Alpha", 6, 10);
  // One tag for six bottles marks the record as a whole. It stays with the 5 left and stays in the
  // list, unlike a tag that belongs to a single bottle.
  w.Data.Tags = "T1";
  Open({w});
  BodrelTagList = {"", "T1"};
  ShowBodrel(1, "T1");
  Dialogs().Expect("One bottle of", mrOk);
  Drovel();
  EXPECT_EQ(Stored(1).Data.Qty, 5);
  EXPECT_EQ(IOBodrelGetField(std::string(), Stored(1), fid::TagN, 0), "T1");
  EXPECT_EQ(BodrelTagList, (TStrList{"", "T1"}));
}

TEST_F(TakeOut, NoteGoesToTheChosenNotesAndIsOfferedAgain) {
  TBodrel w = Untagged("Alpha", 2, 10);
  w.Data.UserNotes2 = "Bought at auction.";
  Open({w});
  ShowBodrel(1);
  ConfirmNoteTarget = "User Notes 2";
  // The leading blank matters: the note is put straight after the stored text with no separator of
  // its own.
  ConfirmNote = " Lovely.";
  Dialogs().Expect("One bottle of", mrOk);
  Drovel();
  EXPECT_EQ(Stored(1).Data.UserNotes2, "Bought at auction. Lovely.");
  EXPECT_EQ(ConfirmDrovelLastTarget, "User Notes 2");
  EXPECT_EQ(ConfirmDrovelLastNote, " Lovely.");
}

TEST_F(TakeOut, AnotherWineStoredIsRefused) {
  Open({Untagged("Alpha", 6, 10)});
  ShowBodrel(1);
  // Changes only the record in memory, so it no longer agrees with stored record 1, as when the
  // records have moved since the pick. The take-out must compare the two before it counts down.
  MainBodrelRecord.Wine.Names.Winery = "Other";
  Dialogs().Expect("Wine record does not match the wine selected", mrOk);
  MainDrovelOneBottle(std::string(), MainBodrelRecord, 1, -1, true, true, false);
  EXPECT_EQ(Stored(1).Data.Qty, 6);
}

TEST_F(TakeOut, EmptyRecordIsDeletedAfterTheDeletionPassword) {
  Open({Untagged("Alpha", 0, 10), Untagged("Beta", 1, 10)});
  // The setting holds a hash, not the password, so what is typed has to be hashed before it is
  // compared.
  RecordDeletionPassword = IniPasswordHash("secret");
  ShowBodrel(1);
  Dialogs().Expect("Please enter the current password", mrOk, false, std::string("wrong"));
  Dialogs().Expect("Sorry - that was not the current password", mrOk);
  Drovel();
  EXPECT_EQ(Records(), 2);
  // The record is shown again, so the second attempt starts from a picked record whatever the
  // refusal left on the page.
  ShowBodrel(1);
  Dialogs().Expect("Please enter the current password", mrOk, false, std::string("secret"));
  Dialogs().Expect("Deleted records cannot be recovered", mrOk);
  Drovel();
  EXPECT_EQ(Records(), 1);
  // Deleting moves the later records up, so Beta is now record 1 and a number kept from before
  // points elsewhere.
  EXPECT_EQ(Stored(1).Wine.Names.Winery, "Beta");
  // This is a global that the page fixture does not reset; left set, it would ask for a password
  // in later tests.
  RecordDeletionPassword.clear();
}

class Modify : public PagesTest {
 protected:
  void Save() {
    // The fake controls raise no change events, so the edited state is set by hand before the
    // save.
    MainBodrelEditState = 2;
    MainSaveCurrentRecord();
  }
};

TEST_F(Modify, RenamingTheWineryAsksFirst) {
  Open({Untagged("Alpha", 6, 10)});
  ShowBodrel(1);
  T("sFieldBodrelWinery") = "Gamma";
  Dialogs().Expect("change the winery name from \"Alpha\" to \"Gamma\"", mrNo);
  Save();
  EXPECT_EQ(Stored(1).Wine.Names.Winery, "Alpha");
  // The typed name is still in the box after the No, so the second save asks again without it
  // being typed anew.
  Dialogs().Expect("change the winery name", mrYes);
  Save();
  EXPECT_EQ(Stored(1).Wine.Names.Winery, "Gamma");
  EXPECT_EQ(MainBodrelEditState, 0) << "saved, and the page cleared after the change";
}

TEST_F(Modify, SeveralTaggedBottlesAreNotTakenOutByTheCount) {
  Open({Wine("Alpha", "Reserve", "Shiraz", 6, 10)});
  ShowBodrel(1);
  T("sBodrelTotal") = "4";
  // Going from 6 bottles to 4 would leave open which two tags go, so the save is refused and the
  // count stays.
  Dialogs().Expect("This record has multiple tags", mrOk);
  Save();
  EXPECT_EQ(Stored(1).Data.Qty, 6);
}

TEST_F(Modify, StockZeroEmptiesTheTagsAndANoteIsStored) {
  Open({Wine("Alpha", "Reserve", "Shiraz", 3, 10)});
  ShowBodrel(1);
  // At zero there is no choice of tags to make, as all of them go. That is why no dialog is
  // scripted here.
  T("sBodrelTotal") = "0";
  T("sBodrelNotes1") = "Drunk at the party";
  Save();
  const TBodrel r = Stored(1);
  EXPECT_EQ(r.Data.Qty, 0);
  EXPECT_EQ(r.Data.Tags, "");
  EXPECT_EQ(r.Data.UserNotes1, "Drunk at the party");
}

TEST_F(Modify, BottleSizeChangeUnlinksThePriceService) {
  TBodrel w = Untagged("Alpha", 3, 10);
  // The array counts from 0, so this is the "User Field 2" that option place 0 shows below; it
  // holds the bottle size.
  w.Data.UserFields[1] = "750";
  w.Wine.KvlWineID = 1234;
  Open({w});
  OptionSlotFieldNames.assign(40, "");
  OptionSlotFieldNames[0] = "User Field 2";
  ShowBodrel(1);
  T("sBodrelOption0") = "1500";
  Save();
  // The link belonged to the 750 size, so it is cleared to 0 and prices of the wrong bottle are
  // not taken over.
  EXPECT_EQ(Stored(1).Wine.KvlWineID, 0u);
  EXPECT_EQ(Stored(1).Data.UserFields[1], "1500");
}

class PageRecords : public PagesTest {};

TEST_F(PageRecords, BodrelPageRoundTrip) {
  TBodrel w = Wine("Alpha", "Reserve", "Shiraz", 18, 20);
  w.Data.QtyPerCase = 12;
  w.Wine.Alcohol = 135;
  w.Wine.Merit = 90;
  Open({w});
  ShowBodrel(1);
  // With 12 to a case, 18 bottles show as 1 case and 6 loose, and 135 tenths as "13.5".
  EXPECT_EQ(T("sBodrelCases"), "1");
  EXPECT_EQ(T("sBodrelBottles"), "6");
  EXPECT_EQ(T("sBodrelTotal"), "18");
  EXPECT_EQ(T("sBodrelAlc"), "13.5");
  EXPECT_EQ(T("sBodrelVR"), "90");
  EXPECT_TRUE(C("ButtonBodrelRed").Checked);
  EXPECT_EQ(T("sFieldBodrelWinery"), "Alpha");
  const TBodrel shown = MainBodrelRecord;
  // Reading the untouched page must give back the values shown, or merely looking at a wine would
  // change it.
  MainReadBodrelPage(false);
  EXPECT_EQ(MainBodrelRecord.Wine.Names.Winery, shown.Wine.Names.Winery);
  EXPECT_EQ(MainBodrelRecord.Data.Qty, 18);
  EXPECT_EQ(MainBodrelRecord.Wine.Alcohol, 135);
  EXPECT_EQ(MainBodrelRecord.Wine.Merit, 90);
  EXPECT_EQ(MainBodrelRecord.Wine.Vintage, shown.Wine.Vintage);
  T("sBodrelVR") = "30";
  MainReadBodrelPage(false);
  // The page lifts a merit of 30 to 50, so the record never takes the typed value.
  EXPECT_EQ(MainBodrelRecord.Wine.Merit, 50);
}

TEST_F(PageRecords, ScannedCodeTypedIntoTheWineryBecomesTheBarcode) {
  MainRefreshOptionFields();
  // The code is split as when the focus moves during a scan: 400638 and 1333931 join to a valid
  // 4006381333931. The control's name is spelt with a small w, and the map of controls tells the
  // two apart.
  T("sAddwineBarcode") = "400638";
  T("sAddWineWinery") = "1333931";
  MainReadAddWinePage(false);
  EXPECT_EQ(MainAddWineRecord.Data.Barcode, "4006381333931");
  EXPECT_EQ(MainAddWineRecord.Wine.Names.Winery, "");
  T("sAddwineBarcode") = "";
  // Eight characters is a length a barcode can have, so this shows that only digits are taken from
  // the winery box.
  T("sAddWineWinery") = "Penfolds";
  MainReadAddWinePage(false);
  EXPECT_EQ(MainAddWineRecord.Wine.Names.Winery, "Penfolds");
}

TEST_F(PageRecords, ClearingWithHiddenZeroStockLeavesOneBottle) {
  BodrelHideZeroStock = "Y";
  MainBodrelPageClear();
  // A cleared page would otherwise hold a stock of 0, which is the stock that this setting hides.
  EXPECT_EQ(MainBodrelRecord.Data.Qty, 1);
  EXPECT_EQ(MainBodrelEditState, 0);
  BodrelHideZeroStock = "N";
}

TEST_F(PageRecords, EditsMarkTheShownRecordUnlessThePageIsBeingFilled) {
  Open({Untagged("Alpha", 2, 10)});
  ShowBodrel(1);
  // A raised lock tells the change handler that the program is filling the page. It is a counter,
  // so each raise needs its own lowering; one left over would keep later edits from being noticed.
  ++MainUpdateLock;
  PagesControlChanged("DoMainBodrelWinemakerNotesMemoChange", "BodrelWinemakerNotesMemo", -1);
  --MainUpdateLock;
  EXPECT_EQ(MainBodrelEditState, 1);
  PagesControlChanged("DoMainsFieldBodrellabelChange", "sFieldBodrellabel", -1);
  // With the lock down the same kind of event counts as the user's edit, and the state goes from 1
  // to 2.
  EXPECT_EQ(MainBodrelEditState, 2);
}

}  // namespace
}  // namespace drovel::test

namespace drovel::test {
namespace {

TEST_F(PageRecords, PictureNamesStayInTheImagesFolder) {
  // The winery becomes part of the picture's file name, so its slashes and its colon must be
  // replaced before a path is built.
  TBodrel w = Untagged("../../etc/Al:pha", 1, 10);
  w.Data.Image = "http://example.com/label.jpg";
  Open({w});
  MainBodrelDisplayRecord(1, std::string());
  const std::string picture = MainPagePictureFile[1];
  // Searching backwards from position 0 can only match at the start, so this checks that the path
  // begins with the images folder.
  ASSERT_EQ(picture.rfind(ImagesFolder, 0), 0u) << picture;
  const std::string name = picture.substr(ImagesFolder.size());
  EXPECT_EQ(name.find('/'), std::string::npos) << name;
  EXPECT_EQ(name.find(':'), std::string::npos) << name;
  EXPECT_NE(name.rfind(".jpg"), std::string::npos);
}

}  // namespace
}  // namespace drovel::test

namespace drovel::test {
namespace {

// What the user types on a page narrows the grid below it.
TEST_F(PageRecords, TheBodrelGridListsTheWinesThePageNames) {
  MainStartCountdown = 0;
  BodrelGridColumns = {"Winery", "Label", "Stock"};
  Open({Untagged("Alpha", 2, 10), Untagged("Beta", 3, 10), Untagged("Alphonse", 1, 10)});
  MainPageNumber = 1;
  MainBodrelPageClear();
  EXPECT_EQ(BgndDisplayTask(1), 3);
  T("sFieldBodrelWinery") = "Alph";
  MainBodrelPageEdited();
  MainBodrelEditState = 0;  // names typed, no record picked
  // The typed "Alph" matches the start of a winery, so Alpha and Alphonse stay and Beta goes.
  EXPECT_EQ(BgndDisplayTask(1), 2);
  // Wines start at row 1 of the grid, and the two names come in order although Beta stood between
  // them in the file.
  EXPECT_EQ(MainBodrelGrid().Cell(0, 1), "Alpha");
  EXPECT_EQ(MainBodrelGrid().Cell(0, 2), "Alphonse");
}

TEST_F(PageRecords, BodrelPageChoicesAreTheBodrelsDistinctNames) {
  // This winery differs from record 1's only in case, and the list keeps the spelling met first,
  // "Beta". The same rule turns "shiraz" and "Shiraz" into one entry.
  TBodrel blend = Wine("beta", "Cuvee", "Shiraz, Merlot", 2, 10);
  TBodrel odd = Wine("Dune~Hill", "Reserve", "Merlot", 1, 10);
  Open({Wine("Beta", "Reserve", "Shiraz", 3, 10), Wine("Alpha", "Old Vines", "shiraz", 1, 10), blend, odd});
  // Text is put in first, so the fill has something it could wrongly clear.
  T(FieldBodrelWinery.Field) = "typed";
  MainBodrelPageFillDropdowns();
  EXPECT_EQ(C(FieldBodrelWinery.Field).Items, (TStrList{"Alpha", "Beta", "Dune~Hill"}));
  EXPECT_EQ(C(FieldBodrelLabel.Field).Items, (TStrList{"Cuvee", "Old Vines", "Reserve"}));
  EXPECT_EQ(C(FieldBodrelVariety.Field).Items, (TStrList{"Merlot", "Shiraz"})) << "blends left out";
  EXPECT_EQ(T(FieldBodrelWinery.Field), "typed") << "the text shown stays";
}

// An open offers the choices that reading every record gives, also for the
// lines it rebuilds (names to trim, long notes, old log texts).
TEST_F(PageRecords, BodrelPageChoicesAfterAnOpenAreThoseTheRecordsGive) {
  TBodrel spaced = Wine(" Gamma ", "Old Vines ", "Merlot", 1, 10);
  TBodrel noted = Wine("Delta", "Estate", "Grenache", 1, 10);
  noted.Data.UserNotes1 = StrEncodeLine(std::string(3000, 'n') + "\r\n--------\r\n");
  noted.Data.Log = StrEncodeLine("--------\r\nRecord Modified.\r\n");
  TBodrel french = Wine("beta", "Cuvee", "Shiraz, Merlot", 2, 10);
  french.Wine.Names.Region = "FRA Bordeaux";
  french.Data.CountryCode = "FRA";
  TBodrel blank = BlankBodrel;
  // A bottle without any name is what makes this record one to remove; the dialogs scripted below
  // announce it on saving and on opening.
  blank.Data.Qty = 1;
  // The blank record goes: the ones after it move up, and the spelling met
  // first is still the one offered.
  Open({french, blank, Wine("Beta", "Reserve", "Shiraz", 3, 10), spaced, noted,
        Wine("Dune~Hill", "reserve", "shiraz", 1, 10)});
  // Marks the bodrel as changed, so that the save really writes the file the reopen will read.
  BodrelChanged = true;
  Dialogs().Expect("will be removed the next time", mrOk);
  Dialogs().Expect("will be removed the next time", mrOk);
  ASSERT_TRUE(IOBodrelSave(true));
  ASSERT_TRUE(IOBodrelClose());
  Dialogs().Expect("had a blank wine name and has been removed", mrOk);
  ASSERT_TRUE(BodrelUserOpenBodrel(TestRoot() + "/Cellar.bxt"));
  // Six records less the blank one leave five.
  ASSERT_EQ(Records(), 5);
  auto choices = [&] {
    std::vector<TStrList> lists;
    for (TField* f : {&FieldBodrelWinery, &FieldBodrelLabel, &FieldBodrelVariety, &FieldBodrelRegion}) {
      lists.push_back(C(f->Field).Items);
    }
    return lists;
  };
  const std::vector<TStrList> opened = choices();
  // "beta" comes from the first record and wins over the later "Beta", and " Gamma " is offered
  // without its blanks.
  EXPECT_EQ(opened[0], (TStrList{"beta", "Delta", "Dune~Hill", "Gamma"}));
  EXPECT_EQ(opened[1], (TStrList{"Cuvee", "Estate", "Old Vines", "Reserve"}));
  EXPECT_EQ(opened[2], (TStrList{"Grenache", "Merlot", "Shiraz"}));
  EXPECT_EQ(opened[3].size(), 2u) << testing::PrintToString(opened[3]);
  // Raising the stamp makes the choices gathered during the open out of date, so the fill below
  // has to read the records again. Both ways must give equal lists.
  ++BodrelLinesStamp;
  MainBodrelPageFillDropdowns();
  EXPECT_EQ(choices(), opened) << "read record by record";
}

// The read that fills the choices still repairs an impossible value.
TEST_F(PageRecords, AnOpenRepairsAnImpossibleValueAsItFillsTheChoices) {
  // The amount of 5e9 in the second wine is the impossible value.
  Open({Wine("Alpha", "Reserve", "Shiraz", 3, 10), Wine("Beta", "Cuvee", "Merlot", 1, 5e9f)});
  BodrelChanged = true;
  ASSERT_TRUE(IOBodrelSave(true));
  ASSERT_TRUE(IOBodrelClose());
  ASSERT_TRUE(BodrelUserOpenBodrel(TestRoot() + "/Cellar.bxt"));
  // The repair marks the bodrel as changed just after opening, so the next save puts the mended
  // value into the file.
  EXPECT_TRUE(BodrelChanged);
  EXPECT_EQ(Stored(2).Wine.Value, 0);
  EXPECT_EQ(C(FieldBodrelWinery.Field).Items, (TStrList{"Alpha", "Beta"}));
}

}  // namespace
}  // namespace drovel::test
