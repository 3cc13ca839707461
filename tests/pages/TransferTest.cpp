// Wines moved and copied to another bodrel file, and records deleted, on
// bodrel files in the test's own folder with the scripted dialogs.
#include <algorithm>
#include <filesystem>

#include "PagesFixture.h"
#include "bodrel/BodrelCipher.h"
#include "bodrel/BodrelClose.h"
#include "bodrel/BodrelFiles.h"
#include "bodrel/BodrelSave.h"
#include "bodrel/RackBottleLists.h"
#include "bodrel/RecordChanges.h"
#include "bodrel/TransactionLog.h"
#include "bodrel/Undo.h"
#include "mainwindow/BgndDisplay.h"
#include "mainwindow/WineGrid.h"
#include "common/TextFiles.h"
#include "common/Utils.h"
#include "mainwindow/DoMain.h"
#include "pages/PagesDeletion.h"
#include "pages/PagesInstall.h"
#include "pages/PagesStandins.h"
#include "pages/Transfer.h"

namespace drovel::test {
namespace {

// Two bodrel files take part: the cellar, which is open, and the archive beside it, which the
// wines go to. Start writes both files and opens the cellar; a test then runs one command, which
// gets its target from the hooked file dialog. What is left in the cellar is read with Stored, and
// what arrived is read from the archive's file with RecordsOf, so a transfer counts as done when
// the file holds the wine.
class TransferTest : public PagesTest {
 protected:
  void SetUp() override {
    PagesTest::SetUp();
    BodrelsFolder = TestRoot() + "/bodrels/";
    TempFolder = TestRoot() + "/temp/";
    UtilForceFolder(BodrelsFolder);
    UtilForceFolder(TempFolder);
    IniFileName = TestRoot() + "/Drovel.ini";
    WriteFile(IniFileName, "[Program]\r\nPage=1\r\n");
    Cellar = BodrelsFolder + "Cellar.bxt";
    Archive = BodrelsFolder + "Archive.bxt";
    Chosen = Archive;
    // The lambda captures the fixture, so Chosen is read when the dialog is asked for: a test can
    // name another target after SetUp. The titles collect in order and show which command opened
    // the dialog.
    MainFileDialogHook = [this](const TMainFileDialog& dialog) {
      Titles.push_back(dialog.Title);
      return TMainFileChoice(Chosen);
    };
    // The winery is read from the open bodrel at the moment of the event. A deletion must
    // therefore report while the record is still in place; reported afterwards, the number would
    // name the wine that moved up, or none at all.
    PagesFireRulesTrace = [this](const std::string& event, int n) {
      Events.push_back(event + " " + std::to_string(n) + " " + Stored(n).Wine.Names.Winery);
    };
  }
  void TearDown() override {
    // Both hooks hold a pointer to this fixture. Left set, they would be called by a later test on
    // an object that is gone.
    MainFileDialogHook = nullptr;
    PagesFireRulesTrace = nullptr;
    RecordDeletionPassword.clear();
    // Some tests end with the cellar open, others have closed it in their last round, so the close
    // depends on the flag.
    if (BodrelIsOpen) IOBodrelClose();
    PagesTest::TearDown();
  }

