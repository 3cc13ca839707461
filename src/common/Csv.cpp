/*
 * Splits separator-delimited text into lists of items, joins lists back, and reads or changes
 * single items in place. Reading goes through SplitItems, which finds where an item ends, takes it
 * out of its quotes, lets DecodeItem turn the codes for line breaks and other bytes back, and
 * hands it to a callback that may stop the walk. Writing goes through StrListJoin, which quotes
 * first and rewrites line breaks last. The functions that only step over items must find the same
 * ends as those that take them out, or item indexes and positions would drift apart. Nothing is
 * kept between calls.
 */
#include "common/Csv.h"

#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "common/CommonTypes.h"
#include "common/Usefull.h"

namespace drovel {

namespace {

// A set of bytes to look for.
struct TByteSet {
  // Indexed by the unsigned byte value; a plain char may be negative from 0x80 up and would index
  // before the array.
  bool in[256] = {};
  explicit TByteSet(const char* bytes) {
    for (const char* b = bytes; *b; ++b) in[static_cast<unsigned char>(*b)] = true;
  }
  bool Any(const std::string& text) const {
    for (char c : text) {
      if (in[static_cast<unsigned char>(c)]) return true;
    }
    return false;
  }
};
// The vector loops in NextDecodedByte and ScanUnquoted name these four bytes again by hand, so a
// change here has to be made there too.
const TByteSet DecodedBytes("/&~\\");

// The position of the next "/", "&", "~" or "\\" from i on; the length
// when there is none.
size_t NextDecodedByte(const std::string& text, size_t i) {
  const size_t n = text.size();
#if defined(__SSE2__)
  const __m128i slash = _mm_set1_epi8('/'), amp = _mm_set1_epi8('&'), tilde = _mm_set1_epi8('~'),
                backslash = _mm_set1_epi8('\\');
  // The difference is unsigned, so i must not be greater than n, or it would wrap and the load
  // would run past the text.
  while (n - i >= 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
    const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, slash), _mm_cmpeq_epi8(v, amp)),
                                     _mm_or_si128(_mm_cmpeq_epi8(v, tilde), _mm_cmpeq_epi8(v, backslash)));
    // Bit k of the mask stands for byte i + k, so the lowest set bit is the first hit: a mask of
    // 0x48 has bits 3 and 6 set and gives i + 3.
    if (const int mask = _mm_movemask_epi8(hit)) return i + size_t(__builtin_ctz(unsigned(mask)));
    i += 16;
  }
#endif
  while (i < n && !DecodedBytes.in[static_cast<unsigned char>(text[i])]) ++i;
  return i;
}

// "/n" as CR LF, entities as their bytes, "\\" as "\" and then every "~"
// as CR, in one pass: the same as those steps one after the other, except
// that a "~" written as an entity stays a "~" (the only way a record line
// can hold one).
void DecodeItem(std::string& item) {
  if (NextDecodedByte(item, 0) == item.size()) return;
  // A lone "/" or "&", as in "A/C & B", or a single "\" decodes to itself, so such an item is left
  // without building a copy.
  if (item.find("/n") == std::string::npos && item.find("&#") == std::string::npos &&
      item.find('~') == std::string::npos && item.find("\\\\") == std::string::npos) {
    return;
  }
  const size_t n = item.size();
  std::string out;
  out.reserve(n);
  bool pendingBackslash = false;  // the last byte out is a "\" that pairs
  // Every decoded byte goes through here so that pairs of "\" are found in the output, whichever
  // way each was written. Three in a row give two: the first is written, the second dropped as its
  // pair, and the third starts a new pair.
  auto emit = [&](char c, bool entity = false) {
    if (c == '\\') {
      if (!pendingBackslash) out.push_back(c);
      pendingBackslash = !pendingBackslash;
      return;
    }
    pendingBackslash = false;
    out.push_back(c == '~' && !entity ? '\r' : c);
  };
  const bool entities = item != "&";
  size_t i = 0;
  while (i < n) {
    const size_t run = NextDecodedByte(item, i);
    if (run > i) {
      // A run of plain bytes is copied whole. It also parts two "\" from each other, since only
      // neighbours make a pair.
      out.append(item, i, run - i);
      pendingBackslash = false;
      i = run;
      if (i == n) break;
    }
    const char c = item[i];
    if (c == '/' && i + 1 < n && item[i + 1] == 'n') {
      emit('\r');
      emit('\n');
      i += 2;
    } else if (c == '&' && entities && i + 2 < n && item[i + 1] == '#' && item[i + 2] >= '0' && item[i + 2] <= '9') {
      size_t j = i + 2;
      // Taking the remainder at each digit keeps a long number from overflowing and gives the same
      // byte as the whole number modulo 256: "&#321;" goes 3, 32, 321 - 256 = 65, which is "A".
      unsigned value = 0;
      while (j < n && item[j] >= '0' && item[j] <= '9') value = (value * 10 + unsigned(item[j++] - '0')) % 256;
      emit(char(value), true);
      // The character that ended the digits stays, unless it is ";".
      if (j < n && (item[j] & 0x7F) == ';') ++j;
      i = j;
    } else {
      // A code byte that starts no code, such as "/" before anything but "n", is written alone,
      // and the byte after it is looked at afresh.
      emit(c);
      ++i;
    }
  }
  item.swap(out);
}

