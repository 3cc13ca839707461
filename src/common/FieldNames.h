#pragma once
// The field-name catalogue: every wine field has a number, the 0-based
// position of its name in FieldIDNames. Grid and report columns, sort keys,
// filter conditions, CSV headings and the record line all name fields
// through it. The user's own captions for the ten user fields and the two
// user notes are translated here too.
#include <array>
#include <string>
#include <vector>

#include "common/CommonTypes.h"

namespace drovel {

constexpr int FieldIDCount = 275;
constexpr int FieldIDLast = FieldIDCount - 1;  // "end-names"

// The catalogue, in ID order. Several names occur twice; lookups by name
// find the lowest ID (except "Merit", which resolves to 70).
extern const std::array<const char*, FieldIDCount> FieldIDNames;

// Field IDs that code refers to by name.
namespace fid {
constexpr int Vintage = 0, Peak = 1, Merit = 2, Value = 3, Winery = 4, Label = 5, Variety = 6, Region = 7,
              Stock = 8, Maturity = 9, Barcode = 11, Modified = 12, UserField2 = 13, WineType = 14,
              Notes = 15, UserField1 = 16, Purchased = 17, Price = 18, WineryDetails = 19, Tag = 23,
              UserField3 = 24, TotalPrice = 28, TotalValue = 29, TotalGain = 30, TasteNext = 31,
              Country = 35, Alcohol = 53, AsOf = 54, MeritPoints = 70, TypeLetter = 71, WineNotes = 73,
              UserField4 = 77, UserField5 = 78, UserField6 = 79, HoldUntil = 80, DrinkBy = 81,
              BottlesPerCase = 82, Cases = 83, Bottles = 84, EstTasteNext = 86, EstHoldUntil = 87,
              EstDrinkBy = 88, Tag1 = 89, Tag12 = 100, RefYrNow = 102, Rating = 103, EndExport = 164,
              EndImport = 165, FullName = 166, RecordID = 167, RefYr = 168, Vintage2005 = 169,
              Winery2005 = 170, Label2005 = 171, Variety2005 = 172, Region2005 = 173, Country2005 = 174,
              WineType2005 = 175, Merit2005 = 176, Value2005 = 177, Best2005 = 178, Alcohol2005 = 179,
              Qty2005 = 180, QtyPerCase2005 = 181, Barcode2005 = 182, UserField1Stored = 183,
              UserField7 = 189, UserField10 = 192, UserNotes2 = 193, Purchased2005 = 194, Price2005 = 195,
              UserNotes1 = 196, Image2005 = 197, Log2005 = 198, Modified2005 = 199, TasteNext2005 = 200,
              HoldUntil2005 = 201, DrinkBy2005 = 202, Tags = 203, RackNames = 204, RackCols = 205,
              RackRows = 206, Contributed = 207, KvlWineID = 208, DateValued = 209, WinemakerNotes = 210,
              SKU = 211, ActualCost = 212, KvlCurrency = 213, Racks = 214, TagN = 215, RackName = 216,
              RackColumn = 217, RackRow = 218, Rack = 219, UserWww = 220, DrovelWww = 221, Www = 223,
              BodrelWww = 224, VintageCount = 225, CountryCode = 238, BottleSize = 239, Consensus = 244,
              DrovelID = 245, WineName = 257, DateAdded = 267, DateDroveled = 268, AverageRating = 273;
// "User Field 1" to "User Field 6" and "2005User Field 7" to "2005User Field 10", in order.
constexpr int UserFields[10] = {UserField1, UserField2, UserField3, UserField4, UserField5,
                                UserField6, UserField7, UserField7 + 1, UserField7 + 2, UserField10};
}  // namespace fid

// The catalogue as built at start-up, and the same names upper-cased.
inline TStrList FieldNameList;
inline TStrList FieldNameListUpper;

// Captions of User Field 1..10 (positions 0..9), User Notes 1 (10) and
// User Notes 2 (11); their default values in the same positions ("/n" for
// line breaks in the notes); the captions one a line.
constexpr int UserFieldCaptionCount = 12;
inline TStrList UserFieldCaptions;
inline TStrList UserFieldDefaults;
inline std::string UserFieldCaptionsText;

// The default field sets, as comma texts of field names.
inline std::string FieldSetChoice;             // every list the user picks a field from
inline std::string FieldSetBarcode;            // fields offered for printed barcodes
inline std::string FieldSetTransactions;       // fields of the "Bodrel Transactions" report
inline std::string FieldSetDefaultColumns;     // default Bodrel grid columns
inline std::string FieldSetSearch;             // search grid columns
inline std::string FieldSetMenu;               // default fields of "Bodrel Menu"
inline std::string FieldSetTransactionReport;  // default fields of "Bodrel Transactions"
inline std::string FieldSetRackContents;       // default fields of "Rack Contents"

// Grid and option-slot lists whose defaults the catalogue fills; the
// settings file stores them.
inline TStrList OptionSlotFieldNames;  // Bodrel page slots 0.., Add Wine page slots 20..
inline TStrList BodrelGridColumns;
inline TStrList BodrelColumnWidths;
inline TStrList GuideColumnWidths;
inline TStrList SearchGridColumns;

void IniInitFieldNames();

// Empty for a negative or unknown ID.
std::string FieldNameByID(int id);
// Ignores case, accepts a user caption and the "2005" form; -1 when unknown.
int FieldIDByName(const std::string& name);
// Case kept; the name itself or "2005" followed by it; -1 when unknown.
int FieldIDByExactName(const std::string& name);
// The names of the IDs with an empty first item; leading negative IDs are
// skipped and the next negative ID ends the list.
std::string FieldNamesCsvOfIDs(const std::vector<int>& ids);
std::string FieldCaptionByID(int id);
std::string FieldNameWithCaptionByID(int id);
std::string FieldNameFromCaption(const std::string& text);
std::string FieldStripUserCaption(const std::string& name);
std::string FieldUserNameWithCaption(const std::string& name);
void FieldNormaliseNames(TStrList& list);
std::string FieldDisplayName(const std::string& name);
void FieldDisplayNames(TStrList& list);

void IniInitSearchColumns();
void IniDefaultBodrelColumns();
void IniDefaultUserFieldCaptions();
// The captions and default values that IniDefaultUserFieldCaptions sets.
TStrList UserFieldDefaultCaptions();
TStrList UserFieldDefaultValues();
void IniDefaultOptionSlotFields();

}  // namespace drovel
