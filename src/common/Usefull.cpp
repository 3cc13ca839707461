/*
 * Helpers for text and numbers, working on strings of one byte per character in the Windows code
 * page 1252. Case-blind searching and replacing go through one pair of lookup tables, with
 * StrFindText as the search beneath the replace routines. Number reading first brings the
 * separators to a dot form with StrNumberToDot, then parses without the C locale; number writing
 * formats with a dot and puts in the separator of the Qt locale last. Unreadable input mostly
 * comes back as 0, a blank or the unchanged text, not as an exception. Apart from lookup tables
 * built once and then only read, the routines keep no state between calls.
 */
#include "common/Usefull.h"

#include <QLocale>

#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>

#include "common/Clock.h"
#include "common/CommonTypes.h"
#include "common/LineCodec.h"
#include "common/Text1252.h"

namespace drovel {

namespace {

// Both tables start as the identity, so a byte without a partner maps to itself and can be looked
// up without a check. Each pair is entered in both directions: 'A' (65) lowers to 'a' (97), and 97
// raises to 65.
struct CaseTables {
  unsigned char lower[256];
  unsigned char upper[256];
  CaseTables() {
    for (int c = 0; c < 256; ++c) lower[c] = upper[c] = static_cast<unsigned char>(c);
    auto pair = [this](int up, int low) {
      lower[up] = static_cast<unsigned char>(low);
      upper[low] = static_cast<unsigned char>(up);
    };
    for (int c = 'A'; c <= 'Z'; ++c) pair(c, c + 32);
    // The accented capitals of the code page; 0xD7 and 0xF7 are signs and
    // 0xDF has no capital of its own.
    for (int c = 0xC0; c <= 0xDE; ++c) {
      if (c != 0xD7) pair(c, c + 32);
    }
    pair(0x8A, 0x9A);  // S caron
    pair(0x8C, 0x9C);  // OE
    pair(0x8E, 0x9E);  // Z caron
    pair(0x9F, 0xFF);  // Y diaeresis
  }
};

// The tables are built on the first call, so code that runs during static initialisation elsewhere
// can already use them.
const CaseTables& Case() {
  static const CaseTables tables;
  return tables;
}

// The cast matters wherever char is signed: an accented byte would otherwise be a negative index
// into the table.
inline unsigned char Fold(char c) { return Case().lower[static_cast<unsigned char>(c)]; }

// Without the cast an accented byte would be negative on a signed char and count as a blank. The
// no-break space 0xA0 lies above ' ' and is not a blank here.
bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= ' '; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Positions of find in text ignoring case, left to right, not overlapping.
template <typename F>
void ForEachMatch(const std::string& text, const std::string& find, F&& f) {
  // An empty find must stop here: StrFindText would return pos itself, pos would advance by zero,
  // and the loop would not end.
  if (find.empty() || text.size() < find.size()) return;
  size_t pos = 0;
  while ((pos = StrFindText(text, find, pos)) != std::string::npos) {
    f(pos);
    pos += find.size();
  }
}

// Copies the stretch before each match, then the replacement, and finally the tail. Inserted text
// is not searched again, so a replacement may contain find without looping. Matches do not
// overlap: "aa" in "aaa" is found once.
std::string ReplaceCore(const std::string& text, const std::string& find, const std::string& replacement,
                        bool ignoreCase) {
  if (find.empty() || text.empty()) return text;
  std::string out;
  size_t last = 0;
  auto replaceAt = [&](size_t pos) {
    if (out.empty()) out.reserve(text.size());
    out.append(text, last, pos - last);
    out += replacement;
    last = pos + find.size();
  };
  if (ignoreCase) {
    ForEachMatch(text, find, replaceAt);
  } else {
    for (size_t pos = 0; (pos = text.find(find, pos)) != std::string::npos; pos += find.size()) replaceAt(pos);
  }
  // A match leaves last at no less than find.size(), which is not zero, so zero here means that
  // nothing was found.
  if (last == 0) return text;
  out.append(text, last, std::string::npos);
  return out;
}

}  // namespace

// ---- Case and blanks

char CharLower1252(char c) { return static_cast<char>(Case().lower[static_cast<unsigned char>(c)]); }
char CharUpper1252(char c) { return static_cast<char>(Case().upper[static_cast<unsigned char>(c)]); }

// Works byte for byte, so the length and all positions stay the same.
std::string StrLowerCase(std::string text) {
  const auto& table = Case().lower;
  for (char& c : text) c = static_cast<char>(table[static_cast<unsigned char>(c)]);
  return text;
}

std::string StrUpperCase(std::string text) {
  const auto& table = Case().upper;
  for (char& c : text) c = static_cast<char>(table[static_cast<unsigned char>(c)]);
  return text;
}

// A text of nothing but blanks and control characters lets b run up to e and gives an empty
// string. Tabs, line ends and NUL bytes at the ends go too.
std::string StrTrim(const std::string& text) {
  size_t b = 0, e = text.size();
  while (b < e && IsBlankOrControl(text[b])) ++b;
  while (e > b && IsBlankOrControl(text[e - 1])) --e;
  return text.substr(b, e - b);
}

// True exactly when StrTrim would change the text, found out without making a copy.
bool StrNeedsTrim(const std::string& text) {
  return !text.empty() && (IsBlankOrControl(text.front()) || IsBlankOrControl(text.back()));
}

std::string StrTrimLeft(const std::string& text) {
  size_t b = 0;
  while (b < text.size() && IsBlankOrControl(text[b])) ++b;
  return text.substr(b);
}

std::string StrTrimRight(const std::string& text) {
  size_t e = text.size();
  while (e > 0 && IsBlankOrControl(text[e - 1])) --e;
  return text.substr(0, e);
}

// The prefix comes first, the text second. An empty prefix fits every text.
bool StrStartsText(const std::string& prefix, const std::string& text) {
  if (prefix.size() > text.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (Fold(prefix[i]) != Fold(text[i])) return false;
  }
  return true;
}

// Returns an offset counted from 0, unlike StrCharPos, which counts from 1. An empty find matches
// at from itself as long as that lies within the text or at its end.
size_t StrFindText(const std::string& text, const std::string& find, size_t from) {
  if (find.empty()) return from <= text.size() ? from : std::string::npos;
  if (text.size() < find.size()) return std::string::npos;
  const unsigned char first = Fold(find[0]);
  // The last offset where find still fits; the length test above keeps this unsigned subtraction
  // from wrapping. A from beyond it skips the loop and gives npos.
  const size_t last = text.size() - find.size();
  for (size_t i = from; i <= last; ++i) {
    // Comparing the folded first byte alone rules out most positions before the inner loop starts.
    if (Fold(text[i]) != first) continue;
    size_t k = 1;
    while (k < find.size() && Fold(text[i + k]) == Fold(find[k])) ++k;
    if (k == find.size()) return i;
  }
  return std::string::npos;
}

// ---- Comparison and access

bool StrContainsText(const std::string& pattern, const std::string& text) {
  // The pattern comes first here, while StrFindText takes the text first.
  return pattern.empty() || StrFindText(text, pattern) != std::string::npos;
}

bool StrSameText(const std::string& a, const std::string& b) {
  // With equal lengths the prefix test covers the whole of both texts.
  return a.size() == b.size() && StrStartsText(a, b);
}

// Positions count from 1. Outside the text the answer is a blank, which cannot be told from a real
// blank; StrCharAsText gives an empty string there instead.
char StrCharAt(const std::string& text, int position) {
  if (position < 1 || size_t(position) > text.size()) return ' ';
  return text[size_t(position) - 1];
}

std::string StrCharAsText(const std::string& text, int position) {
  if (position < 1 || size_t(position) > text.size()) return std::string();
  return std::string(1, text[size_t(position) - 1]);
}

// A position outside the text is ignored; the text does not grow.
void StrSetCharAt(std::string& text, int position, char c) {
  if (position >= 1 && size_t(position) <= text.size()) text[size_t(position) - 1] = c;
}

// Counts from 1 so that the result fits StrCharAt; 0 means not found. The case of c matters.
int StrCharPos(char c, const std::string& text) {
  size_t p = text.find(c);
  return p == std::string::npos ? 0 : int(p) + 1;
}

// Raises only a to z; accented letters stay as they are, in contrast to CharUpper1252.
char CharUpCase(char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; }

char StrFirstCharUpper(const std::string& text) { return text.empty() ? ' ' : CharUpCase(text[0]); }

std::string StrCRLF() { return "\r\n"; }
std::string StrTab() { return "\t"; }
// The pointer holds only until the string is next resized or destroyed, and writes through it must
// stay within the present length.
char* StrPChar(std::string& text) { return text.data(); }
const char* StrAsPChar(const std::string& text) { return text.c_str(); }

// ---- Replacing and filtering

std::string StrReplaced(const std::string& text, const std::string& find, const std::string& replacement) {
  return ReplaceCore(text, find, replacement, true);
}

void StrReplaceText(std::string& text, const std::string& find, const std::string& replacement) {
  // The result is built apart and assigned last, so find or replacement may refer to text itself.
  text = ReplaceCore(text, find, replacement, true);
}

std::string StrReplacedExact(const std::string& text, const std::string& find, const std::string& replacement) {
  return ReplaceCore(text, find, replacement, false);
}

std::string StrReplaceIfPrefix(const std::string& text, const std::string& pattern, const std::string& replacement) {
  // The prefix only decides whether to replace at all; after that every match changes, not just
  // the first. With pattern "ab" and replacement "x", "abcab" becomes "xcx".
  return StrStartsText(pattern, text) ? StrReplaced(text, pattern, replacement) : text;
}

void StrReplaceCharInPlace(std::string& text, char c, char newChar) {
  if (text.size() == 1) return;
  // Folding c once makes the loop catch both cases: 'e' also replaces 'E'.
  const unsigned char folded = Fold(c);
  for (char& ch : text) {
    if (Fold(ch) == folded) ch = newChar;
  }
}

std::string StrSlashNToCRLF(const std::string& text) { return StrReplaced(text, "/n", "\r\n"); }

std::string StrRemoveChar(const std::string& text, char c) {
  std::string out = text;
  StrRemoveCharInPlace(out, c);
  return out;
}

void StrRemoveCharInPlace(std::string& text, char c) { std::erase(text, c); }

// "007" gives "7", but a text of zeros alone gives an empty string, not "0".
std::string StrStripLeadingZeros(const std::string& text) {
  size_t b = text.find_first_not_of('0');
  return b == std::string::npos ? std::string() : text.substr(b);
}

std::string StrStripLeadingE(const std::string& text) {
  size_t b = text.find_first_not_of("Ee");
  return b == std::string::npos ? std::string() : text.substr(b);
}

namespace {
template <typename Keep>
std::string Filter7Bit(const std::string& text, Keep keep) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    unsigned char u = static_cast<unsigned char>(c);
    // The filter judges only bytes 1 to 127. NUL and everything from 128 up pass without asking
    // keep, so an accented letter survives even in StrNumericOnly.
    if (u == 0 || u >= 128 || keep(c)) out.push_back(c);
  }
  return out;
}
}  // namespace

