// Peak, merit and value estimated from a made-up guide for the Add Wine page.
#include <gtest/gtest.h>

#include "common/SettingsReference.h"
#include "common/SettingsWindow.h"
#include "MadeGuide.h"
#include "PagesFixture.h"
#include "guide/GuideInstall.h"
#include "guide/RefFind.h"
#include "common/Usefull.h"
#include "common/Utils.h"
#include "pages/PagesEstimates.h"
#include "pages/PagesPick.h"
#include "pages/PagesSpin.h"

namespace drovel::test {
namespace {

// Text ending in a star is an earlier estimate and is replaced, so "2020*" becomes "2024*", while
// a plain "2030" was typed and stays. Typed text that is no number, such as "n/a", gives way too.
// An estimate gets its star only if it is a number without one: "12.50*" is not marked twice and
// "n/a" stays bare.
TEST(EstimateText, TypedTextWinsAndAnEstimateIsMarked) {
  struct Case {
    const char *Estimate, *Current, *Shown;
  } cases[] = {
      {"2024", "", "2024*"},      {"2024", "2030", "2030"},  {"2024", "2020*", "2024*"},
      {"2024", "n/a", "2024*"},   {"n/a", "", "n/a"},        {"", "", ""},
      {"12.50*", "", "12.50*"},
  };
  for (const Case& c : cases) EXPECT_EQ(MainEstimateText(c.Estimate, c.Current), c.Shown) << c.Estimate << "|" << c.Current;
}

class Estimates : public PagesTest {
 protected:
  void SetUp() override {
    PagesTest::SetUp();
    GuideInstallSlots();
    guidegen::TMakeOptions options;
    options.Code = "USA";
    options.Wines = 150;
    Guide = LoadMadeGuide(options);
    // Both factors are fixed, so that the estimates do not hang on values left by another test.
    InflationFactor = 0.05;
    ImproveFactor = 0.02;
  }

  // A guide wine with a vintage of the wanted kind (with or without a peak).
  const guidegen::TMadeWine* WineWith(bool best, int& year, int& peak) {
    // The search starts at index 1, so entry 0 is never returned, and the first wine that fits
    // wins. The pointer leads into Guide and holds only while that guide stays loaded. With no
    // match the result is null and year and peak keep their old values.
    for (size_t i = 1; i < Guide.Wines.size(); ++i) {
      const auto& w = Guide.Wines[i];
      for (const auto& v : w.Vintages)
        if (v.Year > 0 && (v.Best != 0) == best) {
          year = v.Year;
          peak = v.Best;
          return &w;
        }
    }
    return nullptr;
  }
  // A year of 0 leaves the vintage blank, for a search by names alone. Otherwise both vintage
  // fields get the same year.
  static TWineFilter Filter(const guidegen::TMadeWine& w, int year) {
    TWineFilter f = BlankFilter;
    f.Wine.Names.Winery = w.Winery;
    f.Wine.Names.Label = w.Label;
    f.Wine.Names.Variety = w.Variety;
    if (year) f.Wine.Vintage = f.Wine.GuideVintage = IOBodrelYearToByte(year);
    return f;
  }
  static bool Marked(const std::string& text) { return !text.empty() && text.back() == '*'; }

