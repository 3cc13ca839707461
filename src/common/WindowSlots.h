#pragma once
// What storage and the window services reach of the main window, filled by
// the main window. Empty: nothing is shown.
#include <cstdint>
#include <string>
#include <vector>

#include "common/Slots.h"

namespace drovel {

struct TWindowSlots : TSlotGroup {
  TWindowSlots() : TSlotGroup("mainwindow") {}

  // The main window's Undo button: enabled or not, and its hint.
  DROVEL_SLOT(MainSetUndoButton, void(bool enabled, const std::string& hint));
  // The Bodrel tab's caption.
  DROVEL_SLOT(MainSetBodrelTabCaption, void(const std::string& caption));
  // The Bodrel grid's row-to-record map, cleared when a bodrel opens.
  DROVEL_SLOT(MainClearBodrelGridRowRecord, void());
  DROVEL_SLOT(MainGridFontSize, void());
  // The Add Wine grid's countdown-driven search: started with the search
  // box's text, and whether it is counting.
  DROVEL_SLOT(AddWineGridSelectSearch, void(const std::string& text));
  DROVEL_SLOT(AddWineGridIsActive, bool());
  // The Bodrel page's tag drop-down; empty when there is no main form.
  DROVEL_SLOT(MainBodrelTagListAdd, void(const std::string& tag));
  DROVEL_SLOT(MainBodrelTagListRemove, void(const std::string& tag));
};
inline TWindowSlots WindowSlots;

}  // namespace drovel
