// The record search over a small generated guide held in real reference
// files, read through the reader that the rules' start-up installs: where
// a search of a named wine begins, the vintages of a wine, the estimate
// means from the guide's value estimates, the guide wine of a scanned
// barcode and the exact access of the consensus lookup.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "../guide/GuideFixture.h"
#include "ForwardingGuideReader.h"
#include "RulesFixture.h"
#include "common/GuideSlots.h"
#include "guide/RefFind.h"
#include "guide/RefLists.h"
#include "guide/RefValue.h"

namespace drovel::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The installed reader, noting the records it reads. It does not tell
// the numbers of a record's names, so every record the search looks at is
// read whole, and noted.
class TNotingReader : public TForwardingGuideReader {
 public:
  using TForwardingGuideReader::TForwardingGuideReader;
  std::vector<int> Read;

  void RecordToBodrel(int n, TBodrel& record) override {
    Read.push_back(n);
    TForwardingGuideReader::RecordToBodrel(n, record);
  }
  bool NameNumbers(int, TNameNumbers&) override { return false; }
};

class GuideReader : public RulesTest, public MadeGuides {
 protected:
  // Records in the guide's order: 1 Alder Hill, 2 Beta Ridge, 3 Cedar
  // Creek Estate, 4 Cedar Creek Reserve, 5 Hill Crest (2010 to 2013), 6
  // Smith, 7 Smithson. Labels by first use: Old Vine 1, Young 2, Estate 3,
  // Reserve 4.
  void SetUp() override {
    RulesTest::SetUp();
    WriteFiles(guidegen::SharedFiles());
    IniLoadCountryTable();
    UserCountry = "USA";
    WriteHandGuide("USA", {
                              {"Alder Hill", "Old Vine", "Merlot", {}, "", {{2010, 2016, 84, 80}}, TypeRed, 10},
                              {"Beta Ridge", "Young", "Merlot", {}, "", {{2010, 2018, 86, 80}}, TypeRed, 20},
                              {"Cedar Creek", "Reserve", "Merlot", {}, "", {{2012, 2017, 90, 88}}, TypeRed, 31},
                              {"Cedar Creek", "Estate", "Shiraz", {}, "", {{2011, 2015, 88, 85}}, TypeRed, 12},
                              {"Hill Crest",
                               "Reserve",
                               "Shiraz",
                               {"0111111111111,222222222222"},
                               "1,2,3,2,1",
                               {{2010, 2015, 85, 80}, {2011, 2016, 86, 81}, {2012, 2017, 87, 82}, {2013, 2018, 88, 83}},
                               TypeRed,
                               25},
                              {"Smith", "Reserve", "Shiraz", {}, "", {{2012, 2018, 88, 84}}, TypeRed, 30},
                              {"Smithson", "Reserve", "Shiraz", {}, "", {{2012, 2018, 89, 84}}, TypeRed, 30},
                          });
    noting_ = std::make_shared<TNotingReader>(SearchGuideReader);
  }
  void TearDown() override {
    ExchangeRate = 1.0;
    Valuation = TValuation{};
    RulesTest::TearDown();
  }

  // Searches through the noting reader.
  std::vector<int>& Noted() {
    SearchGuideReader = noting_;
    return noting_->Read;
  }
  static TBodrel Wine(const std::string& winery, const std::string& label, const std::string& variety, int year) {
    TBodrel record = BlankBodrel;
    record.Wine.Names = {winery, label, variety, ""};
    record.Wine.Vintage = int8_t(year - 2000);
    record.Data.CountryCode = "USA";
    return record;
  }

 private:
  std::shared_ptr<TNotingReader> noting_;
};