std::string StrNumericOnly(const std::string& text) {
  return Filter7Bit(text, [](char c) { return IsDigit(c) || c == '.' || c == ','; });
}

std::string StrAlphanumericOnly(const std::string& text) {
  return Filter7Bit(text, [](char c) { return IsDigit(c) || IsAsciiLetter(c); });
}

std::string StrAlphanumericSpaceOnly(const std::string& text) {
  return Filter7Bit(text, [](char c) { return IsDigit(c) || IsAsciiLetter(c) || c == ' '; });
}

std::string StrCommaSpaced(const std::string& text) {
  std::string t = StrTrim(text);
  if (!t.empty() && t.back() == ',') t.pop_back();
  // Spaced commas are closed up first, so that the next step does not give them a second blank:
  // "a, b,c," loses its last comma, becomes "a,b,c" and then "a, b, c".
  t = StrReplacedExact(t, ", ", ",");
  return StrReplacedExact(t, ",", ", ");
}

// Removes the first section together with both markers: with "[" and "]", "a[b]c" becomes "ac".
// The case of the markers matters, and if either is missing the text comes back whole.
std::string StrCutSection(const std::string& text, const std::string& startText, const std::string& endText) {
  if (startText.empty() || endText.empty()) return text;
  size_t start = text.find(startText);
  if (start == std::string::npos) return text;
  // The search starts behind the start marker, so that equal markers, such as two quotes, are not
  // taken for one.
  size_t end = text.find(endText, start + startText.size());
  if (end == std::string::npos) return text;
  return text.substr(0, start) + text.substr(end + endText.size());
}

