// The record search over the open bodrel, another bodrel file and the
// transaction log: one match at a time and through a callback, the exact
// lookup, the barcode and tag finders, the interruption by a pending
// display, and the bodrel files it may open.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../bodrel/BodrelFixture.h"
#include "common/SettingsWindow.h"
#include "RulesFixture.h"
#include "bodrel/BodrelCipher.h"
#include "common/DoConfirm.h"
#include "bodrel/BodrelCopy.h"
#include "bodrel/BodrelSort.h"
#include "bodrel/RecordHelpers.h"
#include "common/FieldNames.h"
#include "bodrel/Undo.h"
#include "common/TextFiles.h"
#include "common/PagesSlots.h"

namespace drovel::test {
namespace {

using ::testing::ElementsAre;

// Exercises the record search against real bodrel files and a transaction log written for each
// test. A search takes a start number and returns the number of the record it found, or 0; feeding
// that number back in goes on to the next match, while a callback receives the matches of a whole
// pass in one call. AllMatches and OneAtATime wrap these two styles so that a test can compare
// them. The sort order, the pending display flag, the last page and the open bodrel are global,
// and the tests set them before they search. OtherBodrel adds a second file that is searched while
// the first stays open.
class Search : public RulesTest {
 protected:
  void SetUp() override {
    RulesTest::SetUp();
    Cellar = BodrelsFolder + "Cellar.bxt";
  }
  std::string Cellar;

