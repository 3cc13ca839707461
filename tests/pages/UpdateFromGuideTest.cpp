// The bodrel's wines refreshed from a small hand-made guide of two
// countries, the dialog answered by a script.
#include <gtest/gtest.h>

#include <cmath>

#include "../guide/GuideFixture.h"
#include "PagesFixture.h"
#include "bodrel/BodrelFields.h"
#include "common/FieldNames.h"
#include "common/RulesSlots.h"
#include "common/SettingsProgram.h"
#include "common/Usefull.h"
#include "guide/RefLists.h"
#include "guide/RefNamesIndex.h"
#include "guide/RefRecords.h"
#include "pages/PagesEstimates.h"
#include "pages/PagesStandins.h"
#include "pages/UpdateFromGuide.h"

namespace drovel::test {
namespace {

// Sizes other than 750 ml give their ratio to 750 ml times 1.1: 1.5 l is 2 x 1.1 = 2.2, and 375ml
// is 0.5 x 1.1 = 0.55. The standard bottle itself stays at 1. Text without a size and sizes out of
// range, such as 50ml and 20 l, also give 1. With Mr 5 the results are those of half the size: no
// size gives 0.55 and Magnum gives 1.
TEST(UpdateBottleFactor, SizesReadAsNumberAndUnitOrByName) {
  struct Case {
    const char* Size;
    int Mr;
    double Factor;
  } cases[] = {
      {"", 0, 1},           {"750ml", 0, 1},          {"750 ml", 0, 1},          {"1.5 l", 0, 2.2},
      {"1.5L", 0, 2.2},     {"375ml", 0, 0.55},       {"1.75 l", 0, 1750 / 750.0 * 1.1},
      {"1.25 l", 0, 1.25 / 0.75 * 1.1},               {"3 l", 0, 4.4},           {"75 cl", 0, 1},
      {"Magnum", 0, 2.2},   {"DOUBLE MAGNUM", 0, 2.2}, {"Jeroboam", 0, 4.4},     {"Nebuchadnezzar", 0, 22},
      {"tall", 0, 1},       {"50ml", 0, 1},           {"20 l", 0, 1},            {"", 10, 1},
      {"", 5, 0.55},        {"Magnum", 5, 1},
  };
  for (const Case& c : cases) EXPECT_NEAR(UpdateBottleFactor(c.Size, uint8_t(c.Mr)), c.Factor, 1e-9) << c.Size << " " << c.Mr;
}

TEST(UpdateDialogLogic, HintsAndChangesFollowTheCheckBoxes) {
  EXPECT_EQ(UpdateSetCheckHint(true, "Peak"), "Check for updated Peak information");
  EXPECT_EQ(UpdateSetCheckHint(false, "Drink By"),
            "Ignore this field - keep existing Drink By information in bodrel - do not check for updates");
  TUpdateDialog d;
  // Both sides start equal except for the form of two fields: leading zeros in the barcode and
  // white space around the details must not count as a change.
  d.Bodrel = {"2020", "2018", "2017", "2025", "90", "20.00", "0012345", "Winery"};
  d.Reference = d.Bodrel;
  d.Reference.Barcode = "12345";  // the same number
  d.Reference.Details = "  Winery\r\n";
  EXPECT_FALSE(UpdateHasChanges(d));
  struct Case {
    // Pointers to members pair a field with its check box, so one loop covers all eight pairs. A
    // box wired to the wrong field would leave the change visible after it is unchecked.
    std::string TUpdateFields::*Field;
    bool TUpdateChecks::*Check;
  } cases[] = {
      {&TUpdateFields::Peak, &TUpdateChecks::Peak},         {&TUpdateFields::HoldTil, &TUpdateChecks::HoldTil},
      {&TUpdateFields::TasteNext, &TUpdateChecks::TasteNext}, {&TUpdateFields::DrinkBy, &TUpdateChecks::DrinkBy},
      {&TUpdateFields::Merit, &TUpdateChecks::Merit},       {&TUpdateFields::Value, &TUpdateChecks::Value},
      {&TUpdateFields::Barcode, &TUpdateChecks::Barcode},   {&TUpdateFields::Details, &TUpdateChecks::Details},
  };
  for (const Case& c : cases) {
    TUpdateDialog changed = d;
    // "9" differs from all the values above, and the other fields still agree. Whatever change is
    // reported comes from this field alone, and unchecking its own box must hide it.
    changed.Reference.*c.Field = "9";
    EXPECT_TRUE(UpdateHasChanges(changed));
    changed.Checks.*c.Check = false;
    EXPECT_FALSE(UpdateHasChanges(changed));
  }
}

// Small guides for AUS and USA are written by hand, and the update dialog is replaced by a script.
// A test opens a few bodrel wines, queues its answers with Answer and runs the update. The hook
// keeps a copy of each dialog in Shown and hands back the next answer; stored records and the
// rules events then show what the run wrote.
class UpdateFromGuide : public PagesTest, public MadeGuides {
 protected:
  void SetUp() override {
    PagesTest::SetUp();
    UtilSetProgramPaths();
    UtilSetDataFolders();
    GuideInstallSlots();
    // The country lists are global, so they are emptied before the table is loaded. The shared
    // files must be written before that load, and the guides before RefInitData reads the one for
    // the USA.
    CountryNames.clear();
    CountryCodes.clear();
    WriteFiles(guidegen::SharedFiles());
    IniLoadCountryTable();
    // In each vintage entry the first two numbers are the year and its peak: the 2012 wine peaks
    // in 2020. The last number of the wine is the price service id that an update can hand to the
    // bodrel, 700 for Oak Ridge.
    WriteHandGuide("AUS", {{"Kanga Creek", "Outback", "Shiraz", {}, "1,2,3,2,1", {{2012, 2020, 92, 90}}, TypeRed, 30, 900}});
    WriteHandGuide("USA", {{"Oak Ridge", "Reserve", "Merlot", {}, "1,2,3,2,1", {{2012, 2020, 92, 90}}, TypeRed, 40, 700},
                           {"Pine Hill", "Estate", "Chardonnay", {}, "1,2,3,2,1", {{2014, 2019, 88, 86}}, TypeWhite, 25, 701},
                           {"Stone Gate", "Cuvee", "Zinfandel", {}, "1,2,3,2,1", {{2016, 2024, 90, 88}}, TypeRed, 35, 702},
                           {"Stone Gate", "Hill Block Syrah", "Syrah", {}, "1,2,3,2,1",
                            {{2008, 2014, 91, 89}, {2015, 2027, 93, 91}}, TypeRed, 50, 703}});
    UserCountry = "USA";
    RefInitData("USA");
    // Messages from loading the guides would otherwise count in tests that expect no dialog at
    // all.
    Dialogs().Shown.clear();
    PagesFireRulesTrace = [this](const std::string& event, int n) { Events.push_back(event + " " + std::to_string(n)); };
    UpdateDialogShow = [this](TUpdateDialog& d) {
      // Copied before the scripted action runs, so Shown holds what the user is first offered and
      // not what the action changed.
      Shown.push_back(d);
      if (Answers.empty()) {
        ADD_FAILURE() << "unexpected update dialog for " << d.Heading;
        // With no answer queued the test fails, but the run is cancelled instead of reading from
        // an empty list.
        return mrCancel;
      }
      // The answer and its action are copies, so the erase that follows does not pull them away.
      // The action gets the live dialog and can change it the way a user would by typing or
      // unchecking boxes.
      auto [answer, action] = Answers.front();
      Answers.erase(Answers.begin());
      if (action) action(d);
      return answer;
    };
  }
  void TearDown() override {
    // The hooks point to this fixture and must not outlive it. The read-only flag is global and is
    // set by one of the tests.
    UpdateDialogShow = nullptr;
    PagesFireRulesTrace = nullptr;
    BodrelReadOnlyFlag = false;
    PagesTest::TearDown();
  }
  // A bodrel wine as the user entered it: names, vintage, no peak, value 0.
  static TBodrel Bottle(const std::string& winery, const std::string& label, const std::string& variety, int vintage,
                        const std::string& country = "USA") {
    TBodrel r = Wine(winery, label, variety, 2, 0);
    r.Wine.Names.Region = country + " Test Valley";
    r.Data.CountryCode = country;
    // Years are stored coded in a byte. With no peak, value or merit in the wine, a guide wine
    // that is found has something to offer and the dialog comes up.
    r.Wine.Vintage = r.Wine.GuideVintage = IOBodrelYearToByte(vintage);
    r.Wine.Best = YearByteNone;
    r.Wine.Value = 0;
    r.Wine.Merit = 0;
    return r;
  }
  // One call for each dialog the run is expected to show, in that order.
  void Answer(int answer, std::function<void(TUpdateDialog&)> action = nullptr) { Answers.push_back({answer, action}); }

