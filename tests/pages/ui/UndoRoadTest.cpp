// The Undo button on the daily road: a bottle taken out through the
// confirmation, the bodrel saved, another wine picked (and edited or not),
// Undo pressed and the bodrel saved again. The file's record lines are
// compared byte for byte with those before the take-out.
#include <QTest>

#include "MainRoadFixture.h"

#include "bodrel/RecordChanges.h"
#include "common/Dates.h"
#include "common/TextFiles.h"

namespace drovel::test {
namespace {

class UndoRoad : public MainRoad {
 protected:
  void SetUp() override {
    MainRoad::SetUp();
    StartAsRunning();
    Cellar = TestRoot() + "/Undo.bxt";
    const char* const logs[] = {
        "02 Jan 2020 - 6 Bottles added at 0.00 [Total 0.00]\r\n",
        "03 Feb 2020 - 4 Bottles added at 0.00 [Total 0.00]\r\n"
        "04 Mar 2020 - Record Modified - Stock is 5 valued at 0.00 [Total 0.00]\r\n",
        "05 Apr 2020 - 2 Bottles added at 0.00 [Total 0.00]\r\n",
    };
    const int stocks[] = {6, 5, 2};
    TStrList lines;
    for (size_t i = 0; i < 3; ++i) {
      TBodrel r = MadeRecord(i, stocks[i]);
      r.Data.UserFields[0] = "Cellar";
      r.Data.Modified = r.Data.DateAdded = "01 Jan 2020";
      IOBodrelSetLogText(r, logs[i]);
      Wines.push_back(r);
      lines.push_back(BodrelTest::StoredLine(r));
    }
    BodrelTest::WriteBodrelFile(Cellar, IOBodrelHeaderLine("", ""), lines);
    OpenOnBodrelPage(Cellar);
  }

  // The record lines of the bodrel file as it lies on disk.
  TStrList FileRecordLines() const {
    TStrList lines = FileSplitLines(ReadFile(Cellar));
    TStrList records;
    for (size_t i = 2; i < lines.size() && !StrStartsText("EOF", lines[i]); ++i) records.push_back(lines[i]);
    return records;
  }
  static std::string LogOf(const std::string& line) {
    TBodrel r = BlankBodrel;
    IOBodrelRecordFromCsv(r, StrDecodeLine(line));
    return IOBodrelGetLogText(r);
  }
  static std::string LocationOf(const std::string& line) {
    TBodrel r = BlankBodrel;
    IOBodrelRecordFromCsv(r, StrDecodeLine(line));
    return r.Data.UserFields[0];
  }

  void TakeOutOneBottle() {
    ConfirmDrovelExecHook = [](TConfirmDrovelForm& form) { form.accept(); };
    Dialogs().Expect("One bottle of", mrOk);
    Press("SpeedButtonDrovelOrModify");
    ConfirmDrovelExecHook = nullptr;
  }
  void TypeLocation(const std::string& text) { TypeInto(Form->ControlAs<QComboBox>("sBodrelOption0"), text); }
  // Keys typed into a box as the system delivers them, replacing its text.
  void TypeInto(QWidget* box, const std::string& text) {
    ASSERT_NE(box, nullptr);
    box->setFocus();
    QApplication::processEvents();
    QTest::keyClick(Form->windowHandle(), Qt::Key_A, Qt::ControlModifier);
    for (const char c : text) QTest::keyClick(Form->windowHandle(), c);
    QApplication::processEvents();
  }
  std::string PageWinery() { return FromQString(Form->sFieldBodrelWinery->currentText()); }

