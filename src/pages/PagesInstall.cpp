/*
 * Turns events from the controls and grids of the wine pages into record updates and redisplays,
 * and registers those handlers in the slot tables through which other code calls the pages. A
 * control's change arrives at PagesControlChanged by routine name; most branches read the page
 * into its record, mark it edited and ask for a display. MainUpdateLock is above zero while code
 * fills the page, which keeps those writes from being taken for typing. MainBodrelEditState moves
 * from 1 to 2 on an edit, and the grid handlers look at it before showing another wine.
 * PagesInstallSlots must run before any of this is reachable.
 */
#include "pages/PagesSample.h"
#include "pages/PagesInstall.h"

#include <cctype>

#include "bodrel/BodrelIO.h"
#include "bodrel/RecordChanges.h"
#include "bodrel/RecordHelpers.h"
#include "common/Countries.h"
#include "common/Init.h"
#include "common/Logger.h"
#include "common/Main.h"
#include "common/PagesSlots.h"
#include "common/SettingsProgram.h"
#include "common/SettingsReference.h"
#include "common/Usefull.h"
#include "common/Utils.h"
#include "guide/RefDetails.h"
#include "mainwindow/BgndDisplay.h"
#include "mainwindow/DoMain.h"
#include "mainwindow/GridCommands.h"
#include "mainwindow/GridOps.h"
#include "mainwindow/MainView.h"
#include "mainwindow/WineGrid.h"
#include "mainwindow/TMultiSelectClass.h"
#include "mainwindow/WebLinks.h"
#include "pages/PagesClear.h"
#include "pages/PagesDeletion.h"
#include "pages/PagesDisplay.h"
#include "pages/PagesFieldHandlers.h"
#include "pages/PagesFields.h"
#include "pages/PagesGrid.h"
#include "pages/PagesImport.h"
#include "pages/PagesLinks.h"
#include "pages/PagesPick.h"
#include "pages/PagesSpin.h"
#include "pages/PagesView.h"
#include "pages/PagesWinery.h"
#include "pages/RecordCommands.h"
#include "pages/RecordServices.h"
#include "pages/Transfer.h"
#include "pages/UpdateFromGuide.h"

