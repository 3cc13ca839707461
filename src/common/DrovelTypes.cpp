/*
 * Converts the guide part of a wine record to and from its 40 stored bytes and resets a filter to
 * the blank one. Put and Get work byte by byte, so neither the machine's byte order nor alignment
 * matters.
 */
#include "common/DrovelTypes.h"

#include <bit>
#include <type_traits>

namespace drovel {

namespace {

// Little-endian reads and writes at byte positions of the guide part.
template <typename T>
void Put(TGuidePartBytes& bytes, int at, T value, int width = sizeof(T)) {
  // Going through the unsigned type of the same size stops sign extension: the year byte -127
  // becomes 0x81. A width of 3 drops the top byte.
  uint64_t v = static_cast<uint64_t>(static_cast<std::make_unsigned_t<T>>(value));
  for (int i = 0; i < width; ++i) bytes[size_t(at + i)] = uint8_t(v >> (8 * i));
}

uint64_t Get(const uint8_t* bytes, int at, int width) {
  uint64_t v = 0;
  for (int i = 0; i < width; ++i) v |= uint64_t(bytes[at + i]) << (8 * i);
  return v;
}

}  // namespace

void IniBlankFilterCopy(TWineFilter& filter) { filter = BlankFilter; }

// The two conversions must use the same offsets and widths. The last field starts at 37 and takes
// 3 bytes, which fills the 40.
TGuidePartBytes WinedataGuidePartToBytes(const TWinedata& w) {
  TGuidePartBytes b{};
  Put(b, 0, w.WineryNumber);
  Put(b, 2, w.LabelNumber);
  Put(b, 4, w.VarietyNumber);
  Put(b, 6, w.VintageMapIndex);
  Put(b, 10, w.VintageCount);
  Put(b, 11, w.GuideVintage);
  Put(b, 12, w.RefRating);
  Put(b, 13, w.TypeBits);
  Put(b, 14, std::bit_cast<uint32_t>(w.Value));
  Put(b, 18, w.NotesPosition);
  Put(b, 22, w.GuideMerit);
  Put(b, 23, w.RefYr);
  Put(b, 24, w.Mr);
  Put(b, 25, w.Spectator);
  Put(b, 26, w.Calden);
  Put(b, 27, w.Morvik);
  Put(b, 28, w.BarcodeNumber);
  Put(b, 30, w.KvlWineID);
  Put(b, 34, w.ConsensusNumber, 3);
  Put(b, 37, w.DrovelID, 3);
  return b;
}

// The caller must supply 40 readable bytes. Names and the five vintage bytes of the record stay as
// they were.
void WinedataGuidePartFromBytes(TWinedata& w, const uint8_t* b) {
  w.WineryNumber = uint16_t(Get(b, 0, 2));
  w.LabelNumber = uint16_t(Get(b, 2, 2));
  w.VarietyNumber = uint16_t(Get(b, 4, 2));
  w.VintageMapIndex = int32_t(uint32_t(Get(b, 6, 4)));
  w.VintageCount = b[10];
  w.GuideVintage = int8_t(b[11]);
  w.RefRating = b[12];
  w.TypeBits = b[13];
  w.Value = std::bit_cast<float>(uint32_t(Get(b, 14, 4)));
  w.NotesPosition = int32_t(uint32_t(Get(b, 18, 4)));
  w.GuideMerit = b[22];
  w.RefYr = int8_t(b[23]);
  w.Mr = b[24];
  w.Spectator = b[25];
  w.Calden = b[26];
  w.Morvik = b[27];
  w.BarcodeNumber = uint16_t(Get(b, 28, 2));
  w.KvlWineID = uint32_t(Get(b, 30, 4));
  w.ConsensusNumber = uint32_t(Get(b, 34, 3));
  w.DrovelID = uint32_t(Get(b, 37, 3));
}

}  // namespace drovel
