#pragma once
// A wine as a list of field texts: the in-memory form of a record line
// (51 fields in a fixed order, joined as CSV), with the four per-bottle
// lists (tags, rack names, rack columns, rack rows) split out of their
// fields. Imports, transfers, reports and grids work on it; it converts to
// and from the fixed record TBodrel. Fields that are not stored (maturity,
// totals, cases, rack positions, wine name) are computed when read.
#include <cstdint>
#include <string>

#include "common/CommonTypes.h"
#include "common/DrovelTypes.h"

namespace drovel {

// Record field indexes of the record line.
namespace rfi {
constexpr int RecordID = 0, RefYr = 1, Vintage = 2, Winery = 3, Label = 4, Variety = 5, Region = 6, Country = 7,
              WineType = 8, Merit = 9, Value = 10, Best = 11, Alcohol = 12, Qty = 13, QtyPerCase = 14, Barcode = 15,
              UserField1 = 16, UserField6 = 21, Purchased = 22, Price = 23, UserNotes1 = 24, Image = 25, Log = 26,
              Modified = 27, TasteNext = 28, HoldUntil = 29, DrinkBy = 30, Tags = 31, RackNames = 32, RackCols = 33,
              RackRows = 34, Contributed = 35, UserField7 = 36, UserField10 = 39, UserNotes2 = 40, KvlWineID = 41,
              DateValued = 42, WinemakerNotes = 43, SKU = 44, ActualCost = 45, DateAdded = 46, DateDroveled = 47,
              Www = 48, AverageRating = 49, DrovelID = 50,
              // Entries read when present, then computed ones.
              HiddenMerit = 56, HiddenRatingByte = 57, Maturity = 54, MaturityCode = 55, RackName = 58,
              RackColumn = 59, RackRow = 60, RackColumnRowList = 61, RackColumnRow = 62, RackRowColumnList = 63,
              RackRowColumn = 64, FoodSuggestions = 65, Tag = 66, TotalActualCost = 67, TotalGain = 68,
              TotalPrice = 69, TotalValue = 70, WineName = 71, Names = 72, TypeLetter = 73, Cases = 74,
              Bottles = 75, EstTasteNext = 76, EstHoldUntil = 77, EstDrinkBy = 78, BodrelWww = 79, Racks = 80,
              Empty = 81;
}  // namespace rfi

// The record field index of a field ID (0..273); 81 (always empty) for an
// ID without one.
int RecordFieldIndexOfID(int id);

class TListRecord {
 public:
  TListRecord() { Clear(); }

  void Clear();
  // Splits a record line into the fields and the bottle lists.
  void CsvToList(const std::string& line);
  // The record line, hidden entries included.
  std::string ToCsv();
  // Joins the bottle lists into their fields, as ToCsv does first.
  void JoinBottleLists();
  void CopyFrom(const TListRecord& other);
  TStrList& StringList() { return fields_; }

  void ToOldRecord(TBodrel& record);
  // Also sets the source's guide merit to its Merit.
  void FromOldRecord(TBodrel& record);
  // Cuts each of the three notes to 10,000 characters, with one message.
  void LimitNotesSize();
  std::string sWineName();
  std::string sRegionWineryName();
  // -1 outside 0..273.
  static int xIDToRecordFieldIndex(int id);

  // Field access by record field index.
  std::string GetBottleStr(int index, int bottle);
  std::string GetStr(int index) { return GetBottleStr(index, 0); }
  void SetStr(int index, const std::string& text);
  // As SetStr; the bottle-list fields also set their list.
  void SetFieldStr(int index, const std::string& text);

  void PadBottleLists();
  // Entry i, or with i < 0 the whole list joined by ";".
  std::string GetBottleItem(TStrList& list, int i);
  std::string GetBottleTag(int i) { return GetBottleItem(tags_, i); }
  std::string GetBottleRackName(int i) { return GetBottleItem(rackNames_, i); }
  std::string GetBottleRackCol(int i) { return GetBottleItem(rackCols_, i); }
  std::string GetBottleRackRow(int i) { return GetBottleItem(rackRows_, i); }
  void SetBottleTag(int i, const std::string& text) { SetBottleItem(0, i, text); }
  void SetBottleRackName(int i, const std::string& text) { SetBottleItem(1, i, text); }
  void SetBottleRackCol(int i, const std::string& text) { SetBottleItem(2, i, text); }
  void SetBottleRackRow(int i, const std::string& text) { SetBottleItem(3, i, text); }
  std::string GetTags() { return GetBottleItem(tags_, -1); }
  std::string GetRackNames() { return GetBottleItem(rackNames_, -1); }
  std::string GetRackCols() { return GetBottleItem(rackCols_, -1); }
  std::string GetRackRows() { return GetBottleItem(rackRows_, -1); }
  void SetTags(const std::string& text) { SetBottleList(0, text); }
  void SetRackNames(const std::string& text) { SetBottleList(1, text); }
  void SetRackCols(const std::string& text) { SetBottleList(2, text); }
  void SetRackRows(const std::string& text) { SetBottleList(3, text); }

