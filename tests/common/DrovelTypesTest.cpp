/*
 * Pins down the value types that stand for one record and one search filter: what their blank
 * constants hold, which copies are independent, and how the packed guide part is laid out. The
 * guide part tests push a 40-byte array through WinedataGuidePartFromBytes and back through
 * WinedataGuidePartToBytes, which ties each field to its offset. A changed size, offset, byte
 * order or blank value makes a test here fail.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "common/DrovelTypes.h"

namespace drovel {
namespace {

TEST(DrovelTypes, BlankValues) {
  EXPECT_EQ(BlankBodrel.RecordID, 0);
  EXPECT_EQ(BlankBodrel.Wine.Vintage, YearByteNone);
  EXPECT_EQ(BlankBodrel.Wine.Best, YearByteNone);
  EXPECT_EQ(BlankBodrel.Wine.GuideVintage, YearByteNone);
  EXPECT_EQ(BlankBodrel.Wine.Merit, 0);
  EXPECT_EQ(BlankBodrel.Wine.Alcohol, 0);
  EXPECT_EQ(BlankBodrel.Wine.RatingByte, 0);
  EXPECT_EQ(BlankBodrel.Wine.TypeBits, 0);
  EXPECT_TRUE(BlankBodrel.Wine.Names.Winery.empty());

  EXPECT_EQ(BlankFilter.Wine.TypeBits, TypeAny);
  EXPECT_EQ(BlankFilter.Wine.Vintage, YearByteNone);
  EXPECT_EQ(BlankFilter.Wine.Best, YearByteNone);
  // The blank filter holds 0 here while the blank record holds YearByteNone, so the two blanks
  // cannot stand in for each other.
  EXPECT_EQ(BlankFilter.Wine.GuideVintage, 0);
  EXPECT_EQ(BlankFilter.Data.Qty, 0);
  EXPECT_EQ(BlankFilter.Conditions, nullptr);
  EXPECT_EQ(BlankFilter.LastMatch, 0u);

  TWineFilter filter;
  // The leftover text shows that IniBlankFilterCopy overwrites what the filter held before.
  filter.Data.Barcode = "stale";
  IniBlankFilterCopy(filter);
  EXPECT_TRUE(filter.Data.Barcode.empty());
  EXPECT_EQ(filter.Wine.TypeBits, TypeAny);
}

TEST(DrovelTypes, CopiesAreIndependentValues) {
  TBodrel source = BlankBodrel;
  source.Wine.Names.Winery = "Hill Estate";
  source.Wine.WineryNumber = 77;
  source.Wine.DrovelID = 0xABCDEF;
  source.Data.UserFields[9] = "ten";
  source.WineNotes = "notes";
  TBodrel copy = source;
  EXPECT_EQ(copy, source);
  copy.Wine.Names.Winery = "Other";
  copy.Data.UserFields[9] = "changed";
  EXPECT_EQ(source.Wine.Names.Winery, "Hill Estate");
  EXPECT_EQ(source.Data.UserFields[9], "ten");
  EXPECT_EQ(copy.Wine.WineryNumber, 77);
  EXPECT_EQ(copy.Wine.DrovelID, 0xABCDEFu);
}

// Conditions is a shared pointer, so copying a filter copies the pointer alone: the line pushed
// through copy makes the list seen through filter two long. Code that needs its own conditions has
// to allocate a new list.
TEST(DrovelTypes, FilterCopiesShareTheirConditions) {
  TWineFilter filter = BlankFilter;
  filter.Conditions = std::make_shared<TStrList>(TStrList{"Winery,CONTAINS,Hill,And"});
  TWineFilter copy = filter;
  copy.Conditions->push_back("Vintage,=,2010,And");
  EXPECT_EQ(filter.Conditions->size(), 2u);
  EXPECT_EQ(BlankFilter.Conditions, nullptr);
}

TEST(DrovelTypes, LayoutSizesAddUp) {
  // Record number, wine part, stock part and four working texts.
  EXPECT_EQ(WinedataSize, WineStringsSize + GuidePartSize + 5);
  EXPECT_EQ(GuidePartOffset, WineStringsSize);
  // With the total of 234 checked below, the wine and stock parts together take 234 - 2 - 16 = 216
  // bytes, so a filter takes 216 + 12 = 228.
  EXPECT_EQ(BodrelRecordSize, 2 + WinedataSize + BodrelDataSize + 4 * 4);
  EXPECT_EQ(WineFilterSize, WinedataSize + BodrelDataSize + 12);
  EXPECT_EQ(BodrelRecordSize, 234);
}

TEST(DrovelTypes, GuidePartDecodesItsByteLayout) {
  TGuidePartBytes bytes{};
  std::iota(bytes.begin(), bytes.end(), uint8_t(1));  // 1, 2, ..., 40
  bytes[14] = 0x00;                                   // 12.5f little-endian: 00 00 48 41
  bytes[15] = 0x00;
  bytes[16] = 0x48;
  bytes[17] = 0x41;
  bytes[11] = 0x81;  // guide vintage: no year
  bytes[23] = 0xF6;  // Ref Yr: 1990
  TWinedata wine;
  WinedataGuidePartFromBytes(wine, bytes.data());
  // Numbers are stored low byte first: the bytes 01 02 read as 0x0201.
  EXPECT_EQ(wine.WineryNumber, 0x0201);
  EXPECT_EQ(wine.LabelNumber, 0x0403);
  EXPECT_EQ(wine.VarietyNumber, 0x0605);
  EXPECT_EQ(wine.VintageMapIndex, 0x0A090807);
  EXPECT_EQ(wine.VintageCount, 11);
  EXPECT_EQ(wine.GuideVintage, YearByteNone);
  EXPECT_EQ(wine.RefRating, 13);
  EXPECT_EQ(wine.TypeBits, 14);
  EXPECT_FLOAT_EQ(wine.Value, 12.5f);
  EXPECT_EQ(wine.NotesPosition, 0x16151413);
  EXPECT_EQ(wine.GuideMerit, 23);
  // 0xF6 is -10 as a signed byte; counted from 2000 that is the year 1990.
  EXPECT_EQ(wine.RefYr, -10);
  EXPECT_EQ(wine.Mr, 25);
  EXPECT_EQ(wine.Spectator, 26);
  EXPECT_EQ(wine.Calden, 27);
  EXPECT_EQ(wine.Morvik, 28);
  EXPECT_EQ(wine.BarcodeNumber, 0x1E1D);
  EXPECT_EQ(wine.KvlWineID, 0x2221201Fu);
  // The last two IDs take three bytes each, here 23 24 25 and 26 27 28, and end exactly at byte
  // 40.
  EXPECT_EQ(wine.ConsensusNumber, 0x252423u);
  EXPECT_EQ(wine.DrovelID, 0x282726u);
  EXPECT_EQ(WinedataGuidePartToBytes(wine), bytes);

  // The names and the vintage bytes are outside the guide part.
  wine.Names.Winery = "kept";
  wine.Vintage = 10;
  WinedataGuidePartFromBytes(wine, TGuidePartBytes{}.data());
  EXPECT_EQ(wine.Names.Winery, "kept");
  EXPECT_EQ(wine.Vintage, 10);
  EXPECT_EQ(wine.KvlWineID, 0u);
}

// An ID above 24 bits loses its top byte without any error: 0x01FFFFFF comes back as 0xFFFFFF. A
// fourth byte would not fit, since DrovelID fills the last three places, 37 to 39.
TEST(DrovelTypes, GuidePartKeepsOnlyTwentyFourBitIds) {
  TWinedata wine;
  wine.DrovelID = 0x01FFFFFF;
  wine.ConsensusNumber = 0x00123456;
  const TGuidePartBytes bytes = WinedataGuidePartToBytes(wine);
  EXPECT_EQ(bytes[37], 0xFF);
  EXPECT_EQ(bytes[39], 0xFF);
  TWinedata back;
  WinedataGuidePartFromBytes(back, bytes.data());
  EXPECT_EQ(back.DrovelID, 0xFFFFFFu);
  EXPECT_EQ(back.ConsensusNumber, 0x123456u);
}

}  // namespace
}  // namespace drovel
