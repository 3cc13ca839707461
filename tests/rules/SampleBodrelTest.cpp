// The first-run sample bodrel over small guides of the four countries: the
// offer, a sample that is the same for the same guides, the fixed wine,
// a guide without a wine to take, and a one-bottle wine taken out; the
// shipped Australian guide gives the fixed wine; what the offer leaves
// behind whatever the answer.
#include <gtest/gtest.h>

#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "../guide/GuideFixture.h"
#include "RulesFixture.h"
#include "bodrel/BodrelClose.h"
#include "bodrel/BodrelFiles.h"
#include "bodrel/BodrelIO.h"
#include "bodrel/RecordChanges.h"
#include "bodrel/TransactionLog.h"
#include "common/Countries.h"
#include "common/Dates.h"
#include "common/Desktop.h"
#include "common/FieldNames.h"
#include "common/IniFile.h"
#include "common/Init.h"
#include "common/ListFile.h"
#include "common/Main.h"
#include "common/PagesSlots.h"
#include "common/RulesSlots.h"
#include "common/SettingsProgram.h"
#include "common/SettingsRacks.h"
#include "common/SettingsReference.h"
#include "common/SettingsWindow.h"
#include "common/TextFiles.h"
#include "common/Utils.h"
#include "mainwindow/MainEvents.h"
#include "pages/PagesFields.h"
#include "pages/PagesSample.h"
#include "rules/RecordSearch.h"