// The end of the unquoted item from text[i] on: the first control byte or
// separator. decode is set when a "/", "&", "~" or "\\" comes before it.
size_t ScanUnquoted(const std::string& text, size_t i, unsigned char separator, bool& decode) {
  const size_t n = text.size();
#if defined(__SSE2__)
  const __m128i sep = _mm_set1_epi8(char(separator)), controls = _mm_set1_epi8(31), slash = _mm_set1_epi8('/'),
                amp = _mm_set1_epi8('&'), tilde = _mm_set1_epi8('~'), backslash = _mm_set1_epi8('\\');
  while (n - i >= 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
    // max(v, 31) == 31 for the bytes up to 31, taken without sign.
    const int stop = _mm_movemask_epi8(
        _mm_or_si128(_mm_cmpeq_epi8(_mm_max_epu8(v, controls), controls), _mm_cmpeq_epi8(v, sep)));
    const int coded = _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, slash), _mm_cmpeq_epi8(v, amp)),
                                                     _mm_or_si128(_mm_cmpeq_epi8(v, tilde), _mm_cmpeq_epi8(v, backslash))));
    if (stop) {
      const int at = __builtin_ctz(unsigned(stop));
      // Only code bytes in front of the stop belong to this item. With the stop at byte 5 the mask
      // is 0x1F, which keeps bytes 0 to 4 and leaves out those of the next item.
      decode |= (coded & ((1 << at) - 1)) != 0;
      return i + size_t(at);
    }
    decode |= coded != 0;
    i += 16;
  }
#endif
  for (; i < n; ++i) {
    const unsigned char u = static_cast<unsigned char>(text[i]);
    // A blank is 32 and does not stop the scan, so blanks inside and at the end of an unquoted
    // item stay part of it. The separator is tested as well because it may be above 31, while a
    // tab separator meets both tests.
    if (u < 32 || u == separator) break;
    decode |= DecodedBytes.in[u];
  }
  return i;
}

// The position after the closing quote of the quoted item at text[i],
// without taking the item out.
size_t SkipQuoted(const std::string& text, size_t i) {
  const size_t n = text.size();
  // Must agree with StrReadQuoted on where an item ends. In "a""b",c with its quotes, the pair at
  // 2 and 3 is stepped over, the quote at 5 closes, and the result is 6, the comma. Without a
  // closing quote the item runs to the end of the text.
  for (++i; i < n;) {
    const size_t quote = text.find('"', i);
    if (quote == std::string::npos) return n;
    if (quote + 1 < n && text[quote + 1] == '"') {
      i = quote + 2;
    } else {
      return quote + 1;
    }
  }
  return n;
}

// The position after the item that starts at text[i], without taking it
// out.
size_t SkipItem(const std::string& text, size_t i, char separator) {
  if (text[i] == '"') return SkipQuoted(text, i);
  bool decode = false;
  return ScanUnquoted(text, i, static_cast<unsigned char>(separator), decode);
}