  // Builds the file directly, without the program's own save: header, coded field line and
  // records, then the sections, of which the log section holds just the reference to a log file
  // and the rest are empty. The assertion inside makes this a void function, and a failure leaves
  // the function but not its caller.
  static void WriteBodrel(const std::string& path, const std::vector<TBodrel>& records) {
    TStrList lines = {StrEncodeLine(IOBodrelFieldHeaderLine())};
    // Records are numbered from 1 in the file but from 0 in the vector: records[0] is written as
    // record 1.
    for (size_t i = 0; i < records.size(); ++i) lines.push_back(StoredLine(records[i], int(i) + 1));
    const TStrList log = {BodrelLogSeeLogfile}, none;
    ASSERT_TRUE(Str8ListsSaveToFile(path, 8,
                                    {TListOut{IOBodrelHeaderLine("", ""), &lines}, TListOut{BodrelLogSectionName, &log},
                                     TListOut{WineryDetailsSectionName, &none}, TListOut{RacksSectionName, &none},
                                     TListOut{RulesSectionName, &none}, TListOut{ReportTemplatesSectionName, &none},
                                     TListOut{BackupsSectionName, &none}},
                                    ConfigSectionName, "[Program]\r\n"));
  }
  // The cellar open, the archive beside it.
  void Start(const std::vector<TBodrel>& cellar, const std::vector<TBodrel>& archive) {
    // No log, journal or lock of an earlier round.
    std::filesystem::remove_all(BodrelsFolder);
    // The removal above took the folder itself away too, so it has to exist again before the two
    // files are written.
    UtilForceFolder(BodrelsFolder);
    WriteBodrel(Cellar, cellar);
    WriteBodrel(Archive, archive);
    ASSERT_TRUE(BodrelUserOpenBodrel(Cellar));
    OpenBodrelFile = Cellar;
  }
  // The records of a bodrel file; the cellar is open again afterwards.
  std::vector<TBodrel> RecordsOf(const std::string& file) { return RecordsOfFile(file, Cellar); }
  // The bottle index counts from 0. For a record tagged T1,T3, TagN with bottle 1 gives T3.
  static std::string Field(const TBodrel& r, int id, int bottle = 0) {
    return IOBodrelGetField(std::string(), r, id, bottle);
  }
  // The flag alone would also be true if a transfer ended with the archive still open, so the file
  // is compared as well.
  static bool CellarIsOpen() { return BodrelIsOpen && IOBodrelSameFile(OpenBodrelFile, BodrelsFolder + "Cellar.bxt"); }
  // The wine comes with tags T1, T2 and so on, one a bottle, and with rack places. The location in
  // the first user field is part of what decides whether a wine joins a record in the target: the
  // same location joins without a question, another one asks.
  static TBodrel Named(const std::string& winery, int bottles, const std::string& location = "Cellar") {
    TBodrel r = Wine(winery, "Reserve", "Shiraz", bottles, 20);
    r.Data.UserFields[0] = location;
    return r;
  }
  // Without tags or rack places the record cannot clash with a tag that is moved in, so it serves
  // as a neutral neighbour and as filler.
  static TBodrel Untagged(const std::string& winery, int bottles) {
    TBodrel r = Named(winery, bottles);
    r.Data.Tags = r.Data.RackNames = r.Data.RackCols = r.Data.RackRows = std::string();
    return r;
  }
  // One bottle of record n, the bottle with the tag, as the pop-up command
  // sets the page up.
  bool MoveOneBottle(int n, const std::string& tag) {
    ShowBodrel(n, tag);
    // The transfer takes the number of bottles from the record on the page, not from the stored
    // one. Record 1 may hold 3 bottles in the file while the page says 1, and it then goes down to
    // 2.
    MainBodrelRecord.Data.Qty = 1;
    return BodrelTransferOneBottle();
  }

