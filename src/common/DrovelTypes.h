#pragma once
// The wine record types every subsystem passes around: TBodrel (the fixed
// record of one wine), its parts TWineStrings, TWinedata and TBodrelData,
// and TWineFilter, the record form of a filter. They are plain values,
// copied whole. Their texts hold the list-file encoding (the form in which
// they stand in a record line); field access by number encodes and decodes.
//
// The members follow the stored record's field order. The 40-byte guide
// part of TWinedata keeps its exact byte layout through
// WinedataGuidePartFromBytes / WinedataGuidePartToBytes, so that a guide
// record can be copied into it.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "common/CommonTypes.h"

namespace drovel {

// Sizes of the stored layouts in bytes; the run log names the record size.
constexpr int WineStringsSize = 16;
constexpr int WinedataSize = 61;
constexpr int BodrelDataSize = 155;
constexpr int BodrelRecordSize = 234;
constexpr int WineFilterSize = 228;
constexpr int GuidePartSize = 40;
constexpr int GuidePartOffset = 16;  // within TWinedata

// A year byte: year - 2000; this value means no year.
constexpr int8_t YearByteNone = -127;  // 0x81

// Wine type bits.
constexpr uint8_t TypeRed = 1, TypeWhite = 2, TypeSparkling = 4, TypeOther = 8, TypeBlush = 16;
constexpr uint8_t TypeAny = 31;

struct TWineStrings {
  std::string Winery;
  std::string Label;
  std::string Variety;
  std::string Region;  // may begin with a country code

  bool operator==(const TWineStrings&) const = default;
};

struct TWinedata {
  TWineStrings Names;
  // The guide part (bytes 16..55).
  uint16_t WineryNumber = 0;     // line in the guide's winery list
  uint16_t LabelNumber = 0;      // line in the guide's label list
  uint16_t VarietyNumber = 0;    // line in the guide's variety list
  int32_t VintageMapIndex = 0;   // first vintage run in the guide's vintage table
  uint8_t VintageCount = 0;      // "_nVintages"
  int8_t GuideVintage = 0;       // year byte
  uint8_t RefRating = 0;         // rating base used with Merit ("Rating")
  uint8_t TypeBits = 0;
  float Value = 0;               // estimated value per bottle
  int32_t NotesPosition = 0;     // in the guide's winery-details file; 0 = none
  uint8_t GuideMerit = 0;
  int8_t RefYr = 0;              // year byte of the year the value refers to
  uint8_t Mr = 0;                // "_mr"
  uint8_t Spectator = 0;
  uint8_t Calden = 0;
  uint8_t Morvik = 0;
  uint16_t BarcodeNumber = 0;    // line in the guide's barcode list
  uint32_t KvlWineID = 0;        // the price service's wine id
  uint32_t ConsensusNumber = 0;  // 24 bits: line in the guide's consensus list
  uint32_t DrovelID = 0;         // 24 bits: the guide's wine id
  // The five vintage bytes.
  int8_t Vintage = 0;            // year byte
  int8_t Best = 0;               // year byte of the peak year
  int8_t Merit = 0;              // points above 10, a small rating 1..10 otherwise, 0 = none
  uint8_t Alcohol = 0;           // tenths of a percent, 0..250
  uint8_t RatingByte = 0;        // low seven bits: Average Rating

  bool operator==(const TWinedata&) const = default;
};

struct TBodrelData {
  int16_t Qty = 0;               // bottle count
  uint16_t QtyPerCase = 0;       // 0 = none
  int16_t SelectedBottle = 0;    // 0-based bottle a command or a filter match refers to
  uint8_t FilterFlags = 0;       // only in TWineFilter
  std::string Purchased;
  std::string DateAdded;         // the stock last rose
  std::string DateDroveled;      // the stock last fell
  float Price = 0;
  float ActualCost = 0;
  std::string Modified;
  std::string TasteNext;
  std::string CountryCode;       // up to three characters
  std::string SelectedTag;
  std::string Barcode;           // one barcode or a comma list
  std::string SKU;
  std::array<std::string, 10> UserFields;
  std::string HoldUntil;
  std::string DrinkBy;
  std::string Www;               // web address, year it was checked
  std::string Tags;              // the per-bottle lists, comma lists
  std::string RackNames;
  std::string RackCols;
  std::string RackRows;
  std::string Contributed;
  std::string DateValued;
  std::string KvlCurrency;
  std::string AverageRatingText;  // carries record field 49 through a TBodrel
  std::string UserNotes1;
  std::string UserNotes2;
  std::string WinemakerNotes;
  std::string Image;
  std::string Log;

