#include "mainwindow/GridMenus.h"

#include <algorithm>

#include "bodrel/ListBodrel.h"
#include "common/FieldNames.h"
#include "common/Logger.h"
#include "common/Main.h"
#include "common/PagesSlots.h"
#include "common/ReportsSlots.h"
#include "common/SettingsRacks.h"
#include "common/Utils.h"
#include "mainwindow/BgndDisplay.h"
#include "mainwindow/DoMain.h"
#include "mainwindow/GridCommands.h"
#include "mainwindow/GridDisplay.h"
#include "mainwindow/GridOps.h"
#include "mainwindow/MainEvents.h"
#include "mainwindow/MainShoppingList.h"
#include "mainwindow/MainView.h"

namespace drovel {

namespace {

const char* const BodrelMenu = "MainPopupBodrelMenu";

// The re-entrancy counter of the width-change handlers.
int ColumnWidthGuard = 0;

// The index of the Bodrel pop-up item with the caption; -1 when none.
int BodrelMenuItem(const std::vector<TMainMenuItem>& items, const std::string& caption) {
  TStrList captions;
  for (const TMainMenuItem& item : items) captions.push_back(item.Caption);
  return MainMenuItemIndex(captions, caption);
}

std::vector<TMainMenuItem> BodrelMenuItems() {
  return CallUpOr(MainView.MenuItems, std::vector<TMainMenuItem>(), std::string(BodrelMenu));
}

}  // namespace

// ---- The Bodrel grid's pop-up menu.

void MainSetBodrelMenuItemVisible(const std::string& caption, bool visible, bool withNext) {
  const std::vector<TMainMenuItem> items = BodrelMenuItems();
  const int index = BodrelMenuItem(items, caption);
  if (index < 0) return;
  TMainControlStates states;
  states[items[size_t(index)].Name].Visible = visible;
  if (withNext && size_t(index) + 1 < items.size()) states[items[size_t(index) + 1].Name].Visible = visible;
  CallUp(MainView.ApplyControls, static_cast<const TMainControlStates&>(states));
}

void MainSwapBodrelMenuCaption(const std::string& captionA, const std::string& captionB, bool single) {
  const std::vector<TMainMenuItem> items = BodrelMenuItems();
  const int index = BodrelMenuItem(items, single ? captionB : captionA);
  if (index < 0) return;
  TMainControlStates states;
  states[items[size_t(index)].Name].Caption = single ? captionA : captionB;
  CallUp(MainView.ApplyControls, static_cast<const TMainControlStates&>(states));
}

void DoMainMainPopupBodrelMenuPopup() {
  TMainControlStates states;
  states["MenuBodrelSmallFonts"].Checked = PageDisplayOptions[0][DisplayOptionSmallFonts];
  CallUp(MainView.ApplyControls, static_cast<const TMainControlStates&>(states));
  {
    TMainLockScope lock(MainCommandLock);
    if (lock.First()) {
      // Edits of the shown wine are saved before the clicked row's wine
      // takes the page, never shown over and lost.
      if (MainBodrelEditState == 2) DoMainSpeedButtonDrovelOrModifyClick();
      if (BodrelGridRow > 0 && MainBodrelEditState != 2) CallUp(PagesSlots.BgndShowBodrelRow, BodrelGridRow, std::string());
      CallUp(MainView.Repaint);
    }
  }
  // With several rows selected the menu offers what acts on all of them:
  // the shopping list, deleting and printing tags.
  const bool single = MainMultiSelect.Count() < 2;
  struct TItem {
    const char* Caption;
    bool WithLine;
  };
  for (const TItem& item : {TItem{"Sort Bodrel by This Column", false}, TItem{"Sort Bodrel by ...", true},
                            TItem{"Small Fonts", false}, TItem{"Autofit This Column Width", false},
                            TItem{"Autofit All Column Widths", true}, TItem{"Insert a Column ...", false},
                            TItem{"Change This Column", false}, TItem{"Remove This Column", false},
                            TItem{"Display Default Columns", true}, TItem{"Move 1 Bottle to Bodrel ...", false},
                            TItem{"Drovel a Bottle", false}, TItem{"Tags and Racks", false},
                            TItem{"Copy All Bottles in This Record to Bodrel ...", false},
                            TItem{"Move All Bottles in This Record to Bodrel ...", false},
                            TItem{"Move This Record to Bodrel ...", true}}) {
    MainSetBodrelMenuItemVisible(item.Caption, single, item.WithLine);
  }
  MainSwapBodrelMenuCaption("Delete This Record", "Delete Selected Records", single);
  MainSetBodrelMenuItemVisible("Print Bottle Tags For Selected Records ...", true, false);
}

void DoMainMainAddwinePopupMenu() {
  TMainControlStates states;
  states["MainAddwineSmallFonts"].Checked = PageDisplayOptions[1][DisplayOptionSmallFonts];
  CallUp(MainView.ApplyControls, static_cast<const TMainControlStates&>(states));
}

// ---- Colours of the Bodrel grid.

bool DoMainStringGridBodrelWinesGetCellColor(int row) { return row > 0 && MainMultiSelect.IsSelected(row); }

// ---- Columns dragged to a new place.

bool MainMoveBodrelColumn(int from, int to) {
  TStrList& names = BodrelGridColumns;
  TStrList& widths = BodrelColumnWidths;
  // An empty name shows no column; the widths are kept per column shown,
  // so it has none of its own to take along.
  std::erase(names, std::string());
  const int count = int(names.size());
  if (from < 0 || to < 0 || from >= count || to >= count) return false;
  // A column without a stored width keeps the one it shows.
  for (int i = int(widths.size()); i < count; ++i) widths.push_back(std::to_string(MainBodrelGrid().ColWidth(i)));
  const auto move = [from, to](TStrList& list) {
    if (from > to) {
      std::rotate(list.begin() + to, list.begin() + from, list.begin() + from + 1);
    } else {
      std::rotate(list.begin() + from, list.begin() + from + 1, list.begin() + to + 1);
    }
  };
  move(names);
  move(widths);
  return true;
}

void DoMainStringGridBodrelWinesColumnMoved(int from, int to) {
  LogTrace("Bodrel column moved: " + std::to_string(from) + " to " + std::to_string(to));
  bool moved = false;
  {
    ++MainUpdateLock;  // entered even when already held
    moved = MainMoveBodrelColumn(from, to);
    if (moved) {
      // The rows move with their heading at once, so that the grid stays
      // right whether or not the fill below lists them again (it leaves the
      // rows alone while a wine is shown).
      TWineGrid& grid = MainBodrelGrid();
      grid.MoveColumn(from, to);
      IOBodrelMapGridColumns(&grid, BodrelColumnListText());
    } else {
      UtilProcessMessages(true);
    }
    --MainUpdateLock;
  }
  if (moved) {
    if (MainDisplayLock == 0) {
      BgndDisplayTask(1);
    } else {
      // A fill is running: it gives way, and the next one lists the new order.
      MainRequestDisplay();
    }
  }
  MainBodrelColumnWidthsChanged();
}

void MainBodrelColumnWidthsChanged() {
  TMainLockScope guard(ColumnWidthGuard);
  if (!guard.First()) return;
  TMainLockScope lock(MainUpdateLock);
  GridSaveColWidths(&MainBodrelGrid());
}

// ---- Bottle tags for the selected records.

void MainSelectedTagList(TListBodrel& tags) {
  TListBodrel records;
  MainSelectedRecordsToList(records);
  if (TagPerBottle == "N") {
    records.CopyTo(tags);
  } else {
    records.ExpandBottleListTo(tags);
  }
}

void DoMainPrintTagsForSelectedRecordsClick() {
  if (MainMultiSelect.Count() == 0) return;
  TListBodrel tags;
  MainBusyOn();
  MainSelectedTagList(tags);
  MainBusyOff();
  CallUp(ReportsSlots.DoPrintShowPrintDialog, std::string("( Selected Tags )"), static_cast<const TListBodrel*>(&tags));
}

}  // namespace drovel
