#pragma once
// The command state of the main window: which tool-bar buttons, menu items
// and page buttons show, are enabled and say what, worked out from the page,
// the Bodrel page's edit state and the read-only state, then handed to the
// form in one go.
#include <string>
#include <vector>

#include "mainwindow/MainView.h"

namespace drovel {

enum class TMainCommandKind {
  Plain,
  ChangesBodrel,  // refused, and disabled, while the open bodrel is read-only
  FileLevel,      // refused, and disabled, in the global read-only mode
};

// A command of the window: the control (menu item, tool-bar button, page
// button) and the routine its event runs. A command whose routine is not
// built yet stays disabled.
struct TMainCommand {
  const char* Control;
  const char* Routine;
  TMainCommandKind Kind;
  bool Built;
};
const std::vector<TMainCommand>& MainCommands();
// Whether the command may run in that state: built, and not refused by a
// read-only bodrel or the read-only mode.
struct TMainCommandInputs;
bool MainCommandAllowed(const TMainCommand& command, const TMainCommandInputs& in);

// Everything the command state depends on.
struct TMainCommandInputs {
  int Page = 0;       // MainPageNumber
  int EditState = 0;  // MainBodrelEditState
  bool ReadOnly = false;        // the open bodrel may not be changed
  bool GlobalReadOnly = false;  // the read-only mode of the program
  bool BodrelOpen = false;
  int ShownBottles = 0;          // of the record shown on the Bodrel page
  bool BodrelHasNames = false;   // the Bodrel record has a winery, label or variety
  bool AddWineHasNames = false;  // the Add Wine record has one
  bool AddWineSlotsFilled = false;  // the Add Wine winery and variety slots hold text
  bool BodrelHasWine = false;    // a named Bodrel record is shown
  std::string TagEnable = "Y";
  std::string WineryWeb;    // web address of the page's winery (pages 1, 2)
  std::string WineryEmail;  // its e-mail address
  std::string SupplierEmail, SupplierWeb;
};
TMainCommandInputs MainCommandInputsNow();

// The parts of the state, each as the routine of the same purpose sets it.
TMainControlStates MainRefreshState(const TMainCommandInputs& in);
TMainControlStates MainRecordButtonsState(const TMainCommandInputs& in);
TMainControlStates MainSearchButtonsState(const TMainCommandInputs& in);
TMainControlStates MainAllFeaturesState();
// Every command of MainCommands gets its enabled state: the one given, or
// enabled, unless its routine is not built or the bodrel refuses it.
void MainApplyCommandRules(TMainControlStates& states, const TMainCommandInputs& in);

// The routines that apply them to the window.
void MainRefreshControls();
void DoMainEnableDrovelOrUpdateButton();
void MainSetupSearchButtons();
void MainShowAllFeatures();
void MainSetPagesVisible(bool show);

// While set, a refresh does nothing (a Bodrel row's wine is being shown, or
// the winery details are being displayed).
inline bool MainShowingBodrelRow = false;
inline bool MainWineryDisplayRunning = false;

}  // namespace drovel