  bool operator==(const TBodrelData&) const = default;
};

struct TBodrel {
  int16_t RecordID = 0;
  TWinedata Wine;
  TBodrelData Data;
  std::string WineryDetailsText;   // the user's details of the wine's winery
  std::string WineryDetailItems;   // comma list of up to 20 items, item 0 unused
  std::string WineryNotes;         // used when the guide has none
  std::string WineNotes;           // used when the notes position is 0

  bool operator==(const TBodrel&) const = default;
};

// Filter flag bits. FilterWineryAlone: the Winery text is sought in the
// wine's winery only, not in its label as well.
constexpr uint8_t FilterModifiedBefore = 1, FilterModifiedAfter = 2, FilterSelectedBottleOnly = 4,
                  FilterWineryAlone = 8;

struct TWineFilter {
  TWinedata Wine;
  TBodrelData Data;
  // Extra condition lines; shared by the copies of a filter.
  std::shared_ptr<TStrList> Conditions;
  uint32_t LastMatch = 0;  // where a search resumes
  uint8_t MatchRun = 0;    // successive matches, at most 127
};

// Declared for rules and reports.
struct TReportTemplate {
  std::string Text1;
  std::array<uint8_t, 8> Bytes1{};
  std::string Text2;
  std::array<uint8_t, 8> Bytes2{};
};

struct TRuleOrReportRecord {
  std::string Text1;
  std::string Text2;
  std::array<uint8_t, 12> Bytes{};
  std::string Text3;
  std::string Text4;
  TReportTemplate Template;
};

// The current settings of the Rule/Report dialog.
struct TRuleOrReportDialogImage {
  std::string Name;
  std::string Enabled;      // "Y" / "N"
  std::string Conditions;   // comma list of up to six condition lines
  std::string Event;        // "Added", "Deleted", "Modified", "Droveled"
  std::string EventBodrel;
  std::string Action;       // "Copy wine", "Move wine"
  std::string ActionBodrel;
  std::string ReportType;   // "Bodrel Contents", "Bodrel Menu", "Bodrel Transactions", "Wine Tags"
  int32_t FontSize = 0;     // 6, 8, 10, 12, 14 or 18
  std::string Fields;       // comma list
  std::string Options;      // six "Y"/"N" letters
  std::string Reserved = "????";
  std::string Columns;      // comma list of column entries
};

// The empty wine record (no vintage, no peak year) and the filter that
// matches every record (any type, vintage and peak); every new record and
// filter starts as a copy.
inline const TBodrel BlankBodrel = [] {
  TBodrel record;
  record.Wine.GuideVintage = record.Wine.Vintage = record.Wine.Best = YearByteNone;
  return record;
}();
inline const TWineFilter BlankFilter = [] {
  TWineFilter filter;
  filter.Wine.TypeBits = TypeAny;
  filter.Wine.Vintage = filter.Wine.Best = YearByteNone;
  return filter;
}();

void IniBlankFilterCopy(TWineFilter& filter);

// The guide part in its stored byte layout (little-endian).
using TGuidePartBytes = std::array<uint8_t, GuidePartSize>;
TGuidePartBytes WinedataGuidePartToBytes(const TWinedata& wine);
void WinedataGuidePartFromBytes(TWinedata& wine, const uint8_t* bytes);

}  // namespace drovel