// Calls add(item) for every item until it answers false; items whose
// index wanted(index) refuses are passed on empty, not taken out.
template <typename Add, typename Wanted>
void SplitItems(char separator, const std::string& text, Add&& add, Wanted&& wanted,
                std::vector<std::pair<size_t, size_t>>* spans = nullptr, bool decodeItems = true) {
  const size_t n = text.size();
  // Byte 0 counts as a blank too, so that every round moves on.
  auto skippable = [&](char c) { return static_cast<unsigned char>(c) <= 32 && c != separator; };
  size_t i = 0;
  while (i < n && skippable(text[i])) ++i;
  std::string item;
  // The loop ends with the text, so a separator at the very end adds no empty item: "a,b," gives
  // two items, while ",a" gives an empty one and "a". An empty or blank text gives none.
  for (size_t index = 0; i < n; ++index) {
    // The callback may have moved the string away, and StrReadQuoted appends, so each round has to
    // start from an empty item.
    item.clear();
    const size_t begin = i;
    if (!wanted(index)) {
      i = SkipItem(text, i, separator);
    } else if (text[i] == '"') {
      i = StrReadQuoted(text, i, item);
      // StrReadQuoted does not report code bytes as ScanUnquoted does, so DecodeItem looks for
      // them itself.
      if (decodeItems) DecodeItem(item);
    } else {
      const size_t start = i;
      bool decode = false;
      i = ScanUnquoted(text, i, static_cast<unsigned char>(separator), decode);
      item.assign(text, start, i - start);
      if (decode && decodeItems) DecodeItem(item);
    }
    // Recorded before the callback is asked, so that the item which ends the walk has its span too
    // and spans and items stay equal in number.
    if (spans) spans->emplace_back(begin, i);
    if (!add(item)) return;
    while (i < n && skippable(text[i])) ++i;
    // The separator is optional here: an item that ended at a control byte or a closing quote is
    // followed by the next item even without one, so an unquoted line break also parts two items.
    // At most one separator is taken, which keeps the empty item in "a,,b".
    if (i < n && text[i] == separator) {
      ++i;
      while (i < n && skippable(text[i])) ++i;
    }
  }
}

template <typename Add>
void SplitItems(char separator, const std::string& text, Add&& add) {
  SplitItems(separator, text, std::forward<Add>(add), [](size_t) { return true; });
}

// The whole text is searched, so a "," inside quotes also makes "," the separator.
char CsvSeparatorOf(const std::string& text) { return text.find(',') != std::string::npos ? ',' : ';'; }

// Changes A to Z only; bytes from 0x80 up compare as they are, whatever the locale.
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; }

bool SameAscii(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

// Looks past one leading quote of either kind, so that a quoted line and an unquoted text with the
// same first letter get the same initial.
char InitialOf(const std::string& s) {
  char c = StrCharAt(s, 1);
  if (c == '"' || c == '\'') c = StrCharAt(s, 2);
  return AsciiLower(c);
}

}  // namespace

// Appends to item without clearing it and does no decoding. A doubled quote gives one: "5"" rim"
// in quotes is read as 5" rim. The byte at i must be the opening quote, as it is stepped over
// unread.
size_t StrReadQuoted(const std::string& text, size_t i, std::string& item) {
  const size_t n = text.size();
  for (++i; i < n;) {
    const size_t quote = text.find('"', i);
    if (quote == std::string::npos) break;
    item.append(text, i, quote - i);
    if (quote + 1 < n && text[quote + 1] == '"') {
      item.push_back('"');
      i = quote + 2;
    } else {
      return quote + 1;
    }
  }
  // Reached when no closing quote was found: the rest of the text is the item. When the text ends
  // right after a doubled quote, nothing is left to add.
  if (i < n) item.append(text, i, std::string::npos);
  return n;
}

namespace {

// Besides the separator and quotes: ";" (a text without "," is split at
// ";"), control bytes and a leading blank, which the splitter would drop.
bool NeedsQuotes(char separator, const std::string& item) {
  // An empty item needs no quotes, as nothing between two separators reads back as empty.
  if (item.empty()) return false;
  if (static_cast<unsigned char>(item[0]) <= ' ') return true;
  const char* p = item.data();
  const char* end = p + item.size();
  // CR and LF do not call for quotes, because StrListJoin turns them into "/n" afterwards.
  auto quoted = [separator](char c) {
    unsigned char u = static_cast<unsigned char>(c);
    return c == separator || c == '"' || c == ';' || (u < 32 && c != '\r' && c != '\n');
  };
#if defined(__SSE2__)
  // Sixteen bytes at a time; a control byte hit may still be a line break.
  const __m128i quote = _mm_set1_epi8('"'), semicolon = _mm_set1_epi8(';'), sep = _mm_set1_epi8(separator);
  // A byte has its top three bits clear exactly when it is below 32: 0x1F & 0xE0 is 0, but 0x20 &
  // 0xE0 is 0x20.
  const __m128i top3 = _mm_set1_epi8(char(0xE0)), zero = _mm_setzero_si128();
  while (end - p >= 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, semicolon)),
                                     _mm_or_si128(_mm_cmpeq_epi8(v, sep), _mm_cmpeq_epi8(_mm_and_si128(v, top3), zero)));
    // Each hit is checked again, since CR and LF are among them but do not count. mask & (mask -
    // 1) drops the lowest set bit, so 1100 becomes 1000 and then 0.
    for (unsigned mask = unsigned(_mm_movemask_epi8(hit)); mask != 0; mask &= mask - 1) {
      if (quoted(p[__builtin_ctz(mask)])) return true;
    }
    p += 16;
  }
