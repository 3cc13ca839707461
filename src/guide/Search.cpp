/*
 * Searches a guide or a bodrel for a typed text and hands each hit to the caller's sink.
 * SearchForWine tidies the query, lets one of two scans return a comma-separated index list, then
 * reads each index back into a record. The guide scan runs over upper-cased texts kept between
 * searches until another guide is loaded; the bodrel scan reads the stored lines. Both serve the
 * window as they go and end early once SearchInterruptRequested is set, so that flag must be
 * cleared before a scan starts.
 */
#include "guide/Search.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "bodrel/BodrelCopy.h"
#include "bodrel/BodrelIO.h"
#include "common/Clock.h"
#include "common/Countries.h"
#include "common/Csv.h"
#include "common/FieldNames.h"
#include "common/LineCodec.h"
#include "common/ListFile.h"
#include "common/Logger.h"
#include "common/Main.h"
#include "common/SettingsReference.h"
#include "common/Slots.h"
#include "common/TextFiles.h"
#include "common/Usefull.h"
#include "common/Utils.h"
#include "guide/GuidePump.h"
#include "guide/RefFind.h"
#include "guide/RefInit.h"
#include "guide/RefLists.h"
#include "guide/RefRecords.h"
#include "guide/RefValue.h"

namespace drovel {

namespace {

// At most four digits may stand here: "2015" is a year, while "1900" and "20150" stay ordinary
// search words.
bool IsYear(const std::string& item) {
  const std::string t = StrTrim(item);
  if (t.empty() || t.size() > 4 || t.find_first_not_of("0123456789") != std::string::npos) return false;
  const int year = StrToIntClamped(t);
  return year >= 1901 && year <= 2099;
}

// Every word held by the text (at least two words), or the whole query.
bool Matches(std::string_view text, const std::string& query, const TStrList& words) {
  // The comparison minds case, so callers pass text, query and words upper-cased. "HILL RED" finds
  // "RED HILL" through its two words. A single word gets no second try, and an empty query matches
  // every text.
  if (query.empty() || text.find(query) != std::string::npos) return true;
  if (words.size() < 2) return false;
  return std::all_of(words.begin(), words.end(), [&](const std::string& w) { return text.find(w) != std::string::npos; });
}

// The list ends in a comma and breaks after each tenth hit; SearchForWine takes out the breaks and
// the blank last item. The count goes on from the caller's value, which should start at 0.
void AppendHit(std::string& list, int index, int& hits) {
  list += std::to_string(index) + ",";
  ++hits;
  if (hits % 10 == 0) list += "\r\n";
}

// The upper-cased name fields of record line n.
std::string NameFieldsText(const std::string& line) {
  static const char* const Fields[] = {"2005Winery", "2005Label", "2005Variety", "2005Region",
                                       "2005Barcode", "SKU",      "2005Tags"};
  // The blank between the fields keeps the end of one and the start of the next from forming a
  // false word. Decoding comes before upper-casing so that decoded letters are raised too.
  std::string text = IOBodrelFieldOfLine(line, FieldIDByExactName("2005Vintage"));
  for (const char* field : Fields) {
    const std::string value = IOBodrelFieldOfLine(line, FieldIDByExactName(field));
    if (!value.empty()) text += " " + value;
  }
  return StrUpperCase(StrDecodeLine(text));
}

}  // namespace

int SearchQueryYear(const std::string& text) {
  TStrList items;
  StrCsvToList(StrReplacedExact(text, " ", ","), items);
  for (const std::string& item : items) {
    if (IsYear(item)) return StrToIntClamped(StrTrim(item));
  }
  return 0;
}

// Splits at commas alone, so a caller with a blank-separated query replaces the blanks first.
void SearchQueryWords(const std::string& text, TStrList& words) {
  TStrList items;
  StrCsvToList(text, items);
  words.clear();
  for (const std::string& item : items) {
    if (!StrTrim(item).empty() && !IsYear(item)) words.push_back(StrTrim(item));
  }
}

namespace {

// The stored-form search text of a guide wine into out; false beyond the
// guide.
bool WineTextInto(int index, std::string& out) {
  out.clear();
  if (index < 0 || index > RefRecords || size_t(index) >= RefWines.size()) return false;
  const TGuideRecordBytes& r = RefWines[size_t(index)];
  // Two bytes, low one first: 44 and 1 give 44 + 1 * 256 = 300.
  auto number = [&](int at) { return size_t(r[size_t(at)]) | size_t(r[size_t(at + 1)]) << 8; };
  const size_t winery = number(0);
  const TStrList& wineries = RefWineryData.sWineryName();
  if (winery < wineries.size()) out = wineries[winery];
  // Number 0 means no entry here, and numbers beyond the list are passed over.
  auto add = [&](const TStrList& list, size_t n) {
    if (n > 0 && n < list.size() && !list[n].empty()) {
      out += ' ';
      out += list[n];
    }
  };
  add(RefLabels, number(2));
  add(RefVarieties.StringList(), number(4));
  add(RefBarcodes.StringList(), number(28));
  // The region comes from the winery, not from the wine's own bytes; a negative answer becomes 0
  // and adds nothing.
  add(RefRegions.StringList(), size_t(std::max(RefWineryRegionNumber(int(winery)), 0)));
  return true;
}

// The upper-cased, decoded search texts of the loaded guide's wines, one
// after another, built on the first search of a guide.
struct TSearchTexts {
  int Load = -1;
  int Records = -1;
  std::string Buffer;
  std::vector<uint32_t> Starts;  // of wine i at i - 1; the end at the back

