// The record search over a small generated guide, read through the
// search's guide reader: where a search of a named wine begins, the
// vintages of a wine, the estimate means, the exact lookup and the guide
// wine of a scanned barcode.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "common/SettingsReference.h"
#include "RulesFixture.h"
#include "common/Usefull.h"

namespace drovel::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A guide of a few wines, sorted by winery. Each vintage run is a vintage
// year byte, a peak year byte and a merit.
class TFakeGuide : public TSearchGuideReader {
 public:
  // Year bytes count from 2000, so a run of 10, 16, 84 is the 2010 vintage with its peak in 2016
  // and merit 84. Barcode may hold several codes parted by commas, and their order matters to the
  // barcode tests.
  struct TWine {
    std::string Winery, Label, Variety;
    std::vector<std::array<int, 3>> Runs;
    float Value = 0;
    std::string Barcode{};
    uint32_t ID = 0;
  };

  // A wine's record number is its place in the order of adding, counted from 1. The three name
  // lists take each new name at first use, so their order, and with it the winery and label
  // numbers, follows the records too.
  void Add(TWine wine) {
    wines_.push_back(std::move(wine));
    // The wine has been moved from by now, so the names are taken from the stored copy.
    for (auto [list, name] : {std::pair{&wineries_, wines_.back().Winery}, std::pair{&labels_, wines_.back().Label},
                              std::pair{&varieties_, wines_.back().Variety}}) {
      if (std::find(list->begin(), list->end(), name) == list->end()) list->push_back(name);
    }
  }
  // The records read, in order.
  std::vector<int> Read;

  int RecordCount() override { return int(wines_.size()); }
  void RecordToBodrel(int n, TBodrel& record) override {
    // The number is noted before the range check, so a read outside the guide is noted too and
    // gives a blank record.
    Read.push_back(n);
    record = BlankBodrel;
    if (n < 1 || n > RecordCount()) return;
    const TWine& w = wines_[size_t(n - 1)];
    record.Wine.Names = {w.Winery, w.Label, w.Variety, "USA Napa"};
    record.Wine.WineryNumber = uint16_t(Position(wineries_, w.Winery));
    record.Wine.LabelNumber = uint16_t(Position(labels_, w.Label));
    // The record number is kept here so that ReadVintageRun can find the wine again from the
    // record alone.
    record.Wine.VintageMapIndex = n;
    record.Wine.VintageCount = uint8_t(w.Runs.size());
    record.Wine.TypeBits = TypeRed;
    record.Wine.RefRating = 100;
    record.Wine.Value = w.Value;
    record.Wine.DrovelID = w.ID;
    record.Data.Barcode = w.Barcode;
    // A fresh record shows its last run, which for Hill is 2013. A wine without runs keeps the
    // blank vintage.
    if (!w.Runs.empty()) ReadVintageRun(record.Wine, int(w.Runs.size()) - 1);
  }
  // The step counts from 0, and neither it nor the map index is checked, so the wine must come
  // from RecordToBodrel. Only the vintage, peak and merit change.
  void ReadVintageRun(TWinedata& wine, int step) override {
    const auto& runs = wines_[size_t(wine.VintageMapIndex - 1)].Runs;
    const auto& run = runs[size_t(step)];
    wine.Vintage = int8_t(run[0]);
    wine.Best = int8_t(run[1]);
    wine.Merit = int8_t(run[2]);
  }
  int IndexOfWineID(uint32_t id) override {
    for (size_t i = 0; i < wines_.size(); ++i) {
      if (wines_[i].ID == id) return int(i) + 1;
    }
    // A missing id gives -1, while the searches for a first record give 0.
    return -1;
  }
  const TStrList& WineryNames() override { return wineries_; }
  bool WineryExists(const std::string& winery) override { return Position(wineries_, winery) >= 0; }
  int FirstRecordOfWinery(int number) override {
    return First([&](const TWine& w) { return number >= 0 && size_t(number) < wineries_.size() && w.Winery == wineries_[size_t(number)]; });
  }
  // This takes the first record whose label number is at least the one given. In the standard
  // guide Old is 0, Young 1, Reserve 2 and Estate 3, so 3 gives record 4.
  int FirstRecordFromLabel(int number) override {
    return First([&](const TWine& w) { return Position(labels_, w.Label) >= number; });
  }
  const TStrList& LabelNames() override { return labels_; }
  const TStrList& VarietyNames() override { return varieties_; }
  // The result is the record before the first winery at or past the letter, and a search goes on
  // from the next one. For "Smith" the first such record is 7, so this gives 6. The outer max
  // keeps a letter past the last winery at 0 instead of -1.
  int FirstIndexOfLetter(const std::string& winery) override {
    if (winery.empty()) return 0;
    // A name starting with a character below "A", such as a digit, is treated as starting with
    // "A".
    const char letter = std::max('A', CharUpper1252(winery[0]));
    return std::max(0, First([&](const TWine& w) { return CharUpper1252(w.Winery[0]) >= letter; }) - 1);
  }

