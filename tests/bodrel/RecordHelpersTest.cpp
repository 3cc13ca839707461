/*
 * Checks the record helpers against fixed expectations: how years, types, names and tags are
 * turned into text or bytes, how filters are built from a record, and how per-year figures and
 * estimates are worked out. Tests run on the RecordTest fixture and mostly start from its sample
 * wine, so expected values such as best year 2016 or country AUS come from there. Many helpers
 * read program-wide state, so a test sets that state before the call, and some tests clear it
 * again by hand. Searches, guide and window are reached through slots, which the tests fill with
 * lambdas.
 */
#include <gtest/gtest.h>

#include "bodrel/BodrelFields.h"
#include "bodrel/BodrelFiles.h"
#include "bodrel/RecordHelpers.h"
#include "common/CommonTypes.h"
#include "common/GuideSlots.h"
#include "common/Neighbours.h"
#include "common/RulesSlots.h"
#include "common/SettingsBodrel.h"
#include "common/SettingsProgram.h"
#include "common/WindowSlots.h"
#include "RecordFixture.h"
#include "TestSupport.h"

namespace drovel::test {
namespace {

using Helpers = RecordTest;

TEST_F(Helpers, YearBytes) {
  // The byte is the year less 2000, so 2015 gives 15 and 1875 gives -125. -127 doubles as "no
  // year": 1872 and 2127 fall outside the range and get it, and 1873 lands on it by plain
  // subtraction.
  const std::pair<int, int> toByte[] = {{1872, -127}, {1873, -127}, {1874, -126}, {1875, -125}, {2000, 0},
                                        {2126, 126},  {2127, -127}, {0, -127},    {2015, 15}};
  for (auto [year, byte] : toByte) EXPECT_EQ(IOBodrelYearToByte(year), byte) << year;
  // 1873 and 1874 are stored but read back as no year.
  EXPECT_EQ(IOBodrelByteToYear(IOBodrelYearToByte(1874)), 0);
  // The first year that survives the round trip; the byte just below it, -126, is written but no
  // longer read.
  EXPECT_EQ(IOBodrelByteToYear(IOBodrelYearToByte(1875)), 1875);
  EXPECT_EQ(IOBodrelByteToYearText(YearByteNone), "");
  EXPECT_EQ(IOBodrelByteToYearText(-10), "1990");

  // Two-digit text turns at 50: "50" is 2050, while "51" is 1951, or -49. "0" means no year, just
  // as empty text and letters do, so it cannot be used for 2000.
  const std::pair<const char*, int> fromText[] = {{"50", 50}, {"51", -49}, {"0", -127}, {"", -127},
                                                  {"2012", 12}, {"1", 1}, {"99", -1}, {"abc", -127}};
  for (auto [text, byte] : fromText) EXPECT_EQ(IOBodrelYearTextToByte(text), byte) << text;
}

TEST_F(Helpers, TypeLettersAndNames) {
  // An unknown letter is not rescued by the type bits: its index falls to 5, the one for Other,
  // but its name is "?".
  EXPECT_EQ(IOBodrelTypeIndex("X", 3), 5);
  EXPECT_EQ(IOBodrelTypeName("X", 3), "?");
  // The letter decides when there is one; with an empty letter the bits do. Index order is not bit
  // order: blush is bit 16 but index 3, and sparkling is bit 4 and index 4.
  const std::tuple<const char*, int, int, const char*> cases[] = {
      {"R", 0, 1, "Red"},       {"W", 0, 2, "White"},      {"B", 0, 3, "Blush"},   {"S", 0, 4, "Sparkling"},
      {"F", 0, 5, "Other"},     {"O", 0, 5, "Other"},      {"", 1, 1, "Red"},      {"", 2, 2, "White"},
      {"", 16, 3, "Blush"},     {"", 4, 4, "Sparkling"},   {"", 8, 5, "Other"},    {"?", 31, 5, "?"}};
  for (auto [letter, bits, index, name] : cases) {
    EXPECT_EQ(IOBodrelTypeIndex(letter, bits), index) << letter << bits;
    EXPECT_EQ(IOBodrelTypeName(letter, bits), name) << letter << bits;
  }
  // Several names share a bit, as Dessert and fortified do with 8. A number is taken as the bits
  // themselves, so "24" is 16 + 8, but "255" goes beyond the five type bits and gives 0.
  const std::pair<const char*, int> bits[] = {{"red", 1},   {"Champagne", 4}, {"Dessert", 8}, {"24", 24},
                                              {"255", 0},   {"", 0},          {"blush", 16},  {"fortified", 8}};
  for (auto [text, value] : bits) EXPECT_EQ(IOBodrelWineTypeBits(text), value) << text;
  // Both no bits and all five bits give "?". For a mixture, red wins in 3 (1 + 2), and blush wins
  // over sparkling in 20 (16 + 4), so the lowest bit does not simply win.
  EXPECT_EQ(RefWineTypeLetter(0), "?");
  EXPECT_EQ(RefWineTypeLetter(31), "?");
  EXPECT_EQ(RefWineTypeLetter(3), "R");
  EXPECT_EQ(RefWineTypeLetter(20), "B");
}

TEST_F(Helpers, NamesAndKeys) {
  TBodrel r = BlankBodrel;
  // Without a vintage no year leads the name. The double space shrinks to one, commas inside the
  // variety gain a space, and the trailing comma goes.
  r.Wine.Names = {"Hill  Estate", "Reserve", "Shiraz,Grenache,", ""};
  EXPECT_EQ(IOBodrelWineName(r), "Hill Estate Reserve Shiraz, Grenache");
  r.Wine.Vintage = 10;
  r.Wine.Names.Winery = "Ch&#226;teau";
  EXPECT_EQ(IOBodrelWineName(r), "2010 Ch\xE2teau Reserve Shiraz, Grenache");
  // Unlike the full name, this text leaves out the year and keeps the variety's commas as stored;
  // the entity is decoded in both.
  EXPECT_EQ(IOBodrelNamesText(r), "Ch\xE2teau Reserve Shiraz,Grenache,");
  EXPECT_EQ(IOBodrelVintageText(r), "2010");

  TBodrel a = SampleRecord(), b = SampleRecord();
  EXPECT_EQ(IOBodrelWineKey(a), IOBodrelWineKey(b));
  // The key is the name with its year, then the ten user fields, each closed by a bar, with
  // nothing between name and first field. The fourth name, "AUS Barossa", takes no part, so wines
  // differing only there share a key.
  EXPECT_EQ(IOBodrelWineKey(a), "2010 Hill Estate Reserve ShirazUF1|UF2|UF3|UF4|UF5|UF6|UF7|UF8|UF9|UF10|");
  b.Data.UserFields[9] = "other";
  EXPECT_NE(IOBodrelWineKey(a), IOBodrelWineKey(b));
  EXPECT_EQ(IOBodrelJoinNames({"", " a ", "", "b  c", ""}), "a b c");
}

TEST_F(Helpers, BottleDescription) {
  TBodrel r = SampleRecord();
  // The last argument switches the bracketed part on; with 0 only the name is given.
  EXPECT_EQ(IOBodrelBottleDescription("", r, 0, 0), "2010 Hill Estate Reserve Shiraz");
  // Bottles count from 0, and each takes its own item of the rack, column, row and tag lists.
  // Column 3 is shown as C because the rack "Main" has lettered columns.
  EXPECT_EQ(IOBodrelBottleDescription("", r, 0, 1),
            "2010 Hill Estate Reserve Shiraz\r\n(Location UF1, Rack Main, Column C, Row 2, Tag A1)");
  // Once the first user field has another caption than Location, its value is left out rather than
  // shown under the new caption. Bottle 1 also has an empty tag in "A1,,B2", so the tag part goes
  // too.
  UserFieldCaptions[0] = "Bin";
  EXPECT_EQ(IOBodrelBottleDescription("", r, 1, 1), "2010 Hill Estate Reserve Shiraz\r\n(Rack Main, Column D, Row 2)");
  // Bottle 4 has no item in any of the lists, so no brackets are written.
  EXPECT_EQ(IOBodrelBottleDescription("", r, 4, 1), "2010 Hill Estate Reserve Shiraz");
}

TEST_F(Helpers, SmallTextTests) {
  // The answer is false only when the first text begins with the second, ignoring case. Extra
  // letters in the first text do not count, which is why "abcd" against "abc" is false.
  EXPECT_FALSE(IOBodrelTextShorterOrDiffers("abc", "ABC"));
  EXPECT_TRUE(IOBodrelTextShorterOrDiffers("ab", "abc"));
  EXPECT_TRUE(IOBodrelTextShorterOrDiffers("abd", "abc"));
  EXPECT_TRUE(IOBodrelTextShorterOrDiffers("", "a"));
  EXPECT_FALSE(IOBodrelTextShorterOrDiffers("", ""));
  EXPECT_FALSE(IOBodrelTextShorterOrDiffers("abcd", "abc"));

  // Not every leading four digits count as a year: 2012 goes together with its space, but 1999,
  // 2000 and 2101 stay, and so does a text too short to hold a year.
  const std::pair<const char*, const char*> years[] = {{"2012 Shiraz", "Shiraz"}, {"2000 Shiraz", "2000 Shiraz"},
                                                       {"2101 Shiraz", "2101 Shiraz"}, {"1999 Port", "1999 Port"},
                                                       {"201", "201"}};
  for (auto [text, stripped] : years) {
    std::string t = text;
    IOBodrelStripLeadingYear(t);
    EXPECT_EQ(t, stripped) << text;
  }

  TStrList list{"Main", "Caf&#233;"};
  // Positions count from 1, as 0 means not found. Blanks around the name and its case are ignored,
  // and stored entities are compared decoded.
  EXPECT_EQ(IOBodrelListIndexOfName(list, " main "), 1);
  EXPECT_EQ(IOBodrelListIndexOfName(list, "caf\xE9"), 2);
  // A failed lookup changes the list: the name is added in title case, so the same lookup finds it
  // at 3 afterwards. The order of these calls matters.
  EXPECT_EQ(IOBodrelListIndexOfName(list, "cellar door"), 0);
  EXPECT_EQ(list.back(), "Cellar Door");
  EXPECT_EQ(IOBodrelListIndexOfName(list, "Cellar Door"), 3);

  // Folder and extension are dropped, even a doubled extension, before the name gets title case
  // and a single ".bxt". A path with nothing before the extension gives an empty text instead of a
  // bare extension.
  EXPECT_EQ(IOBodrelFileWithExt("c:\\data\\home.BXT"), "Home.bxt");
  EXPECT_EQ(IOBodrelFileWithExt("/data/my wines.bxt.bxt"), "My Wines.bxt");
  EXPECT_EQ(IOBodrelFileWithExt("/data/.bxt"), "");
  // An empty argument falls back on this global, which is cleared afterwards so that later tests
  // do not meet it.
  BodrelFileName = "/data/cellar.bxt";
  EXPECT_EQ(IOBodrelFileWithExt(""), "Cellar.bxt");
  BodrelFileName.clear();
}

TEST_F(Helpers, BottleOfTag) {
  TBodrel r = SampleRecord();
  r.Data.Tags = "A1,B2,A1,C3";
  // Tags count from 0 and the last match wins: A1 stands at 0 and 2, so 2 is returned. Matching is
  // case-sensitive, and an unmatched or empty tag gives 0.
  EXPECT_EQ(IOBodrelBottleOfTag("", r, "A1"), 2);
  EXPECT_EQ(IOBodrelBottleOfTag("", r, "C3"), 3);
  EXPECT_EQ(IOBodrelBottleOfTag("", r, "a1"), 0);
  EXPECT_EQ(IOBodrelBottleOfTag("", r, ""), 0);
  // The quantity bounds the search: C3, found at 3 a moment ago, is not looked for among zero
  // bottles.
  r.Data.Qty = 0;
  EXPECT_EQ(IOBodrelBottleOfTag("", r, "C3"), 0);
}

TEST_F(Helpers, Filters) {
  const TBodrel r = SampleRecord();
  // Only the names are copied; vintage and type stay at the values that let anything match.
  const TWineFilter names = IOBodrelMakeNamesFilter(r);
  EXPECT_EQ(names.Wine.Names, r.Wine.Names);
  EXPECT_EQ(names.Wine.Vintage, YearByteNone);
  EXPECT_EQ(names.Wine.TypeBits, TypeAny);

  // This filter adds both vintages, the type and the user fields, but still leaves best year and
  // quantity open.
  const TWineFilter user = IOBodrelMakeUserFieldsFilter(r);
  EXPECT_EQ(user.Wine.Vintage, 10);
  EXPECT_EQ(user.Wine.GuideVintage, 10);
  EXPECT_EQ(user.Wine.TypeBits, TypeRed);
  EXPECT_EQ(user.Data.UserFields, r.Data.UserFields);
  EXPECT_EQ(user.Wine.Best, YearByteNone);
  EXPECT_EQ(user.Data.Qty, 0);

  const TWineFilter wine = IOBodrelMakeWineFilter(r);
  EXPECT_EQ(wine.Wine.Best, 16);
  EXPECT_EQ(wine.Wine.GuideMerit, 90);
  EXPECT_EQ(wine.Data.Qty, 6);
  EXPECT_EQ(wine.Data.RackCols, "3,4");
  EXPECT_FLOAT_EQ(wine.Data.Price, 20);

  PageFilters[1] = wine;
  PageFilterIndex = 1;
  EXPECT_EQ(IOBodrelCurrentPageFilter().Data.Qty, 6);
  // An index without a filter of its own gives one that matches any type, not the filter used
  // before.
  PageFilterIndex = 9;
  EXPECT_EQ(IOBodrelCurrentPageFilter().Wine.TypeBits, TypeAny);
}

TEST_F(Helpers, BodrelNameAndCaption) {
  std::string caption;
  // The lambda writes to a local of this test, so the slot must not outlive it; the fixture calls
  // SlotsReset in its teardown.
  WindowSlots.MainSetBodrelTabCaption = [&](const std::string& text) { caption = text; };
  OpenBodrelFile.clear();
  EXPECT_EQ(IOBodrelShowBodrelName(), "");
  EXPECT_EQ(caption, "The Bodrel is Closed");
  OpenBodrelFile = "/data/my cellar.BXT";
  EXPECT_EQ(IOBodrelShowBodrelName(), "My Cellar");
  // Each mark is added after two blanks, read-only before protected, and the caption gets the same
  // text as the return value.
  BodrelReadOnlyFlag = true;
  BodrelAccessPassword = "hash";
  EXPECT_EQ(IOBodrelShowBodrelName(), "My Cellar  [Read Only]  [Protected]");
  EXPECT_EQ(caption, "My Cellar  [Read Only]  [Protected]");
  OpenBodrelFile.clear();
  BodrelAccessPassword.clear();
}

// Record lines of the open bodrel as the statistics read them.
void SetLines(const std::vector<TBodrel>& records) {
  // Entry 0 is the header line, so record n sits at index n.
  BodrelLines = {"header"};
  for (const TBodrel& r : records) BodrelLines.push_back(IOBodrelRecordToCsvLine("", r, RecordLineFieldIDs.data()));
}

// Only these four values differ from the sample wine; variety, country and best year 2016 stay,
// and the tests below count on them. The year must fit a signed byte as an offset from 2000, and
// the bottles must fit 16 bits.
TBodrel Stock(int vintage, int bottles, float value, uint8_t type) {
  TBodrel r = RecordTest::SampleRecord();
  r.Wine.Vintage = int8_t(vintage - 2000);
  r.Data.Qty = int16_t(bottles);
  r.Wine.Value = value;
  r.Wine.TypeBits = type;
  return r;
}

TEST_F(Helpers, PerYearFigures) {
  SetLines({Stock(2010, 2, 10, TypeRed), Stock(2010, 6, 20, TypeRed), Stock(2012, 3, 5, TypeWhite)});
  TYearArray counts, sums;
  // The average is weighted by bottles: (2 x 10 + 6 x 20) / 8 = 17.5, while counts holds the 8
  // bottles.
  BodrelArray('A', 'G', BlankFilter, counts, sums);
  EXPECT_DOUBLE_EQ(YearAt(sums, 10), 17.5);
  EXPECT_DOUBLE_EQ(YearAt(counts, 10), 8);
  EXPECT_DOUBLE_EQ(YearAt(sums, 12), 5);
  BodrelArray('B', 'G', BlankFilter, counts, sums);
  EXPECT_DOUBLE_EQ(YearAt(sums, 10), 8);
  // W counts records, not bottles, hence 2 for 2010; V adds up bottles times value, 20 + 120 =
  // 140.
  BodrelArray('W', 'G', BlankFilter, counts, sums);
  EXPECT_DOUBLE_EQ(YearAt(sums, 10), 2);
  BodrelArray('V', 'G', BlankFilter, counts, sums);
  EXPECT_DOUBLE_EQ(YearAt(sums, 10), 140);
  // P groups by best year instead of vintage. All three wines are best in 2016, so 2 + 6 + 3
  // bottles meet there.
  BodrelArray('B', 'P', BlankFilter, counts, sums);
  EXPECT_DOUBLE_EQ(YearAt(sums, 16), 11);

  TWineFilter whites = BlankFilter;
  whites.Wine.TypeBits = TypeWhite;
  BodrelArray('B', 'G', whites, counts, sums);
  EXPECT_DOUBLE_EQ(YearAt(sums, 10), 0);
  EXPECT_DOUBLE_EQ(YearAt(sums, 12), 3);

  TWineFilter variety = BlankFilter;
  // Part of the variety is enough, in either case.
  variety.Wine.Names.Variety = "shir";
  BodrelArray('Y', 'G', variety, counts, sums);
  EXPECT_DOUBLE_EQ(YearAt(sums, 10), 8);
  TWineFilter country = BlankFilter;
  country.Data.CountryCode = "AUS";
  BodrelArray('C', 'G', country, counts, sums);
  EXPECT_DOUBLE_EQ(YearAt(sums, 10), 8);
  country.Data.CountryCode = "FRA";
  BodrelArray('C', 'G', country, counts, sums);
  EXPECT_DOUBLE_EQ(YearAt(sums, 10), 0);
  variety.Wine.Names.Variety = "Merlot";
  BodrelArray('Y', 'G', variety, counts, sums);
  EXPECT_DOUBLE_EQ(YearAt(sums, 10), 0);
  // Though no bottle matches Merlot, counts still holds all 8 bottles of the year; only sums
  // follows the variety.
  EXPECT_DOUBLE_EQ(YearAt(counts, 10), 8);
  EXPECT_TRUE(RunLogHolds("  > BodrelArray"));

  std::array<TYearArray, 6> typeSums, typeCounts;
  // One array per type, at the index IOBodrelTypeIndex gives: 1 for red, 2 for white. Index 0 is
  // no total and stays at zero.
  BodrelArrayRWSBO('A', 'G', typeSums, typeCounts);
  EXPECT_DOUBLE_EQ(YearAt(typeSums[1], 10), 17.5);
  EXPECT_DOUBLE_EQ(YearAt(typeSums[2], 12), 5);
  EXPECT_DOUBLE_EQ(YearAt(typeSums[2], 10), 0);
  EXPECT_DOUBLE_EQ(YearAt(typeSums[0], 10), 0);
  BodrelArrayRWSBO('B', 'G', typeSums, typeCounts);
  EXPECT_DOUBLE_EQ(YearAt(typeSums[1], 10), 8);
  EXPECT_DOUBLE_EQ(YearAt(typeCounts[2], 12), 3);
}

TEST_F(Helpers, PerYearFiguresAreCapped) {
  SetLines({Stock(2010, 9000, 1000, TypeRed), Stock(2010, 9000, 3000, TypeRed), Stock(2011, 20000, 1, TypeRed)});
  TYearArray counts, sums;
  BodrelArray('B', 'G', BlankFilter, counts, sums);
  // The 18000 bottles are cut to 10000 in sums but stay whole in counts.
  EXPECT_DOUBLE_EQ(YearAt(sums, 10), 10000);
  EXPECT_DOUBLE_EQ(YearAt(counts, 10), 18000);
  // An average is worked out from the whole sums.
  BodrelArray('A', 'G', BlankFilter, counts, sums);
  // (9000 x 1000 + 9000 x 3000) / 18000 = 2000; dividing a capped sum would give less than 1.
  EXPECT_DOUBLE_EQ(YearAt(sums, 10), 2000);
  std::array<TYearArray, 6> typeSums, typeCounts;
  BodrelArrayRWSBO('B', 'G', typeSums, typeCounts);
  EXPECT_DOUBLE_EQ(YearAt(typeSums[1], 10), 18000);
  EXPECT_DOUBLE_EQ(YearAt(typeSums[1], 11), 20000);
  BodrelArrayRWSBO('V', 'G', typeSums, typeCounts);
  // The type arrays have a higher limit: a value of 36,000,000 comes back as 30000, while the
  // 18000 bottles above pass uncut.
  EXPECT_DOUBLE_EQ(YearAt(typeSums[1], 10), 30000);
}

TEST_F(Helpers, StorageAndGuideAbsent) {
  // Until storage and the guide are there, nothing is found and no value is
  // made up.
  TBodrel r = SampleRecord();
  EXPECT_EQ(IOBodrelFindSameWine(IOBodrelMakeNamesFilter(r)), 0);
  EXPECT_EQ(IOBodrelFindWineNotes(r), "");
  const TGuideEstimate estimate = IOBodrelGuideEstimate(IOBodrelMakeNamesFilter(r), false);
  EXPECT_EQ(estimate.Peak, YearByteNone);
  EXPECT_EQ(estimate.Count, 0);
  // The vintage passed in is still stored, but the value keeps its 12.5 because no estimate
  // replaces it.
  IOBodrelFillEstimates("", r, 12);
  EXPECT_EQ(r.Wine.Vintage, 12);
  EXPECT_FLOAT_EQ(r.Wine.Value, 12.5f);
  EXPECT_EQ(r.Data.HoldUntil, "2015");
  r.Data.Barcode.clear();
  IOBodrelFindBarcode("", r);
  EXPECT_EQ(r.Data.Barcode, "");
}

TEST_F(Helpers, GuideEstimateThroughTheSearch) {
  int searches = 0;
  // The search answers through the filter, which it gets by reference, and not through its return
  // value, which is 0 both times.
  RulesSlots.IOBodrelFindNext = [&](const std::string&, TBodrel&, const TSearchCallback&, TWineFilter& filter, int, int, int,
                                 int source) {
    EXPECT_EQ(source, 3);
    ++searches;
    // Nothing for the vintage; a mean peak of six years for any vintage.
    if (filter.Wine.Vintage != YearByteNone) return 0;
    filter.Wine.Best = 6;
    filter.Wine.Merit = 88;
    filter.Wine.Value = 24;
    return 0;
  };
  RulesSlots.IOBodrelEstimateMatchCount = [] { return 4; };
  TWineFilter filter = BlankFilter;
  filter.Wine.Vintage = 10;
  TGuideEstimate estimate = IOBodrelGuideEstimate(filter, false);
  EXPECT_EQ(searches, 2);
  // The search gives years after the vintage, so the peak is 10 + 6 = 16, that is 2016.
  EXPECT_EQ(estimate.Peak, 16);
  EXPECT_EQ(estimate.Merit, 88);
  EXPECT_FLOAT_EQ(estimate.Value, 24);
  EXPECT_EQ(estimate.Count, 4);
  // With the flag set, the six years found for any vintage are not used and the peak stays empty.
  estimate = IOBodrelGuideEstimate(filter, true);
  EXPECT_EQ(estimate.Peak, YearByteNone);
}

TEST_F(Helpers, WebAddressOfAStaleEntry) {
  TBodrel r = SampleRecord();
  r.Data.Www = "www.old.com,2010";
  // The entry holds an address and a year; 2010 lies before this guide year, which makes it stale.
  RefGuideYear = 2015;
  GuideSlots.RefWineryDetailItem = [](const TBodrel&, int) { return std::string("www.guide.com"); };
  // A stale entry keeps its own address; the record cannot be written back
  // while no bodrel is open.
  EXPECT_EQ(IOBodrelWineWebAddress("", r), "www.old.com");
  // An empty entry takes the guide's address of the winery.
  r.Data.Www.clear();
  EXPECT_EQ(IOBodrelWineWebAddress("", r), "www.guide.com");
  // Text from the guide that does not look like an address is refused, not passed on.
  GuideSlots.RefWineryDetailItem = [](const TBodrel&, int) { return std::string("no address"); };
  EXPECT_EQ(IOBodrelWineWebAddress("", r), "");
  RefGuideYear = 0;
}

}  // namespace
}  // namespace drovel::test
