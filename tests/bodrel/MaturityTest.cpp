/*
 * Checks how a wine's vintage and best year turn into seven phase boundaries, and how today's date
 * among them gives an index, a color and a word. Most cases build the same wine as a fixed record
 * and as a list record, because each has its own calculation and the two differ once a Drink By
 * date is set. Results depend on the test clock, so a test that needs another day moves it before
 * asking.
 */
#include <gtest/gtest.h>

#include "bodrel/BodrelFields.h"
#include "bodrel/Maturity.h"
#include "RecordFixture.h"
#include "bodrel/TListRecordClass.h"
#include "common/FieldNames.h"

namespace drovel::test {
namespace {

class Maturity : public RecordTest {
 protected:
  // Years are kept as a signed byte counted from 2000, so 2010 is stored as 10. A best year of 0
  // means none and needs its own marker, since a stored 0 would mean 2000.
  static TBodrel Wine(int vintage, int best) {
    TBodrel r = BlankBodrel;
    r.Wine.Names = {"Hill", "Reserve", "Shiraz", ""};
    r.Wine.Vintage = int8_t(vintage - 2000);
    r.Wine.Best = best == 0 ? YearByteNone : int8_t(best - 2000);
    return r;
  }
  static TListRecord ListWine(int vintage, int best) {
    TListRecord r;
    TBodrel fixed = Wine(vintage, best);
    r.FromOldRecord(fixed);
    return r;
  }
  // The clock is set first so that IniSetDates works from the new date.
  void Today(int year, int month) {
    DateSetClockForTests(QDateTime(QDate(year, month, 1), QTime(12, 0)));
    IniSetDates();
  }
};

TEST_F(Maturity, BoundariesOfATypicalWine) {
  const TBodrel r = Wine(2010, 2016);
  // The middle boundary is the best year plus a half, 2016.5. That is 6.5 years after the vintage,
  // so each of the six steps is 6.5 / 3 = 2.1667 years and the last boundary falls on 2023.
  const double expected[7] = {2010, 2012.1667, 2014.3333, 2016.5, 2018.6667, 2020.8333, 2023};
  for (int k = 0; k <= 6; ++k) EXPECT_NEAR(IOBodrelMaturityDate("", r, k), expected[k], 1e-3) << k;
  // Boundary numbers outside 0 to 6 are held to the nearest end.
  EXPECT_NEAR(IOBodrelMaturityDate("", r, 9), 2023, 1e-9);
  EXPECT_NEAR(IOBodrelMaturityDate("", r, -1), 2010, 1e-9);
  // Mid-2015 lies in Drink Now.
  EXPECT_NEAR(IOBodrelMaturityIndex("", r), 3.27, 0.01);
  EXPECT_EQ(IOBodrelMaturityColor("", r), MaturityDrinkNowColor);
  EXPECT_EQ(IOBodrelGetField("", r, fid::Maturity), "Drink Now");

  TListRecord list = ListWine(2010, 2016);
  for (int k = 0; k <= 6; ++k) EXPECT_NEAR(list.Agebreak(k), expected[k], 1e-3) << k;
  EXPECT_NEAR(list.rMaturity(), 3.27, 0.01);
  EXPECT_EQ(list.sMaturityColorCodeChar(), "D");
}

TEST_F(Maturity, PhasesThroughTheYears) {
  const TBodrel r = Wine(2010, 2016);
  // Young ends at 2012.17, Improving at 2014.33, Drink Now at 2018.67 and Mature at 2020.83; later
  // dates stay Aged, even beyond the last boundary.
  struct Step {
    int year, month;
    const char* word;
    uint32_t color;
  } steps[] = {{2011, 1, "Young", MaturityYoungColor},         {2013, 1, "Improving", MaturityImprovingColor},
               {2015, 1, "Drink Now", MaturityDrinkNowColor},  {2019, 7, "Mature", MaturityMatureColor},
               {2021, 7, "Aged", MaturityAgedColor},           {2040, 1, "Aged", MaturityAgedColor}};
  // The last step leaves the clock in January 2040, and the check after the loop relies on that.
  for (const Step& s : steps) {
    Today(s.year, s.month);
    EXPECT_EQ(IOBodrelMaturityColor("", r), s.color) << s.year;
    EXPECT_EQ(IOBodrelGetField("", r, fid::Maturity), s.word) << s.year;
    TListRecord list = ListWine(2010, 2016);
    EXPECT_EQ(list.GetStr(rfi::Maturity), s.word) << s.year;
  }
  // Far past the end the index stops at 10; before the vintage it is not clamped.
  EXPECT_EQ(IOBodrelMaturityIndex("", r), 10);
  // The index stays above 0 here, so a wine not yet made can be told from one of unknown maturity,
  // whose index is 0.
  Today(2008, 7);
  EXPECT_LT(IOBodrelMaturityIndex("", r), 1);
  EXPECT_GT(IOBodrelMaturityIndex("", r), 0);
}

// Drink Now covers two steps, 2014.33 to 2018.67, and the index runs from 3 towards 4 across both.
// Mid-2015 is 1.17 / 4.33 = 0.27 of the way, hence the 3.27 in the first test.
TEST_F(Maturity, IndexJumpsToFiveAtTheEndOfDrinkNow) {
  const TBodrel r = Wine(2010, 2016);
  Today(2018, 8);  // just before b4 = 2018.67
  EXPECT_LT(IOBodrelMaturityIndex("", r), 4);
  Today(2018, 10);
  EXPECT_GE(IOBodrelMaturityIndex("", r), 5);
  EXPECT_LT(IOBodrelMaturityIndex("", r), 6);
}

TEST_F(Maturity, BestEqualToVintage) {
  const TBodrel r = Wine(2018, 2018);
  // The best year plus a half doesn't hold here: the middle boundary lies 0.9 years after the
  // vintage, so each step is 0.3.
  EXPECT_NEAR(IOBodrelMaturityDate("", r, 3), 2018.9, 1e-9);
  EXPECT_NEAR(IOBodrelMaturityDate("", r, 6), 2019.8, 1e-9);
}

TEST_F(Maturity, UnknownWithoutVintageOrBest) {
  const TBodrel noBest = Wine(2010, 0);
  EXPECT_EQ(IOBodrelMaturityColor("", noBest), MaturityUnknownColor);
  EXPECT_EQ(IOBodrelMaturityIndex("", noBest), 0);
  EXPECT_EQ(IOBodrelGetField("", noBest, fid::Maturity), "");
  EXPECT_EQ(IOBodrelEstimateYearText(noBest, 1), "");
  for (int k = 0; k <= 6; ++k) EXPECT_EQ(IOBodrelMaturityDate("", noBest, k), 2010) << k;
  // A best year before the vintage has no index.
  EXPECT_EQ(IOBodrelMaturityIndex("", Wine(2010, 2008)), 0);

  TListRecord list = ListWine(2010, 0);
  EXPECT_EQ(list.sMaturityColorCodeChar(), "W");
  EXPECT_EQ(list.rMaturity(), 0);
  EXPECT_EQ(TListRecord::MaturityColorCodeToColor("W"), MaturityUnknownColor);
  // A letter that is no known code gets the color of unknown maturity.
  EXPECT_EQ(TListRecord::MaturityColorCodeToColor("Q"), MaturityUnknownColor);
  EXPECT_EQ(TListRecord::MaturityColorCodeToColor("A"), MaturityAgedColor);
}

// Without a best year the boundaries all equal the vintage, so a later boundary 4 shows that the
// date was used. The color code stays W even so.
TEST_F(Maturity, DrinkByMakesTheBoundariesValid) {
  TListRecord list = ListWine(2010, 0);
  list.SetDrinkBy("2030");
  EXPECT_GT(list.Agebreak(4), 2010);
  EXPECT_EQ(list.GetDrinkBy(), "1 Jun 2030");
  EXPECT_EQ(list.sMaturityColorCodeChar(), "W");

  TBodrel fixed = Wine(2010, 0);
  fixed.Data.DrinkBy = "2030";
  EXPECT_GT(IOBodrelMaturityDate("", fixed, 4), 2010);
  // Working out the boundaries leaves the fixed record's text as entered, while the list record
  // returns a full date.
  EXPECT_EQ(fixed.Data.DrinkBy, "2030");
}

TEST_F(Maturity, HoldUntilMovesTheEndOfImproving) {
  TBodrel r = Wine(2010, 2016);
  r.Data.HoldUntil = "2013";
  // A bare year is read as 1 June, hence 2013.42. Boundary 1 moves too, halfway between the
  // vintage and the new end: 2010 + 3.42 / 2 = 2011.71.
  EXPECT_NEAR(IOBodrelMaturityDate("", r, 2), 2013.42, 0.01);
  EXPECT_NEAR(IOBodrelMaturityDate("", r, 1), 2011.71, 0.01);
  TListRecord list = ListWine(2010, 2016);
  list.SetHoldUntil("2013");
  EXPECT_NEAR(list.Agebreak(2), 2013.42, 0.01);
  // A year not more than a year and a half past the vintage is ignored.
  r.Data.HoldUntil = "2011";
  // 1 June 2011 is only 1.42 years after the vintage, so the boundary returns to its computed
  // place.
  EXPECT_NEAR(IOBodrelMaturityDate("", r, 2), 2014.33, 0.01);
}

TEST_F(Maturity, DrinkByReachesFurtherOnTheFixedRecord) {
  TBodrel fixed = Wine(2010, 2016);
  fixed.Data.DrinkBy = "2026";
  EXPECT_NEAR(IOBodrelMaturityDate("", fixed, 4), 2026.42, 0.01);
  TListRecord list = ListWine(2010, 2016);
  list.SetDrinkBy("2026");
  // The list record stores the date but keeps the boundary computed from the best year, so the
  // same wine leaves Drink Now at different times in the two kinds of record.
  EXPECT_NEAR(list.Agebreak(4), 2018.67, 0.01);
  EXPECT_EQ(list.GetDrinkBy(), "1 Jun 2026");
}

TEST_F(Maturity, EstimatedYears) {
  const TBodrel r = Wine(2010, 2016);
  EXPECT_EQ(IOBodrelEstimateYearText(r, 1), "2015");  // never before today
  // Only boundary 1 is raised to the current year; this one stays in the past. Fractions are
  // dropped, not rounded, so 2018.67 below reads 2018.
  EXPECT_EQ(IOBodrelEstimateYearText(r, 2), "2014");
  EXPECT_EQ(IOBodrelEstimateYearText(r, 4), "2018");
  Today(2011, 1);
  EXPECT_EQ(IOBodrelEstimateYearText(r, 1), "2012");
  TListRecord list = ListWine(2010, 2016);
  EXPECT_EQ(list.RecordEstimateYearText(4), "2018");
}

TEST_F(Maturity, DecimalYearsOfDates) {
  EXPECT_NEAR(MaturityDecimalYearOf("1 Jun 2013"), 2013.42, 0.01);
  EXPECT_NEAR(MaturityDecimalYearOf("1 Jan 2000"), 2000.0, 0.01);
  // A date before 2000 is read a century on, as a two-digit year meant.
  EXPECT_NEAR(MaturityDecimalYearOf("1 Jun 1995"), 2095.42, 0.01);
}

}  // namespace
}  // namespace drovel::test
