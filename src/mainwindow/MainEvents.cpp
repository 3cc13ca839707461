// The main form's event routines that are built here: the cursor and
// display-request handlers, the column-resize handlers, the pop-up menus'
// own state, the help pages and the small menu commands of the window.
#include "mainwindow/MainEvents.h"

#include "bodrel/BodrelFiles.h"
#include "bodrel/BodrelIO.h"
#include "bodrel/Undo.h"
#include "common/Countries.h"
#include "common/DoConfirm.h"
#include "common/IniFile.h"
#include "common/Logger.h"
#include "common/Main.h"
#include "common/OnlineSlots.h"
#include "common/PagesSlots.h"
#include "common/RacksSlots.h"
#include "common/SettingsProgram.h"
#include "common/Utils.h"
#include "mainwindow/DoMain.h"
#include "mainwindow/GridDisplay.h"
#include "mainwindow/GridOps.h"
#include "mainwindow/MainCommandState.h"
#include "mainwindow/MainView.h"
#include "mainwindow/SearchPage.h"

namespace drovel {

namespace {

// Flips one page's small-fonts option and brings the window into line with it: first the menu
// item's check mark, then the grid font, then the same routine as a click on the Clear button. The
// row picks the page's line in PageDisplayOptions, 0 for the Bodrel menu and 1 for the Add Wine
// menu, so it is one less than the page numbers 1 and 2 used elsewhere here.
void ToggleSmallFonts(int row, const char* item) {
  // A reference, so the flip below changes the shared option table itself and MainGridFontSize,
  // called later, runs with the new value already in place.
  bool& small = PageDisplayOptions[row][DisplayOptionSmallFonts];
  small = !small;
  TMainControlStates states;
  states[item].Checked = small;
  CallUp(MainView.ApplyControls, states);
  MainGridFontSize();
  DoMainSpeedButtonClearAllClick();
}

// The maker's page of that name.
std::string MakerPage(const std::string& page) {
  // Joins site and page with exactly one slash when the site lacks its own: "site" and "a.htm"
  // give "site/a.htm", and "site/" gives the same. An empty site gets no slash, so the bare page
  // name comes back.
  std::string site = CompanyWebSite;
  if (!site.empty() && site.back() != '/') site += '/';
  return site + page;
}

}  // namespace

// ---- Per-control families: each forwards with its control's name or
// option index.
#define DROVEL_MAIN_DEFINE_SPIN(name)                                        \
  void DoMain##name##UpClick() { MainSpinButtonClick(#name, 1); }           \
  void DoMain##name##DownClick() { MainSpinButtonClick(#name, -1); }
// Each name in the list yields two handlers, Up passing 1 and Down passing -1. The name is also
// passed on as text, so renaming an entry changes both the function names and the string
// MainSpinButtonClick receives.
DROVEL_MAIN_SPIN_BUTTONS(DROVEL_MAIN_DEFINE_SPIN)
#undef DROVEL_MAIN_DEFINE_SPIN

#define DROVEL_MAIN_DEFINE_OPTION(n)                                                 \
  void DoMainBodrelDateTimePicker##n##Change() { MainDateTimePickerChange(n); }      \
  void DoMainBodrelDateTimePicker##n##Enter() { MainDateTimePickerEnter(n); }        \
  void DoMainAddWineDateTimePicker##n##Change() { MainDateTimePickerChange(20 + n); } \
  void DoMainAddWineDateTimePicker##n##Enter() { MainDateTimePickerEnter(20 + n); }  \
  void DoMainsBodrelOption##n##LabelClick() { MainChooseOptionField(n); }            \
  void DoMainsAddWineOption##n##LabelClick() { MainChooseOptionField(20 + n); }
DROVEL_MAIN_OPTION_PLACES(DROVEL_MAIN_DEFINE_OPTION)
#undef DROVEL_MAIN_DEFINE_OPTION

// ---- Cursor and display requests.
void DoMainFormMouseMove() { MainDefaultCursor(); }
void DoMainHandPointMouseMove() { MainDefaultCursor(); }
void DoMainDefaultMouseMove() { MainDefaultCursor(); }
void DoMainPanelAddWineDetailsMouseMove() { MainDefaultCursor(); }
// Unlike its neighbours this one leaves the cursor as it is while the mouse is over the label.
void DoMainLabelRefPurchaseMouseMove() {}
void DoMainBodrelNotesPagesMouseMove() { MainDefaultCursor(); }
void DoMainAddWineNotesPagesMouseMove() { MainDefaultCursor(); }
void DoMainStringGridAddWineWinesMouseMove() { MainDefaultCursor(); }
// The grid holds two kinds of rows, split at MainAddWineGuideRows. With a value of 10, row 10
// still gets the country hint, while row 11 gets the one naming the alternate bodrel.
std::string DoMainStringGridAddWineWinesGridHint(int row) {
  if (row <= MainAddWineGuideRows)
    return "Click on the wine from " + CallUpOr(MainView.ControlText, std::string(), std::string("sAddWineCountry")) + " to select it, or right-click for menu";
  return "Click on the wine you wish to select from bodrel " + IOBodrelFileWithExt(AlternateBodrel) +
         ", or right-click for menu";
}
void DoMainzzzWinePagesMouseMove() {
  // The -1 asks for the current cursor without choosing one. An hourglass is left alone, so moving
  // the mouse over the pages does not hide that work is in progress.
  if (MainScreenCursor(-1) != CursorHourGlass) MainScreenCursor(CursorDefault);
}
void DoMainMainDefaultKeyUpRestartDisplay() { MainRequestDisplay(); }
void DoMainFormMouseWheel() { DoMainIntellimouse1wheel(); }

// ---- Handlers without effect.
void DoMainLabel20Click() {}
void DoMainsFieldAddWineSearchChange() {}
// The key arrives by reference and is left unchanged, so typing in the search field is not
// filtered here.
void DoMainsFieldAddWineSearchKeyPress(char&) {}
void DoMainStringGridAddWineWinesDblClick() {}

// ---- Column widths.
void MainGridEndColumnSize(int page, int column) {
  // The width is read back from the grid once the drag has ended, then saved under both page and
  // column, so the two grids keep separate widths.
  const int width = CallUpOr(MainView.GridColumnWidth, 0, page, column);
  LogTrace("Col EndResize: " + std::to_string(column) + " : " + std::to_string(width));
  GridSaveAColWidth(page, column, width);
}
void DoMainStringGridBodrelWinesEndColumnSize(int column) { MainGridEndColumnSize(1, column); }
void DoMainStringGridAddWineWinesEndColumnSize(int column) { MainGridEndColumnSize(2, column); }

// ---- Pop-up menus.
void DoMainMenuBodrelSmallFontsClick() { ToggleSmallFonts(0, "MenuBodrelSmallFonts"); }
void DoMainMainAddwineSmallFontsClick() { ToggleSmallFonts(1, "MainAddwineSmallFonts"); }

// ---- Small commands of the window.
void DoMainEditUndo() {
  // The undo and the flush after it both run inside the busy state. An early return added between
  // them would have to call MainBusyOff itself.
  MainBusyOn();
  UndoLastAction();
  IOBodrelFlushPendingRecord();
  MainBusyOff();
}

void DoMainRefresh1Click() { CallUp(MainView.Repaint); }

void DoMainResetDefaultBodrelFolder1Click() {
  // The reset must come before the message, which reads BodrelsFolder to name the folder now in
  // force.
  UtilResetDataFolders();
  ConfirmMsgText("Default folder used for new Bodrels has been reset to " + BodrelsFolder);
}

void DoMainBodrel1Click() {
  // Clipboard mode counts as being elsewhere even on page 1, so the command then leaves the
  // shopping list instead of saying the page is already open.
  if (ClipboardMode || MainPageNumber != 1) {
    // Remembered before IOBodrelClipboardEnd, since the mode is over by the time the grid's
    // refresh is decided below.
    const bool wasViewingClipboard = ClipboardMode;
    IOBodrelClipboardEnd();
    MainShowPage(MainPageToTab(1), false);
    CallUp(PagesSlots.MainBodrelPageClear);
    // The record is blanked before the display call, so the page is drawn from an empty record and
    // not from the wine shown last.
    MainBodrelRecord = BlankBodrel;
    CallUp(PagesSlots.MainDisplayBodrelPageRecord);
    // The grid still lists the shopping list.
    if (wasViewingClipboard) MainRequestDisplay();
  } else {
    ConfirmMsgText("You are already viewing your bodrel page.\r\n\r\nPress \"Clear\" to see all wines in your bodrel");
  }
}

void DoMainWineReference1Click() {
  if (MainPageNumber == 2) {
    ConfirmMsgText(
        "You are already viewing the \"Add Wine to Bodrel\" page.\r\n\r\n"
        "Select the country of the winery then press \"Clear\" to start a new search");
  } else {
    MainShowPage(MainPageToTab(2), false);
  }
}

void DoMainShowAllOptionalPrompts1Click() {
  // One letter per prompt, 101 in all, so indexes 0 to 100 are valid. A prompt numbered above 100
  // would need a longer string.
  PromptStates = std::string(101, 'Y');
  ConfirmMsg(1, "");
}

void DoMainHideAllOptionalPrompts1Click() {
  MainHideAllReminders();
  ConfirmMsgText("To show optional reminders again, use the menu command\r\n\r\n"
                 "         'Tools, Show All Optional Reminders'");
}

void DoMainCopyrightAddWineClick() { UtilOpenUrl(CompanyWebSite); }

void DoMainCheckwebforversionupdatesClick() {
  // The check starts only if the lock is entered, while the leave below runs in either case.
  if (MainLockEnter(MainCommandLock)) CallUp(OnlineSlots.WebUpdateCheckNow);
  MainLockLeave(MainCommandLock);
}

// ---- Help pages.
void DoMainHelpContents() { MainShowHelpTopic("Getting Started\\Contents"); }
// Topics are written as section, backslash, page; the doubled backslash in the source is a single
// character in the text passed on.
void DoMainWhatsNew1Click() { MainShowHelpTopic("Getting Started\\Whats New"); }
void DoMainGettingStarted1Click() { MainShowHelpTopic("Getting Started\\Getting Started"); }
void DoMainHowDoIClick() { MainShowHelpTopic("How Do I\\How Do I"); }
void DoMainHelpGlossary() { MainShowHelpTopic("Glossary of Wine Terms\\Glossary of Wine Terms"); }
void DoMainHelpInformation() { MainShowHelpTopic("Drovel\\Information"); }
void DoMainContactDrovel1Click() { MainShowHelpTopic("How Do I\\HowdoI-Contact Drovel"); }

void DoMainRecreatetheSampleBodrel1Click() {
  // Set before IniCreateSampleBodrel so that the flag already reads "Y" when that routine runs.
  // The search page, the other pages and the rest are cleared only afterwards.
  CreateSampleBodrel = "Y";
  IniCreateSampleBodrel();
  MainSearchPageReset();
  MainClearAllPages();
  MainClearAll();
}
void DoMainWatchtheVideoClick() { UtilOpenUrl(MakerPage("video_getting_started.htm")); }

}  // namespace drovel
