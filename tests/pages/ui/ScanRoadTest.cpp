// Scanning through the real widgets: the scanning form opened from the
// menu on the Bodrel page, codes typed by a scanner into its field, the
// main window's tick working the scans and the batch files off, undo, the
// multi-bodrel dialog and Esc.
#include <QCheckBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>

#include "../../racks/SimScanner.h"
#include "MainRoadFixture.h"

#include "common/SettingsProgram.h"
#include "common/SettingsWindow.h"
#include "common/TextFiles.h"
#include "mainwindow/MainEvents.h"
#include "racks/DoScan.h"
#include "racks/ui/RacksUi.h"
#include "racks/ui/fScan.h"

namespace drovel::test {
namespace {

// Drives the scanning form with a simulated scanner and checks what the scans do to stock, log,
// undo, settings and batch files. SetUp writes and opens a five-record bodrel; WithForm then opens
// the form through the menu handler and runs a test's steps inside the exec hook, so the form
// reference holds only during those steps. Tag scans wait in a queue until RunTicks works them,
// while barcode scans show their effect with no tick between. The mode comes from SpeedBarcode,
// which has to be set before the form opens.
class ScanRoad : public MainRoad {
 protected:
  void SetUp() override {
    MainRoad::SetUp();
    RacksUiInstall();
    StartAsRunning();
    Cellar = TestRoot() + "/Cave.bxt";
    struct Made {
      const char* tags;
      const char* barcode;
      int year, stock;
    };
    // Tests name these rows by position, so Stock(1) is the first one, and inserting a row shifts
    // their numbers. The third and fourth share a barcode and differ in vintage, which lets a
    // typed year decide between them. The last has one tag for each of its ten bottles.
    const Made made[] = {{"0012,T2,T3", "", 2012, 3}, {"T4", "", 2014, 1}, {"", "4711", 2010, 2}, {"", "4711", 2015, 2},
                         {"A1,A2,A3,A4,A5,A6,A7,A8,A9,A10", "", 2016, 10}};
    TStrList lines;
    for (size_t i = 0; i < std::size(made); ++i) {
      // Steps through guide wines 1, 6, 11, 16 and 21, so the made guide must hold at least 22
      // entries.
      const guidegen::TMadeWine& wine = Guide.Wines[1 + 5 * i];
      TBodrel r = BlankBodrel;
      r.RecordID = int16_t(i + 1);
      r.Wine.Names = {StrEncodeLine(wine.Winery), StrEncodeLine(wine.Label), StrEncodeLine(wine.Variety), "USA Napa"};
      r.Wine.Vintage = r.Wine.GuideVintage = IOBodrelYearToByte(made[i].year);
      r.Wine.TypeBits = TypeRed;
      r.Data.Qty = int16_t(made[i].stock);
      r.Data.CountryCode = "USA";
      r.Data.Tags = made[i].tags;
      r.Data.Barcode = made[i].barcode;
      lines.push_back(BodrelTest::StoredLine(r));
    }
    BodrelTest::WriteBodrelFile(Cellar, IOBodrelHeaderLine("", ""), lines);
    OpenOnBodrelPage(Cellar);
  }
  void TearDown() override {
    // The hooks are globals that outlive the fixture; one left set would run in the next test.
    ScanFormExecHook = nullptr;
    ScanMultiExecHook = nullptr;
    ScanLogChangedHook = nullptr;
    MainRoad::TearDown();
  }

  // Opens the form from the menu and runs the steps while it is shown.
  void WithForm(const std::function<void(TFormScan&)>& steps) {
    // Shows that the hook really ran. Without this check a form that failed to open would skip all
    // the steps and the test would pass.
    bool shown = false;
    ScanFormExecHook = [&](TFormScan& form) {
      shown = true;
      QApplication::processEvents();
      steps(form);
    };
    DoMainBarcodeWizardClick();
    EXPECT_TRUE(shown);
    // The menu handler returns only after the form has closed, and by then it has reset the open
    // flag and the global pointer.
    EXPECT_FALSE(ScanFormOpen);
    EXPECT_EQ(ScanForm, nullptr);
  }
  static int Stock(int n) {
    TBodrel r = BlankBodrel;
    IOBodrelReadRecord(std::string(), r, n);
    return r.Data.Qty;
  }
  static std::string Log(TFormScan& form) { return FromQString(form.ScanBarcodeLog->toPlainText()); }

