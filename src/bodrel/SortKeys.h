#pragma once
// Comparable keys of wine fields, shared by the file sort of the open
// bodrel and the sort of a bodrel list. A key is typed (text or number), so
// that numbers sort by value whatever their length or sign, and a
// descending field is the exact reverse of its ascending order: a text
// sorts after its own prefix ascending and before it descending. Records
// whose keys are all equal keep their order in both directions.
#include <string>
#include <vector>

#include "common/CommonTypes.h"

namespace drovel {

struct TSortKeyPart {
  enum : int { KindEmpty = 0, KindNumber = 1, KindText = 2 };
  int KindOf = KindEmpty;
  double Value = 0;
  // Text: the upper-cased text. Number: the digits of a whole number
  // without leading zeros (empty when the number is not whole), so that
  // whole numbers longer than a double holds still compare exactly.
  std::string Text;
  bool Negative = false;
};

// A text part; an empty text is the Empty kind.
TSortKeyPart SortKeyText(const std::string& upperText);
TSortKeyPart SortKeyNumber(double value);
// A number read from its text (whole numbers of any length kept exactly).
TSortKeyPart SortKeyNumberText(const std::string& text);
// The text as a number when it reads as one (0 included), else as
// upper-cased text.
TSortKeyPart SortKeyTextOrNumber(const std::string& text);
// <0, 0, >0 in ascending order: empty, numbers by value, texts by bytes.
int SortKeyCompare(const TSortKeyPart& a, const TSortKeyPart& b);

// One entry to sort: its parts, each with its direction, and where it came
// from (record number, bottle index or -1).
struct TSortEntry {
  std::vector<TSortKeyPart> Parts;
  int Record = 0;
  int Bottle = -1;
};
// Sorts by the parts (descending[i] reverses part i); equal entries stay in
// their given order.
void SortEntries(std::vector<TSortEntry>& entries, const std::vector<bool>& descending);

// "yyyymmdd" of a date text; an empty text, "." or "-" is 1 Dec 2199 so
// that missing dates sort last ascending; a text that is no date stays as
// it is (trimmed).
std::string IOBodrelDateSortKey(const std::string& text);

}  // namespace drovel
