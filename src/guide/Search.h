#pragma once
// Searching by parts of a wine's name (or a barcode): the guide of a
// country, or a bodrel (in its name fields or in all fields). The hits go
// to a sink that the caller passes: the guide knows no widget.
#include <functional>
#include <string>

#include "common/CommonTypes.h"
#include "common/DrovelTypes.h"

namespace drovel {

constexpr int SearchKindBodrel = 0, SearchKindGuide = 1;
// The most hits a guide search lists.
constexpr int SearchGuideHitLimit = 50;

// Where the hits of a search go.
struct TSearchSink {
  // A new list: the headings of the grid of that source kind.
  std::function<void(int sourceKind)> Headings;
  // One hit, under the heading of its group (a field number, -1: none).
  std::function<void(const TBodrel& record, int groupField, int sourceKind)> AddRow;
  // After a search that added to the list: its last row emptied.
  std::function<void()> BlankLastRow;
  // After a new list: its summary line.
  std::function<void(int hits)> Summary;
};

// Set by a new search request while one runs; the running scan stops at
// its next record. A search clears it when it starts.
inline bool SearchInterruptRequested = false;
// The bodrel record shown last by a bodrel search.
inline int SearchLastBodrelRecord = 0;

// One search: the guide (source: a country code or name, empty for the
// loaded guide) or a bodrel (source: the file, empty for the open one).
// barcode receives the query when it was found as a barcode. The result is
// the number of hits.
int SearchForWine(int sourceKind, const TSearchSink& sink, const std::string& query, bool allFields,
                  std::string& barcode, bool append, const std::string& source);
// The guide indexes of the query, comma-separated, at most 50; the country
// becomes the loaded guide.
std::string SearchGuideIndexes(const std::string& query, const std::string& country, std::string& barcode,
                               int& hits);
// The record numbers of the query in the bodrel, comma-separated.
std::string SearchBodrelIndexes(const std::string& query, const std::string& bodrel, int& hits, bool allFields);
// A guide wine's winery, label, variety, barcodes and region, decoded.
std::string SearchRefWineText(int index);
// The first blank-separated item that is a year from 1901 to 2099; 0.
int SearchQueryYear(const std::string& text);
// The comma-separated items of the text that are not such years.
void SearchQueryWords(const std::string& text, TStrList& words);
// The codes of the countries whose guide knows the barcode, comma-separated.
std::string SearchBarcodeCountries(const std::string& barcode);

}  // namespace drovel