TEST_F(GuideReader, ReadsWhicheverGuideIsLoaded) {
  TSearchGuideReader& reader = *SearchGuideReader;
  ASSERT_EQ(reader.RecordCount(), 7);
  TBodrel record;
  reader.RecordToBodrel(4, record);
  EXPECT_EQ(record.Wine.Names.Label, "Reserve");
  EXPECT_EQ(IOBodrelByteToYear(record.Wine.Vintage), 2012);
  EXPECT_EQ(reader.IndexOfWineID(GuideWine(5).Wine.DrovelID), 5);
  const int cedar = RefWineryIndex("Cedar Creek");
  EXPECT_EQ(reader.WineryNames()[size_t(cedar)], "Cedar Creek");
  EXPECT_TRUE(reader.WineryExists("cedar creek"));
  EXPECT_EQ(reader.FirstRecordOfWinery(cedar), 3);
  EXPECT_EQ(reader.FirstRecordOfWinery(99), 0);
  EXPECT_EQ(reader.LabelNames()[4], "Reserve");
  EXPECT_EQ(reader.FirstRecordFromLabel(4), 4);
  EXPECT_EQ(reader.FirstRecordFromLabel(9), 0);
  EXPECT_EQ(reader.FirstIndexOfLetter("smith"), 5);

  // Another country's guide takes the loaded one's place: the same reader
  // reads it.
  WriteHandGuide("NZ", {{"Kauri Bay", "Cove", "Pinot Noir"}});
  EXPECT_EQ(reader.RecordCount(), 1);
  reader.RecordToBodrel(1, record);
  EXPECT_EQ(record.Wine.Names.Winery, "Kauri Bay");
  EXPECT_FALSE(reader.WineryExists("Cedar Creek"));
  TBodrel result;
  EXPECT_EQ(First(Named("Kauri"), result), 1);
  EXPECT_EQ(First(Named("Cedar Creek"), result), 0);
}

TEST_F(GuideReader, ANamedWineryStartsAtItsFirstRecord) {
  const std::vector<int>& read = Noted();
  TBodrel result;
  EXPECT_EQ(First(Named("cedar creek"), result), 3);
  ASSERT_FALSE(read.empty());
  EXPECT_EQ(read.front(), 3);
  EXPECT_EQ(result.Wine.Names.Label, "Estate");
  EXPECT_EQ(result.Data.CountryCode, "USA");
}

TEST_F(GuideReader, AWineryFoundInTheLabelListStartsAtTheLabel) {
  const std::vector<int>& read = Noted();
  TBodrel result;
  EXPECT_EQ(First(Named("Reserve"), result), 4);
  ASSERT_FALSE(read.empty());
  EXPECT_EQ(read.front(), 4) << "the first record whose label is at least Reserve's";
}

TEST_F(GuideReader, AnUnknownWineryReadsNothing) {
  const std::vector<int>& read = Noted();
  TBodrel result = BlankBodrel;
  result.RecordID = 9;
  EXPECT_EQ(First(Named("Zed"), result), 0);
  EXPECT_THAT(read, IsEmpty());
  EXPECT_EQ(result, BlankBodrel);
}

TEST_F(GuideReader, VintagesOfAWine) {
  EXPECT_THAT(ReportedVintages(Named("Hill Crest"), 1), ElementsAre(2013));
  EXPECT_THAT(ReportedVintages(Named("Hill Crest"), 2), ElementsAre(2012, 2013));
  EXPECT_THAT(ReportedVintages(Named("Hill Crest"), SearchWholeFile), ElementsAre(2010, 2011, 2012, 2013));
  TWineFilter filter = Named("Hill Crest", "Reserve");
  filter.Wine.Vintage = 11;
  TBodrel result;
  EXPECT_EQ(First(filter, result, SearchWholeFile), 5);
  EXPECT_EQ(IOBodrelByteToYear(result.Wine.Vintage), 2011);
  EXPECT_EQ(IOBodrelByteToYear(result.Wine.Best), 2016);
  EXPECT_EQ(result.Wine.Merit, 86);
}

// The means of the Merlots (records 1, 2 and 4) take each wine's estimated
// value today in the guide's currency, rounded half to even.
TEST_F(GuideReader, EstimateMeansTakeTheGuidesValueEstimates) {
  ExchangeRate = 0.5;
  Valuation.Inflation = 0.1;  // two years since the guide's
  double sum = 0, merit = 0;
  for (int n : {1, 2, 4}) {
    const TBodrel wine = GuideWine(n);
    sum += double(RefEstimateRecordValue(wine, true)) * ExchangeRate;
    merit += wine.Wine.Merit;
  }
  ASSERT_NE(std::nearbyint(sum / 3), std::nearbyint((10 + 20 + 31) / 3.0 * ExchangeRate))
      << "the estimates differ from the stored values";
  TWineFilter filter = BlankFilter;
  filter.Wine.Names.Variety = "Merlot";
  TBodrel result;
  EXPECT_EQ(IOBodrelFindNext("", result, nullptr, filter, 0, 0, SearchWholeFile, SearchSourceEstimate), 0);
  EXPECT_FLOAT_EQ(filter.Wine.Value, float(std::nearbyint(sum / 3)));
  EXPECT_EQ(filter.Wine.Merit, int(std::nearbyint(merit / 3)));
  EXPECT_EQ(IOBodrelEstimateMatchCount(), 3);
}

