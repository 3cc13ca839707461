// The scanning form's logic: its modes, a scan's Enter, the preview and the
// queue on the tick, undo and the log.
#include <algorithm>
#include <deque>

#include "bodrel/BodrelFields.h"
#include "bodrel/BodrelIO.h"
#include "bodrel/RecordHelpers.h"
#include "common/Clock.h"
#include "common/Countries.h"
#include "common/Csv.h"
#include "common/Dates.h"
#include "common/DoConfirm.h"
#include "common/FieldNames.h"
#include "common/LineCodec.h"
#include "common/ListFile.h"
#include "common/Logger.h"
#include "common/Main.h"
#include "common/SettingsReference.h"
#include "common/SettingsWindow.h"
#include "common/TextFiles.h"
#include "common/Usefull.h"
#include "mainwindow/DoMain.h"
#include "mainwindow/MainEvents.h"
#include "pages/PagesClear.h"
#include "pages/PagesDisplay.h"
#include "pages/PagesEstimates.h"
#include "pages/PagesFields.h"
#include "pages/PagesView.h"
#include "pages/RecordCommands.h"
#include "pages/RecordServices.h"
#include "guide/RefFind.h"
#include "guide/RefRecords.h"
#include "racks/DoScan.h"
#include "racks/ScanSearch.h"