  std::string Cellar, Archive, Chosen;
  TStrList Titles, Events;
};

// The middle bottle is taken so that the lists have to close up: T1,T2,T3 becomes T1,T3, with T3
// now at index 1. Column 2 and row 1 in the archive show that the second bottle's own place went
// along, not that of the first.
TEST_F(TransferTest, OneTaggedBottleBecomesARecordThereWithItsPlace) {
  Start({Named("Alpha", 3)}, {Untagged("Zeta", 2)});
  EXPECT_TRUE(MoveOneBottle(1, "T2"));
  EXPECT_EQ(Titles, TStrList{"Transfer Wine To Bodrel"});
  EXPECT_TRUE(CellarIsOpen());

  const TBodrel left = Stored(1);
  EXPECT_EQ(left.Data.Qty, 2);
  EXPECT_EQ(Field(left, fid::TagN, 0), "T1");
  EXPECT_EQ(Field(left, fid::TagN, 1), "T3");
  const auto there = RecordsOf(Archive);
  ASSERT_EQ(there.size(), 2u);
  EXPECT_EQ(there[1].Wine.Names.Winery, "Alpha");
  EXPECT_EQ(there[1].Data.Qty, 1);
  EXPECT_EQ(Field(there[1], fid::TagN, 0), "T2");
  EXPECT_EQ(Field(there[1], fid::RackName, 0), "Main");
  EXPECT_EQ(Field(there[1], fid::RackColumn, 0), "2");
  EXPECT_EQ(Field(there[1], fid::RackRow, 0), "1");
}

// Refusals before anything is closed: the cellar stays open and unchanged,
// the archive's file is not touched.
TEST_F(TransferTest, RefusalsChangeNothing) {
  struct TCase {
    const char* name;
    int bottles;
    const char* tag;
    // Empty means the archive. Other values start with a slash and are joined to the folder name
    // after its last slash is cut off.
    std::string target;
    const char* message;
  };
  const std::vector<TCase> cases = {
      {"two of three tagged bottles", 2, "", "", "Sorry, This record has multiple tags."},
      {"one tagged bottle without its tag", 1, "", "", "Please specify the tag to transfer."},
      {"the cellar under another path form", 1, "T1", "/./Cellar.bxt", "You cannot transfer wine within the same bodrel"},
      {"a file that is not there", 1, "T1", "/Missing.bxt", "Cannot open"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    Start({Named("Alpha", 3)}, {Untagged("Zeta", 2)});
    const std::string before = ReadFile(Archive);
    // For "/./Cellar.bxt" this gives a path ending in "bodrels/./Cellar.bxt", which differs as
    // text from the open file's name but leads to the same file. A plain string comparison would
    // let the transfer through.
    Chosen = c.target.empty() ? Archive : BodrelsFolder.substr(0, BodrelsFolder.size() - 1) + c.target;
    Dialogs().Expect(c.message, mrOk);
    // MoveOneBottle is not used because it fixes the count at 1 and passes a tag that exists. Here
    // the page is set up first, and the tag box and the quantity are then overwritten with those
    // of the case.
    ShowBodrel(1);
    T("sBodrelTag") = c.tag;
    MainBodrelRecord.Data.Qty = int16_t(c.bottles);
    EXPECT_FALSE(BodrelTransferOneBottle());
    EXPECT_TRUE(CellarIsOpen());
    EXPECT_EQ(Stored(1).Data.Qty, 3);
    EXPECT_EQ(ReadFile(Archive), before);
    IOBodrelClose();
  }
}

// A protected archive opens only with its access password, and one with a
// read-only password takes nothing; the cellar is never closed for them.
TEST_F(TransferTest, ProtectedArchivesAreRefusedBeforeTheCellarCloses) {
  for (const bool accessPassword : {true, false}) {
    SCOPED_TRACE(accessPassword ? "access password" : "read-only password");
    Start({Named("Alpha", 3)}, {Untagged("Zeta", 1)});
    // The archive is opened, given its password and saved, because the transfer judges the file on
    // disk. The cellar is opened last, as the bodrel the bottle leaves.
    EnteredReadOnlyPassword = "secret";
    ASSERT_TRUE(BodrelUserOpenBodrel(Archive));
    ASSERT_TRUE(accessPassword ? IOBodrelSetAccessPassword("secret") : IOBodrelSetReadOnlyPassword("secret"));
    ASSERT_TRUE(IOBodrelSave(true));
    ASSERT_TRUE(BodrelUserOpenBodrel(Cellar));
    // The password entered during the preparation and the remembered keys are dropped; otherwise
    // the transfer could open the archive without asking, and the expected dialog would not come.
    EnteredReadOnlyPassword.clear();
    IOBodrelForgetAccessKeys();
    const std::string before = ReadFile(Archive);
    if (accessPassword) {
      // Cancelling the password question still leads to the message that the password does not
      // match, so two dialogs are scripted here and one for the read-only archive.
      Dialogs().Expect("Access to Archive.bxt is protected by a password", mrCancel, false, "");
      Dialogs().Expect("Sorry - the password you entered does not match", mrOk);
    } else {
      Dialogs().Expect(Archive + " is read-only", mrOk);
    }
    EXPECT_FALSE(MoveOneBottle(1, "T1"));
    EXPECT_TRUE(CellarIsOpen());
    EXPECT_EQ(Stored(1).Data.Qty, 3);
    EXPECT_EQ(ReadFile(Archive), before);
    IOBodrelClose();
  }
}

// Names and location are the same on both sides, so the bottle joins record 1 there: 2 bottles and
// 1 make 3, and T3 lands at index 2 behind A1 and A2. The tags there are renamed beforehand, or T3
// would be at risk of a clash.
TEST_F(TransferTest, SameKeyJoinsTheRecordThereWithoutAQuestion) {
  TBodrel there = Named("Alpha", 2);
  there.Data.Tags = "A1,A2";
  there.Data.UserNotes1 = "Archive notes";
  Start({Named("Alpha", 3)}, {there});
  MainRequestDisplay();  // a grid display waiting does not hide the wine there
  EXPECT_TRUE(MoveOneBottle(1, "T3"));
  const auto records = RecordsOf(Archive);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].Data.Qty, 3);
  EXPECT_EQ(Field(records[0], fid::TagN, 2), "T3");
  // A backward search that begins at position 0 can match nowhere but at the start, so a result of
  // 0 means "begins with".
  EXPECT_EQ(records[0].Data.UserNotes1.rfind("Archive notes", 0), 0u) << "the target's notes come first";
  EXPECT_EQ(Stored(1).Data.Qty, 2);
}

// The wine's names agree but Garage is not Cellar, so the user is asked. No still moves the
// bottle, as a second record in the archive whose log tells where it came from; Cancel, tested
// further down, stops the move.
TEST_F(TransferTest, AnotherKeyAsksAndNoMakesASeparateRecord) {
  TBodrel there = Untagged("Alpha", 1);
  there.Data.UserFields[0] = "Garage";
  Start({Named("Alpha", 3)}, {there});
  Dialogs().Expect("This wine is already in " + Archive + " at location Garage.\r\n\r\nAdd to existing stock record at Garage?", mrNo);
  EXPECT_TRUE(MoveOneBottle(1, "T1"));
  const auto records = RecordsOf(Archive);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1].Data.Qty, 1);
  EXPECT_NE(records[1].Data.Log.find("Moved from Cellar"), std::string::npos);
  EXPECT_EQ(Stored(1).Data.Qty, 2);
}