TEST_F(GuideReader, LookupNeedsTheExactWine) {
  TBodrel result;
  TWineFilter filter = Named("Smith", "Reserve");
  EXPECT_EQ(IOBodrelSearch("", result, nullptr, filter, 0, SearchWholeFile, 1, SearchSourceGuide), 6);
  filter = Named("Smithso", "Reserve");
  EXPECT_EQ(IOBodrelSearch("", result, nullptr, filter, 0, SearchWholeFile, 1, SearchSourceGuide), 0)
      << "not a guide winery";
  filter = Named("Hill Crest", "Reserve");
  filter.Wine.Names.Variety = "Pinot";
  EXPECT_EQ(IOBodrelSearch("", result, nullptr, filter, 0, SearchWholeFile, 1, SearchSourceGuide), 0);
  EXPECT_EQ(result, BlankBodrel);
}

TEST_F(GuideReader, GuideWineOfAScannedBarcode) {
  TBodrel record = Wine("Hill Crest", "Reserve", "Shiraz", 2012);
  EXPECT_EQ(IOBodrelGuideMatchForBarcode("", record, "111111111111"), 5);
  EXPECT_EQ(record.Data.Barcode, "111111111111");
  EXPECT_EQ(IOBodrelByteToYear(record.Wine.Vintage), 2012) << "the first barcode: the record's vintage";
  EXPECT_EQ(IOBodrelByteToYear(record.Wine.Best), 2017);
  EXPECT_EQ(record.Wine.Merit, 87);

  record = Wine("Hill Crest", "Reserve", "Shiraz", 2012);
  EXPECT_EQ(IOBodrelGuideMatchForBarcode("", record, "222222222222"), 5);
  EXPECT_EQ(IOBodrelByteToYear(record.Wine.Vintage), 2010) << "a later barcode: any vintage";
}

TEST_F(GuideReader, AMissKeepsTheScannedWine) {
  TBodrel record = Wine("Nowhere", "Cuvee", "Shiraz", 2014);
  record.Wine.Value = 9;
  record.Wine.Best = 20;
  EXPECT_EQ(IOBodrelGuideMatchForBarcode("", record, "333333333333"), 0);
  EXPECT_EQ(record.Data.Barcode, "333333333333");
  EXPECT_EQ(record.Wine.Names.Winery, "Nowhere");
  EXPECT_EQ(record.Wine.Names.Label, "Cuvee");
  EXPECT_EQ(IOBodrelByteToYear(record.Wine.Vintage), 2014);
  EXPECT_EQ(record.Wine.Best, 20);
  EXPECT_FLOAT_EQ(record.Wine.Value, 9);

  // A guide wine in a vintage the guide does not hold is no match either.
  record = Wine("Hill Crest", "Reserve", "Shiraz", 2015);
  EXPECT_EQ(IOBodrelGuideMatchForBarcode("", record, "333333333333"), 0);
  EXPECT_EQ(IOBodrelByteToYear(record.Wine.Vintage), 2015);
}

// With the record search in place, the consensus lookup finds the wine's
// own vintage in the guide and takes its data.
TEST_F(GuideReader, TheConsensusLookupTakesTheVintageFound) {
  TBodrel record = Wine("Hill Crest", "Reserve", "Shiraz", 2011);
  EXPECT_EQ(RefConsensusIndexOfKVLIDorBarcode(record), 5);
  EXPECT_EQ(IOBodrelByteToYear(record.Wine.Vintage), 2011);
  EXPECT_EQ(IOBodrelByteToYear(record.Wine.Best), 2016);
  EXPECT_EQ(record.Wine.Merit, 86);
  EXPECT_GT(record.Wine.ConsensusNumber, 0u);

  // Without the record search the wine is found by its names alone and
  // keeps its own vintage data.
  RulesSlots.IOBodrelSearch = nullptr;
  record = Wine("Hill Crest", "Reserve", "Shiraz", 2011);
  EXPECT_EQ(RefConsensusIndexOfKVLIDorBarcode(record), 5);
  EXPECT_EQ(record.Wine.Best, BlankBodrel.Wine.Best);
  EXPECT_EQ(record.Wine.Merit, 0);
}

}  // namespace
}  // namespace drovel::test
