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
DROVEL_LATER(DoMainIntellimouse1wheel, ())
DROVEL_LATER(DoMainLblBodrelWineAgeMouseMove, ())
DROVEL_LATER(DoMainLblAddWineWineAgeMouseMove, ())
DROVEL_LATER_ARGS(DoMainMaturityCurveGraph1Click, (const std::string& sender), sender)
DROVEL_LATER_ARGS(DoMainButtonConsensusClick, (const std::string& sender), sender)
DROVEL_LATER_CHANGING(DoMainBodrelBarcodeImageClick)
DROVEL_LATER_CHANGING(DoMainImage2Click)
DROVEL_LATER_CHANGING(DoMainAddWineBarcodeImageClick)
DROVEL_LATER(DoMainsFieldBodrelSearchKeyPress, (char&))
DROVEL_LATER(DoMainsFieldAddWineSearchKeyPress, (char&))
DROVEL_LATER(DoMainsFieldAddWineSearchKeyUp, ())

// ---- Grids.
DROVEL_LATER(DoMainxxxStringGridBodrelWinesDblClick, ())
DROVEL_LATER(DoMainStringGridBodrelWinesGetCellColor, (int))
DROVEL_LATER_ARGS(DoMainStringGridBodrelWinesColumnMoved, (int from, int to), from, to)

// ---- Tool bar.
DROVEL_LATER(DoMainPrintButtonClick, ())
DROVEL_LATER(DoMainFilePrint, ())
DROVEL_LATER(DoMainSpeedButtonGraphClick, ())
DROVEL_LATER_CHANGING(DoMainSpeedButtonBarcodeClick)

// ---- Menus.
DROVEL_LATER(DoMainPrintBlankTags1Click, ())
DROVEL_LATER(DoMainMenuBodrelSummaryClick, ())
DROVEL_LATER(DoMainBasicFieldsintopofpage1Click, ())
DROVEL_LATER(DoMainExtendedFieldsintopofpage1Click, ())
DROVEL_LATER(DoMainReports1Click, ())
DROVEL_LATER(DoMainBodrelContents1Click, ())
DROVEL_LATER(DoMainAddedtoBodrelGraph1Click, ())
DROVEL_LATER(DoMainDroveledfromBodrelGraph1Click, ())
DROVEL_LATER(DoMainAllWinesAddedorDroveledGraph1Click, ())
DROVEL_LATER(DoMainBodrelTimelineGraph1Click, ())

// ---- Pop-up menus.
DROVEL_LATER(DoMainagsRacks1Click, ())
DROVEL_LATER(DoMainPrintTagsForSelectedRecordsClick, ())
DROVEL_LATER(DoMainUndo1Click, ())
DROVEL_LATER(DoMainPopupRichEditCutClick, ())
DROVEL_LATER(DoMainPopupRichEditCopyClick, ())
DROVEL_LATER(DoMainPopupRichEditPasteClick, ())
DROVEL_LATER(DoMainPopupRichEditDeleteClick, ())
DROVEL_LATER(DoMainPopupRichEditSelectAllClick, ())

#undef DROVEL_LATER
#undef DROVEL_LATER_ARGS
#undef DROVEL_LATER_CHANGING

}  // namespace drovel