  std::string Cellar;
  std::vector<TBodrel> Wines;
};

// Whatever the page shows when Undo is pressed, the undo gives the wine
// taken out its line back as it was, and the wine shown keeps its own
// history: its edit, when saved, adds its own line to it and nothing else.
TEST_F(UndoRoad, UndoingATakeOutGivesBackItsLineAndTouchesNoOtherWine) {
  struct TCase {
    const char* name;
    bool otherShown;    // wine 1 picked after the take-out of wine 0
    const char* typed;  // what was typed into its Location box
  };
  const TCase cases[] = {
      {"the wine taken out still shown", false, ""},
      {"another wine shown", true, ""},
      {"another wine shown and edited", true, "Rack 7"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (!BodrelIsOpen) OpenOnBodrelPage(Cellar);
    const TStrList before = FileRecordLines();
    ASSERT_EQ(before.size(), 3u);

    ClickListedWine(Wines[0]);
    TakeOutOneBottle();
    PressCtrlS();
    ASSERT_NE(FileRecordLines()[0], before[0]) << "the take-out was saved";
    if (c.otherShown) {
      ClickListedWine(Wines[1]);
      ASSERT_EQ(PageWinery(), StrDecodeLine(Wines[1].Wine.Names.Winery));
      if (*c.typed) TypeLocation(c.typed);
      ASSERT_EQ(MainBodrelEditState, *c.typed ? 2 : 1);
    }

    QAction* undo = Form->SpeedButtonUndo;
    ASSERT_TRUE(undo->isEnabled());
    EXPECT_EQ(FromQString(undo->toolTip()),
              "Oops...Undo \"Drovel a bottle of " + StrDecodeLine(IOBodrelWineName(Wines[0])) + "\"");
    undo->trigger();
    RunTicks();
    EXPECT_FALSE(undo->isEnabled());
    if (c.otherShown) {
      EXPECT_EQ(PageWinery(), StrDecodeLine(Wines[1].Wine.Names.Winery)) << "the wine shown stays";
      EXPECT_EQ(MainBodrelEditState, *c.typed ? 2 : 1) << "its edit stays";
    }
    PressCtrlS();

    const TStrList after = FileRecordLines();
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[0], before[0]) << "the wine taken out is as it was";
    EXPECT_EQ(after[2], before[2]);
    if (*c.typed) {
      EXPECT_EQ(LocationOf(after[1]), c.typed);
      const std::string own = LogOf(before[1]), log = LogOf(after[1]);
      ASSERT_EQ(log.substr(0, own.size()), own) << "its own history stays first";
      EXPECT_EQ(log.substr(own.size()),
                IOBodrelHistoryLine(HistoryModified, Wines[1].Data.Qty, StrFromDate(DateToday()), 0))
          << "one line of its own is added";
    } else {
      EXPECT_EQ(after[1], before[1]);
    }
    EXPECT_TRUE(Dialogs().Script.empty());
    // The next case starts from the file as it is now.
    MainCloseBodrel();
  }
}

// A save that renamed the wine is undone on the wine under its new name:
// the record gets back its old name and the rest of its line.
TEST_F(UndoRoad, UndoingASaveThatRenamedTheWineGivesBackItsLine) {
  const TStrList before = FileRecordLines();
  ClickListedWine(Wines[2]);
  TypeInto(Form->sFieldBodrelWinery, "Renamed Hill");
  ASSERT_EQ(MainBodrelEditState, 2);
  Dialogs().Expect("Do you want to change the winery name", mrYes);
  PressCtrlS();
  ASSERT_NE(FileRecordLines()[2].find("Renamed Hill"), std::string::npos) << "the new name was saved";

  QAction* undo = Form->SpeedButtonUndo;
  ASSERT_TRUE(undo->isEnabled());
  EXPECT_EQ(FromQString(undo->toolTip()),
            "Oops...Undo \"Save Wine details of " + StrDecodeLine(IOBodrelWineName(Wines[2])) + "\"");
  undo->trigger();
  RunTicks();
  PressCtrlS();
  EXPECT_EQ(FileRecordLines(), before);
  EXPECT_TRUE(Dialogs().Script.empty());
}

}  // namespace
}  // namespace drovel::test
