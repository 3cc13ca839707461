#include "pages/PagesSample.h"

#include <QDate>

#include "bodrel/BodrelClose.h"
#include "bodrel/BodrelFields.h"
#include "bodrel/BodrelIO.h"
#include "bodrel/BodrelSave.h"
#include "bodrel/DropdownLists.h"
#include "bodrel/RackBottleLists.h"
#include "bodrel/RecordChanges.h"
#include "bodrel/RecordHelpers.h"
#include "bodrel/Undo.h"
#include "common/Clock.h"
#include "common/Countries.h"
#include "common/Csv.h"
#include "common/Dates.h"
#include "common/DoConfirm.h"
#include "common/FieldNames.h"
#include "common/IniFile.h"
#include "common/Logger.h"
#include "common/Main.h"
#include "common/Progress.h"
#include "common/RulesSlots.h"
#include "common/SettingsProgram.h"
#include "common/SettingsRacks.h"
#include "common/SettingsReference.h"
#include "common/SettingsWindow.h"
#include "common/TextFiles.h"
#include "common/Usefull.h"
#include "common/Utils.h"
#include "guide/RefDetails.h"
#include "guide/RefInit.h"
#include "guide/RefRecords.h"
#include "mainwindow/DoMain.h"
#include "mainwindow/MainEvents.h"
#include "mainwindow/MainView.h"
#include "pages/PagesDisplay.h"
#include "pages/PagesStandins.h"
#include "pages/PagesView.h"

