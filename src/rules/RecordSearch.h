#pragma once
// The record search: the wines that pass a filter in the open bodrel (or
// another bodrel file), in the wine guide and in a bodrel's transaction
// log, found one at a time from a start index or all in one pass through a
// callback; around it an exact lookup, finders by barcode and by tag, and
// the guide wine of a scanned barcode.
//
// Sources: 0 the bodrel's records (1..count), 1 the guide's records, 3 the
// guide's records for estimates (the means are left in the filter), 4 the
// transaction log's entries; any source but 0 and 4 reads the guide.
#include <cstdint>
#include <string>

#include "common/DrovelTypes.h"
#include "common/RulesSlots.h"

namespace drovel {

// Where the next call of a search series goes on: the last match and its
// run of repeats, and the steps (bottles of a per-bottle search, vintages
// of a guide wine) of the record matched last that are still to visit.
struct TSearchResumeState {
  uint32_t LastMatch = 0;
  uint8_t MatchRun = 0;
  int StepRecord = 0;  // the record whose steps these are
  int NextStep = 0;
  int StepCount = 0;
};
inline TSearchResumeState SearchResumeState;

// What the estimate search (source 3) sums over the guide wines it finds.
struct TEstimateSums {
  int Spans = 0, Merits = 0, Points = 0, Values = 0;  // how many values each sum holds
  double SpanSum = 0, MeritSum = 0, PointSum = 0, ValueSum = 0;
};
inline TEstimateSums EstimateSums;

// Calls refused in a row while a display is pending.
inline int SearchRefusedCalls = 0;
// The record of the last match.
inline TBodrel SearchLastFoundRecord = BlankBodrel;

// The index of the match (0 when none); with a callback every match of
// the pass is put into result and reported, and the result is the last
// record read. maxMatches 0 sets no limit; vintagesPerWine counts the most
// recent vintages of a guide wine that are visited.
int IOBodrelFindNext(const std::string& file, TBodrel& result, const TSearchCallback& callback, TWineFilter& filter,
                     int start, int maxMatches, int vintagesPerWine, int source);
// The first exact match of the filter's names (and, in the bodrel, its
// vintage); with a callback, every match up to start + count.
int IOBodrelSearch(const std::string& file, TBodrel& result, const TSearchCallback& callback, TWineFilter& filter,
                   int start, int count, int vintagesPerWine, int source);
// The record whose barcode list holds the filter's barcode, leading zeros
// ignored; the record's Barcode becomes that barcode.
int IOBodrelFindRecordByBarcode(const std::string& file, TBodrel& result, TWineFilter& filter, int vintagesPerWine,
                                int source);
// The bodrel, then the alternate reference bodrel, then the guide.
int IOBodrelLookupBarcode(const std::string& file, TBodrel& result, const std::string& barcode);
// The record with a bottle whose tag is the filter's first-tag text,
// leading zeros ignored; the record's first-tag text and selected bottle
// become that bottle's.
int IOBodrelFindRecordByTag(const std::string& file, TBodrel& result, TWineFilter& filter, int vintagesPerWine,
                            int source);
// The guide wine of a scanned wine: the record gets the barcode and the
// guide wine's wine part; a miss leaves its names and wine part.
int IOBodrelGuideMatchForBarcode(const std::string& file, TBodrel& record, const std::string& barcode);

void IOBodrelResetSearchState(TWineFilter& filter);
// The filter's four names in the stored text form, as records hold them.
void IOBodrelEncodeFilterNames(TWineFilter& filter);
// The least of the four estimate counts of the last estimate search.
int IOBodrelEstimateMatchCount();

}  // namespace drovel