// Failures once the cellar was closed: it is open again and unchanged, and
// the archive keeps what it had.
TEST_F(TransferTest, FailuresThereReopenTheCellarUnchanged) {
  TBodrel elsewhere = Untagged("Alpha", 1);
  elsewhere.Data.UserFields[0] = "Garage";
  TBodrel tagged = Named("Zeta", 1);
  tagged.Data.Tags = "T2";
  std::vector<TBodrel> many;
  // Filled to BodrelCapacity with a different winery for each record, so that none can take Alpha
  // in and the move needs a new record that no longer fits.
  for (int i = 0; i < BodrelCapacity; ++i) many.push_back(Untagged("W" + std::to_string(i), 1));
  struct TCase {
    const char* name;
    std::vector<TBodrel> archive;
    std::string dialog;
    int answer;
  };
  const std::vector<TCase> cases = {
      {"cancel at the question", {elsewhere}, "Add to existing stock record at Garage?", mrCancel},
      {"the tag in use there", {tagged}, "Tag \"T2\" is already in use in " + Archive, mrOk},
      {"the archive full", many, "Sorry, Bodrel is FULL", mrOk},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    Start({Named("Alpha", 3)}, c.archive);
    Dialogs().Expect(c.dialog, c.answer);
    EXPECT_FALSE(MoveOneBottle(1, "T2"));
    EXPECT_TRUE(CellarIsOpen());
    EXPECT_EQ(Stored(1).Data.Qty, 3);
    // The count alone is not enough: a bottle taken out and put back could leave the tags in
    // another order.
    EXPECT_EQ(Stored(1).Data.Tags, "T1,T2,T3");
    EXPECT_EQ(RecordsOf(Archive).size(), c.archive.size());
    IOBodrelClose();
  }
}