 private:
  // Places count from 0 with -1 for a missing name, and case is ignored; First below counts
  // records from 1 with 0 for none.
  static int Position(const TStrList& list, const std::string& name) {
    for (size_t i = 0; i < list.size(); ++i) {
      if (StrSameText(list[i], name)) return int(i);
    }
    return -1;
  }
  template <typename Pred>
  int First(Pred pred) const {
    for (size_t i = 0; i < wines_.size(); ++i) {
      if (pred(wines_[i])) return int(i) + 1;
    }
    return 0;
  }
  std::vector<TWine> wines_;
  TStrList wineries_, labels_, varieties_;
};

class GuideSearch : public RulesTest {
 protected:
  void SetUp() override {
    RulesTest::SetUp();
    UserCountry = "USA";
    guide_ = std::make_shared<TFakeGuide>();
    // The fake takes its place after the base SetUp, so it is the reader in use whatever that step
    // installed. The fixture keeps its own share, so Guide() works even when a test resets the
    // global.
    SearchGuideReader = guide_;
  }
  TFakeGuide& Guide() { return *guide_; }

  // Alpha, Beta, Cedar Reserve, Cedar Estate, Delta (id 505), Hill Reserve
  // (vintages 2010 to 2013), Smithson Reserve, Smith Reserve.
  void Standard() {
    Guide().Add({"Alpha", "Old", "Merlot", {{10, 16, 84}}, 10});
    Guide().Add({"Beta", "Young", "Merlot", {{10, 18, 86}}, 20});
    Guide().Add({"Cedar", "Reserve", "Merlot", {{12, 17, 90}}, 31});
    Guide().Add({"Cedar", "Estate", "Shiraz", {{11, 15, 88}}, 12});
    // Delta has no runs and is the only wine with an id.
    Guide().Add({"Delta", "Estate", "Cabernet", {}, 14, "", 505});
    Guide().Add({"Hill", "Reserve", "Shiraz", {{10, 15, 85}, {11, 16, 86}, {12, 17, 87}, {13, 18, 88}}, 25, "111,222"});
    // Smithson stands before Smith, so a lookup that accepted a winery merely beginning with
    // "Smith" would stop at record 7 instead of 8.
    Guide().Add({"Smithson", "Reserve", "Shiraz", {{12, 18, 88}}, 30});
    Guide().Add({"Smith", "Reserve", "Shiraz", {{12, 18, 88}}, 30});
  }

 private:
  std::shared_ptr<TFakeGuide> guide_;
};

TEST_F(GuideSearch, NamedWineryStartsAtItsFirstRecord) {
  Standard();
  TBodrel result;
  EXPECT_EQ(First(Named("cedar"), result), 3);
  EXPECT_EQ(Guide().Read.front(), 3);
  EXPECT_EQ(result.Wine.Names.Label, "Reserve");
  EXPECT_EQ(result.Data.CountryCode, "USA");
}

