/*
 * Holds one wine as a vector of texts addressed by field index and converts it between a CSV line,
 * that vector and a TBodrel. The four bottle lists live twice, split into one text per bottle and
 * joined in fields_. The bottle setters change only the split form, and changed_ tells
 * GetBottleStr when the joined text has to be rebuilt before it is read. List lengths follow the
 * quantity, so the quantity has to be in place before the lists are padded. Reading can also
 * write: padding, joining and the maturity model update the record, which is why many getters are
 * not const.
 */
#include "bodrel/TListRecordClass.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>

#include "bodrel/BodrelFields.h"
#include "bodrel/BodrelIO.h"
#include "bodrel/Maturity.h"
#include "bodrel/RackLabels.h"
#include "bodrel/RecordHelpers.h"
#include "common/CommonTypes.h"
#include "common/Countries.h"
#include "common/Csv.h"
#include "common/DoConfirm.h"
#include "common/GuideSlots.h"
#include "common/Init.h"
#include "common/LineCodec.h"
#include "common/SettingsBodrel.h"
#include "common/Usefull.h"

namespace drovel {

namespace {

// Tags, RackNames, RackCols and RackRows are neighbours (31 to 34), so list number 0 to 3 plus
// this constant gives the field index. Moving one of the four would break that sum wherever it is
// used.
constexpr int FirstBottleListField = rfi::Tags;
// The message in LimitNotesSize spells this number out, so the two have to change together.
constexpr size_t NotesLimit = 10000;

// Several IDs may lead to one field: 13, 112, 125 and 184 all give 17. An ID that is not in the
// pairs keeps the index Empty.
const std::array<uint8_t, 274> RecordFieldIndexTable = [] {
  std::array<uint8_t, 274> table{};
  // Filling comes first because a table left at zero would send an unlisted ID to index 0, the
  // record number.
  table.fill(rfi::Empty);
  static constexpr int pairs[][2] = {
      {0, 2},     {1, 11},    {2, 9},     {3, 10},    {4, 3},     {5, 4},     {6, 5},     {7, 6},     {8, 13},
      {9, 54},    {11, 15},   {12, 27},   {13, 17},   {14, 8},    {15, 24},   {16, 16},   {17, 22},   {18, 23},
      {23, 66},   {24, 18},   {28, 69},   {29, 70},   {30, 68},   {31, 28},   {35, 7},    {45, 48},   {54, 1},
      {70, 9},    {71, 73},   {77, 19},   {78, 20},   {79, 21},   {80, 29},   {81, 30},   {82, 14},   {83, 74},
      {84, 75},   {85, 13},   {86, 76},   {87, 77},   {88, 78},   {89, 66},   {101, 0},   {102, 1},   {103, 9},
      {104, 12},  {105, 24},  {106, 25},  {107, 26},  {109, 4},   {110, 8},   {111, 9},   {112, 17},  {113, 22},
      {114, 66},  {115, 7},   {119, 2},   {120, 3},   {121, 4},   {122, 5},   {123, 11},  {124, 16},  {125, 17},
      {126, 45},  {127, 26},  {128, 7},   {129, 22},  {130, 18},  {131, 19},  {132, 20},  {133, 28},  {134, 21},
      {139, 13},  {148, 13},  {149, 4},   {150, 8},   {151, 16},  {152, 13},  {153, 16},  {154, 13},  {155, 24},
      {160, 11},  {161, 13},  {162, 14},  {163, 10},  {164, 53},  {165, 53},  {166, 71},  {167, 0},   {168, 1},
      {169, 2},   {170, 3},   {171, 4},   {172, 5},   {173, 6},   {174, 7},   {175, 8},   {176, 9},   {177, 10},
      {178, 11},  {179, 12},  {180, 13},  {181, 14},  {182, 15},  {183, 16},  {184, 17},  {185, 18},  {186, 19},
      {187, 20},  {188, 21},  {189, 36},  {190, 37},  {191, 38},  {192, 39},  {193, 40},  {194, 22},  {195, 23},
      {196, 24},  {197, 25},  {198, 26},  {199, 27},  {200, 28},  {201, 29},  {202, 30},  {203, 31},  {204, 32},
      {205, 33},  {206, 34},  {207, 35},  {208, 41},  {209, 42},  {210, 43},  {211, 44},  {212, 45},  {214, 80},
      {215, 66},  {216, 58},  {217, 59},  {218, 60},  {224, 79},  {240, 71},  {245, 50},  {246, 9},   {247, 9},
      {249, 63},  {250, 64},  {251, 61},  {252, 62},  {253, 67},  {254, 65},  {257, 71},  {267, 46},  {268, 47},
      {273, 49}};
  for (const auto& p : pairs) table[size_t(p[0])] = uint8_t(p[1]);
  return table;
}();

int IntOf(const std::string& text) { return StrToIntClamped(text); }

// Saturates instead of wrapping: Clamped<int16_t>(40000) gives 32767, where a plain cast would
// give -25536. The limits of T have to fit an int.
template <typename T>
T Clamped(int value) {
  constexpr int low = std::numeric_limits<T>::min(), high = std::numeric_limits<T>::max();
  return T(value < low ? low : value > high ? high : value);
}

// A TBodrel keeps its free texts encoded while this class keeps them plain. ToOldRecord therefore
// encodes and FromOldRecord decodes, and a text field added to one of them needs the matching call
// in the other.
std::string Encoded(const std::string& text) { return StrEncodeLine(text); }
std::string Decoded(const std::string& text) { return StrDecodeLine(text); }
// Notes in the stored form of a TBodrel: line breaks as they are, other
// bytes encoded.
std::string NotesEncoded(const std::string& text) { return IOBodrelNotesFromLine(StrEncodeLine(text)); }

std::string JoinedBottles(const TStrList& list) { return StrListJoin(';', list, true); }

// A zero amount becomes an empty text, so the field looks unfilled. FromOldRecord formats its
// amounts directly and writes a zero as a number.
std::string AmountText(double amount) { return amount == 0 ? std::string() : StrFromFloatDot(amount, 2); }

// "C" keeps the whole region, "S" and "R" choose their own slot, and any other format takes the
// region without its country. A slot is a std::function that may be empty; calling it then would
// throw, so the region is returned unchanged instead.
std::string RegionByFormat(const std::string& region) {
  const std::function<std::string(const std::string&)>* slot = &GuideSlots.RefRegionWithoutCountry;
  if (RegionFormat == "C") return region;
  if (RegionFormat == "S") slot = &GuideSlots.RefSubRegion;
  if (RegionFormat == "R") slot = &GuideSlots.RefMainRegion;
  return *slot ? (*slot)(region) : region;
}

}  // namespace

// An ID outside the table gives Empty, for which GetBottleStr answers an empty text, so callers
// may pass any number.
int RecordFieldIndexOfID(int id) {
  return id >= 0 && size_t(id) < RecordFieldIndexTable.size() ? RecordFieldIndexTable[size_t(id)] : rfi::Empty;
}

// Differs from RecordFieldIndexOfID only outside the table: ID 300 gives -1 here and 81 there,
// while the unlisted ID 10 gives 81 from both.
int TListRecord::xIDToRecordFieldIndex(int id) { return id < 0 || id > 273 ? -1 : RecordFieldIndexOfID(id); }

void TListRecord::Clear() {
  fields_.clear();
  for (int w = 0; w < 4; ++w) {
    BottleList(w).clear();
    changed_[w] = true;
  }
}

// The order of the cases is the order of the fields 31 to 34 and of changed_. Any number other
// than 0 to 2 gives the rows.
TStrList& TListRecord::BottleList(int which) {
  switch (which) {
    case 0: return tags_;
    case 1: return rackNames_;
    case 2: return rackCols_;
    default: return rackRows_;
  }
}

// The fields are split first, since the lists are cut from entries 31 to 34 and the padding reads
// the quantity from entry 13. A short line is allowed: its absent entries read as empty.
void TListRecord::CsvToList(const std::string& line) {
  StrCsvToList(line, fields_);
  for (int w = 0; w < 4; ++w) SetBottleList(w, Entry(FirstBottleListField + w));
  PadBottleLists();
}

// Without the join the line would carry the bottle texts from before the last SetBottleTag or
// similar call.
std::string TListRecord::ToCsv() {
  JoinBottleLists();
  return StrListToCsv(fields_);
}

// Joins whether or not a list is marked as changed, and leaves fields_ at least 35 entries long.
void TListRecord::JoinBottleLists() {
  for (int w = 0; w < 4; ++w) JoinBottleList(w);
}

// ToCsv changes the record it is called on, so it runs on a copy of the const source. The line is
// complete before Clear, so a record can even be copied onto itself.
void TListRecord::CopyFrom(const TListRecord& other) {
  TListRecord copy = other;
  const std::string line = copy.ToCsv();
  Clear();
  CsvToList(line);
}

// The bottles a record holds: no more than its stored count can (a line
// from a file may claim billions).
int TListRecord::BottleCount() const { return std::min<int>(GetQtyInt(), std::numeric_limits<int16_t>::max()); }

// Lists only grow here. With a quantity of 3 the tags {"A"} become {"A", "", ""}, while a list
// longer than the quantity keeps its extra entries, so lowering the quantity discards no bottle
// text.
void TListRecord::PadBottleLists() {
  const int count = BottleCount();
  if (count <= 0) return;
  for (int w = 0; w < 4; ++w) {
    TStrList& list = BottleList(w);
    if (list.size() < size_t(count)) list.resize(size_t(count));
  }
}

// An index past the padded list reads as empty instead of failing.
std::string TListRecord::GetBottleItem(TStrList& list, int i) {
  PadBottleLists();
  if (i < 0) return JoinedBottles(list);
  return size_t(i) < list.size() ? list[size_t(i)] : std::string();
}

// Grows the list as needed, so bottle 4 can be set while the quantity is still 2; a negative index
// is ignored. The joined text in fields_ stays old until the next join.
void TListRecord::SetBottleItem(int which, int i, const std::string& text) {
  if (i < 0) return;
  TStrList& list = BottleList(which);
  if (list.size() <= size_t(i)) list.resize(size_t(i) + 1);
  list[size_t(i)] = text;
  changed_[which] = true;
}

// Marked as changed even when the text was just taken from the field itself, because padding may
// lengthen the list afterwards.
void TListRecord::SetBottleList(int which, const std::string& text) {
  StrCsvToList(text, BottleList(which));
  changed_[which] = true;
}

// Stores through SetStr, not SetFieldStr, which would split the text into the list again and mark
// it as changed.
void TListRecord::JoinBottleList(int which) {
  PadBottleLists();
  SetStr(FirstBottleListField + which, JoinedBottles(BottleList(which)));
  changed_[which] = false;
}

// A negative index is ignored and one past the end lengthens the record with empty texts. For the
// bottle fields this sets the joined text alone, which the next join overwrites from the list.
void TListRecord::SetStr(int index, const std::string& text) {
  if (index < 0) return;
  if (fields_.size() <= size_t(index)) fields_.resize(size_t(index) + 1);
  fields_[size_t(index)] = text;
}

void TListRecord::SetFieldStr(int index, const std::string& text) {
  SetStr(index, text);
  // Without this the next join would put the list's old content back over the new text.
  if (index >= FirstBottleListField && index < FirstBottleListField + 4) {
    SetBottleList(index - FirstBottleListField, text);
  }
}

// Both labels are normalised against the bottle's rack before their order is chosen, so rowFirst
// changes only the order of the parts. Without withName an empty name is passed on.
std::string TListRecord::RackPosition(int bottle, bool rowFirst, bool withName) {
  const std::string name = StrTrim(GetBottleRackName(bottle));
  TRack rack;
  RackFindRack(rack, name);
  const std::string col = RackNormaliseColumnLabel(rack, GetBottleRackCol(bottle));
  const std::string row = RackNormaliseRowLabel(rack, GetBottleRackRow(bottle));
  return RackPositionText(withName ? StrProperCase(name) : std::string(), rowFirst ? row : col,
                          rowFirst ? col : row);
}

// The located bottles, a rack name equal to the one before left out.
std::string TListRecord::RackPositionList(bool rowFirst) {
  std::string out, lastName;
  const int count = BottleCount();
  for (int i = 0; i < count; ++i) {
    const std::string name = StrTrim(GetBottleRackName(i));
    const std::string position = RackPosition(i, rowFirst, name != lastName);
    // Skipped before lastName is set, so two bottles of one rack with an unplaced bottle between
    // them still show the rack name once.
    if (position.empty()) continue;
    if (!out.empty()) out += ';';
    out += position;
    lastName = name;
  }
  return out;
}

// Indexes 0 to 52 return stored text; those above are computed, apart from the two hidden entries.
// The bottle number matters only for the tag and the single rack name, column and row. An unknown
// index gives an empty text.
std::string TListRecord::GetBottleStr(int index, int bottle) {
  if (index >= 0 && index <= 52) {
    if (index >= FirstBottleListField && index < FirstBottleListField + 4 && changed_[index - FirstBottleListField]) {
      JoinBottleList(index - FirstBottleListField);
    }
    // Only this path shortens the region. GetRegion returns it whole, and ToOldRecord uses that,
    // so the display format never reaches the converted record.
    if (index == rfi::Region) return RegionByFormat(Entry(index));
    return Entry(index);
  }
  const int qty = GetQtyInt();
  const int perCase = IntOf(Entry(rfi::QtyPerCase));
  switch (index) {
    case rfi::Maturity: return MaturityWordOfLetter(sMaturityColorCodeChar());
    case rfi::MaturityCode: return sMaturityColorCodeChar();
    // Stored entries, although they lie beyond 52.
    case rfi::HiddenMerit: case rfi::HiddenRatingByte: return Entry(index);
    case rfi::RackName: return GetBottleRackName(bottle);
    case rfi::RackColumn: return GetBottleRackCol(bottle);
    case rfi::RackRow: return GetBottleRackRow(bottle);
    case rfi::RackColumnRowList: return RackPositionList(false);
    case rfi::RackColumnRow: return RackPosition(0, false, true);
    case rfi::RackRowColumnList: return RackPositionList(true);
    case rfi::RackRowColumn: return RackPosition(0, true, true);
    case rfi::FoodSuggestions:
      return GuideSlots.RefFoodGroupsOfVarietal ? GuideSlots.RefFoodGroupsOfVarietal(GetVariety()) : std::string();
    case rfi::Tag: return GetBottleTag(bottle);
    case rfi::TotalActualCost:
      return IOBodrelFieldMoneyText(float(qty) * float(StrToFloatLenient(GetActualCost())));
    case rfi::TotalGain:
      // Six bottles worth 20 each that cost 15 each give 120 - 90 = 30. A loss comes out negative.
      return IOBodrelFieldMoneyText(float(qty) * float(GetValueFloat()) -
                                    float(qty) * float(StrToFloatLenient(GetActualCost())));
    case rfi::TotalPrice: return IOBodrelFieldMoneyText(float(qty) * float(GetPriceFloat()));
    case rfi::TotalValue: return IOBodrelFieldMoneyText(float(qty) * float(GetValueFloat()));
    case rfi::WineName:
      return Decoded(IOBodrelJoinNames({GetVintage(), GetWinery(), GetLabel(), GetVariety()}));
    case rfi::Names: return Decoded(IOBodrelJoinNames({GetWinery(), GetLabel(), GetVariety()}));
    case rfi::TypeLetter:
      if (GetWineType().empty()) return "F";
      // A type whose bits are TypeAny has a letter of its own; otherwise the first character of
      // the stored text is shown.
      return GetWineTypeBits() == TypeAny ? RefWineTypeLetter(TypeAny) : GetWineType().substr(0, 1);
    // With 27 bottles and 12 per case this gives 2 cases and the next one 3 bottles. Without a
    // case size the whole quantity counts as cases and the loose bottles are 0, which also avoids
    // a division by zero.
    case rfi::Cases: return std::to_string(perCase ? qty / perCase : qty);
    case rfi::Bottles: return perCase ? std::to_string(qty - (qty / perCase) * perCase) : "0";
    case rfi::EstTasteNext: return RecordEstimateYearText(1);
    case rfi::EstHoldUntil: return RecordEstimateYearText(2);
    case rfi::EstDrinkBy: return RecordEstimateYearText(4);
    case rfi::BodrelWww: {
      TBodrel record;
      ToOldRecord(record);
      return IOBodrelWineWebAddress(std::string(), record);
    }
    // Taken from the shared RackLines, not from this wine, so it does not depend on the record.
    case rfi::Racks: return StrCsvTrimEnd(StrListToCsv(RackLines));
    default: return std::string();
  }
}

// Starts from BlankBodrel, so nothing the target held before survives and whatever is not set
// below stays blank. Whole numbers too large for their narrower field are mostly clamped to its
// range instead of wrapping.
void TListRecord::ToOldRecord(TBodrel& r) {
  PadBottleLists();
  r = BlankBodrel;
  TWinedata& w = r.Wine;
  TBodrelData& d = r.Data;
  r.RecordID = Clamped<int16_t>(IntOf(Entry(rfi::RecordID)));
  w.Names = {Encoded(GetWinery()), Encoded(GetLabel()), Encoded(GetVariety()), Encoded(GetRegion())};
  w.Vintage = GetVintageByte();
  w.GuideVintage = w.Vintage;
  w.Best = GetBestByte();
  // Out of the byte's range the alcohol reads as unknown, as the field does.
  w.Alcohol = AlcoholTenths(StrToFloatLenient(GetAlcohol()));
  const int merit = IntOf(Entry(rfi::HiddenMerit));
  // A hidden merit other than 0 wins over the visible one. With 92 hidden and 88 visible, Merit
  // becomes 92 while RefRating below stays 88.
  w.Merit = Clamped<int8_t>(merit != 0 ? merit : IntOf(GetMerit()));
  // A record read from a line has no hidden rating byte; its Average Rating
  // field then carries the rating.
  const std::string rating = Entry(rfi::HiddenRatingByte);
  // An empty hidden entry selects the average rating, a stored "0" does not. The mask keeps the
  // low seven bits: 90 stays 90, but 200 would become 72.
  w.RatingByte = rating.empty() ? uint8_t(IntOf(GetAverageRating()) & 0x7F) : Clamped<uint8_t>(IntOf(rating));
  w.VintageCount = 1;
  w.RefRating = Clamped<uint8_t>(IntOf(GetMerit()));
  w.GuideMerit = w.RefRating;
  w.TypeBits = uint8_t(GetWineTypeBits());
  w.Value = float(GetValueFloat());
  w.RefYr = IOBodrelYearTextToByte(GetRefYr());
  w.KvlWineID = GetKvlWineIDInt();
  // An identifier beyond 24 bits links no wine, rather than that of its low bits.
  const uint32_t id = GetDrovelIDInt();
  w.DrovelID = id <= 0xFFFFFF ? id : 0;
  d.Qty = Clamped<int16_t>(GetQtyInt());
  d.QtyPerCase = Clamped<uint16_t>(IntOf(GetQtyPerCase()));
  d.Purchased = Encoded(GetPurchased());
  d.DateAdded = Encoded(GetDateAdded());
  d.DateDroveled = Encoded(GetDateDroveled());
  d.Price = float(GetPriceFloat());
  d.ActualCost = float(StrToFloatLenient(GetActualCost()));
  d.Modified = Encoded(GetModified());
  d.TasteNext = Encoded(GetTasteNext());
  d.CountryCode = IniCountryCodeOf(GetCountry()).substr(0, 3);
  // The selected tag is the first bottle's; a wine without bottles may have no list entry to take
  // it from.
  d.SelectedTag = Encoded(tags_.empty() ? std::string() : tags_[0]);
  d.Barcode = Encoded(GetBarcode());
  d.SKU = Encoded(GetSKU());
  // The ten user fields are one array in the TBodrel but two runs here, 16 to 21 and 36 to 39. The
  // ninth, for example, is entry 38 and array element 8.
  for (int i = 0; i < 6; ++i) d.UserFields[size_t(i)] = Encoded(Entry(rfi::UserField1 + i));
  for (int i = 0; i < 4; ++i) d.UserFields[size_t(6 + i)] = Encoded(Entry(rfi::UserField7 + i));
  d.HoldUntil = Encoded(GetHoldUntil());
  d.DrinkBy = Encoded(GetDrinkBy());
  d.Www = Encoded(GetWww());
  d.Tags = Encoded(JoinedBottles(tags_));
  d.RackNames = Encoded(JoinedBottles(rackNames_));
  d.RackCols = Encoded(JoinedBottles(rackCols_));
  d.RackRows = Encoded(JoinedBottles(rackRows_));
  d.Contributed = Encoded(GetContributed());
  d.DateValued = Encoded(GetDateValued());
  d.AverageRatingText = Encoded(GetAverageRating());
  d.UserNotes1 = NotesEncoded(GetUserNotes1());
  d.UserNotes2 = NotesEncoded(GetUserNotes2());
  d.WinemakerNotes = Encoded(GetWinemakerNotes());
  d.Image = Encoded(GetImage());
  d.Log = Encoded(GetLog());
}

// The counterpart of ToOldRecord. RefRating becomes the visible Merit and Merit the hidden one, so
// both values survive a conversion there and back.
void TListRecord::FromOldRecord(TBodrel& r) {
  const TWinedata& w = r.Wine;
  const TBodrelData& d = r.Data;
  Clear();
  SetStr(rfi::RecordID, std::to_string(r.RecordID));
  SetWinery(Decoded(w.Names.Winery));
  SetLabel(Decoded(w.Names.Label));
  SetVariety(Decoded(w.Names.Variety));
  SetRegion(Decoded(w.Names.Region));
  SetVintage(IOBodrelByteToYearText(w.Vintage));
  SetBest(IOBodrelByteToYearText(w.Best));
  // Stored in tenths: 135 becomes "13.5". Zero stands for unknown and becomes an empty text.
  SetAlcohol(w.Alcohol == 0 ? std::string() : StrFromFloatDot(w.Alcohol / 10.0, 1));
  SetStr(rfi::HiddenMerit, std::to_string(int(w.Merit)));
  // Writing entry 57 stretches fields_ to 58 texts, so a line made by ToCsv carries both hidden
  // values and CsvToList gets them back.
  SetStr(rfi::HiddenRatingByte, std::to_string(int(w.RatingByte)));
  SetMerit(std::to_string(int(w.RefRating)));
  SetWineType(IOBodrelStoredTypeText(w.TypeBits));
  SetValue(StrFromFloatDot(w.Value, 2));
  SetPrice(StrFromFloatDot(d.Price, 2));
  SetActualCost(StrFromFloatDot(d.ActualCost, 2));
  SetRefYr(IOBodrelByteToYearText(w.RefYr));
  SetKvlWineID(StrFromCardinalOrBlank(w.KvlWineID));
  SetDrovelID(StrFromCardinalOrBlank(w.DrovelID));
  SetQty(std::to_string(d.Qty));
  SetQtyPerCase(d.QtyPerCase == 0 ? std::string() : std::to_string(d.QtyPerCase));
  SetPurchased(Decoded(d.Purchased));
  SetDateAdded(Decoded(d.DateAdded));
  SetDateDroveled(Decoded(d.DateDroveled));
  SetModified(Decoded(d.Modified));
  SetTasteNext(Decoded(d.TasteNext));
  SetCountry(d.CountryCode);
  SetBarcode(Decoded(d.Barcode));
  SetSKU(Decoded(d.SKU));
  for (int i = 0; i < 6; ++i) SetStr(rfi::UserField1 + i, Decoded(d.UserFields[size_t(i)]));
  for (int i = 0; i < 4; ++i) SetStr(rfi::UserField7 + i, Decoded(d.UserFields[size_t(6 + i)]));
  SetHoldUntil(Decoded(d.HoldUntil));
  SetDrinkBy(Decoded(d.DrinkBy));
  SetWww(Decoded(d.Www));
  SetContributed(Decoded(d.Contributed));
  SetDateValued(Decoded(d.DateValued));
  SetAverageRating(Decoded(d.AverageRatingText));
  SetUserNotes1(Decoded(d.UserNotes1));
  SetUserNotes2(Decoded(d.UserNotes2));
  SetWinemakerNotes(Decoded(d.WinemakerNotes));
  SetImage(Decoded(d.Image));
  SetTags(Decoded(d.Tags));
  SetRackNames(Decoded(d.RackNames));
  SetRackCols(Decoded(d.RackCols));
  SetRackRows(Decoded(d.RackRows));
  // SetLog also replaces the shared CurrentLogText, so converting a record makes its log the
  // current one.
  SetLog(Decoded(d.Log));
  // Has to follow both SetQty and the four list setters: the quantity gives the length, and a list
  // set later would be left unpadded.
  PadBottleLists();
  r.Wine.GuideMerit = uint8_t(r.Wine.Merit);
}

// All three notes are cut before the user is told, so one message covers them.
void TListRecord::LimitNotesSize() {
  bool cut = false;
  for (int index : {rfi::UserNotes1, rfi::UserNotes2, rfi::WinemakerNotes}) {
    if (Entry(index).size() > NotesLimit) {
      SetStr(index, Entry(index).substr(0, NotesLimit));
      cut = true;
    }
  }
  if (cut) {
    ConfirmMsgText("Your notes for " + sWineName() + " have been truncated to 10,000 characters (about 3-4 pages)");
  }
}

std::string TListRecord::sWineName() { return GetBottleStr(rfi::WineName, 0); }

// The country code is derived from the region text, not from the Country field. Without a winery
// the result is empty, so a code never stands alone.
std::string TListRecord::sRegionWineryName() {
  if (GetWinery().empty()) return std::string();
  return IniValidCountryCode(GetRegion()) + " " + GetWinery();
}

void TListRecord::SetLog(const std::string& text) {
  std::string log = StrReplacedExact(text, "/n", "\r\n");
  std::replace(log.begin(), log.end(), '~', '\r');
  SetStr(rfi::Log, log);
  CurrentLogText = log;
}

int TListRecord::GetQtyInt() const { return IntOf(GetQty()); }
void TListRecord::SetQtyInt(int n) { SetQty(n == 0 ? std::string() : std::to_string(n)); }
void TListRecord::SetQtyPerCaseInt(int n) { SetQtyPerCase(n == 0 ? std::string() : std::to_string(n)); }
int TListRecord::GetRecordIDInt() const { return IntOf(Entry(rfi::RecordID)); }
void TListRecord::SetRecordIDInt(int n) { SetStr(rfi::RecordID, n == 0 ? std::string() : std::to_string(n)); }
int TListRecord::GetRefYrInt() const { return IntOf(GetRefYr()); }
void TListRecord::SetRefYrInt(int n) { SetRefYr(n == 0 ? std::string() : std::to_string(n)); }
int8_t TListRecord::GetVintageByte() const { return IOBodrelYearTextToByte(GetVintage()); }
int8_t TListRecord::GetBestByte() const { return IOBodrelYearTextToByte(GetBest()); }
void TListRecord::SetBestByte(int8_t yearByte) { SetBest(IOBodrelByteToYearText(yearByte)); }
int TListRecord::GetWineTypeBits() const { return IOBodrelWineTypeBits(GetWineType()); }
void TListRecord::SetWineTypeBits(int bits) { SetWineType(WineTypeLetter(bits)); }

int TListRecord::GetMeritInt() const {
  const int merit = IntOf(GetMerit());
  // 50 and 68 give 0, 51 gives 51. The stored text is left alone, and ToOldRecord passes its
  // number on without this filter.
  return merit < 51 || merit == 68 ? 0 : merit;
}

double TListRecord::GetPriceFloat() const { return StrToFloatLenient(GetPrice()); }
void TListRecord::SetPriceFloat(double amount) { SetPrice(AmountText(amount)); }
double TListRecord::GetValueFloat() const { return StrToFloatLenient(GetValue()); }
void TListRecord::SetValueFloat(double amount) { SetValue(AmountText(amount)); }
uint32_t TListRecord::GetKvlWineIDInt() const { return StrToCardinal(GetKvlWineID()); }

uint32_t TListRecord::GetDrovelIDInt() const {
  // The line form carries the country's two letters in front of the number.
  const std::string id = StrTrim(GetDrovelID());
  // "US12345" gives 12345 and "12345" is read as it stands. Only the first character is tested, so
  // the text has to be trimmed beforehand, or a leading space would count as a letter and two
  // characters would be lost.
  const bool lettered = id.size() > 2 && !(id[0] >= '0' && id[0] <= '9');
  return StrToCardinal(lettered ? id.substr(2) : id);
}

namespace {

// Built afresh from the field texts at each call, so a changed vintage or date takes effect at
// once. A year of 0 means none, which the two Has flags record.
TMaturityInput MaturityInputOf(const TListRecord& record) {
  TMaturityInput in;
  in.Vintage = IOBodrelByteToYear(record.GetVintageByte());
  in.Best = IOBodrelByteToYear(record.GetBestByte());
  in.HasVintage = in.Vintage != 0;
  in.HasBest = in.Best != 0;
  in.HoldUntil = record.GetHoldUntil();
  in.DrinkBy = record.GetDrinkBy();
  in.ListForm = true;
  return in;
}

}  // namespace

double TListRecord::Agebreak(int k) {
  const TMaturityModel model = MaturityBoundaries(MaturityInputOf(*this));
  // The model may reword the drink-by text; storing it means that merely asking for a boundary can
  // change the record.
  if (model.DrinkByRewritten) SetDrinkBy(model.DrinkBy);
  return MaturityBoundary(model, k);
}

// The input keeps the drink-by text as it was read, even when the model's rewritten one is stored
// in the record. DecimalYear is shared state and serves as today.
double TListRecord::rMaturity() {
  const TMaturityInput in = MaturityInputOf(*this);
  const TMaturityModel model = MaturityBoundaries(in);
  if (model.DrinkByRewritten) SetDrinkBy(model.DrinkBy);
  return MaturityIndex(model, in, GetVintageByte(), GetBestByte(), DecimalYear);
}

// Gives exactly one character, the form MaturityColorCodeToColor accepts. Reading the Maturity or
// MaturityCode field comes through here and so may update the drink-by text too.
std::string TListRecord::sMaturityColorCodeChar() {
  const TMaturityInput in = MaturityInputOf(*this);
  const TMaturityModel model = MaturityBoundaries(in);
  if (model.DrinkByRewritten) SetDrinkBy(model.DrinkBy);
  return std::string(1, MaturityLetter(model, in, DecimalYear));
}

// An empty or longer text gets the unknown colour, which also keeps letter[0] from being read on
// an empty one.
uint32_t TListRecord::MaturityColorCodeToColor(const std::string& letter) {
  return letter.size() == 1 ? MaturityColorOfLetter(letter[0]) : MaturityUnknownColor;
}

// Converts the whole record for each call, which counts when a grid asks for many rows.
// GetBottleStr passes 1, 2 and 4 for the taste-next, hold-until and drink-by estimates.
std::string TListRecord::RecordEstimateYearText(int k) {
  TBodrel record;
  ToOldRecord(record);
  return IOBodrelEstimateYearText(record, k);
}

}  // namespace drovel
