#pragma once
// One field place of a wine page: the field edit (a look-up edit or a combo
// box), a drop-down box for fields with fixed choices and a date picker for
// date fields, all standing at the same spot. The place decides which of
// them shows and lets the commands read and write the field without
// knowing which control holds it. Controls are named as on the main form;
// an empty name is a control the place does not have.
#include <QDate>

#include <string>

namespace drovel {

class TField {
 public:
  TField() = default;
  TField(std::string field, std::string combo, std::string datePicker)
      : Field(std::move(field)), Combo(std::move(combo)), DatePicker(std::move(datePicker)) {}

  std::string Field, Combo, DatePicker;

  std::string Text() const;
  // The text as typed, without a completion the box still proposes.
  std::string TypedText() const;
  void SetText(const std::string& text);
  std::string Csv() const;
  void SetCsv(const std::string& csv);
  QDate Date() const;
  void SetDate(const QDate& date);
  bool IsDate() const { return isDate_; }
  void SetIsDate(bool on);
  bool IsDropDown() const { return isDropDown_; }
  void SetIsDropDown(bool on);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool on);
  bool Visible() const { return visible_; }
  void SetVisible(bool on);
  void SetComboHint(const std::string& hint);
  void SetDatePickerHint(const std::string& hint);

  void Clear();
  // The value's place in the field edit's list (ignoring case), -1 when it
  // was missing; a missing value is added proper-cased.
  int AddIfUnique(const std::string& value);
  void BeginUpdate() { updating_ = true; }
  void EndUpdate();
  bool CanFocus() const;
  void SetFocus() const;
  int IndexOf(const std::string& text) const;

 private:
  const std::string& Active() const { return isDropDown_ ? Combo : Field; }
  void UpdateVisibility();

  std::string csv_;
  bool isDate_ = false;
  bool isDropDown_ = false;
  bool enabled_ = true;
  bool visible_ = true;
  bool updating_ = false;
};

}  // namespace drovel