  // The stored fields as texts.
#define DROVEL_LIST_FIELD(Name, index)                               \
  std::string Get##Name() const { return Entry(index); }             \
  void Set##Name(const std::string& text) { SetStr(index, text); }
  DROVEL_LIST_FIELD(RefYr, 1)
  DROVEL_LIST_FIELD(Vintage, 2)
  DROVEL_LIST_FIELD(Winery, 3)
  DROVEL_LIST_FIELD(Label, 4)
  DROVEL_LIST_FIELD(Variety, 5)
  DROVEL_LIST_FIELD(Region, 6)
  DROVEL_LIST_FIELD(Country, 7)
  DROVEL_LIST_FIELD(WineType, 8)
  DROVEL_LIST_FIELD(Merit, 9)
  DROVEL_LIST_FIELD(Value, 10)
  DROVEL_LIST_FIELD(Best, 11)
  DROVEL_LIST_FIELD(Alcohol, 12)
  DROVEL_LIST_FIELD(Qty, 13)
  DROVEL_LIST_FIELD(QtyPerCase, 14)
  DROVEL_LIST_FIELD(Barcode, 15)
  DROVEL_LIST_FIELD(UserField1, 16)
  DROVEL_LIST_FIELD(UserField2, 17)
  DROVEL_LIST_FIELD(UserField3, 18)
  DROVEL_LIST_FIELD(UserField4, 19)
  DROVEL_LIST_FIELD(UserField5, 20)
  DROVEL_LIST_FIELD(UserField6, 21)
  DROVEL_LIST_FIELD(Purchased, 22)
  DROVEL_LIST_FIELD(Price, 23)
  DROVEL_LIST_FIELD(UserNotes1, 24)
  DROVEL_LIST_FIELD(Image, 25)
  DROVEL_LIST_FIELD(Modified, 27)
  DROVEL_LIST_FIELD(TasteNext, 28)
  DROVEL_LIST_FIELD(HoldUntil, 29)
  DROVEL_LIST_FIELD(DrinkBy, 30)
  DROVEL_LIST_FIELD(Contributed, 35)
  DROVEL_LIST_FIELD(UserField7, 36)
  DROVEL_LIST_FIELD(UserField8, 37)
  DROVEL_LIST_FIELD(UserField9, 38)
  DROVEL_LIST_FIELD(UserField10, 39)
  DROVEL_LIST_FIELD(UserNotes2, 40)
  DROVEL_LIST_FIELD(KvlWineID, 41)
  DROVEL_LIST_FIELD(DateValued, 42)
  DROVEL_LIST_FIELD(WinemakerNotes, 43)
  DROVEL_LIST_FIELD(SKU, 44)
  DROVEL_LIST_FIELD(ActualCost, 45)
  DROVEL_LIST_FIELD(DateAdded, 46)
  DROVEL_LIST_FIELD(DateDroveled, 47)
  DROVEL_LIST_FIELD(Www, 48)
  DROVEL_LIST_FIELD(AverageRating, 49)
  DROVEL_LIST_FIELD(DrovelID, 50)
#undef DROVEL_LIST_FIELD
  std::string GetLog() const { return Entry(rfi::Log); }
  // "/n" becomes CR LF and "~" CR; the text is kept as CurrentLogText.
  void SetLog(const std::string& text);

  // Typed accessors; writing 0 stores an empty text.
  int GetQtyInt() const;
  int BottleCount() const;
  void SetQtyInt(int n);
  void SetQtyPerCaseInt(int n);
  int GetRecordIDInt() const;
  void SetRecordIDInt(int n);
  int GetRefYrInt() const;
  void SetRefYrInt(int n);
  int8_t GetVintageByte() const;
  int8_t GetBestByte() const;
  void SetBestByte(int8_t yearByte);
  int GetWineTypeBits() const;
  void SetWineTypeBits(int bits);
  // 0 below 51 and for 68.
  int GetMeritInt() const;
  double GetPriceFloat() const;
  void SetPriceFloat(double amount);
  double GetValueFloat() const;
  void SetValueFloat(double amount);
  uint32_t GetKvlWineIDInt() const;
  uint32_t GetDrovelIDInt() const;

  // The maturity model of the record: boundary k as a decimal year, the
  // index 0..10 today, today's phase letter, and a letter's colour.
  double Agebreak(int k);
  double rMaturity();
  std::string sMaturityColorCodeChar();
  static uint32_t MaturityColorCodeToColor(const std::string& letter);
  std::string RecordEstimateYearText(int k);

 private:
  std::string Entry(int index) const {
    return index >= 0 && size_t(index) < fields_.size() ? fields_[size_t(index)] : std::string();
  }
  TStrList& BottleList(int which);
  void SetBottleItem(int which, int i, const std::string& text);
  void SetBottleList(int which, const std::string& text);
  // Joins a changed bottle list into its field.
  void JoinBottleList(int which);
  std::string RackPosition(int bottle, bool rowFirst, bool withName);
  std::string RackPositionList(bool rowFirst);

  TStrList fields_;
  TStrList tags_, rackNames_, rackCols_, rackRows_;
  bool changed_[4] = {true, true, true, true};
};

}  // namespace drovel