// Every tag that a whole record brings is checked, also when it joins a
// record there.
TEST_F(TransferTest, WholeRecordWithATagInUseThereIsNotMoved) {
  // This record would take Alpha in by its key, and of the three tags brought along just the last
  // one clashes. A check of the first tag, or of new records alone, would miss it.
  TBodrel there = Named("Alpha", 1);
  there.Data.Tags = "T3";
  Start({Named("Alpha", 3)}, {there});
  Dialogs().Expect("Tag \"T3\" is already in use in", mrOk);
  // The chosen file's name comes back although nothing was moved. It says where the user pointed,
  // not that the wine arrived; the optional third argument reports that.
  EXPECT_EQ(BodrelMoveRecordTo(1, true), Archive);
  EXPECT_EQ(Stored(1).Data.Qty, 3);
  EXPECT_EQ(RecordsOf(Archive)[0].Data.Qty, 1);
}

// The second argument true means move. The stock and tags go to the archive, but the record stays
// in the cellar with 0 bottles; deleting it is left to MainMoveOrCopyRecord, tested below. Alpha
// is record 2, so a move that took the first record would fail.
TEST_F(TransferTest, WholeRecordMovesWithItsTagsAndTheCellarKeepsItEmpty) {
  Start({Untagged("Beta", 1), Named("Alpha", 3)}, {});
  bool done = false;
  EXPECT_EQ(BodrelMoveRecordTo(2, true, &done), Archive);
  EXPECT_TRUE(done);
  EXPECT_EQ(Titles, TStrList{"Move Record To Bodrel"});
  const TBodrel left = Stored(2);
  EXPECT_EQ(left.Wine.Names.Winery, "Alpha");
  EXPECT_EQ(left.Data.Qty, 0);
  EXPECT_EQ(RackCountTaggedBottles(left), 0);
  const auto there = RecordsOf(Archive);
  ASSERT_EQ(there.size(), 1u);
  EXPECT_EQ(there[0].Data.Qty, 3);
  EXPECT_EQ(there[0].Data.Tags, "T1,T2,T3");
}

TEST_F(TransferTest, CopyLeavesTheCellarAsItWas) {
  Start({Named("Alpha", 3)}, {});
  bool done = false;
  // With false the same call copies: the archive gets the 3 bottles and their tags, and the cellar
  // keeps its own.
  BodrelMoveRecordTo(1, false, &done);
  EXPECT_TRUE(done);
  EXPECT_EQ(MainStatusLine, "3 bottle(s)  copied to " + Archive);
  EXPECT_EQ(Stored(1).Data.Qty, 3);
  EXPECT_EQ(Stored(1).Data.Tags, "T1,T2,T3");
  EXPECT_EQ(RecordsOf(Archive).at(0).Data.Qty, 3);
}

// Just the wine's description goes over. The source has 3 tagged bottles, yet the copy must arrive
// with quantity 0 and no tags, since the bottles themselves stay in the cellar.
TEST_F(TransferTest, DetailsCopyHasNoStock) {
  Start({Named("Alpha", 3)}, {});
  EXPECT_TRUE(BodrelCopyRecordTo(1));
  EXPECT_TRUE(CellarIsOpen());
  EXPECT_EQ(Stored(1).Data.Qty, 3);
  const auto there = RecordsOf(Archive);
  ASSERT_EQ(there.size(), 1u);
  EXPECT_EQ(there[0].Data.Qty, 0);
  EXPECT_EQ(RackCountTaggedBottles(there[0]), 0);
}

