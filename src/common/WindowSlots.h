#pragma once
// What storage and the window services reach of the main window, filled by
// the main window. Empty: nothing is shown.
#include <cstdint>
#include <string>
#include <vector>

#include "common/Slots.h"

namespace drovel {

// What the dialog "Sort By Multiple Fields" shows and gives back: six rows
// of a field caption and a direction, the apply mode and the re-sort
// check box.
struct TSortByDialogImage {
  std::string Title;                  // empty: "Sort Bodrel by" and Help shown
  std::vector<std::string> Choices;   // field names with their captions
  std::string Fields[6];              // a caption from Choices, or empty
  bool Descending[6] = {};
  std::string ApplyMode;              // "Always", "Now", "On startup or opening a bodrel"
  bool AddToList = true;
  bool AddToListEnabled = true;
};

struct TWindowSlots : TSlotGroup {
  TWindowSlots() : TSlotGroup("mainwindow") {}

  // The main window's Undo button: enabled or not, and its hint.
  DROVEL_SLOT(MainSetUndoButton, void(bool enabled, const std::string& hint));
  // The Bodrel tab's caption.
  DROVEL_SLOT(MainSetBodrelTabCaption, void(const std::string& caption));
  // The Bodrel grid's row-to-record map, cleared when a bodrel opens.
  DROVEL_SLOT(MainClearBodrelGridRowRecord, void());
  // The shown record no longer stands (a bodrel opened, made or sorted):
  // nothing is shown on the Bodrel page.
  DROVEL_SLOT(MainForgetShownRecord, void());
  // Refills the Bodrel grid with the Bodrel page's filter.
  DROVEL_SLOT(IOBodrelRefreshBodrelGrid, void());
  DROVEL_SLOT(MainGridFontSize, void());
  // The Add Wine grid's countdown-driven search: started with the search
  // box's text, and whether it is counting.
  DROVEL_SLOT(AddWineGridSelectSearch, void(const std::string& text));
  DROVEL_SLOT(AddWineGridIsActive, bool());
  // Runs the sort dialog on the image; true on OK.
  DROVEL_SLOT(SortByDialogShow, bool(TSortByDialogImage& image));
  // Relabels the Re-Sort menu from the re-sort list.
  DROVEL_SLOT(MainReSortMenuUpdate, void());
  DROVEL_SLOT(MainShowHelpTopic, void(const std::string& topic));
  // Brings the Bodrel page to the front unless it is there.
  DROVEL_SLOT(MainShowBodrelPage, void());
  // The Search page to the front, and the window's relayout (its resize
  // handler), for the end of the first run.
  DROVEL_SLOT(MainShowSearchPage, void());
  DROVEL_SLOT(DoMainFormResize, void());
};
inline TWindowSlots WindowSlots;

}  // namespace drovel