  std::string Cellar;
};

TEST_F(ScanRoad, TagScansAreTakenOutTickByTickAndEscCloses) {
  // With no mode stored the form opens for tags, and "Tag" is what it leaves in the setting.
  SpeedBarcode.clear();
  WithForm([&](TFormScan& form) {
    EXPECT_EQ(FromQString(form.windowTitle()), "Drovel Wines By Scanning the Tag");
    EXPECT_NE(Log(form).find("Scan the Barcode on the tag"), std::string::npos);
    EXPECT_FALSE(form.ScanVintageField->isEnabled());
    // Code 12 finds the tag stored as 0012, T4 takes a wine's only bottle, and T9 belongs to no
    // wine. Typing only queues them, so stock is still 3 until the ticks run.
    for (const char* code : {"12", "T4", "T9"}) SimScannerType(form.ScanBarcodeOrTagField, code);
    EXPECT_EQ(ScanQueue.size(), 3u);
    EXPECT_EQ(Stock(1), 3);
    RunTicks(20);
    EXPECT_EQ(Stock(1), 2);
    EXPECT_EQ(Stock(2), 0);
    const std::string log = Log(form);
    EXPECT_EQ(log.find("Scan the Barcode"), std::string::npos);
    // The newest entry stands at the top of the log, so the last code scanned is found at position
    // 0.
    EXPECT_EQ(log.compare(0, 16, "Tag T9 not found"), 0) << log;
    EXPECT_NE(log.find("Tag 12 Droveled - "), std::string::npos);
    EXPECT_FALSE(form.ScanProgressBar->isVisible());
    // Each worked line left the Bodrel page cleared, its tag box empty.
    EXPECT_EQ(FromQString(Form->sFieldBodrelWinery->currentText()), "");
    EXPECT_EQ(FromQString(Form->sBodrelTag->currentText()), "");
    EXPECT_EQ(MainBodrelRecordNo, 0);
    Shot(&form, "scan-tag-mode");
    QTest::keyClick(form.ScanBarcodeOrTagField, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
  });
  EXPECT_EQ(SpeedBarcode, "Tag");
  // With the form closed, neither countdown may keep the main window's tick working scans or batch
  // files.
  EXPECT_EQ(MainScanTickCountdown, 0);
  EXPECT_EQ(MainScanFilesCountdown, 0);
  EXPECT_TRUE(Dialogs().Shown.empty());
}

TEST_F(ScanRoad, TenQuickTagScansAreAllTakenOut) {
  WithForm([&](TFormScan& form) {
    for (int i = 1; i <= 10; ++i) SimScannerType(form.ScanBarcodeOrTagField, "A" + std::to_string(i));
    EXPECT_EQ(ScanProgress.Max, 101);
    int last = 0;
    // The limit of 60 ticks turns a stalled queue into a failed check below instead of an endless
    // loop.
    for (int tick = 0; tick < 60 && ScanQueueDone < 10; ++tick) {
      RunTicks(1);
      // Asked again because the tick just run may have finished the last scan; the bar is checked
      // only while work remains, when it stands on multiples of ten and never moves back.
      if (ScanQueueDone < 10) {
        EXPECT_EQ(form.ScanProgressBar->value() % 10, 0);
        EXPECT_GE(form.ScanProgressBar->value(), last);
        last = form.ScanProgressBar->value();
      }
    }
    EXPECT_EQ(ScanQueueDone, 10);
    EXPECT_EQ(Stock(5), 0);
  });
}

TEST_F(ScanRoad, BarcodeScanArrivingDuringTheWorkIsTakenOutNextAndUndone) {
  SpeedBarcode = "Barcode";
  WithForm([&](TFormScan& form) {
    EXPECT_TRUE(form.ScanVintageField->isEnabled());
    bool typed = false;
    ScanLogChangedHook = [&] {
      // Working the second scan changes the log as well, so without this guard the hook would type
      // another code each time it was called.
      if (typed) return;
      typed = true;
      SimScannerType(form.ScanBarcodeOrTagField, "4711");
    };
    form.ScanVintageField->setText("2015");
    SimScannerType(form.ScanBarcodeOrTagField, "4711");
    ScanLogChangedHook = nullptr;
    // The first scan took the 2015 bottle; the second, worked after it had
    // cleared the vintage, the first wine with stock.
    EXPECT_EQ(Stock(4), 1) << Log(form);
    EXPECT_EQ(Stock(3), 1);
    // The vintage field is empty by now, so this scan also goes to the first wine with stock and
    // takes its last bottle.
    SimScannerType(form.ScanBarcodeOrTagField, "4711");
    EXPECT_EQ(Stock(3), 0);
    ASSERT_TRUE(form.SpeedButtonUndo->isEnabled());
    // Undo reaches back one scan: record 3 returns from 0 to 1, and the button then has nothing
    // more to offer.
    QTest::mouseClick(form.SpeedButtonUndo, Qt::LeftButton);
    EXPECT_EQ(Stock(3), 1);
    EXPECT_FALSE(form.SpeedButtonUndo->isEnabled());
    EXPECT_EQ(FromQString(form.SpeedButtonUndo->toolTip()), "Can't Undo");
    EXPECT_EQ(form.ScanBarcodeOrTagField->text(), "");
  });
}

TEST_F(ScanRoad, MultipleBodrelsDialogStoresItsFields) {
  MultiBodrels = "a.bxt,b.bxt,c.bxt,d.bxt";
  MultiBodrelEnabled = "N";
  WithForm([&](TFormScan& form) {
    bool asked = false;
    ScanMultiExecHook = [&](TScanMultiDialog& dialog) {
      asked = true;
      EXPECT_EQ(FromQString(dialog.windowTitle()), "Dialog");
      EXPECT_FALSE(dialog.ChkMultiEnabled->isChecked());
      EXPECT_EQ(dialog.sMultiBodrel[2]->text(), "c.bxt");
      dialog.show();
      dialog.ChkMultiEnabled->setChecked(true);
      dialog.sMultiBodrel[1]->clear();
      Shot(&dialog, "scan-multiple-bodrels");
      QTest::mouseClick(dialog.OkButton, Qt::LeftButton);
    };
    QTest::mouseClick(form.ButtonMultiBodrels, Qt::LeftButton);
    EXPECT_TRUE(asked);
    // A cleared name keeps its place as an empty item, so the third and fourth names do not move
    // up.
    EXPECT_EQ(MultiBodrels, "a.bxt,,c.bxt,d.bxt");
    EXPECT_EQ(MultiBodrelEnabled, "Y");
    ScanMultiExecHook = [](TScanMultiDialog& dialog) {
      dialog.ChkMultiEnabled->setChecked(false);
      QTest::mouseClick(dialog.CancelButton, Qt::LeftButton);
    };
    QTest::mouseClick(form.ButtonMultiBodrels, Qt::LeftButton);
    // Cancel drops the unticked box, so the value stored by the earlier OK stands.
    EXPECT_EQ(MultiBodrelEnabled, "Y");
  });
}

TEST_F(ScanRoad, BatchFileIsWorkedWhileTheFormIsOpen) {
  WithForm([&](TFormScan& form) {
    // The last line has no line break and must still be worked. T2 and T3 are both bottles of
    // record 1, which goes from 3 to 1.
    WriteFile(ServerFolder + "Drovel.txt", "T2\r\nnothing\r\nT3");
    RunTicks(15);
    EXPECT_EQ(ReadFile(ProcessedFolder + "Droveled.txt"),
              "T2,Stock reduced by 1\r\nnothing,NOT FOUND OR ZERO STOCK\r\nT3,Stock reduced by 1\r\n");
    EXPECT_EQ(Stock(1), 1);
    EXPECT_EQ(Log(form).compare(0, 24, "T3 - Stock reduced by 1\n"), 0) << Log(form);
    // The next pass follows about five seconds later.
    EXPECT_GT(MainScanFilesCountdown, 30);
  });
  // Closed, the form works no batch file.
  WriteFile(ServerFolder + "Drovel.txt", "0012\n");
  // Far more ticks than the 15 that worked the first file, yet this one stays where it was put.
  RunTicks(80);
  EXPECT_TRUE(FileExists(ServerFolder + "Drovel.txt"));
}

}  // namespace
}  // namespace drovel::test