#endif
  for (; p < end; ++p) {
    if (quoted(*p)) return true;
  }
  return false;
}

void AppendQuoted(std::string& out, const std::string& item) {
  out.push_back('"');
  size_t start = 0;
  // Each piece is copied up to and including its quote, and the second quote is then added behind
  // it.
  for (size_t q; (q = item.find('"', start)) != std::string::npos; start = q + 1) {
    out.append(item, start, q + 1 - start);
    out.push_back('"');
  }
  out.append(item, start, std::string::npos);
  out.push_back('"');
}

}  // namespace

// Unlike StrListJoin, this leaves CR and LF in the item as they are.
std::string StrCsvQuote(char separator, const std::string& item) {
  if (!NeedsQuotes(separator, item)) return item;
  std::string out;
  AppendQuoted(out, item);
  return out;
}

std::string StrListJoin(char separator, const TStrList& list, bool quoteItems) {
  std::string out;
  size_t size = list.size();
  for (const std::string& item : list) size += item.size();
  // Room for the items and a separator each; the 16 spare bytes take a few quotes before the
  // string has to grow.
  out.reserve(size + 16);
  bool lineBreak = false;
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string& item = list[i];
    if (i > 0 && separator != '\0') out.push_back(separator);
    if (quoteItems && NeedsQuotes(separator, item)) AppendQuoted(out, item);
    else out += item;
    lineBreak = lineBreak || item.find('\r') != std::string::npos || item.find('\n') != std::string::npos;
  }
  if (!lineBreak) return out;
  // CR LF has to go first; replaced singly, its two bytes would give "/n/n" and read back as two
  // line breaks. A lone CR or LF also becomes "/n" and so comes back as CR LF, unless
  // StrCsvKeepAsIs has written it as an entity beforehand.
  out = StrReplacedExact(out, "\r\n", "/n");
  out = StrReplacedExact(out, "\r", "/n");
  return StrReplacedExact(out, "\n", "/n");
}

namespace {

// The next CR, LF, "~" or "/" from i on; npos when none. find_first_of
// would look each byte up in the set with a call of its own.
size_t NextKeptByte(const std::string& item, size_t i) {
  const char* const base = item.data();
  const size_t n = item.size();
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n'), tilde = _mm_set1_epi8('~'),
                slash = _mm_set1_epi8('/');
  // An i equal to the length is allowed and finds nothing, which StrCsvKeepAsIs relies on after a
  // match on the last byte.
  for (; i + 16 <= n; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + i));
    const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)),
                                     _mm_or_si128(_mm_cmpeq_epi8(v, tilde), _mm_cmpeq_epi8(v, slash)));
    const unsigned mask = unsigned(_mm_movemask_epi8(hit));
    if (mask != 0) return i + size_t(__builtin_ctz(mask));
  }
#endif
  for (; i < n; ++i) {
    const char c = base[i];
    if (c == '\r' || c == '\n' || c == '~' || c == '/') return i;
  }
  return std::string::npos;
}

}  // namespace

std::string StrCsvKeepAsIs(const std::string& item) {
  const size_t n = item.size();
  size_t next = NextKeptByte(item, 0);
  if (next == std::string::npos) return item;
  std::string out;
  out.reserve(n + 16);
  for (size_t i = 0;;) {
    // With no further match the rest of the item is copied by the same append, and the loop then
    // ends.
    if (next == std::string::npos) next = n;
    out.append(item, i, next - i);
    if (next == n) break;
    const char c = item[next];
    i = next + 1;
    if (c == '\r' && i < n && item[i] == '\n') {
      out += "/n";
      ++i;
    } else if (c == '\r') {
      out += "&#13;";
    } else if (c == '\n') {
      out += "&#10;";
    } else if (c == '~') {
      out += "&#126;";
    } else if (i < n && item[i] == 'n') {
      // The "n" is written as its code, so "and/now" becomes "and/&#110;ow". DecodeItem works in
      // one pass and does not look at its own output again, so the "/" and the decoded "n" are not
      // joined into a line break.
      out += "/&#110;";
      ++i;
    } else {
      out.push_back('/');
    }
    next = NextKeptByte(item, i);
  }
  return out;
}