  // Every match of one pass with a callback, as record numbers.
  static std::vector<int> AllMatches(TWineFilter filter, int maxMatches = SearchWholeFile,
                                     int source = SearchSourceBodrel, const std::string& file = "") {
    // The filter is a copy here, so the caller's stays as it was given. OneAtATime passes on the
    // caller's own object from call to call.
    std::vector<int> found;
    TBodrel result;
    IOBodrelFindNext(file, result, [&](TBodrel& match) { found.push_back(match.RecordID); }, filter, 0, maxMatches,
                     SearchWholeFile, source);
    return found;
  }
  // The matches one call at a time, each call going on from the last.
  static std::vector<int> OneAtATime(TWineFilter& filter, int source = SearchSourceBodrel) {
    std::vector<int> found;
    TBodrel result;
    // The start number is exclusive: 0 begins before the first record, and a found number
    // continues behind it. A result of 0 ends the loop.
    for (int index = 0; (index = IOBodrelFindNext("", result, nullptr, filter, index, SearchWholeFile,
                                                   SearchWholeFile, source)) > 0;) {
      found.push_back(index);
      // Ends the loop if a search keeps returning the same record, so the test fails instead of
      // hanging.
      if (found.size() > 50) break;
    }
    return found;
  }
  static std::vector<TBodrel> Wines3() {
    return {Wine("Hill", "Reserve", "Shiraz", 1, 10), Wine("Ridge", "Estate", "Merlot", 2, 10),
            Wine("Vale", "Old Vine", "Shiraz", 3, 10)};
  }
  static TWineFilter NamesFilter(const std::string& winery, const std::string& label = "") {
    TWineFilter filter = BlankFilter;
    filter.Wine.Names.Winery = winery;
    filter.Wine.Names.Label = label;
    return filter;
  }
};

TEST_F(Search, LookupInsistsOnTheExactWinery) {
  // Records are numbered from 1 in the order given. Smithson contains the name and would be found
  // first by a search for parts, so the answer 3 shows a comparison of the whole winery that
  // ignores case.
  OpenState(Cellar, {Wine("Smithson", "", "Shiraz", 1, 10), Wine("Jones", "", "Shiraz", 1, 10),
                     Wine("SMITH", "", "Merlot", 1, 10), Wine("Smith", "", "Shiraz", 1, 10)});
  TWineFilter filter = NamesFilter("Smith");
  filter.Wine.Vintage = 15;
  TBodrel result;
  EXPECT_EQ(IOBodrelSearch("", result, nullptr, filter, 0, SearchWholeFile, SearchWholeFile, SearchSourceBodrel), 3);
  EXPECT_EQ(result.Wine.Names.Winery, "SMITH");
  // Record 3 is a Merlot, so the added variety moves the match on to record 4.
  filter.Wine.Names.Variety = "shiraz";
  EXPECT_EQ(IOBodrelSearch("", result, nullptr, filter, 0, SearchWholeFile, SearchWholeFile, SearchSourceBodrel), 4);
  filter.Wine.Vintage = 14;
  EXPECT_EQ(IOBodrelSearch("", result, nullptr, filter, 0, SearchWholeFile, SearchWholeFile, SearchSourceBodrel), 0);
  // A failed lookup must blank the result, or the caller would still see the record of the last
  // success.
  EXPECT_EQ(result, BlankBodrel);
}

TEST_F(Search, AnEmptyLabelAsksForAnEmptyLabel) {
  OpenState(Cellar, {Wine("Hill", "Reserve", "Shiraz", 1, 10)});
  TWineFilter filter = NamesFilter("Hill");
  filter.Wine.Vintage = 15;
  TBodrel result;
  // In this lookup an empty label is a condition of its own: it does not fit Reserve. In the
  // evaluator's filter an empty label leaves the field open.
  EXPECT_EQ(IOBodrelSearch("", result, nullptr, filter, 0, SearchWholeFile, SearchWholeFile, SearchSourceBodrel), 0);
  filter.Wine.Names.Label = "reserve";
  EXPECT_EQ(IOBodrelSearch("", result, nullptr, filter, 0, SearchWholeFile, SearchWholeFile, SearchSourceBodrel), 1);
}

TEST_F(Search, WithoutNamesTheLookupFindsNothingButTheCallbackGetsAll) {
  OpenState(Cellar, Wines3());
  TWineFilter filter = BlankFilter;
  TBodrel result;
  // A blank filter gives the exact lookup nothing to look for, and without a callback that means
  // no match rather than the first record.
  EXPECT_EQ(IOBodrelSearch("", result, nullptr, filter, 0, SearchWholeFile, SearchWholeFile, SearchSourceBodrel), 0);
  std::vector<int> reported;
  const int last = IOBodrelSearch(
      "", result, [&](TBodrel& match) { reported.push_back(match.RecordID); }, filter, 0, SearchWholeFile,
      SearchWholeFile, SearchSourceBodrel);
  EXPECT_THAT(reported, ElementsAre(1, 2, 3));
  // With a callback the return value is the number of the last record reported, here the third of
  // three.
  EXPECT_EQ(last, 3);
  EXPECT_EQ(result.RecordID, 3) << "the result record holds the last match";
}

TEST_F(Search, MatchesOneAtATimeAndAllAtOnce) {
  OpenState(Cellar, {Wine("Hill", "Reserve", "Shiraz", 1, 10), Wine("Ridge", "Estate", "Merlot", 2, 10),
                     Wine("Vale", "Old Vine", "Shiraz", 3, 10), Wine("Brook", "", "", 1, 10)});
  TWineFilter filter = BlankFilter;
  filter.Wine.Names.Variety = "shir";
  EXPECT_THAT(OneAtATime(filter), ElementsAre(1, 3));
  EXPECT_THAT(AllMatches(filter), ElementsAre(1, 3));
  // The limit counts matches, not records visited.
  EXPECT_THAT(AllMatches(filter, 1), ElementsAre(1)) << "at most one match reported";
  filter.Wine.Names.Variety.clear();
  // Stock is a lower bound, so 2 finds the records with 2 and 3 bottles.
  filter.Data.Qty = 2;
  EXPECT_THAT(AllMatches(filter), ElementsAre(2, 3));
}

TEST_F(Search, WhileTheBodrelIsViewedSortedRecordsAreVisitedInThatOrder) {
  OpenState(Cellar, {Wine("Vale", "Old Vine", "Shiraz", 2, 10), Wine("Hill", "Reserve", "Shiraz", 1, 10),
                     Wine("Ridge", "Estate", "Merlot", 3, 10), Wine("Brook", "Block", "Shiraz", 1, 10)});
  TSortFields byWinery = NoSortFields;
  byWinery[0] = fid::Winery;
  TBodrel work = BlankBodrel;
  // Any order left from before is dropped first, so the one set next is the only one in force.
  IOBodrelAccessResetSortOrder();
  IOBodrelAccessSETSortOrder(std::string(), work, " ", byWinery);
  TWineFilter filter = BlankFilter;
  EXPECT_THAT(OneAtATime(filter), ElementsAre(4, 2, 3, 1));  // Brook, Hill, Ridge, Vale
  EXPECT_THAT(AllMatches(filter), ElementsAre(4, 2, 3, 1));
  filter.Wine.Names.Variety = "shiraz";
  EXPECT_THAT(OneAtATime(filter), ElementsAre(4, 2, 1));
  // A search from a record goes on after its place in the order.
  TBodrel result;
  filter = BlankFilter;
  // The start number is still a record number. Record 2 is second in the order 4, 2, 3, 1, so the
  // search goes on with 3.
  EXPECT_EQ(IOBodrelFindNext("", result, nullptr, filter, 2, SearchWholeFile, SearchWholeFile, SearchSourceBodrel), 3);
  filter = BlankFilter;
  // Record 1 is last in that order, so nothing follows it, although records 2 to 4 have higher
  // numbers.
  EXPECT_EQ(IOBodrelFindNext("", result, nullptr, filter, 1, SearchWholeFile, SearchWholeFile, SearchSourceBodrel), 0);
  // Bottles of the record matched last come before the next record.
  filter = BlankFilter;
  // In this mode one step is a bottle. The stocks of 1, 1, 3 and 2 in sorted order give 1 + 1 + 3
  // + 2 = 7 steps, and the same record number comes back until its bottles are used up.
  filter.Data.FilterFlags = FilterSelectedBottleOnly;
  std::vector<std::pair<int, int>> bottles;
  for (int index = 0; (index = IOBodrelFindNext("", result, nullptr, filter, index, SearchWholeFile, SearchWholeFile,
                                                SearchSourceBodrel)) > 0;) {
    bottles.emplace_back(index, result.Data.SelectedBottle);
    ASSERT_LT(bottles.size(), 10u);
  }
  EXPECT_THAT(bottles, ElementsAre(std::pair(4, 0), std::pair(2, 0), std::pair(3, 0), std::pair(3, 1),
                                   std::pair(3, 2), std::pair(1, 0), std::pair(1, 1)));

  // Without the sort order the search falls back to the order of the record numbers.
  IOBodrelAccessResetSortOrder();
  filter = BlankFilter;
  EXPECT_THAT(OneAtATime(filter), ElementsAre(1, 2, 3, 4));
}

TEST_F(Search, RecordsWithoutNamesNeverMatch) {
  // It has stock but no winery, label or variety. Even a blank filter, which the evaluator would
  // let pass, does not find it.
  TBodrel nameless = Wine("", "", "", 2, 10);
  OpenState(Cellar, {nameless, Wine("Hill", "Reserve", "Shiraz", 1, 10)});
  EXPECT_THAT(AllMatches(BlankFilter), ElementsAre(2));
}

TEST_F(Search, FixedTestsOfTheSearch) {
  TBodrel hill = Wine("Hill", "Reserve", "Shiraz", 3, 10);
  // The two records differ in each field a case asks for, except where a case expects both.
  // Barcode and price are set on Hill alone.
  hill.Data.Barcode = "9300";
  hill.Data.Price = 50;
  TBodrel ridge = Wine("Ridge", "Estate", "Merlot", 3, 10, TypeWhite);
  ridge.Data.CountryCode = "NZL";
  ridge.Data.Modified = "1 Mar 2021";
  ridge.Wine.Names.Region = "NZL Marlborough";
  OpenState(Cellar, {hill, ridge});
  struct Case {
    const char* what;
    std::function<void(TWineFilter&)> set;
    std::vector<int> found;
  };
  const std::vector<Case> cases = {
      {"type", [](TWineFilter& f) { f.Wine.TypeBits = TypeWhite; }, {2}},
      {"winery in the label", [](TWineFilter& f) { f.Wine.Names.Winery = "estate"; }, {2}},
      {"country code without a region", [](TWineFilter& f) { f.Data.CountryCode = "NZ"; }, {2}},
      {"region over country", [](TWineFilter& f) {
         // The country code fits Ridge and the region fits Hill. Finding Hill alone shows that the
         // code is not consulted once a region is given.
         f.Wine.Names.Region = "Barossa";
         f.Data.CountryCode = "NZL";
       }, {1}},
      {"barcode", [](TWineFilter& f) { f.Data.Barcode = "930"; }, {1}},
      {"a name makes the barcode count for nothing", [](TWineFilter& f) {
         // The barcode is Hill's and the variety Ridge's, so the answer 2 shows that the name wins
         // and the barcode is left out.
         f.Data.Barcode = "930";
         f.Wine.Names.Variety = "Merlot";
       }, {2}},
      {"first tag", [](TWineFilter& f) { f.Data.SelectedTag = "t3"; }, {1, 2}},
      {"first tag nowhere", [](TWineFilter& f) { f.Data.SelectedTag = "T4"; }, {}},
      {"price", [](TWineFilter& f) { f.Data.Price = 45; }, {1}},  // ridge's price is its value, 10
      {"rack column list", [](TWineFilter& f) { f.Data.RackCols = "A,B,C"; }, {1, 2}},
      {"modified after", [](TWineFilter& f) {
         // This date lies between the two records, 1 Jan for Hill and 1 Mar for Ridge, so each
         // flag picks a different one.
         f.Data.Modified = "15 Jan 2021";
         f.Data.FilterFlags = FilterModifiedAfter;
       }, {2}},
      {"modified before", [](TWineFilter& f) {
         f.Data.Modified = "15 Jan 2021";
         f.Data.FilterFlags = FilterModifiedBefore;
       }, {1}},
  };
  for (const Case& c : cases) {
    TWineFilter filter = BlankFilter;
    c.set(filter);
    EXPECT_EQ(AllMatches(filter), c.found) << c.what;
  }
}

TEST_F(Search, ConditionLinesDecideAndSelectTheBottle) {
  TBodrel hill = Wine("Hill", "Reserve", "Shiraz", 3, 10);
  hill.Data.Tags = "0005,0010,0020";
  TBodrel ridge = Wine("Ridge", "Estate", "Merlot", 2, 10);
  ridge.Data.Tags = "0001,0002";
  // Ridge comes first and neither of its tags, 0001 and 0002, is above 0009, so the search has to
  // go past it to record 2.
  OpenState(Cellar, {ridge, hill});
  TWineFilter filter = LinesFilter({"Tag,>,0009,And"});
  TBodrel result;
  EXPECT_EQ(IOBodrelFindNext("", result, nullptr, filter, 0, SearchWholeFile, SearchWholeFile, SearchSourceBodrel), 2);
  // Tag 0005 fails and 0010 is the first that holds, so bottle 1 is selected and its tag goes into
  // the result.
  EXPECT_EQ(result.Data.SelectedBottle, 1);
  EXPECT_EQ(result.Data.SelectedTag, "0010");
  EXPECT_EQ(SearchLastFoundRecord.RecordID, 2);
}

TEST_F(Search, PerBottleSearchReportsEachBottle) {
  OpenState(Cellar, {Wine("Hill", "Reserve", "Shiraz", 3, 10), Wine("Ridge", "Estate", "Merlot", 2, 10),
                     Wine("Vale", "Old Vine", "Shiraz", 7, 10)});
  // Columns A, B, C, ... by bottle; the filter wants column B.
  TWineFilter filter = BlankFilter;
  filter.Data.FilterFlags = FilterSelectedBottleOnly;
  filter.Data.RackCols = "B";
  std::vector<std::pair<int, int>> bottles;
  TBodrel result;
  IOBodrelFindNext(
      "", result, [&](TBodrel& m) { bottles.emplace_back(m.RecordID, m.Data.SelectedBottle); }, filter, 0,
      SearchWholeFile, SearchWholeFile, SearchSourceBodrel);
  // Column B is found in each record at bottle 1, and Vale with seven bottles has it a second time
  // at bottle 6. Bottles count from 0.
  EXPECT_THAT(bottles, ElementsAre(std::pair(1, 1), std::pair(2, 1), std::pair(3, 1), std::pair(3, 6)));

  // Set up again in full, so the second search does not start from what the first pass left in the
  // filter.
  filter = BlankFilter;
  filter.Data.FilterFlags = FilterSelectedBottleOnly;
  filter.Data.RackCols = "B";
  std::vector<std::pair<int, std::string>> oneByOne;
  for (int index = 0;
       (index = IOBodrelFindNext("", result, nullptr, filter, index, SearchWholeFile, SearchWholeFile, 0)) > 0;) {
    // The tag shows that the selected bottle moved on between calls: T2 is bottle 1 and T7 is
    // bottle 6, both under record number 3.
    oneByOne.emplace_back(index, result.Data.SelectedTag);
    ASSERT_LT(oneByOne.size(), 10u);
  }
  EXPECT_THAT(oneByOne, ElementsAre(std::pair(1, std::string("T2")), std::pair(2, std::string("T2")),
                                    std::pair(3, std::string("T2")), std::pair(3, std::string("T7"))));
}

TEST_F(Search, APendingDisplayStopsTheSearchUntilTheTenThousandthCall) {
  OpenState(Cellar, Wines3());
  TWineFilter filter = BlankFilter;
  TBodrel result;
  MainDisplayPending = true;
  int found = 0;
  // Runs 9,999 calls, from 1 to 9,999, and each must be refused with 0. The call after the loop is
  // number 10,000.
  for (int i = 1; i < 10000; ++i) {
    found += IOBodrelFindNext("", result, nullptr, filter, 0, SearchWholeFile, SearchWholeFile, 0) > 0;
  }
  EXPECT_EQ(found, 0);
  EXPECT_EQ(IOBodrelFindNext("", result, nullptr, filter, 0, SearchWholeFile, SearchWholeFile, 0), 1)
      << "the 10,000th call searches";
  EXPECT_EQ(IOBodrelFindNext("", result, nullptr, filter, 0, SearchWholeFile, SearchWholeFile, 0), 0)
      << "and the count starts again";
  MainDisplayPending = false;
  // Once the display is no longer pending the call searches at once, and the count of refused
  // calls is back at 0.
  EXPECT_EQ(IOBodrelFindNext("", result, nullptr, filter, 0, SearchWholeFile, SearchWholeFile, 0), 1);
  EXPECT_EQ(SearchRefusedCalls, 0);
}

TEST_F(Search, ADisplayRequestedDuringAPassEndsIt) {
  OpenState(Cellar, Wines3());
  std::vector<int> reported;
  TBodrel result;
  TWineFilter filter = BlankFilter;
  IOBodrelFindNext(
      "", result,
      [&](TBodrel& match) {
        reported.push_back(match.RecordID);
        // Raised inside the callback, after the pass has begun. The search must look at the flag
        // between records, or records 2 and 3 would be reported too.
        MainDisplayPending = true;
      },
      filter, 0, SearchWholeFile, SearchWholeFile, 0);
  EXPECT_THAT(reported, ElementsAre(1));
}

TEST_F(Search, ScanFlagIsRaisedForThePass) {
  OpenState(Cellar, Wines3());
  std::vector<bool> flags;
  TBodrel result;
  TWineFilter filter = BlankFilter;
  // The flag can only be seen from inside the pass, so the callback records it; the limit of 1
  // keeps that to a single entry.
  IOBodrelFindNext("", result, [&](TBodrel&) { flags.push_back(MainRecordScanRunning); }, filter, 0, 1,
                   SearchWholeFile, 0);
  EXPECT_THAT(flags, ElementsAre(true));
  EXPECT_FALSE(MainRecordScanRunning);
}

TEST_F(Search, CallbackStoresThePageFilter) {
  OpenState(Cellar, Wines3());
  MainLastPage = 1;
  TWineFilter filter = NamesFilter("A\\B");
  TBodrel result;
  // With a limit of 0 and an empty callback the stored filter is the effect that counts. It goes
  // into the slot of the last page, and the backslash arrives as it was typed.
  IOBodrelFindNext("", result, [](TBodrel&) {}, filter, 0, 0, SearchWholeFile, 0);
  EXPECT_EQ(PageFilters[1].Wine.Names.Winery, "A\\B");
}

TEST_F(Search, NamesAreEncodedOnce) {
  TBodrel first = Wine("x", "Reserve", "Shiraz", 1, 10), second = first;
  // The name is stored through the field setter, so the record holds it in the form the bodrel
  // uses, and the search has to bring the filter's name into that same form.
  IOBodrelSetField("", first, fid::Winery, "Back\\Slash & Co");
  IOBodrelSetField("", second, fid::Winery, "Back\\Slash & Co");
  OpenState(Cellar, {first, Wine("Hill", "Reserve", "Shiraz", 1, 10), second});
  TWineFilter filter = NamesFilter("Back\\Slash & Co", "Reserve");
  filter.Wine.Vintage = 15;
  TBodrel result;
  EXPECT_EQ(IOBodrelSearch("", result, nullptr, filter, 0, SearchWholeFile, SearchWholeFile, SearchSourceBodrel), 1);
  EXPECT_EQ(filter.Wine.Names.Winery, "Back\\Slash & Co") << "the caller's names as given";
  // The same filter object is used again. Had the first search left an encoded name in it, this
  // one would encode it twice and miss record 3.
  EXPECT_EQ(IOBodrelFindNext("", result, nullptr, filter, 1, SearchWholeFile, SearchWholeFile, 0), 3)
      << "the resumed search still matches";
  EXPECT_THAT(OneAtATime(filter), ElementsAre(1, 3));
}

TEST_F(Search, BarcodeWithLeadingZeros) {
  TBodrel decoy = Wine("Hill", "Reserve", "Shiraz", 1, 10), wanted = Wine("Ridge", "Estate", "Merlot", 1, 10);
  // Contains 123 but is a different number, so a search for part of the text would stop at the
  // wrong record.
  decoy.Data.Barcode = "91234";
  wanted.Data.Barcode = "555,0123";
  OpenState(Cellar, {decoy, wanted});
  TWineFilter filter = BlankFilter;
  filter.Data.Barcode = "000123";
  TBodrel result;
  EXPECT_EQ(IOBodrelFindRecordByBarcode("", result, filter, SearchWholeFile, SearchSourceBodrel), 2);
  // The record holds a list, 555,0123. The result carries just the entry that matched, without its
  // leading zero.
  EXPECT_EQ(result.Data.Barcode, "123");
  EXPECT_EQ(result.Wine.Names.Winery, "Ridge");

  // Zeros in front are dropped from the number asked for, so 0555 finds the entry 555.
  EXPECT_EQ(IOBodrelLookupBarcode("", result, "0555"), 2);
  EXPECT_EQ(IOBodrelLookupBarcode("", result, "777"), 0);
  EXPECT_EQ(result, BlankBodrel);
  filter.Data.Barcode.clear();
  // An empty barcode finds nothing, rather than fitting the first record.
  EXPECT_EQ(IOBodrelFindRecordByBarcode("", result, filter, SearchWholeFile, SearchSourceBodrel), 0);
}

TEST_F(Search, TagWithLeadingZeros) {
  TBodrel decoy = Wine("Hill", "Reserve", "Shiraz", 2, 10), wanted = Wine("Ridge", "Estate", "Merlot", 3, 10);
  // Both tags contain a 7, but neither equals 7 once leading zeros are gone.
  decoy.Data.Tags = "70,17";
  wanted.Data.Tags = "1,17,007";
  OpenState(Cellar, {decoy, wanted});
  TWineFilter filter = BlankFilter;
  filter.Data.SelectedTag = "0007";
  TBodrel result;
  EXPECT_EQ(IOBodrelFindRecordByTag("", result, filter, SearchWholeFile, SearchSourceBodrel), 2);
  // The filter asked for 0007; the result gives the tag as the record spells it, at index 2 of its
  // list.
  EXPECT_EQ(result.Data.SelectedTag, "007");
  EXPECT_EQ(result.Data.SelectedBottle, 2);
  filter.Data.SelectedTag = "18";
  EXPECT_EQ(IOBodrelFindRecordByTag("", result, filter, SearchWholeFile, SearchSourceBodrel), 0);
}

TEST_F(Search, TransactionLogEntries) {
  OpenState(Cellar, {});
  // Same wine with a stock of 0, used as the other side of a log entry. Entries 1 and 3 hold it
  // with the two sides swapped.
  const TBodrel none = Wine("Hill", "Reserve", "Shiraz", 0, 10);
  LogWriteEntry(Cellar, Wine("Hill", "Reserve", "Shiraz", 2, 10), none, 0, "1 Mar 2021");
  LogWriteEntry(Cellar, Wine("Ridge", "Estate", "Merlot", 1, 10), Wine("Ridge", "Estate", "Merlot", 0, 10), 0,
                "2 Mar 2021");
  LogWriteEntry(Cellar, none, Wine("Hill", "Reserve", "Shiraz", 2, 10), 0, "3 Mar 2021");
  ASSERT_EQ(LogEntryCount(Cellar), 3);

  TWineFilter filter = NamesFilter("Hill");
  std::vector<std::string> dates;
  TBodrel result;
  IOBodrelFindNext(
      Cellar, result, [&](TBodrel& m) { dates.push_back(m.Data.DateAdded + "/" + m.Data.DateDroveled); }, filter,
      0, SearchWholeFile, SearchWholeFile, SearchSourceLog);
  // Only the two Hill entries are reported; the Ridge entry between them is passed over.
  EXPECT_EQ(dates.size(), 2u);

  // One at a time, each call goes on after the last entry found.
  filter = NamesFilter("Hill");
  std::vector<int> lines;
  for (int index = 0; (index = IOBodrelFindNext(Cellar, result, nullptr, filter, index, SearchWholeFile,
                                                 SearchWholeFile, SearchSourceLog)) > 0;) {
    lines.push_back(index);
    ASSERT_LT(lines.size(), 5u);
  }
  // The numbers returned are places in the log, not a count of matches, so the second Hill entry
  // is 3.
  EXPECT_THAT(lines, ElementsAre(1, 3));
}

TEST_F(Search, NoBodrelNoLog) {
  TWineFilter filter = BlankFilter;
  // Filled beforehand, so the check for a blank result proves that the failed search cleared it.
  TBodrel result = Wine("Hill", "Reserve", "Shiraz", 1, 10);
  EXPECT_EQ(IOBodrelFindNext(BodrelsFolder + "Missing.bxt", result, nullptr, filter, 0, SearchWholeFile,
                             SearchWholeFile, SearchSourceBodrel),
            0);
  EXPECT_EQ(result, BlankBodrel);
  EXPECT_EQ(IOBodrelSearch("", result, nullptr, filter, 0, SearchWholeFile, SearchWholeFile, SearchSourceBodrel), 0);
  EXPECT_EQ(IOBodrelFindNext("", result, nullptr, filter, 0, SearchWholeFile, SearchWholeFile, SearchSourceLog), 0);
}

// ---- Another bodrel file

class OtherBodrel : public Search {
 protected:
  void SetUp() override {
    Search::SetUp();
    Other = BodrelsFolder + "Other.bxt";
    // Cellar is written and opened first, as the tests check that it is still the open bodrel
    // after Other has been searched.
    BodrelTest::WriteBodrelFile(Cellar, IOBodrelHeaderLine("", ""), {StoredLine(Wine("Hill", "Reserve", "Shiraz", 1, 10), 1)});
    TBodrel work;
    ASSERT_TRUE(IOBodrelEnsureOpen(Cellar, work, false));
    BodrelFileName = Cellar;
  }
  void WriteOther(const std::string& accessHash) {
    TStrList lines;
    TBodrel wine = Wine("Ridge", "Estate", "Merlot", 2, 10);
    wine.RecordID = 1;
    const std::string line = IOBodrelRecordToCsvLine("", wine, RecordLineFieldIDs.data());
    // A protected line is scrambled with its record number and the access hash. The header below
    // must carry the same hash, or line and header would not belong together.
    lines.push_back(accessHash.empty() ? StrEncodeLine(line) : IOBodrelScrambleLine(1, line, accessHash));
    BodrelTest::WriteBodrelFile(Other, IOBodrelHeaderLine("", accessHash), lines);
  }
  // The other bodrel with access password "secret", given as a user gives
  // it one; not given yet in this run.
  void ProtectOther() {
    // The password is set the way a user would do it: open the plain file, set the password, save.
    // Opening Cellar again makes it the open bodrel for the test.
    WriteOther("");
    ASSERT_TRUE(BodrelUserOpenBodrel(Other));
    ASSERT_TRUE(IOBodrelSetAccessPassword("secret"));
    ASSERT_TRUE(IOBodrelSave(true));
    ASSERT_TRUE(BodrelUserOpenBodrel(Cellar));
    // Without this the key given while setting the password would still be known, and the question
    // the tests wait for would not come.
    IOBodrelForgetAccessKeys();
  }
  std::string Other;
};

TEST_F(OtherBodrel, IsSearchedByName) {
  WriteOther("");
  TWineFilter filter = BlankFilter;
  TBodrel result;
  EXPECT_EQ(IOBodrelFindNext(Other, result, nullptr, filter, 0, SearchWholeFile, SearchWholeFile, 0), 1);
  EXPECT_EQ(result.Wine.Names.Winery, "Ridge");
}

TEST_F(OtherBodrel, WithAnAccessPasswordOnlyWhenItIsGiven) {
  ProtectOther();
  TWineFilter filter = BlankFilter;
  TBodrel result;
  Dialogs().Expect("Access to Other.bxt is protected by a password", mrCancel, false, "");
  // Cancelling takes the same path as a wrong password, so this message follows the question here
  // too.
  Dialogs().Expect("Sorry - the password you entered does not match", mrOk);
  EXPECT_EQ(IOBodrelFindNext(Other, result, nullptr, filter, 0, SearchWholeFile, SearchWholeFile, 0), 0)
      << "no password given";
  EXPECT_TRUE(IOBodrelSameFile(OpenBodrelFile, Cellar)) << "the open bodrel stays open";

  Dialogs().Expect("Access to Other.bxt is protected by a password", mrOk, false, "wrong");
  Dialogs().Expect("Sorry - the password you entered does not match", mrOk);
  EXPECT_EQ(IOBodrelFindNext(Other, result, nullptr, filter, 0, SearchWholeFile, SearchWholeFile, 0), 0);
  EXPECT_TRUE(IOBodrelSameFile(OpenBodrelFile, Cellar));

  Dialogs().Expect("Access to Other.bxt is protected by a password", mrOk, false, "secret");
  EXPECT_EQ(IOBodrelFindNext(Other, result, nullptr, filter, 0, SearchWholeFile, SearchWholeFile, 0), 1);
  EXPECT_EQ(result.Wine.Names.Winery, "Ridge");

  // Once given, the password is not asked again in this run.
  const int before = int(Dialogs().Shown.size());
  // Opening a bodrel again must not drop the password already given for another one.
  ASSERT_TRUE(BodrelUserOpenBodrel(Cellar));
  EXPECT_EQ(IOBodrelFindNext(Other, result, nullptr, filter, 0, SearchWholeFile, SearchWholeFile, 0), 1);
  // The script holds no further answers, and the unchanged number of dialogs shows that no
  // question came up.
  EXPECT_EQ(int(Dialogs().Shown.size()), before);
}

TEST_F(OtherBodrel, AFillThatMustNotAskAgainIsRefusedQuietly) {
  ProtectOther();
  // A question asked again would find no answer in the script.
  Dialogs().Expect("Access to Other.bxt is protected by a password", mrCancel, false, "");
  Dialogs().Expect("Sorry - the password you entered does not match", mrOk);
  // The first call asks once and is refused. The three calls after it pass the same false flag and
  // must return null without a question, as for a fill that runs on each keystroke.
  EXPECT_EQ(IOBodrelCopyOf(Other, false), nullptr);
  for (int keystroke = 0; keystroke < 3; ++keystroke) EXPECT_EQ(IOBodrelCopyOf(Other, false), nullptr);

  // A search asks again; the password given, the copy holds the records.
  Dialogs().Expect("Access to Other.bxt is protected by a password", mrOk, false, "secret");
  // Without the flag the copy may ask again, so an earlier refusal does not bar a later search.
  const std::shared_ptr<const TBodrelCopy> copy = IOBodrelCopyOf(Other);
  ASSERT_NE(copy, nullptr);
  ASSERT_EQ(copy->RecordCount(), 1);
  TBodrel wine;
  IOBodrelCopyRecord(*copy, 1, wine);
  EXPECT_EQ(wine.Wine.Names.Winery, "Ridge");
  // The same pointer comes back, so the file is not read a second time while it is unchanged.
  EXPECT_EQ(IOBodrelCopyOf(Other, false), copy) << "kept while the file stays the same";
  EXPECT_TRUE(IOBodrelSameFile(OpenBodrelFile, Cellar));
}

TEST_F(OtherBodrel, IsReadWithoutClosingTheOpenBodrelAndAfterAChangeReadAgain) {
  WriteOther("");
  // A change of the open bodrel that an open of another file would save
  // and whose undo step it would drop.
  TBodrel changed = Wine("Hill", "Reserve", "Shiraz", 1, 10);
  changed.Data.Qty = 7;
  UndoRegisterSave("", changed, 1);
  // Kept for comparison, since the search must leave the undo step as it is.
  const TUndoStep undo = UndoStep;
  // A change waiting to be saved. Number 1 must still be there after the search, which shows that
  // the open bodrel was neither saved nor closed.
  PendingRecord = TPendingRecord{1, Cellar, changed};
  TWineFilter filter = BlankFilter;
  TBodrel result;
  // The assignment inside the call puts a fresh filter in place for each search and passes that
  // same object on.
  EXPECT_EQ(IOBodrelFindNext(Other, result, nullptr, filter = NamesFilter("Ridge"), 0, SearchWholeFile,
                             SearchWholeFile, SearchSourceBodrel),
            1);
  EXPECT_EQ(result.Wine.Names.Label, "Estate");
  EXPECT_TRUE(IOBodrelSameFile(OpenBodrelFile, Cellar));
  EXPECT_EQ(UndoStep.Kind, undo.Kind);
  EXPECT_EQ(PendingRecord.Number, 1);
  EXPECT_FALSE(FileExists(FileNameReplaceExt(Other, ".lok"))) << "the other file is not locked";

  // The file replaced by another: the next search reads the new one.
  TBodrel other = Wine("Ridge", "Summit", "Merlot", 2, 10);
  other.RecordID = 1;
  BodrelTest::WriteBodrelFile(Other, IOBodrelHeaderLine("", ""), {StoredLine(other, 1)});
  EXPECT_EQ(IOBodrelFindNext(Other, result, nullptr, filter = NamesFilter("Ridge"), 0, SearchWholeFile,
                             SearchWholeFile, SearchSourceBodrel),
            1);
  EXPECT_EQ(result.Wine.Names.Label, "Summit");
}

TEST_F(OtherBodrel, ThatIsMissingOrNoBodrelFindsNothingAndSaysNothing) {
  FileDeleteIfExists(Other);
  TWineFilter filter = BlankFilter;
  // Counted before the two searches, so that a message from either of them shows up.
  const size_t dialogs = Dialogs().Shown.size();
  TBodrel result;
  EXPECT_EQ(IOBodrelFindNext(Other, result, nullptr, filter, 0, SearchWholeFile, SearchWholeFile, 0), 0);
  // The file exists but does not begin like a bodrel. The search must treat it as it treats a
  // missing one: return 0 and show no message.
  WriteFile(Other, std::string("\x01\x02 not a bodrel\r\nEOF\r\n"));
  EXPECT_EQ(IOBodrelFindNext(Other, result, nullptr, filter, 0, SearchWholeFile, SearchWholeFile, 0), 0);
  EXPECT_EQ(Dialogs().Shown.size(), dialogs);
  EXPECT_TRUE(IOBodrelSameFile(OpenBodrelFile, Cellar));
}

// A wine without a barcode takes the one its namesake carries in the
// alternate bodrel, named as the setting names it: without its folder.
TEST_F(OtherBodrel, GivesABarcodeToAWineWithoutOne) {
  TBodrel wine = Wine("Ridge", "Estate", "Merlot", 2, 10);
  wine.RecordID = 1;
  // Stored in the alternate file alone, so the barcode checked at the end can have come from
  // nowhere else.
  wine.Data.Barcode = "9312345678907";
  BodrelTest::WriteBodrelFile(Other, IOBodrelHeaderLine("", ""), {StoredLine(wine, 1)});
  AlternateBodrelEnabled = "Y";
  AlternateBodrel = "Other.bxt";
  TBodrel added = Wine("Ridge", "Estate", "Merlot", 1, 10);
  added.Data.Barcode.clear();
  IOBodrelFindBarcode(std::string(), added);
  EXPECT_EQ(added.Data.Barcode, "9312345678907");
  // The lookup reads the alternate file on the side, and Cellar stays the open bodrel.
  EXPECT_TRUE(IOBodrelSameFile(OpenBodrelFile, Cellar));
}

}  // namespace
}  // namespace drovel::test
