#pragma once
// Small operations on single wine records: type letters and names, the
// one-byte year coding, display names and the comparison key of a wine,
// the bottle description, the Bodrel tab caption, filters made from a
// record, finding the same wine, its barcode, notes and web address,
// estimates from the guide, recomputing values, and the per-year
// statistics behind the graphs.
#include <array>
#include <cstdint>
#include <string>

#include "common/CommonTypes.h"
#include "common/DrovelTypes.h"

namespace drovel {

// Type bits of a type text by its first letter ("R" 1, "W" 2, "S"/"C" 4,
// "D"/"F"/"O" 8, "B" 16), else a number 1..254, else 0.
int IOBodrelWineTypeBits(const std::string& text);
// "R", "W", "B", "S", "F" by the first bit that applies; "?" for no bits
// or all five.
std::string RefWineTypeLetter(int bits);
// The Wine Type text of a record line and a list record: the letter, but
// "31" for all five types, which reads back as all five where "?" would
// read as none.
std::string IOBodrelStoredTypeText(int bits);
// 1 Red, 2 White, 3 Blush, 4 Sparkling, 5 Other.
int IOBodrelTypeIndex(const std::string& letter, int bits);
std::string IOBodrelTypeName(const std::string& letter, int bits);

int8_t IOBodrelYearToByte(int year);
// 0 for no year.
int IOBodrelByteToYear(int8_t yearByte);
std::string IOBodrelByteToYearText(int8_t yearByte);
// 1..50 count as 2001..2050, 51..99 as 1951..1999.
int8_t IOBodrelYearTextToByte(const std::string& text);

std::string IOBodrelVintageText(const TBodrel& record);
std::string IOBodrelWineryName(const TBodrel& record);
std::string IOBodrelLabelName(const TBodrel& record);
std::string IOBodrelVarietyName(const TBodrel& record);
std::string IOBodrelWineName(const TBodrel& record);
std::string IOBodrelNamesText(const TBodrel& record);
// Equal keys: the same wine.
std::string IOBodrelWineKey(const TBodrel& record);
// Parts joined by single blanks, trimmed, with no double blank left.
std::string IOBodrelJoinNames(std::initializer_list<std::string> parts);
// Mode 1: the wine name and, on a new line in brackets, where the bottle is.
std::string IOBodrelBottleDescription(const std::string& file, const TBodrel& record, int bottle, int mode);
bool IOBodrelTextShorterOrDiffers(const std::string& a, const std::string& b);
void IOBodrelStripLeadingYear(std::string& text);
// 1-based position of the name (trimmed, proper-cased); a new name is
// added and gives 0.
int IOBodrelListIndexOfName(TStrList& list, const std::string& name);
// The highest bottle carrying the tag; 0 when none.
int IOBodrelBottleOfTag(const std::string& file, const TBodrel& record, const std::string& tag);

std::string IOBodrelShowBodrelName();
void IOBodrelRefreshBodrelCaption();

// One filter per page; PageFilterIndex is the one in use.
inline std::array<TWineFilter, 3> PageFilters{BlankFilter, BlankFilter, BlankFilter};
inline int PageFilterIndex = 0;
// The last filter built from a page; or, with MainLastFilterPage set, a
// filter with condition lines that the grid of that page (1 Bodrel, 2 Add
// Wine) lists by instead of the page's own until the saved filters are
// cleared (the food and wine match sets it).
inline TWineFilter MainLastFilter = BlankFilter;
inline int MainLastFilterPage = 0;
TWineFilter IOBodrelCurrentPageFilter();
TWineFilter IOBodrelMakeNamesFilter(const TBodrel& record);
TWineFilter IOBodrelMakeUserFieldsFilter(const TBodrel& record);
TWineFilter IOBodrelMakeWineFilter(const TBodrel& record);

int IOBodrelFindSameWine(const TWineFilter& filter);
void IOBodrelFindBarcode(const std::string& file, TBodrel& record);
std::string IOBodrelFindWineNotes(const TBodrel& record);
std::string IOBodrelWineWebAddress(const std::string& file, const TBodrel& record);

struct TGuideEstimate {
  int8_t Peak = YearByteNone;
  int Merit = 0;
  float Value = 0;
  int Count = 0;
};
// Peak year, merit and value from the guide wines that match the filter;
// keepVintage keeps the search to the filter's vintage.
TGuideEstimate IOBodrelGuideEstimate(const TWineFilter& filter, bool keepVintage);
TGuideEstimate IOBodrelEstimateFromVariety(const TWineFilter& filter);
// Completes a scanned record for a vintage from the guide.
void IOBodrelFillEstimates(const std::string& file, TBodrel& record, int8_t yearByte);
void IOBodrelRecomputeValues(const std::string& file, TBodrel& work);

// Totals of a record in single precision.
float IOBodrelTotalValue(const TBodrel& record);
float IOBodrelTotalPrice(const TBodrel& record);
float IOBodrelTotalActualCost(const TBodrel& record);
float IOBodrelTotalGain(const TBodrel& record);

// Per-year figures indexed by year byte -127..127 (index byte + 127).
using TYearArray = std::array<double, 255>;
inline double& YearAt(TYearArray& a, int yearByte) { return a[size_t(yearByte + 127)]; }
// Kind "A" average value, "B" bottles, "C"/"R"/"Y" bottles of the filter's
// country, region or variety, "V" value, "W" wines; basis "P" the peak
// year, else the vintage.
void BodrelArray(char kind, char basis, const TWineFilter& filter, TYearArray& counts, TYearArray& sums);
// The same by type index 1..5 (row 0 stays empty), without filter.
void BodrelArrayRWSBO(char kind, char basis, std::array<TYearArray, 6>& sums, std::array<TYearArray, 6>& counts);

}  // namespace drovel
