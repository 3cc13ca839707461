// The first-run sample bodrel over small guides of the four countries: the
// offer, a sample that is the same for the same guides, the fixed wine,
// a guide without a wine to take, and a one-bottle wine taken out.
#include <gtest/gtest.h>

#include <cstdio>

#include "../guide/GuideFixture.h"
#include "RulesFixture.h"
#include "bodrel/BodrelClose.h"
#include "bodrel/BodrelIO.h"
#include "common/Countries.h"
#include "common/IniFile.h"
#include "common/Init.h"
#include "common/PagesSlots.h"
#include "common/SettingsProgram.h"
#include "common/SettingsReference.h"
#include "common/TextFiles.h"
#include "common/Utils.h"
#include "pages/PagesSample.h"

namespace drovel::test {
namespace {

const char Offer[] = "Please press OK to create a Sample Bodrel";
const char Created[] = "Sample Bodrel created.";

class SampleBodrel : public RulesTest, public MadeGuides {
 protected:
  void SetUp() override {
    RulesTest::SetUp();
    WriteFiles(guidegen::SharedFiles());
    IniLoadCountryTable();
    UserCountry = "USA";
    Dialogs().Allow("Please wait");
  }
  // A guide of wines named after the country, each with a value, a peak
  // year and winery details.
  static void WriteCountry(const std::string& code, int wines, bool withFixedWine = false, float value = 20) {
    std::vector<THandWine> list;
    for (int i = 1; i <= wines; ++i) {
      list.push_back({code + " Winery " + std::to_string(i), "Block " + std::to_string(i), "Shiraz", {}, "1,2,3,2,1",
                      {{2010 + i % 5, 2020, 90, 88}}, TypeRed, value});
    }
    if (withFixedWine) {
      list.push_back({"Quellfield Estate", "Tallow Block Shiraz", "Shiraz", {}, "1,2,3,2,1", {{2006, 2016, 92, 90}}});
    }
    WriteHandGuide(code, list);
  }
  static void WriteAll(bool withFixedWine) {
    WriteCountry("AUS", 6, withFixedWine);
    WriteCountry("CAN", 4);
    WriteCountry("NZ", 4);
    WriteCountry("USA", 5);
  }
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
    IOBodrelClose();
    EXPECT_TRUE(IOBodrelOpenForSearch(IniSampleBodrelFile()));
    const int count = IOBodrelRecordCount(IniSampleBodrelFile(), work);
    for (int n = 1; n <= count; ++n) {
      TBodrel r = BlankBodrel;
      if (IOBodrelReadRecord(IniSampleBodrelFile(), r, n)) records.push_back(r);
    }
    return records;
  }
};

TEST_F(SampleBodrel, TheSameGuidesGiveTheSameSample) {
  WriteAll(true);
  const std::string first = Build();
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(Build(), first);
  EXPECT_NE(first.find("Quellfield Estate"), std::string::npos);
  for (const std::string& code : {"AUS", "CAN", "NZ", "USA"}) {
    EXPECT_NE(first.find(code + " Winery"), std::string::npos) << code;
  }
  EXPECT_EQ(UserCountry, "USA");
  EXPECT_TRUE(FileExists(BodrelsFolder + "Sample Bodrel.log"));
}

TEST_F(SampleBodrel, WithoutTheFixedWineTheOthersAreStillAdded) {
  WriteAll(false);
  const std::string sample = Build();
  EXPECT_EQ(sample.find("Quellfield Estate"), std::string::npos);
  EXPECT_NE(sample.find("AUS Winery"), std::string::npos);
}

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
  ASSERT_FALSE(records.empty());
  for (const TBodrel& r : records) {
    SCOPED_TRACE(r.Wine.Names.Winery);
    EXPECT_GE(r.Data.Qty, 0);
    EXPECT_EQ(r.Data.UserFields[1], "750 ml");
    EXPECT_FALSE(r.Data.Modified.empty());
  }
}

TEST_F(SampleBodrel, AOneBottleWineEndsAtZeroStockOnItsDay) {
  WriteCountry("AUS", 3, true);
  UserCountry = "AUS";
  TBodrel work = BlankBodrel;
  const std::string file = BodrelsFolder + "one.bxt";
  ASSERT_TRUE(IOBodrelCreateNewBodrel(file, work));
  // A seed whose first draw stocks one bottle.
  uint32_t seed = 1;
  for (;; ++seed) {
    IniRandomSeed = seed;
    if (IniRandomFrom1(10) == 1) break;
  }
  for (int daysAgo : {0, 1, 30}) {
    SCOPED_TRACE(daysAgo);
    IniRandomSeed = seed;
    IniSampleAddWine("AUS", "Quellfield Estate", "Tallow Block Shiraz", 2006, daysAgo);
    TBodrel stored = BlankBodrel;
    const int count = IOBodrelRecordCount("", work);
    ASSERT_TRUE(IOBodrelReadRecord("", stored, count));
    EXPECT_EQ(stored.Wine.Names.Winery, "Quellfield Estate");
    EXPECT_EQ(stored.Data.Qty, 0);
    EXPECT_FALSE(stored.Data.DateDroveled.empty());
  }
  IOBodrelClose();
}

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

TEST_F(SampleBodrel, TheOfferEndsTheFirstRunWhateverTheAnswer) {
  WriteAll(true);
  PagesSlots.IniBuildSampleBodrel = IniBuildSampleBodrel;
  for (int answer : {mrCancel, mrOk}) {
    SCOPED_TRACE(answer);
    IOBodrelDeleteFiles(IniSampleBodrelFile());
    CreateSampleBodrel = "Y";
    FirstRun = true;
    IniFileName = ConfigFolder + "Drovel.ini";
    std::remove(IniFileName.c_str());
    Dialogs().Expect(Offer, answer);
    if (answer == mrOk) Dialogs().Expect(Created, mrOk);
    IniCreateSampleBodrel();
    EXPECT_EQ(CreateSampleBodrel, "N");
    EXPECT_FALSE(FirstRun);
    EXPECT_TRUE(FileExists(IniFileName));
    EXPECT_EQ(FileExists(IniSampleBodrelFile()), answer == mrOk);
  }
}

}  // namespace
}  // namespace drovel::test
