/*
 * Turns filter lines, each a field name, a value, a test and a joiner, into parallel columns and
 * checks records against them. Insert does the parsing once, storing the prepared value, the
 * operator and kind letters and the value read as a number and as a date, so that a test only has
 * to compare. IsMatch then folds the lines from first to last, sending per-bottle conditions
 * through a search of the record's bottles and the others through Test and TestText. A line named
 * "FoodMatch" ends the ordinary conditions, and the names from there on go to the food matching.
 * FromOldFilter fills the columns from a TWineFilter.
 */
#include "rules/TListFilterClass.h"

#include <algorithm>
#include <array>

#include "bodrel/RecordHelpers.h"
#include "common/Countries.h"
#include "common/Csv.h"
#include "common/Dates.h"
#include "common/FieldNames.h"
#include "common/LineCodec.h"
#include "common/ListFile.h"
#include "common/SettingsBodrel.h"
#include "common/SettingsPrinting.h"
#include "common/Usefull.h"
#include "rules/RecordFilter.h"

namespace drovel {

namespace {

const std::string FoodMatchName = "FoodMatch";

// Fields that differ from bottle to bottle of one record. ConditionKind marks them "B", which
// sends them to the bottle search of IsMatch instead of Test.
bool IsBottleField(int recordFieldIndex) {
  return recordFieldIndex == rfi::Tags || recordFieldIndex == rfi::Tag || recordFieldIndex == rfi::RackName ||
         recordFieldIndex == rfi::RackColumn || recordFieldIndex == rfi::RackRow;
}

// An empty value never occurs.
bool Occurs(const std::string& value, const std::string& text) {
  // find() reports an empty value at position 0, so without the first check a blank value would
  // match every text.
  return !value.empty() && text.find(value) != std::string::npos;
}

// 'C' and 'D' count as equal and unequal here, which is how Contains works on numbers: 9 matches 9
// but not 90. Word tests on text are settled by TestText before it gets here.
template <typename T>
bool Ordered(char code, const T& a, const T& b, bool otherwise) {
  switch (code) {
    case '=': case 'C': return a == b;
    case '#': case 'D': return a != b;
    case '>': return a > b;
    case '<': return a < b;
    case ']': return a >= b;
    case '[': return a <= b;
    default: return otherwise;
  }
}

// Condition values and record texts must both go through this before they are compared, or case
// and encoding would make equal texts differ.
std::string Prepared(const std::string& text) { return StrUpperCase(StrEncodeLine(text)); }

// CharUpper1252 as a table.
const std::array<char, 256> UpperBytes = [] {
  std::array<char, 256> table{};
  for (int c = 0; c < 256; ++c) table[size_t(c)] = CharUpper1252(char(c));
  return table;
}();

// The cast matters: where char is signed, a byte above 127 would be negative and index outside the
// table.
char Upper(char c) { return UpperBytes[static_cast<unsigned char>(c)]; }

// The prepared value occurs in the text once prepared; without copying a
// text that needs no encoding.
bool OccursIn(const std::string& value, const std::string& raw) {
  // A backslash or a byte outside space to '~' may be changed by the encoding, so such a text
  // takes the copying path.
  const bool plain = std::all_of(raw.begin(), raw.end(), [](char c) { return c >= ' ' && c <= '~' && c != '\\'; });
  if (!plain) return Occurs(value, Prepared(raw));
  // value[0] below needs a value that is not empty; failing here also agrees with Occurs.
  if (value.empty() || value.size() > raw.size()) return false;
  const char first = value[0];
  for (size_t at = 0; at + value.size() <= raw.size(); ++at) {
    // Only the raw side is upper-cased, as the value already is. For value "AB" in "xab", position
    // 0 fails on 'X', position 1 matches and k reaches 2, the value's size.
    if (Upper(raw[at]) != first) continue;
    size_t k = 1;
    while (k < value.size() && Upper(raw[at + k]) == value[k]) ++k;
    if (k == value.size()) return true;
  }
  return false;
}

}  // namespace

// Accepts the words in any case as well as the code letters themselves. Anything else, "Contains"
// and an empty test included, becomes "C". The result is one character long, which lets Insert
// keep just code[0].
std::string TListFilter::OperatorCode(const std::string& test) {
  const std::string t = StrUpperCase(test);
  if (t == "DOES NOT CONTAIN") return "D";
  if (t == "IS BLANK") return "B";
  if (t == "IS NOT BLANK") return "N";
  if (t == "<>") return "#";
  if (t == ">=") return "]";
  if (t == "<=") return "[";
  if (t == "INRANGE") return "~";
  static const std::string Codes[] = {"D", "B", "N", "=", "#", ">", "<", "]", "[", "~"};
  if (std::find(std::begin(Codes), std::end(Codes), t) != std::end(Codes)) return t;
  return "C";
}

// The checks run from weakest to strongest and a later one overrides: bottle field, numeric field,
// date field, then a value that reads as a number. So "2005" on a plain text field is compared as
// a number, while "0" there stays "A", because zero cannot be told from text that is no number.
std::string TListFilter::ConditionKind(const std::string& upperValue, const std::string& code, int fieldID,
                                       int recordFieldIndex) {
  std::string kind = "A";
  if (StrToFloatLenient(upperValue) != 0 || code == "~") kind = "N";
  if (FieldIsDateID(fieldID)) kind = "D";
  if (FieldIsNumericID(fieldID)) kind = "N";
  if (IsBottleField(recordFieldIndex)) kind = "B";
  return kind;
}

// The columns share one index per line, so they must be emptied together; a new column has to be
// added here and in Insert.
void TListFilter::Clear() {
  for (TStrList* list : {&names_, &values_, &codes_, &kinds_, &joins_}) list->clear();
  fieldIDs_.clear();
  recordFieldIndexes_.clear();
  codeLetters_.clear();
  kindLetters_.clear();
  valueNumbers_.clear();
  valueDates_.clear();
  joinsAnd_.clear();
}

// A line with an empty joiner is dropped without notice. A position below 0 inserts at the front
// and one past the end appends.
void TListFilter::Insert(int position, const std::string& name, const std::string& value, const std::string& test,
                         const std::string& join) {
  if (join.empty()) return;
  const size_t at = position < 0 ? 0 : std::min(size_t(position), names_.size());
  // The tag is put in when the line is inserted, so a later change of PreviousPrintedTag does not
  // reach lines already held.
  const std::string prepared = Prepared(StrReplaced(value, "[Last-Tag-Printed]", PreviousPrintedTag));
  const std::string code = OperatorCode(test);
  const int id = FieldIDByName(FieldStripUserCaption(name));
  const int index = TListRecord::xIDToRecordFieldIndex(id);
  names_.insert(names_.begin() + long(at), name);
  values_.insert(values_.begin() + long(at), prepared);
  codes_.insert(codes_.begin() + long(at), code);
  fieldIDs_.insert(fieldIDs_.begin() + long(at), id);
  recordFieldIndexes_.insert(recordFieldIndexes_.begin() + long(at), index);
  joins_.insert(joins_.begin() + long(at), join);
  const std::string kind = ConditionKind(prepared, code, id, index);
  kinds_.insert(kinds_.begin() + long(at), kind);
  codeLetters_.insert(codeLetters_.begin() + long(at), code[0]);
  kindLetters_.insert(kindLetters_.begin() + long(at), kind[0]);
  valueNumbers_.insert(valueNumbers_.begin() + long(at), StrToFloatLenient(prepared));
  valueDates_.insert(valueDates_.begin() + long(at), FilterDateOf(prepared));
  // Any joiner other than "And" acts as Or in IsMatch.
  joinsAnd_.insert(joinsAnd_.begin() + long(at), StrSameText(join, "And"));
}

void TListFilter::Add(const std::string& name, const std::string& value, const std::string& test,
                      const std::string& join) {
  Insert(Count(), name, value, test, join);
}

// On a numeric field the "C" passed here means equality, so a vintage must match as a whole.
void TListFilter::AddIfNonBlank(int fieldID, const std::string& value) {
  if (!value.empty()) Add(FieldNameByID(fieldID), value, "C", "And");
}

// Adds an "at least" condition; an empty, zero or negative value adds nothing.
void TListFilter::AddIfNonZero(int fieldID, const std::string& value) {
  if (!value.empty() && StrToFloatLenient(value) > 0) Add(FieldNameByID(fieldID), value, "]", "And");
}

// The line as name, test, value and joiner, the order FromOldFilter reads; empty when the position
// is out of range. Insert upper-cased the value, so its original case is lost and proper case
// stands in for it.
std::string TListFilter::CriteriaCSV(int position) const {
  if (position < 0 || position >= Count()) return std::string();
  static const std::pair<const char*, const char*> Shown[] = {
      {"#", "<>"},       {"<", "<"},         {"=", "="},           {">", ">"},  {"B", "Is Blank"}, {"C", "Contains"},
      {"D", "Does Not Contain"}, {"N", "Is Not Blank"}, {"[", "<="}, {"]", ">="}, {"~", "InRange"}};
  const size_t i = size_t(position);
  std::string test;
  // OperatorCode turns each of these wordings back into the same letter, so a line written here
  // can be read again; keep the two in step.
  for (const auto& [code, text] : Shown) {
    if (codes_[i] == code) test = text;
  }
  return StrListToCsv({names_[i], test, StrProperCase(values_[i]), joins_[i]});
}

// Replaces whatever the filter held. The filled-in fields come first, joined by And, and the free
// condition lines follow them.
void TListFilter::FromOldFilter(const TWineFilter& filter) {
  Clear();
  const TWinedata& w = filter.Wine;
  const TBodrelData& d = filter.Data;
  AddIfNonBlank(fid::Winery, w.Names.Winery);
  AddIfNonBlank(fid::Label, w.Names.Label);
  AddIfNonBlank(fid::Variety, w.Names.Variety);
  AddIfNonBlank(fid::Region, w.Names.Region);
  AddIfNonBlank(fid::Vintage2005, IOBodrelByteToYearText(w.Vintage));
  AddIfNonBlank(fid::Best2005, IOBodrelByteToYearText(w.Best));
  const std::pair<int, const std::string*> texts[] = {
      {fid::Purchased, &d.Purchased},     {fid::DateAdded, &d.DateAdded},    {fid::DateDroveled, &d.DateDroveled},
      {fid::Modified, &d.Modified},       {fid::TasteNext, &d.TasteNext},    {fid::Country, &d.CountryCode},
      {fid::Barcode, &d.Barcode},         {fid::SKU, &d.SKU},                {fid::UserField1, &d.UserFields[0]},
      {fid::UserField2, &d.UserFields[1]}, {fid::UserField3, &d.UserFields[2]}, {fid::UserField4, &d.UserFields[3]},
      {fid::UserField5, &d.UserFields[4]}, {fid::UserField6, &d.UserFields[5]}, {189, &d.UserFields[6]},
      {190, &d.UserFields[7]},            {191, &d.UserFields[8]},           {192, &d.UserFields[9]},
      {fid::HoldUntil, &d.HoldUntil},     {fid::DrinkBy, &d.DrinkBy},        {fid::Tags, &d.SelectedTag},
      {fid::RackNames, &d.RackNames},     {fid::RackCols, &d.RackCols},      {fid::RackRows, &d.RackRows},
      {fid::UserNotes1, &d.UserNotes1},   {fid::UserNotes2, &d.UserNotes2},  {fid::WinemakerNotes, &d.WinemakerNotes}};
  for (const auto& [id, text] : texts) AddIfNonBlank(id, *text);
  if (d.Qty > 0) Add("Stock", std::to_string(d.Qty), ">=", "And");
  AddIfNonZero(fid::QtyPerCase2005, d.QtyPerCase ? std::to_string(d.QtyPerCase) : std::string());
  // Alcohol is held in tenths: 135 becomes "13.5".
  AddIfNonZero(fid::Alcohol2005, w.Alcohol ? StrFromFloatDot(w.Alcohol / 10.0, 1) : std::string());
  const std::pair<const char*, float> amounts[] = {{"Value", w.Value}, {"2005Price", d.Price}, {"Actual Cost", d.ActualCost}};
  for (const auto& [name, amount] : amounts) {
    if (amount != 0) Add(name, StrFromFloatDot(amount, 2), "InRange", "And");
  }
  AddIfNonZero(fid::Merit, w.Merit ? std::to_string(w.Merit) : std::string());
  AddIfNonZero(fid::MeritPoints, w.RefRating ? std::to_string(w.RefRating) : std::string());
  const std::string letter = RefWineTypeLetter(w.TypeBits);
  if (letter != "?") AddIfNonBlank(fid::WineType, letter);

  if (!filter.Conditions) return;
  const TStrList& lines = *filter.Conditions;
  TStrList items;
  if (!lines.empty()) StrCsvToList(lines.front(), items);
  // Food lines are kept unsplit, each as a name, because IsMatch hands the names to the food
  // matching. They still need a joiner, or Insert would drop them.
  if (!lines.empty() && StrListGetItem(0, items) == FoodMatchName) {
    for (const std::string& line : lines) Add(line, "", "", "And");
    return;
  }
  for (const std::string& line : lines) {
    StrCsvToList(line, items);
    const std::string name = StrListGetItem(0, items);
    if (name.empty()) continue;
    // The CSV holds the test before the value, while Add takes the value first.
    Add(FieldStripUserCaption(name), StrUpperCase(StrListGetItem(2, items)), StrUpperCase(StrListGetItem(1, items)),
        StrListGetItem(3, items));
  }
}

bool TListFilter::TestText(size_t i, const std::string& raw) const {
  const char code = codeLetters_[i];
  // Blankness is judged on the raw text whatever the kind, so a text of spaces counts as not
  // blank.
  if (code == 'B') return raw.empty();
  if (code == 'N') return !raw.empty();
  // Numbers and dates read the same from the text as held; only word
  // tests need it encoded and upper-cased as the value is.
  const char kind = kindLetters_[i];
  if (kind == 'N') {
    const double number = FilterNumberOf(raw), wanted = valueNumbers_[i];
    if (code == '~') return FloatWithinRatio(float(number), float(wanted), float(ValueRange));
    return Ordered(code, number, wanted, true);
  }
  const std::string& value = values_[i];
  // These two come before the date comparison so that Contains on a date field searches its text;
  // Ordered would take it as equality.
  if (code == 'C') return OccursIn(value, raw);
  if (code == 'D') return !OccursIn(value, raw);
  if (kind == 'D') return Ordered(code, FilterDateOf(raw), valueDates_[i], true);
  const std::string text = Prepared(raw);
  if (code == '~') return Occurs(value, text);
  return Ordered(code, text, value, Occurs(value, text));
}

bool TListFilter::Test(TListRecord& record, size_t i) {
  const int index = recordFieldIndexes_[i];
  // Stored fields are read where they stand; the rest as the record
  // gives them.
  const TStrList& fields = record.StringList();
  // Region, country and the tag and rack fields are left out because their text has to come from
  // GetStr.
  const bool stored = index >= 0 && index <= 52 && index != rfi::Region && index != rfi::Country &&
                      !(index >= rfi::Tags && index <= rfi::RackRows);
  if (stored) {
    // A static string lets both branches pass a reference without a copy. A record with too few
    // fields reads as blank there.
    static const std::string empty;
    return TestText(i, size_t(index) < fields.size() ? fields[size_t(index)] : empty);
  }
  std::string raw = record.GetStr(index);
  if (index == rfi::Tags) record.SetTags(raw);
  // The record's country is reduced to an upper-case code before the test; IniValidCountryCode is
  // asked only when the first lookup gives nothing.
  if (index == rfi::Country) {
    std::string code = IniCountryCodeOrBlank(raw);
    if (code.empty()) code = IniValidCountryCode(raw);
    raw = StrUpperCase(code);
  }
  return TestText(i, raw);
}

// The bottle's text as held; the test of the code prepares it.
std::string TListFilter::BottleText(TListRecord& record, size_t i, int bottle) {
  // The default serves conditions that are not per-bottle, which AllPassOnBottle also tests for
  // each bottle.
  switch (recordFieldIndexes_[i]) {
    case rfi::Tags:
    case rfi::Tag: return record.GetBottleTag(bottle);
    case rfi::RackName: return record.GetBottleRackName(bottle);
    case rfi::RackColumn: return record.GetBottleRackCol(bottle);
    case rfi::RackRow: return record.GetBottleRackRow(bottle);
    default: return record.GetBottleStr(recordFieldIndexes_[i], bottle);
  }
}

// Every condition before end on the bottle; per-bottle ones by the test
// routine of the record evaluator, the others by their kind, so that a
// range or a date keeps its meaning.
bool TListFilter::AllPassOnBottle(TListRecord& record, int bottle, size_t end) {
  // Ties bottle conditions to one bottle: with rack A and row 3 asked for, a bottle in rack A row
  // 1 and another in rack B row 3 do not make a match between them.
  for (size_t j = 0; j < end; ++j) {
    const std::string text = BottleText(record, j, bottle);
    const bool passed =
        kindLetters_[j] == 'B' ? IOBodrelTestCondition(codes_[j], values_[j], Prepared(text)) : TestText(j, text);
    if (!passed) return false;
  }
  return true;
}

// An empty filter passes every record. Joiners have no precedence: lines A, Or B, And C give (A or
// B) and C, each joiner tying its own line to the result so far.
bool TListFilter::IsMatch(TListRecord& record) {
  if (names_.empty()) return true;
  // Each record's bottles are searched from its first: a record passes or
  // fails whatever record was tested before it.
  bottle_ = 0;
  size_t end = names_.size();
  for (size_t i = 0; i < names_.size(); ++i) {
    if (names_[i] == FoodMatchName) {
      end = i;
      break;
    }
  }
  bool result = true;
  for (size_t i = 0; i < end; ++i) {
    bool line = false;
    if (kindLetters_[i] == 'B') {
      const int count = record.GetQtyInt();
      // Starting at the bottle found by an earlier line loses nothing, since the ones before it
      // already failed some condition. The found bottle itself is tried again, so several lines
      // can share it. A record without bottles fails the line.
      for (int b = bottle_; b < count && !line; ++b) {
        if (IOBodrelTestCondition(codes_[i], values_[i], Prepared(BottleText(record, i, b))) &&
            AllPassOnBottle(record, b, end)) {
          line = true;
          bottle_ = int16_t(b);
        }
      }
    } else {
      line = Test(record, i);
    }
    result = joinsAnd_[i] ? result && line : result || line;
  }
  // Food is looked at only once the ordinary conditions have passed; when the food line comes
  // first, it alone decides.
  if (end < names_.size() && result) {
    result = IsFoodMatch(record, TStrList(names_.begin() + long(end), names_.end()));
  }
  return result;
}

void TListFilter::ClearFoodMatch() { IOBodrelClearFoodMatchCache(); }

// Empties the food cache before matching; IsFastFoodMatch gives its answer without that step.
bool TListFilter::IsFoodMatch(TListRecord& record, const TStrList& lines) {
  ClearFoodMatch();
  return IsFastFoodMatch(record, lines);
}

// A record without a variety fails even if its own food field would agree.
bool TListFilter::IsFastFoodMatch(TListRecord& record, const TStrList& lines) {
  const std::string variety = record.GetVariety();
  if (variety.empty()) return false;
  const TFoodChoice choice = FoodChoiceOfLines(lines);
  const int foodIndex = TListRecord::xIDToRecordFieldIndex(FieldIDByName("Food"));
  if (foodIndex >= 0 && foodIndex != rfi::Empty) {
    const int styleIndex = TListRecord::xIDToRecordFieldIndex(FieldIDByName("FoodStyle"));
    const std::string style = styleIndex >= 0 ? record.GetStr(styleIndex) : std::string();
    // The record's own food decides first, and a blank or absent style fits any chosen style. A
    // disagreement here does not fail the record; the variety is still tried below.
    if (StrSameText(record.GetStr(foodIndex), choice.Food) && (style.empty() || StrSameText(style, choice.Style))) {
      return true;
    }
  }
  return FoodVarietyMatches(StrUpperCase(variety), choice);
}

}  // namespace drovel
