/*
 * Fills, shows and stores the preferences dialog through PrefImage, an in-memory copy of the
 * form's controls. Opening it resets the image, loads it from the settings globals and hands over
 * to PrefView.ShowModal; an OK copies the image back, then refreshes the main display. Button and
 * edit handlers work on the same image, and some, such as colours, passwords and defaults, also
 * change settings at once without waiting for OK. MainUpdateLock is held while values are moved in
 * bulk so that change handlers stand aside, and PrefDialogCount keeps a second dialog from opening
 * over the first. The store steps run in a fixed order because later ones use what earlier ones
 * have just written.
 */
#include "mainwindow/DoPrefDialog.h"

#include <algorithm>

#include "bodrel/BodrelFiles.h"
#include "bodrel/BodrelIO.h"
#include "bodrel/BodrelSave.h"
#include "bodrel/Maturity.h"
#include "bodrel/RecordHelpers.h"
#include "common/Countries.h"
#include "common/Csv.h"
#include "common/DoConfirm.h"
#include "common/DoPref.h"
#include "common/DrovelTypes.h"
#include "common/FieldNames.h"
#include "common/IniFile.h"
#include "common/Logger.h"
#include "common/Main.h"
#include "common/Neighbours.h"
#include "common/OnlineSlots.h"
#include "common/PagesSlots.h"
#include "common/RacksSlots.h"
#include "common/ReportsSlots.h"
#include "common/RulesSlots.h"
#include "common/SettingsBodrel.h"
#include "common/SettingsPrinting.h"
#include "common/SettingsProgram.h"
#include "common/SettingsRacks.h"
#include "common/SettingsReference.h"
#include "common/SettingsWindow.h"
#include "common/SystemPath.h"
#include "common/TextFiles.h"
#include "common/Usefull.h"
#include "common/Utils.h"
#include "mainwindow/DoMain.h"
#include "mainwindow/MainEvents.h"

