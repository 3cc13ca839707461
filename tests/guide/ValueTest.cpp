// The estimated value of a wine on a fixed day: the merit of its vintage,
// its maturity phases, inflation and the rounding steps.
#include <gtest/gtest.h>

#include "common/IniFile.h"
#include "common/SettingsBodrel.h"
#include "common/SettingsProgram.h"
#include "GuideFixture.h"
#include "common/Clock.h"
#include "common/GuideSlots.h"
#include "guide/RefValue.h"

namespace drovel::test {
namespace {

class Value : public GuideTest {
 protected:
  void SetUp() override {
    GuideTest::SetUp();
    DateSetClockForTests(QDateTime(QDate(2019, 3, 15), QTime(12, 0)));
    IniValuationDefaults();
    KVLAutoEnable = "E";
  }
  void TearDown() override {
    DateSetClockForTests(std::nullopt);
    GuideTest::TearDown();
  }
  // A wine of one vintage valued in a year.
  static TWinedata Wine(float value, int vintage, int valuedIn, uint8_t type = TypeRed) {
    TWinedata w;
    w.Value = value;
    w.VintageCount = 1;
    w.GuideVintage = int8_t(vintage - 2000);
    w.RefYr = int8_t(valuedIn - 2000);
    w.GuideMerit = 90;
    w.RefRating = 90;
    w.TypeBits = type;
    return w;
  }
  static TVintageData Vintage(int year, int best = 0, int merit = 90) {
    TVintageData v;
    v.Vintage = int8_t(year - 2000);
    v.Best = best ? int8_t(best - 2000) : YearByteNone;
    v.Merit = int8_t(merit);
    return v;
  }
};

TEST_F(Value, InItsValuationYearOnlyRounded) {
  const struct {
    float Guide;
    double Estimate;
  } cases[] = {
      {19.30f, 19.5}, {47.60f, 48}, {212, 210},               // the steps
      {22.25f, 22}, {22.75f, 23}, {62.5f, 62}, {63.5f, 64},  // halves to even
      {102.5f, 100}, {107.5f, 110}, {25, 25}, {25.2f, 25}, {100.4f, 100}, {0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(RefEstimateValue(Wine(c.Guide, 2018, 2019), Vintage(2018, 2026), Valuation, true), c.Estimate)
        << c.Guide;
  }
}

TEST_F(Value, TheMeritOfTheVintageAgainstTheGuidesRating) {
  TWinedata w = Wine(20, 2018, 2019);
  w.GuideMerit = 0;  // the guide's rating (90) stands for it
  EXPECT_DOUBLE_EQ(RefEstimateValue(w, Vintage(2018, 2026, 95), Valuation, true), 22);  // 20 x 1.035^3 = 22.17
  w.GuideMerit = 92;  // a points merit is the vintage's own: no change
  EXPECT_DOUBLE_EQ(RefEstimateValue(w, Vintage(2018, 2026, 95), Valuation, true), 20);
}

TEST_F(Value, MaturityPhasesAndInflation) {
  // Valued in 2015 for vintage 2010, asked in March 2019: a red (best year
  // 2018) is still improving, a white (best year 2014) has aged.
  const TWinedata red = Wine(100, 2010, 2015, TypeRed), white = Wine(100, 2010, 2015, TypeWhite);
  EXPECT_DOUBLE_EQ(RefEstimateValue(red, Vintage(2010, 2018), Valuation, true), 115);    // 114.63
  EXPECT_DOUBLE_EQ(RefEstimateValue(white, Vintage(2010, 2014), Valuation, true), 74);   // 73.54
  // Without a best year anywhere, the type gives one: 8 years for a red,
  // 4 for a white.
  EXPECT_DOUBLE_EQ(RefEstimateValue(red, Vintage(2010), Valuation, true), 115);
  EXPECT_DOUBLE_EQ(RefEstimateValue(white, Vintage(2010), Valuation, true), 74);
}

TEST_F(Value, TheBestYearComesFromTheVintageMapFirst) {
  WriteHandGuide("AUS", {{"Kelvor Estate", "Ridge", "Shiraz", {}, "", {{2010, 2014, 90, 88}}, TypeRed, 100}});
  TBodrel wine = GuideWine(1);
  wine.Wine.RefYr = 15;
  EXPECT_DOUBLE_EQ(RefEstimateValue(wine.Wine, Vintage(2010), Valuation, true), 74) << "a red at the map's distance";
}

TEST_F(Value, OnlyInflationSinceTheValuationYear) {
  TValuation flat = Valuation;
  flat.Young = flat.Improving = flat.Mature = flat.Aged = 0;
  // Valued in 2000 (year byte 0): 18 years and two months less half a year at 3%.
  EXPECT_DOUBLE_EQ(RefEstimateValue(Wine(50, 1998, 2000), Vintage(1998, 2006), flat, true), 87);  // 86.82
}

TEST_F(Value, HeldAtTheCeilingBeforeInflation) {
  EXPECT_DOUBLE_EQ(RefEstimateValue(Wine(2000000, 2010, 2015), Vintage(2010, 2018), Valuation, true), 1114475);
}

TEST_F(Value, TheGuideValueAsItStands) {
  const TWinedata w = Wine(19.3f, 2018, 2019);
  KVLAutoEnable = "N";
  EXPECT_FLOAT_EQ(float(RefEstimateValue(w, Vintage(2018, 2026), Valuation, false)), 19.3f) << "not estimating";
  EXPECT_DOUBLE_EQ(RefEstimateValue(w, Vintage(2018, 2026), Valuation, true), 19.5) << "forced";
  TWinedata noVintage = w;
  noVintage.GuideVintage = YearByteNone;
  noVintage.VintageCount = 0;
  EXPECT_FLOAT_EQ(float(RefEstimateValue(noVintage, Vintage(2018), Valuation, true)), 19.3f);
  TWinedata early = Wine(19.3f, 2018, 1900);
  EXPECT_FLOAT_EQ(float(RefEstimateValue(early, Vintage(2018), Valuation, true)), 19.3f) << "valued before 1902";
}

TEST_F(Value, TheSlotEstimatesARecordsVintage) {
  TBodrel r = BlankBodrel;
  r.Wine = Wine(100, 2010, 2015, TypeRed);
  r.Wine.Vintage = 10;
  r.Wine.Best = 18;
  r.Wine.Merit = 90;
  ASSERT_TRUE(GuideSlots.RefEstimateValue);
  EXPECT_FLOAT_EQ(GuideSlots.RefEstimateValue(r, true), 115);
}

}  // namespace
}  // namespace drovel::test
