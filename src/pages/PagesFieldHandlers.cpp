/*
 * Serves the events of single controls on the two wine pages. PagesFieldEvent, PagesFieldKeyPress
 * and PagesFieldMouseDown pick a handler by routine name; the handlers bring the page, its record
 * and the display back in step. Two shared locks steer them: MainUpdateLock is held while the
 * program itself fills controls, so that change handlers can tell this from typing, and
 * MainCommandLock keeps a command from starting inside another. Where a record is reread from its
 * page, whatever depends on its old contents has to be done first.
 */
#include "pages/PagesFieldHandlers.h"

#include <algorithm>
#include <iterator>

#include "bodrel/BodrelFields.h"
#include "bodrel/BodrelIO.h"
#include "bodrel/RecordChanges.h"
#include "bodrel/RecordHelpers.h"
#include "common/Countries.h"
#include "common/DoConfirm.h"
#include "common/FieldNames.h"
#include "common/LineCodec.h"
#include "common/Logger.h"
#include "common/Main.h"
#include "common/SettingsProgram.h"
#include "common/SettingsReference.h"
#include "common/TextFiles.h"
#include "common/Usefull.h"
#include "common/Utils.h"
#include "guide/RefInit.h"
#include "guide/RefRecords.h"
#include "mainwindow/DoMain.h"
#include "mainwindow/Labels.h"
#include "mainwindow/MainEvents.h"
#include "mainwindow/MainView.h"
#include "mainwindow/TMultiSelectClass.h"
#include "pages/PagesClear.h"
#include "pages/PagesDisplay.h"
#include "pages/PagesFields.h"
#include "pages/PagesInstall.h"
#include "pages/PagesLinks.h"
#include "pages/PagesPick.h"
#include "pages/PagesView.h"
#include "pages/RecordCommands.h"
#include "pages/RecordServices.h"