  // Texts "AB CD" and "XYZ" give Starts 0, 5, 8, so Text(2) is the 3 characters from 5. The view
  // points into Buffer and is void once the texts are rebuilt.
  std::string_view Text(int i) const {
    return std::string_view(Buffer).substr(Starts[size_t(i - 1)], Starts[size_t(i)] - Starts[size_t(i - 1)]);
  }
};
TSearchTexts SearchTexts;

const TSearchTexts& LoadedSearchTexts(TGuidePump& pump) {
  TSearchTexts& t = SearchTexts;
  // Both the load count and the record count must agree, else the texts belong to another state of
  // the guide.
  if (t.Load == RefLoadCount && t.Records == RefRecords) return t;
  t = TSearchTexts{};
  // Entry 0 is no wine; the bound holds for the record count as well as for the table's real size.
  const int last = std::min<int>(RefRecords, int(RefWines.size()) - 1);
  t.Starts.reserve(size_t(std::max(last, 0)) + 1);
  std::string text;
  for (int i = 1; i <= last; ++i) {
    pump.Serve();
    t.Starts.push_back(uint32_t(t.Buffer.size()));
    WineTextInto(i, text);
    if (text.find('&') != std::string::npos) text = StrDecodeLine(text);
    for (char& c : text) c = CharUpper1252(c);
    t.Buffer += text;
  }
  // The closing offset gives the last wine its length. An empty guide leaves this one entry, and
  // the scan then has nothing to do.
  t.Starts.push_back(uint32_t(t.Buffer.size()));
  t.Buffer.shrink_to_fit();
  // Set last, so that texts still being built do not count as ready.
  t.Load = RefLoadCount;
  t.Records = RefRecords;
  return t;
}

}  // namespace

std::string SearchRefWineText(int index) {
  std::string text;
  WineTextInto(index, text);
  return StrDecodeLine(text);
}

std::string SearchGuideIndexes(const std::string& query, const std::string& country, std::string& barcode,
                               int& hits) {
  const std::string q = StrUpperCase(query);
  TStrList words;
  SearchQueryWords(StrReplacedExact(q, " ", ","), words);
  // The guide must be switched before the barcode look-up and the texts below, which both use the
  // loaded one.
  if (!StrTrim(country).empty()) IniSelectCountry(country);
  MainProcessMessages();
  LogTrace(country + " Search Country Loaded");
  LogTrace(UserCountry + " mReg Country");
  LogTrace(" Search 1 = " + LogRecordText(query));
  std::string result;
  // A known barcode settles the search with one hit, and no names are scanned.
  const int byBarcode = RefIndexOfBarcode(query);
  if (byBarcode > 0) {
    barcode = query;
    hits = 1;
    result = std::to_string(byBarcode) + ",";
  } else {
    TGuidePump pump;
    const TSearchTexts& texts = LoadedSearchTexts(pump);
    const int last = int(texts.Starts.size()) - 1;
    for (int i = 1; i <= last && hits < SearchGuideHitLimit && !SearchInterruptRequested; ++i) {
      pump.Serve();
      if (Matches(texts.Text(i), q, words)) AppendHit(result, i, hits);
    }
  }
  LogTrace("Search Index Done");
  return result;
}

std::string SearchBodrelIndexes(const std::string& query, const std::string& bodrel, int& hits, bool allFields) {
  const std::string q = StrUpperCase(query);
  TStrList words;
  // Years stay among the words here, unlike in the guide search, because a bodrel record has its
  // own vintage: "SMITH 2015" needs both.
  StrCsvToList(StrReplacedExact(q, " ", ","), words);
  std::erase_if(words, [](const std::string& w) { return w.empty(); });
  LogTraceFlush(" BODREL SearchForWine 1 = " + LogRecordText(q));
  std::string result;
  // Another bodrel file is searched in a copy; the open one stays open.
  std::shared_ptr<const TBodrelCopy> copy;
  if (!ClipboardMode && IOBodrelIsOtherFile(bodrel)) copy = IOBodrelCopyOf(bodrel);
  if (!copy && (IOBodrelIsOtherFile(bodrel) || !IOBodrelOpenForSearch(bodrel))) {
    LogTraceFlush("Index Done");
    return result;
  }
  TBodrel work;
  const int count = copy ? copy->RecordCount() : IOBodrelRecordCount(bodrel, work);
  TGuidePump pump;
  for (int n = 1; n <= count && !SearchInterruptRequested; ++n) {
    pump.Serve();
    std::string line;
    if (copy) {
      line = copy->Lines[size_t(n)];
    } else {
      // Held just while one line is copied, so the window is not served under the lock. The
      // records may shrink between two turns, hence the fresh size check.
      TBodrelLock lock(BodrelMutex);
      if (size_t(n) >= BodrelLines.size()) break;
      line = BodrelLines[size_t(n)];
    }
    // The whole line is tested first, so the name fields are picked out just for lines that pass.
    if (!Matches(StrUpperCase(StrDecodeLine(line)), q, words)) continue;
    if (!allFields && !Matches(NameFieldsText(line), q, words)) continue;
    AppendHit(result, n, hits);
  }
  LogTraceFlush("Index Done");
  return result;
}

int SearchForWine(int sourceKind, const TSearchSink& sink, const std::string& query, bool allFields,
                  std::string& barcode, bool append, const std::string& source) {
  std::string q = query;
  // "Saint-Julien, 2015" becomes "Saint Julien  2015": the year is 2015, and the guide is asked
  // for "Saint Julien".
  for (char c : {'-', ',', ';', '&'}) std::replace(q.begin(), q.end(), c, ' ');
  q = StrTrim(q);
  LogTrace(" SearchForWine 1 = " + LogRecordText(q));
  int hits = 0;
  barcode.clear();
  int year = SearchQueryYear(q);
  // A year still to come is no vintage; it is left in the query as text.
  if (year > DateToday().year()) year = 0;
  SearchInterruptRequested = false;
  LogTrace("> Search");

  std::string indexes;
  std::shared_ptr<const TBodrelCopy> copy;
  const int groupField = -1;
  if (sourceKind == SearchKindGuide) {
    if (!append) CallUp(sink.Headings, sourceKind);
    // The guide's search texts hold no vintage, so the year would spoil the match. It goes to
    // RefRecordToBodrel instead.
    if (year > 0) q = StrTrim(StrReplaced(q, std::to_string(year), ""));
    indexes = SearchGuideIndexes(q, source, barcode, hits);
  } else {
    if (!append) CallUp(sink.Headings, sourceKind);
    indexes = SearchBodrelIndexes(q, source, hits, allFields);
    // The copy the indexes came from, when the source is another file.
    if (!indexes.empty() && !ClipboardMode && IOBodrelIsOtherFile(source)) copy = IOBodrelCopyOf(source);
  }
  TStrList items;
  StrCsvToList(StrReplacedExact(StrReplacedExact(indexes, "\r\n", ""), "\n", ""), items);
  if (!items.empty() && StrTrim(items.back()).empty()) items.pop_back();
  LogTrace("Search " + LogRecordText(q) + " found " + std::to_string(items.size()));
  if (SearchInterruptRequested) LogTrace("Search Aborted");

  TBodrel record;
  for (size_t k = 0; k < items.size() && !SearchInterruptRequested; ++k) {
    const int index = StrToIntClamped(StrTrim(items[k]));
    if (index <= 0) {
      LogTrace("Search Wineid=0:" + std::to_string(k));
      continue;
    }
    if (sourceKind == SearchKindGuide) {
      RefRecordToBodrel(index, year, record);
      record.Wine.Value = RefGuideWineValue(record);
    } else {
      if (copy) {
        IOBodrelCopyRecord(*copy, index, record);
      } else if (!IOBodrelReadRecord(source, record, index)) {
        // A record that cannot be read gives no row but stays in the hit count, which tells the
        // matches found, not the rows shown.
        continue;
      }
      SearchLastBodrelRecord = index;
    }
    CallUp(sink.AddRow, record, groupField, sourceKind);
  }
  // Reached after an interrupted search too, so the sink can still finish its list.
  if (append) CallUp(sink.BlankLastRow);
  else CallUp(sink.Summary, hits);
  LogTrace("< Search");
  return hits;
}

std::string SearchBarcodeCountries(const std::string& barcode) {
  const std::string wanted = StrStripLeadingZeros(StrTrim(barcode));
  if (wanted.empty()) return std::string();
  std::string result;
  // Writing i + 1 ends the loop at once for an empty table; the table's last entry is not looked
  // up.
  for (size_t i = 0; i + 1 < CountryCodes.size(); ++i) {
    const std::string path = IniRefFilePath(CountryCodes[i], "barc.dat");
    if (path.empty() || !FileExists(path)) continue;
    TStrList lines;
    StrListLoadSingle(path, lines);
    // The barcode without its leading zeros is sought anywhere in the joined text, so "0012345"
    // finds an entry stored with or without zeros.
    if (StrListToCsv(lines).find(wanted) == std::string::npos) continue;
    result += (result.empty() ? "" : ",") + CountryCodes[i];
  }
  return result;
}

}  // namespace drovel
