#pragma once
// The wine pages and record commands as the main window and storage reach
// them, filled by the pages (PagesInstallSlots).
#include <string>

#include "common/DrovelTypes.h"
#include "common/Slots.h"

namespace drovel {

struct TPagesSlots : TSlotGroup {
  TPagesSlots() : TSlotGroup("pages") {}

  // The wine pages' part of the grids' display tasks: a grid row's wine
  // shown (with the field a search matched), the shown wine's winery
  // details and notes, an Add Wine row looked up and shown, the first Add
  // Wine row's wine put on the page, a found wine's texts on the page, and
  // the labels offered in the Add Wine label box.
  // The first-run sample bodrel: the offer and the building.
  DROVEL_SLOT(IniBuildSampleBodrel, void());
  DROVEL_SLOT(BgndShowBodrelRow, void(int row, const std::string& hit));
  DROVEL_SLOT(BgndStartWineryDisplay, void());
  DROVEL_SLOT(BgndLookUpAddWineRow, void(int row, const std::string& barcode));
  DROVEL_SLOT(BgndAddWineDisplayFromGrid, void());
  DROVEL_SLOT(BgndAddWineGuideLinks, void(TBodrel& wine));
  DROVEL_SLOT(BgndSetAddWineLabelChoices, void(const TStrList& labels));

  DROVEL_SLOT(MainInfoContributeCheck, void());
  DROVEL_SLOT(MainReadBodrelPage, void(bool fromTimer));
  DROVEL_SLOT(MainReadAddWinePage, void(bool fromTimer));
  DROVEL_SLOT(MainAddWinePageState, void());
  DROVEL_SLOT(MainClearAddWineFields, void());
  DROVEL_SLOT(MainAddWineChanged, void(int state));
  DROVEL_SLOT(MainRefreshOptionFields, void());
  DROVEL_SLOT(MainDisplayAddWinePageRecord, void());
  DROVEL_SLOT(MainDisplayBodrelPageRecord, void());
  DROVEL_SLOT(MainBodrelPageClear, void());
  DROVEL_SLOT(MainBodrelPageFillDropdowns, void());
  DROVEL_SLOT(MainBodrelClearNotesMemos, void());
  DROVEL_SLOT(MainWineLogAppend, void(const std::string& text));
  DROVEL_SLOT(MainResetCurrentPage, void());
  // An importing wine's names shown in the Bodrel page's fields.
  DROVEL_SLOT(MainBodrelPageShowListRecordNames,
              void(const std::string& winery, const std::string& label, const std::string& variety));
  DROVEL_SLOT(MainDrovelOneBottle, void());
  DROVEL_SLOT(MainInfoContribute, void(int mode));
  DROVEL_SLOT(DoMainSpeedButtonDrovelWwwClick, void());
  DROVEL_SLOT(MainOpenUrl, void(const std::string& address));
  // A click in a note box: a link under the caret opens.
  DROVEL_SLOT(MemoOpenLinkAtCursor, void(const std::string& memo));
  // Empty: no notes.
  DROVEL_SLOT(MainGuideWineNotes, std::string(int guideRecord));
  // Access to a bodrel with an access password; empty: refused. The user's
  // open asks through storage's IOBodrelCheckBodrelPassword, since only the
  // entry opens the records' key; this check should call it too.
  DROVEL_SLOT(MainCheckBodrelPassword, bool(const std::string& file, bool flag, const std::string& passwords));
  // Empty: the current name, unchanged.
  DROVEL_SLOT(FldSelectPickField,
              std::string(const std::string& current, const std::string& choices, const std::string& caption));
  // Empty: the text, unchanged.
  DROVEL_SLOT(FldSelectEditNotes, std::string(const std::string& text, const std::string& title));

  // The page and grid events of the main form that the record commands
  // serve (the main window's routines of the same names forward to them).
  DROVEL_SLOT(DoMainSpeedButtonAddAWineClick, void());
  DROVEL_SLOT(DoMainSpeedButtonDrovelOrModifyClick, void());
  DROVEL_SLOT(DoMainSpeedButtonClearAllClick, void());
  // The filters the wine grids list by, built from the pages' records.
  DROVEL_SLOT(MainBodrelPageFilter, void(TWineFilter& filter));
  DROVEL_SLOT(MainAddWinePageFilter, void(TWineFilter& filter));
  // A picture dropped on the Bodrel page (linked to its wine) or on the
  // Add Wine page (taken as its wine's label).
  DROVEL_SLOT(MainLinkLabelImage, void(const std::string& picture));
  DROVEL_SLOT(MainDropLabelImage, void(const std::string& picture));
  DROVEL_SLOT(DoMainSpeedButtonClearMostClick, void());
  DROVEL_SLOT(MainCycleRegionDisplay, bool());
  DROVEL_SLOT(MainSpinButtonClick, void(const std::string& spin, int direction));
  DROVEL_SLOT(MainDateTimePickerChange, void(int option));
  DROVEL_SLOT(MainDateTimePickerEnter, void(int option));
  DROVEL_SLOT(MainChooseOptionField, void(int option));
  // A change of a page control (the handler's routine name, the control's
  // name and an option index where one applies).
  DROVEL_SLOT(PageControlChanged, void(const std::string& routine, const std::string& sender, int option));
  // A key typed into a page control, and a mouse button pressed on one
  // (shift state), by the handler's routine name.
  DROVEL_SLOT(PageKeyPress, void(const std::string& routine, char& key));
  DROVEL_SLOT(PageMouseDown, void(const std::string& routine, unsigned shift));
  // A Bodrel grid or Add Wine grid event (page 1 or 2): a cell selected, a
  // mouse button pressed (shift state, position), a key released.
  DROVEL_SLOT(GridSelectCell, void(int page, int column, int row));
  DROVEL_SLOT(GridMouseDown, void(int page, unsigned shift, int x, int y));
  DROVEL_SLOT(GridKeyUp, void(int page));
  // The Bodrel grid's and the Tools menu's commands that move, copy or
  // delete records.
  DROVEL_SLOT(DoMainTransfer1bottleto1Click, void());
  DROVEL_SLOT(DoMainMenuCopyRecordtoBodrelClick, void());
  DROVEL_SLOT(DoMainMoveAllWinesInThisRecordtoBodrel1Click, void());
  DROVEL_SLOT(DoMainMoveThisRecordtoBodrel1Click, void());
  DROVEL_SLOT(DoMainMenuBodrelDeleteRecordClick, void());
  DROVEL_SLOT(DoMainMenuRemoveEntriesWithZeroStockClick, void());
  // The Tools menu's moves of the wines without stock, and of every wine,
  // to another bodrel the user chooses.
  DROVEL_SLOT(BodrelMoveZeroStockWines, void());
  DROVEL_SLOT(BodrelMoveAllWines, void());
  // The Tools menu's refresh of the bodrel's wines from the guide.
  DROVEL_SLOT(DoMainUpdateBodrel1Click, void());
};
inline TPagesSlots PagesSlots;

}  // namespace drovel