namespace drovel {

namespace {

// Depth counter that lets MainSetBodrelModified ignore calls made from within itself.
int SetModifiedGuard = 0;
constexpr int BodrelPage = 1, AddWinePage = 2;

// Drops what belonged to the previous label, the search and the picture, before the page is marked
// as edited.
void LabelChanged() {
  MainClearBodrelSearch();
  MainBodrelClearLabelImage();
  MainSetBodrelModified(true);
}

// The option place of a control: the one given, else the digits that end
// its name ("sBodrelOptionEdit3").
int OptionSlotOfControl(const std::string& name, int option) {
  if (option >= 0) return option;
  // Steps back over the digits at the end, so "sBodrelOptionEdit3" gives 3. A name without digits
  // gives -1, and so does one with more than three, which keeps std::stoi within range.
  size_t digits = name.size();
  while (digits > 0 && std::isdigit(static_cast<unsigned char>(name[digits - 1]))) --digits;
  if (digits == name.size() || name.size() - digits > 3) return -1;
  return std::stoi(name.substr(digits));
}

}  // namespace

// Does nothing while MainUpdateLock is held, so a caller that holds the lock must release it
// first. Only state 1 moves to 2; other states are kept.
void MainSetBodrelModified(bool requestDisplay) {
  if (MainUpdateLock > 0) return;
  TMainLockScope guard(SetModifiedGuard);
  if (!guard.First()) return;
  if (MainBodrelEditState == 1) MainSetBodrelEditState(2);
  MainRefreshButtons();
  if (requestDisplay) MainRequestDisplayIfFree();
}

// Sets state 2 directly when the state is 1, because MainSetBodrelModified would return at once
// for a caller that holds MainUpdateLock, as the details branch of PagesControlChanged does.
void MainBodrelPageEdited() {
  MainReadBodrelPage(false);
  if (MainBodrelEditState == 1)
    MainSetBodrelEditState(2);
  else
    MainSetBodrelModified(true);
  MainRefreshButtons();
}

// Acts only for the outermost holder of the lock, so a change raised by its own updates ends here.
// The page goes into the record first, because the type buttons are then set from the record's
// type bits.
void MainAddWinePageEdited() {
  TMainLockScope lock(MainUpdateLock);
  if (!lock.First()) return;
  MainAddWinePageState();
  MainAddWinePageToRecord(false);
  MainAddWineShowTypeButtons(MainAddWineRecord.Wine.TypeBits);
  MainRequestDisplay();
}

// The order of the tests matters: PagesFieldEvent may take the event first, then come the exits,
// then the lock test, and only after it the changes. A new branch for a change belongs below the
// lock test.
void PagesControlChanged(const std::string& routine, const std::string& sender, int option) {
  if (PagesFieldEvent(routine, sender)) return;
  // Exits act whatever the lock; changes do nothing while code fills the page.
  if (routine == "DoMainsBodrelBottlesExit" || routine == "DoMainsBodrelCasesExit") return MainBodrelBottlesToStock();
  if (routine == "DoMainsBodrelTotalExit") return MainBodrelTotalShow();
  if (routine == "DoMainsAddWineBottlesExit" || routine == "DoMainsAddWineCasesExit")
    return MainAddWineBottlesToStock();
  if (routine == "DoMainsAddWineTotalExit") return MainAddWineTotalShow();
  if (routine == "DoMainsAddWineVintageExit" || routine == "DoMainsAddWineBestAtExit") {
    PageSetText(sender, StrYearFourDigits(PageText(sender)));
    return;
  }
  if (MainUpdateLock > 0) return;
  if (routine == "DoMainBodrelWineryChange") {
    MainClearBodrelSearch();
    MainBodrelClearLabelImage();
    if (FieldBodrelWinery.Text().empty()) MainBodrelClearNotesMemos();
    MainSetBodrelModified(true);
  } else if (routine == "DoMainsFieldBodrellabelChange") {
    LabelChanged();
  } else if (routine == "DoMainsFieldBodrelRegionChange") {
    MainClearSavedFilter();
    // The region text is taken to begin with a country code of up to three characters; trimming
    // allows for shorter ones. The country box is written only when the code has a name that
    // differs from it.
    const std::string code = StrTrim(FieldBodrelRegion.Text().substr(0, 3));
    const std::string name = IniCountryNameOf(code);
    if (!code.empty() && !name.empty() && name != code) PageSetText("sFieldBodrelCountry", name);
    LabelChanged();
  } else if (routine == "DoMainsFieldBodrelCountryChange") {
    if (MainDisplaying) return;
    // The page is read into the record before anything else, since the redisplay below fills the
    // page from the record and would lose what was typed.
    MainReadBodrelPage(false);
    MainClearBodrelSearch();
    {
      // Held just while the picture is cleared and released before the record is displayed.
      TMainLockScope lock(MainUpdateLock);
      MainBodrelClearLabelImage();
    }
    MainDisplayBodrelPageRecord();
    if (MainBodrelEditState == 1) MainSetBodrelEditState(2);
    MainRefreshButtons();
  } else if (routine == "DoMainsBodrelTagChange") {
    MainClearSavedFilter();
    // The selected tag also decides which bottle's values MainOptionFieldValue returns.
    MainBodrelRecord.Data.SelectedTag = PageTagText(PageText("sBodrelTag"));
    MainRequestDisplayIfFree();
  } else if (routine == "DoMainsBodrelOptionCloseUp") {
    TField* slot = MainOptionSlot(option);
    // Picking a wine type in an option place has to move the type buttons along with it; the lock
    // keeps that from counting as another change.
    if (slot && StrContainsText("Wine Type", MainOptionFieldName(option))) {
      TMainLockScope lock(MainUpdateLock);
      MainBodrelShowTypeButtons(IOBodrelWineTypeBits(slot->Text()));
    }
    MainRequestDisplay();
  } else if (routine == "DoMainsAddWineOptionCloseUp") {
    MainRequestDisplay();
  } else if (routine == "DoMainBodrelWinemakerNotesMemoChange") {
    MainBodrelPageEdited();
    // Stored after the page has been read, so the memo's text is what stays in the record.
    MainBodrelRecord.Data.WinemakerNotes = MainBodrelWinemakerNotesFromMemo();
  } else if (routine == "DoMainAddWineWinemakerNotesChange") {
    MainAddWinePageEdited();
    MainAddWineRecord.Data.WinemakerNotes = PageText("AddWineWinemakerNotes");
  } else if (routine == "DoMainAddWineWineryDetailsExit") {
    TMainLockScope lock(MainUpdateLock);
    const std::string text = StrTrim(PageText("AddWineWineryDetails"));
    // Leaving the details as shown (the guide's, say) stores nothing.
    std::string shown = IOBodrelGetWineryDetails(std::string(), MainAddWineRecord);
    // With no details in the record the guide's text is what the box showed, so the comparison is
    // made with that.
    if (shown.empty()) shown = RefWineryDetailsText(MainAddWineRecord, false);
    if (!IOBodrelSameWineryDetails(text, shown))
      IOBodrelSetWineryDetails(std::string(), MainAddWineRecord, text, false);
  } else if (routine == "DoMainButtonAddWineRWSFClick") {
    MainAddWinePageEdited();
  } else if (routine == "DoMainBodrelDetailsChanged") {
    MainClearSavedFilter();
    std::string name = sender;
    // An option control is replaced by the field it currently shows, so the price test below works
    // wherever the user has placed that field.
    if (name.find("Option") != std::string::npos) name = MainOptionFieldName(OptionSlotOfControl(sender, option));
    {
      // Held throughout, so the option boxes are not written back from the
      // record while the user types in one: a price would be reformatted
      // under the cursor.
      TMainLockScope lock(MainUpdateLock);
      if (name != "Price") {
        MainBodrelPageEdited();
        MainBodrelPageToRecord(false);
        MainBodrelShowTypeButtons(MainBodrelRecord.Wine.TypeBits);
        MainRequestDisplay();
      } else {
        MainProcessMessages();
      }
    }
    // Stands after the block because MainSetBodrelModified returns at once while the lock is held.
    // No display is requested here; the branch for other fields has already done so.
    MainSetBodrelModified(false);
  }
}

// ---- The grids' row handlers.

void PagesGridSelectCell(int page, int, int row) {
  // Only notes the row. Showing its wine is left to the mouse and key handlers, which read the row
  // from here.
  if (page == BodrelPage) BodrelGridRow = row;
  if (page == AddWinePage) MainAddWineGridRow = row;
}

namespace {

// The page's grid keeps the keyboard after a click or a key on it, so that
// the arrow keys go on moving through its rows (showing a wine must not
// hand them to a box of the page).
void KeepGridFocus(int page) {
  // The focus moves only if this page is in front and its grid can take it.
  const char* grid = page == BodrelPage ? "StringGridBodrelWines" : "StringGridAddWineWines";
  if (MainPageNumber == page && PageCanFocus(grid)) PageSetFocus(grid);
}

// A click on the Add Wine grid's "Country" column makes the row's country
// the guide's.
void AddWineRowCountry(int row) {
  const int column = PagesGridColumnOfHeading(AddWinePage, "Country");
  if (column < 0) return;
  MainBusyOn();
  // Row 0 is the heading, so it yields no country and leaves the selection as it was.
  const std::string country = row > 0 ? StrTrim(PagesGridCell(AddWinePage, row, column)) : std::string();
  if (!country.empty()) {
    IniSelectCountry(country);
    // UserCountry is read after the country has been selected, and its first three characters
    // become the record's code.
    MainAddWineRecord.Data.CountryCode = UserCountry.substr(0, 3);
  }
  MainProcessMessages();
  MainBusyOff();
}

}  // namespace

namespace {
// The Bodrel grid row the selection last followed, so a key that moves the
// current row can move the selection with it.
int BodrelRowSelected = 0;
}  // namespace

// On the Bodrel page a click moves the row and the selection, and a plain left click also shows
// the wine. On the Add Wine page a click looks the row up and fills the Add Wine record.
// MainCommandLock keeps a click that arrives during either from starting a second one.
void PagesGridMouseDown(int page, unsigned shift, int x, int y) {
  int column = 0, row = 0;
  if (page == BodrelPage) {
    // Asked before the row or the selection changes, so a refusal leaves the grid and the edited
    // wine as they were.
    if (MainBodrelEditState == 2 && !MainConfirmSaveBodrelChanges("Display another wine")) return;
    LogTrace(">===================== Bodrel Mouse Down");
    if (!PagesGridMouseToCell(page, x, y, column, row)) row = BodrelGridRow;
    if (column >= 0) BodrelGridColumn = column;
    BodrelGridRow = row;
    BodrelRowSelected = row;
    if (row > 0) {
      if (MainMultiSelect.Count() == 0) PagesGridSelectRow(page, row);
      MainMultiSelect.Select(row, shift);
    }
    // Tests for equality, so a left click with any further shift flag only changes the selection
    // and keeps the present wine on show.
    if (shift == ssLeft && row > 0) {
      {
        TMainLockScope lock(MainCommandLock);
        if (lock.First()) {
          MainTraceTicks = 20;
          MainBodrelDisplayWineFromRow(row, std::string());
          if (MainBodrelEditState == 2) PagesDrovelOrModifyButtonClick();
        }
      }
      GridSaveColWidths(&MainBodrelGrid());
      MainStatusText(std::string());
      KeepGridFocus(page);
    }
    MainTraceTicks = 0;
    LogTrace("<===================== Bodrel Mouse Down");
    return;
  }
  CallUp(MainView.Repaint);
  if (!PagesGridMouseToCell(page, x, y, column, row)) row = MainAddWineGridRow;
  if (column >= 0) AddWineGridClickedColumn = column;
  // A right click ends here with only the clicked column noted; the current row and the record
  // stay.
  if (shift & ssRight) return;
  // A click on the heading keeps the current row, although row 0 is still what is passed on below.
  if (row > 0) MainAddWineGridRow = row;
  MainAddWineGuideNotes.clear();
  TMainLockScope lock(MainCommandLock);
  if (!lock.First()) return;
  // Comes before the lookup, so that the row is looked up with its own country selected.
  AddWineRowCountry(row);
  MainAddWineLookUpRow(row, MainTypedBarcode);
  // Set after the lookup so that today's date stands whatever the lookup put there.
  MainAddWineRecord.Data.Purchased = TodayText;
  // The typed barcode only fills a gap; a barcode the lookup supplied is kept, and then the SKU is
  // not touched either.
  if (!MainTypedBarcode.empty() && MainAddWineRecord.Data.Barcode.empty()) {
    ++MainUpdateLock;
    MainAddWineRecord.Data.Barcode = MainTypedBarcode;
    if (CopyBarcodeToSKU == "Y") MainAddWineRecord.Data.SKU = MainTypedBarcode;
    --MainUpdateLock;
    // Displayed after the lock count is back down, so the page shows the barcode just added.
    MainDisplayAddWinePageRecord();
  }
  MainCancelDisplay();
  // The flag works once: it spares the widths from being saved for this click and is then cleared.
  if (MainAddWineSkipWidths) {
    MainAddWineSkipWidths = false;
  } else {
    GridSaveColWidths(&MainAddWineGrid());
  }
  CursorResetWait();
  KeepGridFocus(page);
}

// Follows the row the keys have moved to. Unlike a mouse click it does not ask about unsaved edits
// but passes them to PagesDrovelOrModifyButtonClick, which must run before the next wine replaces
// the record.
void PagesGridKeyUp(int page) {
  if (page == BodrelPage) {
    if (MainBodrelEditState == 2) PagesDrovelOrModifyButtonClick();
    MainBodrelDisplayWineFromRow(BodrelGridRow, std::string());
    MainTagTyped = false;
    // The selection left behind would have the pop-up's delete and tag
    // printing act on a wine no longer shown.
    if (BodrelGridRow > 0 && BodrelGridRow != BodrelRowSelected) {
      MainMultiSelect.Select(BodrelGridRow, 0);
      CallUp(MainView.Repaint);
    }
    BodrelRowSelected = BodrelGridRow;
  } else {
    // Looks up with the record's own barcode, not with MainTypedBarcode as a click does.
    MainAddWineLookUpRow(MainAddWineGridRow, MainAddWineRecord.Data.Barcode);
  }
  KeepGridFocus(page);
}

// Needs either the form or the text view to be present. The page is cleared only if no one else
// holds MainUpdateLock, but the focus and the status text are reset in either case.
void MainClearPagesHook() {
  if (!MainFormExists() && !PagesView.Text) return;
  MainBusyOn();
  {
    TMainLockScope lock(MainUpdateLock);
    if (lock.First()) MainBodrelPageClear();
  }
  MainBusyOff();
  MainFocusPageField();
  LogTrace("< Clearall");
  MainStatusText(std::string());
}

// The static counter makes a second call return without effect. The window's slots go in first, so
// the pages' callbacks assigned afterwards are the ones that stand, and the fields are bound
// before a handler can use them.
void PagesInstallSlots() {
  static int installed = 0;
  if (!SlotsInstallOnce(installed)) return;
  MainWindowInstallSlots();
  MainFieldsCreate();
  PagesSlots.MainOpenUrl = MainOpenUrl;
  PagesSlots.MemoOpenLinkAtCursor = MemoOpenLinkAtCursor;
  PagesSlots.IniBuildSampleBodrel = IniBuildSampleBodrel;
  PagesSlots.BgndShowBodrelRow = [](int row, const std::string& hit) { MainBodrelDisplayWineFromRow(row, hit); };
  PagesSlots.BgndLookUpAddWineRow = [](int row, const std::string& barcode) { MainAddWineLookUpRow(row, barcode); };
  PagesSlots.BgndAddWineDisplayFromGrid = [] { MainBgndAddWineDisplayFromGrid(); };
  PagesSlots.BgndAddWineGuideLinks = [](TBodrel& wine) { MainAddWineGuideLinks(wine); };
  PagesSlots.BgndSetAddWineLabelChoices = [](const TStrList& labels) { MainAddWineSetLabelChoices(labels); };
  PagesSlots.BgndStartWineryDisplay = [] {
    // A stop left over from an earlier winery display would otherwise still be set when the new
    // one starts.
    BgndWineryStop = false;
    BgndDisplayBodrelWinery();
  };
  TPagesSlots& s = PagesSlots;
  // The window callbacks whose routines are the pages'.
  MainHooks.OnSaveCurrentRecord = [] { MainSaveCurrentRecord(); };
  MainHooks.OnClearAllPages = [] {
    MainBusyOn();
    MainClearPagesHook();
    MainBusyOff();
  };
  MainHooks.OnClearAll = [] { ClearAll(); };
  MainHooks.OnPagesChanged = [] { MainPagesChangedHook(); };
  s.MainClearAddWineFields = [] { MainClearAddWineFields(); };
  s.MainResetCurrentPage = [] { MainResetCurrentPage(); };
  s.MainCheckBodrelPassword = [](const std::string& file, bool flag, const std::string& passwords) {
    return MainCheckBodrelPassword(file, flag, passwords);
  };
  s.MainBodrelPageShowListRecordNames = [](const std::string& winery, const std::string& label,
                                           const std::string& variety) {
    MainBodrelPageShowListRecordNames(winery, label, variety);
  };
  s.MainBodrelPageFilter = [](TWineFilter& f) { MainBodrelPageFilter(f); };
  s.MainAddWinePageFilter = [](TWineFilter& f) { MainAddWinePageFilter(f); };
  s.MainLinkLabelImage = [](const std::string& picture) { MainLinkLabelImage(picture); };
  s.MainDropLabelImage = [](const std::string& picture) { MainDropLabelImage(picture); };
  s.DoMainUpdateBodrel1Click = [] { PagesUpdateBodrelClick(); };
  s.DoMainSpeedButtonClearAllClick = [] { PagesClearAllClick(); };
  s.DoMainSpeedButtonClearMostClick = [] { PagesClearMostClick(); };
  s.MainCycleRegionDisplay = [] { return MainCycleRegionDisplay(); };
  s.MainReadBodrelPage = [](bool types) { MainReadBodrelPage(types); };
  s.MainReadAddWinePage = [](bool types) { MainReadAddWinePage(types); };
  s.MainAddWinePageState = [] { MainAddWinePageState(); };
  s.MainRefreshOptionFields = [] { MainRefreshOptionFields(); };
  s.MainDisplayAddWinePageRecord = [] { MainDisplayAddWinePageRecord(); };
  s.MainDisplayBodrelPageRecord = [] { MainDisplayBodrelPageRecord(); };
  s.MainBodrelPageClear = [] { MainBodrelPageClear(); };
  s.MainBodrelClearNotesMemos = [] { MainBodrelClearNotesMemos(); };
  s.MainBodrelPageFillDropdowns = [] { MainBodrelPageFillDropdowns(); };
  s.MainGuideWineNotes = [](int guideIndex) { return MainGuideWineNotes(guideIndex); };
  s.MainWineLogAppend = [](const std::string& text) { MainWineLogShow(text); };
  // The first argument is true only when no tag is selected, evaluated at the time of the call.
  s.MainDrovelOneBottle = [] { MainDrovelOrModify(MainBodrelRecord.Data.SelectedTag.empty(), true, false); };
  s.DoMainSpeedButtonAddAWineClick = [] { PagesAddWineButtonClick(); };
  s.DoMainSpeedButtonDrovelOrModifyClick = [] { PagesDrovelOrModifyButtonClick(); };
  s.MainSpinButtonClick = [](const std::string& spin, int d) { PagesSpinButtonClick(spin, d); };
  // Ignores changes made by code under the lock. Option numbers from 20 up go to the Add Wine page
  // with the 20 still included.
  s.MainDateTimePickerChange = [](int option) {
    if (MainUpdateLock > 0) return;
    if (option >= 20) MainAddWineDatePickerChange(option);
    else MainBodrelDatePickerChange(option);
  };
  s.MainDateTimePickerEnter = [](int option) { MainDatePickerEnter(option); };
  s.MainChooseOptionField = [](int option) { PagesChooseOptionField(option); };
  s.PageControlChanged = [](const std::string& r, const std::string& sender, int option) {
    PagesControlChanged(r, sender, option);
  };
  s.PageKeyPress = [](const std::string& r, char& key) { PagesFieldKeyPress(r, key); };
  s.PageMouseDown = [](const std::string& r, unsigned shift) { PagesFieldMouseDown(r, shift); };
  s.MainAddWineChanged = [](int) { MainAddWineChanged(); };
  s.GridSelectCell = [](int page, int column, int row) { PagesGridSelectCell(page, column, row); };
  s.GridMouseDown = [](int page, unsigned shift, int x, int y) { PagesGridMouseDown(page, shift, x, y); };
  s.GridKeyUp = [](int page) { PagesGridKeyUp(page); };
  s.DoMainTransfer1bottleto1Click = [] { PagesMoveOneBottleClick(); };
  s.DoMainMenuCopyRecordtoBodrelClick = [] { PagesCopyRecordClick(); };
  s.DoMainMoveAllWinesInThisRecordtoBodrel1Click = [] { PagesMoveAllBottlesClick(); };
  s.DoMainMoveThisRecordtoBodrel1Click = [] { PagesMoveRecordClick(); };
  s.DoMainMenuBodrelDeleteRecordClick = [] { PagesDeleteRecordClick(); };
  s.DoMainMenuRemoveEntriesWithZeroStockClick = [] { PagesRemoveZeroStockClick(); };
  s.BodrelMoveZeroStockWines = [] { BodrelMoveZeroStockWines(); };
  s.BodrelMoveAllWines = [] { BodrelMoveAllWines(); };

  // These read the records each time they are called, so they follow the wine on the page and not
  // its state at installation.
  MainPageRecords.AddWineHasVintage = [] { return MainAddWineRecord.Wine.Vintage != YearByteNone; };
  MainPageRecords.BodrelWinery = [] { return MainBodrelRecord.Wine.Names.Winery; };
  // Takes the winery from the stored copy, so it can differ from BodrelWinery while the page is
  // being edited; BodrelKeepShownCopy makes the two equal again.
  MainPageRecords.BodrelShownWinery = [] { return MainBodrelStoredRecord.Wine.Names.Winery; };
  MainPageRecords.BodrelHasNames = [] {
    const TWineStrings& n = MainBodrelRecord.Wine.Names;
    return !n.Winery.empty() || !n.Label.empty() || !n.Variety.empty();
  };
  MainPageRecords.BodrelKeepShownCopy = [] { MainBodrelStoredRecord = MainBodrelRecord; };
}

}  // namespace drovel