TEST_F(GuideSearch, WineryFoundInTheLabelList) {
  Standard();
  TBodrel result;
  // No winery is called Estate, so the search turns to the label list, where Estate is number 3.
  EXPECT_EQ(First(Named("Estate"), result), 4);
  EXPECT_EQ(Guide().Read.front(), 4) << "the first record whose label is at least Estate's";
}

// A winery sought alone is not sought in the labels as well.
TEST_F(GuideSearch, AWinerySoughtAloneIsNotFoundInALabel) {
  Standard();
  // The filter is passed by value, so whatever a search writes into it does not reach the next
  // one.
  const auto found = [](TWineFilter filter) {
    std::vector<std::string> wines;
    TBodrel result;
    IOBodrelFindNext(
        "", result, [&](TBodrel& m) { wines.push_back(m.Wine.Names.Winery + " " + m.Wine.Names.Label); }, filter, 0,
        SearchWholeFile, 1, SearchSourceGuide);
    return wines;
  };
  TWineFilter filter = Named("ta");  // Beta, Delta, and the label Estate
  EXPECT_THAT(found(filter), ElementsAre("Beta Young", "Cedar Estate", "Delta Estate"));
  filter.Data.FilterFlags = FilterWineryAlone;
  // Cedar Estate matched by its label alone and drops out; Delta Estate stays because "ta" is in
  // its winery.
  EXPECT_THAT(found(filter), ElementsAre("Beta Young", "Delta Estate"));
  filter.Wine.Names.Winery = "Estate";
  TBodrel result;
  EXPECT_EQ(First(filter, result), 0);
  EXPECT_TRUE(found(filter).empty());
}

TEST_F(GuideSearch, UnknownWineryReadsNothing) {
  Standard();
  TBodrel result = BlankBodrel;
  // This mark makes the result differ from a blank record, so the last check shows that a failed
  // search clears it.
  result.RecordID = 9;
  EXPECT_EQ(First(Named("Zed"), result), 0);
  EXPECT_THAT(Guide().Read, IsEmpty());
  EXPECT_EQ(result, BlankBodrel);
}

TEST_F(GuideSearch, WineGuideIdStartsAtItsRecord) {
  Standard();
  TWineFilter filter = Named("Delta");
  filter.Wine.DrovelID = 505;
  TBodrel result;
  EXPECT_EQ(First(filter, result), 5);
  EXPECT_EQ(Guide().Read.front(), 5);
}

TEST_F(GuideSearch, MostRecentVintagesAreVisited) {
  Standard();
  // The count picks the latest vintages, but they are still reported from oldest to newest: 2
  // gives 2012, then 2013.
  EXPECT_THAT(ReportedVintages(Named("Hill"), 1), ElementsAre(2013));
  EXPECT_THAT(ReportedVintages(Named("Hill"), 2), ElementsAre(2012, 2013));
  EXPECT_THAT(ReportedVintages(Named("Hill"), SearchWholeFile), ElementsAre(2010, 2011, 2012, 2013));
  TWineFilter vintage = Named("Hill");
  vintage.Wine.Vintage = 11;
  EXPECT_THAT(ReportedVintages(vintage, 1), ElementsAre(2010, 2011, 2012, 2013))
      << "a named wine's vintage condition is dropped and every vintage shown";
}

