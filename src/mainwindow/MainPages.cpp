// Pages and layout of the main window: the page change, showing a page, the
// relayout after a resize, the two details panels, and the small window
// services other parts call (help pages, the choice and colour dialogs, the
// grids' fonts).
#include <algorithm>

#include "bodrel/BodrelIO.h"
#include "common/Countries.h"
#include "common/DoConfirm.h"
#include "common/Init.h"
#include "common/Logger.h"
#include "common/Main.h"
#include "common/PagesSlots.h"
#include "common/SettingsWindow.h"
#include "common/Slots.h"
#include "common/TextFiles.h"
#include "common/Utils.h"
#include "mainwindow/DoMain.h"
#include "mainwindow/GridOps.h"
#include "mainwindow/Labels.h"
#include "mainwindow/MainCommandState.h"
#include "mainwindow/MainEvents.h"
#include "mainwindow/Zoom.h"

namespace drovel {

namespace {

// True for the two values ending in 1, not for plain "Y". A page entered with "Y" is therefore not
// reset on account of its columns.
bool OnceFitting(const std::string& autosize) { return autosize == "N1" || autosize == "Y1"; }

// The smallest height the relayout leaves the grid below a details panel.
constexpr int GridRoomBelowDetails = 200;

// Lays a page's panel out again at its present height, held within the bounds of
// MainDetailsPanelHeight. MainBgndResize calls it for both pages after its own limit, so it reads
// the geometry afresh.
void DetailsResize(int page) {
  if (!MainView.DetailsGeometry) return;
  const TMainDetailsGeometry geometry = MainView.DetailsGeometry(page);
  CallUp(MainView.LayoutDetails, page, MainDetailsPanelHeight(geometry.PanelHeight, geometry));
  // The label panel's room may have changed with the Add Wine panel.
  if (page == 2) {
    BgndSetLabelsStale();
    BgndShowLabels();
  }
}

}  // namespace

// Tabs 0 to 6 keep their number. Anything else, such as -1 or 7, becomes page 0.
int MainTabToPage(int tabIndex) { return tabIndex < 0 || tabIndex > 6 ? 0 : tabIndex; }
int MainPageToTab(int page) { return page < 0 || page > 6 ? 0 : page; }

// A record without a country code leaves the selected country as it is.
void MainSetCountryOfRecord(const TBodrel& record) {
  if (!record.Data.CountryCode.empty()) IniSelectCountry(record.Data.CountryCode);
}

void DoMainWinePagesChanging(bool& allowChange) { allowChange = true; }

// Runs after the tab has changed and brings the window's state into line with it. Until
// MainPagesReady is set it does nothing, so tab changes before then leave MainPageNumber alone.
void DoMainWinePagesChange() {
  if (!MainPagesReady) return;
  CallUp(MainView.SetCaption, ProgramTitle);
  MainPageNumber = MainTabToPage(CallUpOr(MainView.CurrentTab, 0));
  if (MainPageNumber == 2) {
    // Comes before the country is selected, so that a code filled in here is the one the next line
    // uses.
    if (MainAddWineRecord.Data.CountryCode.empty()) DoMainsAddWineCountryChange();
    MainSetCountryOfRecord(MainAddWineRecord);
    if (AutoClearAddWineFieldsOnEntry == "Y" || OnceFitting(AutosizeAddWineColumns)) {
      CallUp(PagesSlots.MainResetCurrentPage);
    }
  }
  if (MainPageNumber == 1 && (AutoClearBodrelFieldsOnEntry == "Y" || OnceFitting(AutosizeBodrelColumns))) {
    CallUp(PagesSlots.MainResetCurrentPage);
  }
  if (MainPageNumber == 3 || MainPageNumber == 4) {
    // These two tabs are commands: the page the user was on stays, and the
    // window's state follows it.
    const int command = MainPageNumber;
    // ActivateTab does not run the page change again, so this cannot recurse. Tab 3 clicked on
    // page 1 puts tab 1 back and sets MainPageNumber to 1, and only then does the command run,
    // seeing page 1. The number 3 survives in command.
    CallUp(MainView.ActivateTab, MainPageToTab(MainLastPage));
    MainPageNumber = MainLastPage;
    if (command == 3) {
      DoMainSpeedButtonWWWClick();
    } else {
      DoMainSearchWWWButtonClick();
    }
  }
  // Pages 5 and 6 are not remembered. A command tab clicked from one of them goes back to the last
  // page among 0 to 2.
  if (MainPageNumber >= 0 && MainPageNumber <= 2) MainLastPage = MainPageNumber;
  GridSaveColWidths();
  if (MainPageNumber < 0) MainPageNumber = 0;
  // A grid already displayed, or a display in progress, needs no new countdown. The page test
  // comes first because it also guards the index into MainGridDisplayed.
  if ((MainPageNumber == 1 || MainPageNumber == 2) && !MainGridDisplayed[MainPageNumber] && !MainDisplaying) {
    MainSetDisplayCountdown(3);
  }
  TMainControlStates states;
  states["SpeedButtonReports"].Visible = false;
  states["PrintButton"].Hint = MainPageNumber == 1 || MainPageNumber == 2
                                   ? "Print the current view (Clear all fields to print all wines)"
                                   : "Print a report";
  CallUp(MainView.ApplyControls, states);
  MainStatusText("");
  CallUp(MainView.AcceptDrops, MainPageNumber == 1 || MainPageNumber == 2);
  LogTrace("< Main: PagesChange " + std::to_string(MainPageNumber));
  MainRefreshControls();
  CallUp(MainView.FocusPageField, MainPageNumber);
}

// Shows a tab and returns its page. Nothing is redrawn when the tab is already shown. Without a
// form CurrentTab answers -1, so the page change still runs for tabs from 0 up.
int MainShowPage(int tab, bool cancel) {
  if (CallUpOr(MainView.CurrentTab, -1) != tab) {
    CallUp(MainView.ActivateTab, tab);
    MainCancelDisplay();
    DoMainWinePagesChange();
    // The page change may itself have started a display countdown. A caller about to fill the grid
    // passes cancel to drop that one too.
    if (cancel) MainCancelDisplay();
  }
  // Without a form the page change worked with tab 0, so the number is set again here from the tab
  // asked for.
  MainPageNumber = MainTabToPage(CallUpOr(MainView.CurrentTab, tab));
  return MainPageNumber;
}

void MainShowPageIndex(int tab) { MainShowPage(tab, true); }

// The upper bound is applied last and wins if the two cross. With ValueBottom 150 and FooterBottom
// 400, a height of 0 gives 152 and one of 1000 gives 407.
int MainDetailsPanelHeight(int height, const TMainDetailsGeometry& geometry) {
  height = std::max(height, geometry.ValueBottom + 2);
  return std::min(height, geometry.FooterBottom + 7);
}

// Bounds a stored height by the option places instead of the value box and footer. With Option8Top
// 200 and Option10Bottom 280, 100 becomes 200 and 500 becomes 284.
int MainStoredDetailsHeight(int stored, const TMainDetailsGeometry& geometry) {
  stored = std::max(stored, geometry.Option8Top);
  return std::min(stored, geometry.Option10Bottom + 4);
}

namespace {

// Both pages' details panels at the height, kept between the value box and
// the last field, and leaving the grid its room.
void SetDetailsHeights(int height) {
  if (!MainView.DetailsGeometry) return;
  for (int page : {1, 2}) {
    const TMainDetailsGeometry geometry = MainView.DetailsGeometry(page);
    int fitted = MainDetailsPanelHeight(height, geometry);
    // The value box has priority over the grid's room. With ValueBottom 150, a page 600 high
    // allows 400, but one 300 high allows 152 rather than 100. A height of 0 means no layout yet,
    // so there is nothing to limit.
    if (geometry.PageHeight > 0)
      fitted = std::min(fitted, std::max(geometry.PageHeight - GridRoomBelowDetails, geometry.ValueBottom + 2));
    CallUp(MainView.LayoutDetails, page, fitted);
  }
}

}  // namespace

// Zero is below the lower bound, so each panel shrinks to just under its value box.
void DoMainBasicFieldsintopofpage1Click() { SetDetailsHeights(0); }
void DoMainExtendedFieldsintopofpage1Click() {
  // The window's height only stands for "as high as possible"; the footer and the grid's room then
  // cut it down.
  SetDetailsHeights(CallUpOr(MainView.WindowGeometry, TMainWindowGeometry{}).Height);
}

void DoMainPanelBodrelDetailsResize() { DetailsResize(1); }
void DoMainPanelAddWineDetailsResize() { DetailsResize(2); }

void MainBgndResize() {
  TMainLockScope lock(MainResizeLock);
  // A call that comes while a relayout is under way returns at once, so changing the window's size
  // below cannot start a second one inside the first.
  if (!lock.First() || !MainFormExists()) return;
  LogTrace("> MainBgndResize");
  CallUp(MainView.Repaint);
  CallUp(MainView.RaiseSearchWWWPanel, false);

  const TMainWindowGeometry window = CallUpOr(MainView.WindowGeometry, TMainWindowGeometry{});
  const int wantedWidth = std::max(window.Width, 800), wantedHeight = std::max(window.Height, 480);
  const int screenWidth = UtilScreenWidth(), screenHeight = UtilScreenHeight();
  // A screen too small for the wanted size gets a maximized window instead. A 700 by 600 window on
  // a large screen grows to 800 by 600, while on a screen 490 high it is maximized.
  if (screenHeight < 500 || screenHeight < wantedHeight || screenWidth < wantedWidth) {
    if (!window.Maximized) CallUp(MainView.MaximizeWindow);
  } else if (!window.Maximized && (wantedWidth != window.Width || wantedHeight != window.Height)) {
    CallUp(MainView.ResizeWindow, wantedWidth, wantedHeight);
  }
  CallUp(MainView.SquareToolButtons);

  LogTrace("DoMainEnableDrovelOrUpdateButton");
  DoMainEnableDrovelOrUpdateButton();
  LogTrace("MainSetupSearchButtons");
  MainSetupSearchButtons();
  LogTrace("resize bodrel and addwine pages");

  if (MainView.DetailsGeometry) {
    for (int page : {1, 2}) {
      const TMainDetailsGeometry geometry = MainView.DetailsGeometry(page);
      if (geometry.PageHeight <= 0) continue;  // not laid out yet
      const int limit = std::max(geometry.PageHeight - GridRoomBelowDetails, geometry.ValueBottom + 2);
      // Only a panel that is too high is changed; a lower one keeps the height the user gave it.
      if (geometry.PanelHeight > limit) CallUp(MainView.LayoutDetails, page, limit);
    }
  }
  DoMainPanelBodrelDetailsResize();
  DoMainPanelAddWineDetailsResize();
  GridSaveColWidths();
  MainRelayoutCountdown = 0;
  CallUp(MainView.Repaint);
  CallUp(MainView.RaiseSearchWWWPanel, true);
  MainRefreshButtons();
  LogTrace("< MainBgndResize");
}

void MainShowHelpTopic(const std::string& topic) {
  std::string page = topic;
  UtilPathSlashes(page);
  // The topic comes without its extension, and HelpFolder must end with a separator since none is
  // added here.
  const std::string path = HelpFolder + page + ".htm";
  if (!FileExists(path)) {
    LogTrace("Help page missing: " + path);
    ConfirmMsgText("Sorry, the help page \"" + page + "\" is not installed.\r\n\r\nIt was looked for as " + path);
    return;
  }
  UtilOpenUrl(path);
  UtilProcessMessages(false);
}

std::string MainComboQuery(const std::string& caption, const std::string& prompt,
                           const std::vector<std::string>& items) {
  const TMainComboQuery query{caption, prompt, items};
  // A hook that is set replaces the form's dialog. With neither, the answer is empty, as if
  // cancelled.
  if (MainComboQueryHook) return MainComboQueryHook(query);
  return CallUpOr(MainView.ComboQuery, std::string(), query);
}

int MainPrefColorDialog(int colour) {
  // The almost white of old settings is white.
  if (colour == 0xFEFEFE) colour = 0xFFFFFF;
  if (MainPrefColorDialogHook) return MainPrefColorDialogHook(colour);
  return CallUpOr(MainView.ColorDialog, colour, colour);
}

void MainGridFontSize() {
  // Refreshed first, because the sizes below are read from the display options. Their index is one
  // less than the page number.
  CallUp(PagesSlots.MainRefreshOptionFields);
  const int bodrelSize = ZoomScale(nullptr, PageDisplayOptions[0][DisplayOptionSmallFonts] ? 8 : 10);
  CallUp(MainView.SetGridFont, 1, bodrelSize);
  const int addWineSize = ZoomScale(nullptr, PageDisplayOptions[1][DisplayOptionSmallFonts] ? 8 : 10);
  const int rowHeight = CallUpOr(MainView.SetGridFont, 0, 2, addWineSize);
  LogTrace("Fontsize:" + std::to_string(addWineSize) + ", TextHeight:" + std::to_string(rowHeight));
}

}  // namespace drovel