TEST_F(TransferTest, BulkMoveToAFullingTargetTakesOutExactlyWhatArrived) {
  std::vector<TBodrel> many;
  // Two places are left free for four wines, so A and B arrive, and C and D must stay. Taking out
  // all four would lose two wines, and taking out none would leave two of them in both files.
  for (int i = 0; i < BodrelCapacity - 2; ++i) many.push_back(Untagged("W" + std::to_string(i), 1));
  Start({Untagged("A", 1), Untagged("B", 0), Untagged("C", 2), Untagged("D", 0)}, many);
  Dialogs().Expect("is full and could not accept all records", mrOk);
  BodrelMoveAllWines();
  EXPECT_EQ(Titles, TStrList{"Transfer All Wines to Bodrel"});
  ASSERT_TRUE(CellarIsOpen());
  ASSERT_EQ(Records(), 2);
  EXPECT_EQ(Stored(1).Wine.Names.Winery, "C");
  EXPECT_EQ(Stored(2).Wine.Names.Winery, "D");
  const auto there = RecordsOf(Archive);
  ASSERT_EQ(int(there.size()), BodrelCapacity);
  // The last place in the archive belongs to B, which shows that the wines went over in the
  // cellar's order.
  EXPECT_EQ(there[size_t(BodrelCapacity) - 1].Wine.Names.Winery, "B");
}

// B and D have no stock and are moved, in that order, behind Z at indexes 1 and 2. The cellar must
// drop both records completely instead of keeping them at 0 as the move of a single record does.
TEST_F(TransferTest, ZeroStockMoveLeavesNoEmptyRecord) {
  Start({Untagged("A", 1), Untagged("B", 0), Untagged("C", 2), Untagged("D", 0)}, {Untagged("Z", 1)});
  BodrelMoveZeroStockWines();
  ASSERT_TRUE(CellarIsOpen());
  ASSERT_EQ(Records(), 2);
  for (int n : {1, 2}) EXPECT_GT(Stored(n).Data.Qty, 0);
  const auto there = RecordsOf(Archive);
  ASSERT_EQ(there.size(), 3u);
  EXPECT_EQ(there[1].Wine.Names.Winery, "B");
  EXPECT_EQ(there[2].Wine.Names.Winery, "D");
}

// The pop-up commands on the row picked in the Bodrel grid.
class TransferRowTest : public TransferTest {
 protected:
  // The commands tested here work on the grid's current row, so the grid needs its columns and a
  // finished display before a row can be picked. The page is cleared first because a test may call
  // Start and Pick a second time with other records.
  void Pick(int row) {
    MainPageNumber = 1;
    BodrelGridColumns = {"Winery", "Label", "Stock"};
    MainBodrelPageClear();
    ASSERT_GT(BgndDisplayTask(1), 0);
    // As a click on the row does.
    PagesGridSelectCell(1, 0, row);
  }
};

TEST_F(TransferRowTest, MoveThisRecordDeletesItOnlyOnceItArrived) {
  TBodrel there = Named("Zeta", 1);
  there.Data.Tags = "T2";
  Start({Untagged("Beta", 1), Named("Alpha", 3)}, {there});
  Pick(2);
  Dialogs().Expect("Tag \"T2\" is already in use in", mrOk);
  // The command returns the file's name here as well, so the record count below is what shows that
  // the failed move did not delete.
  EXPECT_EQ(MainMoveOrCopyRecord(true), Archive);
  ASSERT_EQ(Records(), 2) << "the record stays while its wine did not arrive";
  EXPECT_EQ(Stored(2).Data.Qty, 3);

  Start({Untagged("Beta", 1), Named("Alpha", 3)}, {Untagged("Zeta", 1)});
  Pick(2);
  EXPECT_EQ(MainMoveOrCopyRecord(true), Archive);
  ASSERT_EQ(Records(), 1);
  EXPECT_EQ(Stored(1).Wine.Names.Winery, "Beta");
  EXPECT_EQ(T("MemoBodrelLog"), "=== Record Moved ===");
  // The move leaves no undo step. Undoing just the deletion would bring the wine back here while
  // the archive has it too.
  EXPECT_EQ(UndoStep.Kind, UndoNone);
  EXPECT_EQ(RecordsOf(Archive).size(), 2u);
}

