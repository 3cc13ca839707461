// Routines of the main window whose work arrives with later parts of the
// program: page routines not yet served and most menu commands. Each does nothing yet; a command that would change the bodrel
// already refuses a read-only one, and its control stays disabled
// (MainCommands) until the routine is built.
#include "mainwindow/MainStandins.h"

#include "common/Main.h"
#include "mainwindow/MainEvents.h"

namespace drovel {

void MainStandinReached(const char* routine, const std::string& arguments) {
  if (MainStandinTrace) MainStandinTrace(arguments.empty() ? std::string(routine) : routine + (" " + arguments));
}


// A routine that waits for later work.
#define DROVEL_LATER(Name, Params) \
  void Name Params { MainStandinReached(#Name); }
// A routine that waits for later work, reporting what it was given.
#define DROVEL_LATER_ARGS(Name, Params, ...) \
  void Name Params { MainStandinReached(#Name, MainStandinArgs(__VA_ARGS__)); }
// A command that will change the open bodrel: it refuses a read-only one.
#define DROVEL_LATER_CHANGING(Name) \
  void Name() {                     \
    if (MainReadOnlyBodrelRefused()) return; \
    MainStandinReached(#Name);      \
  }

// ---- Window, search page and details panels.
DROVEL_LATER(DoMainButtonSearchSelectCountryClick, ())
DROVEL_LATER(DoMainsBodrelVariety2015Exit, ())
DROVEL_LATER(DoMainsAddWineVariety2015Exit, ())
DROVEL_LATER(DoMainsAddWineCountryChange, ())
DROVEL_LATER(DoMainsAddWineCountryExit, ())
DROVEL_LATER(DoMainsAddWineCountryKeyPress, (char&))
DROVEL_LATER(DoMainsAddWineCountrySelect, ())
DROVEL_LATER(DoMainsBodrelBarcodeChange, ())
DROVEL_LATER(DoMainsAddwineBarcodeChange, ())
DROVEL_LATER(DoMainsAddwineBarcodeKeyPress, (char&))
DROVEL_LATER(DoMainsBodrelTagDropDown, ())
DROVEL_LATER(DoMainsBodrelTagKeyPress, (char&))
DROVEL_LATER(DoMainsBodrelTagExit, ())
DROVEL_LATER_ARGS(DoMainLabelRatingOrMeritClick, (const std::string& sender), sender)
DROVEL_LATER(DoMainBodrelLabelImageMouseDown, ())
DROVEL_LATER(DoMainBodrelWinemakerNotesMemoKeyPress, (char&))
DROVEL_LATER(DoMainBodrelWinemakerNotesMemoMouseDown, ())
DROVEL_LATER(DoMainAddWineWinemakerNotesKeyPress, (char&))
DROVEL_LATER(DoMainAddWineWinemakerNotesMouseDown, ())
DROVEL_LATER(DoMainBodrelVarietalNotesMouseDown, ())
DROVEL_LATER(DoMainAddWineVarietalNotesMouseDown, ())

// ---- Tool bar.
DROVEL_LATER_CHANGING(DoMainMainPictureButtonClick)

// ---- Menus.
DROVEL_LATER(DoMainLoadcountrydatabase1Click, ())

// ---- Pop-up menus.

#undef DROVEL_LATER
#undef DROVEL_LATER_ARGS
#undef DROVEL_LATER_CHANGING

}  // namespace drovel