std::string StrRemoveWord(const std::string& text, const std::string& word) {
  // The added blanks let a word at either end match like one in the middle. A match takes the
  // blanks on both sides, so one is put back: "red dry wine" without "dry" gives "red wine".
  std::string t = StrTrim(StrReplaced(" " + text + " ", " " + word + " ", " "));
  if (word.empty()) return t;
  // Next come the words joined by hyphens: removing "b" from "a-b-c" gives "a c". The text is
  // padded anew for each pattern because the previous one may have trimmed it.
  for (const std::string& pattern : {"-" + word + "-", " " + word + "-", "-" + word + " "}) {
    std::string padded = " " + t + " ";
    if (StrFindText(padded, pattern) != std::string::npos) t = StrTrim(StrReplaced(padded, pattern, " "));
  }
  return t;
}

std::string StrFoldAccents(const std::string& text) {
  static const struct {
    unsigned char code;
    const char* plain;
  } folds[] = {{225, "a"}, {227, "a"}, {228, "ae"}, {233, "e"}, {232, "e"}, {237, "i"}, {239, "i"},
               {243, "o"}, {252, "u"}, {250, "u"}, {231, "c"}, {241, "n"}, {154, "s"}};
  std::string t = StrDecodeLine(text);
  // The search ignores case, so a capital is folded as well and comes out as the small plain
  // letter: code 201 matches 233 and becomes "e". The text can grow, since 228 becomes "ae".
  for (const auto& f : folds) StrReplaceText(t, std::string(1, char(f.code)), f.plain);
  return t;
}

std::string StrProperCase(const std::string& text) {
  if (text.empty()) return text;
  if (text.size() == 1) return std::string(1, CharUpper1252(text[0]));
  // Words in which the letter after "Mac" is small. Each entry is both the search text and the
  // replacement: the search ignores case, finds "MacOn" and writes "Macon" back. The blank in
  // "Mack " keeps the entry from touching longer names such as "MacKenzie".
  static const char* const macWords[] = {
      "Macon",     "Macabeo",   "Macabeu",    "Macari",    "Macaroni",    "Macadamia",     "Macauley",
      "Macaw",     "Macay",     "Maccabeu",   "Maccia",    "Macclesfield", "Macek",        "Macchia",
      "Macchiole", "Macchiona", "Macchioni",  "Macciarelle", "Macedon",   "Macedonia",     "Macellio",
      "Machado",   "Machard",   "Machin",     "Machina",   "Machine",     "Machorre",      "Machotte",
      "Macintosh", "Mack ",     "Mackey",     "Mackie",    "Mackereth",   "Macle",         "Macquariedale",
      "Macul"};
  // The blanks around the particles leave the first word of the text alone: "De" at the start
  // keeps its capital, while " De " further on is lowered.
  static const char* const particles[][2] = {{" Und ", " und "}, {" And ", " and "}, {" Or ", " or "},
                                             {" Del ", " del "}, {" De ", " de "},   {" La ", " la "},
                                             {" Le ", " le "},   {"www.", "www."}};
  // The added blank lets the rules that look past the end of a word, such as "Mack " and the
  // possessive s, work on the last word too. The final trim removes it.
  std::string s = StrLowerCase(text) + " ";
  s[0] = CharUpper1252(s[0]);
  static const std::string after = " '\".,()-/{}[]!";
  // Capitals after separators must be set before the next loop, which recognises "Mac" and "Von"
  // by their capital.
  for (size_t i = 1; i < s.size(); ++i) {
    if (after.find(s[i - 1]) != std::string::npos) s[i] = CharUpper1252(s[i]);
  }
  bool macChanged = false;
  for (size_t i = 3; i < s.size(); ++i) {
    bool follows = s.compare(i - 2, 2, "Mc") == 0 || s.compare(i - 3, 3, "Mac") == 0 ||
                   s.compare(i - 3, 3, "Von") == 0;
    if (!follows) continue;
    // Raises the letter after the prefix: "Macdonald" becomes "MacDonald". A letter that does not
    // change, such as a blank after "Mac", leaves the flag alone.
    char up = CharUpper1252(s[i]);
    if (up != s[i]) {
      s[i] = up;
      macChanged = true;
    }
  }
  // The word list only undoes capitals set by the loop above, so it is skipped when there were
  // none.
  if (macChanged) {
    for (const char* w : macWords) StrReplaceText(s, w, w);
  }
  for (const auto& p : particles) StrReplaceText(s, p[0], p[1]);
  // A possessive s stays small; a capital after an apostrophe inside a name
  // (O'Sullivan) stays capital.
  for (size_t i = 0; i + 2 < s.size(); ++i) {
    if (s[i] == '\'' && s[i + 1] == 'S' && !IsAsciiLetter(s[i + 2])) s[i + 1] = 's';
  }
  return StrTrim(s);
}

