#pragma once
// A filter as a list of conditions tested against list records: each a
// field, a one-character test code, a value and a join, with the field's
// number, its record field index and a kind (text, number, date or per
// bottle) worked out when the condition is added, so that testing a record
// needs no look-ups. The bodrel grid and the selection of matching records
// build one from a TWineFilter.
#include <cstdint>
#include <QDate>

#include <string>
#include <vector>

#include "bodrel/TListRecordClass.h"
#include "common/DrovelTypes.h"

namespace drovel {

class TListFilter {
 public:
  // The code of a test text: "D", "B", "N", "=", "#" (<>), ">", "<", "]"
  // (>=), "[" (<=), "~" (InRange), and "C" for anything else.
  static std::string OperatorCode(const std::string& test);
  // "A" text, "N" number, "D" date, "B" per bottle.
  static std::string ConditionKind(const std::string& upperValue, const std::string& code, int fieldID,
                                   int recordFieldIndex);

  void Clear();
  int Count() const { return int(names_.size()); }
  // Nothing is added without a join.
  void Add(const std::string& name, const std::string& value, const std::string& test, const std::string& join);
  void AddIfNonBlank(int fieldID, const std::string& value);
  void AddIfNonZero(int fieldID, const std::string& value);
  void Insert(int position, const std::string& name, const std::string& value, const std::string& test,
              const std::string& join);
  // Name, test, value (proper-cased) and join of a condition; empty past
  // the end.
  std::string CriteriaCSV(int position) const;
  void FromOldFilter(const TWineFilter& filter);
  bool IsMatch(TListRecord& record);

  static void ClearFoodMatch();
  bool IsFoodMatch(TListRecord& record, const TStrList& lines);
  bool IsFastFoodMatch(TListRecord& record, const TStrList& lines);

  // The conditions as stored, for tests and callers that show them.
  const TStrList& Names() const { return names_; }
  const TStrList& Values() const { return values_; }
  const TStrList& Codes() const { return codes_; }
  const TStrList& Kinds() const { return kinds_; }
  const TStrList& Joins() const { return joins_; }
  int FieldID(int i) const { return fieldIDs_[size_t(i)]; }
  int RecordFieldIndex(int i) const { return recordFieldIndexes_[size_t(i)]; }
  // The bottle at which a per-bottle condition last matched.
  int Bottle() const { return bottle_; }

 private:
  // The test of condition i on a field's text as the record holds it, by
  // the condition's kind and code.
  bool TestText(size_t i, const std::string& raw) const;
  // Condition i on the record's field.
  bool Test(TListRecord& record, size_t i);
  std::string BottleText(TListRecord& record, size_t i, int bottle);
  bool AllPassOnBottle(TListRecord& record, int bottle, size_t end);

  TStrList names_, values_, codes_, kinds_, joins_;
  std::vector<int> fieldIDs_, recordFieldIndexes_;
  // Worked out once: the value as a number and as a date, and the join.
  std::string codeLetters_, kindLetters_;
  std::vector<double> valueNumbers_;
  std::vector<QDate> valueDates_;
  std::vector<bool> joinsAnd_;
  int16_t bottle_ = 0;
};

}  // namespace drovel
