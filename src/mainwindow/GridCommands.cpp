/*
 * Changes which columns the wine grids show and in what order the bodrel's rows stand. The insert
 * and remove commands alter the grid first, then read its heading row back into BodrelGridColumns
 * and renew the column map from there; the default columns command goes the other way, from list
 * to grid. Sorts by one field end in MainBodrelSort, which keeps the state that makes a repeat run
 * in reverse, while sorts by several fields go through DoSortByApply or its dialog. Several
 * commands take MainCommandLock or MainSaveLock in a scope and do their work only if they are its
 * first holder.
 */
#include "mainwindow/GridCommands.h"

#include "bodrel/BodrelIO.h"
#include "bodrel/BodrelSave.h"
#include "bodrel/BodrelSort.h"
#include "bodrel/SortBy.h"
#include "bodrel/Undo.h"
#include "common/Csv.h"
#include "common/DoConfirm.h"
#include "common/FieldNames.h"
#include "common/Logger.h"
#include "common/Main.h"
#include "common/PagesSlots.h"
#include "common/RulesSlots.h"
#include "common/SettingsProgram.h"
#include "common/Usefull.h"
#include "guide/RefDetails.h"
#include "mainwindow/BgndDisplay.h"
#include "mainwindow/DoMain.h"
#include "mainwindow/GridDisplay.h"
#include "mainwindow/GridOps.h"
#include "mainwindow/MainEvents.h"

