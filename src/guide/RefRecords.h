#pragma once
// The guide's wines: one 40-byte record each ("wine.ref"), whose names are
// numbers into the reference lists, and the shared delta-coded vintage map
// ("vint.dat") that gives each wine's vintages, best years, merits and
// ratings. A guide record is laid out like the guide part of TWinedata.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/DrovelTypes.h"

namespace drovel {

using TGuideRecordBytes = std::array<uint8_t, GuidePartSize>;

constexpr int RefVintageMapEntries = 250000;
constexpr int RefWinesGrowth = 20000;
// The most wines a guide holds (four for every entry the vintage map can
// hold); a record file is read no further.
constexpr int RefRecordsCapacity = 1000000;

// The guide's wines: valid indexes 1..RefRecords, index 0 all zero.
inline std::vector<TGuideRecordBytes> RefWines(1);
inline int32_t RefRecords = 0;
// The vintage map as loaded: a 4-byte header and at most 250,000 4-byte
// entries; RefVintageCount counts the 4-byte units held, the header
// included. Only what a file holds is kept, so that a load touches no more
// memory than it reads.
inline std::vector<uint8_t> RefVintageMap(4, 0);
inline int32_t RefVintageCount = 0;

// The five vintage bytes of a wine record: year, best year, merit, a byte
// kept from the default (alcohol) and the vintage's rating.
struct TVintageData {
  int8_t Vintage = YearByteNone;
  int8_t Best = YearByteNone;
  int8_t Merit = 0;
  uint8_t Alcohol = 0;
  uint8_t Rating = 0;

  bool operator==(const TVintageData&) const = default;
};

// Reads "wine.ref" into RefWines: a missing file gives no wines, a cut-off
// last record is dropped.
void RefReadWineRecords(const std::string& path);
// Reads "vint.dat" into RefVintageMap; true when the file gave the guide
// year (RefGuideYear).
bool RefReadVintageMap(const std::string& path);
// The vintage data of a wine's first vintage plus step years.
TVintageData RefReadVintageRun(int index, int step);
// The wine record of guide wine n in year (0 or less: the latest vintage).
void RefRecordToBodrel(int n, int year, TBodrel& record);
// The first guide wine with the wine-guide identifier; -1 when none, or for
// an identifier of 0 or one that no 24-bit field can hold.
int RefIndexOfWineID(int64_t id);
// The guide wine with the identifier in the year; false and the blank
// record when there is none.
bool RefWineIDToBodrel(int64_t id, int year, TBodrel& record);

// The 24-bit wine-guide identifier and consensus number; a value that does
// not fit stores 0, never its low 24 bits.
uint32_t RefGetWineID(const TWinedata& wine);
void RefSetWineID(TWinedata& wine, int64_t id);
uint32_t RefGetConsensusIndex(const TWinedata& wine);
void RefSetConsensusIndex(TWinedata& wine, int64_t number);
// "AU12345"; empty for no identifier or a country code of fewer than two
// letters.
std::string RefWineIDText(const TBodrel& record);
// The identifier from a typed text: a number, or the record's country's two
// letters and a number; anything else stores 0.
void RefSetWineIDText(TBodrel& record, const std::string& text);

// The year of a year byte; 0 for a byte that holds none.
int RefYearOfByte(int8_t yearByte);

}  // namespace drovel
