#pragma once
// The main window's logic: its life from module start to close, and the
// tick scheduler that its three timers drive.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/DrovelTypes.h"
#include "mainwindow/MainView.h"
#include "mainwindow/TAddWineGridDisplayClass.h"
#include "mainwindow/TMultiSelectClass.h"

namespace drovel {

// Module state.
inline bool MainCloseRequested = false;
inline std::string MainDroppedFile;
inline bool MainPagesReady = false;
inline bool MainModuleClosing = false;
inline bool MainSearchPageFirstDisplay = true;
inline bool MainAddWineAutofitPending = false;
inline std::string MainLastSearchMatchKey;
// A saved search's filter: while there is one, the pages list by it.
inline std::optional<TWineFilter> MainSavedFilter;
// The label picture of the wine last linked.
inline std::string MainLabelPicturePath;
// The record the tags and racks dialog last wrote back.
inline int MainLastRackRecord = 0;
// Command-line arguments after the program name.
inline std::vector<std::string> MainCommandLine;

// The selected row of the Bodrel grid (1 the first wine).
inline int BodrelGridRow = 0;
// The selected Bodrel grid rows and the Add Wine search countdown.
inline TMultiSelect MainMultiSelect;
inline TAddWineGridDisplay MainAddWineGridDisplay;
// The record shown on the Bodrel page and the one on the Add Wine page.
inline TBodrel MainBodrelRecord = BlankBodrel;
inline TBodrel MainAddWineRecord = BlankBodrel;
// The winery web and e-mail addresses of the wine shown on a page (by page
// number), as the winery display finds them.
inline std::string MainPageWineryWeb[3];
inline std::string MainPageWineryEmail[3];
// Whether a page's grid has been filled since the start (by page number).
inline bool MainGridDisplayed[3] = {false, false, false};
// Per-page display options by field number: row 0 the Bodrel page, row 1
// the Add Wine page ("_smallF" is field 25).
inline bool PageDisplayOptions[2][36] = {};
constexpr int DisplayOptionSmallFonts = 25;

// Lifecycle.
// Fills the window's slots, after those of what the main window builds on.
void MainWindowInstallSlots();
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
// The session ends or a signal asks the program to stop: it ends as Exit
// does, with every question counting as answered, since nobody is there to
// answer. False while a save keeps the window open (ask again later).
bool MainEndOfSession(const std::string& cause);
void DoMainMainButtonResumeKVLUpdateClick();

// Tick scheduler.
void DoMainTimer1Timer();
void MainBgndInit(bool showStartPage);
void DoMainTimer1SecTimer();
void DoMainTimer0p5SecTimer();

// Pages and layout. Page numbers: 0 Search, 1 Bodrel, 2 Add Wine,
// 3 Winery Website, 4 Web Search, 5 Writer; a page's tab has its number.
inline int MainResizeLock = 0;
int MainTabToPage(int tabIndex);
int MainPageToTab(int page);
// Shows a top-level page (by its tab) and runs the page change; with cancel
// the display countdown is cleared once more. Returns the page shown.
int MainShowPage(int tab, bool cancel);
void MainShowPageIndex(int tab);
// The relayout after a resize, run by the scheduler.
void MainBgndResize();
// A details panel's height: at least the page's value box, at most its
// last field.
int MainDetailsPanelHeight(int height, const TMainDetailsGeometry& geometry);
// The stored height of a details panel as a start may use it: at least down
// to option place 8, at most down to option place 10.
int MainStoredDetailsHeight(int stored, const TMainDetailsGeometry& geometry);
// Switches the loaded guide to the record's country.
void MainSetCountryOfRecord(const TBodrel& record);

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
inline std::function<TMainFileChoice(const TMainFileDialog& dialog)> MainFileDialogHook;
TMainFileChoice MainFileDialog(const TMainFileDialog& dialog);
void DoMainFileNew();
void DoMainSaveBodrel1Click();
void DoMainFileSaveAs();
// Saves the open bodrel under the name (with the prefix "www." a web
// bodrel); true when it is saved, else errorText may say why.
bool MainSaveBodrelAs(const std::string& file, const std::string& prefix, std::string& errorText);
void DoMainCloseBodrel1Click();
void MainCloseBodrel();
void DoMainDeleteBodrelItemClick();
// Restores the open bodrel from a backup (mode "RestoreCSV") or imports a
// CSV ("CSV") or tab ("Tab") file into it.
void MainRestoreOrImport(const std::string& title, const std::string& filter, const std::string& extension,
                         const std::string& mode);

// The file dialog's choice when its name may be used: a name a bodrel file
// can keep, not blank, "." or "..", and short enough for the file system;
// otherwise says why and answers false.
bool MainChosenNameAcceptable(const TMainFileChoice& choice);
// Shows the web bodrel dialog (take the command lock or not); "CANCEL" when
// refused.
std::string MainOpenWebBodrelDialog(bool takeLock);
// Opens a web bodrel by name.
void MainUserOpenWebBodrel(const std::string& file);

// Services other modules call.
void MainReopenListAdd(const std::string& file);
// Opens a page of the help folder ("Getting Started\\Getting Started");
// says so when the page is missing.
void MainShowHelpTopic(const std::string& topic);
// The modal choice dialog; the chosen item, or empty when cancelled.
std::string MainComboQuery(const std::string& caption, const std::string& prompt,
                           const std::vector<std::string>& items);
inline std::function<std::string(const TMainComboQuery& query)> MainComboQueryHook;
// The preferences colour dialog (0xBBGGRR); the given colour when cancelled.
int MainPrefColorDialog(int colour);
inline std::function<int(int colour)> MainPrefColorDialogHook;
// The grids' fonts from their pages' "Small Fonts" options.
void MainGridFontSize();

}  // namespace drovel
