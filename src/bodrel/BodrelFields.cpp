/*
 * Converts wine records between the TBodrel structure, numbered field texts and the CSV lines of a
 * bodrel file. Reads run through FieldText and RawField and are decoded at the end; writes are
 * encoded first and end in SetStoredField, except the two user notes, which keep real line breaks
 * in the record. Whole lines have a quick path on stored text and a slower one through decoded
 * text, and both must give the same result. Tags, rack names, columns and rows are parallel lists,
 * entry i for bottle i, whose split forms are cached per thread.
 */
#include "bodrel/BodrelFields.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

#include "bodrel/BodrelFiles.h"
#include "bodrel/BodrelIO.h"
#include "bodrel/Maturity.h"
#include "bodrel/RecordHelpers.h"
#include "bodrel/RecordLineForm.h"
#include "common/CommonTypes.h"
#include "common/Countries.h"
#include "common/Csv.h"
#include "common/FieldNames.h"
#include "common/GuideSlots.h"
#include "common/Init.h"
#include "common/LineCodec.h"
#include "common/Main.h"
#include "common/SettingsProgram.h"
#include "common/SettingsReference.h"
#include "common/Usefull.h"

namespace drovel {

// The position of an ID is its column in a stored line, so this order is the file format: moving
// an entry would make existing lines read into the wrong fields. The IDs do not run in order; 189,
// for example, stands in column 36, after 207. The last entry ends the loops over the table.
const std::array<int, RecordLineFieldCount + 1> RecordLineFieldIDs = {
    167, 168, 169, 170, 171, 172, 173, 174, 175, 176, 177, 178, 179, 180, 181, 182, 183, 184,
    185, 186, 187, 188, 194, 195, 196, 197, 198, 199, 200, 201, 202, 203, 204, 205, 206, 207,
    189, 190, 191, 192, 193, 208, 209, 210, 211, 212, 267, 268, 223, 273, 245, fid::EndExport};

// A copy of the table with the long texts switched off: column 24, for example, is field 196, the
// user notes. The entries become -1 instead of being removed, so the columns behind them keep
// their numbers. Readers skip a -1 and leave the blank value; writers put an empty item there.
const std::array<int, RecordLineFieldCount + 1> RecordLineQuickFieldIDs = [] {
  auto ids = RecordLineFieldIDs;
  for (int column : {24, 25, 26, 40, 43, 48}) ids[size_t(column)] = -1;
  return ids;
}();

// Keeps the fields listed in read and turns the rest into -1, again without moving a column.
// EndExport has to be spared, because the loops over the table stop at nothing else.
const std::array<int, RecordLineFieldCount + 1> RecordLinePassFieldIDs = [] {
  constexpr int uf = fid::UserField1Stored;  // user fields 1 to 6 follow it, 7 to 10 are apart
  static constexpr int read[] = {
      fid::RecordID,      fid::Vintage2005,   fid::Winery2005,   fid::Label2005,     fid::Variety2005, fid::Region2005,
      fid::Country2005,   fid::Value2005,     fid::Best2005,     fid::Barcode2005,   uf,               uf + 1,
      uf + 2,             uf + 3,             uf + 4,            uf + 5,             fid::UserField7,  fid::UserField7 + 1,
      fid::UserField7 + 2, fid::UserField10,  fid::TasteNext2005, fid::HoldUntil2005, fid::DrinkBy2005, fid::RackNames};
  auto ids = RecordLineFieldIDs;
  for (int& id : ids) {
    if (id != fid::EndExport && std::find(std::begin(read), std::end(read), id) == std::end(read)) id = -1;
  }
  return ids;
}();

namespace {

// ---- Small conversions

// A set of bytes, and the next position of one of them in a text (the
// text's length when none follows).
class TSpecialBytes {
 public:
  // Keeps the pointer and makes no copy, so the bytes must outlive the object; the uses here pass
  // string literals.
  explicit TSpecialBytes(const char* bytes) : set_(bytes) {}
  size_t Find(const std::string& text, size_t from) const {
    const char* base = text.c_str();
    const size_t n = text.size();
    while (from < n) {
      from += std::strcspn(base + from, set_);
      if (from >= n || base[from] != '\0') break;
      ++from;  // a zero byte inside the text is an ordinary byte
    }
    return from < n ? from : n;
  }