namespace drovel {

namespace {
constexpr int ReminderSortBusy = 86;

// Sorts by the field a grid column shows.
void SortByGridColumn(int column) {
  // The position comes from GridFieldColumns, not from the heading text, so the map must match the
  // grid before this runs. The first id mapped to the column decides; if it has no record field,
  // or no id matches, nothing is sorted.
  for (int id = 0; id < GridFieldIDs; ++id) {
    if (GridFieldColumns[size_t(id)] != column) continue;
    const int index = TListRecord::xIDToRecordFieldIndex(id);
    if (index >= 0) MainBodrelSortByColumn(index);
    return;
  }
}
}  // namespace

int MainGridInsertColumn(int column, TWineGrid* grid, const std::string& context) {
  if (!grid) return -1;
  if (grid->ColCount() >= GridMaxColumns) {
    ConfirmMsgText("Sorry, you cannot display any more columns");
    return -1;
  }
  // An index outside the grid means append: with 5 columns, both -1 and 9 become 5.
  if (column < 0 || column > grid->ColCount()) column = grid->ColCount();
  const std::string picked = CallUpOr(PagesSlots.FldSelectPickField, std::string(), grid->Cell(column, 1),
                                      context.empty() ? FieldSetChoice : context,
                                      std::string("Select Field For This Column"));
  // An empty pick ends the command before the grid has been touched.
  if (picked.empty()) return -1;
  const std::string name = FieldDisplayName(picked);
  // Headings hold display names, so the pick is translated before the comparison. A field shown
  // twice would also lose both columns at once in MainGridRemoveField.
  if (GridColumnOfHeading(grid, 0, name) >= 0) {
    ConfirmMsgText("Sorry, this field is already displayed as a column" + StrCRLF() +
                   "To move a column, click on the heading and drag it to the new column");
    return -1;
  }
  // Read before the insert, because the last index names another column afterwards. After an
  // insert in the middle the old last column keeps its width; after an append the new column takes
  // it over.
  const int lastWidth = grid->ColWidth(grid->ColCount() - 1);
  grid->InsertColumn(column);
  grid->SetColWidth(grid->ColCount() - 1, lastWidth);
  grid->SetCell(column, 0, name);
  return column;
}

int MainGridDeleteColumn(int column, TWineGrid* grid) {
  if (!grid) return column;
  if (grid->ColCount() <= 1) {
    ConfirmMsgText("Sorry, you cannot delete any more columns");
    return column;
  }
  if (column >= 0) column = MainGridRemoveField(grid->Cell(column, 0), column, grid);
  return column;
}

// Returns the caller's column index adjusted to the columns that went. With column 4, removing
// index 2 gives 3, while removing index 4 itself leaves 4, now the column that followed it.
int MainGridRemoveField(const std::string& name, int column, TWineGrid* grid) {
  if (!grid) return column;
  const std::string display = FieldDisplayName(FieldNameFromCaption(name));
  // Each pass removes the rightmost match and searches again, since removal shifts the indexes.
  // The loop stops at one column even if that one matches, so the grid is never left without
  // columns.
  while (grid->ColCount() > 1) {
    int found = -1;
    for (int c = 0; c < grid->ColCount(); ++c) {
      const std::string heading = grid->Cell(c, 0);
      if (heading == display || heading == name) found = c;
    }
    if (found < 0) break;
    grid->RemoveColumn(found);
    if (found < column) --column;
  }
  return column;
}

namespace {

// The column list setting as the Bodrel grid's heading row shows it.
void BodrelColumnsFromHeadings(TWineGrid* grid) {
  // The headings are the source here, so this has to follow the change to the grid, not precede
  // it.
  TStrList names;
  StrCsvToList(GridRowText(grid, 0), names);
  FieldNormaliseNames(names);
  BodrelGridColumns = names;
}

// The Bodrel grid filled again from the bodrel in its column list.
void BodrelGridRefill(TWineGrid* grid) {
  TBodrel work = BlankBodrel;
  IOBodrelDisplayWines(std::string(), work, BlankFilter, -1, GridTypeBodrel, BodrelColumnListText(), -1, grid);
  IOBodrelMapGridColumns(grid, BodrelColumnListText());
}

}  // namespace

void MainRemoveBodrelColumn(const std::string& name) {
  TWineGrid* grid = &MainBodrelGrid();
  BodrelGridColumn = MainGridRemoveField(name, BodrelGridColumn, grid);
  BodrelColumnsFromHeadings(grid);
  IOBodrelMapGridColumns(grid, BodrelColumnListText());
  GridSaveColWidths(grid);
  MainClearAllPages();
}

int MainInsertBodrelColumn() {
  ++MainUpdateLock;  // entered even when already held
  TWineGrid* grid = &MainBodrelGrid();
  const int column = MainGridInsertColumn(BodrelGridColumn, grid, std::string());
  if (column >= 0) {
    BodrelGridColumn = column;
    BodrelColumnsFromHeadings(grid);
    GridSaveColWidths(grid);
    BodrelGridRefill(grid);
    GridAutoFitColumn(column, grid);
  }
  // Reached on a cancelled pick too; a return between the two steps would leave the counter
  // raised.
  --MainUpdateLock;
  // The earlier save came before the refill and the autofit, so this one stores the fitted width.
  if (column >= 0) GridSaveColWidths(grid);
  return column;
}

void DoMainMenuBodrelInsertColumnClick() { MainInsertBodrelColumn(); }

void DoMainMenuBodrelDeleteColumnClick() {
  TWineGrid* grid = &MainBodrelGrid();
  if (grid->ColCount() <= 1) {
    ConfirmMsgText("Sorry, you cannot delete any more columns");
    return;
  }
  // The index can be stale: deleting index 4 of 5 columns leaves it at 4 with only 4 columns
  // remaining.
  if (BodrelGridColumn >= 0 && BodrelGridColumn < grid->ColCount())
    MainRemoveBodrelColumn(grid->Cell(BodrelGridColumn, 0));
}

void DoMainMenuBodrelChangeColumnClick() {
  // Inserting before deleting means a cancelled pick leaves the old column in place. With the old
  // column at 3, the new one takes 3 and the old one moves to 4, which is then deleted.
  if (MainInsertBodrelColumn() < 0) return;
  // The old column now stands right of the new one.
  ++BodrelGridColumn;
  DoMainMenuBodrelDeleteColumnClick();
}

void DoMainMenuBodrelDefaultColumnsClick() {
  StrCsvToList(FieldSetDefaultColumns, BodrelGridColumns);
  FieldNormaliseNames(BodrelGridColumns);
  // The choice list's empty first entry is no column.
  std::erase(BodrelGridColumns, std::string());
  TWineGrid* grid = &MainBodrelGrid();
  grid->SetColCount(std::max<int>(1, int(BodrelGridColumns.size())));
  BodrelGridRefill(grid);
  GridAutoFitAllColumns(grid);
}

void MainBodrelSort(int field) {
  if (MainSampleBodrelBusy()) return;
  LogTrace("> MainBodrelSort");
  MainBusyOn();
  MainSetBodrelEditState(0);
  MainBodrelRecordNo = 0;
  BodrelGridRow = 0;
  // Runs before the sort, while the record order is still the old one, and again after it.
  IOBodrelFlushPendingRecord();
  UndoClear();
  // Field 4 sorted three times running goes ascending, descending, ascending: the descending run
  // stores -1 as the previous field, so the next one starts afresh. Sorting another field in
  // between also restarts at ascending.
  MainSortDirection = field == MainPreviousSortColumn ? "D" : "";
  TSortFields keys = NoSortFields;
  keys[0] = field;
  IOBodrelSort(MainSortDirection == "D" ? "R" : " ", keys);
  MainPreviousSortColumn = MainSortDirection == "D" ? -1 : field;
  MainSetBodrelEditState(3);
  MainClearAllPages();
  IOBodrelFlushPendingRecord();
  MainRefreshButtons();
  MainBusyOff();
  LogTrace("< MainBodrelSort");
}

void MainBodrelSortByColumn(int recordFieldIndex) {
  int field = -1;
  // Reverses the id to index mapping by trial. When several ids share a record field the highest
  // wins, so the id sorted by can differ from the one SortByGridColumn found.
  for (int id = 0; id <= 273; ++id) {
    if (TListRecord::xIDToRecordFieldIndex(id) == recordFieldIndex) field = id;
  }
  if (field >= 0) MainBodrelSort(field);
}

void MainBodrelSortByGridColumn(int column) {
  if (MainReadOnlyBodrelRefused()) return;
  TMainLockScope lock(MainCommandLock);
  if (lock.First()) SortByGridColumn(column);
}

void DoMainxxxStringGridBodrelWinesDblClick(int column, int row) {
  LogTrace("> Doubleclick");
  if (MainBodrelEditState == 2) DoMainSpeedButtonDrovelOrModifyClick();
  TWineGrid* grid = &MainBodrelGrid();
  // Only the heading row sorts, and two rows or fewer means at most one row below it, with nothing
  // to reorder.
  if (row != 0 || grid->RowCount() <= 2) return;
  if (MainReadOnlyBodrelRefused()) return;
  TMainLockScope lock(MainSaveLock);
  if (!lock.First()) {
    ConfirmMsg(ReminderSortBusy, "");
    return;
  }
  // Renewed first because the column lookup that follows depends on the map.
  IOBodrelMapGridColumns(grid, BodrelColumnListText());
  SortByGridColumn(column);
}

void MainBodrelSortIfPending() {
  if (!MainResortPending) return;
  TMainLockScope lock(MainSaveLock);
  // When the lock is taken the pending flag stays set, so a later call tries again.
  if (!lock.First()) {
    LogTrace("Main Sort blocked");
    return;
  }
  // Cleared before the sort, so a request raised while it runs is kept for the next call.
  MainResortPending = false;
  MainBusyOn();
  DoSortByApply("Y", SortByList);
  IOBodrelFlushPendingRecord();
  IOBodrelSave(false);
  MainBusyOff();
}

int MainMenuItemIndex(const TStrList& captions, const std::string& caption) {
  int found = -1;
  for (size_t i = 0; i < captions.size(); ++i) {
    // Only the list's captions are stripped, so a sought caption that contains "&" finds nothing.
    if (StrRemoveChar(captions[i], '&') == caption) found = int(i);
  }
  return found;
}

void MainReSortMenuUpdate() {
  if (!MainFormExists()) return;
  TMainControlStates states;
  // Item k describes list entry k - 1. With 3 entries items 1 to 3 show; with none item 1 stays
  // visible, as it then opens the multiple field dialog.
  for (int k = 1; k <= 9; ++k) {
    TMainControlState& item = states["ReSortMenu" + std::to_string(k)];
    item.Caption = DoSortByDescription(k - 1);
    item.Visible = k == 1 || int(ReSortList.size()) >= k;
  }
  if (ReSortList.empty()) states["ReSortMenu1"].Caption = "Sort Bodrel by Multiple Fields..";
  CallUp(MainView.ApplyControls, static_cast<const TMainControlStates&>(states));
}

// ---- Menu and tool-bar routines.

void DoMainMultipleFieldSortClick() {
  if (MainReadOnlyBodrelRefused() || MainSampleBodrelBusy()) return;
  TMainLockScope lock(MainSaveLock);
  if (!lock.First()) {
    ConfirmMsg(ReminderSortBusy, "");
    return;
  }
  DoSortByDialogGuarded(std::string(), SortByList);
}

void DoMainMenuBodrelSortbyClick() {
  if (MainReadOnlyBodrelRefused()) return;
  DoSortByDialogGuarded(std::string(), SortByList);
}

void DoMainReSortClick(int item) {
  if (MainReadOnlyBodrelRefused() || MainSampleBodrelBusy()) return;
  if (ReSortList.empty()) {
    DoMainMultipleFieldSortClick();
    return;
  }
  {
    // The inner block releases the lock before the page is shown. The page change and clearing
    // follow even when the sort was refused.
    TMainLockScope lock(MainSaveLock);
    if (lock.First()) {
      TStrList description;
      StrCsvToList(StrListGetItem(item, ReSortList), description);
      DoSortByApply("Y", description);
    } else {
      ConfirmMsg(ReminderSortBusy, "");
    }
  }
  MainShowPage(MainPageToTab(1), true);
  MainClearAllPages();
}

void DoMainClearReSortBodrelList1Click() {
  ReSortList.clear();
  ReSortAddToList = "Y";
  MainReSortMenuUpdate();
}

void DoMainMenuBodrelSortClick() {
  if (MainReadOnlyBodrelRefused()) return;
  TMainLockScope lock(MainCommandLock);
  if (!lock.First()) return;
  // MainBodrelSort switches the busy state on and off itself, so the calls nest here.
  MainBusyOn();
  SortByGridColumn(BodrelGridColumn);
  MainBusyOff();
}

void DoMainMenuBodrelAutofitcolumnwidthClick() { GridAutoFitColumn(BodrelGridColumn, &MainBodrelGrid()); }
void DoMainMenuBodrelAutofitallcolumnwidthsClick() { GridAutoFitAllColumns(&MainBodrelGrid()); }
void DoMainMainAddwineAutofitThisColumnWidthClick() {
  GridAutoFitColumn(AddWineGridClickedColumn, &MainAddWineGrid());
}
void DoMainMainAddwineAutofitAllColumnWidthsClick() { GridAutoFitAllColumns(&MainAddWineGrid()); }
namespace {
// The most guide wines "Display All Wines" lists.
constexpr int AllGuideWinesShown = 30000;
}  // namespace

void DoMainMainAddwineDisplayAllWinesClick() {
  // The widths the fill gives are not the user's: the next click on the
  // grid does not store them.
  MainAddWineSkipWidths = true;
  // A wine shown on the page would narrow the guide to itself.
  CallUp(PagesSlots.MainClearAddWineFields);
  RefClearWineryCache(std::string());
  MainRefreshButtons();
  MainStatusText("Please wait...");
  MainBusyOn();
  BgndDisplayRefWines(AllGuideWinesShown);
  MainBusyOff();
}

#define DROVEL_SORT_ROUTINE(Name, field)        \
  void Name() {                                 \
    if (MainReadOnlyBodrelRefused()) return;    \
    MainBodrelSort(field);                      \
  }
// The number is the field id given to MainBodrelSort. These items therefore share the reversing
// state with heading sorts: a heading sort by field 4 followed by the winery item runs descending.
DROVEL_SORT_ROUTINE(DoMainWinery1Click, 4)
DROVEL_SORT_ROUTINE(DoMainLabel1Click, 5)
DROVEL_SORT_ROUTINE(DoMainVariety1Click, 6)
DROVEL_SORT_ROUTINE(DoMainRegion1Click, 7)
DROVEL_SORT_ROUTINE(DoMainVintage1Click, 0)
DROVEL_SORT_ROUTINE(DoMainPeakYear1Click, 1)
DROVEL_SORT_ROUTINE(DoMainValueGuide1Click, 3)
DROVEL_SORT_ROUTINE(DoMainWineMerit1Click, 2)
DROVEL_SORT_ROUTINE(DoMainWineType1Click, 14)
DROVEL_SORT_ROUTINE(DoMainBottlePrice1Click, 18)
DROVEL_SORT_ROUTINE(DoMainPurchased1Click, 17)
DROVEL_SORT_ROUTINE(DoMainTotalBottles1Click, 8)
DROVEL_SORT_ROUTINE(DoMainLocation1Click, 16)
DROVEL_SORT_ROUTINE(DoMainBottleSize1Click, 13)
DROVEL_SORT_ROUTINE(DoMainUserField3Click, 24)
DROVEL_SORT_ROUTINE(DoMainTagClick, 23)
#undef DROVEL_SORT_ROUTINE

}  // namespace drovel
