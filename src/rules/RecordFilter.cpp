/*
 * Decides whether a wine record passes a filter. The fixed fields are compared first, then the
 * condition lines, or, if the first line marks a food match, the record's variety against the
 * food's list. Condition lines are read on the selected bottle, and a failed line on a rack or tag
 * field may move the selection to another bottle that passes. Two caches speed up a search: the
 * split lines, kept per thread and renewed by comparison, and the food varieties, which callers
 * must clear when the food changes.
 */
#include "rules/RecordFilter.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bodrel/BodrelFields.h"
#include "bodrel/BodrelIO.h"
#include "bodrel/RecordHelpers.h"
#include "common/Clock.h"
#include "common/Csv.h"
#include "common/Dates.h"
#include "common/FieldNames.h"
#include "common/Logger.h"
#include "common/SettingsBodrel.h"
#include "common/Usefull.h"
#include "rules/Food.h"

namespace drovel {

namespace {

constexpr int DateIDs[] = {fid::DateAdded, fid::DateDroveled, fid::DrinkBy, fid::HoldUntil,
                           fid::Modified,  fid::Purchased,    fid::TasteNext};
// For these fields LineTest compares numbers even where a side reads as 0: Stock "5" against
// "0.00" is a number test, though "0.00" is not the literal "0".
constexpr int NumericIDs[] = {fid::BottlesPerCase, fid::Cases, fid::Merit, fid::Peak, fid::Price, fid::ActualCost,
                              fid::Stock, fid::TotalGain, fid::TotalPrice, fid::TotalValue, fid::Value, fid::Vintage};

// A condition line split into its four items; Valid when it names a field.
// The test and value also in upper case, the value as a number and the
// field's number (-1 when unknown).
struct TConditionLine {
  // The items stand in this order in a line, as in "Price,>,10,And". Food-match lines differ: they
  // begin with the join, as in "And,Food,=,Pizza".
  std::string Field, Test, Value, Join;
  std::string UpperTest, UpperValue;
  double ValueNumber = 0;
  int ID = -1;
  bool Valid = false;
};

int FieldIDOfCondition(const std::string& name) { return FieldIDByName(FieldStripUserCaption(name)); }

TConditionLine SplitConditionLine(const std::string& line) {
  TStrList items;
  StrCsvToList(line, items);
  TConditionLine c;
  // A line with fewer than four items stays invalid, and the tests skip it without counting it as
  // a failure.
  if (items.size() < 4) return c;
  c.Field = StrListGetItem(0, items);
  c.Test = StrListGetItem(1, items);
  c.Value = StrListGetItem(2, items);
  c.Join = StrListGetItem(3, items);
  c.UpperTest = StrUpperCase(c.Test);
  c.UpperValue = StrUpperCase(c.Value);
  c.ValueNumber = FilterNumberOf(c.UpperValue);
  c.Valid = !c.Field.empty();
  if (c.Valid) c.ID = FieldIDOfCondition(c.Field);
  return c;
}

using TConditionLines = std::shared_ptr<const std::vector<TConditionLine>>;

// The filter's lines split, kept for the lines tested last (and the user
// fields' captions, which name fields too): a search tests the same lines
// on every record.
TConditionLines SplitConditionLines(const TStrList& lines) {
  // Separate for each thread, so no lock is needed.
  thread_local TStrList source, captions;
  thread_local TConditionLines split;
  // The comparison is by content, so a filter changed in place is noticed. The captions count too,
  // because renaming a user field can change the field number a line resolves to.
  if (!split || lines != source || UserFieldCaptions != captions) {
    auto made = std::make_shared<std::vector<TConditionLine>>();
    made->reserve(lines.size());
    for (const std::string& line : lines) made->push_back(SplitConditionLine(line));
    source = lines;
    captions = UserFieldCaptions;
    split = std::move(made);
  }
  // The caller shares ownership, so its list survives even if a later call replaces the cached
  // one.
  return split;
}

// The field's text in upper case; empty for an unknown field.
std::string UpperField(const std::string& file, const TBodrel& record, int id, int bottle) {
  return id < 0 ? std::string() : StrUpperCase(IOBodrelGetField(file, record, id, bottle));
}

// An empty or unreadable date counts as today.
QDate DateOrToday(const std::string& text) {
  // A date condition without a value therefore moves with the calendar.
  const QDate date = FilterDateOf(text);
  return date.isValid() ? date : DateToday();
}

// The six comparisons on any ordered values; -1 when the test is none of
// them.
template <typename T>
int Compare6(const std::string& test, const T& a, const T& b) {
  if (test == "=") return a == b;
  if (test == "<>") return a != b;
  if (test == ">") return a > b;
  if (test == "<") return a < b;
  if (test == ">=") return a >= b;
  if (test == "<=") return a <= b;
  // Callers keep their earlier result on -1, which is how word tests pass through the date and
  // number stages unchanged.
  return -1;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool ContainsLines(const TWineFilter& filter) { return filter.Conditions && !filter.Conditions->empty(); }

bool IsFoodMatchFilter(const TWineFilter& filter) {
  if (!ContainsLines(filter)) return false;
  TStrList items;
  StrCsvToList(filter.Conditions->front(), items);
  // Only the first line is looked at, and its spelling must match exactly.
  return StrListGetItem(0, items) == "FoodMatch";
}

// One condition line on the record's selected bottle: the text, date and
// number tests.
bool LineTest(const TConditionLine& line, int id, const std::string& fieldText) {
  // Up to three stages run, and a later one overrides an earlier one: text, then date, then
  // number. "10" > "9" is false as text, but both read as numbers, so the text stage is skipped
  // and the number stage answers true.
  const std::string& test = line.UpperTest;
  const std::string& value = line.UpperValue;
  bool result = true;
  const double fieldNumber = FilterNumberOf(fieldText);
  const double valueNumber = line.ValueNumber;
  // A number of 0 also stands for a text that is no number, so 0 does not count as one here.
  const bool bothNumbers = fieldNumber != 0 && valueNumber != 0;
  const bool wordTest = test == "CONTAINS" || test == "DOES NOT CONTAIN" || test == "IS BLANK" || test == "IS NOT BLANK";
  if (!bothNumbers || wordTest) {
    if (test == "CONTAINS") result = StrContainsText(value, fieldText);
    else if (test == "DOES NOT CONTAIN") result = !StrContainsText(value, fieldText);
    else if (test == "IS BLANK") result = fieldText.empty();
    else if (test == "IS NOT BLANK") result = !fieldText.empty();
    else if (int r = Compare6(test, fieldText, value); r >= 0) result = r;
  }
  // An empty field keeps the text result: it passes "<" against a non-empty value, since the empty
  // text sorts first, and fails ">".
  if (fieldText.empty()) return result;
  if (FieldIsDateID(id)) {
    const int r = Compare6(test, DateOrToday(fieldText), DateOrToday(value));
    if (r >= 0) result = r;
  }
  // A text that reads as a number compares as one, whatever it begins
  // with ("$12.50", ".5"): left to the text test above, which it skipped,
  // it would pass unexamined.
  const char first = fieldText[0];
  const bool numberLike = IsDigit(first) || first == '-' || first == '+' || (bothNumbers && !wordTest);
  if (numberLike) {
    // Zero is accepted as a number only when the text is exactly "0", which tells it from an
    // unreadable text.
    const bool numbers = (fieldNumber != 0 || fieldText == "0") && (valueNumber != 0 || value == "0");
    if (numbers || FieldIsNumericID(id)) {
      const int r = Compare6(test, fieldNumber, valueNumber);
      if (r >= 0) result = r;
    }
  }
  return result;
}

// Every condition line on one bottle; one failure fails the bottle.
bool AllLinesPassOnBottle(const std::string& file, const TBodrel& record, const TStrList& lines, int bottle) {
  // The joins play no part here: a line joined with "Or" must pass as well.
  const TConditionLines split = SplitConditionLines(lines);
  for (const TConditionLine& line : *split) {
    if (!line.Valid) continue;
    if (!IOBodrelTestCondition(line.UpperTest, line.UpperValue, UpperField(file, record, line.ID, bottle))) {
      return false;
    }
  }
  return true;
}

// The first bottle from the filter's on that passes the line and, with
// it, every other line; -1 when none.
int MatchingBottle(const std::string& file, const TBodrel& record, const TWineFilter& filter,
                   const TConditionLine& line, int id) {
  const int readID = id == fid::Tag ? fid::TagN : id;
  for (int b = std::max<int>(filter.Data.SelectedBottle, 0); b < record.Data.Qty; ++b) {
    const std::string text = UpperField(file, record, readID, b);
    // Bottles with an empty text are passed over, so "IS BLANK" cannot be satisfied through this
    // search.
    if (text.empty() || !IOBodrelTestCondition(line.UpperTest, line.UpperValue, text)) continue;
    if (AllLinesPassOnBottle(file, record, *filter.Conditions, b)) return b;
  }
  return -1;
}

// Compares the filter's own fields with the record's, and the first mismatch rejects it. Zero,
// YearByteNone or an empty text in the filter mostly means that the field sets no limit.
bool FixedConditionsPass(const TBodrel& r, const TWineFilter& f) {
  const TWinedata& rw = r.Wine;
  const TWinedata& fw = f.Wine;
  const TBodrelData& rd = r.Data;
  const TBodrelData& fd = f.Data;
  const int fType = fw.TypeBits;
  // One shared bit is enough: a filter of 3 accepts a record of type 2. A record without a type
  // passes.
  if (rw.TypeBits != 0 && fType != 0 && fType != TypeAny && (rw.TypeBits & fType) == 0) return false;
  // The winery text may also be found in the label, unless the filter has a label text of its own
  // or asks for the winery alone.
  const bool labelAsWinery = fw.Names.Label.empty() && !(fd.FilterFlags & FilterWineryAlone);
  if (!StrContainsText(fw.Names.Winery, rw.Names.Winery) &&
      !(labelAsWinery && StrContainsText(fw.Names.Winery, rw.Names.Label))) {
    return false;
  }
  if (!StrContainsText(fw.Names.Label, rw.Names.Label) || !StrContainsText(fw.Names.Variety, rw.Names.Variety) ||
      !StrContainsText(fw.Names.Region, rw.Names.Region)) {
    return false;
  }
  if (fw.RefRating != 0 && rw.RefRating < fw.RefRating) return false;
  if (!StrContainsText(fd.Barcode, rd.Barcode) || !StrContainsText(fd.SKU, rd.SKU)) return false;
  // The record is read at the filter's index, so it must have at least as many user fields.
  for (size_t i = 0; i < fd.UserFields.size(); ++i) {
    if (!StrContainsText(fd.UserFields[i], rd.UserFields[i])) return false;
  }
  // A positive quantity is a minimum, a negative one a maximum: -1 keeps records at -1 or below.
  if (fd.Qty > 0 && rd.Qty < fd.Qty) return false;
  if (fd.Qty < 0 && rd.Qty > fd.Qty) return false;
  const bool before = fd.FilterFlags & FilterModifiedBefore, after = fd.FilterFlags & FilterModifiedAfter;
  if (before || after) {
    const QDate mine = DateOrToday(rd.Modified), theirs = DateOrToday(fd.Modified);
    // With both flags set either side will do, so only the same day is rejected.
    if (!((before && mine < theirs) || (after && mine > theirs))) return false;
  }
  if (fw.Vintage != YearByteNone && fw.Vintage != rw.Vintage) return false;
  // Best counts only when the filter names no vintage.
  if (fw.Vintage == YearByteNone && fw.Best != YearByteNone && fw.Best != rw.Best) return false;
  // A record without a merit is not rejected for it; the same holds for price and cost below, but
  // not for Value.
  if (fw.Merit != 0 && rw.Merit != 0 && rw.Merit < fw.Merit) return false;
  if (fw.Alcohol != 0 && std::abs(int(rw.Alcohol) - int(fw.Alcohol)) > 10) return false;
  const float range = float(ValueRange);
  if (fw.Value != 0 && !FloatWithinRatio(rw.Value, fw.Value, range)) return false;
  if (fd.Price != 0 && rd.Price != 0 && !FloatWithinRatio(rd.Price, fd.Price, range)) return false;
  if (fd.ActualCost != 0 && rd.ActualCost != 0 && !FloatWithinRatio(rd.ActualCost, fd.ActualCost, range)) {
    return false;
  }
  // Each pair holds the filter's list first and the record's second.
  const std::string* lists[3][2] = {
      {&fd.RackNames, &rd.RackNames}, {&fd.RackCols, &rd.RackCols}, {&fd.RackRows, &rd.RackRows}};
  for (const auto& pair : lists) {
    const std::string& mine = *pair[1];
    const std::string& wanted = *pair[0];
    // The whole text is tried first. If that fails, the filter's first item is compared with the
    // record's item at the filter's bottle: wanted "B,C" against "A,B,D" at bottle 1 compares "B"
    // with "B" and passes.
    if (StrContainsText(wanted, mine)) continue;
    TStrList wantedItems, myItems;
    StrCsvToList(wanted, wantedItems);
    StrCsvToList(mine, myItems);
    if (!StrContainsText(StrListGetItem(0, wantedItems), StrListGetItem(fd.SelectedBottle, myItems))) return false;
  }
  return true;
}

}  // namespace

// Reads the form "5 Jan 2020" or "15 Jan 2020" directly and leaves all else to the slower general
// parser. The length must be the day's digits plus 9: blank, three letters, blank, four digits.
QDate FilterDateOf(const std::string& text) {
  static const char* const Months = "JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC";
  const size_t n = text.size();
  const size_t dayDigits = n >= 2 && IsDigit(text[1]) ? 2 : 1;
  if ((n == 10 || n == 11) && n == dayDigits + 9 && IsDigit(text[0]) && text[dayDigits] == ' ' &&
      text[dayDigits + 4] == ' ') {
    char month[3];
    // Clearing this bit turns ASCII lower case into upper case, so "jan" matches "JAN".
    for (int k = 0; k < 3; ++k) month[k] = char(text[dayDigits + 1 + size_t(k)] & ~0x20);
    int year = 0;
    bool digits = true;
    for (size_t k = dayDigits + 5; k < n; ++k) {
      digits = digits && IsDigit(text[k]);
      year = year * 10 + (text[k] - '0');
    }
    for (int m = 0; m < 12 && digits; ++m) {
      // Month m starts at position 3 x m, so "MAR" at 6 gives m = 2, which is month 3.
      if (month[0] != Months[3 * m] || month[1] != Months[3 * m + 1] || month[2] != Months[3 * m + 2]) continue;
      const int day = dayDigits == 2 ? (text[0] - '0') * 10 + (text[1] - '0') : text[0] - '0';
      // A day the month does not have, such as 31 Feb, is handed to the general parser too.
      if (QDate::isValid(year, m + 1, day)) return QDate(year, m + 1, day);
      break;
    }
  }
  return StrToDateMultiLang(text);
}

double FilterNumberOf(const std::string& text) {
  // Names and words are no numbers: no need to ask the locale.
  if (std::none_of(text.begin(), text.end(), IsDigit)) return 0;
  // Digits with at most two decimals read alike in every locale.
  const size_t n = text.size(), sign = n > 0 && text[0] == '-' ? 1 : 0;
  const size_t dot = text.find('.');
  // For "-12.50" the sign is 1 and the dot at 3, so there are 2 whole digits and 2 decimals.
  const size_t whole = (dot == std::string::npos ? n : dot) - sign;
  const size_t decimals = dot == std::string::npos ? 0 : n - dot - 1;
  // "1.234" is left to the lenient parser, since a dot before three digits can be a thousands
  // separator. A text without whole digits, such as ".5", goes there as well.
  bool plain = whole >= 1 && whole <= 9 && (dot == std::string::npos || (decimals >= 1 && decimals <= 2));
  // Only the first dot is let through, so "1.2.3" is not plain.
  for (size_t k = sign; plain && k < n; ++k) plain = IsDigit(text[k]) || k == dot;
  double value = 0;
  // from_chars ignores the locale, which suits the plain form and avoids the cost of asking for
  // it.
  if (plain && std::from_chars(text.data(), text.data() + n, value).ec == std::errc()) return value;
  return StrToFloatLenient(text);
}

bool FieldIsDateID(int id) { return std::find(std::begin(DateIDs), std::end(DateIDs), id) != std::end(DateIDs); }

bool FieldIsNumericID(int id) {
  return std::find(std::begin(NumericIDs), std::end(NumericIDs), id) != std::end(NumericIDs);
}

// For these fields a failed line may be tried again on the record's other bottles.
bool FieldIsPerBottleID(int id) {
  return id == fid::Tag || id == fid::RackName || id == fid::RackColumn || id == fid::RackRow;
}

// The next food match builds the list again from its own choice.
void IOBodrelClearFoodMatchCache() { FoodMatchVarieties.reset(); }

namespace {
// One style's varieties come ";"-separated; the list is read at commas.
std::string VarietyList(std::string text) {
  std::replace(text.begin(), text.end(), ';', ',');
  return text;
}
}  // namespace

std::string RuleFoodBestVarietals(const std::string& food, const std::string& style) {
  return VarietyList(TFood().MatchBestVarietalCSV(food, style));
}
std::string RuleFoodAlternateVarietals(const std::string& food, const std::string& style) {
  return VarietyList(TFood().MatchAlternateVarietalCSV(food, style));
}

// Tests come as words, as signs or as one-character codes. Text comparisons follow character order
// and case, so callers that want case ignored pass both sides in upper case.
bool IOBodrelTestCondition(const std::string& test, const std::string& value, const std::string& fieldText) {
  const std::string t = StrUpperCase(test);
  const bool comparison = t.find_first_of("=><") != std::string::npos;
  // With a value that begins with a digit, the codes compare numbers: "C" with "12" accepts "12.0"
  // but not "120".
  if (!value.empty() && IsDigit(value[0]) && !comparison) {
    const double field = StrToFloatLenient(fieldText), wanted = StrToFloatLenient(value);
    if (t == "C") return field == wanted;
    if (t == "#") return field != wanted;
    if (t == "]") return field >= wanted;
    if (t == "[") return field <= wanted;
    return false;
  }
  if (t == "C" || t == "CONTAINS") return StrContainsText(value, fieldText);
  if (t == "D" || t == "DOES NOT CONTAIN") return !StrContainsText(value, fieldText);
  if (t == "B" || t == "IS BLANK") return fieldText.empty();
  if (t == "N" || t == "IS NOT BLANK") return !fieldText.empty();
  if (t == "=") return fieldText == value;
  if (t == "#" || t == "<>") return fieldText != value;
  if (t == ">") return fieldText > value;
  if (t == "<") return fieldText < value;
  if (t == "]" || t == ">=") return fieldText >= value;
  if (t == "[" || t == "<=") return fieldText <= value;
  // An unknown test passes and so does not narrow the result.
  return true;
}

TFoodChoice FoodChoiceOfLines(const TStrList& lines) {
  TFoodChoice choice;
  for (const std::string& line : lines) {
    TStrList items;
    StrCsvToList(line, items);
    // Item 1 is the key and item 3 the value, as in "And,Food,=,Pizza". If a key is repeated, the
    // last line wins. ShowAlternates counts by being there, whatever its value.
    const std::string key = StrUpperCase(StrListGetItem(1, items));
    if (key == "FOOD") choice.Food = StrListGetItem(3, items);
    else if (key == "FOODSTYLE") choice.Style = StrListGetItem(3, items);
    else if (key == "SHOWALTERNATES") choice.Alternates = true;
  }
  return choice;
}

const TStrList& FoodMatchVarietiesFor(const TFoodChoice& choice) {
  // While the cache is filled, the choice passed in is not looked at. A new food therefore needs
  // IOBodrelClearFoodMatchCache first. The returned reference lasts until the cache is cleared.
  if (FoodMatchVarieties) return *FoodMatchVarieties;
  std::string text = RuleFoodBestVarietals(choice.Food, choice.Style);
  if (choice.Alternates) text += "," + RuleFoodAlternateVarietals(choice.Food, choice.Style);
  TStrList items;
  // Upper case matches the form in which the record's variety arrives. Pizza with Garlic and
  // alternates gives CHARDONNAY and MERLOT; repeats are removed after sorting.
  StrSplitToList(',', StrUpperCase(text), items);
  std::sort(items.begin(), items.end());
  items.erase(std::unique(items.begin(), items.end()), items.end());
  FoodMatchVarieties = std::move(items);
  LogTrace(std::string("Foodmatch") + (choice.Alternates ? " Alt" : "") + ": " + choice.Food + "," + choice.Style +
           " - " + StrListToCsv(*FoodMatchVarieties));
  return *FoodMatchVarieties;
}

bool FoodVarietyMatches(const std::string& upperVariety, const TFoodChoice& choice) {
  for (const std::string& entry : FoodMatchVarietiesFor(choice)) {
    // The list for "Any" starts with an empty entry, and an empty text is found in every variety,
    // so it would match all wines.
    if (entry.empty()) continue;
    if (upperVariety == entry) return true;
    // Alternates also accept a variety that merely contains an entry, such as "MERLOT BLEND" for
    // MERLOT.
    if (choice.Alternates && upperVariety.find(entry) != std::string::npos) return true;
  }
  return false;
}

bool IOBodrelFoodMatch(const std::string& file, const TBodrel& record, const TWineFilter& filter) {
  if (IOBodrelNamesText(record).empty()) return false;
  const TFoodChoice choice = FoodChoiceOfLines(filter.Conditions ? *filter.Conditions : TStrList());
  const int bits = filter.Wine.TypeBits;
  // All the chosen bits must be set in the record, which is stricter than the overlap that
  // FixedConditionsPass accepts.
  if (bits != 0 && bits != TypeAny && (record.Wine.TypeBits & bits) != bits) return false;
  if (record.Data.Qty < filter.Data.Qty) return false;
  const int foodID = FieldIDByName("Food");
  if (foodID >= 0) {
    const std::string food = IOBodrelGetField(file, record, foodID);
    const int styleID = FieldIDByName("FoodStyle");
    const std::string style = styleID >= 0 ? IOBodrelGetField(file, record, styleID) : std::string();
    // A record that names the food itself passes whatever its variety, and an empty style there
    // suits any preparation.
    if (StrSameText(food, choice.Food) && (style.empty() || StrSameText(style, choice.Style))) return true;
  }
  return FoodVarietyMatches(StrUpperCase(IOBodrelGetField(file, record, fid::Variety2005)), choice);
}

// Works on the caller's record and may change its selected bottle. skipFixed leaves out the field
// comparison, and perBottle allows the search of other bottles even when the filter is set to the
// selected one.
bool IOBodrelRecordMatchesFilterInPlace(const std::string& file, TBodrel& record, const TWineFilter& filter,
                                        bool perBottle, bool clearFoodCache, bool skipFixed) {
  TBodrelTrace trace;
  if (!skipFixed && !FixedConditionsPass(record, filter)) return false;
  if (!ContainsLines(filter)) return true;
  if (clearFoodCache) IOBodrelClearFoodMatchCache();
  if (IsFoodMatchFilter(filter)) return IOBodrelFoodMatch(file, record, filter);

  const bool bottlesAllowed = perBottle || !(filter.Data.FilterFlags & FilterSelectedBottleOnly);
  // Lines are joined from left to right without precedence, and each join applies to its own line.
  // Passed-And, failed-And, passed-Or runs true, false, true, so a failure must not end the loop
  // early.
  bool result = true;
  const TConditionLines split = SplitConditionLines(*filter.Conditions);
  for (const TConditionLine& line : *split) {
    if (!line.Valid) continue;
    const int id = line.ID;
    bool passed = LineTest(line, id, UpperField(file, record, id, record.Data.SelectedBottle));
    if (!passed && FieldIsPerBottleID(id) && record.Data.Qty > 0 && bottlesAllowed) {
      const int bottle = MatchingBottle(file, record, filter, line, id);
      if (bottle >= 0) {
        passed = true;
        // Later lines are read on this bottle, and the caller finds it selected afterwards, even
        // if the record fails in the end.
        record.Data.SelectedBottle = int16_t(bottle);
      }
    }
    if (StrSameText(line.Join, "And")) result = result && passed;
    else if (StrSameText(line.Join, "Or")) result = result || passed;
  }
  return result;
}

// Takes the record by value, so a moved bottle selection stays in the copy.
bool IOBodrelRecordMatchesFilter(const std::string& file, TBodrel record, const TWineFilter& filter, bool perBottle,
                                 bool clearFoodCache, bool skipFixed) {
  return IOBodrelRecordMatchesFilterInPlace(file, record, filter, perBottle, clearFoodCache, skipFixed);
}

bool IOBodrelBottleMatchesFilter(TBodrel record, const TWineFilter& filter) {
  TBodrelTrace trace;
  // With fewer than two bottles there is nothing to choose between.
  if (record.Data.Qty < 2) return true;
  if (ContainsLines(filter)) return IOBodrelRecordMatchesFilter(std::string(), record, filter, false, false, false);
  // The filter's texts stand at its own bottle index.
  TBodrel wanted = BlankBodrel;
  // Placing the filter's data in a blank record lets the same field reader serve both sides.
  wanted.Data = filter.Data;
  // The filter is read at its own selected bottle and the record at its own, so the two indexes
  // may differ.
  for (int id : {fid::RackName, fid::TagN, fid::RackColumn, fid::RackRow}) {
    if (!StrContainsText(IOBodrelGetField(std::string(), wanted, id, filter.Data.SelectedBottle),
                         IOBodrelGetField(std::string(), record, id, record.Data.SelectedBottle))) {
      return false;
    }
  }
  return true;
}

}  // namespace drovel