// Appends to list without clearing it. A text that fits, or a call without a measuring function,
// gives a single line.
void StrWrapToWidth(const std::string& text, int width, TStrList& list, const TTextWidth& canvas) {
  if (!canvas || canvas(text) <= width) {
    list.push_back(text);
    return;
  }
  std::string rest = text;
  while (!rest.empty() && canvas(rest) > width) {
    // The longest start narrower than the width; at least one character, so
    // that a width below one character still makes progress.
    size_t lo = 1, hi = rest.size();
    // Binary search for the longest start, which relies on the measured width not shrinking as
    // characters are added.
    while (lo < hi) {
      // Rounding up is needed: with lo = 4 and hi = 5, rounding down would give mid = 4, and lo =
      // mid would repeat for ever.
      size_t mid = (lo + hi + 1) / 2;
      if (canvas(rest.substr(0, mid)) < width) lo = mid;
      else hi = mid - 1;
    }
    std::string start = rest.substr(0, lo);
    size_t blank = start.rfind(' ');
    // Breaks at the last blank and drops it: if "red wi" is the longest start of "red wine", the
    // line is "red" and "wine" remains. A blank in first place is no break, as it would give an
    // empty line.
    if (blank != std::string::npos && blank > 0) {
      list.push_back(start.substr(0, blank));
      rest.erase(0, blank + 1);
    } else {
      list.push_back(start);
      rest.erase(0, start.size());
    }
  }
  if (!rest.empty()) list.push_back(rest);
}

std::string StrScramble(const std::string& text) {
  // Only the low bits change, so printable bytes stay printable and control
  // bytes stay control bytes; DEL is neither made nor changed, which keeps the
  // routine its own inverse.
  std::string out = text;
  for (size_t i = 0; i < out.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(out[i]);
    // The mask depends on the position only and lies between 1 and 15: the first byte gets 8, the
    // second 15, the third 7. 'A' (0x41) in first place becomes 'I' (0x49), and the same mask
    // turns it back on the second pass.
    unsigned char mask = static_cast<unsigned char>(1 + ((i + 1) * 7) % 15);
    unsigned char s = c ^ mask;
    if (c != 0x7F && s != 0x7F) out[i] = static_cast<char>(s);
  }
  return out;
}

// ---- Small numeric routines

uint32_t BitOfIndex(int n) {
  if (n == 0) return 1;
  // Index 1 is the lowest bit, shared with index 0, and 32 is the highest; 33 starts again at the
  // lowest. Adding 32 lifts the negative remainders that C++ gives for negative indexes back into
  // 0 to 31.
  int shift = ((n - 1) % 32 + 32) % 32;
  return uint32_t(1) << shift;
}

int IntMin(int a, int b) { return a < b ? a : b; }
int IntMax(int a, int b) { return a > b ? a : b; }
double FloatMin(double a, double b) { return a < b ? a : b; }
double FloatMax(double a, double b) { return a > b ? a : b; }

int IntDivSafe(int a, int b) {
  if (b == 0) return 0;
  // The one quotient that does not fit an int; dividing would be undefined behaviour, so the
  // largest int stands in for it.
  if (a == INT_MIN && b == -1) return INT_MAX;
  return a / b;
}

std::string WineTypeLetter(int typeBits) {
  // With several bits set, the order of the tests decides: 1 wins over 2, and 16 is asked before 4
  // and 8, so 20 gives "B".
  if (typeBits & 1) return "R";
  if (typeBits & 2) return "W";
  if (typeBits & 16) return "B";
  if (typeBits & 4) return "S";
  if (typeBits & 8) return "F";
  return "?";
}

float FloatPower(float base, float exponent) {
  // Written as a negated comparison so that NaN is caught too. The exponent is tested first, so a
  // zero base with a zero exponent gives 1.
  if (!(exponent > 0)) return 1.0f;
  if (!(base > 0)) return 0.0f;
  float r = std::pow(base, exponent);
  // An overflow to infinity is returned as 0, not as a very large number.
  return std::isfinite(r) ? r : 0.0f;
}

bool FloatWithinRatio(float value, float reference, float fraction) {
  // Both ends of the range count: a reference of 200 with a fraction of 0.25 accepts 150 to 250.
  float delta = reference * fraction;
  return reference - delta <= value && value <= reference + delta;
}

int DateCurrentYear() { return DateToday().year(); }

int StrLength(const std::string& text) { return int(text.size()); }

// ---- Numbers to text

std::string StrFromInt(int n) { return std::to_string(n); }
std::string StrFromIntOrNA(int n) { return n == 0 ? "n/a" : std::to_string(n); }
std::string StrFromIntOrBlank(int n) { return n == 0 ? std::string() : std::to_string(n); }
std::string StrFromCardinalOrBlank(uint32_t n) { return n == 0 ? std::string() : std::to_string(n); }

