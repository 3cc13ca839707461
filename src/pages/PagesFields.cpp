/*
 * Maps option numbers to the option places of the two wine pages and fills each place from the
 * field the user chose for it. A refresh goes from option number to field name, field id, caption
 * and choice list, which together decide whether the place is a drop-down, a plain box or a date,
 * and only then is its value set. The chosen names live in OptionSlotFieldNames and the places in
 * the header's arrays, so MainFieldsCreate has to run before a refresh. Barcode checking stands
 * apart from this and works on the text alone.
 */
#include "pages/PagesFields.h"

#include "bodrel/BodrelFields.h"
#include "bodrel/RecordHelpers.h"
#include "common/FieldNames.h"
#include "common/Main.h"
#include "common/SettingsProgram.h"
#include "common/Usefull.h"
#include "mainwindow/DoMain.h"
#include "pages/PagesDisplay.h"
#include "pages/PagesGrid.h"
#include "pages/PagesView.h"

namespace drovel {

// PagesChooseOptionField joins these with commas into one list, so a name containing a comma would
// turn into two entries.
const char* const SelectableFieldIDs[29] = {
    "Actual Cost", "Bottles/Case", "Date Added", "Date Droveled", "Drink By", "Hold Until", "Modified", "Price",
    "Purchased", "Rack Name", "Rack Column", "Rack Column-Row", "Rack Column-Row List", "Rack Row",
    "Rack Row-Column", "Rack Row-Column List", "SKU", "Taste Next", "User Field 1", "User Field 2",
    "User Field 3", "User Field 4", "User Field 5", "User Field 6", "2005User Field 7", "2005User Field 8",
    "2005User Field 9", "2005User Field 10", "2005Wine Type"};

namespace {

TField NameSlot(const char* field) { return TField(field, "", ""); }
// The edit box's name goes first, although the parameters begin with prefix. For the Add Wine page
// and n = 3 the three names are "sAddWineOptionEdit3", "sAddWineOption3" and
// "AddWineDateTimePicker3".
TField OptionSlot(const std::string& prefix, const std::string& editPrefix, const std::string& pickerPrefix, int n) {
  const std::string k = std::to_string(n);
  return TField(editPrefix + k, prefix + k, pickerPrefix + k);
}

}  // namespace

void MainFieldsCreate() {
  FieldAddWineWinery = NameSlot("sAddWineWinery");
  FieldAddWineLabel = NameSlot("sAddWineLabel");
  FieldAddWineVariety = NameSlot("sAddWineVariety2015");
  FieldAddWineRegion = NameSlot("sAddWineRegion");
  for (int n = 0; n < 12; ++n)
    FieldAddWineOption[size_t(n)] = OptionSlot("sAddWineOption", "sAddWineOptionEdit", "AddWineDateTimePicker", n);
  FieldBodrelWinery = NameSlot("sFieldBodrelWinery");
  FieldBodrelLabel = NameSlot("sFieldBodrellabel");
  FieldBodrelVariety = NameSlot("sFieldBodrelvariety");
  FieldBodrelRegion = NameSlot("sFieldBodrelRegion");
  for (int n = 0; n < 12; ++n)
    FieldBodrelOption[size_t(n)] = OptionSlot("sBodrelOption", "sBodrelOptionEdit", "BodrelDateTimePicker", n);
}

void MainFieldsFree() {
  for (TField* f : {&FieldAddWineWinery, &FieldAddWineLabel, &FieldAddWineVariety, &FieldAddWineRegion,
                    &FieldBodrelWinery, &FieldBodrelLabel, &FieldBodrelVariety, &FieldBodrelRegion})
    *f = TField();
  FieldAddWineOption.fill(TField());
  FieldBodrelOption.fill(TField());
}

TField* MainBodrelOptionSlot(int n) { return n >= 0 && n < 12 ? &FieldBodrelOption[size_t(n)] : nullptr; }
TField* MainAddWineOptionSlot(int n) { return n >= 0 && n < 12 ? &FieldAddWineOption[size_t(n)] : nullptr; }
// The Add Wine page's numbers are shifted by 20, so 23 is its place 3. The gap 12..19 belongs to
// neither page and gives null, which callers test for.
TField* MainOptionSlot(int option) {
  if (option >= 0 && option <= 11) return MainBodrelOptionSlot(option);
  if (option >= 20 && option <= 31) return MainAddWineOptionSlot(option - 20);
  return nullptr;
}

std::string MainBodrelOptionLabel(int n) {
  return n >= 0 && n < 12 ? "sBodrelOption" + std::to_string(n) + "Label" : std::string();
}
std::string MainAddWineOptionLabel(int n) {
  return n >= 0 && n < 12 ? "sAddWineOption" + std::to_string(n) + "Label" : std::string();
}
std::string MainOptionLabel(int option) {
  if (option >= 0 && option <= 11) return MainBodrelOptionLabel(option);
  if (option >= 20 && option <= 31) return MainAddWineOptionLabel(option - 20);
  return std::string();
}

// Bounded by the list's present length, since the list grows only as fields are chosen; a place
// beyond its end counts as having no field.
std::string MainOptionFieldName(int option) {
  return option >= 0 && size_t(option) < OptionSlotFieldNames.size() ? OptionSlotFieldNames[size_t(option)]
                                                                     : std::string();
}

// The leading comma makes the first choice a blank one. "Date_Field" is a marker, not a choice:
// MainRefreshOptionField compares against it to switch the place to a date.
std::string MainFieldChoiceList(int field) {
  switch (field) {
    case fid::WineType:
    case fid::WineType2005:
      return ",Red,White,Blush,Sparkling,Other";
    case fid::BottlesPerCase:
      return ",1,3,6,12";
    case fid::DateAdded:
    case fid::DateDroveled:
    case fid::DrinkBy:
    case fid::HoldUntil:
    case fid::Modified:
    case fid::Purchased:
    case fid::TasteNext:
      return "Date_Field";
    default:
      break;
  }
  std::string list = PagesBodrelChoiceList(field);
  // The result is never empty, so a field without values in use still becomes a plain box rather
  // than a date.
  return list.empty() ? " ," : list;
}

bool MainBarcodeValid(const std::string& code) {
  if (code.empty()) return true;
  const size_t n = code.size();
  if (n != 8 && n != 12 && n != 13 && n != 14) return false;
  for (char c : code)
    if (c < '0' || c > '9') return false;  // a typed name never reads as a code
  int sum = 0, weight = 3;
  // Runs leftwards from the digit before the check digit with weights 3, 1, 3 and so on, which
  // suits all four lengths. For "96385074" the sum is 21+0+15+8+9+6+27 = 86, and 10 - 6 gives the
  // final 4.
  for (size_t i = n - 1; i-- > 0;) {
    sum += (code[i] - '0') * weight;
    weight = 4 - weight;
  }
  // A sum ending in 0 needs its own case, because '0' + 10 is not a digit.
  const char check = sum % 10 == 0 ? '0' : char('0' + 10 - sum % 10);
  return code[n - 1] == check;
}

// Restores a leading zero that was dropped: "36000291452" has 11 digits and fails, but
// "036000291452" passes and is returned. A code that is valid neither way comes back with just its
// spaces removed, so the result can still be invalid.
std::string MainBarcodeNormalise(const std::string& code) {
  std::string c = StrRemoveChar(code, ' ');
  if (c == "0") return std::string();
  if (!c.empty() && !MainBarcodeValid(c) && MainBarcodeValid("0" + c)) c = "0" + c;
  return c;
}

std::string MainOptionCaption(int field) {
  std::string caption = FieldCaptionByID(field);
  StrReplaceText(caption, "Row-Column", "R-C");
  StrReplaceText(caption, "Column-Row", "C-R");
  return caption;
}

// The bottle is looked up in MainBodrelRecord even when another record is passed. With no tag
// selected, or a negative answer from the lookup, bottle 0 is used.
std::string MainOptionFieldValue(TBodrel& record, int field) {
  int bottle = 0;
  if (!MainBodrelRecord.Data.SelectedTag.empty())
    bottle = std::max(0, IOBodrelBottleOfTag(std::string(), MainBodrelRecord, MainBodrelRecord.Data.SelectedTag));
  return IOBodrelGetField(std::string(), record, field, bottle);
}

// captionsInUse carries the captions already placed on the same page from call to call, so places
// must be refreshed in page order for the first one to stay editable.
void MainRefreshOptionField(TBodrel& record, int option, TStrList& captionsInUse) {
  TField* slot = MainOptionSlot(option);
  if (!slot) return;
  slot->BeginUpdate();
  const std::string name = MainOptionFieldName(option);
  const int field = FieldIDByName(name);
  const std::string caption = field >= 0 ? MainOptionCaption(field) : std::string();
  PageSetText(MainOptionLabel(option), caption);
  const std::string catalogue = FieldNameByID(field);
  const bool dropDown = StrContainsText("User Field", catalogue) || field == fid::BottlesPerCase;
  const std::string choices = field >= 0 ? MainFieldChoiceList(field) : std::string(" ,");
  if (dropDown || (choices != "Date_Field" && !choices.empty())) {
    slot->SetIsDate(false);
    // Other fields, such as the rack row, also get their choices below but are not marked as
    // drop-downs.
    slot->SetIsDropDown(dropDown || field == fid::WineType || field == fid::WineType2005 || field == fid::RackName);
    slot->SetCsv(choices);
  } else {
    slot->SetIsDropDown(false);
    slot->SetIsDate(true);
    slot->SetCsv(std::string());
  }
  std::string value;
  // The type is shown from the record's type bits rather than through MainOptionFieldValue, and an
  // unknown type shows as blank.
  if (field == fid::WineType || field == fid::WineType2005) {
    value = IOBodrelTypeName(std::string(), record.Wine.TypeBits);
    if (value == "?") value.clear();
  } else if (field >= 0) {
    value = MainOptionFieldValue(record, field);
  }
  slot->SetText(value);
  bool inUse = false;
  for (const std::string& c : captionsInUse) inUse = inUse || c == caption;
  // Places without a field share the empty caption, so they count as repeats of one another too.
  slot->SetEnabled(!inUse);  // a field shown twice on a page is edited in its first place only
  slot->SetIsDate(choices == "Date_Field");
  captionsInUse.push_back(caption);
  PageSetHint(MainOptionLabel(option), "Select which Field to display");
  slot->SetComboHint("Selectable Field");
  slot->SetDatePickerHint("Select a date");
  slot->EndUpdate();
}

// Starts from an empty list, so the place is enabled whatever the page's other places show.
void MainRefreshOptionField(TBodrel& record, int option) {
  TStrList none;
  MainRefreshOptionField(record, option, none);
}

// The lock is held because filling the places would otherwise count as user changes in
// PagesControlChanged. The list is emptied between the pages, so a field may be editable once on
// each.
void MainRefreshOptionFields() {
  TMainLockScope lock(MainUpdateLock);
  TStrList inUse;
  for (int i = 0; i <= 11; ++i) MainRefreshOptionField(MainBodrelRecord, i, inUse);
  MainBodrelRememberOptions();
  inUse.clear();
  for (int i = 20; i <= 31; ++i) MainRefreshOptionField(MainAddWineRecord, i, inUse);
  const std::string notes1 = FieldCaptionByID(fid::UserNotes1), notes2 = FieldCaptionByID(fid::UserNotes2);
  PageSetTabCaption("BodrelNotes1TabSheet", notes1);
  PageSetTabCaption("AddWineNotes1Tabsheet", notes1);
  PageSetTabCaption("BodrelNotes2TabSheet", notes2);
  PageSetTabCaption("AddWineNotes2Tabsheet", notes2);
  PageSetText("LabelAddwineMerit", RatingOrMerit);
  PageSetText("LabelCellMerit", RatingOrMerit);
}

void PagesChooseOptionField(int option) {
  TField* slot = MainOptionSlot(option);
  if (!slot) return;
  std::string list;
  for (const char* f : SelectableFieldIDs) list += std::string(",") + f;
  const std::string chosen = PagePickField(MainOptionFieldName(option), list, "Select Field To Display");
  if (!chosen.empty()) {
    // Choosing for option 23 needs at least 24 entries; those added in between are blank and read
    // as no field.
    if (OptionSlotFieldNames.size() <= size_t(option)) OptionSlotFieldNames.resize(size_t(option) + 1);
    OptionSlotFieldNames[size_t(option)] = chosen;
  }
  // Refreshes every place, not just this one, since the choice can create or end a repeat
  // elsewhere on the page.
  MainRefreshOptionFields();
  if (option <= 11 && slot->CanFocus()) slot->SetFocus();
}

}  // namespace drovel
