// The scanning form's logic, its fields in a map: modes, a scan's Enter,
// the tick, undo and the log.
#include "MadeGuide.h"
#include "ScanFixture.h"
#include "common/Logger.h"
#include "common/Usefull.h"
#include "guide/GuideInstall.h"
#include "racks/TagDialog.h"

namespace drovel::test {
namespace {

class ScanForm : public ScanTest {
 protected:
  void SetUp() override {
    ScanTest::SetUp();
    ScanHelpShowing = true;
    ScanLastPreview.clear();
  }
  void OpenForm(bool tagMode, bool addMode) {
    DoScanPrepareForm(tagMode, addMode);
    DoScanFormActivate();
  }
  // A scanner: the code typed, then Enter.
  void Scan(const std::string& code) {
    for (char c : code) {
      Form["ScanBarcodeOrTagField"].Text += c;
      DoScanEnterKey(c);
    }
    DoScanEnterKey('\r');
  }
  static TBodrel WithBarcode(const std::string& winery, const std::string& barcode, int year, int bottles) {
    TBodrel r = Wine(winery, "Reserve", "Shiraz", bottles, 10);
    r.Data.Tags = r.Data.RackNames = r.Data.RackCols = r.Data.RackRows = std::string();
    r.Data.Barcode = barcode;
    r.Wine.Vintage = r.Wine.GuideVintage = int8_t(year - 2000);
    return r;
  }
};

TEST_F(ScanForm, EachModeShowsItsControls) {
  struct Case {
    bool tag, add;
    std::string caption, label;
    bool multi, vintage, tagButton, addButton, drovelShown;
  };
  const Case cases[] = {
      {true, false, "Drovel Wines By Scanning the Tag", "Wine Tag Barcode", true, false, true, false, true},
      {false, false, "Drovel Wines By Scanning the Tag", "Wine Tag Barcode", true, true, false, true, true},
      {false, true, "Add Wines By Scanning the Barcode", "Barcode on the Bottle", false, true, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption + (c.tag ? " by tag" : ""));
    Form.clear();
    DoScanSetMode(c.tag, c.add);
    EXPECT_EQ(Caption, c.caption);
    EXPECT_EQ(Form["LabelBarcodeOrTag"].Text, c.label);
    EXPECT_EQ(Form["ButtonMultiBodrels"].Enabled, c.multi);
    EXPECT_EQ(Form["ScanVintageField"].Enabled, c.vintage);
    EXPECT_EQ(Form["SpeedButtonTagDrovel"].Enabled, c.tagButton);
    EXPECT_EQ(Form["SpeedButtonBarcodeAdd"].Enabled, c.addButton);
    EXPECT_EQ(Form["SpeedButtonDrovelOrModify"].Visible, c.drovelShown);
    EXPECT_EQ(Form["SpeedButtonAddAWine"].Visible, !c.drovelShown);
    EXPECT_FALSE(Form["SpeedButtonBarcodeDrovel"].Visible);
    EXPECT_EQ(Form["ScanDateDroveled"].Text, "15 Mar 2021");
    EXPECT_EQ(ScanHelpText, c.add ? ScanAddHelp : ScanTagHelp);
  }
}

// The vintage spin steps within 1875 .. this year; an empty field first
// takes last year, without a step.
TEST_F(ScanForm, TheVintageSpinStepsWithinItsYears) {
  DoScanSetMode(false, true);
  const std::string thisYear = StrFromInt(DateCurrentYear()), lastYear = StrFromInt(DateCurrentYear() - 1);
  const struct {
    std::string text;
    int step;
    std::string want;
  } cases[] = {{"", 1, lastYear}, {"", -1, lastYear}, {"2015", 1, "2016"}, {"2015", -1, "2014"},
               {thisYear, 1, thisYear}, {"1875", -1, "1875"}};
  for (const auto& c : cases) {
    SCOPED_TRACE("'" + c.text + "' " + std::to_string(c.step));
    Form["ScanVintageField"].Text = c.text;
    DoScanVintageSpin(c.step);
    EXPECT_EQ(Form["ScanVintageField"].Text, c.want);
    EXPECT_EQ(ScanVintage, c.want);
  }
}

TEST_F(ScanForm, KeysOtherThanEnterOnlyEnableTheButtonsAndEscCloses) {
  Open({Tagged("Alpha", "T1")});
  OpenForm(true, false);
  Form["SpeedButtonDrovelOrModify"].Enabled = false;
  DoScanEnterKey('7');
  EXPECT_TRUE(Form["SpeedButtonDrovelOrModify"].Enabled);
  EXPECT_TRUE(ScanQueue.empty());
  DoScanEnterKey('\r');  // an empty field
  EXPECT_TRUE(ScanQueue.empty());
  EXPECT_EQ(ScanLog.front(), "Scan the Barcode on the tag to drovel the specific bottle in your bodrel");
  EXPECT_FALSE(Closed);
  DoScanEnterKey(27);
  EXPECT_TRUE(Closed);
}

TEST_F(ScanForm, TagScansAreWorkedOffTickByTick) {
  Open({Tagged("Alpha", "T1,T2,T3"), Tagged("Beta", "T4")});
  OpenForm(true, false);
  EXPECT_EQ(MainScanFilesCountdown, 10);
  for (const std::string code : {"T1", "T4", "T9"}) Scan(code);
  // The help text went with the first scan; nothing is taken out yet.
  EXPECT_TRUE(ScanLog.empty());
  EXPECT_EQ(ScanQueue.size(), 3u);
  EXPECT_EQ(ScanProgress.Max, 31);
  EXPECT_EQ(Form["ScanBarcodeOrTagField"].Text, "");
  EXPECT_EQ(Stock(1), 3);
  EXPECT_EQ(MainScanTickCountdown, 3);
  DoScanTick();
  EXPECT_EQ(Stock(1), 2);
  EXPECT_EQ(ScanProgress.Position, 10);
  // The grid waits for the last line of the burst.
  EXPECT_EQ(MainDisplayCountdown, 0);
  DoScanTick();
  EXPECT_EQ(Stock(2), 0);
  EXPECT_EQ(ScanProgress.Position, 20);
  EXPECT_EQ(MainDisplayCountdown, 0);
  DoScanTick();
  EXPECT_FALSE(ScanProgress.Visible);
  EXPECT_GT(MainDisplayCountdown, 0);
  EXPECT_EQ(ScanLog, (TStrList{"Tag T9 not found", "Tag T4 Droveled - " + IOBodrelWineName(Stored(2)),
                               "Tag T1 Droveled - " + IOBodrelWineName(Stored(1))}));
  EXPECT_TRUE(Form["SpeedButtonUndo"].Enabled) << "a bottle taken out can be put back";
  EXPECT_EQ(Form["SpeedButtonUndo"].Hint, "Undo the last bottle scanned");
  // Idle, the tick is not armed again: the batch-file pass, which waits
  // behind it, gets its turn. A code typed arms it.
  EXPECT_EQ(MainScanTickCountdown, 0);
  EXPECT_EQ(MainScanFilesCountdown, 10);
  Form["ScanBarcodeOrTagField"].Text = "T2";
  DoScanCodeChanged();
  EXPECT_EQ(MainScanTickCountdown, 3);
  DoScanTick();
  EXPECT_EQ(MainScanTickCountdown, 0) << "the code is previewed once";
}

// The tick that works a queued line starts the Bodrel page over from the
// code being typed meanwhile.
TEST_F(ScanForm, WorkedQueueLineClearsThePageAndTakesUpTheCodeBeingTyped) {
  Open({Tagged("Alpha", "T1,T2,T3"), Tagged("Beta", "T4")});
  OpenForm(true, false);
  ASSERT_EQ(MainPageNumber, 1);
  struct Case {
    std::string scanned, typed;
    int stock;
  };
  const Case cases[] = {{"T1", "T4", 2}, {"T2", "", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scanned);
    Scan(c.scanned);
    Form["ScanBarcodeOrTagField"].Text = c.typed;
    Form["ScanWineryField"].Text = "Alpha";
    DoScanTick();
    EXPECT_EQ(Stock(1), c.stock);
    EXPECT_EQ(ScanLog.front(), "Tag " + c.scanned + " Droveled - " + IOBodrelWineName(Stored(1)));
    // The wine taken out no longer shows.
    EXPECT_EQ(MainBodrelRecordNo, 0);
    EXPECT_EQ(MainBodrelRecord.Wine.Names.Winery, "");
    EXPECT_EQ(FieldBodrelWinery.Text(), "");
    EXPECT_EQ(Form["ScanWineryField"].Text, "");
    EXPECT_EQ(T("sBodrelTag"), c.typed);
    EXPECT_EQ(MainBodrelRecord.Data.SelectedTag, c.typed);
    EXPECT_EQ(ScanCode, c.typed);
    Form["ScanBarcodeOrTagField"].Text.clear();
  }
}

// The take-out and add sounds come from the record commands; only an error
// line plays the removal sound.
TEST_F(ScanForm, ScansPlayTheTakeOutAddOrErrorSound) {
  SoundDrovelWine = TestRoot() + "/out.wav";
  SoundAddWine = TestRoot() + "/in.wav";
  MainSoundsOn = true;
  struct Case {
    std::string name;
    bool tag, add;
    std::string code, vintage;
    bool testOnly;
    TStrList beeps;
  };
  const Case cases[] = {
      {"tag", true, false, "T1", "", false, {"Beep 4: " + SoundDrovelWine}},
      {"bottle barcode", false, false, "777", "", false, {"Beep 4: " + SoundDrovelWine}},
      {"add", false, true, "555", "", false, {"Beep 4: " + SoundAddWine}},
      {"vintage of next year", false, true, "555", "2022", false, {"Beep 3: "}},
      {"unknown barcode", false, false, "999", "", false, {}},
      {"test scan", true, false, "T1", "", true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TBodrel wine = WithBarcode("Alpha", "777", 2015, 2);
    if (c.tag) wine.Data.Tags = "T1,T2";
    Open({wine});
    Form.clear();
    OpenForm(c.tag, c.add);
    ScanTestOnly = c.testOnly;
    Form["ScanShowTagsRacks"].Checked = false;
    Form["ScanVintageField"].Text = c.vintage;
    // An added wine described in the form rather than looked up.
    Form["ScanWineryField"].Text = "Hill";
    Form["ScanLabelField"].Text = "Estate";
    Form["ScanTypeRed"].Checked = true;
    LogReset();
    Scan(c.code);
    if (c.tag) DoScanTick();
    TStrList beeps;
    for (const std::string& line : LogWaitingLines())
      if (line.find("Beep ") != std::string::npos) beeps.push_back(line.substr(line.find("Beep ")));
    EXPECT_EQ(beeps, c.beeps);
  }
  ScanTestOnly = false;
}

// A code scanned while the previous one is worked (the work serves the
// window) is kept whole and worked next.
TEST_F(ScanForm, CodeArrivingDuringTheWorkIsTheNextScan) {
  Open({WithBarcode("Alpha", "111", 2015, 3), WithBarcode("Beta", "222", 2015, 3)});
  OpenForm(false, false);
  bool typed = false;
  ScanView.LogChanged = [&] {
    if (typed) return;
    typed = true;
    Scan("222");
  };
  Scan("111");
  EXPECT_EQ(Stock(1), 2);
  EXPECT_EQ(Stock(2), 2);
  EXPECT_EQ(Form["ScanBarcodeOrTagField"].Text, "");
  // Each scan wrote its own lines, the second on top.
  ASSERT_GE(ScanLog.size(), 4u);
  EXPECT_NE(ScanLog[0].find("Beta"), std::string::npos);
  EXPECT_NE(ScanLog[2].find("Alpha"), std::string::npos);
}

TEST_F(ScanForm, BottleBarcodeTakeOutSkipsOtherVintagesAndEmptyStockAndUndoes) {
  Open({WithBarcode("Alpha", "0777", 2010, 3), WithBarcode("Beta", "777", 2015, 0),
        WithBarcode("Gamma", "777;888", 2015, 2)});
  OpenForm(false, false);
  Form["ScanVintageField"].Text = "2015";
  Scan("777");
  EXPECT_EQ(Stock(1), 3);
  EXPECT_EQ(Stock(3), 1);
  EXPECT_NE(ScanLog.front().find("Gamma"), std::string::npos) << StrListJoin('|', ScanLog, false);
  // The form shows the wine taken out; the page keeps its winery only.
  EXPECT_EQ(Form["ScanWineryField"].Text, "Gamma");
  EXPECT_EQ(Form["ScanVarietyField"].Text, "Shiraz");
  EXPECT_EQ(FieldBodrelWinery.Text(), "Gamma");
  EXPECT_EQ(MainBodrelRecordNo, 0);
  EXPECT_TRUE(Form["SpeedButtonUndo"].Enabled);
  EXPECT_EQ(Form["SpeedButtonUndo"].Hint, "Undo the last bottle scanned");
  EXPECT_EQ(Form["ScanVintageField"].Text, "");
  const size_t lines = ScanLog.size();
  DoScanUndo();
  EXPECT_EQ(Stock(3), 2);
  EXPECT_EQ(ScanLog.size(), lines - 2);
  EXPECT_FALSE(Form["SpeedButtonUndo"].Enabled);
  EXPECT_EQ(Form["SpeedButtonUndo"].Hint, "Can't Undo");
  // Without a vintage the first record with stock goes.
  Scan("777");
  EXPECT_EQ(Stock(1), 2);
  Scan("555");
  EXPECT_EQ(ScanLog.front(), "Wine Tag Barcode 555 - Not found");
}

TEST_F(ScanForm, ReadOnlyBodrelRefusesABarcodeTakeOut) {
  Open({WithBarcode("Alpha", "777", 2015, 3)});
  OpenForm(false, false);
  BodrelReadOnlyFlag = true;
  Scan("777");
  BodrelReadOnlyFlag = false;
  EXPECT_EQ(Stock(1), 3);
  EXPECT_EQ(ScanLog.front(), "Barcode 777 - the bodrel Cellar.bxt is read-only");
}

TEST_F(ScanForm, NextYearsVintageIsRefusedAndTheErrorLineGoesWithTheNextScan) {
  Open({Tagged("Alpha", "T1")});
  OpenForm(false, true);
  Form["ScanVintageField"].Text = "2022";
  MainAddWineRecord = BlankBodrel;
  Scan("12345");
  EXPECT_EQ(ScanLog, (TStrList{"*** You cannot add wines with a vintage later than this year ***", ""}));
  EXPECT_EQ(MainAddWineRecord, BlankBodrel);
  EXPECT_EQ(Records(), 1);
  Form["ScanVintageField"].Text = "";
  ScanTestOnly = true;
  Scan("999");
  EXPECT_EQ(ScanLog, TStrList{"Barcode 999 - not found"});
  EXPECT_EQ(Records(), 1);
}

class ScanAdd : public ScanForm {
 protected:
  void SetUp() override {
    ScanForm::SetUp();
    GuideInstallSlots();
    guidegen::TMakeOptions options;
    options.Wines = 120;
    options.Code = "AUS";
    Aus = LoadMadeGuide(options);
    options.Code = "USA";
    options.Seed = 77;
    Usa = LoadMadeGuide(options);
  }
  // A barcode of an Australian wine that no American wine carries.
  const guidegen::TMadeWine* AustralianOnly() const {
    for (size_t i = 1; i < Aus.Wines.size(); ++i) {
      const auto& w = Aus.Wines[i];
      if (w.Barcodes.size() != 1 || w.Barcodes[0][0] == '0') continue;
      bool elsewhere = false;
      for (const std::string& line : Usa.BarcodeLines) elsewhere |= line.find(w.Barcodes[0]) != std::string::npos;
      if (!elsewhere) return &w;
    }
    return nullptr;
  }
  guidegen::TMadeGuide Aus, Usa;
};

TEST_F(ScanAdd, BarcodeOfAnotherCountrysGuideSwitchesToItAndAdds) {
  const guidegen::TMadeWine* wine = AustralianOnly();
  ASSERT_NE(wine, nullptr);
  Open({Tagged("Alpha", "T1")});
  OpenForm(false, true);
  EXPECT_EQ(Form["sScanCountryField"].Items, (TStrList{"Australia", "United States"}));
  Form["ScanShowTagsRacks"].Checked = false;
  Form["sScanBottles"].Text = "2";
  Form["ScanPriceField"].Text = "21.50";
  Scan(wine->Barcodes[0]);
  ASSERT_EQ(Records(), 2);
  const TBodrel added = Stored(2);
  EXPECT_EQ(StrDecodeLine(added.Wine.Names.Winery), wine->Winery);
  EXPECT_EQ(added.Data.Qty, 2);
  EXPECT_EQ(added.Data.CountryCode, "AUS");
  EXPECT_EQ(added.Data.Barcode, wine->Barcodes[0]);
  EXPECT_FLOAT_EQ(added.Data.Price, 21.5f);
  // A new wine's drinking dates are the guide's estimates.
  for (const auto& [date, estimate] : {std::pair{fid::TasteNext2005, fid::EstTasteNext},
                                       std::pair{fid::HoldUntil2005, fid::EstHoldUntil},
                                       std::pair{fid::DrinkBy2005, fid::EstDrinkBy}}) {
    EXPECT_FALSE(IOBodrelGetField(std::string(), added, date).empty()) << date;
    EXPECT_EQ(IOBodrelGetField(std::string(), added, date), IOBodrelGetField(std::string(), added, estimate));
  }
  // The page and the form show the wine as stored.
  EXPECT_EQ(MainAddWineRecord.Data.Qty, 2);
  EXPECT_EQ(Form["ScanWineryField"].Text, wine->Winery);
  EXPECT_EQ(T("sAddWineCountry"), "Australia");
  EXPECT_EQ(ScanLog.front().compare(0, 8, "Add (2) "), 0);
  EXPECT_EQ(Form["sScanBottles"].Text, "1");
  EXPECT_TRUE(ConfirmPromptsEnabled());
}

// The tags dialog of a scanned add shows only with "Show Tags and Racks"
// ticked; unticked, the add plays its sound and keeps the allocation.
TEST_F(ScanAdd, TheTagsDialogOfAnAddShowsOnlyWhenAsked) {
  const guidegen::TMadeWine* wine = AustralianOnly();
  ASSERT_NE(wine, nullptr);
  TagEnable = "Y";
  Dialogs().Allow("added to your bodrel");
  const auto run = TagView.Run;
  int shown = 0;
  TagView.Run = [&] {
    ++shown;
    return true;
  };
  for (const bool box : {false, true}) {
    SCOPED_TRACE(box);
    Open({Tagged("Alpha", "T1")});
    Form.clear();
    OpenForm(false, true);
    Form["ScanShowTagsRacks"].Checked = box;
    shown = 0;
    LogReset();
    Scan(wine->Barcodes[0]);
    EXPECT_EQ(Records(), 2);
    EXPECT_EQ(shown, box ? 1 : 0);
    int beeps = 0;
    for (const std::string& line : LogWaitingLines()) beeps += line.find("Beep 4: " + SoundAddWine) != std::string::npos;
    EXPECT_EQ(beeps, box ? 0 : 1);
    // Once the scan is over, the dialog shows for every other caller.
    EXPECT_TRUE(ScanTagsRacksAllowed);
  }
  TagView.Run = run;
}

TEST_F(ScanAdd, LeavingTheWineryOffersItsGuideWines) {
  const guidegen::TMadeWine& wine = Usa.Wines[3];
  OpenForm(false, true);
  Form["ScanWineryField"].Text = wine.Winery;
  DoScanWineryExit();
  const TStrList& labels = Form["ScanLabelField"].Items;
  EXPECT_NE(std::find(labels.begin(), labels.end(), wine.Label), labels.end());
  const TStrList& varieties = Form["ScanVarietyField"].Items;
  EXPECT_NE(std::find(varieties.begin(), varieties.end(), wine.Variety), varieties.end());
  EXPECT_FALSE(Form["ScanRegionField"].Text.empty());
  // Only that winery's wines are offered.
  for (const std::string& label : labels) {
    EXPECT_TRUE(std::any_of(Usa.Wines.begin(), Usa.Wines.end(), [&](const guidegen::TMadeWine& w) {
      return w.Winery == wine.Winery && w.Label == label;
    })) << label;
  }
}

// Each scan of a wine already held adds to its record; the notes the scan
// brought from that record are the record's own and stay as stored, line
// breaks, quotes (stored as apostrophes), an accent and a trailing line
// break and all.
TEST_F(ScanAdd, AddingToAWineHeldAgainAndAgainKeepsItsNotes) {
  TBodrel held = WithBarcode("Alpha", "4711", 2015, 2);
  held.Data.UserFields[1] = UserFieldDefaults[1];  // the bottle size a scan gives
  held.Data.UserNotes1 = "Dark fruit\r\nSaid \"keep it\" at the caf&#233;\r\n";
  held.Data.UserNotes2 = "One line";
  Open({held});
  const TBodrel before = Stored(1);
  OpenForm(false, true);
  Form["ScanShowTagsRacks"].Checked = false;
  for (int scan = 1; scan <= 3; ++scan) {
    SCOPED_TRACE(scan);
    // The form shows the wine added last; the vintage is typed each time.
    Form["ScanVintageField"].Text = "2015";
    Scan("4711");
    ASSERT_EQ(Records(), 1);
    const TBodrel stored = Stored(1);
    EXPECT_EQ(stored.Data.Qty, 2 + scan);
    EXPECT_EQ(stored.Data.UserNotes1, before.Data.UserNotes1);
    EXPECT_EQ(stored.Data.UserNotes2, before.Data.UserNotes2);
  }
}

// The scan brings the notes of the wine's first record; added to another
// record of the wine with notes of its own, the two are joined once.
TEST_F(ScanAdd, NotesOfAnotherRecordOfTheWineAreJoinedOnce) {
  TBodrel first = WithBarcode("Alpha", "4711", 2015, 2), second = WithBarcode("Alpha", "4711", 2015, 3);
  first.Data.UserFields[1] = second.Data.UserFields[1] = UserFieldDefaults[1];
  first.Data.UserNotes1 = "From the cellar door";
  second.Data.UserNotes1 = "Dark fruit\r\nLong finish";
  Open({first, second});
  OpenForm(false, true);
  Form["ScanShowTagsRacks"].Checked = true;
  Dialogs().Expect("2 bottle(s) of", mrNo);
  Dialogs().Expect("3 bottle(s) of", mrYes);
  Dialogs().Allow("added to your bodrel");
  Scan("4711");
  ASSERT_EQ(Records(), 2);
  EXPECT_EQ(Stored(2).Data.Qty, 4);
  EXPECT_EQ(Stored(2).Data.UserNotes1,
            "Dark fruit\r\nLong finish\r\n----Notes for wine added 15 Mar 2021 start here----\r\n"
            "From the cellar door");
  EXPECT_EQ(Stored(1).Data.UserNotes1, first.Data.UserNotes1);
  EXPECT_EQ(Stored(2).Data.UserNotes2, "");
  EXPECT_TRUE(Dialogs().Script.empty());
}

// A held wine whose bottle size is not the one a scan gives by default is
// still the same wine: the scan offers its stock record, and the answer
// decides between joining it, a record of its own and nothing.
TEST_F(ScanAdd, HeldWineOfAnotherBottleSizeIsOfferedItsStockRecord) {
  struct Case {
    const char* name;
    int answer;
    int records, heldStock;
  };
  const Case cases[] = {
      {"Yes", mrYes, 1, 3},
      {"No", mrNo, 2, 2},
      {"Cancel", mrCancel, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TBodrel held = WithBarcode("Alpha", "931015838", 2015, 2);
    held.Data.UserFields[1] = "750";
    ASSERT_NE(held.Data.UserFields[1], UserFieldDefaults[1]);
    IOBodrelSetLogText(held, "01 Feb 2020 - 2 Bottles added at 10.00 [Total 20.00]\r\n");
    Open({held});
    const TBodrel before = Stored(1);
    Form.clear();
    OpenForm(false, true);
    Form["ScanShowTagsRacks"].Checked = true;
    Dialogs().Expect("2 bottle(s) of", c.answer);
    Dialogs().Allow("added to your bodrel");
    Scan("931015838");
    EXPECT_TRUE(Dialogs().Script.empty()) << "the existing-stock question did not come";
    Dialogs().Script.clear();
    ASSERT_EQ(Records(), c.records);
    const TBodrel stored = Stored(1);
    EXPECT_EQ(stored.Data.Qty, c.heldStock);
    EXPECT_EQ(stored.Data.UserFields[1], "750");
    if (c.answer == mrYes) {
      EXPECT_EQ(IOBodrelGetLogText(stored), IOBodrelGetLogText(before) +
                                                "15 Mar 2021 - Record Modified - Stock is 3 valued at 10.00 [Total 30.00]\r\n");
      EXPECT_EQ(stored.Data.Barcode, before.Data.Barcode);
    } else {
      EXPECT_EQ(stored.Data.Log, before.Data.Log);
    }
    if (c.answer == mrNo) {
      EXPECT_EQ(Stored(2).Data.Qty, 1);
    }
    EXPECT_TRUE(ConfirmPromptsEnabled());
  }
}

// A grid display asked for just before the scan (a box of the main window
// left as the form opened) waits for the scan: the scan's own searches
// still find the wine and its stock record.
TEST_F(ScanAdd, DisplayPendingAtTheScanDoesNotHideTheHeldWine) {
  Open({WithBarcode("Alpha", "4711", 2015, 2)});
  OpenForm(false, true);
  Form["ScanShowTagsRacks"].Checked = true;
  Dialogs().Expect("2 bottle(s) of", mrYes);
  Dialogs().Allow("added to your bodrel");
  MainDisplayPending = true;
  Scan("4711");
  const bool pending = MainDisplayPending;
  MainDisplayPending = false;
  EXPECT_TRUE(Dialogs().Script.empty()) << StrListJoin('|', ScanLog, false);
  Dialogs().Script.clear();
  EXPECT_EQ(Records(), 1);
  EXPECT_EQ(Stock(1), 3);
  EXPECT_TRUE(pending) << "the display asked for is still to come";
}

TEST_F(ScanAdd, UnknownBarcodeIsReportedAndNothingAdded) {
  Open({Tagged("Alpha", "T1")});
  OpenForm(false, true);
  Dialogs().Expect("Bottle Barcode 4242 not found", mrOk);
  Scan("4242");
  EXPECT_EQ(Records(), 1);
  EXPECT_EQ(ScanLog.front(), "Bottle Barcode 4242 not found");
  EXPECT_FALSE(Form["SpeedButtonUndo"].Enabled);
}

}  // namespace
}  // namespace drovel::test
