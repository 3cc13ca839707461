#pragma once
// The main window's logic: its life from module start to close, and the
// tick scheduler that its three timers drive.
#include <functional>
#include <string>
#include <vector>

#include "mainwindow/MainView.h"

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
// The bodrel of the command line or of the settings, opened as the form
// is created; then the countdowns of the start-up are armed.
void MainOpenStartBodrel();
void MainArmStartCountdowns();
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

// File commands.
void DoMainFileOpen();
// The open dialog; true when the chosen web bodrel needs a login first.
bool MainOpenBodrelDialog();
// Closes the open bodrel and opens the named one.
void MainOpenBodrelByName(const std::string& file);
void MainOpenRecentBodrel(const std::string& file);
void DoMainReopenMenuClick(int entry);
// The open bodrel in the status line.
void MainShowOpenBodrel();
// The bodrel file chosen in a file dialog; empty when it was cancelled.
// Tests put their own answer in the hook, which stands for every file
// dialog of the Bodrel menu, the form's open dialog too.
inline std::function<std::string(const TMainFileDialog& dialog)> MainFileDialogHook;
std::string MainFileDialog(const TMainFileDialog& dialog);
void DoMainFileNew();
void DoMainSaveBodrel1Click();
void DoMainFileSaveAs();
// Saves the open bodrel under the name (with the prefix "www." a web
// bodrel); true when it is saved, else errorText may say why.
bool MainSaveBodrelAs(const std::string& file, const std::string& prefix, std::string& errorText);
void DoMainCloseBodrel1Click();
void MainCloseBodrel();
void DoMainDeleteBodrelItemClick();

// Services other modules call.
void MainReopenListAdd(const std::string& file);
void MainShowHelpTopic(const std::string& topic);

}  // namespace drovel