namespace drovel {

namespace {

const std::string Yes = "Y", No = "N";
TPrefImage& I = PrefImage;

std::string YN(bool b) { return b ? Yes : No; }

// A combo's selection by its text (ignoring case); -1 when not an item.
void SelectText(TPrefControl& c, const std::string& text) {
  // Cleared first, so that a text with no match leaves the combo with no selection instead of the
  // previous one.
  c.Index = -1;
  for (size_t i = 0; i < c.Items.size(); ++i) {
    if (StrSameText(c.Items[i], text)) {
      c.Index = int(i);
      break;
    }
  }
  // The text takes the item's own spelling, so selecting "left" shows "Left". With no match it
  // becomes blank, which is why callers that must keep an unlisted value write Text again after
  // SetItems.
  c.Text = c.Index >= 0 ? c.Items[size_t(c.Index)] : std::string();
}

// Replaces the whole list before selecting, because the old index means nothing in the new items.
void SetItems(TPrefControl& c, const TStrList& items, const std::string& selected) {
  c.Items = items;
  SelectText(c, selected);
}

// The combo's text as the form shows it: the selected item.
std::string ComboValue(TPrefControl& c) {
  // The bounds check guards against an index left over from a longer list. Without a selection the
  // free text counts, so a stored name that is not in the list survives a trip through the dialog.
  if (c.Index >= 0 && size_t(c.Index) < c.Items.size()) return c.Items[size_t(c.Index)];
  return c.Text;
}

std::string StripE(const std::string& text) { return StrStripLeadingE(text); }

}  // namespace

// Returns the chosen file's name; the callers here take an empty result as no choice made and keep
// what they had.
std::string PrefChooseFile(const std::string& title, const std::string& folder, const std::string& extension,
                           const std::string& filter, bool formsOwnDialog) {
  TMainFileDialog dialog;
  dialog.Title = title;
  dialog.Folder = folder;
  dialog.OpenDialog = formsOwnDialog;
  dialog.DefaultExt = extension;
  dialog.Filter = filter;
  return MainFileDialog(dialog).File;
}

// ---- The check box tables

bool PrefTicked(TPrefTick tick, const std::string& setting) {
  // The three kinds differ mostly in how they read a blank setting: NotN ticks the box for it,
  // YesNo and IsY do not. "Y1" ticks a YesNo or NotN box but not an IsY box.
  switch (tick) {
    case TPrefTick::YesNo: return setting == "Y" || setting == "Y1";
    case TPrefTick::NotN: return setting != "N";
    case TPrefTick::IsY: return setting == "Y";
  }
  return false;
}

// Ties each check box to the setting string behind it. The rows hold pointers to the globals, so
// the table is built once and still reads current values. Shared rows are moved by
// PrefTransferCheckBoxes, the others by FillNotSharedChecks and StoreNotSharedChecks, so a row's
// last field decides which path carries it.
const std::vector<TPrefCheckRow>& PrefCheckRows() {
  using T = TPrefTick;
  static const std::vector<TPrefCheckRow> rows = {
      {"ChkPrefAltReference", &AlternateBodrelEnabled, T::YesNo, true},
      {"ChkPrefCopyBarcodeToSKU", &CopyBarcodeToSKU, T::YesNo, true},
      {"ChkPrefAddwinesClearAllFieldsOnEntry", &AutoClearAddWineFieldsOnEntry, T::YesNo, true},
      {"ChkPrefAddwinesClearAllFieldsAfterAdd", &AutoClearAddWineFields, T::YesNo, true},
      {"PrefAddwineAutosize", &AutosizeAddWineColumns, T::YesNo, true},
      {"PrefAddWineAutosizeOnStartUp", &AutosizeAddWineColumnsOnStartup, T::YesNo, true},
      {"ChkPrefBodrelClearAllFields", &AutoClearBodrelFieldsOnEntry, T::YesNo, true},
      {"ChkPrefBodrelClearAfterModify", &AutoClearBodrelFieldsAfterModify, T::YesNo, true},
      {"ChkPrefBodrelClearAfterDrovel", &AutoClearBodrelFieldsAfterDrovel, T::YesNo, true},
      {"PrefBodrelAutosize", &AutosizeBodrelColumns, T::YesNo, true},
      {"PrefBodrelAutosizeOnStartUp", &AutosizeBodrelColumnsOnStartup, T::YesNo, true},
      {"ChkPrefBodrelSendWineInfo", &ContributeWineNames, T::YesNo, true},
      {"ChkPrefBodrelAutoBackup", &AutoBackupBodrel, T::YesNo, true},
      {"ChkPrefBodrelAutoBackupOnClose", &AutoBackupBodrelOnClose, T::YesNo, true},
      {"ChkPrefBodrelShowValueAfterClear", &BodrelShowValue, T::NotN, false},
      {"ChkPrefBodrelHideZeroStockAfterClear", &BodrelHideZeroStock, T::NotN, false},
      {"ChkPrefBodrelSelectPartialTagNumber", &SelectPartiallyEnteredTags, T::IsY, false},
      {"ChkPrefAutoSaveBodrel", &BodrelAutosaveEnabled, T::NotN, false},
      {"CheckBoxPrefRackShowWineName", &RackShowWineNames, T::NotN, false},
      {"CheckBoxPrefRackShowHint", &RackShowHint, T::NotN, false},
      {"CheckBoxPrefRackDualView", &RackDualView, T::IsY, false},
  };
  return rows;
}

// The number is the slot in a print options array and the last field picks the array: true for
// BodrelPrintOptions, false for GuidePrintOptions. Slots 26 and 27 therefore appear twice, once
// for each array.
const std::vector<TPrefFlagRow>& PrefFlagRows() {
  static const std::vector<TPrefFlagRow> rows = {
      {"ChkPrefRefVintage", 0, false},        {"ChkPrefRefBestAt", 1, false},
      {"ChkPrefRefVR", 2, false},             {"ChkPrefRefValue", 3, false},
      {"ChkPrefRefWinery", 4, false},         {"ChkPrefRefLabel", 5, false},
      {"ChkPrefRefVariety", 6, false},        {"ChkPrefRefWineNotes", 15, false},
      {"ChkPrefRefWineryDetails", 19, false}, {"ChkPrefWordWrap", 26, false},
      {"ChkPrefRefShadeAltLine", 27, false},  {"ChkPrefBodrelWordWrap", 26, true},
      {"ChkPrefBodrelShadeAltLine", 27, true},
  };
  return rows;
}

// One routine serves both directions, so that loading and storing walk the same tables and cannot
// drift apart. ToDialog reads settings into the image; the other direction writes them back.
void PrefTransferCheckBoxes(TPrefDirection direction) {
  TMainLockScope lock(MainUpdateLock);
  const bool toDialog = direction == TPrefDirection::ToDialog;
  for (const TPrefFlagRow& row : PrefFlagRows()) {
    TPrintOptions& options = row.Bodrel ? BodrelPrintOptions : GuidePrintOptions;
    if (toDialog) I[row.Control].Checked = options[size_t(row.Flag)] != 0;
    else options[size_t(row.Flag)] = I[row.Control].Checked ? 1 : 0;
  }
  // Keeps the separate word wrap flag equal to slot 26 in either direction; when storing, it must
  // follow the loop above, which has just rewritten that slot.
  BodrelPrintWordWrap = BodrelPrintOptions[26] != 0;
  for (const TPrefCheckRow& row : PrefCheckRows()) {
    if (!row.Shared) continue;
    if (toDialog) I[row.Control].Checked = PrefTicked(row.Tick, *row.Setting);
    else *row.Setting = YN(I[row.Control].Checked);
  }
  if (toDialog) {
    I["sPrefRefVintagesPerWine"].Text = StrFromInt(GuidePrintOptions[PrintVintagesSlot]);
    // BackupNewFileDaily packs two values as comma-separated text: "Y,5" means the box is ticked
    // and the spin box shows 5.
    I["ChkPrefNewFileEveryDay"].Checked = StrCsvGetItem(0, BackupNewFileDaily) == Yes;
    std::string keep = StrCsvGetItem(1, BackupNewFileDaily);
    // A missing count, or one that reads as 0, is shown as 5, and is then stored as 5 unless the
    // user changes it.
    if (StrToIntClamped(keep) == 0) keep = "5";
    I["SpinKeepDailyBackups"].Text = keep;
    MainGridFontSize();
  } else {
    GuidePrintOptions[PrintVintagesSlot] = StrToIntClamped(I["sPrefRefVintagesPerWine"].Text);
    // Rebuilds the pair in the same order that the loading branch splits it: the flag first, then
    // the count.
    BackupNewFileDaily = YN(I["ChkPrefNewFileEveryDay"].Checked) + "," + I["SpinKeepDailyBackups"].Text;
  }
}

// ---- User fields

void PrefUserFieldGridsToDialog() {
  while (UserFieldCaptions.size() < size_t(UserFieldCaptionCount)) UserFieldCaptions.emplace_back();
  while (UserFieldDefaults.size() < size_t(UserFieldCaptionCount)) UserFieldDefaults.emplace_back();
  TPrefControl& fields = I["PrefUserfieldGrid"];
  // Row 0 is the heading, so ten fields need eleven rows. Row n shows the caption and default at
  // index n - 1.
  fields.Cells.assign(11, TStrList(3));
  fields.Cells[0] = {"", "Field Name", "Default Value"};
  for (int n = 1; n <= 10; ++n) {
    fields.Cells[size_t(n)] = {StrFromInt(n), UserFieldCaptions[size_t(n - 1)], UserFieldDefaults[size_t(n - 1)]};
  }
  TPrefControl& notes = I["PrefUsernotesGrid"];
  notes.Cells.assign(3, TStrList(2));
  notes.Cells[0] = {"", "Notes Name"};
  // The two notes names follow the ten field names in the same caption list: row 1 is index 10 and
  // row 2 is index 11.
  for (int n = 1; n <= 2; ++n) notes.Cells[size_t(n)] = {StrFromInt(n), UserFieldCaptions[size_t(9 + n)]};
}

namespace {

// Cell points straight into a grid of the image, so a corrected name can be written back in place.
// The pointer holds good just until that grid's rows are assigned again.
struct TUserName {
  std::string* Cell;
  std::string Kind;
  int Number;
};

std::vector<TUserName> UserNameCells() {
  std::vector<TUserName> names;
  TPrefControl& fields = I["PrefUserfieldGrid"];
  TPrefControl& notes = I["PrefUsernotesGrid"];
  // Grids that were not filled yet are filled now, before the pointers are taken: the indexing
  // below needs 11 and 3 rows, and a later refill would leave the pointers dangling.
  if (fields.Cells.size() < 11 || notes.Cells.size() < 3) PrefUserFieldGridsToDialog();
  for (int n = 1; n <= 10; ++n) names.push_back({&fields.Cells[size_t(n)][1], "Field", n});
  for (int n = 1; n <= 2; ++n) names.push_back({&notes.Cells[size_t(n)][1], "Notes", n});
  return names;
}

}  // namespace

// Works in two passes: the first looks for duplicates among all twelve names, the second mends
// blanks and clashes with other fields. It returns false even after mending a name, so the dialog
// stays open and the user can see the change.
bool PrefCheckUserFieldNames() {
  bool canClose = true;
  std::string message;
  std::vector<TUserName> cells = UserNameCells();
  TStrList names;
  for (const TUserName& cell : cells) {
    // Names are compared in proper case, but the cell itself is rewritten later just when its name
    // had to be mended.
    const std::string name = StrProperCase(*cell.Cell);
    // A blank name is mended below, never taken for a duplicate of another.
    if (!StrTrim(name).empty()) {
      for (const std::string& earlier : names) {
        if (StrSameText(earlier, name)) {
          message = *cell.Cell + " is duplicated - Each user field must have a unique name";
          canClose = false;
        }
      }
    }
    // Blank names are added too, so that names[k] and cells[k] stay in step for the second pass.
    names.push_back(name);
  }
  // Skipped entirely once a duplicate was found. Mending a name clears canClose and so ends the
  // loop, which means one call mends one name: two blanks take two tries before the check passes.
  for (size_t k = 0; canClose && k < names.size(); ++k) {
    const TUserName& cell = cells[k];
    // Gives the default name of the position, for instance "User Field 3" or "User Notes 1".
    const std::string slot = "User " + cell.Kind + " " + StrFromInt(cell.Number);
    std::string& name = names[k];
    if (StrTrim(name).empty()) {
      name = slot;
      message = "You cannot have a blank name for " + slot + "\r\nWe have changed it to a default setting to avoid the problem";
    } else {
      const int id = FieldIDByExactName(name);
      // A name that leads back to this slot's own field is no clash, so keeping the default name
      // is allowed. A negative id means that no field has the name.
      if (id >= 0 && id != FieldIDByName(slot)) {
        name += ".";
        message = "The name you have chosen for " + slot + " conflicts with a pre-defined fieldname\r\n\r\n" +
                  "We have added a full stop to the name you have entered for " + slot + " to avoid the problem";
      }
    }
    if (!message.empty()) {
      *cell.Cell = name;
      canClose = false;
    }
  }
  if (!message.empty()) ConfirmOKText(message);
  return canClose;
}

// ---- Fill

namespace {

void FillColourCells() {
  I["PrefAddWineBGColor"].Color = ReferenceColor;
  // Runs before the remaining colours are read, so their cells show the values as they stand after
  // it.
  IniAdjustColors();
  I["PrefAltBodrelBGColor"].Color = AlternateBodrelColor;
  I["PrefBodrelBGColor"].Color = BodrelColor;
  I["PrefRackUnavailableColor"].Color = RackUnavailableColor;
  I["PrefRackHighlitColor"].Color = RackHighlitColor;
}

void FillNotSharedChecks() {
  for (const TPrefCheckRow& row : PrefCheckRows()) {
    if (!row.Shared) I[row.Control].Checked = PrefTicked(row.Tick, *row.Setting);
  }
  I["ChkPrefBodrelShowValueAfterClear"].Visible = true;
  I["ChkPrefBodrelSelectPartialTagNumber"].Visible = true;
}

void FillBodrelPage() {
  I["ChkPrefBodrelRegionCountry"].Checked = RegionFormat == "C";
  // A blank setting is replaced by 99999 in the setting itself, the same figure
  // PrefDialogToSettings uses as its upper limit.
  if (HideDecimalsAbove.empty()) HideDecimalsAbove = "99999";
  I["sPrefHideDecimalsAbove"].Text = StrFromInt(StrToIntClamped(HideDecimalsAbove));
  I["sPrefWineHtmlTemplate"].Text = HtmlWineTemplate;
  // A blank choice becomes Yes here, before PrefTransferCheckBoxes reads the setting for its check
  // box; in the other order the box would come up unticked.
  if (ContributeWineNames.empty()) ContributeWineNames = Yes;
}

// Suggests the tag to print next: the lowest one in the bodrel that lies above PreviousPrintedTag.
// With 000120 printed last and tags 000118, 000125 and 000123 present, the answer is 000123. Blank
// when nothing has been printed yet.
std::string NextTagToPrint() {
  if (PreviousPrintedTag.empty()) return std::string();
  // The first bottle tag above the last one printed.
  std::string best;
  for (const std::string& tag : CallUpOr(RacksSlots.BodrelTagListItems, TStrList())) {
    if (tag.empty() || tag <= PreviousPrintedTag) continue;
    if (best.empty() || tag < best) best = tag;
  }
  if (!best.empty()) return best;
  // With no higher tag in the list the suggestion is simply the next number, so 125 leads to 126.
  return StrFromIntOrBlank(StrToIntClamped(PreviousPrintedTag) + 1);
}

TStrList RackNames() {
  // The returned text is not used; the call is made so that the rack definitions are loaded before
  // TagRackNames is read.
  const std::string lines = CallUpOr(RacksSlots.DoTagLoadRackDefinitions, std::string());
  (void)lines;
  return TagRackNames;
}

void FillRacksPage() {
  if (TagEnable.empty()) TagEnable = " ";
  I["ChkPrefTagEnable"].Checked = PrefTagsEnabled();
  I["ChkPrefTagAuto"].Checked = PrefTagAutoAllocate();
  I["ChkPrefTag1Bottle"].Checked = PrefTagPerBottle();
  I["ChkPrefTag1Record"].Checked = !PrefTagPerBottle();
  I["PrefsNextTag"].Text = TagNext;
  I["PrefsLastTag"].Text = TagLast;
  I["PrefsNextTagToPrint"].Text = NextTagToPrint();
  // A blank setting becomes "YL": automatic allocation on, starting with the left side.
  if (RackAllocation.empty()) RackAllocation = "YL";
  I["ChkPrefRackAuto"].Checked = PrefRackAutoAllocate();
  TPrefControl& side = I["PrefRackComboAuto"];
  side.Items = {"Bottom", "Left", "Top", "Right"};
  side.Index = -1;
  side.Text.clear();
  // The setting is a Y or N followed by the side, so the side's letter must sit at position 1.
  // "YL" and the longer "YLeft" that StoreRacksPage writes both select Left; a bare "N" has no
  // such letter and leaves the combo empty.
  const size_t letter = RackAllocation.find_first_of("BLTR");
  if (letter == 1) SelectText(side, std::string(1, RackAllocation[1]) == "B"   ? "Bottom"
                                    : std::string(1, RackAllocation[1]) == "L" ? "Left"
                                    : std::string(1, RackAllocation[1]) == "T" ? "Top"
                                                                               : "Right");
  const TStrList racks = RackNames();
  SetItems(I["PrefRackComboName"], racks, RackAllocationName);
  // SetItems blanks the text when the stored rack is not in the list. Writing it again keeps the
  // name, since ComboValue falls back to Text and would otherwise store a blank. The left and
  // right racks below are treated alike.
  I["PrefRackComboName"].Text = RackAllocationName;
  // Showing two racks side by side needs two racks, so the dual view box and the right-hand combo
  // are disabled with fewer.
  const bool dual = racks.size() > 1;
  I["CheckBoxPrefRackDualView"].Enabled = dual;
  SetItems(I["PrefComboRacktoShowOnTheLeft"], racks, RackLeftRack);
  I["PrefComboRacktoShowOnTheLeft"].Text = RackLeftRack;
  I["LabelRackLeft"].Visible = true;
  SetItems(I["PrefComboBoxRacktoShowOnTheRight"], racks, RackRightRack);
  I["PrefComboBoxRacktoShowOnTheRight"].Text = RackRightRack;
  I["PrefComboBoxRacktoShowOnTheRight"].Enabled = dual;
  I["LabelRackRight"].Enabled = dual;
  // Must follow the setting of ChkPrefTagEnable above, because it enables or disables the other
  // controls by that box.
  PrefTagControlsEnable();
}

// Turns a stored factor into a percentage, so 0.05 is shown as 5 percent; StoreValues divides by
// 100 on the way back. Zero is shown as blank.
std::string RatePercent(double factor) {
  return factor == 0 ? std::string() : StrFromFloatDot(factor * 100, 1);
}

void FillExchangeRates() {
  TPrefControl& grid = I["PrefGridExchangeRates"];
  grid.Cells.clear();
  grid.Cells.push_back({"Country", "Multiply by"});
  // CountryRates runs parallel to CountryNames, and country i lands in row i + 1 below the
  // heading.
  for (size_t i = 0; i < CountryNames.size(); ++i) {
    std::string rate = StrListGetItem(int(i), CountryRates);
    // A factor below 1 is a real rate; only a missing one shows as 1.
    double value = 0;
    if (!StrReadsAsFloat(rate, value) || value <= 0) rate = "1.0";
    grid.Cells.push_back({CountryNames[i], rate});
  }
}

TStrList SearchSiteNames() {
  TStrList names;
  for (const std::string& line : SearchSiteList) names.push_back(StrCsvGetItem(0, line));
  return names;
}

void FillWebSearch() {
  I["EditCustomSearchURL"].Text = CustomSearchURL;
  I["EditCustomSearchName"].Text = CustomSearchName;
  TStrList sites = SearchSiteNames();
  // The user's own site joins the list so that it can be picked as the default.
  if (!CustomSearchName.empty()) sites.push_back(CustomSearchName);
  TPrefControl& site = I["EditCustomSearchDefault"];
  SetItems(site, sites, WwwSearch);
  // A stored default that is no longer listed gives way to the first site instead of leaving the
  // combo empty.
  if (site.Index < 0 && !site.Items.empty()) SelectText(site, site.Items[0]);
  TStrList choice;
  StrCsvToList(FieldSetChoice, choice);
  TStrList fields;
  for (const std::string& f : choice) {
    // The text "2005" is cut out of a field name before it is offered; names without it pass
    // unchanged.
    if (StrFindText(f, "2005") == std::string::npos) fields.push_back(f);
    else fields.push_back(StrReplaced(f, "2005", ""));
  }
  // The digit at the end of the control's name is also the position in CustomSearchFieldNames;
  // StoreWebSearch relies on the same numbering.
  for (int n = 0; n < 5; ++n) {
    SetItems(I["EditCustomSearchField" + StrFromInt(n)], fields, StrListGetItem(n, CustomSearchFieldNames));
  }
}

}  // namespace

void PrefSettingsToDialog() {
  TMainLockScope lock(MainUpdateLock);
  // Clears the mark left by an earlier visit to the box, so that leaving it tidies the text just
  // after a fresh entry.
  PrefNextTagEdited = false;
  PrefUserFieldGridsToDialog();
  I["sPrefBackupDirectory"].Text = BackupDirectory;
  // Twelve months is the floor: a setting of 6 is shown as 12, and storing applies the same limit.
  I["sPrefMonthsOfTransactions"].Text = StrFromInt(std::max(12, MonthsOfTransactions));
  PrefValuesPageToDialog();
  FillColourCells();
  FillBodrelPage();
  FillNotSharedChecks();
  I["sPrefSaveMinutes"].Text = IOBodrelAutosaveMinutes;
  // Called directly so that BodrelAutosaveSeconds is worked out from the minutes just shown.
  DoPrefsPrefSaveMinutesChange();
  FillRacksPage();
  I["PrefVintages"].Text = StrFromIntOrNA(MaxVintages);
  I["PrefsAltReference"].Text = AlternateBodrel.substr(0, 60);
  FillExchangeRates();
  PrefPasswordLabels();
  FillWebSearch();
  TPrefControl& start = I["PrefStartupPage"];
  SetItems(start, {"Search", "Add Wine", "Bodrel"}, IniStartPage);
  for (const char* box : {"PrefsSoundAdd", "PrefsSoundDrovel"}) {
    // "Y", "N" and "-" are not file names but choices without a file, so the box shows them as
    // blank. A blank box is stored as "-".
    const std::string& sound = std::string(box) == "PrefsSoundAdd" ? SoundAddWine : SoundDrovelWine;
    I[box].Text = (sound == "Y" || sound == "N" || sound == "-") ? std::string() : sound;
  }
  SetItems(I["PrefReportMenuGroupBy"], {"Country", "Country Plus Region", "Varietal"}, ReportMenuGroupBy);
  PrefReportPageToDialog();
  // Comes after the page fills because FillBodrelPage may have put a default into a setting that
  // this transfer reads.
  PrefTransferCheckBoxes(TPrefDirection::ToDialog);
}

// ---- Store

namespace {

void StoreUserFields() {
  while (UserFieldCaptions.size() < size_t(UserFieldCaptionCount)) UserFieldCaptions.emplace_back();
  while (UserFieldDefaults.size() < size_t(UserFieldCaptionCount)) UserFieldDefaults.emplace_back();
  // Called for its side effect: it makes sure both grids have their rows, without which the
  // indexing below would run off the end.
  std::vector<TUserName> cells = UserNameCells();
  const TPrefControl& fields = I["PrefUserfieldGrid"];
  for (int n = 1; n <= 10; ++n) {
    UserFieldCaptions[size_t(n - 1)] = fields.Cells[size_t(n)][1];
    UserFieldDefaults[size_t(n - 1)] = fields.Cells[size_t(n)][2];
  }
  for (int n = 1; n <= 2; ++n) UserFieldCaptions[size_t(9 + n)] = I["PrefUsernotesGrid"].Cells[size_t(n)][1];
}

void StoreAutosave() {
  // Limits the interval to between 0 and 120 minutes, whatever was typed.
  const int minutes = std::clamp(StrToIntClamped(I["sPrefSaveMinutes"].Text), 0, 120);
  IOBodrelAutosaveMinutes = StrFromInt(minutes);
  // A smaller value is left as it is, so storing the dialog does not push the next save further
  // away. With 10 minutes set, 300 seconds stays 300 while 900 is cut to 600; 0 starts afresh at
  // 600.
  if (BodrelAutosaveSeconds == 0 || BodrelAutosaveSeconds > minutes * 60) BodrelAutosaveSeconds = minutes * 60;
}

void StoreRacksPage() {
  const std::string autoLetter = YN(I["ChkPrefTagAuto"].Checked);
  // A leading "D" marks tags as switched off while keeping the automatic choice behind it. The
  // four results are "Y", "N", "DY" and "DN", so switching tags back on brings back the earlier
  // choice.
  TagEnable = I["ChkPrefTagEnable"].Checked ? autoLetter : "D" + autoLetter;
  TagPerBottle = YN(I["ChkPrefTag1Bottle"].Checked);
  TagNext = StripE(I["PrefsNextTag"].Text);
  TagLast = StripE(StrNumericOnly(I["PrefsLastTag"].Text));
  const std::string toPrint = I["PrefsNextTagToPrint"].Text;
  // The box normally shows a suggestion worked out by NextTagToPrint. Storing it without a key
  // press would move the record of the last printed tag: with 120 printed and 125 suggested, it
  // would jump to 124.
  if (!toPrint.empty() && PrefNextTagToPrintEdited) {
    // What is kept is the last printed tag, not the next one, so typing 125 stores 124.
    PreviousPrintedTag = StrFromIntOrBlank(StrToIntClamped(StripE(toPrint)) - 1);
  }
  // Writes Y or N followed by the side's full name, such as "YLeft"; FillRacksPage needs just the
  // letter after the flag.
  RackAllocation = YN(I["ChkPrefRackAuto"].Checked) + ComboValue(I["PrefRackComboAuto"]);
  RackAllocationName = ComboValue(I["PrefRackComboName"]);
  RackLeftRack = ComboValue(I["PrefComboRacktoShowOnTheLeft"]);
  RackRightRack = ComboValue(I["PrefComboBoxRacktoShowOnTheRight"]);
}

void StoreNotSharedChecks() {
  for (const TPrefCheckRow& row : PrefCheckRows()) {
    // Writes a plain Y or N, so a blank setting that was shown as ticked turns into an explicit
    // "Y".
    if (!row.Shared) *row.Setting = YN(I[row.Control].Checked);
  }
}

void StoreBackupStep() {
  const std::string folder = I["sPrefBackupDirectory"].Text;
  if (folder == BackupDirectory) return;
  // Must run while BackupDirectory still names the old folder, so that this backup is made before
  // the switch.
  if (BodrelIsOpen) IOBodrelBackupOnClose();
  BackupDirectory = folder;
  // Puts a copy in the new folder at once if automatic backup is on. The check boxes have been
  // stored by then, so a box ticked in this same session already counts.
  if (AutoBackupBodrel == Yes && BodrelIsOpen) IOBodrelBackupToCsv("", "_Copy", " of ");
}

void StoreExchangeRates() {
  const TPrefControl& grid = I["PrefGridExchangeRates"];
  for (size_t r = 1; r < grid.Cells.size(); ++r) {
    if (grid.Cells[r].size() < 2) continue;
    for (size_t i = 0; i < CountryNames.size(); ++i) {
      // Rows are matched to countries by name and not by position, so the order of the grid's rows
      // does not matter.
      if (!StrSameText(CountryNames[i], grid.Cells[r][0])) continue;
      std::string rate = grid.Cells[r][1];
      double value = 0;
      // The same rule as in FillExchangeRates: text that is no number, zero or a negative value
      // becomes 1.0, while 0.8 is kept.
      if (!StrReadsAsFloat(rate, value) || value <= 0) rate = "1.0";
      StrListPutItem(rate, int(i), CountryRates);
    }
  }
  IniSetUserRefFilePaths();
}

void StoreValues() {
  KVLAutoEnable = I["sPrefValuationMethod"].Index == 1 ? "E" : "n";
  KVLAccountEmail = I["sPrefKVLAccountEmail"].Text;
  KVLUserId = StrReplaced(KVLAccountEmail, "@", "_");
  KVLPassword = StrTrim(I["sPrefKVLAccountPassword"].Text);
  // The boxes hold percentages and the settings hold factors, so 5 becomes 0.05.
  Valuation.Inflation = StrToFloatLenient(I["sPrefInflation"].Text) / 100;
  Valuation.Young = StrToFloatLenient(I["sPrefYoungRate"].Text) / 100;
  Valuation.Improving = StrToFloatLenient(I["sPrefImprovingRate"].Text) / 100;
  Valuation.Mature = StrToFloatLenient(I["sPrefMatureRate"].Text) / 100;
  Valuation.Aged = StrToFloatLenient(I["sPrefAgedRate"].Text) / 100;
  KVLValuesFlag = No;
  KVLImages = No;
}

void StoreWebSearch() {
  CustomSearchURL = I["EditCustomSearchURL"].Text;
  CustomSearchName = I["EditCustomSearchName"].Text;
  WwwSearch = ComboValue(I["EditCustomSearchDefault"]);
  for (int n = 0; n < 5; ++n) {
    StrListPutItem(ComboValue(I["EditCustomSearchField" + StrFromInt(n)]), n, CustomSearchFieldNames);
  }
}

void StoreReportPage() {
  ReportHeaderText = I["PrefHeaderCustomText"].Text;
  // Taken from the remembered choice and not from the image control, because that control may be
  // showing the fallback picture's name instead.
  ReportLogo = PrefChosenReportLogo;
  // ReportHeaderPlaces and PrefHeaderPlaces share their order; the same index must be used when
  // loading and storing.
  for (size_t p = 0; p < 7; ++p) ReportHeaderPlaces[p] = ComboValue(I[PrefHeaderPlaces[p]]);
  ReportFooterText = I["PrefFooterText"].Text;
  const TPrefFont& font = I.HeaderFont;
  ReportHeaderFontName = font.Name;
  ReportHeaderFontColor = I["PrefReportHeaderColor"].Color;
  ReportHeaderFontSize = StrFromIntOrBlank(font.Size);
  ReportHeaderFontBold.clear();
  ReportHeaderFontItalic.clear();
  // Only a style of exactly bold, italic or both is kept.
  if (!font.Underline && !font.StrikeOut) {
    if (font.Bold) ReportHeaderFontBold = Yes;
    if (font.Italic) ReportHeaderFontItalic = Yes;
  }
}

}  // namespace

// Copies the whole image into the settings. Besides OK, the preview button and leaving the
// valuation method box call it, so it has to work while the dialog is still open.
void PrefDialogToSettings() {
  TMainLockScope lock(MainUpdateLock);
  StoreUserFields();
  MonthsOfTransactions = std::max(12, StrToIntClamped(I["sPrefMonthsOfTransactions"].Text));
  RegionFormat = I["ChkPrefBodrelRegionCountry"].Checked ? "C" : "";
  StoreAutosave();
  StoreNotSharedChecks();
  HideDecimalsAbove = I["sPrefHideDecimalsAbove"].Text;
  if (StrToIntClamped(HideDecimalsAbove) > 99999) HideDecimalsAbove = "99999";
  HtmlWineTemplate = I["sPrefWineHtmlTemplate"].Text;
  StoreRacksPage();
  MaxVintages = StrToIntClamped(I["PrefVintages"].Text);
  // The field names are rebuilt after StoreUserFields has stored the new captions, and the grid
  // columns and option fields are brought into line after that. Run earlier, these steps would
  // still see the old captions.
  IniInitFieldNames();
  FieldNormaliseNames(BodrelGridColumns);
  CallUp(PagesSlots.MainRefreshOptionFields);
  // Has to come before StoreBackupStep, which reads AutoBackupBodrel.
  PrefTransferCheckBoxes(TPrefDirection::ToSettings);
  AlternateBodrel = I["PrefsAltReference"].Text;
  StoreBackupStep();
  IniStartPage = ComboValue(I["PrefStartupPage"]);
  // "-" stands for an empty box, and PrefSettingsToDialog turns it back into a blank.
  SoundAddWine = I["PrefsSoundAdd"].Text.empty() ? "-" : I["PrefsSoundAdd"].Text;
  SoundDrovelWine = I["PrefsSoundDrovel"].Text.empty() ? "-" : I["PrefsSoundDrovel"].Text;
  StoreExchangeRates();
  StoreValues();
  StoreWebSearch();
  ReportMenuGroupBy = ComboValue(I["PrefReportMenuGroupBy"]);
  StoreReportPage();
}

// ---- Lifecycle

bool PrefShowOptionsDialog(int page) {
  // A refusal means a dialog is already open. The count is given back on this path too, since each
  // enter here is paired with a leave.
  if (!MainLockEnter(PrefDialogCount)) {
    MainLockLeave(PrefDialogCount);
    return false;
  }
  // Starts from an empty image so that nothing from the last showing remains. The visibility
  // changes below must come after it or they would be wiped.
  I = TPrefImage();
  I["PrefAddWineAutosizeOnStartUp"].Visible = false;
  PrefNextTagToPrintEdited = false;
  I["LabelNextTagToPrint"].Visible = true;
  I["PrefsNextTagToPrint"].Visible = true;
  PrefSettingsToDialog();
  // Page 1 opens the racks and 2 the reports; other numbers open the Add Wine page.
  I.ActivePage = page == 1 ? PrefPageRacks : page == 2 ? PrefPageReports : PrefPageAddWine;
  // Daily backup files make sense just when one of the two backup boxes can be used, so this box
  // follows them.
  I["ChkPrefNewFileEveryDay"].Enabled =
      I["ChkPrefBodrelAutoBackup"].Enabled || I["ChkPrefBodrelAutoBackupOnClose"].Enabled;
  // With no form attached to ShowModal the result is false, the same as a cancelled dialog, and
  // the settings are not stored from the image.
  const bool ok = PrefView.ShowModal && PrefView.ShowModal();
  if (ok) {
    PrefDialogToSettings();
    MainRequestDisplay();
    IOBodrelShowBodrelName();
  }
  MainLockLeave(PrefDialogCount);
  return ok;
}

// ---- Defaults buttons

void DoPrefButnPrefBodrelDispDefaultsClick() {
  BodrelColor = 16777215;
  // Uses the form's colour for disabled text, or a mid grey when no form supplies one.
  RackLocationColor = PrefView.DisabledTextColor ? PrefView.DisabledTextColor() : 0x808080;
  RackUnavailableColor = 15780518;
  IniAdjustColors();
  I["PrefBodrelBGColor"].Color = BodrelColor;
  ContributeWineNames = Yes;
  BodrelHideZeroStock = No;
  I["sPrefHideDecimalsAbove"].Text = "99999";
  HideDecimalsAbove = "99999";
  // Blank means opposite things for these two settings: the value box is a NotN row and comes up
  // ticked, while the partial tag box below is an IsY row and comes up unticked.
  BodrelShowValue.clear();
  SelectPartiallyEnteredTags.clear();
  IniDefaultBodrelColumns();
  PrefResetBodrelPrintOptions();
  IniBackupDefaults();
  PrefTransferCheckBoxes(TPrefDirection::ToDialog);
  // Refills the whole image and not just this page, so the dialog shows the settings as they stand
  // after the reset.
  PrefSettingsToDialog();
  MainRequestDisplayIfFree();
}

void DoPrefBtnPrefAddWineDefaultsClick() {
  ReferenceColor = 16777215;
  AlternateBodrelColor = 16777215;
  AlternateBodrelEnabled.clear();
  CopyBarcodeToSKU.clear();
  AlternateBodrel.clear();
  TagEnable = No;
  TagPerBottle = No;
  AutoClearAddWineFields = Yes;
  MaxVintages = 1;
  PrefResetGuidePrintOptions();
  PrefTransferCheckBoxes(TPrefDirection::ToDialog);
  PrefSettingsToDialog();
}

void DoPrefBitBtn1Click() {
  IniValuationDefaults();
  PrefValuesPageToDialog();
}

void DoPrefBtnDefaultUserNamesClick() {
  IniDefaultUserFieldCaptions();
  PrefUserFieldGridsToDialog();
}

// ---- Passwords

namespace {

// The texts and message numbers that set one password button apart from another. The buttons fill
// it by position, so the four numbers must stay in the order wrong, removed, applied, changed.
struct TPasswordButton {
  std::string Kind;
  std::string CurrentPrompt;
  std::string NewPrompt;
  int Wrong, Removed, Applied, Changed;
};

// Signs alone would hash to no password at all.
bool SettingPasswordAcceptable(const std::string& typed) {
  if (IniPasswordAcceptable(typed)) return true;
  ConfirmMsg(0, IniPasswordRefusal);
  return false;
}

bool WebBodrelRefused(const std::string& kind) {
  // A bodrel that already has an access password is let through whatever its name, so that the
  // password can still be changed or removed.
  if (!BodrelAccessPassword.empty()) return false;
  // A web bodrel is told by its file name; a folder named "www." is not one.
  if (StrFindText(StrLowerCase(FileNameOnly(OpenBodrelFile)), "www.") == std::string::npos) return false;
  ConfirmOKText(StrReplaced("You cannot apply ~~ protection to web bodrels", "~~", kind));
  return true;
}

std::string AskPassword(const std::string& prompt) {
  return ConfirmPasswordBox("Password Entry", prompt, "");
}

// With no bodrel open, the prompts name BodrelFileName instead.
std::string BodrelName() { return IOBodrelFileWithExt(OpenBodrelFile.empty() ? BodrelFileName : OpenBodrelFile); }

// The steps every password button takes: current is the stored form, set
// stores a typed password (false: refused, nothing changed). Storage's
// setters flag the bodrel as changed themselves.
void RunPasswordButton(const TPasswordButton& b, const std::string& current,
                       const std::function<bool(const std::string& typed)>& set) {
  if (WebBodrelRefused(b.Kind)) {
    PrefPasswordLabels();
    MainRefreshButtons();
    return;
  }
  // Noted before set runs: current is a reference to the very setting that set changes, so
  // afterwards it could no longer tell a first password from a replaced one.
  const bool hadOne = !current.empty();
  if (hadOne) {
    const std::string entered = AskPassword(b.CurrentPrompt);
    // The old password has to match before a new one is asked for; a wrong entry ends the steps
    // with nothing changed.
    if (!IniPasswordMatches(current, entered)) {
      ConfirmMsg(b.Wrong, "");
      PrefPasswordLabels();
      MainRefreshButtons();
      return;
    }
  }
  const std::string typed = AskPassword(b.NewPrompt);
  // A refused password (signs alone) leaves the old one in place.
  if (set(typed)) {
    // Letters and digits are what count. A blank entry reports a removal, a first password is
    // reported as applied, and one that replaces another as changed.
    const bool nowSet = !StrAlphanumericOnly(typed).empty();
    ConfirmMsg(!nowSet ? b.Removed : hadOne ? b.Changed : b.Applied, "");
  }
  PrefPasswordLabels();
  MainRefreshButtons();
}

}  // namespace

void PrefPasswordLabels() {
  I["LabelPrefBodrelAccessPasswordEnabled"].Visible = !BodrelAccessPassword.empty();
  I["LabelPrefGlobalPasswordEnabled"].Visible = !GlobalReadOnlyPassword.empty();
  I["LabelPrefBodrelPasswordEnabled"].Visible = !BodrelReadOnlyPassword.empty();
  I["LabelPrefRecordDeletePasswordEnabled"].Visible = !RecordDeletionPassword.empty();
}

void DoPrefBodrelAccessPasswordBtnClick() {
  const std::string name = BodrelName();
  RunPasswordButton({"Bodrel Access", "Please enter the current password for Bodrel Access protection of " + name,
                     "Please enter the new Bodrel Access password for " + name, 64, 61, 62, 63},
                    BodrelAccessPassword, IOBodrelSetAccessPassword);
}

void DoPrefPasswordBtnClick() {
  RunPasswordButton({"Global Read Only", "Please enter the current password",
                     "Please enter the new Read-Only-Mode password\r\n\r\n ... or leave blank to turn off Read-Only-Mode",
                     54, 51, 52, 53},
                    GlobalReadOnlyPassword, [](const std::string& typed) {
                      if (!SettingPasswordAcceptable(typed)) return false;
                      // The setting keeps a hash and not the typed text, and IniPasswordMatches
                      // later compares an entry with that stored form.
                      GlobalReadOnlyPassword = IniPasswordHash(typed);
                      // The bodrels of this run stay writable.
                      EnteredGlobalPassword = StrAlphanumericOnly(typed);
                      return true;
                    });
}

void DoPrefBodrelPasswordBtnClick() {
  const std::string name = BodrelName();
  RunPasswordButton({"Read Only", "Please enter the current password for Read-Only protection of " + name,
                     "Please enter the new Read-Only password for " + name +
                         "\r\n       (or leave blank to remove Read-Only protection)",
                     59, 56, 57, 58},
                    BodrelReadOnlyPassword, IOBodrelSetReadOnlyPassword);
}

void DoPrefRecordDeletePasswordBtnClick() {
  RunPasswordButton({"Record Deletion", "Please enter the current password for Record Deletion",
                     "Please enter the new password for Record-Deletion\r\n"
                     "or leave blank to remove Record-Deletion protection",
                     54, 51, 53, 53},
                    RecordDeletionPassword, [](const std::string& typed) {
                      if (!SettingPasswordAcceptable(typed)) return false;
                      RecordDeletionPassword = IniPasswordHash(typed);
                      // Set by hand because this password is assigned directly and not through one
                      // of the storage setters, which flag the change themselves.
                      BodrelChanged = true;
                      return true;
                    });
}

// ---- Reports page

void PrefReportPageToDialog() {
  // The choice is held apart from ReportLogo so that picking another logo changes the setting just
  // when the dialog is stored.
  PrefChosenReportLogo = ReportLogo;
  for (size_t p = 0; p < 7; ++p) SetItems(I[PrefHeaderPlaces[p]], PrefHeaderItems, ReportHeaderPlaces[p]);
  I["PrefHeaderCustomText"].Text = ReportHeaderText;
  TPrefFont& font = I.HeaderFont;
  font.Size = StrToIntClamped(ReportHeaderFontSize);
  I["PrefReportHeaderColor"].Color = ReportHeaderFontColor;
  if (!ReportHeaderFontName.empty()) font.Name = ReportHeaderFontName;
  // A stored colour of 1 leaves the font with the colour it already has, though the colour cell
  // still shows the stored number.
  if (ReportHeaderFontColor != 1) font.Color = ReportHeaderFontColor;
  font.Bold = ReportHeaderFontBold == Yes;
  font.Italic = ReportHeaderFontItalic == Yes;
  font.Underline = font.StrikeOut = false;
  I["PrefFooterText"].Text = ReportFooterText;
  // Needs the combos and the font size filled in first, since both decide which places are open.
  PrefHeaderLayoutRules();
  PrefShowReportLogo(PrefChosenReportLogo);
}

// From size 15 up, custom text in one header place also claims the place below it in the same
// column. With "Custom Text" at top centre, the middle centre place is disabled and emptied; top
// right does the same to middle right, and the middle places to the bottom ones.
void PrefHeaderLayoutRules() {
  const char* dependent[4] = {"PrefHeaderMidCentre", "PrefHeaderMidRight", "PrefHeaderBottomCentre",
                              "PrefHeaderBottomRight"};
  // Smaller text fits on its own line, so all four places are opened again. A place that was
  // emptied earlier stays empty until the user picks something.
  if (I.HeaderFont.Size < 15) {
    for (const char* place : dependent) I[place].Enabled = true;
    return;
  }
  auto shows = [](const char* place) { return StrSameText(ComboValue(I[place]), "Custom Text"); };
  I["PrefHeaderMidCentre"].Enabled = !shows("PrefHeaderTopCentre");
  I["PrefHeaderMidRight"].Enabled = !shows("PrefHeaderTopRight");
  I["PrefHeaderBottomCentre"].Enabled = !shows("PrefHeaderMidCentre");
  I["PrefHeaderBottomRight"].Enabled = !shows("PrefHeaderMidRight");
  for (const char* place : dependent) {
    if (!I[place].Enabled) SelectText(I[place], "");
  }
}

void PrefShowReportLogo(const std::string& file) {
  I["PrefReportLogoImage"].Text = file;
  // Without a form to draw on, the file name in the image is all there is to update.
  if (!PrefView.ShowLogo) return;
  const bool html = StrSameText(FileNameExt(file), ".htm") || StrSameText(FileNameExt(file), ".html");
  // The tests run in order, so the form is asked to draw just a file that exists and is not HTML.
  // If any of them fails the default picture is shown, but PrefChosenReportLogo keeps the user's
  // choice and that is what gets stored.
  if (file.empty() || html || !FileExists(file) || !PrefView.ShowLogo(file)) {
    I["PrefReportLogoImage"].Text = ImagesFolder + "Droveled.png";
    PrefView.ShowLogo(ImagesFolder + "Droveled.png");
  }
}

void DoPrefPrefHeaderTextChange() {
  // While the image is being filled the combos are half set; PrefReportPageToDialog applies the
  // rules itself once they are complete.
  if (MainUpdateLock > 0) return;
  PrefHeaderLayoutRules();
}

void DoPrefPrefReportLogoImageClick() {
  const std::string file = PrefChooseFile(
      "Select Logo", ImagesFolder, "*.jpg",
      "JPEG Pictures (*.jpg, *.jpeg)|*.jpg;*.jpeg|All Pictures (*.bmp,*.gif,*.jpg,*.png)|*.bmp;*.gif;*.jpg;*.jpeg;*.png|"
      "All Files (*.*)|*.*",
      true);
  if (file.empty()) return;
  PrefChosenReportLogo = file;
  PrefShowReportLogo(PrefChosenReportLogo);
}

void DoPrefButton1Click(const TPrefFont& chosen) {
  I.HeaderFont = chosen;
  // Header text is kept between 8 and 36, so a choice of 72 becomes 36. The layout rules run next
  // because the size decides which places are open.
  I.HeaderFont.Size = std::clamp(chosen.Size, 8, 36);
  PrefHeaderLayoutRules();
}

void DoPrefPrefReportHeaderColorClick() {
  const int colour = MainPrefColorDialog(I["PrefReportHeaderColor"].Color);
  I["PrefReportHeaderColor"].Color = colour;
  I.HeaderFont.Color = colour;
}

void DoPrefButtonDefaultReportHeaderClick() {
  PrefReportHeaderDefaults();
  PrefReportPageToDialog();
}

namespace {

// Runs work with the main window's command lock released when it is held.
void WithCommandLockReleased(const std::function<void()>& work) {
  // The dialog is opened with the command lock held, and MainRecalculateValues gives up when it
  // cannot take that lock itself. Noting the state first means the lock is taken back just when it
  // was held before.
  const bool held = MainCommandLock > 0;
  if (held) MainLockLeave(MainCommandLock);
  work();
  if (held) MainLockEnter(MainCommandLock);
}

}  // namespace

void DoPrefButtonPreviewClick() {
  WithCommandLockReleased([] {
    // Stores the dialog first, so the preview is made with what the pages show now and not with
    // the settings from before.
    PrefDialogToSettings();
    std::string definition;
    auto set = [&definition](int n, const std::string& text) {
      // Each call passes the text built so far and gets back the text with element n set. The
      // definition is also the fallback value, so it is kept as it is when no handler is attached.
      definition = CallUpOr(RulesSlots.DoRuleSetElement, definition, n, definition, text);
    };
    set(0, "Bodrel Summary");
    set(1, "Y");
    for (int n : {2, 3, 4}) set(n, "");
    set(6, "---");
    set(10, "List Report");
    for (int n : {11, 12}) set(n, "");
    set(13, "NNNNNNN");
    for (int n : {14, 15, 20, 21, 22}) set(n, "");
    set(23, "0");
    set(24, "0");
    for (int n : {25, 27, 28}) set(n, "");
    set(29, "3");
    set(30, "");
    CallUp(ReportsSlots.DoReportPrintReport, definition, BlankBodrel, TStrList{"."}, true);
  });
}

// ---- Page actions

void DoPrefColorCellClick(const std::string& cell) {
  struct TCell {
    const char* Name;
    int* Setting;
  };
  const TCell cells[] = {{"PrefAddWineBGColor", &ReferenceColor},
                         {"PrefAltBodrelBGColor", &AlternateBodrelColor},
                         {"PrefBodrelBGColor", &BodrelColor},
                         {"PrefRackUnavailableColor", &RackUnavailableColor},
                         {"PrefRackHighlitColor", &RackHighlitColor}};
  for (const TCell& c : cells) {
    if (cell != c.Name) continue;
    *c.Setting = MainPrefColorDialog(*c.Setting);
    IniAdjustColors();
    // Read back after IniAdjustColors has run, so the cell shows the colour as it stands then. The
    // setting itself was changed at once, before any OK.
    I[c.Name].Color = *c.Setting;
  }
}

void DoPrefButtonBackupFolderBrowseClick() {
  std::string start = I["sPrefBackupDirectory"].Text;
  if (start.empty()) start = DefaultBackupFolder;
  // A backup folder inside the bodrels folder would be lost with it.
  if (PathSameFile(FileNameFolder(start.back() == '/' ? start : start + "/"), FileNameFolder(BodrelsFolder))) {
    start = DefaultBackupFolder;
  }
  const std::string folder = UtilSelectFolder(start);
  // An empty result leaves the folder in the box as it was.
  if (!folder.empty()) I["sPrefBackupDirectory"].Text = folder;
}

void DoPrefButtonPrefAddwineBrowseClick() {
  const std::string file =
      PrefChooseFile("Display wines from Bodrel on Add Wine page", BodrelsFolder, "bxt", "Bodrel (*.bxt)|*.bxt", false);
  if (!file.empty() && FileExists(file)) I["PrefsAltReference"].Text = file;
}

void DoPrefButtonWineHtmlBrowseClick() {
  const std::string file = PrefChooseFile("Select Wine HtmlTemplate", TemplatesFolder, "html",
                                          "Html Files (*.htm; *.html)|*.htm;*.html|All Files (*.*)|*.*", false);
  if (!file.empty()) I["sPrefWineHtmlTemplate"].Text = file;
}

void DoPrefSoundBrowseClick(const std::string& box) {
  const std::string file = I[box].Text;
  // Starts in the folder of the sound already chosen; with no file name in the box it starts in a
  // system folder.
  const std::string chosen =
      PrefChooseFile("Select a sound", FileNameOnly(file).empty() ? UtilShellFolder(25) : FileNameFolder(file), "wav",
                     "Sounds (*.wav;)|*.wav|All Files (*.*)|*.*", true);
  if (!chosen.empty() && FileExists(chosen)) I[box].Text = chosen;
  // Plays whatever the box holds now, so after a cancelled choice the earlier sound is heard.
  DoPrefSoundTestClick(box);
}

void DoPrefSoundTestClick(const std::string& box) { MainBeep(4, I[box].Text); }

void PrefTagControlsEnable() {
  const bool on = I["ChkPrefTagEnable"].Checked;
  // ChkPrefTagEnable itself is left out of the list, as disabling it would leave no way to switch
  // tags on again.
  for (const char* c : {"ChkPrefTagAuto", "ChkPrefTag1Bottle", "ChkPrefTag1Record", "LabelNextTag", "LabelLastTag",
                        "PrefsNextTag", "PrefsLastTag", "PrefsNextTagToPrint", "ChkPrefRackAuto", "PrefRackComboAuto",
                        "LabelDefaultRack", "PrefRackComboName"}) {
    I[c].Enabled = on;
  }
}

void DoPrefChkPrefTag1Click(const std::string& clicked) {
  // Changing the other box below can raise its own click, which would flip this one back. Holding
  // the lock makes that nested call end here, after giving back its count.
  if (!MainLockEnter(MainUpdateLock)) {
    MainLockLeave(MainUpdateLock);
    return;
  }
  const bool bottle = clicked == "ChkPrefTag1Bottle";
  const std::string other = bottle ? "ChkPrefTag1Record" : "ChkPrefTag1Bottle";
  // The two boxes act as a pair of which one is ticked: unticking "per bottle" ticks "per record",
  // and the other way round.
  I[other].Checked = !I[clicked].Checked;
  MainLockLeave(MainUpdateLock);
}

void DoPrefPrefsNextTagEnter() { PrefNextTagEdited = true; }

void DoPrefPrefsNextTagExit() {
  if (!PrefNextTagEdited) return;
  PrefNextTagEdited = false;
  I["PrefsNextTag"].Text = StripE(I["PrefsNextTag"].Text);
}

// A key press marks the suggested tag as the user's own, which is what lets StoreRacksPage take it
// over.
void DoPrefPrefsNextTagToPrintKeyDown() { PrefNextTagToPrintEdited = true; }

// Applies the typed minutes at once and without a limit: 200 gives 12000 seconds. StoreAutosave
// later brings that down to 120 minutes, or 7200 seconds.
void DoPrefsPrefSaveMinutesChange() {
  IOBodrelAutosaveMinutes = I["sPrefSaveMinutes"].Text;
  BodrelAutosaveSeconds = StrToIntClamped(IOBodrelAutosaveMinutes) * 60;
}

void DoPrefPrefGridExchangeRatesEditCellDone(int row) {
  TPrefControl& grid = I["PrefGridExchangeRates"];
  // Row 0 is the heading and is not checked; a row outside the grid or without a rate column is
  // ignored.
  if (row < 1 || size_t(row) >= grid.Cells.size() || grid.Cells[size_t(row)].size() < 2) return;
  std::string& rate = grid.Cells[size_t(row)][1];
  // A cell left blank is not filled in here; StoreExchangeRates checks the rates once more when
  // they are stored.
  if (rate.empty()) return;
  // Only a factor that is no positive number is replaced; 0.8 is a rate.
  double value = 0;
  if (!StrReadsAsFloat(rate, value) || value <= 0) rate = "1.0";
}

void DoPrefEditCustomSearchNameChange() {
  TStrList sites = SearchSiteNames();
  const std::string name = I["EditCustomSearchName"].Text;
  if (!name.empty()) sites.push_back(name);
  TPrefControl& site = I["EditCustomSearchDefault"];
  // The list is rebuilt on each change so that it offers the name as typed so far, and that name
  // becomes the default. Once the name is cleared, the first listed site is selected instead.
  SetItems(site, sites, name);
  if (site.Index < 0 && !site.Items.empty()) SelectText(site, site.Items[0]);
}

void DoPrefDefaultTextClick(int notes) {
  while (UserFieldDefaults.size() < size_t(UserFieldCaptionCount)) UserFieldDefaults.emplace_back();
  // Notes 1 and 2 sit at indexes 10 and 11, after the ten user fields. The reference means that an
  // edited text goes straight into the setting without waiting for OK.
  std::string& value = UserFieldDefaults[size_t(9 + notes)];
  const std::string title = "Default text for User Notes " + StrFromInt(notes);
  const std::string edited = CallUpOr(PagesSlots.FldSelectEditNotes, value, value, title);
  value = StrReplaced(edited, "\t", " ");
}

std::vector<TPrefChartPoint> PrefMaturityPoints() {
  // The seven heights and colours belong to phases 0 to 6 in order: the curve climbs from 0 to its
  // peak of 1.0 at phase 3 and falls back to 0 at phase 6.
  const double values[7] = {0, 0.6, 0.9, 1.0, 0.9, 0.6, 0};
  const int colours[7] = {32768, 32768, 13434879, 65535, 65535, 10079487, 255};
  // A blank wine has no years to place its phases at: the chart shows one
  // of this year with its peak eight years on.
  TBodrel wine = BlankBodrel;
  wine.Wine.Vintage = IOBodrelYearToByte(DateCurrentYear());
  wine.Wine.Best = IOBodrelYearToByte(DateCurrentYear() + 8);
  std::vector<TPrefChartPoint> points;
  for (int k = 0; k < 7; ++k) points.push_back({IOBodrelMaturityDate("", wine, k), values[k], colours[k]});
  return points;
}

void PrefValuesPageToDialog() {
  I["sPrefInflation"].Text = RatePercent(Valuation.Inflation);
  I["sPrefYoungRate"].Text = RatePercent(Valuation.Young);
  I["sPrefImprovingRate"].Text = RatePercent(Valuation.Improving);
  I["sPrefMatureRate"].Text = RatePercent(Valuation.Mature);
  I["sPrefAgedRate"].Text = RatePercent(Valuation.Aged);
  I["sPrefKVLAccountEmail"].Text = KVLAccountEmail;
  I["sPrefKVLAccountPassword"].Text = KVLPassword;
  // These controls are hidden but still filled, because StoreValues reads the account and password
  // back from them; left empty, they would wipe the stored values.
  I["sPrefKVLAccountPassword"].Visible = false;
  I["LabelKVLPassword"].Visible = false;
  I["GroupBoxKVLOptions"].Visible = false;
  TPrefControl& method = I["sPrefValuationMethod"];
  method.Items = {"Do not automatically estimate values", "Estimate using the Estimation Factors"};
  // "E" selects the estimating method and any other value the first entry; StoreValues maps the
  // index back the same way.
  method.Index = KVLAutoEnable == "E" ? 1 : 0;
  method.Text = method.Items[size_t(method.Index)];
}

void DoPrefsPrefValuationMethodExit() {
  // The stop request goes out before the settings are stored, so it precedes the rewriting of the
  // account details and rates.
  CallUp(OnlineSlots.KVLStopThread, false);
  PrefDialogToSettings();
  if (KVLAccountEmail.empty() || KVLPassword.empty()) KVLAutoEnable = No;
}

void DoPrefButtonHelpKVLClick() { MainShowHelpTopic("The Droveled Bodrel\\Wine Values"); }

void DoPrefButtonPrefComputeBodrelValueClick() { WithCommandLockReleased(MainRecalculateValues); }

void DoPrefButtonPrefSendWineNamesClick() {
  CallUp(PagesSlots.MainInfoContribute, 1);
  MainBusyOff();
  ConfirmMsg(47, "");
}

void DoMainPreferences1Click() {
  // Opens the dialog just when no other command is running, and the lock stays held until it
  // closes; work started from inside that needs the lock has to go through
  // WithCommandLockReleased.
  if (!MainLockEnter(MainCommandLock)) {
    MainLockLeave(MainCommandLock);
    return;
  }
  PrefShowOptionsDialog(0);
  MainLockLeave(MainCommandLock);
}

void DoMainRecalulatevalueofwinestoajustforinflationandwinematurity1Click() {
  if (MainSampleBodrelBusy()) return;
  MainRecalculateValues();
}

void MainRecalculateValues() {
  // The read-only check comes before the question, so the user is not asked to confirm something
  // that would then be refused. Both come before the lock, so these early exits have nothing to
  // give back.
  if (MainReadOnlyBodrelRefused()) return;
  if (!ConfirmOK(20, "")) return;
  // If another command holds the lock, nothing is recalculated, even though the user has said yes.
  if (!MainLockEnter(MainCommandLock)) {
    MainLockLeave(MainCommandLock);
    return;
  }
  MainBusyOn();
  TBodrel work = BlankBodrel;
  IOBodrelRecomputeValues("", work);
  MainBusyOff();
  MainLockLeave(MainCommandLock);
}

}  // namespace drovel
