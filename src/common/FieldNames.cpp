/*
 * Keeps the catalogue that ties a field number to its name and translates between numbers, stored
 * names, names with the "2005" prefix and the user's own captions. IniInitFieldNames copies the
 * constant table into the shared name lists and fills two hash maps, from which the lookups by
 * name are answered; lookups build the lists themselves when they are not there yet. Captions are
 * read from UserFieldCaptions at the moment of each call, so a changed caption takes effect
 * without a rebuild. The remaining functions rebuild the catalogue and then fill the default grid
 * columns, widths, captions and option slots that the settings file may override.
 */
#include "common/FieldNames.h"

#include <unordered_map>

#include "common/Csv.h"
#include "common/DoConfirm.h"
#include "common/Usefull.h"

namespace drovel {

// The position in this table is the field's ID, so a name inserted in the middle shifts the IDs
// after it and breaks the constants in fid. New names belong before "end-names", together with a
// larger FieldIDCount. The escape \xE9 takes in as many hex digits as follow it, and the blank
// after it ends it.
const std::array<const char*, FieldIDCount> FieldIDNames = {
    /*   0 */ "Vintage", "Peak", "Merit", "Value", "Winery",
    /*   5 */ "Label", "Variety", "Region", "Stock", "Maturity",
    /*  10 */ "_10", "Barcode", "Modified", "User Field 2", "Wine Type",
    /*  15 */ "Notes", "User Field 1", "Purchased", "Price", "Winery Details",
    /*  20 */ "Region Details", "Vintages/W", "_keepZ", "Tag", "User Field 3",
    /*  25 */ "_smallF", "_1/wine", "_shade", "Total Price", "Total Value",
    /*  30 */ "Total Gain", "Taste Next", "_blend", "_a1", "_a2",
    /*  35 */ "Country", "_oc", "_nop", "Winemaker", "Established",
    /*  40 */ "Cases/Year", "Open Hours", "Phone", "Fax", "Email",
    /*  45 */ "http:", "_wwwok", "Ha", "_c1", "_g",
    /*  50 */ "_ca", "_cEmail", "Winery Notes", "_alc", "_asof",
    /*  55 */ "_mr", "Signature", "Box", "_UserWine", "2",
    /*  60 */ "3", "4", "5", "6", "j1",
    /*  65 */ "j2", "j3", "j4", "j5", "j6",
    /*  70 */ "Merit", "rwsb1", "Winery Notes", "Wine Notes", "Notes",
    /*  75 */ "Full Region", "Brief Region", "User Field 4", "User Field 5", "User Field 6",
    /*  80 */ "Hold Until", "Drink By", "Bottles/Case", "Cases", "Bottles",
    /*  85 */ "Total Bottles", "Est_TasteNext", "Est_HoldTil", "Est_DrinkBy", "Tag 1",
    /*  90 */ "Tag 2", "Tag 3", "Tag 4", "Tag 5", "Tag 6",
    /*  95 */ "Tag 7", "Tag 8", "Tag 9", "Tag 10", "Tag 11",
    /* 100 */ "Tag 12", "ID", "Ref Yr", "Rating", "%Alcohol",
    /* 105 */ "Notes", "Image", "Log", "Reserved", "Brand",
    /* 110 */ "Wine Category", "Rating", "Bodrel Location", "Date Of Entry", "Vinot\xE9 Number",
    /* 115 */ "Vinot\xE9 Country", "Removed", "Reason", "Sold For", "Vint",
    /* 120 */ "Producer", "Designation", "App/Varietal", "Drink", "Bin(s)",
    /* 125 */ "Bodrel Location", "Cost", "Log", "Savant Country", "Date Acquired",
    /* 130 */ "Acq", "User1", "User2", "Try", "Source",
    /* 135 */ "Day", "Month", "Year", "OldQty", "NewQty",
    /* 140 */ "Old$", "New$", "Red$", "White$", "Sparkling$",
    /* 145 */ "Blush$", "Other$", "Total$", "+/-", "LabelID",
    /* 150 */ "Type", "Locn", "BSize", "User 1", "User 2",
    /* 155 */ "User 3", "Bronze", "Silver", "Gold", "Trophies",
    /* 160 */ "Best", "Qty", "Qty/Case", "Value", "EndExport",
    /* 165 */ "EndImport", "Full Name", "2005Record ID", "2005Ref Yr", "2005Vintage",
    /* 170 */ "2005Winery", "2005Label", "2005Variety", "2005Region", "2005Country",
    /* 175 */ "2005Wine Type", "2005Merit", "2005Value", "2005Best", "2005%Alcohol",
    /* 180 */ "2005Qty", "2005Qty/Case", "2005Barcode", "2005User Field 1", "2005User Field 2",
    /* 185 */ "2005User Field 3", "2005User Field 4", "2005User Field 5", "2005User Field 6", "2005User Field 7",
    /* 190 */ "2005User Field 8", "2005User Field 9", "2005User Field 10", "2005User Notes 2", "2005Purchased",
    /* 195 */ "2005Price", "2005User Notes 1", "2005Image", "2005Log", "2005Modified",
    /* 200 */ "2005Taste Next", "2005Hold Until", "2005Drink By", "2005Tags", "2005Rack Names",
    /* 205 */ "2005Rack Cols", "2005Rack Rows", "2005Contributed", "2005KvlWineID", "2005Date Valued",
    /* 210 */ "Winemaker Notes", "SKU", "Actual Cost", "2005KvlCurrency", "Racks",
    /* 215 */ "2005TagN", "Rack Name", "Rack Column", "Rack Row", "Rack",
    /* 220 */ "_Userwww", "_Drovelwww", "Wine www.", "www.", "Bodrel www",
    /* 225 */ "_nVintages", "_KVLKey", "_KVLEmail", "_KVLPassword", "_KVLContinent",
    /* 230 */ "_KVLValueType", "_KVLMarketValue", "_KVLAuctionValue", "_KVLListPrice", "_KVLCurrencyCode",
    /* 235 */ "_KVLPriceType", "_KVLRefcode", "_KVLImageURL", "_KVLCountryCode", "BottleSize",
    /* 240 */ "_XMLName", "Calden", "Morvik", "Spectator", "Consensus",
    /* 245 */ "DrovelID", "_sRating3", "_sRating4", "_sOldWinery", "Rack Row-Column List",
    /* 250 */ "Rack Row-Column", "Rack Column-Row List", "Rack Column-Row", "Total Actual Cost", "Food Suggestions",
    /* 255 */ "Food Suggestion Styles", "Food Suggestions Include Blends", "Wine Name", "Tax Name", "Tax Rate",
    /* 260 */ "Total-Tax", "Total-Price", "Transaction Number", "Store Name", "POS Date",
    /* 265 */ "WineTopPage", "WineBottomPage", "Date Added", "Date Droveled", "Bodrel",
    /* 270 */ "Bodrel Name", "First Varietal", "Country+Region", "Average Rating", "end-names"
};

namespace {

// Upper-cased name -> lowest ID, and exact name -> lowest ID.
std::unordered_map<std::string, int> IDOfUpperName;
// Both maps are filled only by IniInitFieldNames. They hold positions in FieldNameList, so they
// have to be rebuilt together with it.
std::unordered_map<std::string, int> IDOfExactName;

// Shown IDs of User Field 1..10.
constexpr int UserFieldShownIDs[10] = {16, 13, 24, 77, 78, 79, 189, 190, 191, 192};

// The result -1 stands for "not there", because 0 is a real ID (Vintage). LowerID and the callers
// rely on this.
int Lookup(const std::unordered_map<std::string, int>& map, const std::string& key) {
  auto it = map.find(key);
  return it == map.end() ? -1 : it->second;
}

// The lower of two IDs that may be -1.
int LowerID(int a, int b) {
  // A missing ID must not win as the smaller number, hence the two tests before the comparison:
  // (-1, 189) gives 189, (0, 169) gives 0, and (-1, -1) stays -1.
  if (a < 0) return b;
  if (b < 0) return a;
  return a < b ? a : b;
}

// The size is the sign that the catalogue has been built. It is also what allows lookups by name
// to run before the start-up code has called IniInitFieldNames.
void EnsureBuilt() {
  if (FieldNameList.size() != size_t(FieldIDCount)) IniInitFieldNames();
}

// With emptyFirst the comma text begins with an empty item, ahead of the first field name.
std::string CommaText(bool emptyFirst, const TStrList& names) {
  TStrList list;
  if (emptyFirst) list.push_back("");
  list.insert(list.end(), names.begin(), names.end());
  return StrListToCsv(list);
}

// Caption position of a user field or user notes ID; -1 for other IDs.
int CaptionPositionOfID(int id) {
  // The shown ID and the "2005" ID of a user field share one caption: 16 and 183 both give
  // position 0. The notes run against the ID order: 196 is User Notes 1 (position 10) and 193 is
  // User Notes 2 (position 11).
  switch (id) {
    case 16: case 183: return 0;
    case 13: case 184: return 1;
    case 24: case 185: return 2;
    case 77: case 186: return 3;
    case 78: case 187: return 4;
    case 79: case 188: return 5;
    case 189: return 6;
    case 190: return 7;
    case 191: return 8;
    case 192: return 9;
    case 196: return 10;
    case 193: return 11;
    default: return -1;
  }
}

// The number after a "User Field " or "User Notes " prefix at text[from],
// 0 when no digit follows.
int NumberAfter(const std::string& text, size_t from) {
  int n = 0;
  // The limit on n keeps a long row of digits from overflowing: "12345" stops at 1234, which the
  // caller rejects as out of range. A start beyond the end of the text gives 0.
  for (size_t i = from; i < text.size() && text[i] >= '0' && text[i] <= '9' && n < 1000; ++i) {
    n = n * 10 + (text[i] - '0');
  }
  return n;
}

}  // namespace

// Rebuilds the name lists, both maps and the default field sets from the constant table. It can be
// called again at any time, and changes made to those lists or sets in between are lost.
void IniInitFieldNames() {
  FieldNameList.assign(FieldIDNames.begin(), FieldIDNames.end());
  FieldNameListUpper.clear();
  FieldNameListUpper.reserve(FieldNameList.size());
  IDOfUpperName.clear();
  IDOfExactName.clear();
  for (size_t id = 0; id < FieldNameList.size(); ++id) {
    FieldNameListUpper.push_back(StrUpperCase(FieldNameList[id]));
    // emplace leaves an existing entry alone, and the loop runs upwards, so a name that occurs
    // more than once keeps its first ID: "Notes" stands at 15, 74 and 105 and is found as 15.
    IDOfUpperName.emplace(FieldNameListUpper.back(), int(id));  // keeps the lowest ID
    IDOfExactName.emplace(FieldNameList[id], int(id));
  }
  // The last ID has to be the end marker. Any other text there is reported with the name that was
  // found, and the building goes on.
  if (FieldNameList[FieldIDLast] != "end-names") {
    ConfirmError("Init Error: xIDLastNewID=" + FieldNameList[FieldIDLast]);
  }

  // User fields 7 to 10 and the user notes carry the "2005" prefix here because the catalogue
  // holds them only in that form. The sets made with true begin with an empty item; the search,
  // menu, transaction report and rack sets do not.
  FieldSetChoice = CommaText(
      true, {"2005%Alcohol", "Actual Cost", "Barcode", "Bottles/Case", "Cases", "2005Country", "Date Added",
             "Date Droveled", "Drink By", "Food Suggestions", "Hold Until", "Label", "Merit", "Maturity", "Modified",
             "Peak", "Price", "Purchased", "Rack Name", "Rack Column", "Rack Column-Row", "Rack Column-Row List",
             "Rack Row", "Rack Row-Column", "Rack Row-Column List", "Region", "Stock", "SKU", "Tag", "Taste Next",
             "Total Gain", "Total Price", "Total Value", "User Field 1", "User Field 2", "User Field 3",
             "User Field 4", "User Field 5", "User Field 6", "2005User Field 7", "2005User Field 8",
             "2005User Field 9", "2005User Field 10", "2005User Notes 1", "2005User Notes 2", "Value", "Variety",
             "Vintage", "Winery", "Wine Name", "Wine Type"});
  FieldSetBarcode = CommaText(true, {"Barcode", "SKU", "Tag", "User Field 1", "User Field 2", "User Field 3",
                                     "User Field 4", "User Field 5", "User Field 6", "2005User Field 7",
                                     "2005User Field 8", "2005User Field 9", "2005User Field 10"});
  FieldSetTransactions = CommaText(
      true, {"Date Added", "Date Droveled", "Label", "Modified", "Rack Name", "Rack Column", "Rack Row", "SKU",
             "Stock", "Tag", "Total Value", "User Field 1", "User Field 2", "User Field 3", "User Field 4",
             "User Field 5", "User Field 6", "2005User Field 7", "2005User Field 8", "2005User Field 9",
             "2005User Field 10", "Value", "Variety", "Vintage", "Winery", "Wine Name", "Wine Type"});
  FieldSetDefaultColumns = CommaText(
      true, {"Vintage", "Peak", "Merit", "Value", "Winery", "Label", "Variety", "Region", "Stock", "Rack Row-Column"});
  FieldSetSearch =
      CommaText(false, {"Vintage", "Peak", "Merit", "Value", "Winery", "Label", "Variety", "Region", "Country"});
  FieldSetMenu = CommaText(false, {"Winery", "Label", "Vintage", "Price", "Stock"});
  FieldSetTransactionReport = CommaText(false, {"Modified", "Winery", "Label", "Variety", "Vintage", "Stock"});
  FieldSetRackContents = CommaText(false, {"Tag", "Vintage", "Peak", "Winery", "Label", "Variety", "Tag"});
}

std::string FieldNameByID(int id) {
  if (id < 0) return std::string();
  // An ID beyond the list can mean that the list is not built yet, so it is built once and the
  // range is tested again. An ID of 275 or more is still out of range then and gives an empty
  // text.
  if (size_t(id) >= FieldNameList.size()) IniInitFieldNames();
  return size_t(id) < FieldNameList.size() ? FieldNameList[size_t(id)] : std::string();
}

// The text is first taken as a user caption and then looked up in upper case, both as it is and
// with "2005" in front. With the default captions "location" becomes "User Field 1" and gives 16.
int FieldIDByName(const std::string& name) {
  if (name.empty()) return -1;
  EnsureBuilt();
  const std::string key = StrUpperCase(FieldNameFromCaption(name));
  // "User Field 7" is in the catalogue only as "2005User Field 7", so the plain lookup gives -1
  // and the prefixed one 189. "Vintage" is found at 0 and 169, and the lower ID wins.
  const int id = LowerID(Lookup(IDOfUpperName, key), Lookup(IDOfUpperName, "2005" + key));
  // The plain name "Merit" is found at 2 and redirected to 70. "2005Merit" gives 176 and is not
  // touched.
  return id == fid::Merit ? fid::MeritPoints : id;
}

// Unlike FieldIDByName, this takes no captions and does not redirect "Merit", which gives 2 here.
int FieldIDByExactName(const std::string& name) {
  if (name.empty()) return -1;
  EnsureBuilt();
  return LowerID(Lookup(IDOfExactName, name), Lookup(IDOfExactName, "2005" + name));
}

std::string FieldNamesCsvOfIDs(const std::vector<int>& ids) {
  TStrList names;
  size_t i = 0;
  while (i < ids.size() && ids[i] < 0) ++i;
  // The IDs {-1, 4, 5, -1, 0} give an empty item, "Winery" and "Label"; the 0 after the second
  // negative ID is not reached. An ID beyond the catalogue adds an empty item.
  for (; i < ids.size() && ids[i] >= 0; ++i) names.push_back(FieldNameByID(ids[i]));
  return CommaText(true, names);
}

std::string FieldCaptionByID(int id) {
  const int position = CaptionPositionOfID(id);
  // The size test matters before the captions have been set: the catalogue name stands in until
  // then, and also for fields that have no caption.
  if (position >= 0 && size_t(position) < UserFieldCaptions.size()) return UserFieldCaptions[size_t(position)];
  return FieldNameByID(id);
}

// Gives the name with the caption in brackets: when the caption of ID 189 is "Gift", the result is
// "User Field 7 (Gift)".
std::string FieldNameWithCaptionByID(int id) {
  std::string name = FieldNameByID(id);
  // Only the shown IDs of the user fields and notes get a caption. Their "2005" doubles 183 to 188
  // come out as the bare name without the prefix.
  const bool shown = id == 13 || id == 16 || id == 24 || (id >= 77 && id <= 79) || (id >= 189 && id <= 193) ||
                     id == 196;
  if (shown) name += " (" + FieldCaptionByID(id) + ")";
  return StrReplacedExact(name, "2005", "");
}

// Turns a caption into the field name behind it, ignoring case; a text that is no caption comes
// back unchanged. When two fields have the same caption, the one with the lower position is found.
std::string FieldNameFromCaption(const std::string& text) {
  const std::string upper = StrUpperCase(text);
  // Without this test an empty text would match the first field whose caption is empty.
  if (upper.empty()) return text;
  for (size_t i = 0; i < UserFieldCaptions.size() && i < size_t(UserFieldCaptionCount); ++i) {
    if (StrUpperCase(UserFieldCaptions[i]) != upper) continue;
    // Position 6 gives "User Field 7" without the "2005" prefix, which FieldIDByName tries by
    // itself. The notes get the prefix at once: position 10 becomes "2005User Notes 1".
    if (i < 10) return "User Field " + std::to_string(i + 1);
    return "2005User Notes " + std::to_string(i - 9);
  }
  return text;
}

std::string FieldStripUserCaption(const std::string& name) {
  if (name.compare(0, 11, "User Field ") == 0 || name.compare(0, 11, "User Notes ") == 0) {
    // Both prefixes are 11 characters long, so 13 characters keep up to two digits: "User Field 1
    // (Location)" is cut to "User Field 1 " and trimmed, and "User Field 10 (Gift)" gives "User
    // Field 10".
    return StrTrim(name.substr(0, 13));
  }
  return name;
}

// Takes a user field or notes name with or without "2005" and gives it with the caption that is in
// force now. Other names, and numbers out of range such as "User Field 11", only lose the prefix.
std::string FieldUserNameWithCaption(const std::string& name) {
  const size_t start = name.compare(0, 4, "2005") == 0 ? 4 : 0;
  const bool isField = name.compare(start, 11, "User Field ") == 0;
  const bool isNotes = name.compare(start, 11, "User Notes ") == 0;
  const int n = (isField || isNotes) ? NumberAfter(name, start + 11) : 0;
  // The table is indexed from 0 while the fields count from 1, so n has to be tested first: field
  // 7 reads entry 6, which is ID 189.
  if (isField && n >= 1 && n <= 10) return StrTrim(FieldNameWithCaptionByID(UserFieldShownIDs[n - 1]));
  if (isNotes && (n == 1 || n == 2)) return StrTrim(FieldNameWithCaptionByID(n == 1 ? 196 : 193));
  return StrTrim(StrReplacedExact(name, "2005", ""));
}

void FieldNormaliseNames(TStrList& list) {
  // The caption is looked up before anything is cut off, so "Location" and "User Field 1
  // (Location)" both end as "User Field 1".
  for (std::string& entry : list) entry = FieldStripUserCaption(FieldNameFromCaption(entry));
}

std::string FieldDisplayName(const std::string& name) {
  // An entry that contains "Text:" is no field name and has to pass unchanged; the lookup below
  // would turn it into an empty text.
  if (name.find("Text:") != std::string::npos) return name;
  // A name the catalogue does not know gets ID -1 and therefore an empty display text.
  return FieldCaptionByID(FieldIDByName(FieldNameFromCaption(name)));
}

void FieldDisplayNames(TStrList& list) {
  for (std::string& entry : list) entry = FieldDisplayName(entry);
}

void IniInitSearchColumns() {
  IniInitFieldNames();
  StrCsvToList(FieldSetSearch, SearchGridColumns);
}

// Sets the default columns together with both width lists. A caller that wants to keep the widths
// the user has chosen must not call this for the columns alone.
void IniDefaultBodrelColumns() {
  IniInitFieldNames();
  StrCsvToList(FieldSetDefaultColumns, BodrelGridColumns);
  FieldNormaliseNames(BodrelGridColumns);
  // Twenty entries are made first, so that the nine widths below always have a place; columns 9 to
  // 19 keep "40".
  BodrelColumnWidths.assign(20, "40");
  const char* first[] = {"48", "32", "32", "48", "160", "160", "120", "160", "40"};
  for (size_t i = 0; i < std::size(first); ++i) BodrelColumnWidths[i] = first[i];
  GuideColumnWidths = BodrelColumnWidths;
  // The guide grid takes the same widths except for column 8, which is 80 instead of 40.
  GuideColumnWidths[8] = "80";
}

TStrList UserFieldDefaultCaptions() {
  TStrList captions;
  for (int i = 1; i <= 10; ++i) captions.push_back("User Field " + std::to_string(i));
  captions.push_back("User Notes 1");
  captions.push_back("User Notes 2");
  // Two fields get a caption with a meaning instead of their number. "Bottle Size" at position 1
  // belongs to the default value "750 ml" at the same position in UserFieldDefaultValues.
  captions[0] = "Location";
  captions[1] = "Bottle Size";
  return captions;
}

TStrList UserFieldDefaultValues() {
  TStrList values(UserFieldCaptionCount);
  values[1] = "750 ml";
  return values;
}

void IniDefaultUserFieldCaptions() {
  IniInitFieldNames();
  UserFieldCaptions = UserFieldDefaultCaptions();
  UserFieldDefaults = UserFieldDefaultValues();
  // The joined text is derived from the captions and has to be made again whenever they change;
  // ReadWriteLabels does the same after reading the user's captions.
  UserFieldCaptionsText = StrListJoinLines(UserFieldCaptions);
}

void IniDefaultOptionSlotFields() {
  IniInitFieldNames();
  // The highest slot written below is 32, and the lists of the two pages start at 0 and 20, so 40
  // slots have to exist first. A longer list is not cut.
  if (OptionSlotFieldNames.size() < 40) OptionSlotFieldNames.resize(40);
  static const char* const defaults[] = {"User Field 1", "Price",        "User Field 2",     "User Field 3",
                                         "User Field 4", "Bottles/Case", "Hold Until",       "Drink By",
                                         "Taste Next",   "User Field 6", "2005User Field 7", "2005User Field 8",
                                         "2005User Field 9"};
  for (size_t s = 0; s < std::size(defaults); ++s) {
    // Each default goes to the same place on both pages: "Price" with s = 1 fills slots 1 and 21.
    // A slot that already names a field is kept, so this can run after the settings have been
    // read.
    for (size_t slot : {s, s + 20}) {
      if (OptionSlotFieldNames[slot].empty()) OptionSlotFieldNames[slot] = defaults[s];
    }
  }
}

}  // namespace drovel
