#pragma once
// CSV text: the one form in which lists live inside single texts (record
// lines, drop-down items, settings values, log entries). Items are separated
// by "," (a text without "," is split at ";"), quoted when they need it, and
// line breaks stand as "/n".
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "common/CommonTypes.h"

namespace drovel {

std::string StrCsvQuote(char separator, const std::string& item);
// Appends the quoted item that starts at text[i] ("" inside standing for
// one quote); the position after its closing quote.
size_t StrReadQuoted(const std::string& text, size_t i, std::string& item);
// A zero separator joins the items with nothing between them.
std::string StrListJoin(char separator, const TStrList& list, bool quoteItems);
std::string StrListToCsv(const TStrList& list);
// The item with what a split would turn ("~", a literal "/n", a lone CR or
// LF) written as entities, so that a split gives it back as it is; CR LF
// stays "/n".
std::string StrCsvKeepAsIs(const std::string& item);
std::string StrListJoinLines(const TStrList& list);
void StrSplitToList(char separator, const std::string& text, TStrList& list);
void StrCsvToList(const std::string& text, TStrList& list);
// As StrCsvToList, but at most the first maxItems items: a line from a file
// may hold millions of empty items that nobody reads.
void StrCsvToListFirst(const std::string& text, TStrList& list, size_t maxItems);
// As StrCsvToListFirst; the items whose index has its bit set in skipped (up
// to 64) are left empty, without being taken out of the text.
void StrCsvToListSkipping(const std::string& text, TStrList& list, uint64_t skipped, size_t maxItems);
// The same, and where each item stands (as StrCsvItemSpans gives it).
void StrCsvToListSkipping(const std::string& text, TStrList& list, uint64_t skipped, size_t maxItems,
                          std::vector<std::pair<size_t, size_t>>& spans);
// As StrCsvToListSkipping, but the items are only taken out of their
// quotes: StrCsvDecodeItem then gives what StrCsvToList would.
void StrCsvToListUndecoded(const std::string& text, TStrList& list, uint64_t skipped, size_t maxItems,
                           std::vector<std::pair<size_t, size_t>>* spans = nullptr);
void StrCsvDecodeItem(std::string& item);
// Where item index of the text stands, quotes included; false when the
// text has fewer items.
bool StrCsvItemSpan(const std::string& text, size_t index, size_t& begin, size_t& end);
// Where the first count items stand (begin, end), found in one pass; fewer
// when the text has fewer.
void StrCsvItemSpans(const std::string& text, size_t count, std::vector<std::pair<size_t, size_t>>& spans);
std::string StrListGetItem(int n, const TStrList& list);
void StrListPutItem(const std::string& text, int n, TStrList& list);
std::string StrCsvGetItem(int n, const std::string& csv);
std::string StrCsvSetItem(const std::string& text, int n, const std::string& csv);
int StrCsvIndexOf(const std::string& value, const std::string& csv);
std::string StrCsvFirstRaw(const std::string& text);
std::string StrCsvTrimEnd(const std::string& text);
std::string StrCsvSeparatorsToBlanks(const std::string& text);
int StrCsvListFind(const std::string& text, const TStrList& list);
// A line of fields split by another separator (tab-separated import) as a
// CSV text with every field quoted.
std::string StrDelimitedToCsv(const std::string& line, char separator);

}  // namespace drovel