TEST_F(TransferRowTest, MoveOneBottleTakesTheBottleOfTheTagInTheBox) {
  Start({Named("Alpha", 3)}, {});
  Pick(1);
  // T3 is the last of the three bottles, so a command that ignored the box and took the first one
  // would leave T2,T3 instead of T1,T2.
  T("sBodrelTag") = "T3";
  PagesMoveOneBottleClick();
  EXPECT_EQ(Stored(1).Data.Qty, 2);
  EXPECT_EQ(Stored(1).Data.Tags, "T1,T2");
  EXPECT_EQ(RecordsOf(Archive).at(0).Data.Tags, "T3");
  EXPECT_EQ(UndoStep.Kind, UndoNone);
}

TEST_F(TransferRowTest, CopyAllBottlesSaysSoOnceAndLeavesTheCellar) {
  Start({Named("Alpha", 3)}, {});
  Pick(1);
  // Dialogs recorded so far are dropped, so the size checked below counts those of the copy
  // command and shows that the user is told once.
  Dialogs().Shown.clear();
  Dialogs().Expect(" (plus their Tag and Rack information) copied to " + Archive, mrOk);
  EXPECT_EQ(MainMoveOrCopyRecord(false), Archive);
  ASSERT_EQ(Dialogs().Shown.size(), 1u);
  EXPECT_EQ(Dialogs().Shown[0].Text.rfind("3 bottle(s) of ", 0), 0u);
  EXPECT_EQ(Stored(1).Data.Qty, 3);
  EXPECT_EQ(RecordsOf(Archive).at(0).Data.Tags, "T1,T2,T3");
}

// ---- Deletion.

TEST_F(TransferTest, SelectedRecordsGoHighestFirstEachHeardOnceWhileThere) {
  // The rows are selected in the order 2, 5, 1 but must go as 5, 2, 1. Deleting record 1 first
  // would move the others up, and number 2 would then be C instead of B.
  Start({Untagged("A", 1), Untagged("B", 1), Untagged("C", 1), Untagged("D", 1), Untagged("E", 1)}, {});
  MainMultiSelect.Clear();
  // No grid is drawn in this test, so row and record number are made the same. The selection is
  // global, which is why it is cleared and the mapping taken away at the end.
  MainMultiSelect.RowRecord = [](int row) { return row; };
  for (int row : {2, 5, 1}) MainMultiSelect.Select(row, ssCtrl);
  MainDeleteSelectedRecords();
  EXPECT_EQ(Events, (TStrList{"Deleted 5 E", "Deleted 2 B", "Deleted 1 A"}));
  ASSERT_EQ(Records(), 2);
  EXPECT_EQ(Stored(1).Wine.Names.Winery, "C");
  EXPECT_EQ(Stored(2).Wine.Names.Winery, "D");
  MainMultiSelect.Clear();
  MainMultiSelect.RowRecord = nullptr;
}