  guidegen::TMadeGuide Guide;
};

TEST_F(Estimates, TheGuidesVintageGivesPeakAndValueAsEstimates) {
  int year = 0, peak = 0;
  const auto* wine = WineWith(true, year, peak);
  ASSERT_NE(wine, nullptr);
  // The three texts are the merit, the peak and the value now in the boxes, in that order. Empty
  // ones leave room for an estimate.
  MainAddWineGuideEstimates(Filter(*wine, year), "", "", "");
  EXPECT_EQ(T("sAddWineBestAt"), std::to_string(peak) + "*");
  EXPECT_TRUE(Marked(T("sAddWineValue"))) << T("sAddWineValue");
  EXPECT_TRUE(Marked(T("sAddWineMerit"))) << T("sAddWineMerit");

  // What the user typed stays.
  MainAddWineGuideEstimates(Filter(*wine, year), "91", "2040", "33.00");
  EXPECT_EQ(T("sAddWineBestAt"), "2040");
  EXPECT_EQ(T("sAddWineValue"), "33.00");
  EXPECT_EQ(T("sAddWineMerit"), "91");
}

// The peak moves with the vintage. If the guide's first vintage were 2000 with its peak at 2010, a
// 1998 would be shown with 2010 + 1998 - 2000 = 2008 and a star.
TEST_F(Estimates, AnotherVintageShiftsThePeakByTheYearsBetween) {
  int year = 0, peak = 0;
  const auto* wine = WineWith(true, year, peak);
  ASSERT_NE(wine, nullptr);
  // A vintage the guide does not list for the wine.
  int wanted = year;
  // Steps back a year at a time until no vintage of the wine has that year; the flag starts as
  // true so that at least one step is made.
  for (bool listed = true; listed;) {
    --wanted;
    listed = false;
    for (const auto& v : wine->Vintages) listed = listed || v.Year == wanted;
  }
  TWineFilter filter = Filter(*wine, wanted);
  TBodrel first = BlankBodrel;
  TWineFilter byNames = Filter(*wine, 0);
  // Searched without a year, to get the guide's record that the shift is measured from. A result
  // of 0 or less would leave nothing to compare with, so the test stops there.
  ASSERT_GT(RefFindExactWine(first, byNames), 0);
  if (IOBodrelByteToYear(first.Wine.Best) == 0) GTEST_SKIP() << "the guide's first vintage of the wine has no peak";
  const int shifted = IOBodrelByteToYear(first.Wine.Best) + wanted - IOBodrelByteToYear(first.Wine.Vintage);
  MainAddWineGuideEstimates(filter, "", "", "12.00");
  EXPECT_EQ(T("sAddWineBestAt"), std::to_string(shifted) + "*");
  // The value typed for the other vintage gives way to the estimate.
  EXPECT_NE(T("sAddWineValue"), "12.00");
}

// Neither winery nor label is in the guide, which leaves the variety to estimate from. The peak
// may not lie before the vintage.
TEST_F(Estimates, AnUnknownWineIsEstimatedFromItsVariety) {
  int year = 0, peak = 0;
  const auto* wine = WineWith(true, year, peak);
  ASSERT_NE(wine, nullptr);
  TWineFilter filter = Filter(*wine, year);
  filter.Wine.Names.Winery = "Nowhere Cellars";
  filter.Wine.Names.Label = "Nothing Like It";
  MainAddWineGuideEstimates(filter, "", "", "");
  EXPECT_TRUE(Marked(T("sAddWineBestAt"))) << T("sAddWineBestAt");
  // The text ends in a star, so the comparison relies on the digits before it being read as the
  // number.
  EXPECT_GE(StrToIntClamped(T("sAddWineBestAt")), year);

  // Without a vintage no year can be estimated: the box keeps a year given.
  filter.Wine.Vintage = filter.Wine.GuideVintage = YearByteNone;
  MainAddWineGuideEstimates(filter, "", "2031", "");
  EXPECT_EQ(T("sAddWineBestAt"), "2031");
  MainAddWineGuideEstimates(filter, "", "junk", "");
  EXPECT_EQ(T("sAddWineBestAt"), "");
}

// A peak held by the record is shown bare; only without one is it estimated and starred. An
// unknown region must not change the estimate, and without a vintage there is no year to count
// from, so the text is empty.
TEST_F(Estimates, PeakTextOfARecord) {
  int year = 0, peak = 0;
  const auto* wine = WineWith(true, year, peak);
  ASSERT_NE(wine, nullptr);
  TBodrel r = BlankBodrel;
  r.Wine.Names.Variety = wine->Variety;
  r.Wine.Vintage = IOBodrelYearToByte(year);
  r.Wine.Best = IOBodrelYearToByte(year + 7);
  EXPECT_EQ(MainEstimatePeakText(r), std::to_string(year + 7));
  r.Wine.Best = YearByteNone;
  const std::string estimated = MainEstimatePeakText(r);
  EXPECT_TRUE(Marked(estimated)) << estimated;
  EXPECT_GE(StrToIntClamped(estimated), year);
  r.Wine.Names.Region = "Unknown Region";
  EXPECT_EQ(MainEstimatePeakText(r), estimated);
  r.Wine.Vintage = YearByteNone;
  EXPECT_EQ(MainEstimatePeakText(r), "");
}

TEST_F(Estimates, APickedGuideWineWithoutAPeakGetsAnEstimatedOne) {
  int year = 0, peak = 0;
  const auto* wine = WineWith(false, year, peak);
  if (!wine) GTEST_SKIP() << "every vintage of the made guide has a peak";
  MainAddWineDisplay(Filter(*wine, year), ReferenceColor);
  // The record keeps its label in encoded form, so the guide's plain label is encoded before the
  // two are compared.
  EXPECT_EQ(MainAddWineRecord.Wine.Names.Label, StrEncodeLine(wine->Label));
  EXPECT_TRUE(Marked(T("sAddWineBestAt"))) << T("sAddWineBestAt");
}

TEST_F(Estimates, AVintageStepReestimatesFromTheGuide) {
  int year = 0, peak = 0;
  const auto* wine = WineWith(true, year, peak);
  ASSERT_NE(wine, nullptr);
  MainAddWineDisplay(Filter(*wine, year), ReferenceColor);
  ASSERT_EQ(T("sAddWineVintage"), std::to_string(year));
  // Merit and value are emptied so that no text in them stands in the way of a new estimate.
  // Whether the guide lists the following year is not known here, so the peak is only checked to
  // be there, not for its number.
  T("sAddWineMerit").clear();
  T("sAddWineValue").clear();
  PagesSpinButtonClick("SpinAddWineVintage", 1);
  EXPECT_EQ(T("sAddWineVintage"), std::to_string(year + 1));
  EXPECT_NE(T("sAddWineBestAt"), "");
  EXPECT_GT(MainAddWineRecord.Wine.Merit, 0);
}

}  // namespace
}  // namespace drovel::test
