/*
 * Routes reads and writes of one page field to whichever named control currently stands for it.
 * Text goes to the drop-down box when isDropDown_ is set and to the field edit otherwise, so
 * changing the mode changes the control that is read without carrying its text over. The flag
 * setters end in UpdateVisibility, which works out what shows from all flags together. Between
 * BeginUpdate and EndUpdate it does nothing, so several flags can change with one refresh at the
 * end.
 */
#include "pages/TFieldClass.h"

#include "common/Csv.h"
#include "common/Usefull.h"
#include "pages/PagesView.h"

namespace drovel {

namespace {

bool Editable(const std::string& name) {
  if (name.empty()) return false;
  TControlKind k = PageKind(name);
  return k == TControlKind::LookupEdit || k == TControlKind::Combo;
}

int IndexIn(const TStrList& items, const std::string& text) {
  for (size_t i = 0; i < items.size(); ++i)
    if (StrSameText(items[i], text)) return int(i);
  return -1;
}

}  // namespace

std::string TField::Text() const { return Active().empty() ? std::string() : PageText(Active()); }
std::string TField::TypedText() const { return Active().empty() ? std::string() : PageTypedText(Active()); }

void TField::SetText(const std::string& text) {
  if (!Active().empty()) PageSetText(Active(), text);
}

// With a live control this gives its present items, including values AddIfUnique put there;
// without one it falls back to the text last given to SetCsv.
std::string TField::Csv() const {
  if (Active().empty() || PageKind(Active()) == TControlKind::None) return csv_;
  return StrListToCsv(PageItems(Active()));
}

void TField::SetCsv(const std::string& csv) {
  if (csv == csv_) return;  // a list the user added to survives a refresh that changes nothing
  csv_ = csv;
  if (!Active().empty()) { TStrList items; StrCsvToList(csv, items); PageSetItems(Active(), items); };
}

QDate TField::Date() const { return DatePicker.empty() ? QDate() : PageDate(DatePicker); }

void TField::SetDate(const QDate& date) {
  if (!DatePicker.empty()) PageSetDate(DatePicker, date);
}

void TField::SetIsDate(bool on) {
  isDate_ = on;
  UpdateVisibility();
}

void TField::SetIsDropDown(bool on) {
  isDropDown_ = on;
  UpdateVisibility();
}

void TField::SetEnabled(bool on) {
  enabled_ = on;
  for (const std::string* c : {&Field, &DatePicker, &Combo})
    if (!c->empty()) PageSetEnabled(*c, on);
  UpdateVisibility();
}

void TField::SetVisible(bool on) {
  visible_ = on;
  UpdateVisibility();
}

// Hints go only to controls of the look-up edit or combo kind; other kinds and empty names are
// passed over.
void TField::SetComboHint(const std::string& hint) {
  for (const std::string* c : {&Field, &Combo})
    if (Editable(*c)) PageSetHint(*c, hint);
}

void TField::SetDatePickerHint(const std::string& hint) {
  if (!DatePicker.empty()) PageSetHint(DatePicker, hint);
}

void TField::Clear() {
  for (const std::string* c : {&Field, &Combo})
    if (!c->empty()) PageSetText(*c, std::string());
}

int TField::AddIfUnique(const std::string& value) {
  if (Field.empty()) return -1;
  TStrList items = PageItems(Field);
  int found = IndexIn(items, value);
  if (found >= 0) return found;
  // An empty list gets a blank first entry, so adding one value to it leaves two items: the blank
  // and the value.
  if (items.empty()) items.push_back(std::string());
  if (!value.empty()) items.push_back(StrProperCase(value));
  const std::string& target = isDropDown_ ? Combo : Field;
  if (!target.empty()) PageSetItems(target, items);
  return -1;
}

void TField::EndUpdate() {
  updating_ = false;
  UpdateVisibility();
}

bool TField::CanFocus() const {
  if (isDropDown_ && !Combo.empty()) return PageCanFocus(Combo);
  return Editable(Field) && PageCanFocus(Field);
}

void TField::SetFocus() const {
  if (!isDropDown_ && !Field.empty()) PageSetFocus(Field);
  if (isDropDown_ && !Combo.empty()) PageSetFocus(Combo);
}

int TField::IndexOf(const std::string& text) const {
  return Field.empty() ? -1 : IndexIn(PageItems(Field), text);
}

void TField::UpdateVisibility() {
  if (updating_) return;
  if (!Field.empty()) PageSetVisible(Field, visible_ && !isDropDown_);
  if (!DatePicker.empty()) PageSetVisible(DatePicker, visible_ && isDate_);
  // A disabled place shows its drop-down box even outside drop-down mode, and then the field edit
  // stays visible as well.
  if (!Combo.empty()) PageSetVisible(Combo, visible_ && (isDropDown_ || !enabled_));
}

}  // namespace drovel