std::string StrListToCsv(const TStrList& list) { return StrListJoin(',', list, true); }

// The last line gets its CR LF too, and an empty list gives an empty text.
std::string StrListJoinLines(const TStrList& list) {
  std::string out;
  for (const std::string& line : list) {
    out += line;
    out += "\r\n";
  }
  return out;
}

void StrSplitToList(char separator, const std::string& text, TStrList& list) {
  // The list is emptied before the text is read, so text must not be an item of that same list.
  list.clear();
  SplitItems(separator, text, [&](std::string& item) {
    list.push_back(std::move(item));
    return true;
  });
}

void StrCsvToList(const std::string& text, TStrList& list) { StrSplitToList(CsvSeparatorOf(text), text, list); }

namespace {
void SplitSkipping(const std::string& text, TStrList& list, uint64_t skipped, size_t maxItems,
                   std::vector<std::pair<size_t, size_t>>* spans, bool decodeItems = true) {
  list.clear();
  if (spans) spans->clear();
  // The callback counts only after it has added an item, so a limit of zero has to be caught
  // before the walk.
  if (maxItems == 0) return;
  // Bit k of skipped stands for item k: 5, binary 101, leaves items 0 and 2 empty but in their
  // places. Indexes from 64 on are tested first because shifting a 64-bit value that far is
  // undefined; those items are taken out as usual.
  SplitItems(
      CsvSeparatorOf(text), text,
      [&](std::string& item) {
        list.push_back(std::move(item));
        return list.size() < maxItems;
      },
      [skipped](size_t index) { return index >= 64 || ((skipped >> index) & 1) == 0; }, spans, decodeItems);
}
}  // namespace

void StrCsvToListUndecoded(const std::string& text, TStrList& list, uint64_t skipped, size_t maxItems,
                           std::vector<std::pair<size_t, size_t>>* spans) {
  SplitSkipping(text, list, skipped, maxItems, spans, false);
}

void StrCsvDecodeItem(std::string& item) { DecodeItem(item); }

void StrCsvToListSkipping(const std::string& text, TStrList& list, uint64_t skipped, size_t maxItems) {
  SplitSkipping(text, list, skipped, maxItems, nullptr);
}

void StrCsvToListSkipping(const std::string& text, TStrList& list, uint64_t skipped, size_t maxItems,
                          std::vector<std::pair<size_t, size_t>>& spans) {
  SplitSkipping(text, list, skipped, maxItems, &spans);
}

void StrCsvToListFirst(const std::string& text, TStrList& list, size_t maxItems) {
  StrCsvToListSkipping(text, list, 0, maxItems);
}

// For the text a, "b" the spans are (0, 1) and (3, 6): blanks before an item are outside its span,
// its quotes inside.
void StrCsvItemSpans(const std::string& text, size_t count, std::vector<std::pair<size_t, size_t>>& spans) {
  spans.clear();
  const char separator = CsvSeparatorOf(text);
  const size_t n = text.size();
  // The same steps as the splitter takes.
  auto skippable = [&](char c) { return static_cast<unsigned char>(c) <= 32 && c != separator; };
  size_t i = 0;
  while (i < n && skippable(text[i])) ++i;
  while (i < n && spans.size() < count) {
    const size_t start = i;
    i = SkipItem(text, i, separator);
    spans.emplace_back(start, i);
    while (i < n && skippable(text[i])) ++i;
    if (i < n && text[i] == separator) {
      ++i;
      while (i < n && skippable(text[i])) ++i;
    }
  }
}

bool StrCsvItemSpan(const std::string& text, size_t index, size_t& begin, size_t& end) {
  std::vector<std::pair<size_t, size_t>> spans;
  StrCsvItemSpans(text, index + 1, spans);
  // On a missing item begin and end keep the values the caller gave them.
  if (spans.size() <= index) return false;
  begin = spans[index].first;
  end = spans[index].second;
  return true;
}