  std::vector<std::pair<int, std::function<void(TUpdateDialog&)>>> Answers;
  std::vector<TUpdateDialog> Shown;
  std::vector<std::string> Events;
};

// Yes takes the guide's data for the wine shown and Ignore goes on without storing. The second
// record is compared as a whole, so even a changed date would be noticed, and just the first one
// is counted and reported to the rules.
TEST_F(UpdateFromGuide, ChangeTakesTheGuidesFieldsAndIgnoreLeavesTheWine) {
  Open({Bottle("Oak Ridge", "Reserve", "Merlot", 2012), Bottle("Pine Hill", "Estate", "Chardonnay", 2014)});
  const TBodrel before2 = Stored(2);
  Answer(mrYes);
  Answer(mrIgnore);
  Dialogs().Expect("1 wines updated", mrOk);
  DoUpdateBodrelFromGuide();
  ASSERT_EQ(Shown.size(), 2u);
  EXPECT_EQ(Shown[0].Heading, "2012 Oak Ridge Reserve Merlot");
  EXPECT_EQ(Shown[0].Reference.Peak, "2020");
  EXPECT_EQ(Shown[0].Bodrel.Peak, "");
  const TBodrel r = Stored(1);
  EXPECT_EQ(IOBodrelByteToYear(r.Wine.Best), 2020);
  EXPECT_GT(r.Wine.Value, 0);
  EXPECT_EQ(r.Data.Modified, "15 Mar 2021");
  EXPECT_TRUE(Stored(2) == before2);
  EXPECT_EQ(Events, std::vector<std::string>{"Modified 1"});
}

// The fourth wine is the same as the first, which was updated, so its staying unchanged shows that
// Cancel ends the run and does not merely skip the third. The first two keep their updates, and
// the closing message is left out.
TEST_F(UpdateFromGuide, CancelAtTheThirdWineStoresNothingOfItAndSaysNothing) {
  Open({Bottle("Oak Ridge", "Reserve", "Merlot", 2012), Bottle("Pine Hill", "Estate", "Chardonnay", 2014),
        Bottle("Stone Gate", "Cuvee", "Zinfandel", 2016), Bottle("Oak Ridge", "Reserve", "Merlot", 2012)});
  const TBodrel third = Stored(3), fourth = Stored(4);
  Answer(mrYes);
  Answer(mrYes);
  Answer(mrCancel);
  DoUpdateBodrelFromGuide();
  EXPECT_EQ(Shown.size(), 3u);
  EXPECT_TRUE(Stored(3) == third);
  EXPECT_TRUE(Stored(4) == fourth);
  EXPECT_EQ(Events, (std::vector<std::string>{"Modified 1", "Modified 2"}));
  EXPECT_TRUE(Dialogs().Shown.empty());
}

TEST_F(UpdateFromGuide, ChangeAllTakesEveryRemainingWineWithoutAsking) {
  Open({Bottle("Oak Ridge", "Reserve", "Merlot", 2012), Bottle("Pine Hill", "Estate", "Chardonnay", 2014),
        Bottle("Stone Gate", "Cuvee", "Zinfandel", 2016)});
  // mrOk stands for "change all": one dialog is shown, and wines 2 and 3 are stored without a
  // further answer in the script.
  Answer(mrOk);
  Dialogs().Expect("3 wines updated", mrOk);
  DoUpdateBodrelFromGuide();
  EXPECT_EQ(Shown.size(), 1u);
  EXPECT_EQ(IOBodrelByteToYear(Stored(3).Wine.Best), 2024);
  EXPECT_EQ(Events.size(), 3u);
}

TEST_F(UpdateFromGuide, UncheckedBoxesLeaveNothingToAskOrStore) {
  Open({Bottle("Oak Ridge", "Reserve", "Merlot", 2012), Bottle("Pine Hill", "Estate", "Chardonnay", 2014),
        Bottle("Stone Gate", "Cuvee", "Zinfandel", 2016)});
  const TBodrel second = Stored(2), third = Stored(3);
  // The boxes outlive the dialog they were changed in. With one box left checked, wines 2 and 3 no
  // longer show a difference, so they are neither asked about nor stored, even though the guide
  // has peaks for them.
  Answer(mrIgnore, [](TUpdateDialog& d) {
    d.Checks = TUpdateChecks{false, false, false, false, false, false, false, true};
  });
  Dialogs().Expect("All wines were up to date", mrOk);
  DoUpdateBodrelFromGuide();
  EXPECT_EQ(Shown.size(), 1u);
  EXPECT_TRUE(Stored(2) == second);
  EXPECT_TRUE(Stored(3) == third);
  EXPECT_TRUE(Events.empty());
}

// The guide has the 2012 vintage with its peak in 2020. The bodrel wine is three years younger, so
// the peak offered is three years later, 2023.
TEST_F(UpdateFromGuide, AnotherVintageMovesThePeakByTheYearsBetween) {
  Open({Bottle("Oak Ridge", "Reserve", "Merlot", 2015)});
  Answer(mrYes);
  Dialogs().Expect("1 wines updated", mrOk);
  DoUpdateBodrelFromGuide();
  ASSERT_EQ(Shown.size(), 1u);
  EXPECT_EQ(Shown[0].Reference.Peak, "2023");
  EXPECT_EQ(IOBodrelByteToYear(Stored(1).Wine.Best), 2023);
}

// A guide label that names its variety is found as stored, in the wine's
// own vintage, before any cleaning of the names.
TEST_F(UpdateFromGuide, AWineIsFoundByItsStoredNamesInItsVintage) {
  // The guide has this label with two vintages: 2008 peaks in 2014 and 2015 in 2027. Had the 2015
  // entry been used and shifted by the seven years between, the peak would be 2020, so 2014 proves
  // that the wine's own vintage was found.
  Open({Bottle("Stone Gate", "Hill Block Syrah", "Syrah", 2008)});
  Answer(mrYes);
  Dialogs().Expect("1 wines updated", mrOk);
  DoUpdateBodrelFromGuide();
  ASSERT_EQ(Shown.size(), 1u);
  EXPECT_EQ(Shown[0].Reference.Peak, "2014");
  // The caption has no star, which marks an estimated peak; this one comes from the guide.
  EXPECT_EQ(Shown[0].PeakCaption, "Peak");
  EXPECT_EQ(IOBodrelByteToYear(Stored(1).Wine.Best), 2014);
}

// A single barcode loses its space when the update is taken. With a comma the field is a list of
// codes, and normalising it as one number would run them together, so it stays as typed.
TEST_F(UpdateFromGuide, TheBarcodeTakenIsTheNormalisedOneAndAListStaysWhole) {
  struct Case {
    const char *Stored, *Kept;
  } cases[] = {{"1234 5678", "12345678"}, {"1234 5678,67890", "1234 5678,67890"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Stored);
    TBodrel wine = Bottle("Oak Ridge", "Reserve", "Merlot", 2012);
    wine.Data.Barcode = c.Stored;
    Open({wine});
    Answer(mrYes);
    Dialogs().Expect("1 wines updated", mrOk);
    DoUpdateBodrelFromGuide();
    EXPECT_EQ(Stored(1).Data.Barcode, c.Kept);
  }
}

TEST_F(UpdateFromGuide, APriceServiceIdBelowFiftyGivesWayToTheGuides) {
  // The values lie on both sides of the limit: 0 and 49 are replaced by the guide's 700, while 50
  // and 12345 are kept as the bodrel's own.
  for (const uint32_t id : {0u, 49u, 50u, 12345u}) {
    SCOPED_TRACE(id);
    TBodrel wine = Bottle("Oak Ridge", "Reserve", "Merlot", 2012);
    wine.Wine.KvlWineID = id;
    wine.Wine.TypeBits = 0;
    Open({wine});
    Shown.clear();
    // The first run is ignored on purpose. The id and type that the guide would bring must not
    // reach the stored record until the second run is answered with Yes.
    Answer(mrIgnore);
    Dialogs().Expect("All wines were up to date", mrOk);
    DoUpdateBodrelFromGuide();
    // Nothing is stored before the user takes the wine.
    EXPECT_EQ(Stored(1).Wine.KvlWineID, id);
    EXPECT_EQ(Stored(1).Wine.TypeBits, 0);
    Answer(mrYes);
    Dialogs().Expect("1 wines updated", mrOk);
    DoUpdateBodrelFromGuide();
    EXPECT_EQ(Stored(1).Wine.KvlWineID, id < 50 ? 700u : id);
    EXPECT_EQ(Stored(1).Wine.TypeBits, TypeRed);
  }
}

TEST_F(UpdateFromGuide, ARecordChangedWhileAskedIsNotOverwritten) {
  Open({Bottle("Oak Ridge", "Reserve", "Merlot", 2012)});
  TBodrel other = Bottle("Stone Gate", "Cuvee", "Zinfandel", 2016);
  // Another wine is written over record 1 while the dialog is open. The answer belongs to the wine
  // that was read before, so storing it would destroy the new one; the run has to notice the
  // difference, and counts nothing as updated.
  Answer(mrYes, [&](TUpdateDialog&) { IOBodrelWriteRecord(std::string(), other, 1, false); });
  Dialogs().Expect("All wines were up to date", mrOk);
  DoUpdateBodrelFromGuide();
  EXPECT_EQ(Stored(1).Wine.Names.Winery, "Stone Gate");
  EXPECT_EQ(Stored(1).Wine.Best, YearByteNone);
  EXPECT_TRUE(Events.empty());
}

TEST_F(UpdateFromGuide, AWineOfAnotherCountryUsesItsGuideAndTheUsersComesBack) {
  Open({Bottle("Kanga Creek", "Outback", "Shiraz", 2012, "AUS"), Bottle("Oak Ridge", "Reserve", "Merlot", 2012)});
  // The check runs while the dialog is up, when the guide of the wine's own country has to be the
  // one in use.
  Answer(mrYes, [](TUpdateDialog&) { EXPECT_EQ(UserCountry, "AUS"); });
  Answer(mrYes, [](TUpdateDialog&) { EXPECT_EQ(UserCountry, "USA"); });
  Dialogs().Expect("2 wines updated", mrOk);
  DoUpdateBodrelFromGuide();
  EXPECT_EQ(Shown.size(), 2u);
  EXPECT_EQ(IOBodrelByteToYear(Stored(1).Wine.Best), 2020);
  EXPECT_EQ(UserCountry, "USA");
  // Oak Ridge is in the USA guide alone, so this shows that the guide's data was loaded again and
  // not just the country code set back.
  EXPECT_TRUE(RefWineryData.RefWineryExists("Oak Ridge"));
}

TEST_F(UpdateFromGuide, TypedSuggestionsAreReadLeniently) {
  struct Case {
    const char *Peak, *Value;
    int WantPeak;
    float WantValue;
  } cases[] = {
      {"2031", "$12.50", 2031, 12.5f},
      {"2500", "abc", 0, 0},  // a year the coding cannot hold, a value that is no number
      {"31", "7", 2031, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Peak);
    Open({Bottle("Pine Hill", "Estate", "Chardonnay", 2014)});
    Answer(mrYes, [&](TUpdateDialog& d) {
      d.Reference.Peak = c.Peak;
      d.Reference.Value = c.Value;
    });
    Dialogs().Expect("1 wines updated", mrOk);
    DoUpdateBodrelFromGuide();
    EXPECT_EQ(IOBodrelByteToYear(Stored(1).Wine.Best), c.WantPeak);
    EXPECT_FLOAT_EQ(Stored(1).Wine.Value, c.WantValue);
  }
}

// The command behind the button is called here, not the run itself, because the refusal belongs to
// the command. No update dialog may appear, and the record must stay as it was.
TEST_F(UpdateFromGuide, AReadOnlyBodrelIsRefusedBeforeTheRun) {
  Open({Bottle("Oak Ridge", "Reserve", "Merlot", 2012)});
  const TBodrel before = Stored(1);
  BodrelReadOnlyFlag = true;
  Dialogs().Expect("Sorry, This Bodrel is Read-Only", mrOk);
  PagesUpdateBodrelClick();
  EXPECT_TRUE(Shown.empty());
  EXPECT_TRUE(Stored(1) == before);
}

// A search started where the names index says finds what a search from the
// guide's first wine finds: for wines without a winery, labels in other
// cases, a label inside a longer one, one label under several wineries,
// varieties and vintages, and names the guide lacks.
TEST_F(UpdateFromGuide, ASearchFromTheNamesIndexFindsWhatOneFromTheStartFinds) {
  // This guide replaces the one from SetUp. Four of its wines have no winery, so they can be found
  // by label alone, and the wines "Ashwood Road", "ASHWOOD road" and "Ashwood Road Reserve" test
  // the comparison of capitals and of partial labels.
  WriteHandGuide("USA", {{"", "Ashwood Road", "Merlot", {}, "1,2,3,2,1", {{2010, 2016, 90, 88}, {2012, 2018, 91, 89}}},
                         {"", "Ashwood Road Reserve", "Merlot", {}, "1,2,3,2,1", {{2012, 2020, 92, 90}}},
                         {"", "ASHWOOD road", "Syrah", {}, "1,2,3,2,1", {{2014, 2022, 90, 88}}},
                         {"", "Creek", "Shiraz", {}, "1,2,3,2,1", {{2015, 2021, 89, 87}}},
                         {"Oak Ridge", "Ashwood Road", "Merlot", {}, "1,2,3,2,1", {{2012, 2019, 90, 88}}},
                         {"Stone Gate", "Cuvee", "Zinfandel", {}, "1,2,3,2,1", {{2016, 2024, 90, 88}}}});
  // Guards the set-up: the wines without a winery must stand at the front of the guide, or the
  // cases below would test something else.
  ASSERT_EQ(GuideWine(1).Wine.Names.Winery, "");
  struct Case {
    const char *Winery, *Label, *Variety;
    int Vintage;  // 0: any
  } cases[] = {
      {"", "Ashwood Road", "Merlot", 2012}, {"", "Ashwood Road", "Merlot", 2010}, {"", "ashwood ROAD", "", 0},
      {"", "Ashwood Road", "Syrah", 2014},  {"", "Ashwood Road", "Syrah", 2012}, {"", "Ashwood Road Reserve", "", 2012},
      {"", "Road", "", 0},                  {"", "Creek", "Shiraz", 0},         {"", "Cuvee", "", 0},
      {"", "Missing", "", 0},               {"Stone Gate", "Cuvee", "", 0},     {"Oak Ridge", "Ashwood Road", "", 2012},
  };
  TRefNamesIndex names;
  int hinted = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Winery) + "|" + c.Label + "|" + c.Variety + "|" + std::to_string(c.Vintage));
    TWineFilter plain = BlankFilter;
    plain.Wine.Names = {c.Winery, c.Label, c.Variety, std::string()};
    plain.Wine.Vintage = plain.Wine.GuideVintage = c.Vintage ? IOBodrelYearToByte(c.Vintage) : YearByteNone;
    // Each search works on its own copy of the filter, and the two are compared afterwards, so a
    // start from the index may not leave the filter in another state either.
    TWineFilter fast = plain;
    const int start = names.SearchStart(fast);
    // A start above 0 means that the index let the search skip wines. The count is checked after
    // the loop.
    hinted += start > 0;
    TBodrel fromStart, fromIndex;
    const int a = RulesSlots.IOBodrelSearch(std::string(), fromStart, nullptr, plain, 0, 0, 0, SearchSourceGuide);
    const int b = RulesSlots.IOBodrelSearch(std::string(), fromIndex, nullptr, fast, start, 0, 0, SearchSourceGuide);
    // Compared are the position found, the record filled in and the filter, so a hint that jumps
    // past the first match is caught even if a later wine also fits.
    EXPECT_EQ(a, b);
    EXPECT_TRUE(fromStart == fromIndex);
    EXPECT_TRUE(plain.Wine == fast.Wine);
  }
  // An index that gave 0 for everything would pass all the comparisons above without helping, so
  // at least half of the twelve cases must get a real hint.
  EXPECT_GE(hinted, 6);
}