 private:
  const char* set_;
};

int IntOf(const std::string& text) { return StrToIntClamped(text); }

// Limits a number to the range of T instead of letting it wrap: for uint8_t, 300 gives 255 and -5
// gives 0. T must be a type whose whole range fits an int.
template <typename T>
T Clamped(int value) {
  constexpr int low = std::numeric_limits<T>::min(), high = std::numeric_limits<T>::max();
  return T(value < low ? low : value > high ? high : value);
}

// In the fields that use this, 0 stands for "no value" and is shown as nothing.
std::string NumberOrBlank(long long n) { return n == 0 ? std::string() : std::to_string(n); }

// Alcohol tenths as a percent with one decimal; empty for 0.
std::string AlcoholText(int tenths) { return tenths == 0 ? std::string() : StrFromFloatDot(tenths / 10.0, 1); }

std::string FirstEntry(const std::string& list) { return StrCsvGetItem(0, list); }

// ---- Per-bottle lists

struct TListCache {
  // Valid tells a slot that was never filled from one that holds the split of an empty text.
  std::string Text;
  TStrList List;
  bool Valid = false;
};
// One slot for each of the four bottle lists. Being per thread, the slots need no lock when
// records are read on several cores.
thread_local TListCache BottleListCache[4];

// The reference stays good until this thread asks the same slot for a different text. Lists of
// different slots can be held side by side, as NormalisedList does with labels and rack names.
const TStrList& CachedSplit(int which, const std::string& text) {
  TListCache& cache = BottleListCache[which];
  if (!cache.Valid || cache.Text != text) {
    StrCsvToList(text, cache.List);
    cache.Text = text;
    cache.Valid = true;
  }
  return cache.List;
}

// The index is the distance of the list's field ID from fid::Tags: 0 tags, 1 rack names, 2
// columns, 3 rows. The same number picks the cache slot.
std::string& ListText(TBodrel& r, int which) {
  switch (which) {
    case 0: return r.Data.Tags;
    case 1: return r.Data.RackNames;
    case 2: return r.Data.RackCols;
    default: return r.Data.RackRows;
  }
}
// Casts const away just to share the switch; nothing is written, and the result is const again.
const std::string& ListText(const TBodrel& r, int which) { return ListText(const_cast<TBodrel&>(r), which); }

// The list text a list makes, in the record's stored form.
std::string ListTextOf(const TStrList& list) { return StrEncodeLine(StrListJoin(',', list, true)); }

// A list may be shorter than the number of bottles, since LineListText drops trailing separators.
// A bottle past its end, or a negative one, reads as empty.
std::string BottleEntry(const TBodrel& r, int which, int bottle) {
  const TStrList& list = CachedSplit(which, ListText(r, which));
  return bottle >= 0 && size_t(bottle) < list.size() ? list[size_t(bottle)] : std::string();
}

// Sets a bottle's entry of a list, extending the list as needed.
void SetBottleEntry(TBodrel& r, int which, int bottle, const std::string& text) {
  if (bottle < 0) return;
  // Changes a copy, because the cached list has to go on matching its cached text. Setting bottle
  // 3 of a list of two makes four entries, with bottle 2 left empty.
  TStrList list = CachedSplit(which, ListText(r, which));
  if (list.size() <= size_t(bottle)) list.resize(size_t(bottle) + 1);
  list[size_t(bottle)] = text;
  ListText(r, which) = ListTextOf(list);
}

// A bottle-list field as the line shows it: ";" between entries, no
// trailing separators.
std::string LineListText(const std::string& text) {
  std::string line = text;
  std::replace(line.begin(), line.end(), ',', ';');
  return StrCsvTrimEnd(line);
}

// Apostrophes out and ";" as ",".
std::string StoredListText(const std::string& text) {
  if (std::none_of(text.begin(), text.end(), [](char c) { return c == '\'' || c == ';'; })) return text;
  std::string stored = text;
  // Counts the bytes kept, which is never more than the bytes read. "'A1;'B2" becomes "A1,B2".
  size_t kept = 0;
  for (const char c : text) {
    if (c != '\'') stored[kept++] = c == ';' ? ',' : c;
  }
  stored.resize(kept);
  return stored;
}

int BottleCount(const TBodrel& r) { return r.Data.Qty > 0 ? r.Data.Qty : 0; }

// A bottle's column and row in the style of its rack; an empty label needs
// no rack.
TRack BottleRackStyle(const TBodrel& r, int bottle) {
  TRack rack;
  RackFindRackStyle(rack, StrTrim(StrDecodeLine(BottleEntry(r, 1, bottle))));
  return rack;
}

std::string BottleColumn(const TBodrel& r, int bottle) {
  const std::string label = BottleEntry(r, 2, bottle);
  return label.empty() ? label : RackNormaliseColumnLabel(BottleRackStyle(r, bottle), label);
}

std::string BottleRow(const TBodrel& r, int bottle) {
  const std::string label = BottleEntry(r, 3, bottle);
  return label.empty() ? label : RackNormaliseRowLabel(BottleRackStyle(r, bottle), label);
}

// Every entry of a column or row list in the style of its bottle's rack;
// the racks of one wine are few, so each name is looked up once.
std::string NormalisedList(const TBodrel& r, int which) {
  const TStrList& labels = CachedSplit(which, ListText(r, which));
  const TStrList& names = CachedSplit(1, r.Data.RackNames);
  std::vector<std::pair<std::string, TRack>> styles;
  std::string out;
  for (size_t i = 0; i < labels.size(); ++i) {
    // The separator is written before a blank label is skipped, so the labels after it still
    // belong to their own bottles.
    if (i > 0) out.push_back(';');
    if (labels[i].empty()) continue;
    // A list of names shorter than the labels gives an empty name here. The conditional makes a
    // string of its own, which the reference keeps alive for the round.
    const std::string& name = i < names.size() ? names[i] : std::string();
    auto style = std::find_if(styles.begin(), styles.end(), [&](const auto& s) { return s.first == name; });
    if (style == styles.end()) {
      TRack rack;
      RackFindRackStyle(rack, StrTrim(StrDecodeLine(name)));
      style = styles.insert(styles.end(), {name, rack});
    }
    out += which == 2 ? RackNormaliseColumnLabel(style->second, labels[i])
                      : RackNormaliseRowLabel(style->second, labels[i]);
  }
  return StrCsvTrimEnd(out);
}

std::string BottlePosition(const TBodrel& r, int bottle, bool rowFirst, bool withName) {
  const std::string col = BottleColumn(r, bottle), row = BottleRow(r, bottle);
  return RackPositionText(withName ? StrTrim(BottleEntry(r, 1, bottle)) : std::string(), rowFirst ? row : col,
                      rowFirst ? col : row);
}

// The located bottles, a rack name equal to the one before left out.
std::string PositionList(const TBodrel& r, bool rowFirst) {
  // lastName follows the located bottles alone. For bottles in racks A, A and B the name is
  // written with the first and the third; a bottle without a position between two of A does not
  // bring the name back.
  std::string out, lastName;
  for (int i = 0; i < BottleCount(r); ++i) {
    const std::string name = StrTrim(BottleEntry(r, 1, i));
    const std::string position = BottlePosition(r, i, rowFirst, name != lastName);
    if (position.empty()) continue;
    if (!out.empty()) out += ';';
    out += position;
    lastName = name;
  }
  return out;
}

// ---- Computed texts

// A web address cut before its first blank, "~", line break, "?" or "\n",
// at most 98 characters, followed by one blank; empty when none.
std::string WebAddressWord(const std::string& text) {
  std::string address = MainFindWebAddress(text);
  // Each round can shorten the address further, so in the end it stops before the earliest of
  // these marks.
  for (const char* stop : {" ", "~", "\r\n", "?", "\\n"}) {
    size_t p = address.find(stop);
    if (p != std::string::npos) address.resize(p);
  }
  if (address.size() > 98) address.resize(98);
  return address.empty() ? address : address + " ";
}

// "750 ml" becomes "750ml". A size in litres has an "l" and no "m" and is turned into millilitres:
// "1.5 l" gives "1.5l" and then "1500ml". Four large sizes get a suffix, so "6 l" ends as
// "6000ml-Imp".
std::string BottleSizeText(const std::string& userField2) {
  std::string size = StrReplacedExact(StrReplacedExact(userField2, " ml", "ml"), " l", "l");
  if (size.find('l') != std::string::npos && size.find('m') == std::string::npos) {
    size = StrFromFloatDot(StrToFloatLenient(StrRemoveChar(size, 'l')) * 1000, 0) + "ml";
  }
  static const char* const large[][2] = {
      {"3000ml", "3000ml-J\xE9r"}, {"4500ml", "4500ml-R\xE9h"}, {"6000ml", "6000ml-Imp"}, {"9000ml", "9000ml-Sal"}};
  for (const auto& pair : large) {
    if (StrTrim(size) == pair[0]) size = pair[1];
  }
  return StrRemoveChar(size, ' ');
}

// Puts the blank back before the unit. The first step also splits "ml", which the second repairs:
// "750ml" goes to "750m l", back to "750ml" and then to "750 ml", while "1.5l" is done after the
// first as "1.5 l".
std::string BottleSizeStored(const std::string& text) {
  std::string size = StrReplacedExact(text, "l", " l");
  size = StrReplacedExact(size, "m l", "ml");
  size = StrReplacedExact(size, "ml", " ml");
  return IOBodrelJoinNames({size});
}

// The stored country of a code: the listed name, or the text of a country
// the list lacks as it stands.
std::string StoredCountryName(const std::string& code) {
  return code.empty() ? IniCountryNameOf(code) : IniCountryNameOrText(code);
}

// The guide functions are optional slots. One that is not set gives an empty text, which lets the
// callers fall back on the record's own.
std::string SlotText(const std::function<std::string(const TBodrel&)>& slot, const TBodrel& r) {
  return slot ? slot(r) : std::string();
}

std::string RegionShown(const std::function<std::string(const TBodrel&)>& slot, const TBodrel& r) {
  return slot ? slot(r) : StrDecodeLine(r.Wine.Names.Region);
}

// The first two letters of the country code and the number: code "FRA" with 123 gives "FR123". A
// record without a number or with too short a code gives nothing.
std::string DrovelIDText(const TBodrel& r) {
  const std::string& code = r.Data.CountryCode;
  if (r.Wine.DrovelID == 0 || code.size() < 2) return std::string();
  return StrUpperCase(code.substr(0, 2)) + std::to_string(r.Wine.DrovelID);
}

// An identifier that does not fit the guide's 24 bits links no wine, rather
// than the wine of its low bits.
uint32_t WineIDOrNone(int id) { return id > 0 && id <= 0xFFFFFF ? uint32_t(id) : 0; }

// Reads back what DrovelIDText writes. "FR123" gives 123 in a French record and 0 in one of
// another country; text that starts with a digit is taken as the bare number. A record without a
// country is given the user's, so the country should be set first, as the column order of a line
// does.
uint32_t DrovelIDOf(TBodrel& r, const std::string& text) {
  if (text.size() < 3 || (text[0] >= '0' && text[0] <= '9')) return WineIDOrNone(IntOf(text));
  if (r.Data.CountryCode.empty()) r.Data.CountryCode = UserCountry.substr(0, 3);
  if (r.Data.CountryCode.size() >= 2 && StrSameText(text.substr(0, 2), r.Data.CountryCode.substr(0, 2))) {
    return WineIDOrNone(IntOf(text.substr(2)));
  }
  return 0;
}

// The winery-detail item (1..20) that a field ID names; 0 for none.
int DetailItemOfID(int id) {
  // The place in this list gives the item number: ID 57 is item 1 and ID 42 is item 4. IDs inside
  // the range that are missing, such as 35 or 52 to 55, give 0 and are handled by the switches of
  // the callers.
  static constexpr int ids[] = {57, 33, 34, 42, 43, 44, 37, 38, 48, 49, 50, 51, 39, 40, 41, 45, 46, 47, 56, 58};
  // Asked of every field of every record read: the stored fields lie above.
  if (id < 33 || id > 58) return 0;
  for (int k = 0; k < 20; ++k) {
    if (ids[k] == id) return k + 1;
  }
  return 0;
}

// The text of a field before it is decoded; empty-record fields are
// marked in blankIfEmpty. extendFrom, when given, is the record whose tag
// list a read past its end extends.
std::string RawField(const std::string& file, const TBodrel& r, int id, int bottle, bool& blankIfEmpty,
                     TBodrel* extendFrom) {
  const TWinedata& w = r.Wine;
  const TBodrelData& d = r.Data;
  // Marks the field as one that an empty record shows as nothing. The test itself is left to the
  // caller, so that it is made once and only for these fields.
  auto blanked = [&](std::string text) {
    blankIfEmpty = true;
    return text;
  };
  if (int item = DetailItemOfID(id)) {
    std::string text = GuideSlots.RefWineryDetailItem ? GuideSlots.RefWineryDetailItem(r, item) : std::string();
    if (id == 44 || id == 45 || id == 51) text = StrRemoveChar(text, ' ');
    return text;
  }
  // These twelve IDs name the tags of bottles 0 to 11: 89 is bottle 0 and 100 is bottle 11. The
  // bottle argument is ignored for them.
  if (id >= 89 && id <= 100) return RawField(file, r, fid::TagN, id - 89, blankIfEmpty, extendFrom);
  switch (id) {
    case 101: case 167: return std::to_string(r.RecordID);
    case 4: case 170: return w.Names.Winery;
    case 5: case 171: return blanked(w.Names.Label);
    case 6: case 172: return blanked(w.Names.Variety);
    case 7: case 75: case 173: return w.Names.Region;
    case 0: case 169: return blanked(IOBodrelByteToYearText(w.Vintage));
    case 1: case 160: case 178: return blanked(IOBodrelByteToYearText(w.Best));
    case 176: {
      const int points = MeritToPoints(w.Merit, w.RefRating);
      return blanked(points < 51 || points == 68 ? std::string() : std::to_string(points));
    }
    case 70: {
      const int points = MeritToPoints(w.Merit, w.RefRating);
      return blanked(w.Value < 0.5f || points < 51 ? std::string() : std::to_string(points));
    }
    case 2: return blanked(NumberOrBlank(MeritToSevenScale(w.Merit != 0 ? w.Merit : w.GuideMerit, w.RefRating)));
    // The low seven bits of RatingByte hold the rating; the top bit is kept apart, here and when
    // field 273 is written.
    case 103: return std::to_string(w.RefRating != 0 ? w.RefRating : (w.RatingByte & 0x7F));
    case 53: return blanked(AlcoholText(w.Alcohol));
    case 104: case 179: return AlcoholText(w.Alcohol);
    case 14: return blanked(IOBodrelTypeName("", w.TypeBits));
    case 71: return blanked(RefWineTypeLetter(w.TypeBits));
    case 175: return blanked(IOBodrelStoredTypeText(w.TypeBits));
    case 3: case 163: case 177: return IOBodrelFieldMoneyText(w.Value);
    case 54: return IOBodrelByteToYearText(w.RefYr);
    case 168: return std::to_string(IOBodrelByteToYear(w.RefYr));
    case 102: return std::to_string(ThisYear);
    case 55: return blanked(NumberOrBlank(w.Mr));
    case 243: return NumberOrBlank(w.Spectator);
    case 241: return NumberOrBlank(w.Calden);
    case 242: return NumberOrBlank(w.Morvik);
    case 208: return NumberOrBlank(w.KvlWineID);
    case 244: return GuideSlots.RefConsensusText ? GuideSlots.RefConsensusText(w.ConsensusNumber) : std::string();
    case 245: return DrovelIDText(r);
    case 225: return std::to_string(w.VintageCount);
    case 8: case 85: case 148: case 180: return std::to_string(d.Qty);
    case 161: return NumberOrBlank(d.Qty);
    case 82: case 181: return std::to_string(d.QtyPerCase);
    case 162: return NumberOrBlank(d.QtyPerCase);
    case 17: case 194: return blanked(d.Purchased);
    case 267: return blanked(d.DateAdded);
    case 268: return blanked(d.DateDroveled);
    case 18: case 195: return IOBodrelFieldMoneyText(d.Price);
    case 212: return IOBodrelFieldMoneyText(d.ActualCost);
    case 12: case 199: return blanked(d.Modified);
    case 31: case 200: return blanked(d.TasteNext);
    case 35: case 174: return StoredCountryName(d.CountryCode);
    case 238: return d.CountryCode;
    case 11: return FirstEntry(d.Barcode);
    case 182: return d.Barcode;
    case 211: return d.SKU;
    case 16: case 183: return d.UserFields[0];
    case 13: case 184: return d.UserFields[1];
    case 24: case 185: return d.UserFields[2];
    case 77: case 186: return d.UserFields[3];
    case 78: case 187: return d.UserFields[4];
    case 79: case 188: return d.UserFields[5];
    // User fields 7 to 10 have IDs apart from the first six: 189 maps to index 6 and 192 to index
    // 9.
    case 189: case 190: case 191: case 192: return d.UserFields[size_t(id - 183)];
    case 80: case 201: return blanked(d.HoldUntil);
    case 81: case 202: return blanked(d.DrinkBy);
    case 222: return StrTrim(FirstEntry(d.Www));
    case 223: return StrTrim(d.Www);
    case 207: return d.Contributed;
    case 209: return d.DateValued;
    case 213: return d.KvlCurrency;
    case 15: case 105: case 196: return IOBodrelNotesToLine(d.UserNotes1);
    case 193: return IOBodrelNotesToLine(d.UserNotes2);
    case 210: return d.WinemakerNotes;
    case 106: case 197: return d.Image;
    case 107: case 198: return d.Log;
    case 273: return std::to_string(w.RatingByte & 0x7F);

    // Per-bottle lists.
    case 203: return LineListText(d.Tags);
    case 204: return LineListText(d.RackNames);
    case 205: return NormalisedList(r, 2);
    case 206: return NormalisedList(r, 3);
    case 23: case 215: {
      if (bottle < 0) return std::string();
      // Reading a tag past the end lengthens the record's list up to that bottle, but only when
      // the caller passed a record that may be changed. The entry read is empty either way.
      if (extendFrom && CachedSplit(0, d.Tags).size() <= size_t(bottle)) {
        TStrList list = CachedSplit(0, d.Tags);
        list.resize(size_t(bottle) + 1);
        extendFrom->Data.Tags = ListTextOf(list);
        return std::string();
      }
      return BottleEntry(r, 0, bottle);
    }
    case 216: return StrTrim(BottleEntry(r, 1, bottle));
    case 217: return BottleColumn(r, bottle);
    case 218: return BottleRow(r, bottle);
    case 249: return PositionList(r, true);
    case 251: return PositionList(r, false);
    case 250: return BottlePosition(r, bottle, true, true);
    case 252: return BottlePosition(r, bottle, false, true);
    case 214: return StrCsvTrimEnd(StrListToCsv(RackLines));
    case 219: return StrListGetItem(bottle, RackLines);

    // Computed fields.
    case 9: return blanked(MaturityWordOfColor(IOBodrelMaturityColor(file, r)));
    case 28: return IOBodrelFieldMoneyText(IOBodrelTotalPrice(r));
    case 29: return IOBodrelFieldMoneyText(IOBodrelTotalValue(r));
    case 30: return IOBodrelFieldMoneyText(IOBodrelTotalGain(r));
    case 253: return IOBodrelFieldMoneyText(IOBodrelTotalActualCost(r));
    // Full cases here and loose bottles below: 30 bottles at 12 a case give 2 and 6. With a case
    // size of 0 there are no cases and all bottles are loose, which also avoids a division by
    // zero.
    case 83: return std::to_string(d.QtyPerCase ? d.Qty / d.QtyPerCase : 0);
    case 84: return std::to_string(d.QtyPerCase ? d.Qty - (d.Qty / d.QtyPerCase) * d.QtyPerCase : d.Qty);
    case 86: return IOBodrelEstimateYearText(r, 1);
    case 87: return IOBodrelEstimateYearText(r, 2);
    case 88: return IOBodrelEstimateYearText(r, 4);
    case 52: {
      std::string notes = SlotText(GuideSlots.RefWineryNotes, r);
      return notes.empty() ? r.WineryNotes : notes;
    }
    case 72: {
      std::string notes = SlotText(GuideSlots.RefWineryNotes, r);
      return notes.empty() ? SlotText(GuideSlots.RefWineryBlurb, r) : notes;
    }
    case 73: case 74: {
      // Guide notes are used when the wine has a position for them, otherwise the notes in the
      // record. ID 73 stops there. ID 74 goes on through the winery notes and a search, and takes
      // the winery blurb only for a record without a variety.
      std::string notes = w.NotesPosition != 0 ? SlotText(GuideSlots.RefWineNotes, r) : r.WineNotes;
      if (id == 74) {
        if (notes.empty()) notes = SlotText(GuideSlots.RefWineryNotes, r);
        if (notes.empty()) notes = IOBodrelFindWineNotes(r);
        if (notes.empty() && w.Names.Variety.empty()) notes = SlotText(GuideSlots.RefWineryBlurb, r);
      }
      return blanked(notes);
    }
    case 76: return RegionShown(GuideSlots.RefWineRegion, r);
    case 166: return IOBodrelJoinNames({IOBodrelByteToYearText(w.Vintage), w.Names.Winery, w.Names.Label, w.Names.Variety});
    case 240: return IOBodrelJoinNames({w.Names.Winery, w.Names.Label, w.Names.Variety});
    case 257: return IOBodrelWineName(r);
    case 220: return WebAddressWord(IOBodrelGetWineryDetails(file, r));
    case 221: return WebAddressWord(GuideSlots.RefWineryDetailItem ? GuideSlots.RefWineryDetailItem(r, 16) : "");
    case 224: return IOBodrelWineWebAddress(file, r);
    case 239: return BottleSizeText(StrDecodeLine(d.UserFields[1]));
    case 254:
      return GuideSlots.RefFoodGroupsOfVarietal ? GuideSlots.RefFoodGroupsOfVarietal(StrDecodeLine(w.Names.Variety))
                                             : std::string();
    case 269: case 270: return IOBodrelFileWithExt(file);
    case 271: return blanked(FirstEntry(w.Names.Variety));
    case 272: return IniCountryNameOf(d.CountryCode) + " " + RegionShown(GuideSlots.RefRegionForDisplay, r);
    default: return std::string();
  }
}

// The test for an empty record comes before the decoding, so a field that will be blanked costs no
// decoding.
std::string FieldText(const std::string& file, const TBodrel& record, int id, int bottle, TBodrel* extendFrom) {
  bool blankIfEmpty = false;
  std::string text = RawField(file, record, id, bottle, blankIfEmpty, extendFrom);
  if (blankIfEmpty && IOBodrelIsEmptyRecord(record)) return std::string();
  StrDecodeLineInPlace(text);
  return text;
}

float FloatOf(const std::string& text) { return float(StrToFloatLenient(text)); }

// A record read from its line changes no line: the stamp of the lines stays,
// and the records read on several cores at once share no counter.
void ChangedUnlessRead() {
  if (!IOBodrelParsingLine) IOBodrelSetChanged();
}

}  // namespace

// 13.5 percent is kept as 135. Halves round to the even number, so 12.25 gives 122. A negative
// value or more than 25.0 percent becomes 0, which reads as unknown.
uint8_t AlcoholTenths(double percent) {
  const int tenths = RoundHalfEven(percent * 10);
  return tenths < 0 || tenths > 250 ? 0 : uint8_t(tenths);
}

// For a const record reading changes nothing. The overload below hands its record on, so that
// reading a tag past the end can lengthen the tag list.
std::string IOBodrelGetField(const std::string& file, const TBodrel& record, int id, int bottle) {
  return FieldText(file, record, id, bottle, nullptr);
}

std::string IOBodrelGetField(const std::string& file, TBodrel& record, int id, int bottle) {
  return FieldText(file, record, id, bottle, &record);
}

namespace {

// The field numbers whose writing needs the text as given, not only its
// stored form.
bool NeedsGivenText(int id) {
  return id == fid::UserNotes1 || id == fid::UserNotes2 || id == 106 || id == 107 || id == fid::BottleSize;
}

// Here text is already in stored form and given is what the caller was handed. Given may be empty
// for the fields that NeedsGivenText does not name.
void SetStoredField(const std::string& file, TBodrel& r, int id, std::string text, const std::string& given,
                    int bottle);

}  // namespace

void IOBodrelSetField(const std::string& file, TBodrel& r, int id, const std::string& given, int bottle) {
  // Notes keep their line breaks: encoding them only to decode them again
  // would cost a pass over long texts.
  if (id == fid::UserNotes1 || id == fid::UserNotes2) {
    (id == fid::UserNotes1 ? r.Data.UserNotes1 : r.Data.UserNotes2) =
        IOBodrelNotesFromLine(StrEncodeLineKeepBreaks(given));
    return;
  }
  SetStoredField(file, r, id, StrEncodeLine(given), given, bottle);
}

namespace {

void SetStoredField(const std::string& file, TBodrel& r, int id, std::string text, const std::string& given,
                    int bottle) {
  TWinedata& w = r.Wine;
  TBodrelData& d = r.Data;
  if (int item = DetailItemOfID(id)) {
    // The winery details are one encoded CSV text, so changing an item means splitting the list,
    // replacing the item and joining and encoding it again.
    TStrList items;
    StrCsvToList(r.WineryDetailItems, items);
    StrListPutItem(StrDecodeLine(text), item, items);
    r.WineryDetailItems = StrEncodeLine(StrListToCsv(items));
    return;
  }
  if (id >= 89 && id <= 100) {
    // IDs 11, 23, 24 and these tags have exponents expanded. The IDs of the stored line (182, 185,
    // 203) take the text as it is, so a line reads back the way it was written.
    SetBottleEntry(r, 0, id - 89, StrExpandExponent(text));
    return;
  }
  switch (id) {
    case 101: case 167: r.RecordID = Clamped<int16_t>(IntOf(text)); break;
    case 4: case 170: w.Names.Winery = std::move(text); break;
    case 5: case 171: w.Names.Label = std::move(text); break;
    case 6: case 172: w.Names.Variety = std::move(text); break;
    case 7: w.Names.Region = StrTrim(text); break;
    case 75: case 173: w.Names.Region = std::move(text); break;
    // Adds to the region instead of replacing it: "Napa" and then "Valley" gives "Napa Valley".
    // Setting this field twice therefore adds the text twice.
    case 76: w.Names.Region = StrTrim(StrTrim(w.Names.Region) + " " + text); break;
    case 0: case 169:
      w.Vintage = IOBodrelYearToByte(IntOf(text));
      w.GuideVintage = w.Vintage;
      break;
    case 1: case 160: case 178: w.Best = IOBodrelYearToByte(IntOf(text)); break;
    case 2: case 70:
      w.Merit = Clamped<int8_t>(IntOf(text));
      // The guide's merit is filled in only while it is 0, so a later change of the wine's merit
      // leaves it alone. A negative merit is stored there as 0.
      if (w.GuideMerit == 0) w.GuideMerit = Clamped<uint8_t>(w.Merit);
      break;
    case 176: w.Merit = Clamped<int8_t>(IntOf(text)); break;
    case 103: w.RefRating = Clamped<uint8_t>(IntOf(text)); break;
    case 53: case 104: w.Alcohol = AlcoholTenths(std::fabs(StrToFloatLenient(text))); break;
    case 179: w.Alcohol = AlcoholTenths(StrToFloatLenient(text)); break;
    case 14: case 71: case 175: w.TypeBits = uint8_t(IOBodrelWineTypeBits(text)); break;
    case 3: case 163: case 141: w.Value = FloatOf(StrNumberToDot(text)); break;
    case 177:
      // Setting the value also dates it to this year. In a line the reference year (column 1)
      // comes before the value (column 10) and would be overwritten, which is why the line readers
      // hold it back and set it last.
      w.Value = FloatOf(StrNumberToDot(text));
      w.RefYr = IOBodrelYearToByte(ThisYear);
      break;
    case 54: case 102: case 168: w.RefYr = IOBodrelYearToByte(IntOf(text)); break;
    case 55: w.Mr = Clamped<uint8_t>(IntOf(text)); break;
    case 243: w.Spectator = Clamped<uint8_t>(IntOf(text)); break;
    case 241: w.Calden = Clamped<uint8_t>(IntOf(text)); break;
    case 242: w.Morvik = Clamped<uint8_t>(IntOf(text)); break;
    case 208:
      w.KvlWineID = StrToCardinal(text);
      ChangedUnlessRead();
      break;
    case 244:
      // An empty text clears the number. Without the guide function any other text leaves it as it
      // was; with it, the low 24 bits are kept.
      if (text.empty()) w.ConsensusNumber = 0;
      else if (GuideSlots.RefConsensusNumber) w.ConsensusNumber = GuideSlots.RefConsensusNumber(StrDecodeLine(text)) & 0xFFFFFF;
      break;
    case 245: w.DrovelID = DrovelIDOf(r, text); break;
    case 8: case 85: case 161: case 180: d.Qty = Clamped<int16_t>(IntOf(text)); break;
    case 82: case 162: {
      const int perCase = IntOf(text);
      // A missing or zero case size becomes 12 for these IDs. Field 181, which comes from a stored
      // line, keeps its 0.
      d.QtyPerCase = perCase == 0 ? 12 : Clamped<uint16_t>(perCase);
      break;
    }
    case 181: d.QtyPerCase = Clamped<uint16_t>(IntOf(text)); break;
    case 17: case 194: d.Purchased = std::move(text); break;
    case 267: d.DateAdded = std::move(text); break;
    case 268: d.DateDroveled = std::move(text); break;
    case 18: case 195: d.Price = FloatOf(text); break;
    case 212: d.ActualCost = FloatOf(text); break;
    case 12: case 199: d.Modified = std::move(text); break;
    case 31: case 200: d.TasteNext = std::move(text); break;
    case 174: case 238: {
      // A country the list lacks stays whole: it is the wine's, not the user's.
      const std::string listed = id == 174 && text.size() > 3 ? IniCountryCodeOrBlank(StrDecodeLine(text)) : text;
      // A code is cut to three characters. For field 174 a longer text is looked up as a country
      // name first, and one that is not listed is stored in full; for field 238 "USAX" becomes
      // "USA".
      d.CountryCode = listed.empty() ? std::move(text) : listed.substr(0, 3);
      break;
    }
    case 11: d.Barcode = StrExpandExponent(text); break;
    case 182: d.Barcode = std::move(text); break;
    case 211: d.SKU = std::move(text); break;
    case 16: case 183: case 151: case 153: d.UserFields[0] = std::move(text); break;
    case 13: case 184: case 152: case 154: d.UserFields[1] = std::move(text); break;
    case 24: d.UserFields[2] = StrExpandExponent(text); break;
    case 185: case 155: d.UserFields[2] = std::move(text); break;
    case 77: case 186: d.UserFields[3] = std::move(text); break;
    case 78: case 187: d.UserFields[4] = std::move(text); break;
    case 79: case 188: d.UserFields[5] = std::move(text); break;
    case 189: case 190: case 191: case 192: d.UserFields[size_t(id - 183)] = std::move(text); break;
    case 80: case 201: d.HoldUntil = std::move(text); break;
    case 81: case 202: d.DrinkBy = std::move(text); break;
    case 222: case 223: d.Www = std::move(text); break;
    case 207: d.Contributed = text; ChangedUnlessRead(); break;
    case 209: d.DateValued = text; ChangedUnlessRead(); break;
    case 213: d.KvlCurrency = text; ChangedUnlessRead(); break;
    // Each "/n" becomes a CR and LF pair and each "~" a single CR, matching the marks that
    // IOBodrelNotesToLine writes.
    case 105: d.UserNotes1 = StrReplacedExact(StrReplacedExact(text, "/n", "\r\n"), "~", "\r"); break;
    case 210: d.WinemakerNotes = std::move(text); break;
    case 197: d.Image = std::move(text); break;
    // This ID sets the shared current image path and leaves the record alone; field 197 sets the
    // record's image. ID 107 below writes both the record's log and the shared log text.
    case 106: CurrentImagePath = given; break;
    case 198: d.Log = std::move(text); break;
    case 107:
      d.Log = StrReplacedExact(StrReplacedExact(text, "/n", "\r\n"), "~", "\r");
      CurrentLogText = StrReplacedExact(StrReplacedExact(given, "/n", "\r\n"), "~", "\r");
      break;
    // Replaces the low seven bits and keeps the top one: 0x85 with the text "90" (0x5A) becomes
    // 0xDA.
    case 273: w.RatingByte = uint8_t((w.RatingByte & 0x80) | (IntOf(text) & 0x7F)); break;

    // Per-bottle lists.
    case 203: d.Tags = StoredListText(text); break;
    case 204: d.RackNames = StoredListText(text); break;
    case 205: d.RackCols = StoredListText(text); break;
    case 206: d.RackRows = StoredListText(text); break;
    case 215: SetBottleEntry(r, 0, bottle, text); break;
    case 23: SetBottleEntry(r, 0, 0, StrExpandExponent(text)); break;
    case 216: SetBottleEntry(r, 1, bottle, StrTrim(text)); break;
    case 217:
      // The label is put into the style of the rack that the bottle has now, so the rack name
      // (field 216) has to be set before its column and row.
      SetBottleEntry(r, 2, bottle, RackNormaliseColumnLabel(BottleRackStyle(r, bottle), StrDecodeLine(text)));
      break;
    case 218:
      SetBottleEntry(r, 3, bottle, RackNormaliseRowLabel(BottleRackStyle(r, bottle), StrDecodeLine(text)));
      break;
    // No rack may be read in the style it had before.
    case 214:
      StrCsvToList(StrDecodeLine(text), RackLines);
      RackInvalidateCache();
      IOBodrelSetChanged();
      break;
    case 219:
      StrListPutItem(StrDecodeLine(text), bottle, RackLines);
      RackInvalidateCache();
      IOBodrelSetChanged();
      break;
    case 239: d.UserFields[1] = StrEncodeLine(BottleSizeStored(given)); break;
    default: break;
  }
}

}  // namespace

// These four share their slots with the readers above. A reference kept by a caller ends when any
// read on the same thread splits another text for that list, so it should not be held across reads
// of other records.
const TStrList& IOBodrelCacheTags(const std::string& listText) { return CachedSplit(0, listText); }
const TStrList& IOBodrelCacheRackNames(const std::string& listText) { return CachedSplit(1, listText); }
const TStrList& IOBodrelCacheRackCols(const std::string& listText) { return CachedSplit(2, listText); }
const TStrList& IOBodrelCacheRackRows(const std::string& listText) { return CachedSplit(3, listText); }

// Clears the slots of the calling thread; those of other threads stay. References to the old lists
// lose their contents.
void IOBodrelClearBottleListCache() {
  for (TListCache& cache : BottleListCache) cache = TListCache();
}

std::string IOBodrelStoredBottleList(const TBodrel& record, int id) {
  // The subtraction below yields an index of ListText just for the four list IDs, so others are
  // turned away first. Labels come back as stored, not put into the rack's style as field 205 or
  // 206 would.
  if (id < fid::Tags || id > fid::RackRows) return std::string();
  return StrDecodeLine(LineListText(ListText(record, id - fid::Tags)));
}

TRack IOBodrelBottleRack(const TBodrel& record, int bottle) {
  TRack rack;
  RackFindRack(rack, StrTrim(StrDecodeLine(BottleEntry(record, 1, bottle))));
  return rack;
}

// Makes notes fit a single quoted item: a double quote becomes an apostrophe, a CR and LF pair
// "/n" and a lone CR "~". The quote is not turned back on reading. A lone LF is no special byte
// here and passes through.
std::string IOBodrelNotesToLine(const std::string& text) {
  static const TSpecialBytes special("\r\"");
  std::string line;
  line.reserve(text.size() + 16);
  const size_t n = text.size();
  for (size_t i = 0;;) {
    const size_t next = special.Find(text, i);
    line.append(text, i, next - i);
    if (next == n) break;
    if (text[next] == '"') {
      line.push_back('\'');
      i = next + 1;
    } else if (next + 1 < n && text[next + 1] == '\n') {
      line += "/n";
      i = next + 2;
    } else {
      line.push_back('~');
      i = next + 1;
    }
  }
  return line;
}

// Turns the marks back into breaks; a slash without an "n" and an "&" that starts none of the
// three entities stay as they are. CRs and tabs at the end are cut: "a/nb~" gives "a", CR LF, "b".
// A final "/n" stays, because its last byte is an LF.
std::string IOBodrelNotesFromLine(const std::string& text) {
  // "/n", "~" and the entities of CR, LF and tab, in one pass.
  static const TSpecialBytes special("/~&");
  std::string notes;
  notes.reserve(text.size());
  const size_t n = text.size();
  for (size_t i = 0;;) {
    const size_t next = special.Find(text, i);
    notes.append(text, i, next - i);
    if (next == n) break;
    i = next + 1;
    const char c = text[next];
    if (c == '~') {
      notes.push_back('\r');
    } else if (c == '/' && i < n && text[i] == 'n') {
      notes += "\r\n";
      ++i;
    } else if (c == '&' && (text.compare(next, 6, "&#013;") == 0 || text.compare(next, 6, "&#010;") == 0 ||
                            text.compare(next, 6, "&#009;") == 0)) {
      // The fifth character tells the three entities apart: 3 in "&#013;", 0 in "&#010;" and 9 in
      // "&#009;".
      notes.push_back(text[next + 4] == '3' ? '\r' : text[next + 4] == '0' ? '\n' : '\t');
      i = next + 6;
    } else {
      notes.push_back(c);
    }
  }
  while (!notes.empty() && (notes.back() == '\r' || notes.back() == '\t')) notes.pop_back();
  return notes;
}

// Zero shows as blank. Amounts above the HideDecimalsAbove setting lose their decimals: with 100
// set, 100 shows as 100.00 and 250.4 as 250.
std::string IOBodrelFieldMoneyText(double amount) {
  if (amount == 0) return std::string();
  return StrFromFloatDot(amount, amount > IntOf(HideDecimalsAbove) ? 0 : 2);
}

bool IOBodrelIsEmptyRecord(const TBodrel& r) {
  return r.Wine.Names.Winery.empty() && r.Wine.Names.Label.empty() && r.Wine.Names.Variety.empty() &&
         IOBodrelByteToYear(r.Wine.Vintage) == 0;
}

std::string IOBodrelFieldCaptionsCsv(const int* ids, int terminator) {
  TStrList captions;
  // The list must contain the terminator, since nothing else ends the loop.
  for (const int* id = ids; *id != terminator; ++id) captions.push_back(FieldCaptionByID(*id));
  return StrListToCsv(captions);
}

namespace {

bool IsListField(int id) { return id >= fid::Tags && id <= fid::RackRows; }
bool IsNotesField(int id) { return id == fid::UserNotes1 || id == fid::UserNotes2; }

// Column and row labels are stored as they were given: a save of a record
// whose bottles did not move keeps them, in whatever rack style they are.
bool IsLabelListField(int id) { return id == fid::RackCols || id == fid::RackRows; }

// A field's item of the record line, decoded and not yet quoted.
std::string LineItemText(const std::string& file, const TBodrel& record, int id) {
  // A column that is switched off still yields an item, an empty one, so the columns after it stay
  // in place.
  if (id < 0) return std::string();
  std::string text = IsLabelListField(id) ? IOBodrelStoredBottleList(record, id) : IOBodrelGetField(file, record, id, 0);
  // Commas inside a bottle list become semicolons, so the list stays one item of the line; reading
  // turns them back.
  if (IsListField(id)) std::replace(text.begin(), text.end(), ',', ';');
  if (IsNotesField(id)) {
    // Line breaks become "/n" here, as the join would make them, so that
    // the join need not pass over the whole line again.
    if (text.find('\r') != std::string::npos || text.find('\n') != std::string::npos) {
      text = LineBreaksAsSlashN(text);
    }
    return text;
  }
  return StrCsvKeepAsIs(text);
}

}  // namespace

// The plain way to a line: each field is decoded and the join does the quoting. The result is not
// encoded, unlike that of IOBodrelRecordToStoredLine.
std::string IOBodrelRecordToCsvLine(const std::string& file, const TBodrel& record, const int* ids) {
  TStrList texts;
  texts.reserve(RecordLineFieldCount);
  for (const int* id = ids; *id != fid::EndExport; ++id) texts.push_back(LineItemText(file, record, *id));
  return StrListToCsv(texts);
}

std::string IOBodrelRecordToStoredLine(const std::string& file, const TBodrel& record, const int* ids) {
  std::string line;
  line.reserve(1024);
  const bool empty = IOBodrelIsEmptyRecord(record);
  for (const int* id = ids; *id != fid::EndExport; ++id) {
    // The comma is written before a switched-off or blanked field is skipped, so that the field
    // leaves an empty item and the column count stays right.
    if (id != ids) line.push_back(',');
    if (*id < 0) continue;
    if (IsNotesField(*id)) {
      const std::string& notes = *id == fid::UserNotes1 ? record.Data.UserNotes1 : record.Data.UserNotes2;
      // A false answer means the item needs the slower steps below. They append to the same line,
      // so a refusal must have added nothing to it.
      if (IOBodrelAppendStoredItem(line, notes, TLineItemForm::Notes)) continue;
    } else {
      bool blankIfEmpty = false;
      const std::string text = IsLabelListField(*id) ? LineListText(ListText(record, *id - fid::Tags))
                                                     : RawField(file, record, *id, 0, blankIfEmpty, nullptr);
      if (blankIfEmpty && empty) continue;
      if (IOBodrelAppendStoredItem(line, text, IsListField(*id) ? TLineItemForm::List : TLineItemForm::Text)) continue;
    }
    // The item's text needs the steps; no item holds a line break by now,
    // so the join would change nothing but the quotes.
    StrAppendEncoded(line, StrCsvQuote(',', LineItemText(file, record, *id)), false);
  }
  return line;
}

namespace {

// Reads the decoded text of the record line's field into the record; the
// reference year waits in refYr for the fields it follows.
void SetFieldFromLine(TBodrel& record, int id, std::string& text, std::string& refYr) {
  // Held back and set by the caller after the last column, because writing the value sets the
  // reference year to this year.
  if (id == fid::RefYr) {
    refYr = text;
    return;
  }
  // A list of one character stays as it is.
  if (IsListField(id) && text.size() > 1) std::replace(text.begin(), text.end(), ';', ',');
  try {
    if (NeedsGivenText(id)) {
      IOBodrelSetField(std::string(), record, id, text, 0);
    } else {
      // The line's own text is not needed again: encode it where it is.
      StrEncodeLineInPlace(text);
      SetStoredField(std::string(), record, id, std::move(text), std::string(), 0);
    }
  } catch (const std::exception&) {
    // The field keeps its blank value; the rest of the record is read.
  }
}

// The stored text of the field when the one pass can make it from the
// line's undecoded item; false, the item as it was, when not.
bool SetFieldInOnePass(TBodrel& record, int id, std::string& item) {
  // On success the item has been moved into the record and must not be read again. On false it is
  // still the undecoded item, which the caller then decodes and sends through SetFieldFromLine.
  if (IsNotesField(id)) {
    if (!IOBodrelLineItemToStored(item, true)) return false;
    (id == fid::UserNotes1 ? record.Data.UserNotes1 : record.Data.UserNotes2) = std::move(item);
    return true;
  }
  // The reference year has to take the slower way, because only there is it held back until the
  // other fields are set.
  if (id == fid::RefYr || NeedsGivenText(id)) return false;
  // The ";" of an entity is no list separator: a list whose stored form
  // would hold one takes the steps.
  if (!(IsListField(id) ? IOBodrelLineItemIsPlain(item) : IOBodrelLineItemToStored(item, false))) return false;
  if (IsListField(id) && item.size() > 1) std::replace(item.begin(), item.end(), ';', ',');
  try {
    SetStoredField(std::string(), record, id, std::move(item), std::string(), 0);
  } catch (const std::exception&) {
    // The field keeps its blank value, as the steps would leave it.
  }
  return true;
}

}  // namespace

void IOBodrelRecordFromFields(TBodrel& record, const int* ids, TStrList& texts) {
  // Starting from the blank record, fields that are skipped or fail to read have their blank
  // values and nothing is left of the record that was here before.
  record = BlankBodrel;
  std::string refYr;
  for (size_t i = 0; ids[i] != fid::EndExport; ++i) {
    if (ids[i] < 0) continue;
    // A line with fewer columns than the table is read as if the missing ones were empty. The
    // texts are used up by the reading, so the caller cannot count on their contents afterwards.
    if (texts.size() < i + 1) texts.resize(i + 1);
    SetFieldFromLine(record, ids[i], texts[i], refYr);
  }
  // Set last so that the year from the line replaces the one the value field put in: a wine valued
  // in 2010 stays at 2010. Without a year in the line, the one set with the value remains.
  if (!refYr.empty()) IOBodrelSetField(std::string(), record, fid::RefYr, refYr, 0);
}

void IOBodrelRecordFromLineItems(TBodrel& record, const int* ids, TStrList& items) {
  record = BlankBodrel;
  std::string refYr;
  for (size_t i = 0; ids[i] != fid::EndExport; ++i) {
    if (ids[i] < 0) continue;
    if (items.size() < i + 1) items.resize(i + 1);
    // Tried on the undecoded item first. Items that this refuses are decoded and go the way
    // IOBodrelRecordFromFields takes, so a change to how a field is stored has to be made on both
    // ways.
    if (SetFieldInOnePass(record, ids[i], items[i])) continue;
    StrCsvDecodeItem(items[i]);
    SetFieldFromLine(record, ids[i], items[i], refYr);
  }
  if (!refYr.empty()) IOBodrelSetField(std::string(), record, fid::RefYr, refYr, 0);
}

void IOBodrelRecordFromCsv(TBodrel& record, const std::string& line) {
  TStrList items;
  // The items are split but left undecoded, since the one-pass reading works on the bytes of the
  // line.
  StrCsvToListUndecoded(line, items, 0, RecordLineFieldCount);
  IOBodrelRecordFromLineItems(record, RecordLineFieldIDs.data(), items);
}

// An ID that has no column gives 0, which is also the column of field 167. Callers should
// therefore ask for IDs that are in the table.
int IOBodrelColumnOfFieldID(int id) {
  for (int column = 0; column < RecordLineFieldCount; ++column) {
    if (RecordLineFieldIDs[size_t(column)] == id) return column;
  }
  return 0;
}

}  // namespace drovel