namespace drovel {

namespace {

// Used twice: as the group in which one button stays down, and by PagesFieldEvent to recognise the
// sender of a type-button click.
constexpr const char* BodrelTypeButtons[5] = {"ButtonBodrelRed", "ButtonBodrelWhite", "ButtonBodrelBlush",
                                              "ButtonBodrelSparkling", "ButtonBodrelOther"};
constexpr const char* CountryBox = "sAddWineCountry";
constexpr char KeyBackspace = 8, KeyTab = 9, KeyEnter = 13, KeyEscape = 27;

// Captions and patterns alternate, parted by "|". "All Files" lets the user pick anything, which
// is why MainLinkLabelDialog checks the chosen name again.
const char* const LabelFilter =
    "All Pictures (*.bmp,*.gif,*.jpg,*.png)|*.bmp;*.gif;*.jpg;*.jpeg;*.png|Bitmap (*.bmp)|*.bmp;|"
    "Graphic Interchange Format (*.gif)|*.gif;|JPEG File Interchange Format (*.jpg, *.jpeg)|*.jpg;*.jpeg|"
    "Portable Network Graphics (*.png)|*.png|All Files (*.*)|*.*";

// The whole name has to match an item exactly. A half-typed name is therefore no item, and the
// change event does nothing until the name is complete.
bool IsCountryItem(const std::string& name) {
  const TStrList items = PageItems(CountryBox);
  return !StrTrim(name).empty() && std::find(items.begin(), items.end(), name) != items.end();
}

std::string Decoded(const std::string& stored) { return StrDecodeLine(stored); }

// Used when the variety changes: the record then no longer describes the guide wine that its IDs
// point to.
void ClearGuideLinks(TBodrel& r) {
  RefSetWineID(r.Wine, 0);
  r.Wine.KvlWineID = 0;
}

// A memo filled by the program: its change event must not read the page back.
void ShowMemo(const std::string& memo, const std::string& notes) {
  // The scope ends with the function, so the lock covers just this fill and the user's next key
  // counts as an edit again.
  TMainLockScope fill(MainUpdateLock);
  PageSetText(memo, StrSlashNToCRLF(notes));
}

// The label picture's forced display once the dialog is gone.
void ShowLabelAnew() {
  BgndSetLabelsStale();
  BgndShowLabels();
}

}  // namespace

// ---- Type buttons.

void MainBodrelTypeButtonClick(const std::string& button) {
  MainClearBodrelSearch();
  // In state 0 the other buttons are left alone, so several types can be down together. The
  // modified mark is set only while the record lacks a winery or a variety.
  if (MainBodrelEditState == 0) {
    const TWineStrings& n = MainBodrelRecord.Wine.Names;
    if (n.Winery.empty() || n.Variety.empty()) MainSetBodrelModified(true);
    return;
  }
  TMainLockScope lock(MainUpdateLock);
  // Setting the buttons below may raise their events again; a nested call finds the lock taken and
  // ends here.
  if (!lock.First()) return;
  // The button has already toggled. If the click released it, the other buttons are not touched;
  // if it went down, all are released and it is pressed again.
  if (PageChecked(button)) {
    for (const char* b : BodrelTypeButtons) PageSetChecked(b, false);
    PageSetChecked(button, true);
  }
  if (MainBodrelEditState == 1) MainSetBodrelEditState(2);
  MainRefreshButtons();
}

// ---- Tag box.

void MainBodrelTagDropDown() { MainTagPickedFromList = true; }

void MainBodrelTagKeyPress(char key) {
  // Escape and Tab change no text, so they must not mark the record as edited.
  if (key == KeyEscape || key == KeyTab) return;
  TMainLockScope lock(MainUpdateLock);
  if (!lock.First()) return;
  if (MainBodrelEditState == 1) MainSetBodrelEditState(2);
  else MainSetBodrelModified(true);
  MainRefreshButtons();
  // The tag picked from the list names the bottle; what is typed over it
  // renames that tag when the record is saved.
  if (MainTagPickedFromList) MainBodrelShownTag = PageText("sBodrelTag");
  // Cleared at the first key so that later keys can't overwrite the shown tag with half-typed
  // text. Picking "A12" and typing "34" keeps "A12" as the tag to be renamed.
  MainTagPickedFromList = false;
  MainTagTyped = true;
}

// Covers a tag picked from the list without typing: it becomes the shown tag when the box is left.
void MainBodrelTagExit() {
  if (MainTagPickedFromList) MainBodrelShownTag = PageText("sBodrelTag");
  MainTagPickedFromList = false;
}

// ---- Country.

void MainSearchCountryCaption(const std::string& name) {
  CallUp(MainView.SetControlText, std::string("ButtonSearchCountry"), "Search " + name);
}

// Name and code share one index in CountryNames and CountryCodes, hence the check against both
// sizes. The pages are cleared even if no guide was loaded, so a caller that wants to keep a wine
// must save it first, as MainAddWineSelectCountry does. The inner block releases the update lock
// before ClearAll runs, and the busy state lasts until the clearing is done.
void MainSelectCountry(const std::string& name) {
  bool busy = false;
  {
    TMainLockScope lock(MainUpdateLock);
    if (lock.First()) {
      const auto at = std::find_if(CountryNames.begin(), CountryNames.end(),
                                   [&](const std::string& c) { return StrSameText(c, name); });
      const size_t i = size_t(at - CountryNames.begin());
      if (at != CountryNames.end() && i < CountryCodes.size() && CountryCodes[i] != UserCountry) {
        MainBusyOn();
        busy = true;
        RefInitData(CountryCodes[i]);
        MainBgndInit(false);
        PageSetText(CountryBox, CountryNames[i]);
        MainSearchCountryCaption(CountryNames[i]);
      }
    }
  }
  if (MainPageNumber != 0) ClearAll();
  if (busy) MainBusyOff();
}

void MainAddWineSelectCountry(const std::string& name) {
  if (!IsCountryItem(name)) return;
  MainClearAddWinePriceId();
  // Boxes are read into the record before the copy is taken, so that typed text not yet stored
  // survives the switch, which clears the pages.
  MainReadAddWinePage(false);
  const TBodrel kept = MainAddWineRecord;
  LogTrace("MainAddWineSelectCountry");
  MainSelectCountry(name);
  MainAddWineRecord = kept;
  // The kept wine still carries the old country's code. It is replaced, cut to three characters,
  // before the page is shown again.
  MainAddWineRecord.Data.CountryCode = IniCountryCodeOf(name).substr(0, 3);
  MainDisplayAddWinePageRecord();
}

void MainAddWineCountryChange() {
  // The page showing a wine of another country switches no guide.
  if (MainUpdateLock > 0) return;
  TMainLockScope lock(MainCommandLock);
  // Switching a country sets the box's text again, and the change event this may raise must not
  // start a second switch.
  if (!lock.First()) return;
  const std::string text = PageText(CountryBox);
  // An empty box names no country: it must not pick the first one.
  if (!IsCountryItem(text)) return;
  if (IniCountryCodeOrBlank(text) != UserCountry) MainAddWineSelectCountry(text);
}

// Completes a typed beginning to a listed name: with an item "France" in the list, "Fran" becomes
// "France" and the guide switches. "USA" and "US" are turned into the listed name first, since
// they are not the beginning of it.
void MainAddWineCountryExit() {
  const std::string typed = StrTrim(PageText(CountryBox));
  if (typed.empty()) return;
  if (StrSameText(typed, "USA") || StrSameText(typed, "US")) PageSetText(CountryBox, "United States");
  const TStrList items = PageItems(CountryBox);
  for (const std::string& item : items) {
    // Read anew at each turn: once a name has been completed, a later item has to begin with that
    // whole name to match.
    const std::string text = PageText(CountryBox);
    if (!text.empty() && StrStartsText(text, item)) {
      PageSetText(CountryBox, item);
      MainAddWineCountryChange();
    }
  }
}

void MainAddWineCountryKeyPress(char key) {
  if (key == KeyTab || key == KeyEnter) MainAddWineCountryExit();
}

void MainLoadCountryDatabaseClick() {
  if (MainSampleBodrelBusy()) return;
  const std::string before = IniCountryNameOf(UserCountry);
  if (!PageChooseCountry()) return;
  // PageChooseCountry reports its choice through UserCountry, so the name is taken before and
  // after the dialog. The same country chosen again loads nothing.
  const std::string chosen = IniCountryNameOf(UserCountry);
  if (chosen.empty() || chosen == before) return;
  UserCountry.clear();  // so that the switch is not skipped as the loaded country
  MainBusyOn();
  MainSelectCountry(chosen);
  MainBusyOff();
}

// ---- Barcodes.

void MainShowBarcodeCheck(const std::string& text, const std::string& picture) {
  const bool valid = MainBarcodeValid(text);
  PageSetOpaque(picture, !valid);
  PageSetHint(picture, valid ? "EAN/UPC Barcode on the bottle" : "Incorrect check digit in EAN/UPC Barcode");
}

void MainBodrelBarcodeChange() {
  {
    // The lock covers just the indicator. It is released before the change is passed on below as
    // an edit of the record.
    TMainLockScope lock(MainUpdateLock);
    MainShowBarcodeCheck(PageText("sBodrelBarcode"), "BodrelBarcodeImage");
  }
  PagesControlChanged("DoMainBodrelDetailsChanged", "sBodrelBarcode", -1);
}

void MainAddWineBarcodeChange() {
  // A barcode the program puts in the box while it fills the page is no
  // typing: it must not list the grid again under the picked row.
  if (MainUpdateLock > 0) return;
  MainRunAfterDelay(2, MainAddWineBarcodeChanged);
}

void MainAddWineBarcodeChanged() {
  // Held for the whole update, so that box changes made by the program on the way stop at the
  // check in MainAddWineBarcodeChange and do not arm the delay again.
  TMainLockScope lock(MainUpdateLock);
  MainAddWineChanged();
  MainShowBarcodeCheck(PageText("sAddwineBarcode"), "AddWineBarcodeImage");
}

void MainAddWineBarcodeKeyPress(char key) {
  // Backspace drops the last character of the remembered code, wherever the cursor stands in the
  // box.
  if (key == KeyBackspace) {
    if (!MainTypedBarcode.empty()) MainTypedBarcode.pop_back();
    return;
  }
  // The box does not hold the new key yet, so it is appended here: "501" in the box and the key
  // "2" give "5012".
  MainTypedBarcode = StrTrim(PageText("sAddwineBarcode") + key);
}

void MainAddWineChanged() {
  MainReadAddWinePage(false);
  // Option 20 is written to the record by itself after the page has been read. If the slot or its
  // field name is not there, the step is skipped.
  const int field = FieldIDByName(MainOptionFieldName(20));
  if (TField* slot = MainOptionSlot(20); slot && field >= 0)
    IOBodrelSetField(std::string(), MainAddWineRecord, field, slot->Text(), 0);
  MainAddWineEditState = 1;
  MainRefreshButtons();
  MainRequestDisplayIfFree();
}

// ---- Varieties.

void MainBodrelVarietyExit() {
  // Leaving the box unchanged leaves the stored spelling alone.
  if (!MainBodrelNameEdited(2)) return;
  FieldBodrelVariety.SetText(StrCommaSpaced(FieldBodrelVariety.Text()));
  const TBodrel& r = MainBodrelRecord;
  // The notes follow the variety held in the record, not the text just respaced in the box.
  MemoSetTextWithLinks(PagesVarietalNotes(Decoded(r.Wine.Names.Variety), r.Wine.TypeBits, false),
                       "BodrelVarietalNotes");
}

void MainBodrelVarietyChange() {
  TBodrel& r = MainBodrelRecord;
  IOBodrelLimitNotesSize(std::string(), r);
  // Has to come before the page is read: the old variety's notes can be found and cut out only
  // while the record still names that variety. Done later, they would stay among the wine's own
  // notes beside those of the new variety.
  const std::string old = PagesVarietalNotes(Decoded(r.Wine.Names.Variety), r.Wine.TypeBits, true);
  if (!old.empty()) StrReplaceText(r.Data.WinemakerNotes, old, std::string());
  // Compares the box with the record's old variety, which the next line overwrites.
  if (PageText("sFieldBodrelvariety") != Decoded(r.Wine.Names.Variety)) ClearGuideLinks(r);
  MainReadBodrelPage(false);
  {
    TMainLockScope fill(MainUpdateLock);
    PageSetText("BodrelVarietalNotes", PagesVarietalNotes(Decoded(r.Wine.Names.Variety), r.Wine.TypeBits, false));
  }
  TMainLockScope fill(MainUpdateLock);
  // The record is passed as the own notes and the memo text separately, so that the varietal notes
  // shown below them are not taken for the user's.
  MainBodrelShowWinemakerNotes(StrSlashNToCRLF(MainBodrelWinemakerMemoText(r)), r.Data.WinemakerNotes);
}

void MainAddWineVarietyExit() {
  TBodrel& r = MainAddWineRecord;
  IOBodrelLimitNotesSize(std::string(), r);
  // Compared before the commas are respaced and the page is read, so a box left untouched keeps
  // its guide links even if respacing then alters the text.
  if (FieldAddWineVariety.Text() != Decoded(r.Wine.Names.Variety)) ClearGuideLinks(r);
  FieldAddWineVariety.SetText(StrCommaSpaced(FieldAddWineVariety.Text()));
  MainReadAddWinePage(false);
  MainRecordAddVarietalNotes(r);
  {
    TMainLockScope fill(MainUpdateLock);
    PageSetText("AddWineVarietalNotes", PagesVarietalNotes(Decoded(r.Wine.Names.Variety), r.Wine.TypeBits, false));
  }
  // The search uses the record as just read, so it runs for the new variety. Its result replaces
  // the notes the record held, including the varietal notes added above.
  const std::string notes = IOBodrelFindWineNotes(r);
  r.Data.WinemakerNotes = notes;
  // Remembered before the varietal notes are added, so that MainAddWineGuideNotes holds the found
  // notes alone.
  MainAddWineGuideNotes = notes;
  MainRecordAddVarietalNotes(r);
  ShowMemo("AddWineWinemakerNotes", r.Data.WinemakerNotes);
}

// ---- Merit captions.

void MainRatingOrMeritClick() {
  const std::string choice =
      PagePickField(PageText("LabelAddwineMerit"), "Rating,Merit", "Display Wine Merit or Consensus Rating");
  // An empty choice means that nothing was picked, and captions and setting stay as they are.
  if (choice.empty()) return;
  RatingOrMerit = choice;
  PageSetText("LabelCellMerit", choice);
  PageSetText("LabelAddwineMerit", choice);
  // The merit box depends on the setting, so the page in front is drawn again at once from its
  // record.
  if (MainPageNumber == 1) MainDisplayBodrelPageRecord();
  if (MainPageNumber == 2) MainDisplayAddWinePageRecord();
}

// ---- Label pictures.

void MainLinkLabelDialog() {
  // Linking and unlinking both change the bodrel.
  if (MainReadOnlyBodrelRefused()) return;
  TMainFileDialog dialog{"Open a Label", ImagesFolder};
  dialog.OpenDialog = true;
  dialog.Filter = LabelFilter;
  // Number and record are taken before the dialog opens, so the link goes to the wine that was
  // shown when the user asked for it.
  const int n = MainBodrelRecordNo;
  TBodrel r = BlankBodrel;
  const bool shown = n > 0 && IOBodrelReadRecord(std::string(), r, n);
  const TMainFileChoice choice = MainFileDialog(dialog);
  if (!choice.File.empty()) {
    if (!PagesIsPictureName(choice.File)) {
      ConfirmOKText("Linked file must be an image file");
    } else if (shown && PagesStoreLabelLink(n, choice.File, "Linked to a label")) {
      MainPagePictureFile[1] = Decoded(choice.File);
    }
  } else if (shown && !r.Data.Image.empty() && ConfirmOK(13, "Press OK to clear this label")) {
    if (PagesStoreLabelLink(n, std::string(), "Unlinked from a label"))
      MainPagePictureFile[1] = PagesPictureFile(MainPageCountry[1], r);
  }
  ShowLabelAnew();
}

void MainBodrelLabelImageMouseDown(unsigned shift) {
  // Only the right button opens the dialog, and only when the page holds a wine.
  if ((shift & ssRight) == 0 || !MainBodrelPageHasWine()) return;
  TMainLockScope lock(MainCommandLock);
  if (lock.First()) MainLinkLabelDialog();
}

void MainPictureButtonClick() {
  if (!MainSampleBodrelBusy()) MainLinkLabelDialog();
}

// ---- The events by routine name.

bool PagesFieldEvent(const std::string& routine, const std::string& sender) {
  // Type buttons need both a known sender and a routine of the right beginning, because the
  // routine alone does not tell the handler which button to keep down.
  const bool typeButton = std::find_if(std::begin(BodrelTypeButtons), std::end(BodrelTypeButtons),
                                       [&](const char* b) { return sender == b; }) != std::end(BodrelTypeButtons);
  if (typeButton && StrStartsText("DoMainButtonBodrel", routine)) MainBodrelTypeButtonClick(sender);
  else if (routine == "DoMainsBodrelTagDropDown") MainBodrelTagDropDown();
  else if (routine == "DoMainsBodrelTagExit") MainBodrelTagExit();
  else if (routine == "DoMainsAddWineCountryChange" || routine == "DoMainsAddWineCountrySelect")
    MainAddWineCountryChange();
  else if (routine == "DoMainsAddWineCountryExit") MainAddWineCountryExit();
  else if (routine == "DoMainsBodrelBarcodeChange") MainBodrelBarcodeChange();
  else if (routine == "DoMainsAddwineBarcodeChange") MainAddWineBarcodeChange();
  else if (routine == "DoMainsBodrelVariety2015Exit") MainBodrelVarietyExit();
  else if (routine == "DoMainsAddWineVariety2015Exit") MainAddWineVarietyExit();
  else if (routine == "DoMainsFieldBodrelvarietyChange") {
    // While the program fills the page the event is dropped, since its handler would read a
    // half-filled page into the record. The routine still counts as served, and true is returned.
    if (MainUpdateLock == 0) MainBodrelVarietyChange();
  } else if (routine == "DoMainBodrelVarietalNotesMouseDown") PageSetFocus("BodrelNotesPages");
  else if (routine == "DoMainAddWineVarietalNotesMouseDown") PageSetFocus("AddWineNotesPages");
  else if (routine == "DoMainLabelRatingOrMeritClick") MainRatingOrMeritClick();
  else if (routine == "DoMainMainPictureButtonClick") MainPictureButtonClick();
  else if (routine == "DoMainLoadcountrydatabase1Click" || routine == "DoMainButtonSearchSelectCountryClick")
    MainLoadCountryDatabaseClick();
  else return false;
  return true;
}

// The handlers get a copy of the key, so none of them can swallow or change it. A key in either
// notes memo is passed on as a change of that memo.
void PagesFieldKeyPress(const std::string& routine, char& key) {
  if (routine == "DoMainsBodrelTagKeyPress") MainBodrelTagKeyPress(key);
  else if (routine == "DoMainsAddWineCountryKeyPress") MainAddWineCountryKeyPress(key);
  else if (routine == "DoMainsAddwineBarcodeKeyPress") MainAddWineBarcodeKeyPress(key);
  else if (routine == "DoMainBodrelWinemakerNotesMemoKeyPress")
    PagesControlChanged("DoMainBodrelWinemakerNotesMemoChange", "BodrelWinemakerNotesMemo", -1);
  else if (routine == "DoMainAddWineWinemakerNotesKeyPress")
    PagesControlChanged("DoMainAddWineWinemakerNotesChange", "AddWineWinemakerNotes", -1);
}

void PagesFieldMouseDown(const std::string& routine, unsigned shift) {
  if (routine == "DoMainBodrelLabelImageMouseDown") return MainBodrelLabelImageMouseDown(shift);
  const bool bodrel = routine == "DoMainBodrelWinemakerNotesMemoMouseDown";
  if (!bodrel && routine != "DoMainAddWineWinemakerNotesMouseDown") return;
  const std::string memo = bodrel ? "BodrelWinemakerNotesMemo" : "AddWineWinemakerNotes";
  // The mouse event may alter the memo's text, so the text is compared before and after. A click
  // that changes nothing must leave the record's notes alone, because the memo can also show
  // varietal notes that are not the wine's own.
  const std::string before = PageText(memo);
  DoMainRichEditMouseDownEvent(memo, TShiftState(shift));
  const std::string after = PageText(memo);
  if (after != before) (bodrel ? MainBodrelRecord : MainAddWineRecord).Data.WinemakerNotes = after;
}

}  // namespace drovel