namespace drovel {

namespace {

constexpr const char* CodeField = "ScanBarcodeOrTagField";

// Set while a scan is worked; codes entered meanwhile wait their turn.
bool Working = false;
// First in, first out: DoScanEnterKey adds codes at the back while Working is set and takes them
// from the front; closing the form empties it.
std::deque<std::string> Waiting;

// The hooks of ScanView may be unset, so each is tested before its call; without one the request
// is dropped silently and the scan logic runs on.
void Enable(const std::string& name, bool on) {
  if (ScanView.SetEnabled) ScanView.SetEnabled(name, on);
}
void Show(const std::string& name, bool on) {
  if (ScanView.SetVisible) ScanView.SetVisible(name, on);
}
void Focus(const std::string& name) {
  if (ScanView.SetFocus) ScanView.SetFocus(name);
}
// Without the hook a control counts as disabled, which makes the spin handlers return without a
// change.
bool IsEnabled(const std::string& name) { return ScanView.Enabled && ScanView.Enabled(name); }

std::string Today() { return StrFromDate(DateToday()); }

// Splits the text at '\n' and replaces the whole log. The loop runs one step past the last
// character so that the final line, which has no newline after it, is kept: "a\nb" gives "a" and
// "b", and an empty text gives one empty line.
void ShowLogText(const std::string& text) {
  TStrList lines;
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == '\n') {
      lines.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  ScanLog = lines;
  if (ScanView.LogChanged) ScanView.LogChanged();
}

// The log made ready for a scan: the help text goes with the first, an
// error line of the previous scan (and the blank line after it) with the
// next.
void PrepareLog() {
  // The flag goes down with the first scan, so the log is wiped once for each opening of the form;
  // DoScanOpen raises it again.
  if (ScanHelpShowing) {
    ScanHelpShowing = false;
    ScanLog.clear();
    if (ScanView.LogChanged) ScanView.LogChanged();
    if (ScanView.SetLogWhite) ScanView.SetLogWhite(true);
  } else if (ScanLogTop().compare(0, 3, "***") == 0) {
    ScanLogRemoveTop();
    if (!ScanLog.empty() && ScanLog.front().empty()) ScanLogRemoveTop();
  }
}

int CurrentYear() { return DateToday().year(); }

// Reading the type boxes, showing a wine and clearing the form all walk this table, so a button
// and its bit need to be paired only here.
const std::pair<const char*, int> TypeButtons[] = {{"ScanTypeRed", TypeRed},
                                                   {"ScanTypeWhite", TypeWhite},
                                                   {"ScanTypeSparkling", TypeSparkling},
                                                   {"ScanTypeBlush", TypeBlush},
                                                   {"ScanTypeOther", TypeOther}};

// Joins the bits of all ticked boxes; with none ticked the result is 0.
int TypeFlagsOfForm() {
  int flags = 0;
  for (const auto& [name, bit] : TypeButtons) {
    if (ScanBox(name)) flags |= bit;
  }
  return flags;
}

constexpr const char* WineFields[] = {"ScanWineryField", "ScanLabelField", "ScanVarietyField", "ScanRegionField"};

void ClearWineFields() {
  for (const char* name : WineFields) ScanSetField(name, std::string());
}

std::string CodeLabel() {
  const std::string label = ScanAddMode ? "Barcode on the Bottle" : "Wine Tag Barcode";
  return label == "Barcode on the Bottle" ? std::string("Bottle Barcode") : label;
}

// The record a tag scan queues, from the form.
TBodrel QueueRecordOfForm(const std::string& code) {
  TBodrel r = BlankBodrel;
  IOBodrelSetField(std::string(), r, fid::Tag, code);
  const std::string vintage = ScanField("ScanVintageField");
  if (!vintage.empty()) IOBodrelSetField(std::string(), r, fid::Vintage2005, StrYearFourDigits(vintage));
  // A count of 0 or less is raised to 1, so a queued line stands for at least one bottle.
  r.Data.Qty = int16_t(std::max(1, StrToIntClamped(ScanField("sScanBottles"))));
  const std::string price = ScanField("ScanPriceField");
  if (!price.empty()) IOBodrelSetField(std::string(), r, fid::Price2005, price);
  r.Data.CountryCode = IniCountryCodeOrBlank(ScanField("sScanCountryField"));
  // Names are held encoded in a record; DoScanShowWine decodes them again on the way back to the
  // form.
  r.Wine.Names.Winery = StrEncodeLine(ScanField("ScanWineryField"));
  r.Wine.Names.Label = StrEncodeLine(ScanField("ScanLabelField"));
  r.Wine.Names.Variety = StrEncodeLine(ScanField("ScanVarietyField"));
  r.Wine.Names.Region = StrEncodeLine(ScanField("ScanRegionField"));
  // An empty date is filled in on the form first and read back by the next line, so the form and
  // the queued record carry the same day.
  if (ScanField("ScanDateDroveled").empty()) ScanSetField("ScanDateDroveled", Today());
  r.Data.DateDroveled = ScanField("ScanDateDroveled");
  r.Wine.TypeBits = uint8_t(TypeFlagsOfForm());
  return r;
}

// Works from ScanCode, ScanPrice and ScanVintage, so these must be set before the call, as
// WorkScan does. An empty vintage leaves the blank record's own.
void BuildLookupRecord() {
  ScanLookupRecord = BlankBodrel;
  IOBodrelSetField(std::string(), ScanLookupRecord, fid::Barcode2005, ScanCode);
  IOBodrelSetField(std::string(), ScanLookupRecord, fid::Price, ScanPrice);
  if (!ScanVintage.empty()) IOBodrelSetField(std::string(), ScanLookupRecord, fid::Vintage2005, ScanVintage);
}

// True when one whole item of the list equals the code. Semicolons become commas first, and both
// sides lose outer blanks and leading zeros: the list "0012; 34" holds "12" and "034" but not "1".
// A code with nothing left after that matches no item.
bool BarcodeListHolds(const std::string& list, const std::string& code) {
  const std::string wanted = StrStripLeadingZeros(StrTrim(code));
  TStrList items;
  std::string text = list;
  std::replace(text.begin(), text.end(), ';', ',');
  StrSplitToList(',', text, items);
  for (const std::string& item : items) {
    if (!wanted.empty() && StrStripLeadingZeros(StrTrim(item)) == wanted) return true;
  }
  return false;
}

// The first record of the open bodrel carrying the barcode that has stock
// (of the entered vintage, when one is); 0 when none has.
int FindStockByBarcode(const std::string& code, bool& anyListed) {
  TWineFilter filter = BlankFilter;
  filter.Data.Barcode = StrStripLeadingZeros(StrTrim(code));
  TBodrel r = BlankBodrel;
  // YearByteNone stands for no vintage entered and switches off the vintage test in the loop.
  const int8_t vintage = ScanVintage.empty() ? YearByteNone : PageYearByte(ScanVintage);
  // Each search goes on from the last hit n, and a result of 0 or less ends the loop.
  for (int n = ScanFindNext(r, filter, 0, SearchWholeFile, SearchWholeFile); n > 0;
       n = ScanFindNext(r, filter, n, SearchWholeFile, SearchWholeFile)) {
    // The filter's hit is checked again item by item, so a record counts only when one of its
    // barcodes equals the code as a whole.
    if (!BarcodeListHolds(r.Data.Barcode, code)) continue;
    anyListed = true;
    if (vintage != YearByteNone && r.Wine.Vintage != vintage) continue;
    // A record without bottles is passed over rather than ending the search: with record 4 at 0
    // bottles and record 9 at 2, both with the barcode, the result is 9.
    if (r.Data.Qty > 0) return n;
  }
  return 0;
}

// Take-out by the barcode on the bottle; false when it counts as not found.
bool TakeOutByBarcode() {
  BuildLookupRecord();
  bool listed = false;
  int n = FindStockByBarcode(ScanCode, listed);
  // The other bodrels are tried only when the open one has no stock. The one with the hit stays
  // open, because n is a record number within it; EndingSteps puts the starting bodrel back
  // afterwards.
  if (n == 0 && ScanMultiEnabled()) {
    for (const std::string& entry : ScanMultiEntries()) {
      if (n > 0) break;
      if (entry.empty() || !ScanOpenOtherBodrel(entry)) continue;
      n = FindStockByBarcode(ScanCode, listed);
    }
  }
  if (n == 0) {
    ScanLogInsertTop(CodeLabel() + " " + ScanCode + " - Not found");
    return false;
  }
  // The record is shown before MainBodrelRecord is read below for its name, its stock and the
  // take-out itself.
  MainBodrelRecordNo = n;
  MainBodrelShowRecordNo(n);
  MainBodrelEditState = 1;
  DoScanShowWine(MainBodrelRecord);
  const std::string name = IOBodrelWineName(MainBodrelRecord);
  // The test leaves before anything is changed, and before the read-only check, so it also answers
  // for a bodrel that cannot be written.
  if (ScanTestOnly) {
    ScanLogInsertTop("Barcode " + ScanCode + " - " + name);
    return true;
  }
  if (IOBodrelIsReadOnly()) {
    ScanLogInsertTop("Barcode " + ScanCode + " - the bodrel " + FileNameOnly(OpenBodrelFile) + " is read-only");
    return false;
  }
  // Kept from before the take-out, to be compared with the stored record afterwards.
  const int stock = MainBodrelRecord.Data.Qty;
  MainBodrelRecord.Data.DateDroveled = ScanField("ScanDateDroveled").empty() ? Today() : ScanField("ScanDateDroveled");
  DoScanPromptsDuringAction(false);
  MainDrovelOrModify(true, false, true);
  DoScanPromptsDuringAction(true);
  // The take-out's own status line is replaced by the grid's count as the
  // page refreshes: the log names the wine itself.
  TBodrel again = BlankBodrel;
  // The stored record decides whether bottles went out: a stock of 3 read back as 2 is a change, 3
  // read back as 3 brings message 34. A record that cannot be read back also counts as changed.
  const bool changed = !IOBodrelReadRecord(std::string(), again, n) || again.Data.Qty != stock;
  // Lines go in at the top, so the blank line inserted first ends up below the message and parts
  // it from the scan before.
  ScanLogInsertTop(std::string());
  ScanLogInsertTop("Barcode " + ScanCode + (changed ? " Droveled - " : " - ") + name);
  if (!changed) ConfirmMsg(34, "The number of bottles of this wine was not changed");
  return true;
}

// Adds the wine of the barcode on the bottle; false when it counts as not
// found. added: the record the wine went to.
bool AddByBarcode(int& added) {
  // Set first so that every early return hands back 0, which EndingSteps takes as no record to
  // show.
  added = 0;
  if (!ScanVintage.empty() && StrToIntClamped(ScanVintage) > CurrentYear()) {
    DoScanLogError("You cannot add wines with a vintage later than this year");
    return false;
  }
  // A display asked for just before the scan (a main-window box left as
  // the form opened) would make the scan's searches find nothing.
  TDisplayHeldBack displayWaits;
  // The lookup starts from ScanLookupRecord and leaves its result in MainAddWineRecord, so the
  // record must be built before it.
  BuildLookupRecord();
  DoScanLookupBarcode();
  // A reference to the shared record, not a copy: what is set through add is what the Add Wine
  // page displays.
  TBodrel& add = MainAddWineRecord;
  // A failed lookup leaves a blank record, so a wine with neither winery nor label is taken as not
  // found.
  const bool known = !add.Wine.Names.Winery.empty() || !add.Wine.Names.Label.empty();
  // A test returns false even for a known wine, so EndingSteps neither clears the form nor enables
  // Undo; nothing was added.
  if (ScanTestOnly) {
    ScanLogInsertTop("Barcode " + ScanCode + " - " + (known ? IOBodrelWineName(add) : std::string("not found")));
    ConfirmSetPromptsEnabled(true);
    return false;
  }
  if (!known) {
    const std::string text =
        CodeLabel() + " " + ScanCode + " not found\nManually add on the \"Add Wine to Bodrel\" page";
    ConfirmMsg(23, text);
    ScanLogInsertTop(CodeLabel() + " " + ScanCode + " not found");
    add = BlankBodrel;
    MainDisplayAddWinePageRecord();
    Enable("GroupWineDescription", false);
    return false;
  }
  // Estimates are filled for the entered vintage only; without one the record keeps what the
  // lookup gave it. A peak is then estimated only where none is set.
  if (!ScanVintage.empty()) IOBodrelFillEstimates(std::string(), add, PageYearByte(ScanVintage));
  if (add.Wine.Best == 0) IOBodrelSetField(std::string(), add, fid::Peak, MainEstimatePeakText(add));
  MainDisplayAddWinePageRecord();
  DoScanShowWine(add);
  DoScanPromptsDuringAction(false);

  // The same wine as the page shows it: the default user fields set below
  // (a bottle size of their own) would hide a held record of the wine.
  TWineFilter same;
  MainAddWinePageFilterBasic(same);
  TBodrel existing = BlankBodrel;
  const bool held = ScanFindNext(existing, same, 0, 1, SearchWholeFile) > 0;
  // An entered price serves as both price and value; without one, a held record of the wine
  // supplies them further down.
  if (!ScanPrice.empty()) {
    IOBodrelSetField(std::string(), add, fid::Price2005, ScanPrice);
    IOBodrelSetField(std::string(), add, fid::Value2005, ScanPrice);
  }
  // The first ten defaults go to the user fields and the next two to the notes, where "/n" stands
  // for a line break. A shorter list leaves the rest alone: 11 defaults fill ten fields and
  // UserNotes1.
  for (size_t i = 0; i < 10 && i < UserFieldDefaults.size(); ++i) add.Data.UserFields[i] = UserFieldDefaults[i];
  if (UserFieldDefaults.size() > 10) add.Data.UserNotes1 = StrReplacedExact(UserFieldDefaults[10], "/n", "\r\n");
  if (UserFieldDefaults.size() > 11) add.Data.UserNotes2 = StrReplacedExact(UserFieldDefaults[11], "/n", "\r\n");
  IOBodrelSetField(std::string(), add, fid::Purchased2005, Today());
  // Pairs each drinking date with the estimate it starts from. The table is used twice: to copy
  // the estimates in, and to copy the dates of a held record over them.
  constexpr std::pair<int, int> Dates[] = {{fid::TasteNext2005, fid::EstTasteNext},
                                           {fid::HoldUntil2005, fid::EstHoldUntil},
                                           {fid::DrinkBy2005, fid::EstDrinkBy}};
  for (const auto& [date, estimate] : Dates)
    IOBodrelSetField(std::string(), add, date, IOBodrelGetField(std::string(), add, estimate));
  // Runs after the defaults and estimates so that the values of a held record win over them. The
  // price and value are taken from it only when none was entered, since a price typed for this
  // scan must stand.
  if (held) {
    if (ScanPrice.empty()) {
      add.Data.Price = existing.Data.Price;
      add.Data.ActualCost = existing.Data.ActualCost;
      add.Wine.Value = existing.Wine.Value;
      add.Wine.TypeBits = existing.Wine.TypeBits;
    }
    add.Data.UserNotes1 = existing.Data.UserNotes1;
    add.Data.UserNotes2 = existing.Data.UserNotes2;
    add.Data.UserFields = existing.Data.UserFields;
    add.Data.Purchased = existing.Data.Purchased;
    add.Wine.Best = existing.Wine.Best;
    add.Wine.Merit = existing.Wine.Merit;
    for (const auto& date : Dates)
      IOBodrelSetField(std::string(), add, date.first, IOBodrelGetField(std::string(), existing, date.first));
  }
  // The scanned code replaces whatever barcode text came with the wine that was found.
  add.Data.Barcode = ScanLookupRecord.Data.Barcode;
  const int bottles = std::max(1, StrToIntClamped(ScanField("sScanBottles")));
  add.Data.Qty = int16_t(bottles);
  // The page is filled again once the record has its final values, just before the add.
  MainDisplayAddWinePageRecord();
  // Taken before the add, since add is the shared page record and the log line is written only
  // after that call.
  const std::string name = IOBodrelWineName(add);
  added = AddWineAddWine(false);
  ScanLogInsertTop("Add (" + StrFromInt(bottles) + ") " + name);
  // The Clear button's own work: its handler does nothing while the command
  // that opened this form holds the command lock.
  if (!StrTrim(IOBodrelGetField(std::string(), add, fid::FullName)).empty()) MainResetCurrentPage();
  Enable("GroupWineDescription", false);
  ScanSetField("sScanBottles", "1");
  DoScanPromptsDuringAction(true);
  return added > 0;
}

// Closes every barcode scan in a fixed order: the form is cleared after a success, then the wine
// is shown again from the stored record, then the bodrel open at the start is brought back.
// Showing the wine before the clearing would leave its fields empty.
void EndingSteps(bool found, int added, const std::string& start) {
  if (found) {
    Enable("SpeedButtonUndo", true);
    if (ScanView.SetHint) ScanView.SetHint("SpeedButtonUndo", "Undo the last bottle scanned");
    Enable("SpeedButtonAddAWine", false);
    Enable("SpeedButtonDrovelOrModify", false);
    // Held to the end of this block, so the fields are emptied while MainUpdateLock is locked.
    TMainLockScope lock(MainUpdateLock);
    DoScanClearFields();
  }
  TBodrel again = BlankBodrel;
  // Read back from the bodrel, so page and form show the record as stored. An add that stored
  // nothing skips both branches.
  if (added > 0 && IOBodrelReadRecord(std::string(), again, added)) {
    MainAddWineRecord = again;
    MainDisplayAddWinePageRecord();
    MainAddWinePageState();
    DoScanShowWine(again);
  } else if (!ScanAddMode) {
    MainReadBodrelPage(false);
    DoScanShowWine(MainBodrelRecord);
    ClearSome();
    BuildLookupRecord();
  }
  // A take-out may have ended in another bodrel of the multi list. An empty start means none was
  // open before the scan, so there is none to go back to.
  if (!start.empty() && !IOBodrelSameFile(start, OpenBodrelFile)) {
    ScanRestoreBodrel(start);
    ClearSome();
  }
}

// In tag mode a scan is only queued, and DoScanTick works the queue later; a barcode is worked at
// once. The starting bodrel is noted first because a take-out can open another one.
void WorkScan(const std::string& code) {
  const std::string start = OpenBodrelFile;
  PrepareLog();
  if (ScanTagMode) {
    LogTrace("Tag Entered:" + code);
    const TBodrel record = QueueRecordOfForm(code);
    Enable("SpeedButtonDrovelOrModify", false);
    DoScanResetProgress();
    DoScanEnqueue(std::string(), record, "Drovel");
    // A countdown already running is left alone, so a quick run of scans does not keep putting off
    // the first queued line.
    if (MainScanTickCountdown == 0) MainScanTickCountdown = 3;
    return;
  }
  // Stops a pending tick, so no preview of typed text comes due while this code is worked.
  MainScanTickCountdown = 0;
  ScanCode = code;
  ScanVintage = ScanField("ScanVintageField").empty() ? std::string() : StrYearFourDigits(ScanField("ScanVintageField"));
  ScanPrice = ScanField("ScanPriceField");
  int added = 0;
  const bool found = ScanAddMode ? AddByBarcode(added) : TakeOutByBarcode();
  EndingSteps(found, added, start);
}

}  // namespace

// ---- Opening and modes

void DoScanDrovelWines() {
  // SpeedBarcode holds the take-out mode last chosen with the mode buttons; the first use starts
  // with tags.
  if (SpeedBarcode.empty()) SpeedBarcode = "Tag";
  DoScanOpen(SpeedBarcode == "Tag", false);
}

void DoScanAddWines() { DoScanOpen(false, true); }

void DoScanDrovelByTag() { DoScanOpen(true, false); }

// The help flag must be set before the form is shown, because DoScanSetMode picks the help text by
// it. MaxVintages is 1 while ScanShowForm runs and gets its old value back on return, when the
// starting bodrel is restored as well.
void DoScanOpen(bool tagMode, bool addMode) {
  ScanStartBodrel = OpenBodrelFile;
  ScanHelpShowing = true;
  ScanNewBarcodes = 0;
  const int maxVintages = MaxVintages;
  MaxVintages = 1;
  if (ScanShowForm) ScanShowForm(tagMode, addMode);
  MaxVintages = maxVintages;
  ScanRestoreBodrel(ScanStartBodrel);
}

void DoScanPrepareForm(bool tagMode, bool addMode) {
  if (ScanView.SetChecked) {
    ScanView.SetChecked("SpeedButtonTagDrovel", !addMode);
    ScanView.SetChecked("SpeedButtonBarcodeAdd", addMode);
    ScanView.SetChecked("ScanShowTagsRacks", true);
  }
  Enable("SpeedButtonUndo", false);
  if (ScanView.SetHint) ScanView.SetHint("SpeedButtonUndo", "Can't Undo");
  DoScanSetMode(tagMode, addMode);
  if (ScanView.Place) ScanView.Place(ScanFormTop, ScanFormLeft);
}

// Saves the place in the two variables from which DoScanPrepareForm positions the form at its next
// opening.
void DoScanStorePosition() {
  if (ScanView.Position) ScanView.Position(ScanFormTop, ScanFormLeft);
}

// Two flags give three modes: (true, false) takes out by tag, (false, false) takes out by barcode
// and (false, true) adds by barcode. The flags are set first because the scans and ticks that
// follow branch on them.
void DoScanSetMode(bool tagMode, bool addMode) {
  ScanTagMode = tagMode;
  ScanAddMode = addMode;
  Show("SpeedButtonBarcodeDrovel", false);
  ScanSetField("ScanDateDroveled", Today());
  ScanModeText = addMode ? "Barcode" : "Tag";
  ScanSetField("LabelBarcodeOrTag", addMode ? "Barcode on the Bottle" : "Wine Tag Barcode");
  if (ScanView.SetCaption)
    ScanView.SetCaption(std::string(addMode ? "Add" : "Drovel") + " Wines By Scanning the " + ScanModeText);
  Enable("ButtonMultiBodrels", !addMode);
  for (const char* name : {"sScanBottles", "LabelBottles", "ScanPriceField", "LabelPrice", "LabelCountry",
                           "sScanCountryField", "ScanBottlesSpin", "ScanShowTagsRacks"}) {
    Enable(name, addMode);
  }
  if (addMode) {
    TStrList installed;
    // Codes and names are parallel lists, walked to the end of the shorter one; a country is
    // offered only when its wine.ref file exists.
    for (size_t i = 0; i < CountryCodes.size() && i < CountryNames.size(); ++i) {
      if (FileExists(IniRefFilePath(CountryCodes[i], "wine.ref"))) installed.push_back(CountryNames[i]);
    }
    if (ScanView.SetItems) ScanView.SetItems("sScanCountryField", installed);
    ScanSetField("sScanCountryField", PageText("sAddWineCountry"));
    MainShowPage(MainPageToTab(2), false);
    Enable("ScanShowTagsRacks", true);
  } else {
    MainShowPage(MainPageToTab(1), false);
    // For a take-out the box is ticked and stays disabled, so DoScanPromptsDuringAction keeps the
    // prompts on; only in add mode can the user untick it.
    if (ScanView.SetChecked) ScanView.SetChecked("ScanShowTagsRacks", true);
    ScanSetField("sScanCountryField", std::string());
    if (ScanField("ScanDateDroveled").empty()) ScanSetField("ScanDateDroveled", Today());
  }
  Show("SpeedButtonAddAWine", addMode);
  Show("SpeedButtonDrovelOrModify", !addMode);
  Enable("ScanDateDroveled", !addMode);
  Enable("LabelDateDroveled", !addMode);
  Enable("ScanDatePicker", !addMode);
  // DoScanVintageSpin asks for this state too, so the spin button has no effect in tag mode.
  for (const char* name : {"ScanVintageField", "LabelVintage", "ScanVintageSpin"}) Enable(name, !tagMode);
  Enable("SpeedButtonTagDrovel", tagMode);
  Enable("SpeedButtonBarcodeAdd", !tagMode);
  // Empty once the first scan has put the help away, so a later change of mode does not bring it
  // back.
  ScanHelpText = ScanHelpShowing ? (addMode ? ScanAddHelp : ScanTagHelp) : std::string();
}

void DoScanModeDrovelByTag() {
  SpeedBarcode = "Tag";
  DoScanSetMode(true, false);
}

void DoScanModeDrovelByBarcode() {
  SpeedBarcode = "Barcode";
  DoScanSetMode(false, false);
}

// Leaves SpeedBarcode alone, so the next plain take-out still opens in the mode last used for
// taking out.
void DoScanModeAdd() {
  DoScanSetMode(false, true);
  Focus(CodeField);
}

void DoScanFormActivate() {
  LogTrace("> Tag Activate");
  MainRunAfterDelay(2, DoScanFillPickLists);
  DoScanMultiDeleteTagCaches();
  // While this is set, DoScanEnterKey goes on to waiting codes and DoScanTick may arm itself
  // again.
  ScanFormOpen = true;
  MainScanFilesCountdown = 10;
  if (!ScanHelpText.empty()) ShowLogText(ScanHelpText);
  MainScanTickCountdown = 0;
  LogTrace("< Tag Activate");
}

// Can run while a scan is still being worked: with ScanFormOpen false and Waiting empty, the loop
// in DoScanEnterKey ends after the current code, and the tick is not armed again.
void DoScanFormClose() {
  MainScanTickCountdown = MainScanFilesCountdown = 0;
  ScanFormOpen = false;
  Waiting.clear();
  MainClearAllPages();
  // Lifts the block that an action with the box unticked may have left on tags and racks.
  ScanTagsRacksAllowed = true;
  if (ScanNewBarcodes > 0) {
    ConfirmOK(50, "You have added " + StrFromInt(ScanNewBarcodes) +
                      " new barcode(s)\nPlease use the menu command \"Tools, Contribute...\" and help increase the "
                      "number of barcodes listed in the Droveled Bodrel.");
  }
}

// The lists come from the bodrel page when taking out by ScanModeText "Tag", otherwise from the
// Add Wine page. In the latter case the labels start empty and are filled by DoScanWineryExit once
// a winery is known.
void DoScanFillPickLists() {
  if (!ScanView.SetItems) return;
  const bool tag = ScanModeText == "Tag";
  auto items = [](const TField& field) { return PageItems(field.IsDropDown() ? field.Combo : field.Field); };
  ScanView.SetItems("ScanWineryField", items(tag ? FieldBodrelWinery : FieldAddWineWinery));
  ScanView.SetItems("ScanLabelField", tag ? items(FieldBodrelLabel) : TStrList());
  ScanView.SetItems("ScanVarietyField", items(tag ? FieldBodrelVariety : FieldAddWineVariety));
  ScanView.SetItems("ScanRegionField", items(tag ? FieldBodrelRegion : FieldAddWineRegion));
}

// ---- A scan

void DoScanEnterKey(int key) {
  // 27 is the Escape key, which closes the form. Any other key but Enter only enables the two
  // action buttons again, and Enter goes on to work the code.
  if (key == 27) {
    if (ScanView.Close) ScanView.Close();
    return;
  }
  if (key != '\r' && key != '\n') {
    Enable("SpeedButtonAddAWine", true);
    Enable("SpeedButtonDrovelOrModify", true);
    return;
  }
  std::string code = ScanField(CodeField);
  if (code.empty()) return;
  // The field is free at once: the next code's keys, typed while this one
  // is worked, start a field of their own.
  ScanSetField(CodeField, std::string());
  // A code entered while another is worked, say during a message, must not start a second scan
  // inside the first; it is queued for the loop of the outer call.
  if (Working) {
    Waiting.push_back(code);
    return;
  }
  Working = true;
  // With A being worked and B and C entered meanwhile, the loop takes B and then C. It stops when
  // nothing waits or the form has closed; codes left over in that case are dropped below.
  for (;;) {
    WorkScan(code);
    if (Waiting.empty() || !ScanFormOpen) break;
    code = Waiting.front();
    Waiting.pop_front();
  }
  Waiting.clear();
  Working = false;
}

// Acts as Enter, so a click follows the same waiting rule as a scan.
void DoScanButtonAddOrDrovel() { DoScanEnterKey('\r'); }

void DoScanCodeChanged() {
  LogTrace("  Barcode field change");
  ClearWineFields();
  // Set anew at every change, so the preview waits until the typing pauses; the wine fields are
  // emptied because they belong to the previous code.
  MainScanTickCountdown = 3;
}

void DoScanUndo() {
  DoMainEditUndo();
  ScanLogRemoveTop();
  ScanLogRemoveTop();
  // One undo for each successful scan: the button stays off until EndingSteps enables it again.
  Enable("SpeedButtonUndo", false);
  if (ScanView.SetHint) ScanView.SetHint("SpeedButtonUndo", "Can't Undo");
}

// Leaves the code, the date and the country as they are, and sets the bottles to "1" rather than
// to nothing.
void DoScanClearFields() {
  for (const char* name :
       {"ScanVintageField", "ScanPriceField", "ScanWineryField", "ScanLabelField", "ScanVarietyField", "ScanRegionField"})
    ScanSetField(name, std::string());
  ScanSetField("sScanBottles", "1");
  if (ScanView.SetChecked) {
    for (const auto& button : TypeButtons) ScanView.SetChecked(button.first, false);
  }
}

void DoScanClearAll() {
  DoScanClearFields();
  ScanSetField(CodeField, std::string());
  MainResetCurrentPage();
  Focus(CodeField);
}

// Keeps ScanVintage in step with the field, in four digits; empty stays empty and means any
// vintage.
void DoScanVintageChanged() {
  const std::string text = ScanField("ScanVintageField");
  ScanVintage = text.empty() ? std::string() : StrYearFourDigits(text);
}

// A step keeps the year between 1875 and the current year: at 1875 a step of -1 leaves 1875.
void DoScanVintageSpin(int step) {
  if (!IsEnabled("ScanVintageField")) return;
  const std::string text = ScanField("ScanVintageField");
  // An empty field first takes last year's vintage, without a step.
  const int year = text.empty() ? CurrentYear() - 1
                                : std::clamp(StrToIntClamped(StrYearFourDigits(text)) + step, 1875, CurrentYear());
  ScanSetField("ScanVintageField", StrFromInt(year));
  // Called directly, so ScanVintage is right even if setting the text from code raises no change
  // event.
  DoScanVintageChanged();
}

void DoScanBottlesSpin(int step) {
  if (!IsEnabled("sScanBottles")) return;
  const int bottles = std::max(1, StrToIntClamped(ScanField("sScanBottles")));
  // Kept between 1 and 101: at 1 a step of -1 stays at 1, and a field holding "0" is read as 1
  // first, so a step of 1 gives 2.
  ScanSetField("sScanBottles", StrFromInt(std::clamp(bottles + step, 1, 101)));
}

void DoScanCountryChanged() {
  const std::string country = ScanField("sScanCountryField");
  PageSetText("sAddWineCountry", country);
  const std::string code = IniCountryCodeOrBlank(country);
  // The country's reference data is selected only when its wine.ref exists; otherwise just the
  // page's country text changes. The pick lists are filled after the selection, so they are read
  // with the new country in place.
  if (!code.empty() && FileExists(IniRefFilePath(code, "wine.ref"))) {
    MainBusyOn();
    IniSelectCountry(code);
    DoScanFillPickLists();
    MainBusyOff();
  }
  Focus(CodeField);
}

// Offers the labels and varieties the guide lists for the winery and fills in its region. An empty
// winery, or a negative answer from the guide, leaves the form untouched.
void DoScanWineryExit() {
  const std::string winery = StrTrim(ScanField("ScanWineryField"));
  std::vector<int> indexes;
  if (winery.empty() || RefWineryRecordList(winery, indexes) < 0) return;
  TStrList labels, varieties;
  std::string region;
  // Skips empty items and those StrSameText finds in the list already, so the first spelling met
  // is the one shown.
  auto addOnce = [](TStrList& list, const std::string& item) {
    if (!item.empty() && std::none_of(list.begin(), list.end(), [&](const std::string& x) { return StrSameText(x, item); }))
      list.push_back(item);
  };
  for (int index : indexes) {
    TBodrel wine = BlankBodrel;
    RefRecordToBodrel(index, 0, wine);
    // Ends at the first record of another winery, so only the leading run of matching records
    // supplies the choices.
    if (!StrSameText(StrDecodeLine(wine.Wine.Names.Winery), winery)) break;
    // The first region that is not empty wins; if no record has one, the field is cleared below.
    if (region.empty()) region = StrDecodeLine(wine.Wine.Names.Region);
    addOnce(labels, StrDecodeLine(wine.Wine.Names.Label));
    addOnce(varieties, StrDecodeLine(wine.Wine.Names.Variety));
  }
  ScanSetField("ScanRegionField", region);
  if (ScanView.SetItems) {
    ScanView.SetItems("ScanLabelField", labels);
    ScanView.SetItems("ScanVarietyField", varieties);
  }
}

void DoScanTestOnlyClick() {
  ScanTestOnly = ScanBox("ScanTestScanOnly");
  Focus(CodeField);
}

void DoScanDatePicked(const QDate& date) {
  if (date.isValid()) ScanSetField("ScanDateDroveled", StrFromDate(date));
}

void DoScanMultiBodrelsClick() {
  if (DoScanMultiShowDialog) DoScanMultiShowDialog();
  Focus(CodeField);
}

void DoScanHelp() { MainShowHelpTopic("Barcodes"); }

// Called with false before an action and true after it. True turns the prompts on in every case;
// false leaves them on only while the box is ticked, and a form without the Checked hook counts as
// ticked. An action must therefore end with the call for true.
void DoScanPromptsDuringAction(bool on) {
  const bool box = ScanView.Checked ? ScanBox("ScanShowTagsRacks") : true;
  ScanTagsRacksAllowed = on || box;
  ConfirmSetPromptsEnabled(on || box);
}

void DoScanShowWine(const TBodrel& wine) {
  ScanSetField("ScanWineryField", StrDecodeLine(wine.Wine.Names.Winery));
  ScanSetField("ScanLabelField", StrDecodeLine(wine.Wine.Names.Label));
  ScanSetField("ScanVarietyField", StrDecodeLine(wine.Wine.Names.Variety));
  ScanSetField("ScanRegionField", StrDecodeLine(wine.Wine.Names.Region));
  if (!ScanView.SetChecked) return;
  // Each button is set both ways, so the types of the wine shown before do not stay ticked.
  for (const auto& [name, bit] : TypeButtons) ScanView.SetChecked(name, (wine.Wine.TypeBits & bit) != 0);
}

// ---- The tick

void DoScanTick() {
  // Stopped at once; only the test at the end of the tick starts it again.
  MainScanTickCountdown = 0;
  const std::string text = ScanField(CodeField);
  // With the queue worked off, the tick previews the typed code; while lines remain, it works the
  // queue and leaves the preview alone.
  if (ScanQueueDone >= int(ScanQueue.size())) {
    if (!text.empty() && text != ScanLastPreview) {
      // Noted before the search, so a code that is not found is not looked up again at every tick
      // either.
      ScanLastPreview = text;
      TBodrel found = BlankBodrel;
      if (ScanTagMode) {
        TWineFilter filter = BlankFilter;
        filter.Data.SelectedTag = text;
        const int n = ScanFindByTag(found, filter);
        if (n > 0) {
          MainBodrelRecordNo = n;
          MainBodrelShowRecordNo(n);
          MainBodrelEditState = 1;
        }
      } else if (ScanLookupBarcode(found, text) > 0) {
        // Both pages get the wine, so the preview is right whether the user is taking out or
        // adding.
        MainBodrelRecord = MainAddWineRecord = found;
        MainDisplayBodrelPageRecord();
        MainDisplayAddWinePageRecord();
      }
    }
  } else {
    DoScanProcessQueue();
    // The Clear button's own work: its handler does nothing while the
    // command that opened this form holds the command lock.
    if (MainPageNumber == 5) MainShowPage(MainPageToTab(2), false);
    MainResetCurrentPage();
    // A burst of scans refills the grid once, after its last line, rather
    // than holding every line back behind a grid fill.
    if (ScanQueueDone < int(ScanQueue.size())) MainCancelDisplay();
    ClearWineFields();
    // What is typed meanwhile is the next code: the page starts from it.
    ScanCode = ScanField(CodeField);
    // Holds the update lock to the end of this branch while the code is written to the page
    // fields.
    TMainLockScope lock(MainUpdateLock);
    if (ScanTagMode) {
      PageSetText("sBodrelTag", ScanCode);
      // Set along with the page text, so the record and its page agree on the tag.
      MainBodrelRecord.Data.SelectedTag = PageTagText(ScanCode);
    } else {
      PageSetText("sBodrelBarcode", ScanCode);
      PageSetText("sAddwineBarcode", ScanCode);
    }
  }
  // Armed again only while there is work: a countdown that always runs
  // would keep the batch-file pass, which the tick serves after it,
  // waiting for as long as the form is open. A new code re-arms it.
  const std::string typed = ScanField(CodeField);
  // With the queue done and "123" both typed and previewed the tick stays off; one more digit
  // makes the two differ and arms it.
  if (ScanFormOpen && (ScanQueueDone < int(ScanQueue.size()) || (!typed.empty() && typed != ScanLastPreview)))
    MainScanTickCountdown = 3;
}

// ---- Looking up a bottle barcode

void DoScanLookupBarcode() {
  // The result is left in MainAddWineRecord, complete or blank. Names typed on the form come
  // first, then the barcode lookup, then the barcode files of the countries in turn.
  MainAddWineRecord = ScanLookupRecord;
  TBodrel found = BlankBodrel;
  int n = 0;
  const std::string winery = ScanField("ScanWineryField"), label = ScanField("ScanLabelField"),
                    variety = ScanField("ScanVarietyField");
  if (!winery.empty() || !label.empty() || !variety.empty()) {
    found = ScanLookupRecord;
    found.Wine.Names.Winery = StrEncodeLine(winery);
    found.Wine.Names.Label = StrEncodeLine(label);
    found.Wine.Names.Variety = StrEncodeLine(variety);
    found.Wine.Names.Region = StrEncodeLine(ScanField("ScanRegionField"));
    found.Data.CountryCode = IniCountryCodeOf(ScanField("sScanCountryField"));
    found.Wine.TypeBits = uint8_t(TypeFlagsOfForm());
    // Marks the typed wine as found; here n is no record number, as only n > 0 is tested below.
    n = 1;
  } else {
    n = ScanLookupBarcode(found, ScanCode);
  }
  if (n == 0) {
    const std::string wanted = StrStripLeadingZeros(StrTrim(ScanCode));
    // Ends at the first country whose guide yields the wine; that country stays selected.
    for (size_t i = 0; i < CountryCodes.size() && n == 0 && !wanted.empty(); ++i) {
      const std::string file = IniRefFilePath(CountryCodes[i], "barc.dat");
      if (file.empty() || !FileExists(file)) continue;
      TStrList lines;
      StrListLoadSingle(file, lines);
      // The file is searched as text first, so a country without the barcode is never selected. A
      // line may list several codes, which BarcodeListHolds compares one by one.
      if (std::none_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return BarcodeListHolds(line, wanted); }))
        continue;
      IniSelectCountry(CountryCodes[i]);
      TWineFilter filter = BlankFilter;
      filter.Data.Barcode = wanted;
      n = ScanFindGuideBarcode(found, filter);
    }
  }
  if (n > 0) {
    // Read before the found wine replaces the whole record, and put back afterwards, so the
    // entered price outlives the lookup.
    const std::string keepPrice = IOBodrelGetField(std::string(), ScanLookupRecord, fid::Price);
    MainAddWineRecord = found;
    if (!ScanCode.empty()) MainAddWineRecord.Data.Barcode = ScanCode;
    if (!keepPrice.empty()) IOBodrelSetField(std::string(), MainAddWineRecord, fid::Price, keepPrice);
    const std::string country = IniCountryNameOf(found.Data.CountryCode);
    if (!country.empty()) PageSetText("sAddWineCountry", country);
  } else {
    // The blank record is the sign for not found that AddByBarcode tests by its empty winery and
    // label.
    MainAddWineRecord = BlankBodrel;
  }
}

// Searches with the code and vintage last set, for a record with bottles left; without a hit the
// page keeps the record it shows.
void DoScanFindInBodrel() {
  bool listed = false;
  const int n = FindStockByBarcode(ScanCode, listed);
  if (n > 0) {
    MainBodrelRecordNo = n;
    MainBodrelShowRecordNo(n);
  }
}

}  // namespace drovel