TEST_F(GuideSearch, VintagesOneAtATime) {
  Standard();
  TWineFilter filter = Named("Hill", "Reserve");
  std::vector<int> years;
  TBodrel result;
  // Each round passes the last index back in. Record 6 is returned once for each of its four
  // vintages, and then 0 ends the loop.
  for (int index = 0; (index = IOBodrelFindNext("", result, nullptr, filter, index, SearchWholeFile, SearchWholeFile,
                                                 SearchSourceGuide)) > 0;) {
    EXPECT_EQ(index, 6);
    years.push_back(IOBodrelByteToYear(result.Wine.Vintage));
    // This stops the test if the search never reports its end.
    ASSERT_LT(years.size(), 10u);
  }
  EXPECT_THAT(years, ElementsAre(2010, 2011, 2012, 2013));
  filter = Named("Hill", "Reserve");
  filter.Wine.Vintage = 12;
  EXPECT_EQ(First(filter, result), 6);
  EXPECT_EQ(result.Wine.Best, 17);
  EXPECT_EQ(result.Wine.Merit, 87);
}

TEST_F(GuideSearch, EstimateMeansHalvesToEven) {
  Standard();
  TWineFilter filter = BlankFilter;
  filter.Wine.Names.Variety = "Merlot";
  TBodrel result;
  // An estimate returns 0 even when wines match; its means are written into the filter, and the
  // number of wines is asked for separately.
  EXPECT_EQ(IOBodrelFindNext("", result, nullptr, filter, 0, 0, SearchWholeFile, SearchSourceEstimate), 0);
  EXPECT_FLOAT_EQ(filter.Wine.Value, 20);  // 20.33
  EXPECT_EQ(filter.Wine.Merit, 87);        // 86.67
  EXPECT_EQ(filter.Wine.RefRating, 87);
  // Best holds a number of years here, not a year: the mean time from vintage to peak, 19 / 3 =
  // 6.33, rounded to 6.
  EXPECT_EQ(filter.Wine.Best, 6);  // spans 6, 8, 5
  EXPECT_EQ(IOBodrelEstimateMatchCount(), 3);

  filter = BlankFilter;
  filter.Wine.Names.Variety = "Merlot";
  filter.Wine.Names.Label = "Young";
  IOBodrelFindNext("", result, nullptr, filter, 0, 0, SearchWholeFile, SearchSourceEstimate);
  EXPECT_FLOAT_EQ(filter.Wine.Value, 0) << "one wine is no mean";
  EXPECT_EQ(filter.Wine.Best, YearByteNone);
  EXPECT_EQ(IOBodrelEstimateMatchCount(), 1);

  // Beta and Zeta put all three means on a half. Rounding halves up would give 21 for the value,
  // so that check tells the two rules apart.
  Guide().Add({"Zeta", "Young", "Merlot", {{10, 17, 85}}, 21});  // values 20 and 21, spans 8 and 7
  filter = BlankFilter;
  filter.Wine.Names.Label = "Young";
  IOBodrelFindNext("", result, nullptr, filter, 0, 0, SearchWholeFile, SearchSourceEstimate);
  EXPECT_FLOAT_EQ(filter.Wine.Value, 20) << "20.5 to the even 20";
  EXPECT_EQ(filter.Wine.Best, 8) << "7.5 to the even 8";
  EXPECT_EQ(filter.Wine.Merit, 86) << "85.5 to the even 86";
}

TEST_F(GuideSearch, GuideEstimateOfTheStorageLayer) {
  Standard();
  TWineFilter filter = BlankFilter;
  filter.Wine.Names.Variety = "Merlot";
  filter.Wine.Vintage = 15;  // no Merlot of 2015: the estimate takes every vintage
  const TGuideEstimate estimate = IOBodrelGuideEstimate(filter, false);
  // The peak is the filter's vintage plus the mean span: 15 + 6 = 21.
  EXPECT_EQ(estimate.Peak, 21);
  EXPECT_FLOAT_EQ(estimate.Value, 20);
  EXPECT_EQ(estimate.Count, 3);
}