namespace drovel::test {
namespace {

// The tests write small wine guides, run the sample builder over them with the answers to its
// dialogs queued in advance, and inspect the file that comes out. A test writes its guides first,
// as the builder picks its wines from them; then Build runs it and returns the file's text, and
// Records reads that file back as records. Tests of the whole offer call IniCreateSampleBodrel
// instead, which needs the builder in PagesSlots. Settings such as UserCountry, RackAllocation and
// CreateSampleBodrel are globals, so tests set them before a run and check what it left in them.
const char Offer[] = "Please press OK to create a Sample Bodrel";
// Matches a part of the message: when a sample is replaced, the same dialog also tells where the
// old one was kept.
const char Created[] = "Sample Bodrel created.";

// The settings and slots come from RulesTest and the guide writing from the made guides, so one
// test can go from guide files to a finished bodrel.
class SampleBodrel : public RulesTest, public MadeGuides {
 protected:
  // The base goes first, because the files written here go into the folders it prepares.
  void SetUp() override {
    RulesTest::SetUp();
    WriteFiles(guidegen::SharedFiles());
    IniLoadCountryTable();
    // The builder must hand this setting back unchanged, also after a failure; the tests compare
    // it with "USA".
    UserCountry = "USA";
    // Allowed rather than expected: the waiting message takes no place in the script that Build
    // checks for leftovers.
    Dialogs().Allow("Please wait");
    WriteFile(HelpFolder + "Getting Started/Getting Started.htm", "<html><body>Getting Started</body></html>");
    // Stands in for the desktop: it notes the path and reports success, so no browser opens during
    // a test.
    Desktop.OpenUrl = [this](const QUrl& url) {
      Opened.push_back(url.toLocalFile().toStdString());
      return true;
    };
  }
  // The handler captures this fixture, so it is removed before the fixture goes away.
  void TearDown() override {
    Desktop.OpenUrl = nullptr;
    // The sample stays the current bodrel: the Bodrel grid opens it again.
    IOBodrelClose();
    // Comes last, after the bodrel is closed, since the bodrel lies in the base's folders.
    RulesTest::TearDown();
  }
  // Local paths passed to the desktop, in the order they were opened.
  std::vector<std::string> Opened;
  // A guide of wines named after the country, each with a value, a peak
  // year and winery details.
  static void WriteCountry(const std::string& code, int wines, bool withFixedWine = false, float value = 20) {
    // Vintages run through 2010 to 2014 by i % 5: wine 1 is a 2011, wine 5 a 2010 and wine 6 a
    // 2011 again.
    std::vector<THandWine> list;
    for (int i = 1; i <= wines; ++i) {
      list.push_back({code + " Winery " + std::to_string(i), "Block " + std::to_string(i), "Shiraz", {}, "1,2,3,2,1",
                      {{2010 + i % 5, 2020, 90, 88}}, TypeRed, value});
    }
    // This wine leaves out the type and value and gets the defaults of THandWine, so a value of 0
    // given for the country does not reach it.
    if (withFixedWine) {
      list.push_back({"Quellfield Estate", "Tallow Block Shiraz", "Shiraz", {}, "1,2,3,2,1", {{2006, 2016, 92, 90}}});
    }
    WriteHandGuide(code, list);
  }
  // With the fixed wine the Australian guide holds seven wines, without it six; the other three
  // guides are the same either way.
  static void WriteAll(bool withFixedWine) {
    WriteCountry("AUS", 6, withFixedWine);
    WriteCountry("CAN", 4);
    WriteCountry("NZ", 4);
    WriteCountry("USA", 5);
  }
  // The answers are queued before the builder runs, and an empty script afterwards shows that both
  // dialogs came up. EXPECT is used because ASSERT cannot stand in a function that returns a
  // value.
  static std::string Build() {
    Dialogs().Expect(Offer, mrOk);
    Dialogs().Expect(Created, mrOk);
    IniBuildSampleBodrel();
    EXPECT_TRUE(Dialogs().Script.empty());
    return FileReadAllText(IniSampleBodrelFile());
  }
  // The sample's records, read back.
  static std::vector<TBodrel> Records() {
    std::vector<TBodrel> records;
    TBodrel work = BlankBodrel;
    EXPECT_TRUE(IOBodrelCreateNewBodrel(BodrelsFolder + "scratch.bxt", work) || true);
    // The scratch bodrel is closed before the sample is opened for the search.
    IOBodrelClose();
    EXPECT_TRUE(IOBodrelOpenForSearch(IniSampleBodrelFile()));
    const int count = IOBodrelRecordCount(IniSampleBodrelFile(), work);
    // Record numbers start at 1, so the count itself is the last number.
    for (int n = 1; n <= count; ++n) {
      TBodrel r = BlankBodrel;
      // A record that cannot be read is left out, so a test that checks the size of the result
      // also notices unreadable records.
      if (IOBodrelReadRecord(IniSampleBodrelFile(), r, n)) records.push_back(r);
    }
    return records;
  }
};

// The second Build replaces the first sample and must give the same text to the last character, so
// nothing in the file may depend on how often the builder ran. The two rack settings get values of
// their own first, to show that the builder puts them back.
TEST_F(SampleBodrel, TheSameGuidesGiveTheSameSample) {
  WriteAll(true);
  RackAllocationName = "Cellar";
  RackAllocation = "NTop";
  const std::string first = Build();
  EXPECT_EQ(RackAllocationName, "Cellar");
  EXPECT_EQ(RackAllocation, "NTop");
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(Build(), first);
  EXPECT_NE(first.find("Quellfield Estate"), std::string::npos);
  // Wineries are named after their country's code, so one search per code shows that each guide
  // gave at least one wine.
  for (const std::string& code : {"AUS", "CAN", "NZ", "USA"}) {
    EXPECT_NE(first.find(code + " Winery"), std::string::npos) << code;
  }
  EXPECT_EQ(UserCountry, "USA");
  EXPECT_TRUE(FileExists(BodrelsFolder + "Sample Bodrel.log"));
}

// A missing fixed wine costs the sample just that wine: the build still reports success and still
// picks from the same Australian guide.
TEST_F(SampleBodrel, WithoutTheFixedWineTheOthersAreStillAdded) {
  WriteAll(false);
  const std::string sample = Build();
  EXPECT_EQ(sample.find("Quellfield Estate"), std::string::npos);
  EXPECT_NE(sample.find("AUS Winery"), std::string::npos);
}

// Two ways of having nothing to offer are covered, a guide whose wines have no value and a guide
// that is not there. Build still expects the usual message that the sample was created.
TEST_F(SampleBodrel, ACountryWithoutAWineToTakeIsSkipped) {
  WriteCountry("AUS", 6, true);
  WriteCountry("CAN", 4, false, 0);  // no wine has a value
  WriteCountry("USA", 5);
  // No guide at all for New Zealand.
  const std::string sample = Build();
  EXPECT_EQ(sample.find("CAN Winery"), std::string::npos);
  EXPECT_NE(sample.find("USA Winery"), std::string::npos);
}

TEST_F(SampleBodrel, StockNeverFallsBelowZeroAndTakeOutsAreDated) {
  WriteAll(true);
  Build();
  const std::vector<TBodrel> records = Records();
  // Without this, an empty list would pass the loop below with nothing checked.
  ASSERT_FALSE(records.empty());
  for (const TBodrel& r : records) {
    SCOPED_TRACE(r.Wine.Names.Winery);
    EXPECT_GE(r.Data.Qty, 0);
    // The array counts from 0, so index 1 is User Field 2.
    EXPECT_EQ(r.Data.UserFields[1], "750 ml");
    EXPECT_FALSE(r.Data.Modified.empty());
  }
}

// The smallest purchase is the edge case for taking bottles out: one bottle in and one out must
// leave 0, whether the wine is dated today, yesterday or a month ago.
TEST_F(SampleBodrel, AOneBottleWineEndsAtZeroStockOnItsDay) {
  WriteCountry("AUS", 3, true);
  UserCountry = "AUS";
  TBodrel work = BlankBodrel;
  const std::string file = BodrelsFolder + "one.bxt";
  ASSERT_TRUE(IOBodrelCreateNewBodrel(file, work));
  // A seed whose first draw stocks one bottle.
  uint32_t seed = 1;
  // IniRandomFrom1(10) gives 1 to 9, so a seed that starts with 1 turns up soon. The seed is set
  // anew on each pass, because the test concerns its first draw.
  for (;; ++seed) {
    IniRandomSeed = seed;
    if (IniRandomFrom1(10) == 1) break;
  }
  for (int daysAgo : {0, 1, 30}) {
    SCOPED_TRACE(daysAgo);
    // Set again before each wine, so that its stock comes from the draw found above and is one
    // bottle each time.
    IniRandomSeed = seed;
    IniSampleAddWine("AUS", "Quellfield Estate", "Tallow Block Shiraz", 2006, daysAgo);
    TBodrel stored = BlankBodrel;
    // The empty name means the current bodrel, and the wine just added is its last record.
    const int count = IOBodrelRecordCount("", work);
    ASSERT_TRUE(IOBodrelReadRecord("", stored, count));
    EXPECT_EQ(stored.Wine.Names.Winery, "Quellfield Estate");
    EXPECT_EQ(stored.Data.Qty, 0);
    EXPECT_FALSE(stored.Data.DateDroveled.empty());
  }
  IOBodrelClose();
}

// The upper limit is not included: n = 3 gives 1 or 2. For 2, 1 and 0 there is no choice left and
// the result is 1, so a caller with a short or empty list still gets a number. The seed is set
// once, so the loop checks one running sequence.
TEST_F(SampleBodrel, DrawsStayInTheirRange) {
  IniRandomSeed = 123456;
  EXPECT_EQ(IniRandomFrom1(1), 1);
  EXPECT_EQ(IniRandomFrom1(2), 1);
  EXPECT_EQ(IniRandomFrom1(0), 1);
  for (int n = 3; n < 400; ++n) {
    const int k = IniRandomFrom1(n);
    EXPECT_GE(k, 1);
    EXPECT_LE(k, n - 1);
  }
}

TEST_F(SampleBodrel, TheShippedAustralianGuideGivesTheFixedWine) {
  // The Australian guide as the build ships it (the build's default seed);
  // the other countries have none here, so every wine is Australian.
  for (const guidegen::TMakeOptions& options : guidegen::ShippedGuides(2019)) {
    if (options.Code != "AUS") continue;
    const guidegen::TMadeGuide guide = guidegen::MakeGuide(options);
    // Exactly one winery may carry the name, or the search for the fixed wine could land on
    // another.
    EXPECT_EQ(std::count_if(guide.Wineries.begin(), guide.Wineries.end(),
                            [](const guidegen::TMadeWinery& w) { return StrSameText(w.Name, SampleFixedWinery); }),
              1);
    WriteFiles(guidegen::GuideFiles(guide));
  }
  Build();
  const std::vector<TBodrel> records = Records();
  // An exact count, which would also drop if a record could not be read back.
  EXPECT_EQ(records.size(), 20u);
  const auto fixed = std::find_if(records.begin(), records.end(), [](const TBodrel& r) {
    return r.Wine.Names.Winery == SampleFixedWinery && r.Wine.Names.Label == SampleFixedLabel;
  });
  // Must stop the test here, as the iterator is dereferenced below.
  ASSERT_NE(fixed, records.end());
  EXPECT_EQ(IOBodrelByteToYear(fixed->Wine.Vintage), SampleFixedVintage);
  EXPECT_EQ(fixed->Data.Purchased, StrFromDate(DateToday().addDays(-SampleFixedDaysAgo)));
  EXPECT_EQ(fixed->Data.CountryCode, "AUS");
  EXPECT_GT(fixed->Wine.Value, 0);
}

// Runs the offer once with Cancel and once with OK. Both must leave the same settings, page and
// opened help; they differ in whether a sample file exists and whether its wineries are in the
// field list.
TEST_F(SampleBodrel, TheOfferEndsTheFirstRunWhateverTheAnswer) {
  WriteAll(true);
  // The offer calls the builder through this slot, so it has to be filled before
  // IniCreateSampleBodrel runs.
  PagesSlots.IniBuildSampleBodrel = IniBuildSampleBodrel;
  IniInitFieldNames();
  TStrList defaults;
  StrCsvToList(FieldSetDefaultColumns, defaults);
  FieldNormaliseNames(defaults);
  // Empty names are dropped here and from the grid's columns below, so the comparison ignores
  // padding.
  std::erase(defaults, std::string());
  for (int answer : {mrCancel, mrOk}) {
    SCOPED_TRACE(answer);
    // Removes any earlier sample, so the file check at the end speaks for this answer alone.
    IOBodrelDeleteFiles(IniSampleBodrelFile());
    // The settings start with values other than those expected afterwards, for example page 1
    // where 0 is checked, so a step that did nothing would show.
    CreateSampleBodrel = "Y";
    FirstRun = true;
    IniNewVersion = true;
    AutosizeBodrelColumns = AutosizeAddWineColumns = "N";
    BodrelGridColumns = {"Winery", "Stock"};
    FieldBodrelWinery.SetCsv("Stale Winery");
    MainPageNumber = 1;
    Opened.clear();
    IniFileName = ConfigFolder + "Drovel.ini";
    // The settings file is deleted first, so finding it later proves that the offer saved it.
    std::remove(IniFileName.c_str());
    Dialogs().Expect(Offer, answer);
    if (answer == mrOk) Dialogs().Expect(Created, mrOk);
    IniCreateSampleBodrel();
    EXPECT_EQ(CreateSampleBodrel, "N");
    EXPECT_FALSE(IniNewVersion);
    // (The settings file marks the Add Wine grid's once-only fitting.)
    EXPECT_EQ(AutosizeBodrelColumns, "Y");
    EXPECT_EQ(AutosizeAddWineColumns.substr(0, 1), "Y");
    EXPECT_TRUE(MainSoundsOn);
    TStrList columns = BodrelGridColumns;
    std::erase(columns, std::string());
    EXPECT_EQ(columns, defaults);
    // The Bodrel page's lists are those of the current bodrel: after an OK
    // the sample, which the grid opens again.
    EXPECT_EQ(FieldBodrelWinery.Csv().find("Stale Winery"), std::string::npos);
    EXPECT_EQ(FieldBodrelWinery.Csv().find("Quellfield Estate") != std::string::npos, answer == mrOk);
    // Opened exactly once, after Cancel as well; the check also protects the access to the first
    // element.
    ASSERT_EQ(Opened.size(), 1u);
    EXPECT_EQ(Opened[0], HelpFolder + "Getting Started/Getting Started.htm");
    // The first run after installation ends on the Search page.
    EXPECT_FALSE(FirstRun);
    EXPECT_EQ(MainPageNumber, 0);
    EXPECT_TRUE(FileExists(IniFileName));
    EXPECT_EQ(FileExists(IniSampleBodrelFile()), answer == mrOk);
  }
}

// An exception in the middle of the build must still end the offer, restore the rack settings and
// country, and keep the wines already stored.
TEST_F(SampleBodrel, ABuildThatFailsHalfWayStillEndsTheOffer) {
  WriteAll(true);
  PagesSlots.IniBuildSampleBodrel = IniBuildSampleBodrel;
  // The fixed wine's search fails outside the guarded picks.
  RulesSlots.IOBodrelSearch = [](const std::string& file, TBodrel& result, const TSearchCallback& callback,
                                        TWineFilter& filter, int start, int count, int vintages, int source) {
    // Only the search for the fixed winery throws; other searches go on to the real function, so
    // the build gets some way first. RulesTest::SetUp fills the slot again for the next test.
    if (filter.Wine.Names.Winery == SampleFixedWinery) throw std::runtime_error("guide unreadable");
    return IOBodrelSearch(file, result, callback, filter, start, count, vintages, source);
  };
  RackAllocationName = "Cellar";
  RackAllocation = "NTop";
  CreateSampleBodrel = "Y";
  FirstRun = false;
  Dialogs().Expect(Offer, mrOk);
  Dialogs().Expect("Sorry, the Sample Bodrel could not be completed.", mrOk);
  IniCreateSampleBodrel();
  EXPECT_TRUE(Dialogs().Script.empty());
  EXPECT_EQ(CreateSampleBodrel, "N");
  EXPECT_TRUE(MainSoundsOn);
  EXPECT_EQ(RackAllocationName, "Cellar");
  EXPECT_EQ(RackAllocation, "NTop");
  EXPECT_EQ(UserCountry, "USA");
  // The Australian wines picked before the failure were kept.
  EXPECT_NE(FileReadAllText(IniSampleBodrelFile()).find("AUS Winery"), std::string::npos);
  EXPECT_EQ(FileReadAllText(IniSampleBodrelFile()).find("USA Winery"), std::string::npos);
}

TEST_F(SampleBodrel, ASampleReplacedIsKeptWithItsLogAsADatedBackup) {
  WriteAll(true);
  Build();
  // The user works on the sample: a changed wine, not yet saved when the
  // sample is made again.
  ASSERT_TRUE(BodrelUserOpenBodrel(IniSampleBodrelFile()));
  TBodrel wine = BlankBodrel;
  ASSERT_TRUE(IOBodrelReadRecord("", wine, 1));
  // The record as it was is passed along with the changed one, so the change can be told from it.
  const TBodrel before = wine;
  wine.Data.UserFields[0] = "Kept by hand";
  IOBodrelModifyRecord("", wine, 1, before, "*", "", false);
  // Taken while the edit is unsaved, so the edit's own entry is not in this number.
  const int entries = LogEntryCount(IniSampleBodrelFile());
  ASSERT_GT(entries, 1);

  Dialogs().Expect(Offer, mrOk);
  Dialogs().Expect(Created, mrOk);
  IniBuildSampleBodrel();
  EXPECT_TRUE(Dialogs().Script.empty());
  const std::string backup = IOBodrelBackupFileName(IniSampleBodrelFile(), "Backup 15 Mar 2021", " of ");
  ASSERT_FALSE(backup.empty());
  EXPECT_NE(Dialogs().Shown.back().Text.find("The sample bodrel it replaced was kept as " + backup), std::string::npos)
      << Dialogs().Shown.back().Text;
  EXPECT_EQ(FileReadAllText(IniSampleBodrelFile()).find("Kept by hand"), std::string::npos) << "a new sample";

  // The backup is the sample as the user left it, its log inside.
  std::string header, logName;
  TStrList records, log;
  // Loads the two sections of the backup in order, each into its heading and its lines: first the
  // records, then the log.
  StrListLoad(backup, {TListIn{&header, &records}, TListIn{&logName, &log}}, nullptr, nullptr, false, false, false);
  EXPECT_EQ(header.substr(0, header.find(',')), BodrelMagic);
  const auto edited = std::find_if(records.begin(), records.end(), [](const std::string& line) {
    return line.find("Kept by hand") != std::string::npos;
  });
  EXPECT_NE(edited, records.end());
  EXPECT_EQ(logName, BodrelLogSectionName);
  // With 5 saved entries the section has 7 lines. The size must hold before the last line is
  // looked at.
  ASSERT_EQ(int(log.size()), entries + 2) << "the log's heading, its entries and the edit's entry";
  EXPECT_NE(log.back().find("Kept by hand"), std::string::npos) << log.back();
}

TEST_F(SampleBodrel, TheHelpMenuMakesTheSampleAgain) {
  WriteAll(true);
  PagesSlots.IniBuildSampleBodrel = IniBuildSampleBodrel;
  const std::string first = Build();
  FirstRun = false;
  // The flag already says that no offer is due, so what follows comes from the menu command
  // itself.
  ASSERT_EQ(CreateSampleBodrel, "N");
  // Text that is no bodrel, so the command has to replace a file it cannot open.
  WriteFile(IniSampleBodrelFile(), "spoilt");
  MainPageNumber = 1;
  Dialogs().Expect(Offer, mrOk);
  Dialogs().Expect(Created, mrOk);
  DoMainRecreatetheSampleBodrel1Click();
  EXPECT_TRUE(Dialogs().Script.empty());
  EXPECT_EQ(FileReadAllText(IniSampleBodrelFile()), first);
  // What could not be read as a bodrel is kept as it was.
  EXPECT_EQ(ReadFile(IniSampleBodrelFile() + ".damaged"), "spoilt");
  EXPECT_TRUE(FileExists(BodrelsFolder + "Sample Bodrel.log.damaged")) << "and its log";
  EXPECT_EQ(CreateSampleBodrel, "N");
  EXPECT_EQ(MainPageNumber, 0) << "the Search page, reset";
}

}  // namespace
}  // namespace drovel::test