namespace {

// Keeps the right end, so a number too long for its field loses its leading digits: "12345" at
// width 3 gives "345".
std::string LastChars(const std::string& text, int width) {
  if (width <= 0) return std::string();
  return text.size() <= size_t(width) ? text : text.substr(text.size() - size_t(width));
}

// Fixed decimals with "." whatever the C locale says.
std::string FixedDot(double x, int decimals) {
  // NaN and infinity are written as zero.
  if (!std::isfinite(x)) x = 0;
  decimals = decimals < 0 ? 0 : decimals > 30 ? 30 : decimals;
  // The largest double has 309 digits before the point; with a sign, the point and at most 30
  // decimals that makes 341 characters, so the buffer holds any value.
  char buf[400];
  auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, decimals);
  if (r.ec != std::errc()) return "0";
  std::string out(buf, r.ptr);
  // A tiny negative value rounds to zero, not to "-0.00".
  if (out[0] == '-' && out.find_first_not_of("0.", 1) == std::string::npos) out.erase(0, 1);
  return out;
}

// Meant for the output of FixedDot, which has one dot at most and no thousands separators.
std::string ToLocaleDecimal(std::string text) {
  char dec = LocaleDecimalSeparator();
  for (char& c : text) {
    if (c == '.') c = dec;
  }
  return text;
}

// Only ever adds blanks; a longer text is not cut.
std::string PadLeft(const std::string& text, size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

}  // namespace

// 7 at width 3 gives "007". The width is reached only as far as the literal's zeros go, and a
// minus sign stays next to its digits: -5 at width 4 gives "00-5".
std::string StrFromIntPadded(int n, int width) { return LastChars("000000000000" + std::to_string(n), width); }

// Right-aligned in eight columns: 12.5 gives three blanks and then "12.50", or a comma in place of
// the dot, as the locale has it. Callers that want the bare number trim it.
std::string StrFromFloat(double x) { return PadLeft(ToLocaleDecimal(FixedDot(x, 2)), 8); }

std::string StrFromFloatPadded(double x, int width) {
  return LastChars("000000000000" + StrTrim(StrFromFloat(x)), width);
}

// Only an exact zero counts as missing; 0.001 is written as a rounded "0.00" or its local form.
std::string StrFromFloatOrNA(double x) { return x == 0 ? "n/a" : StrTrim(StrFromFloat(x)); }

std::string StrFromFloatDot(double x, int decimals) { return FixedDot(x, decimals); }

std::string StrFromFloatDecimals(double x, int decimals) {
  return StrTrim(ToLocaleDecimal(FixedDot(x, decimals)));
}

std::string StrFromFloatOrBlank(double x, int decimals) {
  return x == 0 ? std::string() : StrFromFloatDecimals(x, decimals);
}

// ---- Text to numbers

char LocaleDecimalSeparator() {
  std::string s = FromQString(QLocale().decimalPoint());
  // Callers rely on a single byte, so a separator that does not convert to one falls back to the
  // dot.
  return s.size() == 1 && s[0] != '?' ? s[0] : '.';
}

char LocaleThousandSeparator() {
  std::string s = FromQString(QLocale().groupSeparator());
  // A narrow no-break space has no place in the code page; the plain one does.
  return s.size() == 1 && s[0] != '?' ? s[0] : '\xA0';
}

