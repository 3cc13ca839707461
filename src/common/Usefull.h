#pragma once
// Text editing and proper-casing, number conversions, and the HTML, URL,
// hexadecimal and checksum texts. Texts are Windows-1252 bytes; character
// positions count from 1. "Ignoring case" folds ASCII letters and the
// accented letters of the code page alike.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "common/CommonTypes.h"

namespace drovel {

// ---- Case and blanks

char CharLower1252(char c);
char CharUpper1252(char c);
std::string StrLowerCase(std::string text);
std::string StrUpperCase(std::string text);
// Without leading and trailing bytes of code 0..32.
std::string StrTrim(const std::string& text);
// Whether StrTrim would change the text.
bool StrNeedsTrim(const std::string& text);
std::string StrTrimLeft(const std::string& text);
std::string StrTrimRight(const std::string& text);
bool StrStartsText(const std::string& prefix, const std::string& text);
// Position (0-based) of the first occurrence ignoring case at or after from;
// npos when absent.
size_t StrFindText(const std::string& text, const std::string& find, size_t from = 0);

// ---- Comparison and access

bool StrContainsText(const std::string& pattern, const std::string& text);
bool StrSameText(const std::string& a, const std::string& b);
char StrCharAt(const std::string& text, int position);
std::string StrCharAsText(const std::string& text, int position);
void StrSetCharAt(std::string& text, int position, char c);
int StrCharPos(char c, const std::string& text);
char CharUpCase(char c);
char StrFirstCharUpper(const std::string& text);
std::string StrCRLF();
std::string StrTab();
char* StrPChar(std::string& text);
const char* StrAsPChar(const std::string& text);

// ---- Replacing and filtering (every occurrence, left to right, replaced
// text never scanned again)

std::string StrReplaced(const std::string& text, const std::string& find, const std::string& replacement);
void StrReplaceText(std::string& text, const std::string& find, const std::string& replacement);
// Case-sensitive.
std::string StrReplacedExact(const std::string& text, const std::string& find, const std::string& replacement);
std::string StrReplaceIfPrefix(const std::string& text, const std::string& pattern, const std::string& replacement);
void StrReplaceCharInPlace(std::string& text, char c, char newChar);
std::string StrSlashNToCRLF(const std::string& text);
std::string StrRemoveChar(const std::string& text, char c);
void StrRemoveCharInPlace(std::string& text, char c);
std::string StrStripLeadingZeros(const std::string& text);
std::string StrStripLeadingE(const std::string& text);
std::string StrNumericOnly(const std::string& text);
std::string StrAlphanumericOnly(const std::string& text);
std::string StrAlphanumericSpaceOnly(const std::string& text);
std::string StrCommaSpaced(const std::string& text);
std::string StrCutSection(const std::string& text, const std::string& startText, const std::string& endText);
std::string StrRemoveWord(const std::string& text, const std::string& word);
std::string StrFoldAccents(const std::string& text);
std::string StrProperCase(const std::string& text);

// Measures a text in pixels on the surface it is drawn on.
using TTextWidth = std::function<int(const std::string&)>;
void StrWrapToWidth(const std::string& text, int width, TStrList& list, const TTextWidth& canvas);

// Reversible: applied twice it gives the text back.
std::string StrScramble(const std::string& text);

// ---- Small numeric routines

uint32_t BitOfIndex(int n);
int IntMin(int a, int b);
int IntMax(int a, int b);
double FloatMin(double a, double b);
double FloatMax(double a, double b);
int IntDivSafe(int a, int b);
// To the nearest integer, halves to the even neighbour (also a half that a
// decimal text gave as a hair above or below it); clamped to int.
int RoundHalfEven(double x);
std::string WineTypeLetter(int typeBits);
float FloatPower(float base, float exponent);
bool FloatWithinRatio(float value, float reference, float fraction);
int DateCurrentYear();
int StrLength(const std::string& text);

// ---- Numbers to text

std::string StrFromInt(int n);
std::string StrFromIntOrNA(int n);
std::string StrFromIntOrBlank(int n);
std::string StrFromCardinalOrBlank(uint32_t n);
std::string StrFromIntPadded(int n, int width);
std::string StrFromFloat(double x);
std::string StrFromFloatPadded(double x, int width);
std::string StrFromFloatOrNA(double x);
std::string StrFromFloatDecimals(double x, int decimals);
// Fixed decimals with "." as the separator, as stored texts have them.
std::string StrFromFloatDot(double x, int decimals);
std::string StrFromFloatOrBlank(double x, int decimals);

// ---- Text to numbers (lenient: what does not parse gives 0)

int StrToIntClamped(const std::string& text);
int StrToIntChecked(const std::string& text);
uint32_t StrToCardinal(const std::string& text);
int16_t StrToSmallInt(const std::string& text);
int64_t StrToInt64Lenient(const std::string& text);
double StrToFloatLenient(const std::string& text);
// Whether the text reads as a number the way StrToFloatLenient reads it
// ("0" does, "abc" does not); the number in value.
bool StrReadsAsFloat(const std::string& text, double& value);

std::string StrNumberToDot(const std::string& text);
std::string StrNumberToLocale(const std::string& text);
// A number in exponent form written out in full ("5.01E+12" gives
// "5010000000000"); any other text is returned as it is.
std::string StrExpandExponent(const std::string& text);
std::string StrInchToMm(const std::string& text);
std::string StrMmToInch(const std::string& text);
std::string StrYearFourDigits(const std::string& text);

int MeritToPoints(int merit, int base);
int MeritToSevenScale(int points, int scale);

// The separators of the user's locale (QLocale's default), as 1252 bytes.
char LocaleDecimalSeparator();
char LocaleThousandSeparator();

// ---- HTML, URL, hexadecimal and checksum texts

std::string StrHtmlToText(const std::string& text);
std::string StrHtmlEscape(const std::string& text);
std::string StrUrlEncode(const std::string& text, bool plusForBlank);
std::string StrUrlDecode(const std::string& text);
int StrHexToInt(const std::string& text);
std::string StrToHex(const std::string& text);
std::string StrChecksum(const std::string& text);
int Int24Low(int value);
void Int24Split(int value, std::array<unsigned char, 3>& bytes);

}  // namespace drovel
