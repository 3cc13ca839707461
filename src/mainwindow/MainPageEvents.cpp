// The main window's events that the wine pages serve: each forwards to its
// routine of the pages (PagesSlots); without the pages installed it is
// reported as a stand-in reached, as the events of later work are.
#include "common/Main.h"
#include "common/PagesSlots.h"
#include "mainwindow/MainEvents.h"
#include "mainwindow/MainStandins.h"
#include "mainwindow/MainView.h"

namespace drovel {

// A page control's change that the record commands serve.
#define DROVEL_PAGE_CHANGE(Name, Params, sender, option, ...)                                        \
  void Name Params {                                                                                \
    if (PagesSlots.PageControlChanged) return PagesSlots.PageControlChanged(#Name, sender, option); \
    MainStandinReached(#Name __VA_OPT__(, MainStandinArgs(__VA_ARGS__)));                                     \
  }
// An event the record commands serve through their own slot.
#define DROVEL_PAGE_EVENT(Name, Params, ...)                      \
  void Name Params {                                             \
    if (PagesSlots.Name) return PagesSlots.Name(__VA_ARGS__);     \
    MainStandinReached(#Name, MainStandinArgs(__VA_ARGS__));                \
  }

DROVEL_PAGE_CHANGE(DoMainBodrelDetailsChanged, (const std::string& sender, int option), sender, option, sender, option)
DROVEL_PAGE_CHANGE(DoMainBodrelWineryChange, (const std::string& sender), sender, -1, sender)
DROVEL_PAGE_CHANGE(DoMainsFieldBodrellabelChange, (const std::string& sender), sender, -1, sender)
DROVEL_PAGE_CHANGE(DoMainsFieldBodrelvarietyChange, (const std::string& sender), sender, -1, sender)
DROVEL_PAGE_CHANGE(DoMainsFieldBodrelRegionChange, (), "sFieldBodrelRegion", -1)
DROVEL_PAGE_CHANGE(DoMainsFieldBodrelCountryChange, (), "sFieldBodrelCountry", -1)
DROVEL_PAGE_CHANGE(DoMainsBodrelTagChange, (), "sBodrelTag", -1)
DROVEL_PAGE_CHANGE(DoMainsBodrelBottlesExit, (), "sBodrelBottles", -1)
DROVEL_PAGE_CHANGE(DoMainsBodrelCasesExit, (), "sBodrelCases", -1)
DROVEL_PAGE_CHANGE(DoMainsBodrelTotalExit, (), "sBodrelTotal", -1)
DROVEL_PAGE_CHANGE(DoMainsAddWineBottlesExit, (), "sAddWineBottles", -1)
DROVEL_PAGE_CHANGE(DoMainsAddWineCasesExit, (), "sAddWineCases", -1)
DROVEL_PAGE_CHANGE(DoMainsAddWineTotalExit, (), "sAddWineTotal", -1)
DROVEL_PAGE_CHANGE(DoMainsAddWineVintageExit, (), "sAddWineVintage", -1)
DROVEL_PAGE_CHANGE(DoMainsAddWineBestAtExit, (), "sAddWineBestAt", -1)
void DoMainRichEditMouseDownEvent(const std::string& sender, TShiftState shift) {
  // The right button is tested first, so when both bits are set the menu wins and no link is
  // opened.
  if (shift & ssRight) {
    // While a command holds the lock, no menu opens and MainPopupRichEdit keeps the editor of the
    // last menu that did.
    if (MainCommandLock > 0) return;
    // The name has to be stored before the menu opens, because Undo, Cut, Copy, Paste, Delete and
    // Select All of that menu take their target from MainPopupRichEdit and get no sender of their
    // own.
    MainPopupRichEdit = sender;
    CallUp(MainView.PopupEditorMenu, sender);
    return;
  }
  if ((shift & ssLeft) == 0) return;
  if (PagesSlots.MemoOpenLinkAtCursor) return PagesSlots.MemoOpenLinkAtCursor(sender);
  MainStandinReached("DoMainRichEditMouseDownEvent", sender);
}
// Unlike the change events, these have a slot each, named exactly like the routine, so PagesSlots
// must have a member of the same name or the expansion does not compile. The arguments pass
// through in order: MainSpinButtonClick("BodrelVintageSpin", 1) calls the slot with the same name
// and step.
DROVEL_PAGE_EVENT(MainSpinButtonClick, (const std::string& spin, int direction), spin, direction)
DROVEL_PAGE_EVENT(MainDateTimePickerChange, (int option), option)
DROVEL_PAGE_EVENT(MainDateTimePickerEnter, (int option), option)
DROVEL_PAGE_CHANGE(DoMainsBodrelOptionCloseUp, (const std::string& sender, int option), sender, option, sender, option)
DROVEL_PAGE_CHANGE(DoMainsAddWineOptionCloseUp, (const std::string& sender, int option), sender, option, sender, option)
DROVEL_PAGE_EVENT(MainChooseOptionField, (int option), option)
DROVEL_PAGE_CHANGE(DoMainButtonBodrelRedClick, (), "ButtonBodrelRed", -1)
DROVEL_PAGE_CHANGE(DoMainButtonBodrelWhiteClick, (), "ButtonBodrelWhite", -1)
DROVEL_PAGE_CHANGE(DoMainButtonBodrelSparklingClick, (), "ButtonBodrelSparkling", -1)
DROVEL_PAGE_CHANGE(DoMainButtonBodrelBlushClick, (), "ButtonBodrelBlush", -1)
DROVEL_PAGE_CHANGE(DoMainButtonBodrelOtherClick, (), "ButtonBodrelOther", -1)
DROVEL_PAGE_CHANGE(DoMainButtonAddWineRWSFClick, (const std::string& sender), sender, -1, sender)
void DoMainsBodrelRegionLabelClick() {
  // Only the cycling slot decides whether the click counts as served; without it nothing is
  // redrawn either.
  if (!PagesSlots.MainCycleRegionDisplay) return MainStandinReached("DoMainsBodrelRegionLabelClick");
  PagesSlots.MainCycleRegionDisplay();
  // The redraw follows the cycling so that the record is shown with the new region display. The
  // cycling takes no page, so the page is chosen here, by which record is displayed again.
  CallUp(PagesSlots.MainDisplayBodrelPageRecord);
}
void DoMainLabelRefRegionClick() {
  // The same cycling slot as for the Bodrel page's region label, so both labels step the same
  // display choice.
  if (!PagesSlots.MainCycleRegionDisplay) return MainStandinReached("DoMainLabelRefRegionClick");
  PagesSlots.MainCycleRegionDisplay();
  CallUp(PagesSlots.MainDisplayAddWinePageRecord);
}
// These report the change itself. Storing pasted notes in the page's record goes through the two
// KeyPress routines further down, which the Paste command calls.
DROVEL_PAGE_CHANGE(DoMainBodrelWinemakerNotesMemoChange, (), "BodrelWinemakerNotesMemo", -1)
DROVEL_PAGE_CHANGE(DoMainAddWineWinemakerNotesChange, (), "AddWineWinemakerNotes", -1)
DROVEL_PAGE_CHANGE(DoMainAddWineWineryDetailsExit, (), "AddWineWineryDetails", -1)
void DoMainStringGridBodrelWinesSelectCell(int column, int row) {
  // One slot serves both grids and tells them apart by its first argument: 1 for the Bodrel page,
  // 2 for Add Wine. The grid routines below follow the same numbering, so a swapped number would
  // act on the other page's grid.
  if (PagesSlots.GridSelectCell) return PagesSlots.GridSelectCell(1, column, row);
  MainStandinReached("DoMainStringGridBodrelWinesSelectCell", MainStandinArgs(column, row));
}
void DoMainStringGridBodrelWinesMouseDown(TShiftState shift, int x, int y) {
  if (PagesSlots.GridMouseDown) return PagesSlots.GridMouseDown(1, shift, x, y);
  MainStandinReached("DoMainStringGridBodrelWinesMouseDown");
}
void DoMainStringGridBodrelWinesKeyUp() {
  if (PagesSlots.GridKeyUp) return PagesSlots.GridKeyUp(1);
  MainStandinReached("DoMainStringGridBodrelWinesKeyUp");
}
void DoMainStringGridAddWineWinesSelectCell(int column, int row) {
  if (PagesSlots.GridSelectCell) return PagesSlots.GridSelectCell(2, column, row);
  MainStandinReached("DoMainStringGridAddWineWinesSelectCell", MainStandinArgs(column, row));
}
void DoMainStringGridAddWineWinesMouseDown(TShiftState shift, int x, int y) {
  if (PagesSlots.GridMouseDown) return PagesSlots.GridMouseDown(2, shift, x, y);
  MainStandinReached("DoMainStringGridAddWineWinesMouseDown");
}
void DoMainStringGridAddWineWinesKeyUp() {
  if (PagesSlots.GridKeyUp) return PagesSlots.GridKeyUp(2);
  MainStandinReached("DoMainStringGridAddWineWinesKeyUp");
}
void DoMainSpeedButtonDrovelOrModifyClick() {
  if (PagesSlots.DoMainSpeedButtonDrovelOrModifyClick) return PagesSlots.DoMainSpeedButtonDrovelOrModifyClick();
  // Reached only when the slot is empty: an installed slot takes over the whole command, and this
  // refusal is not run before it.
  if (MainReadOnlyBodrelRefused()) return;
  MainStandinReached("DoMainSpeedButtonDrovelOrModifyClick");
}
void DoMainSpeedButtonClearMostClick() {
  if (PagesSlots.DoMainSpeedButtonClearMostClick) return PagesSlots.DoMainSpeedButtonClearMostClick();
  MainStandinReached("DoMainSpeedButtonClearMostClick");
}
void DoMainSpeedButtonClearAllClick() {
  if (PagesSlots.DoMainSpeedButtonClearAllClick) return PagesSlots.DoMainSpeedButtonClearAllClick();
  MainStandinReached("DoMainSpeedButtonClearAllClick");
}
void DoMainSpeedButtonAddAWineClick() {
  if (PagesSlots.DoMainSpeedButtonAddAWineClick) return PagesSlots.DoMainSpeedButtonAddAWineClick();
  if (MainReadOnlyBodrelRefused()) return;
  MainStandinReached("DoMainSpeedButtonAddAWineClick");
}
void DoMainMenuBodrelDrovelClick() {
  if (PagesSlots.DoMainSpeedButtonDrovelOrModifyClick) return PagesSlots.DoMainSpeedButtonDrovelOrModifyClick();
  if (MainReadOnlyBodrelRefused()) return;
  MainStandinReached("DoMainMenuBodrelDrovelClick");
}

// The single controls of the pages: their changes, exits and clicks, keys
// and mouse buttons.
DROVEL_PAGE_CHANGE(DoMainsBodrelVariety2015Exit, (), "sBodrelVariety2015", -1)
DROVEL_PAGE_CHANGE(DoMainsAddWineVariety2015Exit, (), "sAddWineVariety2015", -1)
DROVEL_PAGE_CHANGE(DoMainsAddWineCountryChange, (), "sAddWineCountry", -1)
DROVEL_PAGE_CHANGE(DoMainsAddWineCountryExit, (), "sAddWineCountry", -1)
DROVEL_PAGE_CHANGE(DoMainsAddWineCountrySelect, (), "sAddWineCountry", -1)
DROVEL_PAGE_CHANGE(DoMainsBodrelBarcodeChange, (), "sBodrelBarcode", -1)
DROVEL_PAGE_CHANGE(DoMainsAddwineBarcodeChange, (), "sAddwineBarcode", -1)
DROVEL_PAGE_CHANGE(DoMainsBodrelTagDropDown, (), "sBodrelTag", -1)
DROVEL_PAGE_CHANGE(DoMainsBodrelTagExit, (), "sBodrelTag", -1)
DROVEL_PAGE_CHANGE(DoMainBodrelVarietalNotesMouseDown, (), "BodrelVarietalNotes", -1)
DROVEL_PAGE_CHANGE(DoMainAddWineVarietalNotesMouseDown, (), "AddWineVarietalNotes", -1)
DROVEL_PAGE_CHANGE(DoMainLabelRatingOrMeritClick, (const std::string& sender), sender, -1, sender)
DROVEL_PAGE_CHANGE(DoMainLoadcountrydatabase1Click, (), "Loadcountrydatabase1", -1)
DROVEL_PAGE_CHANGE(DoMainButtonSearchSelectCountryClick, (), "ButtonSearchSelectCountry", -1)
void DoMainMainPictureButtonClick() {
  if (PagesSlots.PageControlChanged) return PagesSlots.PageControlChanged("DoMainMainPictureButtonClick", "MainPictureButton", -1);
  // DROVEL_PAGE_CHANGE has no such read-only refusal, so replacing this body with that macro would
  // drop it.
  if (MainReadOnlyBodrelRefused()) return;
  MainStandinReached("DoMainMainPictureButtonClick");
}
// The key travels by reference, so a change the slot makes to it reaches the caller. The slot must
// also cope with a key of 0, which the Paste command passes to the two notes routines when their
// text has changed.
#define DROVEL_PAGE_KEY(Name)                                          \
  void Name(char& key) {                                               \
    if (PagesSlots.PageKeyPress) return PagesSlots.PageKeyPress(#Name, key); \
    MainStandinReached(#Name);                                         \
  }
DROVEL_PAGE_KEY(DoMainsAddWineCountryKeyPress)
DROVEL_PAGE_KEY(DoMainsAddwineBarcodeKeyPress)
DROVEL_PAGE_KEY(DoMainsBodrelTagKeyPress)
DROVEL_PAGE_KEY(DoMainBodrelWinemakerNotesMemoKeyPress)
DROVEL_PAGE_KEY(DoMainAddWineWinemakerNotesKeyPress)
#undef DROVEL_PAGE_KEY
void DoMainBodrelLabelImageMouseDown(TShiftState shift) {
  if (PagesSlots.PageMouseDown) return PagesSlots.PageMouseDown("DoMainBodrelLabelImageMouseDown", shift);
  MainStandinReached("DoMainBodrelLabelImageMouseDown");
}
// Without the pages the click still acts on a link in the notes.
void DoMainBodrelWinemakerNotesMemoMouseDown(TShiftState shift) {
  // With this slot installed, neither the pop-up menu nor the link step of
  // DoMainRichEditMouseDownEvent is run from here.
  if (PagesSlots.PageMouseDown) return PagesSlots.PageMouseDown("DoMainBodrelWinemakerNotesMemoMouseDown", shift);
  DoMainRichEditMouseDownEvent("BodrelWinemakerNotesMemo", shift);
}
void DoMainAddWineWinemakerNotesMouseDown(TShiftState shift) {
  if (PagesSlots.PageMouseDown) return PagesSlots.PageMouseDown("DoMainAddWineWinemakerNotesMouseDown", shift);
  // The editor's name is given as a literal because this event has no sender; on a right click it
  // becomes MainPopupRichEdit, the target of the menu's commands.
  DoMainRichEditMouseDownEvent("AddWineWinemakerNotes", shift);
}

// A command the record commands serve; a stand-in refuses a read-only
// bodrel first.
#define DROVEL_PAGE_COMMAND(Name)                 \
  void Name() {                                  \
    if (PagesSlots.Name) return PagesSlots.Name(); \
    if (MainReadOnlyBodrelRefused()) return;     \
    MainStandinReached(#Name);                   \
  }
// As with the events above, each name must also be a member of PagesSlots. The expansion itself
// takes no command lock.
DROVEL_PAGE_COMMAND(DoMainTransfer1bottleto1Click)
DROVEL_PAGE_COMMAND(DoMainMenuCopyRecordtoBodrelClick)
DROVEL_PAGE_COMMAND(DoMainMoveAllWinesInThisRecordtoBodrel1Click)
DROVEL_PAGE_COMMAND(DoMainMoveThisRecordtoBodrel1Click)
DROVEL_PAGE_COMMAND(DoMainMenuBodrelDeleteRecordClick)
DROVEL_PAGE_COMMAND(DoMainMenuRemoveEntriesWithZeroStockClick)
DROVEL_PAGE_COMMAND(DoMainUpdateBodrel1Click)

#undef DROVEL_PAGE_COMMAND
#undef DROVEL_PAGE_CHANGE
#undef DROVEL_PAGE_EVENT

}  // namespace drovel