// The peaks a run estimates from the guide's spans summed once are those
// the estimate's own passes over the guide give each wine: by vintage, by
// all vintages when one has too few, with the region, without an unknown
// one or one no guide wine is in, and none for a variety without spans.
TEST_F(UpdateFromGuide, PeaksEstimatedFromTheRunsSpansAgreeWithTheEstimate) {
  // A peak of 0 means none, so just Oak Ridge and Pine Hill give spans. For 2016 they are 6 and 8
  // years, average 7, hence 2023; for 2018 they are 8 and 12, average 10, hence 2028. For 2014
  // there is a single span of 5, which would give 2019; the expected 2021 comes from the spans of
  // all vintages, 5, 6, 8, 8 and 12.
  WriteHandGuide("USA", {{"Oak Ridge", "Reserve", "Merlot", {}, "1,2,3,2,1",
                          {{2014, 2019, 90, 88}, {2016, 2022, 90, 88}, {2018, 2026, 90, 88}}},
                         {"Pine Hill", "Block", "Merlot", {}, "1,2,3,2,1", {{2016, 2024, 90, 88}, {2018, 2030, 90, 88}}},
                         {"Creek View", "Estate", "Merlot", {}, "1,2,3,2,1",
                          {{2014, 0, 90, 88}, {2016, 0, 90, 88}, {2018, 0, 90, 88}}},
                         {"Hill Top", "Cuvee", "Merlot", {}, "1,2,3,2,1", {{2016, 0, 90, 88}}},
                         {"Lone Vine", "Solo", "Malbec", {}, "1,2,3,2,1", {{2016, 0, 90, 88}}}});
  struct Case {
    const char *Winery, *Label, *Variety;
    int Vintage;
    const char* Region;
    int Peak;  // 0: none
  } cases[] = {
      {"Creek View", "Estate", "Merlot", 2016, "USA Test Valley", 2023},
      {"Hill Top", "Cuvee", "Merlot", 2016, "USA Test Valley", 2023},
      {"Creek View", "Estate", "Merlot", 2018, "USA Test Valley", 2028},
      {"Creek View", "Estate", "Merlot", 2014, "USA Test Valley", 2021},
      {"Creek View", "Estate", "Merlot", 2016, "Elsewhere", 2023},
      {"Creek View", "Estate", "Merlot", 2018, "Unknown Place", 2028},
      {"Lone Vine", "Solo", "Malbec", 2016, "USA Test Valley", 0},
  };
  std::vector<TBodrel> wines;
  for (const Case& c : cases) {
    TBodrel w = Bottle(c.Winery, c.Label, c.Variety, c.Vintage);
    w.Wine.Names.Region = c.Region;
    // The expected years are checked twice: here against the estimate for a single wine, and below
    // against what the run stored. If the two ways of summing drift apart, one of the checks
    // fails.
    wines.push_back(w);
    // As the estimate gives it, with a pass over the guide.
    EXPECT_EQ(StrToIntClamped(StrRemoveChar(MainEstimatePeakText(w), '*')), c.Peak) << c.Vintage << " " << c.Region;
  }
  Open(wines);
  // One "change all" covers the seven wines. Lone Vine is counted as updated too, although it gets
  // no peak: the guide has other data for it.
  Answer(mrOk);
  Dialogs().Expect(std::to_string(wines.size()) + " wines updated", mrOk);
  DoUpdateBodrelFromGuide();
  ASSERT_EQ(Shown.size(), 1u);
  // The star tells the user that the peak was estimated. Creek View is in the guide, but without a
  // peak of its own.
  EXPECT_EQ(Shown[0].PeakCaption, "Peak *");
  // Records count from 1 and the cases from 0, hence the shift by one.
  for (size_t n = 0; n < wines.size(); ++n)
    EXPECT_EQ(IOBodrelByteToYear(Stored(int(n + 1)).Wine.Best), cases[n].Peak) << n + 1;
}

}  // namespace
}  // namespace drovel::test