std::string StrListGetItem(int n, const TStrList& list) {
  if (n < 0 || size_t(n) >= list.size()) return std::string();
  // "|_" inside an item stands for a blank and is turned into one only on reading; StrListPutItem
  // stores its text unchanged.
  return StrReplacedExact(list[size_t(n)], "|_", " ");
}

void StrListPutItem(const std::string& text, int n, TStrList& list) {
  if (n < 0) return;
  // A gap is filled with empty items: putting item 3 into a list of two makes four, with item 2
  // empty.
  if (list.size() <= size_t(n)) list.resize(size_t(n) + 1);
  list[size_t(n)] = text;
}

std::string StrCsvGetItem(int n, const std::string& csv) {
  if (n < 0) return std::string();
  std::string found;
  int index = 0;
  // The items before the one asked for are stepped over, not decoded.
  SplitItems(
      CsvSeparatorOf(csv), csv,
      [&](std::string& item) {
        // Counts the items passed and ends the walk at item n, so the rest of the text is not
        // read. With too few items found stays empty.
        if (index++ < n) return true;
        found = std::move(item);
        return false;
      },
      [n](size_t at) { return at >= size_t(n); });
  return StrReplacedExact(found, "|_", " ");
}

// The whole text is split and joined again, so its form may change even where the items do not:
// setting item 1 of "a;b" to "x" gives "a,x". A negative n changes no item.
std::string StrCsvSetItem(const std::string& text, int n, const std::string& csv) {
  TStrList list;
  StrCsvToList(csv, list);
  StrListPutItem(text, n, list);
  return StrListToCsv(list);
}

int StrCsvIndexOf(const std::string& value, const std::string& csv) {
  int index = 0, found = -1;
  SplitItems(CsvSeparatorOf(csv), csv, [&](std::string& item) {
    if (StrSameText(item, value)) {
      found = index;
      return false;
    }
    ++index;
    return true;
  });
  return found;
}

// Cuts at the first separator without regard to quotes and decodes nothing. ";" counts only when
// there is no ",", so "a;b,c" gives "a;b".
std::string StrCsvFirstRaw(const std::string& text) {
  size_t p = text.find(',');
  if (p == std::string::npos) p = text.find(';');
  return p == std::string::npos ? text : text.substr(0, p);
}

// Takes off a whole run of mixed separators, "a,b,;," becoming "a,b", but stops at a blank.
std::string StrCsvTrimEnd(const std::string& text) {
  size_t e = text.size();
  while (e > 0 && (text[e - 1] == ',' || text[e - 1] == ';')) --e;
  return text.substr(0, e);
}

std::string StrCsvSeparatorsToBlanks(const std::string& text) {
  std::string out = text;
  for (char& c : out) {
    if (c == ',' || c == ';') c = ' ';
  }
  return StrTrim(out);
}

int StrCsvListFind(const std::string& text, const TStrList& list) {
  const std::string key = StrCsvGetItem(0, text);
  const char initial = InitialOf(text);
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string& line = list[i];
    // A cheap test that spares splitting lines which cannot match. Lines under three bytes skip it
    // and are compared in full.
    if (line.size() >= 3 && InitialOf(line) != initial) continue;
    std::string first = StrCsvGetItem(0, line);
    // The text may be a bare name that itself holds a separator, or a whole line whose first item
    // is the name, so both readings are tried. The first matching line wins.
    if (SameAscii(first, text) || SameAscii(first, key)) return int(i);
  }
  return -1;
}

std::string StrDelimitedToCsv(const std::string& line, char separator) {
  std::string out;
  const size_t n = line.size();
  size_t i = 0;
  bool first = true;
  while (i < n) {
    while (i < n && line[i] == ' ') ++i;
    if (i >= n) break;
    std::string field;
    if (line[i] == '"') {
      i = StrReadQuoted(line, i, field);
      if (i < n) ++i;  // the separator after the closing quote
    } else {
      while (i < n && line[i] != separator && line[i] != '\r' && line[i] != '\n') field.push_back(line[i++]);
      // A line end ends the line as well as the field.
      i = (i < n && line[i] == separator) ? i + 1 : n;
    }
    if (!first) out.push_back(',');
    first = false;
    // Quoting even an empty field spares a check of its content: 5", an empty field and x become
    // "5""","","x".
    out.push_back('"');
    for (char c : field) {
      if (c == '"') out.push_back('"');
      out.push_back(c);
    }
    out.push_back('"');
  }
  return out;
}

}  // namespace drovel
