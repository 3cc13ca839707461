/*
 * Pins down the small text, number and web helpers with tables of inputs and expected results.
 * Texts are single-byte Windows-1252, so accented letters appear as one escaped byte, and
 * positions within a text count from 1. The number tests share a fixture that sets the default
 * locale, because parsing and formatting follow it. Much of the coverage is for input that cannot
 * be used, where the helpers return a plain fallback such as 0, a blank or the unchanged text.
 */
#include <gtest/gtest.h>

#include <QLocale>

#include <climits>

#include "common/Clock.h"
#include "common/Usefull.h"

namespace drovel {
namespace {

// ---- Text editing and proper-casing

TEST(ProperCase, WineNames) {
  // Small words such as "de", "la" and "and" stay lower case inside a name, but "du" does not.
  // "mackenzie" gets its inner capital even at the start, while "Macon" and "Macchiole" get none.
  // In the last case the accented E counts as a letter, so the C after it is not taken for the
  // start of a word. That literal is split because C is a hexadecimal digit and would otherwise
  // join the escape.
  struct Case {
    std::string in, out;
  } cases[] = {
      {"", ""},
      {"x", "X"},
      {"mcdonald", "Mcdonald"},  // at the very start only the first letter
      {"old mcdonald farm", "Old McDonald Farm"},
      {"CHATEAU MACON", "Chateau Macon"},
      {"le MACCHIOLE", "Le Macchiole"},
      {"mackenzie", "MacKenzie"},
      {"domaine de la tour", "Domaine de la Tour"},
      {"barossa and eden", "Barossa and Eden"},
      {"saint-emilion", "Saint-Emilion"},
      {"bob's wine", "Bob's Wine"},
      {"o'sullivan estate", "O'Sullivan Estate"},
      {"(reserve) \"cuvee\"", "(Reserve) \"Cuvee\""},
      {"WWW.VINO.COM", "www.Vino.Com"},
      {"  spaced  ", "Spaced"},
      {"\xC9" "COLE DU VIN", "\xC9" "cole Du Vin"},
  };
  for (const Case& c : cases) EXPECT_EQ(StrProperCase(c.in), c.out) << c.in;
}

// Only whole words go, whatever their case, and a hyphen counts as a word boundary that turns into
// a blank: "Shiraz-Reserve-Cabernet" becomes "Shiraz Cabernet". An empty word removes nothing, but
// double blanks are still reduced to one.
TEST(TextEditing, RemoveWord) {
  struct Case {
    std::string text, word, out;
  } cases[] = {
      {"Reserve Shiraz Reserve", "reserve", "Shiraz"},
      {"Shiraz-Reserve-Cabernet", "Reserve", "Shiraz Cabernet"},
      {"Old Reserve-Merlot", "reserve", "Old Merlot"},
      {"Merlot-Reserve blend", "reserve", "Merlot blend"},
      {"Reserved Merlot", "Reserve", "Reserved Merlot"},
      {"a  b", "", "a b"},
  };
  for (const Case& c : cases) EXPECT_EQ(StrRemoveWord(c.text, c.word), c.out) << c.text;
}

TEST(TextEditing, ReplacingIgnoresCaseOfAccentedLetters) {
  EXPECT_EQ(StrReplaced("Ros\xC9 and ros\xE9", "ROS\xE9", "Blush"), "Blush and Blush");
  EXPECT_EQ(StrReplaced("aaa", "aa", "b"), "ba");  // replaced text is not scanned again
  EXPECT_EQ(StrReplaced("abc", "", "x"), "abc");
  // The prefix only decides whether to replace at all; after that each occurrence changes, so the
  // second "wine" becomes "Vin" too.
  EXPECT_EQ(StrReplaceIfPrefix("Wine: wine", "WINE", "Vin"), "Vin: Vin");
  EXPECT_EQ(StrReplaceIfPrefix("a wine", "wine", "Vin"), "a wine");
  EXPECT_TRUE(StrSameText("\xC9T\xC9", "\xE9t\xE9"));
  EXPECT_FALSE(StrSameText("abc", "abcd"));
  EXPECT_TRUE(StrSameText("", ""));
  // The text to look for comes first and the text to search second. An empty search text is always
  // found.
  EXPECT_TRUE(StrContainsText("", "anything"));
  EXPECT_TRUE(StrContainsText("PINOT", "Pinot Noir"));
  EXPECT_FALSE(StrContainsText("Noir Pinot", "Pinot Noir"));

  // A text of a single character is left as it is, even when that character matches.
  std::string one = "a";
  StrReplaceCharInPlace(one, 'a', 'x');
  EXPECT_EQ(one, "a");
  std::string many = "Banana";
  StrReplaceCharInPlace(many, 'A', '_');
  EXPECT_EQ(many, "B_n_n_");
  EXPECT_EQ(StrSlashNToCRLF("a/nb/Nc"), "a\r\nb\r\nc");
}

// Index 0 and indexes past the end are allowed: reading gives a blank or an empty text, depending
// on the routine, and writing does nothing. A search that finds nothing returns 0, which is no
// valid position.
TEST(TextEditing, AccessAndFilters) {
  EXPECT_EQ(StrCharAt("abc", 2), 'b');
  EXPECT_EQ(StrCharAt("abc", 0), ' ');
  EXPECT_EQ(StrCharAt("abc", 4), ' ');
  EXPECT_EQ(StrCharAsText("abc", 3), "c");
  EXPECT_EQ(StrCharAsText("abc", 9), "");
  std::string t = "abc";
  StrSetCharAt(t, 1, 'X');
  StrSetCharAt(t, 7, 'Y');
  EXPECT_EQ(t, "Xbc");
  EXPECT_EQ(StrCharPos('c', "abc"), 3);
  EXPECT_EQ(StrCharPos('z', "abc"), 0);
  EXPECT_EQ(StrFirstCharUpper("wine"), 'W');
  EXPECT_EQ(StrFirstCharUpper(""), ' ');
  EXPECT_EQ(StrStripLeadingZeros("0012"), "12");
  EXPECT_EQ(StrStripLeadingE("eE123"), "123");
  EXPECT_EQ(StrNumericOnly("$1,234.5 \xE9x"), "1,234.5\xE9");
  EXPECT_EQ(StrAlphanumericOnly("Ch\xE2teau d'Yquem-1"), "Ch\xE2teaudYquem1");
  EXPECT_EQ(StrAlphanumericSpaceOnly("d'Yquem 1!"), "dYquem 1");
  EXPECT_EQ(StrRemoveChar("a-b-c", '-'), "abc");
  // A blank is added after a comma where there is none, one before a comma is kept, and a comma at
  // the end is dropped. Empty items between two commas stay.
  EXPECT_EQ(StrCommaSpaced(" a,b , c, "), "a, b , c");
  EXPECT_EQ(StrCommaSpaced("a,,b"), "a, , b");
  EXPECT_EQ(StrCutSection("head[opt]middle[/opt]tail", "[opt]", "[/opt]"), "headtail");
  // Without the closing mark nothing is cut, so an unfinished section does not lose the rest of
  // the text.
  EXPECT_EQ(StrCutSection("head[opt]tail", "[opt]", "[/opt]"), "head[opt]tail");
  // The accented a becomes two letters, "ae", while the accented u becomes a plain "u". A capital
  // accented E comes out as a small "e".
  EXPECT_EQ(StrFoldAccents("Caf&#233; M\xFCller K\xE4se \xC9t\xE9 Ni\xF1o"), "Cafe Muller Kaese ete Nino");
  EXPECT_EQ(StrTrim(" \t x \r\n"), "x");
}

TEST(TextEditing, WrapToWidth) {
  // Stands in for a font by counting 10 units per character, so a width of 45 holds four
  // characters and 35 holds three. "abcdefghij" at 35 therefore breaks into 3, 3, 3 and 1.
  auto tenPerChar = [](const std::string& s) { return int(s.size()) * 10; };
  struct Case {
    std::string text;
    int width;
    TStrList lines;
  } cases[] = {
      {"short", 50, {"short"}},
      {"abc def ghi", 45, {"abc", "def", "ghi"}},
      {"abcdefghij", 35, {"abc", "def", "ghi", "j"}},
      {"abc", 5, {"a", "b", "c"}},  // narrower than one character: one per line
      {"abc", 0, {"a", "b", "c"}},
  };
  for (const Case& c : cases) {
    // The routine has to append. If it cleared the list first, the erase below would remove a real
    // line and the comparison would fail.
    TStrList lines{"kept"};
    StrWrapToWidth(c.text, c.width, lines, tenPerChar);
    lines.erase(lines.begin());
    EXPECT_EQ(lines, c.lines) << c.text << " / " << c.width;
  }
}

// Covers all 256 byte values. Applying the routine twice must give the text back, bytes below 32
// must stay below 32, and 0x7F must map to itself alone.
TEST(TextEditing, ScrambleIsItsOwnInverse) {
  std::string all;
  for (int c = 0; c < 256; ++c) all.push_back(char(c));
  all += "password";
  std::string scrambled = StrScramble(all);
  EXPECT_NE(scrambled, all);
  EXPECT_EQ(scrambled.size(), all.size());
  EXPECT_EQ(StrScramble(scrambled), all);
  for (size_t i = 0; i < all.size(); ++i) {
    // Unsigned values are needed because plain char may be signed, and bytes from 0x80 up would
    // then count as below 32.
    unsigned char a = static_cast<unsigned char>(all[i]), s = static_cast<unsigned char>(scrambled[i]);
    EXPECT_EQ(a < 32, s < 32) << i;  // printable stays printable
    EXPECT_EQ(s == 0x7F, a == 0x7F) << i;
  }
}

// ---- Numbers

// Numbers are read and shown in the user's locale; these tests fix one.
class Numbers : public ::testing::Test {
 protected:
  // The default locale belongs to the whole process and LocaleForm changes it, so it is set again
  // before each test.
  void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
};

// Text that is no usable number gives 0, and a fraction is cut off, not rounded: "3.99" gives 3.
// The two parsers part at 1234567890, which fits an int but is still 0 for the clamped one.
// 3000000000 does not fit and is 0 for both.
TEST_F(Numbers, IntegerParsers) {
  struct Case {
    std::string text;
    int clamped, checked;
  } cases[] = {
      {"12*", 12, 12},         {"12x", 0, 0},          {"1,234", 0, 0},        {"12,50", 12, 12},
      {"123456789", 123456789, 123456789},              {"1234567890", 0, 1234567890},
      {"3000000000", 0, 0},    {"n/a", 0, 0},          {"", 0, 0},             {"  42  ", 42, 42},
      {"-7", -7, -7},          {"3.99", 3, 3},         {"1E3", 1000, 1000},    {"$5", 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StrToIntClamped(c.text), c.clamped) << c.text;
    EXPECT_EQ(StrToIntChecked(c.text), c.checked) << c.text;
  }
  EXPECT_EQ(StrToCardinal("3000000000"), 3000000000u);
  // The limit lies below what 32 bits can hold: 4199999999 is accepted and 4200000000 gives 0.
  EXPECT_EQ(StrToCardinal("4199999999"), 4199999999u);
  EXPECT_EQ(StrToCardinal("4200000000"), 0u);
  EXPECT_EQ(StrToCardinal("-5"), 0u);
  EXPECT_EQ(StrToCardinal("12345678901"), 0u);
  EXPECT_EQ(StrToCardinal("007"), 7u);
  EXPECT_EQ(StrToCardinal("999999999"), 999999999u);
  EXPECT_EQ(StrToCardinal(" 42 "), 42u);
  EXPECT_EQ(StrToCardinal(""), 0u);
  // A value too large for 16 bits wraps round: 70000 - 65536 = 4464.
  EXPECT_EQ(StrToSmallInt("70000"), 4464);
  EXPECT_EQ(StrToSmallInt("-1"), -1);
  EXPECT_EQ(StrToSmallInt("1e300"), 0);
  EXPECT_EQ(StrToInt64Lenient("$ 9,000,000,000"), 0);
  EXPECT_EQ(StrToInt64Lenient("#9000000000"), 9000000000LL);
  EXPECT_EQ(StrToInt64Lenient("12.5"), 0);
  EXPECT_EQ(StrToInt64Lenient("n/a"), 0);
}

// When both separators occur, the later one is the decimal mark, so "1.234,56" and "1,234.56" give
// the same value. Repeated commas alone are thousands marks. Misplaced separators, as in
// "1,23,4.5", and values too large for a double give 0.
TEST_F(Numbers, FloatParser) {
  struct Case {
    std::string text;
    double value;
  } cases[] = {
      {"$12.50*", 12.5},   {"1.234,56", 1234.56}, {"1,234.56", 1234.56}, {"1,234,567", 1234567},
      {"12,5", 12.5},      {"abc", 0},            {"n/a", 0},            {"", 0},
      {"-3.25", -3.25},    {"1,23,4.5", 0},       {"1e999", 0},          {"5.01E+12", 5.01e12},
      // Plain stored numbers, and forms next to them that are not plain.
      {"0012.50", 12.5},   {"-0", 0},             {"12.", 12},           {"-7", -7},
      {"-", 0},            {"1.2.3", 0},          {"2014 ", 2014},       {"123456789012345678901234567", 1.2345678901234568e26},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(StrToFloatLenient(c.text), c.value) << c.text;
}

// The two marks trade places when the comma comes last; text already in dot form comes back
// unchanged.
TEST_F(Numbers, DotFormAndExponent) {
  EXPECT_EQ(StrNumberToDot("1.234,56"), "1,234.56");
  EXPECT_EQ(StrNumberToDot("12,5"), "12.5");
  EXPECT_EQ(StrNumberToDot("1,5"), "1,5");
  EXPECT_EQ(StrNumberToDot("1,234.56"), "1,234.56");
}

// The whole text has to be a number with an exponent before anything changes; only then are the
// blanks around it dropped. "1e999" is too large to expand and stays as typed.
TEST_F(Numbers, ExponentFormIsExpandedAndEveryOtherTextKept) {
  const struct {
    const char* Text;
    const char* Expected;
  } cases[] = {
      {"5.01E+12", "5010000000000"},
      {" 5.01e12 ", "5010000000000"},
      {"E123", "E123"},
      {"12E", "12E"},
      {"4711", "4711"},
      {"1e999", "1e999"},
      // Names keep their blanks and their form, also half typed.
      {"one two three", "one two three"},
      {"one ", "one "},
      {" three", " three"},
      {"Cadeau d'H\xe9l\xe8ne", "Cadeau d'H\xe9l\xe8ne"},
      {"Cadeau ", "Cadeau "},
      {"Seven 1.234,56", "Seven 1.234,56"},
  };
  for (const auto& c : cases) EXPECT_EQ(StrExpandExponent(c.Text), c.Expected) << "[" << c.Text << "]";
}

TEST_F(Numbers, Formatting) {
  EXPECT_EQ(StrFromInt(0), "0");
  EXPECT_EQ(StrFromInt(-12), "-12");
  EXPECT_EQ(StrFromIntOrNA(0), "n/a");
  EXPECT_EQ(StrFromIntOrBlank(0), "");
  EXPECT_EQ(StrFromIntOrBlank(5), "5");
  EXPECT_EQ(StrFromCardinalOrBlank(4000000000u), "4000000000");
  EXPECT_EQ(StrFromIntPadded(7, 3), "007");
  // The width is exact, not a minimum: a longer number keeps its last digits, so 12345 in three
  // places gives "345".
  EXPECT_EQ(StrFromIntPadded(12345, 3), "345");
  EXPECT_EQ(StrFromIntPadded(0, 2), "00");
  // The result is filled with blanks on the left to 8 characters, but a longer number is not cut.
  // A negative value that rounds to zero loses its minus sign.
  EXPECT_EQ(StrFromFloat(3.14159), "    3.14");
  EXPECT_EQ(StrFromFloat(-0.0001), "    0.00");
  EXPECT_EQ(StrFromFloat(123456.789), "123456.79");
  EXPECT_EQ(StrFromFloatPadded(3.5, 6), "003.50");
  EXPECT_EQ(StrFromFloatOrNA(0), "n/a");
  EXPECT_EQ(StrFromFloatOrNA(2), "2.00");
  EXPECT_EQ(StrFromFloatDecimals(2.125, 1), "2.1");
  EXPECT_EQ(StrFromFloatOrBlank(0, 3), "");
  EXPECT_EQ(StrInchToMm("1"), "25.40");
  // Divides by 25.4, the millimetres in an inch: 254 / 25.4 = 10.
  EXPECT_EQ(StrMmToInch("254"), "10.00");
}

// Changes the locale halfway and back again, which shows that the separators are looked up at each
// call and not remembered.
TEST_F(Numbers, LocaleForm) {
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_EQ(LocaleDecimalSeparator(), ',');
  EXPECT_EQ(StrFromFloat(1234.5), " 1234,50");
  EXPECT_EQ(StrNumberToLocale("1,234.56"), "1.234,56");
  EXPECT_DOUBLE_EQ(StrToFloatLenient("1,5"), 1.5);
  EXPECT_DOUBLE_EQ(StrToFloatLenient("1.234,56"), 1234.56);
  EXPECT_EQ(StrToIntClamped("1,5"), 0);
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  EXPECT_EQ(StrNumberToLocale("1,234.56"), "1,234.56");
  EXPECT_EQ(StrFromFloat(1234.5), " 1234.50");
}

TEST_F(Numbers, YearsAndMerits) {
  // Two-digit years split at 50: 51 becomes 1951 and 50 becomes 2050. Text that is no number
  // counts as 0 and so gives 2000, but "n/a" and an empty text pass through.
  struct Year {
    std::string in, out;
  } years[] = {{"51", "1951"}, {"50", "2050"}, {"0", "2000"},  {"2019", "2019"},
               {"n/a", "n/a"}, {"", ""},       {"abc", "2000"}, {"150", "150"}};
  for (const Year& y : years) EXPECT_EQ(StrYearFourDigits(y.in), y.out) << y.in;

  // With a scale of 0 the points are taken as already on the seven-step scale, so 3 stays 3 and 9,
  // being beyond it, gives 0. With 0 points the scale itself comes back: 0 and 5 give 5.
  struct Seven {
    int points, scale, result;
  } sevens[] = {{95, 100, 6}, {90, 100, 4}, {0, 5, 5}, {3, 0, 3}, {0, 0, 0},
                {100, 100, 7}, {50, 100, 0}, {9, 0, 0}, {20, 20, 0}};
  for (const Seven& s : sevens) EXPECT_EQ(MeritToSevenScale(s.points, s.scale), s.result) << s.points << "/" << s.scale;

  // Merits run from 1 to 7. A larger number such as 12 is returned unchanged and 0 stays 0.
  struct Points {
    int merit, base, result;
  } points[] = {{5, 100, 93}, {12, 100, 12}, {1, 0, 63}, {0, 90, 0}, {7, 90, 90}, {-3, 70, 63}};
  for (const Points& p : points) EXPECT_EQ(MeritToPoints(p.merit, p.base), p.result) << p.merit;
}

// Values exactly between two integers go to the even one: 2.5 gives 2 and 3.5 gives 4. Values
// outside the range of int stop at its limits instead of overflowing.
TEST_F(Numbers, RoundingSendsHalvesToTheEvenNeighbour) {
  struct Case {
    double x;
    int rounded;
  } cases[] = {{2.5, 2},     {3.5, 4},         {-2.5, -2},      {-3.5, -4},         {2.4999, 2}, {2.5001, 3},
               {12.35 * 10, 124}, {12.45 * 10, 124}, {0.15 * 10, 2}, {1e12, INT_MAX}, {-1e12, INT_MIN}};
  for (const Case& c : cases) EXPECT_EQ(RoundHalfEven(c.x), c.rounded) << c.x;
}

TEST_F(Numbers, SmallRoutines) {
  EXPECT_FLOAT_EQ(FloatPower(2, 0), 1);
  EXPECT_FLOAT_EQ(FloatPower(-2, 3), 0);
  EXPECT_FLOAT_EQ(FloatPower(2, 3), 8);
  EXPECT_FLOAT_EQ(FloatPower(10, 100), 0);  // beyond single precision
  EXPECT_TRUE(FloatWithinRatio(1.1f, 1.0f, 0.2f));
  EXPECT_FALSE(FloatWithinRatio(1.3f, 1.0f, 0.2f));
  // When several bits are set one letter still has to win: 3 has bits 1 and 2 and gives the letter
  // of bit 1, and 20 has bits 16 and 4 and gives that of bit 16.
  struct Type {
    int bits;
    const char* letter;
  } types[] = {{3, "R"}, {2, "W"}, {16, "B"}, {20, "B"}, {4, "S"}, {8, "F"}, {0, "?"}};
  for (const Type& t : types) EXPECT_EQ(WineTypeLetter(t.bits), t.letter) << t.bits;
  // Indexes count from 1, so index n sets bit n - 1. Index 0 gives the same bit as index 1, and 33
  // starts again at the first bit.
  EXPECT_EQ(BitOfIndex(0), 1u);
  EXPECT_EQ(BitOfIndex(1), 1u);
  EXPECT_EQ(BitOfIndex(2), 2u);
  EXPECT_EQ(BitOfIndex(32), 0x80000000u);
  EXPECT_EQ(BitOfIndex(33), 1u);
  EXPECT_EQ(IntDivSafe(7, 0), 0);
  EXPECT_EQ(IntDivSafe(-7, 2), -3);
  // The true quotient is one more than an int can hold, so the result stops at INT_MAX.
  EXPECT_EQ(IntDivSafe(INT_MIN, -1), INT_MAX);
  EXPECT_EQ(IntMin(3, -1), -1);
  EXPECT_DOUBLE_EQ(FloatMax(1.5, 2.5), 2.5);
  DateSetClockForTests(QDateTime(QDate(2031, 5, 6), QTime(12, 0)));
  EXPECT_EQ(DateCurrentYear(), 2031);
  DateSetClockForTests(std::nullopt);
  EXPECT_EQ(StrLength("ab\xE9"), 3);
}

// ---- HTML, URL, hexadecimal and checksum texts

TEST(WebTexts, UrlEncoding) {
  EXPECT_EQ(StrUrlEncode("a b\xE9-1", true), "a+b%E9%2D1");
  EXPECT_EQ(StrUrlEncode("a b", false), "a%20b");
  EXPECT_EQ(StrUrlDecode("%41+b%e9"), "A b\xE9");
  // A percent sign takes the next two characters even when they are not hexadecimal and yields a
  // zero byte. The expected text needs its length given because of that byte.
  EXPECT_EQ(StrUrlDecode("x%zzy"), std::string("x\0y", 3));
  EXPECT_EQ(StrUrlDecode("100%4"), std::string("100\0", 4));
  EXPECT_EQ(StrUrlDecode(StrUrlEncode("Ch\xE2teau & Co", true)), "Ch\xE2teau & Co");
}

TEST(WebTexts, HtmlTexts) {
  // Bytes outside printable ASCII become decimal references: 0xE9 is 233, 0x7F is 127 and the tab
  // is 9.
  EXPECT_EQ(StrHtmlEscape("<a&\"\xE9\x7F\t>"), "&lt;a&amp;&quot;&#233;&#127;&#9;&gt;");
  EXPECT_EQ(StrHtmlToText("<B>Bold</b><BR>line<br />&AMP; http://x.com&nbsp;&quot;q&quot"), "Boldline& x.com \"q\"");
  EXPECT_EQ(StrHtmlToText(""), "");
}

TEST(WebTexts, HexAndChecksum) {
  // A trailing H is accepted as the hexadecimal suffix: 1 * 16 + 10 = 26.
  EXPECT_EQ(StrHexToInt("1AH"), 26);
  EXPECT_EQ(StrHexToInt("1ah"), 26);
  EXPECT_EQ(StrHexToInt("FF"), 255);
  EXPECT_EQ(StrHexToInt("G"), 0);
  EXPECT_EQ(StrHexToInt(""), 0);
  EXPECT_EQ(StrToHex(std::string("\x01\xAB\0", 3)), "01AB00");
  EXPECT_EQ(StrToHex(""), "");
  // The checksum adds up the byte values: 97 + 98 + 99 = 294.
  EXPECT_EQ(StrChecksum("abc"), "294");
  EXPECT_EQ(StrChecksum(""), "0");
  EXPECT_EQ(StrChecksum("line one\nline two\n"), StrChecksum("line one\r\nline two\r\n"));
  // The sum is kept to 16 bits: 300 * 255 = 76500, and 76500 - 65536 = 10964.
  EXPECT_EQ(StrChecksum(std::string(300, '\xFF')), std::to_string(300 * 255 % 65536));
  EXPECT_EQ(Int24Low(0x12345678), 0x345678);
  std::array<unsigned char, 3> bytes{};
  Int24Split(0x12345678, bytes);
  // The lowest byte comes first, and the top byte 0x12 is dropped because only 24 bits are stored.
  EXPECT_EQ(bytes, (std::array<unsigned char, 3>{0x78, 0x56, 0x34}));
}

}  // namespace
}  // namespace drovel