namespace {

// Expects a text already trimmed; the case of "n/a" does not matter.
bool IsNA(const std::string& t) { return t.empty() || StrSameText(t, "n/a"); }

// Reads a decimal number in the dot form from the start of the text. The
// number must fill the text, or be ended by "*" when starAllowed.
bool ParseNumber(const std::string& t, double& value, bool starAllowed) {
  size_t i = 0, n = t.size();
  bool negative = false;
  if (i < n && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
  size_t mantissa = i;
  // Counts digits on both sides of the dot, so ".5" and "5." are numbers but a lone "." is not.
  size_t digits = 0;
  while (i < n && IsDigit(t[i])) ++i, ++digits;
  if (i < n && t[i] == '.') {
    ++i;
    while (i < n && IsDigit(t[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < n && (t[i] == 'e' || t[i] == 'E')) {
    size_t j = i + 1;
    if (j < n && (t[j] == '+' || t[j] == '-')) ++j;
    size_t expDigits = j;
    while (j < n && IsDigit(t[j])) ++j;
    // The exponent is taken only if it has digits. In "12e" the position stays on the "e", and the
    // test for leftover characters then refuses the text.
    if (j > expDigits) i = j;
  }
  if (i < n && !(starAllowed && t[i] == '*')) return false;
  // from_chars takes no "+" and no lone trailing "."; both are plain here.
  std::string body = t.substr(mantissa, i - mantissa);
  double v = 0;
  auto r = std::from_chars(body.data(), body.data() + body.size(), v, std::chars_format::general);
  if (r.ec == std::errc::result_out_of_range) {
    // Overflow becomes infinity and still counts as read. The callers decide: StrToIntClamped
    // turns it into a limit, while StrReadsAsFloat refuses it.
    v = HUGE_VAL;
  } else if (r.ec != std::errc()) {
    return false;
  }
  value = negative ? -v : v;
  return true;
}

// An optional sign, one to three digits, then groups of "," and three digits.
bool IsGroupedWhole(const std::string& whole) {
  size_t i = (!whole.empty() && (whole[0] == '-' || whole[0] == '+')) ? 1 : 0;
  size_t lead = 0;
  while (i < whole.size() && IsDigit(whole[i])) ++i, ++lead;
  // A number without any group is refused here as well, so "123" is false and "1,234" is true;
  // "1234,567" fails for its four leading digits.
  if (lead < 1 || lead > 3 || i == whole.size()) return false;
  for (; i < whole.size(); i += 4) {
    if (i + 4 > whole.size()) return false;
    if (whole[i] != ',' || !IsDigit(whole[i + 1]) || !IsDigit(whole[i + 2]) || !IsDigit(whole[i + 3])) return false;
  }
  return true;
}

// The whole part of a trimmed text shorter than maxLength characters; false
// for "n/a", an empty text or one that is no number.
bool WholePart(const std::string& text, size_t maxLength, double& value) {
  std::string t = StrTrim(text);
  // The limit is exclusive and counts every character, sign and dot included: a maxLength of 10
  // lets nine characters through.
  if (IsNA(t) || t.size() >= maxLength) return false;
  if (!ParseNumber(StrNumberToDot(t), value, true) || std::isnan(value)) return false;
  // Cuts towards zero: "12.9" gives 12 and "-12.9" gives -12.
  value = std::trunc(value);
  return true;
}

}  // namespace

// The short path takes at most nine digits, and 999999999 still fits an int, so its sum cannot
// overflow.
int StrToIntClamped(const std::string& text) {
  // Plain short numbers, the common case, need none of the rules below.
  if (!text.empty() && text.size() < 10 && std::all_of(text.begin(), text.end(), [](char c) { return IsDigit(c); })) {
    int n = 0;
    for (char c : text) n = n * 10 + (c - '0');
    return n;
  }
  double v = 0;
  if (!WholePart(text, 10, v)) return 0;
  // With nine characters at most, only an exponent can pass the limits: "3e9" gives INT_MAX and
  // "-3e9" INT_MIN.
  return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : int(v);
}

int StrToIntChecked(const std::string& text) {
  double v = 0;
  // Ten characters are allowed, enough for 2147483647. Unlike StrToIntClamped, a value out of
  // range gives 0: "3000000000" is 0 here.
  if (!WholePart(text, 11, v) || v > INT_MAX || v < INT_MIN) return 0;
  return int(v);
}

uint32_t StrToCardinal(const std::string& text) {
  // Plain short numbers, the common case, need none of the rules below.
  if (!text.empty() && text.size() < 10 && std::all_of(text.begin(), text.end(), [](char c) { return IsDigit(c); })) {
    uint32_t n = 0;
    for (char c : text) n = n * 10 + uint32_t(c - '0');
    return n;
  }
  std::string t = StrTrim(text);
  // A ten-character text must begin with 0 to 3, or with 40 or 41. So "4150000000" is read, while
  // "4200000000" gives 0, as does a ten-character text that starts with a sign.
  if (t.size() == 10 && !(t[0] >= '0' && t[0] <= '3') && t.compare(0, 2, "40") != 0 &&
      t.compare(0, 2, "41") != 0) {
    return 0;
  }
  double v = 0;
  if (!WholePart(t, 11, v) || v < 0 || v > double(UINT32_MAX)) return 0;
  return uint32_t(v);
}

int16_t StrToSmallInt(const std::string& text) {
  double v = 0;
  if (!WholePart(text, std::string::npos, v) || !std::isfinite(v)) return 0;
  // Values beyond 16 bits wrap instead of clamping: 70000 gives 4464 and 40000 gives -25536.
  // Taking the remainder while still a double keeps the cast to int64_t in range however large the
  // number is.
  double low = std::fmod(v, 65536.0);
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<int64_t>(low) & 0xFFFF));
}

int64_t StrToInt64Lenient(const std::string& text) {
  std::string t;
  for (char c : StrTrim(text)) {
    // Letters, signs and blanks are dropped, so "EUR 120" gives 120. Dots and commas are kept on
    // purpose of the test below: the integer parser stops at them, and "1,234" therefore gives 0.
    if (IsDigit(c) || c == '.' || c == ',') t.push_back(c);
  }
  if (t.empty()) return 0;
  int64_t v = 0;
  auto r = std::from_chars(t.data(), t.data() + t.size(), v);
  if (r.ec != std::errc() || r.ptr != t.data() + t.size()) return 0;
  return v;
}

double StrToFloatLenient(const std::string& text) {
  double v = 0;
  // Unreadable text and a real zero both give 0; StrReadsAsFloat tells them apart.
  return StrReadsAsFloat(text, v) ? v : 0;
}

namespace {
// "-12.50", "2014": digits, a dot only between digits, a sign only first.
bool PlainDecimal(const std::string& text) {
  size_t i = !text.empty() && text[0] == '-' ? 1 : 0;
  const size_t first = i;
  while (i < text.size() && IsDigit(text[i])) ++i;
  if (i == first) return false;
  if (i < text.size() && text[i] == '.') {
    const size_t fraction = ++i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    // "5." is not refused for good, only left to the slower path, which accepts it.
    if (i == fraction) return false;
  }
  return i == text.size() && text.size() <= 24;
}
}  // namespace

// On false, value keeps what it held before the call.
bool StrReadsAsFloat(const std::string& text, double& value) {
  // The usual stored number is read as it stands: none of the steps below
  // would change it.
  if (PlainDecimal(text)) {
    double v = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
    if (r.ec == std::errc() && std::isfinite(v)) {
      value = v;
      return true;
    }
  }
  std::string t = StrTrim(text);
  if (IsNA(t)) return false;
  // Dollar signs and stars go wherever they stand; the second trim then removes a blank they leave
  // at an end, so "$ 12.50*" is read as 12.5.
  std::erase(t, '$');
  std::erase(t, '*');
  // After this step a dot is the decimal: "1.234,50" arrives below as "1,234.50", and its whole
  // part "1,234" passes the group test.
  t = StrTrim(StrNumberToDot(t));
  if (t.find(',') != std::string::npos) {
    // Thousands separators in their places ("1,234.50") are read past; a lone
    // decimal comma of the user's locale ("1,5") is read as the decimal.
    size_t dot = t.find('.');
    if (IsGroupedWhole(t.substr(0, dot))) {
      std::erase(t, ',');
    } else if (LocaleDecimalSeparator() == ',' && dot == std::string::npos &&
               std::count(t.begin(), t.end(), ',') == 1) {
      // Needed for short texts such as "1,5", because StrNumberToDot leaves three characters or
      // fewer untouched.
      t[t.find(',')] = '.';
    }
  }
  double v = 0;
  if (!ParseNumber(t, v, false) || !std::isfinite(v)) return false;
  value = v;
  return true;
}

std::string StrNumberToDot(const std::string& text) {
  const size_t len = text.size();
  // Returning early for short texts also keeps len - 2 in the test below from wrapping.
  if (len <= 3) return text;
  // Positions counted from 1: a separator at length - 2 or later.
  auto inLastThree = [&](size_t pos0) { return pos0 != std::string::npos && pos0 + 1 >= len - 2; };
  char dec, thou;
  // The separator among the last three characters is taken as the decimal, whatever the locale: in
  // "1.234,56" the comma is the sixth of eight characters, so the result is "1,234.56". "1,234"
  // has none there and falls to the locale.
  if (inLastThree(text.find('.'))) {
    dec = '.';
    thou = ',';
  } else if (inLastThree(text.find(','))) {
    dec = ',';
    thou = '.';
  } else {
    dec = LocaleDecimalSeparator();
    thou = LocaleThousandSeparator();
  }
  if (dec == '.' || !inLastThree(text.find(dec))) return text;
  std::string out = text;
  // Both separators are exchanged in a single pass, so a comma just turned into a dot is not
  // turned back.
  for (char& c : out) {
    if (c == dec) c = '.';
    else if (c == thou) c = ',';
  }
  return out;
}

// The way back from the dot form: where the locale writes a decimal comma and groups with dots,
// "1,234.50" becomes "1.234,50". Texts of three characters or fewer stay as they are.
std::string StrNumberToLocale(const std::string& text) {
  const size_t len = text.size();
  if (len <= 3) return text;
  auto inLastThree = [&](size_t pos0) { return pos0 != std::string::npos && pos0 + 1 >= len - 2; };
  char dec = LocaleDecimalSeparator();
  char judged = inLastThree(text.find(',')) ? ',' : inLastThree(text.find('.')) ? '.' : dec;
  if (dec == '.' && judged != ',') return text;
  char thou = LocaleThousandSeparator();
  std::string out = text;
  for (char& c : out) {
    if (c == '.') c = dec;
    else if (c == ',') c = thou;
  }
  return out;
}

std::string StrExpandExponent(const std::string& text) {
  size_t e = text.find_first_of("Ee");
  if (e == std::string::npos || e == 0) return text;
  double v = 0;
  // Only a number is rewritten: the field is also typed into letter by
  // letter, and a name must keep its blanks and its own form.
  if (!ParseNumber(StrNumberToDot(StrTrim(text)), v, false) || !std::isfinite(v)) return text;
  // Written without decimals: "1.5E3" gives "1500".
  return StrTrim(FixedDot(v, 0));
}

// The result has two decimals and the separator of the locale; text that is no number counts as 0.
std::string StrInchToMm(const std::string& text) { return StrTrim(StrFromFloat(StrToFloatLenient(text) * 25.4)); }

std::string StrMmToInch(const std::string& text) { return StrTrim(StrFromFloat(StrToFloatLenient(text) / 25.4)); }

std::string StrYearFourDigits(const std::string& text) {
  int n = StrToIntClamped(text);
  // Two-digit years up to 50 belong to the 2000s, the others to the 1900s: "47" gives "2047" and
  // "51" gives "1951".
  if (n < 100 && !text.empty() && text != "n/a") return std::to_string(n <= 50 ? n + 2000 : n + 1900);
  return text;
}

int RoundHalfEven(double x) {
  if (std::isnan(x)) return 0;
  const double lower = std::floor(x);
  double r;
  // A half written in decimals ("12.35" read as tenths) lies a hair off .5
  // in binary, on either side.
  if (std::fabs(x - lower - 0.5) < 1e-9) {
    // 2.5 gives 2 and 3.5 gives 4. The remainder test also works below zero: -2.5 has the floor
    // -3, which is odd, so the result is -2.
    r = std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
  } else {
    r = std::nearbyint(x);  // the default rounding mode sends halves to the even neighbour
  }
  // Converting a double outside the int range is undefined, so the limits, and with them infinity,
  // are handled before the cast.
  if (r > INT_MAX) return INT_MAX;
  if (r < INT_MIN) return INT_MIN;
  return int(r);
}

int MeritToPoints(int merit, int base) {
  if (merit == 0) return 0;
  // Values above 10 are taken to be points already and pass through unchanged, even above 100.
  if (merit > 10) return merit;
  base = IntMax(base, 70);
  merit = IntMax(merit, 4);
  int product = (7 - merit) * base;
  // Merit 7 gives the base itself, and each step below it takes off a thirtieth of the base: merit
  // 5 with base 90 gives 90 - 180 / 30 = 84. The result is then held within 50 to 100.
  int points = RoundHalfEven(base - product / 30.0);
  return IntMin(IntMax(points, 50), 100);
}

int MeritToSevenScale(int points, int scale) {
  int result = 0;
  // The formula of MeritToPoints solved for the merit: 84 points on a scale of 90 give 30 * 84 /
  // 90 - 23 = 5. The literal 30.0 keeps the division from being a whole-number one.
  if (points != 0 && scale >= 30) result = RoundHalfEven(30.0 * points / scale - 23);
  // A scale of 1 to 7 is itself taken as the result, whatever the points are; without a scale,
  // points of 1 to 7 are. Scales from 8 to 29 give 0.
  if (scale >= 1 && scale <= 7) result = scale;
  if (scale == 0 && points >= 1 && points <= 7) result = points;
  if (result < 1) return 0;
  return IntMin(result, 7);
}

// ---- HTML, URL, hexadecimal and checksum texts

std::string StrHtmlToText(const std::string& text) {
  // The pairs run in this order over the whole text. The forms with ";" must come before those
  // without, or "&amp;" would leave its semicolon behind. Because "&quot;" follows "&amp;", the
  // text "&amp;quot;" ends as a plain quote. Tags vanish without a blank: "a<br>b" becomes "ab".
  static const char* const pairs[][2] = {
      {"<b>", ""},     {"</b>", ""},       {"<br>", ""},     {"<br />", ""},  {"<p>", ""},
      {"</p>", ""},    {"http://", ""},    {"&nbsp;", " "},  {"&amp;", "&"},  {"&quot;", "\""},
      {"&nbsp", " "},  {"&amp", "&"},      {"&quot", "\""},  {"<p>", ""}};
  if (text.empty()) return text;
  std::string t = text;
  for (const auto& p : pairs) StrReplaceText(t, p[0], p[1]);
  return t;
}

std::string StrHtmlEscape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    unsigned char u = static_cast<unsigned char>(c);
    // Control characters, line ends included, and bytes from 127 up are written as the decimal
    // number of the byte: 0xE9 becomes "&#233;".
    if (u < 32 || u >= 127) {
      out += "&#" + std::to_string(u) + ";";
    } else if (c == '"') {
      out += "&quot;";
    } else if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else {
      out.push_back(c);
    }
  }
  return out;
}

