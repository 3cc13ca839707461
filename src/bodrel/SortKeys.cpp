/*
 * Builds typed sort keys from texts and numbers and orders entries by them, part by part. A key's
 * kind is compared first, then its text or value. Whole numbers also carry their digits, so that
 * those too long for a double are still ordered exactly. Dates become eight-digit texts whose text
 * order is their date order.
 */
#include "bodrel/SortKeys.h"

#include <algorithm>

#include "common/Dates.h"
#include "common/Usefull.h"

namespace drovel {

TSortKeyPart SortKeyText(const std::string& upperText) {
  TSortKeyPart part;
  // An empty text leaves the part with its default kind, which SortKeyCompare keeps apart from
  // texts and numbers.
  if (upperText.empty()) return part;
  part.KindOf = TSortKeyPart::KindText;
  part.Text = upperText;
  return part;
}

TSortKeyPart SortKeyNumber(double value) {
  TSortKeyPart part;
  part.KindOf = TSortKeyPart::KindNumber;
  part.Value = value;
  part.Negative = value < 0;
  return part;
}

namespace {
// The digits of a whole number text ("-0012" gives "12", negative), or
// false when the text is not a whole number.
bool WholeDigits(const std::string& text, std::string& digits, bool& negative) {
  const std::string t = StrTrim(text);
  size_t i = 0;
  negative = false;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) {
    negative = t[i] == '-';
    ++i;
  }
  // A sign alone is no number.
  if (i == t.size()) return false;
  for (size_t k = i; k < t.size(); ++k) {
    if (t[k] < '0' || t[k] > '9') return false;
  }
  while (i + 1 < t.size() && t[i] == '0') ++i;
  // The loop above leaves at least one digit, so "000" gives "0". Leading zeros have to go because
  // SortKeyCompare takes more digits to mean a larger number.
  digits = t.substr(i);
  // Makes "-0" equal to "0".
  if (digits == "0") negative = false;
  return true;
}
}  // namespace

TSortKeyPart SortKeyNumberText(const std::string& text) {
  std::string digits;
  bool negative = false;
  if (WholeDigits(text, digits, negative)) {
    TSortKeyPart part = SortKeyNumber(StrToFloatLenient(text));
    part.Text = digits;
    part.Negative = negative;
    // A double holds every whole number of 15 digits exactly, but not every one of 16.
    // SortKeyCompare does not look at this value for such a part.
    if (digits.size() > 15) part.Value = negative ? -1e300 : 1e300;  // ordered by the digits
    return part;
  }
  return SortKeyNumber(StrToFloatLenient(text));
}

TSortKeyPart SortKeyTextOrNumber(const std::string& text) {
  double value = 0;
  // Numbers and texts in one column get different kinds, so they sort as two separate groups.
  if (StrReadsAsFloat(text, value)) return SortKeyNumberText(text);
  return SortKeyText(StrUpperCase(text));
}

int SortKeyCompare(const TSortKeyPart& a, const TSortKeyPart& b) {
  if (a.KindOf != b.KindOf) return a.KindOf < b.KindOf ? -1 : 1;
  switch (a.KindOf) {
    case TSortKeyPart::KindEmpty:
      return 0;
    case TSortKeyPart::KindText:
      // Compares bytes, so case is ignored only because the texts were put in upper case
      // beforehand.
      return a.Text.compare(b.Text) < 0 ? -1 : (a.Text == b.Text ? 0 : 1);
    default:
      break;
  }
  const bool aLong = !a.Text.empty() && a.Text.size() > 15;
  const bool bLong = !b.Text.empty() && b.Text.size() > 15;
  if (!aLong && !bLong) {
    if (a.Value != b.Value) return a.Value < b.Value ? -1 : 1;
    return 0;
  }
  // At least one whole number beyond a double's digits: by sign, then by
  // magnitude as digits.
  if (a.Negative != b.Negative) return a.Negative ? -1 : 1;
  int magnitude = 0;
  if (!a.Text.empty() && !b.Text.empty()) {
    // 999 against 1234567890123456 is decided by 3 digits against 16. At equal length the text
    // order is the number order, so a number ending in 56 comes before the same one ending in 57.
    if (a.Text.size() != b.Text.size()) {
      magnitude = a.Text.size() < b.Text.size() ? -1 : 1;
    } else {
      const int c = a.Text.compare(b.Text);
      magnitude = c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
  } else {
    magnitude = aLong ? 1 : -1;  // the long one is the larger magnitude
  }
  // Both signs are equal here, and of two negative numbers the one with the larger magnitude is
  // the smaller.
  return a.Negative ? -magnitude : magnitude;
}

void SortEntries(std::vector<TSortEntry>& entries, const std::vector<bool>& descending) {
  std::stable_sort(entries.begin(), entries.end(), [&](const TSortEntry& x, const TSortEntry& y) {
    // Entries equal in all the parts they share count as equal, and the stable sort then keeps
    // their earlier order.
    const size_t n = std::min(x.Parts.size(), y.Parts.size());
    for (size_t i = 0; i < n; ++i) {
      int c = SortKeyCompare(x.Parts[i], y.Parts[i]);
      if (c == 0) continue;
      // Reverses the order of kinds as well as that of values. A part without an entry in
      // descending sorts upwards.
      if (i < descending.size() && descending[i]) c = -c;
      return c < 0;
    }
    return false;
  });
}

std::string IOBodrelDateSortKey(const std::string& text) {
  const std::string d = StrTrim(text);
  // A blank date gets a key in the same form as real dates, so it sorts after those before
  // December 2199.
  if (d.empty() || d == "." || d == "-") return "21991201";
  const QDate date = StrToDateMultiLang(d);
  // A text that is no date is its own key, trimmed.
  if (!date.isValid()) return d;
  // The padding keeps text order and date order the same: 5 April 2023 gives "20230405".
  return StrFromIntPadded(date.year(), 4) + StrFromIntPadded(date.month(), 2) + StrFromIntPadded(date.day(), 2);
}

}  // namespace drovel