TEST_F(TransferTest, EmptyRecordGoesOnlyWithTheDeletionPassword) {
  RecordDeletionPassword = IniPasswordHash("secret");
  struct TCase {
    std::optional<std::string> typed;
    bool gone;
  };
  // The password set above is "secret", and "Se-cret" is accepted: capitals and the hyphen make no
  // difference. The empty entry stands for Cancel, after which no message about a wrong password
  // follows.
  for (const TCase& c : {TCase{"wrong", false}, TCase{"", false}, TCase{"Se-cret", true}}) {
    Start({Untagged("A", 0), Untagged("B", 1)}, {});
    ShowBodrel(1);
    Dialogs().Expect("Please enter the current password", c.typed->empty() ? mrCancel : mrOk, false, c.typed);
    if (!c.gone && !c.typed->empty()) Dialogs().Expect("Sorry - that was not the current password", mrOk);
    if (c.gone) Dialogs().Expect("CAUTION: Deleted records cannot be recovered!", mrOk);
    EXPECT_EQ(MainOfferDeleteEmptyRecord(), c.gone) << *c.typed;
    EXPECT_EQ(Records(), c.gone ? 1 : 2) << *c.typed;
    EXPECT_EQ(Events.size(), c.gone ? 1u : 0u);
    // The trace adds up over the rounds, and the count above expects the events of one round.
    Events.clear();
    IOBodrelClose();
  }
}

// Of the four records B and D go. A and C are left in stock order, highest first, so C with 5
// bottles comes before A with 1, although A was entered first.
TEST_F(TransferTest, RemovingZeroStockKeepsABackupAndSortsByStock) {
  Start({Untagged("A", 1), Untagged("B", 0), Untagged("C", 5), Untagged("D", 0)}, {});
  Dialogs().Expect("After removing entries with zero stock", mrOk);
  PagesRemoveZeroStockClick();
  ASSERT_EQ(Records(), 2);
  EXPECT_EQ(Stored(1).Wine.Names.Winery, "C");
  EXPECT_EQ(Stored(2).Wine.Names.Winery, "A");
  const std::string backup = IOBodrelBackupFileName(std::string(), "Backup", " of ");
  EXPECT_EQ(FileNameOnly(backup), "Backup of Cellar.csv");
  EXPECT_TRUE(FileExists(backup));
  // The flag is global and must be true again after the command, not left open for what runs next.
  EXPECT_TRUE(RemoveZeroStockBlocked) << "the block is back";
}

// Tags and rack places are separate fields: all tag lists are emptied, while record 1 keeps a rack
// name for both of its bottles.
TEST_F(TransferTest, ClearingTagsEmptiesEveryRecordsTags) {
  Start({Named("A", 2), Untagged("B", 1), Named("C", 1)}, {});
  Dialogs().Expect("Are you sure you want to remove ALL Tag Numbers from this bodrel?", mrOk);
  MainClearFieldInAllRecords(fid::Tags, "Tag Numbers", "ALL Tag Numbers");
  for (int n : {1, 2, 3}) EXPECT_EQ(RackCountTaggedBottles(Stored(n)), 0) << n;
  EXPECT_EQ(Stored(1).Data.RackNames, "Main,Main") << "the places stay";
}

TEST_F(TransferTest, ClearingTheHistoryStartsAnEmptyLogAfterAsking) {
  Start({Untagged("A", 1), Untagged("B", 1)}, {});
  MainDeleteRecord(2, false);
  // The deletion has to reach the log file before the history can be cleared; without an entry
  // there, the check after Cancel would prove nothing.
  ASSERT_TRUE(IOBodrelSave(true));
  const std::string log = LogLogfileName(Cellar);
  ASSERT_FALSE(LogEntries(log).empty());
  Dialogs().Expect("Clearing the bodrel's history removes time related graphs", mrCancel);
  MainClearBodrelHistory();
  EXPECT_FALSE(LogEntries(log).empty());
  Dialogs().Expect("Clearing the bodrel's history removes time related graphs", mrOk);
  Dialogs().Expect("Bodrel history cleared", mrOk);
  MainClearBodrelHistory();
  EXPECT_TRUE(LogEntries(log).empty());
}

}  // namespace
}  // namespace drovel::test