namespace {
const char HexDigits[] = "0123456789ABCDEF";
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}
}  // namespace

std::string StrUrlEncode(const std::string& text, bool plusForBlank) {
  std::string out;
  out.reserve(text.size() * 3);
  for (char c : text) {
    unsigned char u = static_cast<unsigned char>(c);
    // Only ASCII letters and digits pass unchanged; "-" and "." are escaped too. A real plus
    // becomes "%2B", so it stays distinct from a blank written as "+".
    if (IsDigit(c) || IsAsciiLetter(c)) {
      out.push_back(c);
    } else if (c == ' ' && plusForBlank) {
      out.push_back('+');
    } else {
      out.push_back('%');
      out.push_back(HexDigits[u >> 4]);
      out.push_back(HexDigits[u & 15]);
    }
  }
  return out;
}

std::string StrUrlDecode(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '+') {
      out.push_back(' ');
    } else if (c == '%') {
      // A "%" without two characters after it yields one NUL and ends the decoding.
      if (i + 2 >= text.size()) {
        out.push_back('\0');
        break;
      }
      int hi = HexValue(text[i + 1]), lo = HexValue(text[i + 2]);
      // Two characters that are not both hexadecimal digits give a NUL and are still skipped.
      out.push_back(hi < 0 || lo < 0 ? '\0' : char(hi * 16 + lo));
      i += 2;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

int StrHexToInt(const std::string& text) {
  std::string t = StrUpperCase(text);
  // A closing "h" marks hexadecimal and is dropped: "FFh" gives 255. Raising the case first means
  // only the capital has to be tested.
  if (!t.empty() && t.back() == 'H') t.pop_back();
  uint32_t v = 0;
  for (char c : t) {
    int d = HexValue(c);
    if (d < 0) return 0;
    // Unsigned arithmetic makes longer inputs wrap, leaving the last eight digits; "FFFFFFFF" then
    // comes out as -1.
    v = v * 16 + uint32_t(d);
  }
  return static_cast<int>(v);
}

std::string StrToHex(const std::string& text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (char c : text) {
    unsigned char u = static_cast<unsigned char>(c);
    out.push_back(HexDigits[u >> 4]);
    out.push_back(HexDigits[u & 15]);
  }
  return out;
}

std::string StrChecksum(const std::string& text) {
  unsigned sum = 0;
  for (char c : text) {
    // Line ends do not count, so the sum is the same for CRLF and LF files. The order of the
    // characters does not show either: "ab" and "ba" both give 195.
    if (c == '\r' || c == '\n') continue;
    sum = (sum + static_cast<unsigned char>(c)) % 65536u;
  }
  return std::to_string(sum);
}

// Drops the top byte, sign included: -1 gives 16777215.
int Int24Low(int value) { return value & 0xFFFFFF; }

void Int24Split(int value, std::array<unsigned char, 3>& bytes) {
  // Lowest byte first: 0x123456 is stored as 0x56, 0x34, 0x12, and bits above the 24th are lost.
  bytes[0] = static_cast<unsigned char>(value & 0xFF);
  bytes[1] = static_cast<unsigned char>((value >> 8) & 0xFF);
  bytes[2] = static_cast<unsigned char>((value >> 16) & 0xFF);
}

}  // namespace drovel