namespace drovel {

namespace {

constexpr int SampleOwner = 7;
constexpr int SamplePlan = 20;

// The state the four helpers share while the sample is built.
struct TSampleState {
  TBodrel Work;
  std::string File;
  int Progress = 1;
  std::string DetailsText;  // the Add Wine page's details box
};
TSampleState Sample;

std::string DateDaysAgo(int days) { return StrFromDate(DateToday().addDays(-days)); }

void LoadCountry(const std::string& country) {
  if (StrSameText(country, UserCountry)) return;
  IniSelectCountry(country);
  RefInitData(country);
}

bool Eligible(TBodrel& record) {
  if (record.Wine.Value == 0) return false;
  if (IOBodrelByteToYear(record.Wine.Best) == 0) return false;
  if (StrToIntClamped(record.Wine.Names.Label) > 1990) return false;
  if (StrTrim(RefWineryDetailsFromGuide(record, false)).empty()) return false;
  if (!RefWineryDetailItem(record, 7).empty()) return false;
  return record.Wine.VintageCount != 0;
}

// Takes out the last bottle of the working record on a day after the
// purchase (the day itself for a wine bought today or yesterday).
void TakeOutOne(int daysAgo, int n) {
  TBodrel before = Sample.Work;
  TStrList tags;
  DoTagGetBottleTags(Sample.Work, tags);
  if (!tags.empty() && int(tags.size()) >= Sample.Work.Data.Qty) {
    tags.pop_back();
    DoTagSetBottleTags(Sample.Work, tags);
  }
  Sample.Work.Data.Qty = int16_t(Sample.Work.Data.Qty - 1);
  DoTagCompactBottleLists("", Sample.Work);
  const int r = daysAgo >= 1 ? IniRandomFrom1(daysAgo) : 0;
  Sample.Work.Data.Modified = DateDaysAgo(daysAgo >= 1 ? r : 0);
  IOBodrelModifyRecord("", Sample.Work, n, before, "*", "", false);
}

}  // namespace

int IniRandom(int range) {
  IniRandomSeed = IniRandomSeed * 134775813u + 1u;
  if (range <= 0) return 0;
  return int((uint64_t(IniRandomSeed) * uint64_t(uint32_t(range))) >> 32);
}

int IniRandomFrom1(int n) { return IniRandom(n - 1) + 1; }

std::string IniSampleBodrelFile() { return BodrelsFolder + SampleBodrelName + BodrelExtension; }

bool IniSamplePickGuideWine(const std::string& country) {
  LoadCountry(country);
  const int highest = int(RefWines.size()) - 1;
  if (highest < 2) return false;
  IniRandom(0);
  int k = IniRandomFrom1(highest - 1);
  // One pass over the guide at most: a guide without an eligible wine
  // gives none instead of holding the program.
  for (int tried = 0; tried <= highest; ++tried) {
    if (k >= highest - 1) k = IniRandomFrom1(highest - 2);
    if (k < 1) k = 1;
    RefRecordToBodrel(k, 0, Sample.Work);
    ++k;
    if (Eligible(Sample.Work)) return true;
  }
  return false;
}

void IniSampleAddWine(const std::string& country, const std::string& winery, const std::string& label, int year,
                      int daysAgo) {
  TWineFilter filter = BlankFilter;
  filter.Wine.Names.Winery = winery;
  filter.Wine.Names.Label = label;
  filter.Wine.Vintage = IOBodrelYearToByte(year);
  if (!StrSameText(country, UserCountry) && IniCountryCodeListed(country)) LoadCountry(country);
  TBodrel found = BlankBodrel;
  const int hits =
      CallUpOr(RulesSlots.IOBodrelSearch, 0, "", found, TSearchCallback(), filter, 1, 1, 1, SearchSourceGuide);
  if (hits <= 0) return;
  Sample.Work = found;
  // The guide's own details: the sample's earlier wines of the winery have
  // stored a mark, not a text.
  Sample.DetailsText = RefWineryDetailsFromGuide(Sample.Work, false);
  PageSetText("AddWineWineryDetails", Sample.DetailsText);
  MainAddWinePageShowNames(Sample.Work);
  IOBodrelAddToDropdowns("", Sample.Work);
  IniSampleStockWine(country, daysAgo);
}

void IniSampleStockWine(const std::string& country, int daysAgo) {
  (void)country;
  TBodrel& w = Sample.Work;
  const int bottles = IniRandomFrom1(10);
  const std::string bought = DateDaysAgo(daysAgo);
  w.Data.Qty = int16_t(bottles);
  w.Data.QtyPerCase = 12;
  w.Data.UserFields[0].clear();
  w.Data.UserFields[1] = "750 ml";
  w.Data.Purchased = bought;
  w.Data.Modified = bought;
  w.Data.Price = w.Wine.Value;
  w.Data.ActualCost = w.Wine.Value + 1.0f;
  std::string notes;
  if (!StrTrim(Sample.DetailsText).empty()) notes = "Sample wine notes from supplied database...\r\n\r\n" + Sample.DetailsText;
  IOBodrelSetField("", w, 196, notes);
  w.Data.Barcode = StrCsvGetItem(0, w.Data.Barcode);
  IOBodrelSetField("", w, 200, IOBodrelGetField("", w, 86));
  IOBodrelSetField("", w, 201, IOBodrelGetField("", w, 87));
  IOBodrelSetField("", w, 202, IOBodrelGetField("", w, 88));
  ConfirmSetReminderState(21, 'N');
  CallUp(MainView.Repaint);
  PagesTagEditTags(w, 2, 2, 2, 0, "", 0);
  ConfirmSetReminderState(21, 'Y');
  const int n = IOBodrelAddRecord("", w, "", "");
  if (n < 0) return;
  MainBodrelRecordNo = n;
  // A one-bottle wine has its bottle taken out: the draw for 1 gives 1.
  const int out = IniRandomFrom1(bottles);
  for (int i = 0; i < out && w.Data.Qty > 0; ++i) TakeOutOne(daysAgo, n);
}

void IniSampleAddCountryWines(const std::string& country, int count) {
  for (int i = 1; i <= count; ++i) {
    MainProcessMessages();
    if (MainPageNumber != 2) MainShowPage(MainPageToTab(2), false);
    try {
      if (IniSamplePickGuideWine(country)) {
        const TBodrel picked = Sample.Work;
        IniSampleAddWine(country, picked.Wine.Names.Winery, picked.Wine.Names.Label,
                         IOBodrelByteToYear(picked.Wine.Vintage), 350 - (i * 350) / count);
      }
    } catch (const std::exception& e) {
      LogTrace("Ini: sample wine skipped: " + std::string(e.what()));
    }
    MainProgressBarStep(SampleOwner, Sample.Progress, true);
    ++Sample.Progress;
  }
}

namespace {

// The user's rack allocation and country, given back however the build
// ends: an exception half-way must not leave the sample's rack in the
// settings.
struct TSampleSettingsKept {
  std::string RackName = RackAllocationName, Rack = RackAllocation, Country = UserCountry;
  ~TSampleSettingsKept() {
    RackAllocationName = RackName;
    RackAllocation = Rack;
    UserCountry = Country;
  }
};

void BuildSample() {
  bool started = false, created = false;
  std::string backup;
  BodrelAccessPassword.clear();
  const std::string countryText = PageText("sAddWineCountry");
  PageSetText("sAddWineCountry", "");
  {
    const TSampleSettingsKept kept;
    UndoClear();
    // A bodrel that stays open (its close said why) keeps the old sample.
    const bool closed = IOBodrelClose();
    IOLastResult = 0;
    MainAddWineRecord = BlankBodrel;
    MainClearAllPages();
    MainDisplayAddWinePageRecord();
    Sample = TSampleState();
    Sample.File = IniSampleBodrelFile();
    // The sample the user may have worked on is backed up before it goes.
    const bool replaceable = closed && IOBodrelBackupBeforeReplacing(Sample.File, backup);
    if (replaceable) IOBodrelDeleteFiles(Sample.File);
    CursorBeginWait();
    if (!replaceable) {
      if (closed)
        ConfirmMsgText("Sorry, the Sample Bodrel could not be created:\r\n\r\n" + Sample.File +
                       " could not be backed up, so it was not replaced.");
    } else if (FileExists(Sample.File)) {
      ConfirmMsgText("Sorry, the Sample Bodrel could not be created:\r\n\r\n" + Sample.File +
                     " could not be replaced.");
    } else {
      IniRandomSeed = 123456;
      TBodrel work = BlankBodrel;
      started = IOBodrelCreateNewBodrel(Sample.File, work);
    }
    if (started) {
      MainStatusText("Please wait...Creating a sample bodrel");
      LogTrace(">Ini: Create sample");
      MainProgressBarInit(SampleOwner, 1, 3 * SamplePlan, "Creating Sample Bodrel", "", true);
      RackAllocationName = "Sample Rack";
      RackAllocation = "YLeft";
      try {
        IniSampleAddCountryWines("AUS", SamplePlan - 1);
        IniSampleAddWine("AUS", SampleFixedWinery, SampleFixedLabel, SampleFixedVintage, SampleFixedDaysAgo);
        IniSampleAddCountryWines("CAN", SamplePlan / 2);
        IniSampleAddCountryWines("NZ", SamplePlan / 2);
        IniSampleAddCountryWines("USA", SamplePlan);
        created = true;
      } catch (const std::exception& e) {
        // The wines added so far are kept and the sample is closed as usual.
        LogTrace("Ini: the sample bodrel stopped: " + std::string(e.what()));
      }
      RackAllocation = "NBottom";
      LogTrace("<Ini: Create sample");
      IOBodrelClose();
      // The sample is closed: none of its records is the current one.
      MainBodrelRecordNo = 0;
      MainProgressBarDone(SampleOwner, true);
    }
  }
  if (started) RefInitData(UserCountry);
  if (created) {
    MainReopenListAdd(Sample.File);
    MainStatusText("Sample Bodrel created");
    ConfirmMsgText(
        "Sample Bodrel created." +
        (backup.empty() ? std::string() : "\r\n\r\nThe sample bodrel it replaced was kept as " + backup + "."));
  } else if (started) {
    MainStatusText("");
    ConfirmMsgText("Sorry, the Sample Bodrel could not be completed.");
  }
  IniSetUserRefFilePaths();
  PageSetText("sAddWineCountry", countryText);
  CursorEndWait();
}

// Whatever the answer to the offer.
void SampleOfferEnd() {
  // "Create Sample Bodrel" goes to "N" first: the grid fills wait while it
  // is "Y".
  IniSampleOfferMade();
  MainBusyOn();
  IOBodrelFlushPendingRecord();
  DoMainMenuBodrelDefaultColumnsClick();
  MainSoundsOn = true;
  MainBodrelPageFillDropdowns();
  MainShowHelpTopic("Getting Started\\Getting Started");
  MainBusyOff();
}

}  // namespace

void IniBuildSampleBodrel() {
  DoMainFormResize();
  MainSoundsOn = false;
  DoMainPanelAddWineDetailsResize();
  MainStatusText("");
  if (ConfirmMsgText("Please press OK to create a Sample Bodrel\r\n\r\n(this will only take a short while)")) {
    BuildSample();
  }
  SampleOfferEnd();
}

}  // namespace drovel
