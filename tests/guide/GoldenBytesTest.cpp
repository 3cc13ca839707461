// Guide records and the vintage map from hand-written bytes: the readers
// decode them, and the generator writes the same bytes for the same wines.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "GuideFixture.h"
#include "guide/RefInit.h"

namespace drovel::test {
namespace {

using Bytes = std::string;

// Wine 1: winery 3, label 5, variety 2, vintages from map entry 1 over three
// years, guide vintage 2010, rating 90, red, value 25.5, valued in 2019,
// barcode line 2, consensus line 1, wine-guide identifier 0x0A1234 (its top
// byte set: bit 7 of the fifth mask).
const Bytes Wine1("\x55\x3C\x83\x10\xE4"
                  "\x03\x05\x02\x01\x03\x0A\x5A\x01\xCC\x41\x13\x02\x01\x34\x12\x0A",
                  21);
// Wine 2: label 1, one year from map entry 3. Then all mask bits clear:
// a record that names no winery and no label, which is no wine.
const Bytes Wine2("\x44\x04\x00\x00\x00\x01\x03\x01", 8);
const Bytes Wine3("\x00\x00\x00\x00\x00", 5);
// Guide year 2019; wine 1: 2008 (best 2018, merit 90, rating 88, first),
// no entry for 2009, 2010 keeping the distance to the best year and the
// merit (rating 91); wine 2: 2005 without best year (merit 80, rating 85).
const Bytes VintageMap("\x13\x04\x09\x00"
                       "\x08\x12\x5A\xD8"
                       "\x0A\x81\x00\x5B"
                       "\x05\x81\x50\xD5",
                       16);

guidegen::TGuideRecord Wine1Record() {
  guidegen::TGuideRecord r;
  r.Winery = 3;
  r.Label = 5;
  r.Variety = 2;
  r.VintageIndex = 1;
  r.VintageCount = 3;
  r.GuideVintage = 10;
  r.Rating = 90;
  r.TypeBits = 1;
  r.Value = 25.5f;
  r.ValueYear = 19;
  r.Barcode = 2;
  r.Consensus = 1;
  r.WineID = 0x0A1234;
  return r;
}

class GoldenBytes : public GuideTest {
 protected:
  void SetUp() override {
    GuideTest::SetUp();
    WriteFile(RefFolder + "AUSWINE.REF", Wine1 + Wine3 + Wine2 + Wine3);
    WriteFile(RefFolder + "AUSVINT.DAT", VintageMap);
    WriteFile(RefFolder + "AUSLABL.DAT", guidegen::ListFile({"", "One", "Two", "Three", "Four", "Five"}));
    RefInitData("AUS");
  }
};

TEST_F(GoldenBytes, RecordsReadByteForByte) {
  ASSERT_EQ(RefRecords, 2) << "records that name nothing are not counted";
  const TWinedata w = GuideWine(1).Wine;
  EXPECT_EQ(w.WineryNumber, 3);
  EXPECT_EQ(w.LabelNumber, 5);
  EXPECT_EQ(w.VarietyNumber, 2);
  EXPECT_EQ(w.VintageMapIndex, 1);
  EXPECT_EQ(w.VintageCount, 3);
  EXPECT_EQ(w.GuideVintage, 10);
  EXPECT_EQ(w.RefRating, 90);
  EXPECT_EQ(w.TypeBits, 1);
  EXPECT_FLOAT_EQ(w.Value, 25.5f);
  EXPECT_EQ(w.RefYr, 19);
  EXPECT_EQ(w.BarcodeNumber, 2);
  EXPECT_EQ(w.ConsensusNumber, 1u);
  EXPECT_EQ(w.DrovelID, 0x0A1234u) << "the fifth mask's bit 7 supplies the identifier's top byte";
  EXPECT_EQ(w.Names.Label, "Five");
  EXPECT_EQ(GuideWine(1).Data.CountryCode, "AUS");
  EXPECT_EQ(GuideWine(2).Wine.LabelNumber, 1);
  EXPECT_EQ(RefWines.size(), 3u);
  EXPECT_EQ(RefWines[0], TGuideRecordBytes{});
}

TEST_F(GoldenBytes, VintageWalk) {
  struct Case {
    int wine, year;
    TVintageData data;
  } cases[] = {
      {1, 0, {10, 20, 90, 0, 0x5B}},     // the latest: the distance to the best year and the merit kept
      {1, 2008, {8, 18, 90, 0, 0xD8}},   // the first entry, top bit and all
      {1, 2009, {9, 19, 90, 0, 0}},      // no entry: the year before, moved on by one, no rating
      {1, 2010, {10, 20, 90, 0, 0x5B}},
      {1, 2012, {12, 22, 6, 0, 0x5B}},   // after the last: moved, merit 6
      {1, 2006, {6, 16, 6, 0, 0xD8}},    // before the first
      {1, 2200, {126, 126, 6, 0, 0x5B}}, // moved years stay years
      {1, 1800, {-125, -115, 6, 0, 0xD8}},
      {2, 0, {5, -127, 80, 0, 0xD5}},
      {2, 2010, {10, -127, 6, 0, 0xD5}}, // no best year stays none when moved
      {2, 2001, {1, -127, 6, 0, 0xD5}},
  };
  for (const Case& c : cases) {
    const TWinedata w = GuideWine(c.wine, c.year).Wine;
    EXPECT_EQ((TVintageData{w.Vintage, w.Best, w.Merit, w.Alcohol, w.RatingByte}), c.data)
        << "wine " << c.wine << " in " << c.year << ": " << int(w.Vintage) << "," << int(w.Best) << ","
        << int(w.Merit) << "," << int(w.RatingByte);
  }
  EXPECT_EQ(RefGuideYear, 2019);
}

TEST_F(GoldenBytes, TheGeneratorWritesTheSameBytes) {
  guidegen::TGuideRecord second;
  second.Label = 1;
  second.VintageIndex = 3;
  second.VintageCount = 1;
  EXPECT_EQ(guidegen::CompressRecord(guidegen::PackRecord(Wine1Record())), Wine1);
  EXPECT_EQ(guidegen::CompressRecord(guidegen::PackRecord(second)), Wine2);
  EXPECT_EQ(guidegen::CompressRecord(guidegen::PackRecord({})), Wine3);

  // The same wines as the generator lays out a guide.
  guidegen::TMadeGuide guide;
  guide.Options.Code = "AUS";
  guide.Wines.resize(3);
  guide.Wines[1].Record = Wine1Record();
  guide.Wines[1].Vintages = {{2008, 2018, 90, 88}, {2010, 2020, 90, 91}};
  guide.Wines[2].Record = second;
  guide.Wines[2].Vintages = {{2005, 0, 80, 85}};
  const guidegen::TFiles files = guidegen::GuideFiles(guide);
  EXPECT_EQ(files.at("AUSWINE.REF"), Wine1 + Wine2);
  EXPECT_EQ(files.at("AUSVINT.DAT"), VintageMap);
}

TEST_F(GoldenBytes, OutOfRangeWinesAreBlankAndLogged) {
  for (int n : {-1, 3, 1 << 20}) {
    TBodrel record;
    record.Wine.Names.Winery = "left over";
    RefRecordToBodrel(n, 0, record);
    EXPECT_EQ(record, BlankBodrel) << n;
  }
  EXPECT_TRUE(RunLogWrote(" iWineIndex>_iWines ... 3>2"));
}

}  // namespace
}  // namespace drovel::test
