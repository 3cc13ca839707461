// The search box: guide searches (words, a year, a barcode, the hit limit,
// estimated values) and bodrel searches (name fields or all fields, another
// bodrel behind its access password), with the hits handed to a sink.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../bodrel/BodrelFixture.h"
#include "GuideFixture.h"
#include "bodrel/BodrelCipher.h"
#include "common/Clock.h"
#include "common/Countries.h"
#include "common/Csv.h"
#include "common/FieldNames.h"
#include "common/PagesSlots.h"
#include "guide/Search.h"

namespace drovel::test {
namespace {

// What a search handed to its sink.
struct TCollected {
  std::vector<int> Headings;
  std::vector<TBodrel> Rows;
  // Counts the calls that blank the last row, which happen when a search is appended to an
  // existing list.
  int Blanked = 0;
  // -1 means that no summary was given, which a search with 0 hits could not be told from
  // otherwise.
  int Summary = -1;

  // The callbacks hold a pointer to this object, so it must stay in place and outlive the sink. In
  // the helpers below the search is over before the collected result is returned.
  TSearchSink Sink() {
    TSearchSink sink;
    sink.Headings = [this](int kind) { Headings.push_back(kind); };
    sink.AddRow = [this](const TBodrel& r, int, int) { Rows.push_back(r); };
    sink.BlankLastRow = [this] { ++Blanked; };
    sink.Summary = [this](int hits) { Summary = hits; };
    return sink;
  }
  std::vector<std::string> Labels() const {
    std::vector<std::string> labels;
    for (const TBodrel& r : Rows) labels.push_back(r.Wine.Names.Winery + " / " + r.Wine.Names.Label);
    return labels;
  }
};

// Runs guide searches on two made guides, NZ and AUS, with the clock held still. Find starts one
// search with a fresh collector and keeps the hit count and barcode in members, so these describe
// the latest call only.
class Search : public GuideTest {
 protected:
  void SetUp() override {
    GuideTest::SetUp();
    // Vintages and values depend on the current year, so it is fixed at 2019. This comes before
    // the dates and valuation defaults are set up.
    DateSetClockForTests(QDateTime(QDate(2019, 3, 15), QTime(12, 0)));
    IniSetDates();
    IniInitFieldNames();
    IniValuationDefaults();
    const std::vector<guidegen::TMadeVintage> vintages = {{2008, 2016, 90, 88}, {2010, 2018, 92, 90}};
    // Written before the AUS guide, because tests that name no country expect AUS to be the one in
    // use.
    WriteHandGuide("NZ", {{"Wairau Downs", "Sauvignon Blanc", "Sauvignon Blanc", {"9400000000016"}}});
    std::vector<THandWine> wines = {
        {"Hill Estate", "Shiraz", "Shiraz", {"9300000000017"}, "1,2,3,2,1", vintages, TypeRed, 30},
        {"Hill Estate", "Cabernet Sauvignon", "Cabernet Sauvignon"},
        {"Kelvor Hills", "Reserve", "Shiraz"},
        {"Ridge Road", "Sauvignon Blanc", "Sauvignon Blanc"},
    };
    // Sixty more wines, so that a search can match more than the limit of fifty.
    for (int i = 10; i < 70; ++i) wines.push_back({"Vine Row " + std::to_string(i), "Block", "Merlot"});
    guide_ = WriteHandGuide("AUS", wines);
  }
  void TearDown() override {
    // Gives the real clock back, since the fixed one would otherwise carry over into tests that
    // run later in the same program.
    DateSetClockForTests(std::nullopt);
    GuideTest::TearDown();
  }
  TCollected Find(const std::string& query, const std::string& country = "AUS", bool append = false) {
    TCollected found;
    // A leftover value, so that a search without a barcode is seen to clear it.
    barcode_ = "old";
    hits_ = SearchForWine(SearchKindGuide, found.Sink(), query, false, barcode_, append, country);
    return found;
  }
  guidegen::TMadeGuide guide_;
  std::string barcode_;
  int hits_ = 0;
};

using ::testing::ElementsAre;

TEST_F(Search, EveryWordOfTheQueryAndAYearForTheVintage) {
  TCollected found = Find("shiraz 2008 hill");
  // "shiraz" may be in the label or the variety and "hill" in any part of the winery, so "Kelvor
  // Hills" matches too. Hill Estate's Cabernet Sauvignon has no "shiraz" and stays out. The year
  // picks a vintage and is not looked for as a word.
  EXPECT_THAT(found.Labels(), ElementsAre("Hill Estate / Shiraz", "Kelvor Hills / Reserve"));
  // Vintages count from 2000, so 2008 is 8 and the latest one, 2010, is 10.
  EXPECT_EQ(found.Rows[0].Wine.Vintage, 8) << "the hits are built for the year asked";
  EXPECT_EQ(hits_, 2);
  EXPECT_EQ(found.Summary, 2);
  EXPECT_THAT(found.Headings, ElementsAre(SearchKindGuide));
  EXPECT_EQ(barcode_, "");

  found = Find("shiraz 2031 hill");
  // 2031 lies after the fixed year 2019, so it chooses no vintage. It is not demanded as a word
  // either, or there would be no hits.
  ASSERT_EQ(found.Rows.size(), 2u) << "a year after this one is no year";
  EXPECT_EQ(found.Rows[0].Wine.Vintage, 10) << "the latest vintage";
}

TEST_F(Search, OneWordWholeAndTwoWordsAnywhere) {
  EXPECT_THAT(Find("cab sauv").Labels(), ElementsAre("Hill Estate / Cabernet Sauvignon"));
  // Hits come in guide order, which puts the Cabernet Sauvignon before the Shiraz although SetUp
  // lists them the other way round.
  EXPECT_THAT(Find("hill").Labels(),
              ElementsAre("Hill Estate / Cabernet Sauvignon", "Hill Estate / Shiraz", "Kelvor Hills / Reserve"));
  EXPECT_THAT(Find("blanc-sauvignon,ridge").Labels(), ElementsAre("Ridge Road / Sauvignon Blanc"))
      << "\"-\" and \",\" part words too";
  EXPECT_TRUE(Find("reserve-kelvor-nowhere").Rows.empty()) << "every word must be there";
  // The text is found inside "Sauvignon", in Hill Estate's Cabernet Sauvignon and in Ridge Road's
  // Sauvignon Blanc.
  EXPECT_TRUE(Find("vignon").Rows.size() == 2u);
}

TEST_F(Search, AnEmptyQueryListsTheFirstFiftyWines) {
  TCollected found = Find("");
  // The guide holds 64 wines, so the limit and not the guide's size ends the list.
  ASSERT_EQ(found.Rows.size(), size_t(SearchGuideHitLimit));
  EXPECT_EQ(found.Rows.front().Wine.Names.Winery, "Hill Estate");
  EXPECT_EQ(Find("vine row").Rows.size(), size_t(SearchGuideHitLimit)) << "60 match, 50 are listed";
}

TEST_F(Search, ABarcodeGivesItsWineAlone) {
  TCollected found = Find("9300000000017");
  EXPECT_THAT(found.Labels(), ElementsAre("Hill Estate / Shiraz"));
  // A query that is a barcode is handed back through this argument, while a search by words
  // empties it.
  EXPECT_EQ(barcode_, "9300000000017");
  EXPECT_EQ(SearchBarcodeCountries("09300000000017"), "AUS");
  // The answer comes from the NZ guide, so the lookup reaches beyond the guide in use. The line
  // before also shows that an extra leading zero does not matter.
  EXPECT_EQ(SearchBarcodeCountries("9400000000016"), "NZ");
  EXPECT_EQ(SearchBarcodeCountries("123"), "");
}

TEST_F(Search, HitsCarryTheEstimateInTheGuidesCurrency) {
  // All three words are needed for a single hit: without "shiraz" the Cabernet Sauvignon matches
  // as well, and "Kelvor Hills" has no "estate".
  TCollected found = Find("hill estate shiraz");
  ASSERT_EQ(found.Rows.size(), 1u);
  // Valued this year for its latest vintage: the guide value of 30, at
  // the Australian rate of 1.45.
  EXPECT_FLOAT_EQ(found.Rows[0].Wine.Value, 43.5f);
}

TEST_F(Search, AnotherCountryIsLoadedForItsSearch) {
  TCollected found = Find("wairau", "New Zealand");
  EXPECT_THAT(found.Labels(), ElementsAre("Wairau Downs / Sauvignon Blanc"));
  // The search accepts the country's full name and leaves its guide in use afterwards; the user's
  // country does not switch back by itself.
  EXPECT_EQ(UserCountry, "NZ");
  // The last argument appends to a list already shown. The sink then gets no headings and no
  // summary, only one call to blank the last row before the new hits.
  found = Find("kelvor", "AUS", true);
  EXPECT_THAT(found.Labels(), ElementsAre("Kelvor Hills / Reserve"));
  EXPECT_TRUE(found.Headings.empty()) << "appending keeps the list";
  EXPECT_EQ(found.Blanked, 1);
  EXPECT_EQ(found.Summary, -1);
}

TEST_F(Search, ANewRequestStopsTheRunningSearch) {
  TCollected found;
  TSearchSink sink = found.Sink();
  // Takes the place of the collector's own callback and asks for a stop as soon as the first row
  // arrives, as a new request would in the middle of a search.
  sink.AddRow = [&](const TBodrel& r, int, int) {
    found.Rows.push_back(r);
    SearchInterruptRequested = true;
  };
  std::string barcode;
  // The result is 3, the number of wines matching "hill", although only one row was handed out:
  // the matches are counted apart from the rows.
  EXPECT_EQ(SearchForWine(SearchKindGuide, sink, "hill", false, barcode, false, ""), 3);
  EXPECT_EQ(found.Rows.size(), 1u);
}

TEST_F(Search, QueriesOfAnyBytes) {
  for (const std::string& q : {std::string("\"&#1;\x01\xFF"), std::string(5000, 'x'), std::string("2019 2019"),
                               std::string(",,,;;;&&&---"), std::string("\\\\ ' \"")}) {
    // Nothing is compared here; the search only has to come back from quotes, control bytes,
    // separators alone and a word of 5000 letters.
    Find(q);
  }
  // Both 1900 and 2100 are passed over and the next number is tried. "12345" below holds four
  // digits in a row but is not a year.
  EXPECT_EQ(SearchQueryYear("x 1900 2100 1999"), 1999);
  EXPECT_EQ(SearchQueryYear("12345 abc"), 0);
  TStrList words;
  SearchQueryWords("A,2010,B,,C", words);
  // The year is left out of the words, and so is the empty piece between two commas, which would
  // otherwise be a word to match.
  EXPECT_THAT(words, ElementsAre("A", "B", "C"));
}

TEST_F(Search, TheWineTextOfAGuideWine) {
  // The text joins winery, label, variety, barcode and region, and a wine without a barcode leaves
  // no gap. A number beyond the guide gives an empty text.
  EXPECT_EQ(SearchRefWineText(1), "Hill Estate Cabernet Sauvignon Cabernet Sauvignon AUS Test Valley");
  EXPECT_EQ(SearchRefWineText(2), "Hill Estate Shiraz Shiraz 9300000000017 AUS Test Valley");
  EXPECT_EQ(SearchRefWineText(100000), "");
}

// Adds a bodrel file with two records to the guides of the base fixture and opens it, so that a
// search without a file name has an open bodrel to work on.
class BodrelSearch : public Search {
 protected:
  void SetUp() override {
    Search::SetUp();
    BodrelsFolder = TestRoot() + "/bodrels/";
    UtilForceFolder(BodrelsFolder);
    Cellar = BodrelsFolder + "Cellar.bxt";
    Other = BodrelsFolder + "Other.bxt";
    TBodrel smoky = Wine("Hill Estate", "Reserve", "Shiraz", 1);
    // The only place where this word occurs, so finding it shows that the notes were searched.
    smoky.Data.UserNotes1 = "smoky";
    BodrelTest::WriteBodrelFile(Cellar, IOBodrelHeaderLine("", ""),
                                {Line(smoky), Line(Wine("Ridge Road", "Estate", "Merlot", 2))});
    TBodrel work;
    ASSERT_TRUE(IOBodrelEnsureOpen(Cellar, work, false));
    BodrelFileName = Cellar;
  }
  static TBodrel Wine(const std::string& winery, const std::string& label, const std::string& variety, int n) {
    TBodrel r = BlankBodrel;
    r.RecordID = int16_t(n);
    r.Wine.Names = {winery, label, variety, "AUS Barossa"};
    r.Wine.Vintage = 15;
    r.Data.Qty = 3;
    r.Data.CountryCode = "AUS";
    return r;
  }
  static std::string Line(const TBodrel& r) {
    // A record goes into the file as one CSV line in the order of RecordLineFieldIDs, which is
    // then encoded as a whole.
    return StrEncodeLine(IOBodrelRecordToCsvLine("", r, RecordLineFieldIDs.data()));
  }
  TCollected FindIn(const std::string& query, bool allFields, const std::string& file = "") {
    TCollected found;
    std::string barcode;
    // For this kind of search the last argument is a bodrel file, where a guide search takes a
    // country. Empty means the open bodrel.
    hits_ = SearchForWine(SearchKindBodrel, found.Sink(), query, allFields, barcode, false, file);
    return found;
  }
  std::string Cellar, Other;
};

TEST_F(BodrelSearch, NameFieldsOrAllFields) {
  EXPECT_THAT(FindIn("hill shiraz", false).Labels(), ElementsAre("Hill Estate / Reserve"));
  // Case does not count, and the word may stand in the winery of one record and the label of
  // another.
  EXPECT_THAT(FindIn("ESTATE", false).Labels(), ElementsAre("Hill Estate / Reserve", "Ridge Road / Estate"));
  EXPECT_TRUE(FindIn("smoky", false).Rows.empty()) << "notes are no name field";
  TCollected found = FindIn("smoky", true);
  EXPECT_THAT(found.Labels(), ElementsAre("Hill Estate / Reserve"));
  EXPECT_THAT(found.Headings, ElementsAre(SearchKindBodrel));
  EXPECT_EQ(SearchLastBodrelRecord, 1);
}

TEST_F(BodrelSearch, AnotherBodrelOnlyBehindItsAccessPassword) {
  // The other bodrel gets its access password as a user gives it one.
  BodrelTest::WriteBodrelFile(Other, IOBodrelHeaderLine("", ""), {Line(Wine("Far Hill", "Top", "Merlot", 1))});
  ASSERT_TRUE(BodrelUserOpenBodrel(Other));
  ASSERT_TRUE(IOBodrelSetAccessPassword("secret"));
  ASSERT_TRUE(IOBodrelSave(true));
  // Goes back to Cellar, so that the searches below have to reach Other from outside and a refusal
  // can be seen to change nothing.
  ASSERT_TRUE(BodrelUserOpenBodrel(Cellar));
  // Setting the password has left its key in memory. Without this call the search could open Other
  // unasked, and the dialogs expected below would not appear.
  IOBodrelForgetAccessKeys();

  // Each expected dialog is queued before the search that shows it: first the question, answered
  // with a wrong password, then the refusal.
  Dialogs().Expect("Access to Other.bxt is protected by a password", mrOk, false, "wrong");
  Dialogs().Expect("Sorry - the password you entered does not match", mrOk);
  EXPECT_TRUE(FindIn("far hill", false, Other).Rows.empty());
  EXPECT_TRUE(IOBodrelSameFile(OpenBodrelFile, Cellar)) << "a refusal leaves the open bodrel open";

  Dialogs().Expect("Access to Other.bxt is protected by a password", mrOk, false, "secret");
  EXPECT_THAT(FindIn("far hill", false, Other).Labels(), ElementsAre("Far Hill / Top"));
  // Searching Cellar in between makes the next search open Other anew, so the check after it tests
  // the remembered password and not a file that was still open.
  EXPECT_THAT(FindIn("hill", false, Cellar).Labels(), ElementsAre("Hill Estate / Reserve"));
  // The number of dialogs so far; it must not grow during the next search.
  const size_t asked = Dialogs().Shown.size();
  EXPECT_THAT(FindIn("far", false, Other).Labels(), ElementsAre("Far Hill / Top"));
  EXPECT_EQ(Dialogs().Shown.size(), asked) << "an accepted password is not asked for again";
  EXPECT_TRUE(FindIn("far", false, BodrelsFolder + "Missing.bxt").Rows.empty());
}

}  // namespace
}  // namespace drovel::test