TEST_F(GuideSearch, LookupNeedsTheExactWine) {
  Standard();
  TBodrel result;
  TWineFilter filter = Named("Smith", "Reserve");
  EXPECT_EQ(IOBodrelSearch("", result, nullptr, filter, 0, SearchWholeFile, 1, SearchSourceGuide), 8);
  EXPECT_EQ(Guide().Read.front(), 7) << "from the winery's letter on";

  // The reads of the successful lookup are dropped, so the empty list below speaks for the three
  // misses alone.
  Guide().Read.clear();
  filter = Named("Nobody");
  EXPECT_EQ(IOBodrelSearch("", result, nullptr, filter, 0, SearchWholeFile, 1, SearchSourceGuide), 0);
  filter = Named("Hill", "Unknown Label");
  EXPECT_EQ(IOBodrelSearch("", result, nullptr, filter, 0, SearchWholeFile, 1, SearchSourceGuide), 0);
  filter = Named("Hill", "Reserve");
  filter.Wine.Names.Variety = "Pinot";
  EXPECT_EQ(IOBodrelSearch("", result, nullptr, filter, 0, SearchWholeFile, 1, SearchSourceGuide), 0);
  EXPECT_THAT(Guide().Read, IsEmpty()) << "names the guide does not know are not searched for";
  // The result last held the Smith wine found above, so a blank one shows that a miss clears it.
  EXPECT_EQ(result, BlankBodrel);
}

TEST_F(GuideSearch, GuideWineOfAScannedBarcode) {
  Standard();
  TBodrel record = BlankBodrel;
  record.Wine.Names = {"Hill", "Reserve", "Shiraz", ""};
  record.Wine.Vintage = 12;
  EXPECT_EQ(IOBodrelGuideMatchForBarcode("", record, "111"), 6);
  EXPECT_EQ(record.Data.Barcode, "111");
  EXPECT_EQ(IOBodrelByteToYear(record.Wine.Vintage), 2012) << "the first barcode: the record's vintage";
  EXPECT_EQ(record.Wine.Best, 17);

  record.Wine.Vintage = 12;
  EXPECT_EQ(IOBodrelGuideMatchForBarcode("", record, "222"), 6);
  // With no vintage asked for, the wine's first run is taken, though the record said 2012.
  EXPECT_EQ(IOBodrelByteToYear(record.Wine.Vintage), 2010) << "a later barcode: any vintage";
}

TEST_F(GuideSearch, AMissKeepsTheScannedWine) {
  Standard();
  TBodrel record = BlankBodrel;
  record.Wine.Names = {"Nowhere", "Cuvee", "Shiraz", "USA Napa"};
  record.Wine.Vintage = 14;
  record.Wine.Value = 9;
  // Neither the names nor the barcode is in the guide. The scanned barcode is still stored in the
  // record, while the names, vintage and value checked below stay as they were.
  EXPECT_EQ(IOBodrelGuideMatchForBarcode("", record, "333"), 0);
  EXPECT_EQ(record.Data.Barcode, "333");
  EXPECT_EQ(record.Wine.Names.Winery, "Nowhere");
  EXPECT_EQ(record.Wine.Vintage, 14);
  EXPECT_FLOAT_EQ(record.Wine.Value, 9);
}

TEST_F(GuideSearch, BarcodeLookupEndsInTheGuide) {
  Standard();
  TBodrel result;
  // The leading zeros are dropped before the search, and the result holds the one code that
  // matched, not Hill's whole list.
  EXPECT_EQ(IOBodrelLookupBarcode("", result, "000222"), 6);
  EXPECT_EQ(result.Data.Barcode, "222");
  EXPECT_EQ(result.Wine.Names.Winery, "Hill");
}

TEST_F(GuideSearch, WithoutAReaderTheGuideHasNothing) {
  Standard();
  // Both kinds of search must take an empty reader as a guide without wines and return 0.
  SearchGuideReader.reset();
  TBodrel result;
  EXPECT_EQ(First(Named("Hill"), result), 0);
  TWineFilter filter = Named("Hill", "Reserve");
  EXPECT_EQ(IOBodrelSearch("", result, nullptr, filter, 0, SearchWholeFile, 1, SearchSourceGuide), 0);
}

}  // namespace
}  // namespace drovel::test
