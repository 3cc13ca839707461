#pragma once
// The main window's logic: its life from module start to close, and the
// tick scheduler that its three timers drive.
#include <string>
#include <vector>

namespace drovel {

// Module state.
inline bool MainCloseRequested = false;
inline std::string MainDroppedFile;
inline bool MainPagesReady = false;
inline bool MainModuleClosing = false;
inline bool MainSearchPageFirstDisplay = true;
inline bool MainAddWineAutofitPending = false;
inline std::string MainLastSearchMatchKey;
// Command-line arguments after the program name.
inline std::vector<std::string> MainCommandLine;

// Lifecycle.
void DoMainInitialization();
void DoMainFormCreate();
void MainRestoreWindowPlacement();
void DoMainFormActivate();
void MainApplyMode();
void MainShowStartPage();
void MainStartPageNumber();
void DoMainWMDropFiles(const std::vector<std::string>& files);
void DoMainFormCloseQuery(bool& canClose);
void DoMainFormClose();
void DoMainFormDestroy();
void DoMainFinalization();
void MainBusyOnHook();
void MainBusyOffHook();
void DoMainFormResize();
void DoMainFileExit();
void DoMainMainButtonResumeKVLUpdateClick();

// Tick scheduler.
void DoMainTimer1Timer();
void MainBgndInit(bool showStartPage);
void DoMainTimer1SecTimer();
void DoMainTimer0p5SecTimer();

// Services other modules call.
void MainReopenListAdd(const std::string& file);
void MainShowHelpTopic(const std::string& topic);
void MainSetUndoButton(bool enabled, const std::string& hint);

}  // namespace drovel
