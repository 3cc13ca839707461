// The menu and tool-bar commands that hand their work to printing, graphs,
// scanning and the tools: each takes its guard, then makes one call.
#include <functional>

#include "bodrel/BodrelIO.h"
#include "common/DoConfirm.h"
#include "common/Logger.h"
#include "common/Main.h"
#include "common/PagesSlots.h"
#include "common/RacksSlots.h"
#include "common/ReportsSlots.h"
#include "common/SettingsProgram.h"
#include "mainwindow/BusyScope.h"
#include "mainwindow/GridDisplay.h"
#include "mainwindow/MainEvents.h"
#include "mainwindow/MainStandins.h"
#include "mainwindow/MainView.h"

namespace drovel {

namespace {

const char SelectWineFirst[] = "Please select a wine first";
// The grey of disabled text, which a maturity label without a wine shows.
constexpr int ColorGrayText = 0x808080;

TWineFilter BodrelPageFilter() {
  TWineFilter filter;
  CallUp(PagesSlots.MainBodrelPageFilter, filter);
  return filter;
}

TWineFilter AddWinePageFilter() {
  TWineFilter filter;
  CallUp(PagesSlots.MainAddWinePageFilter, filter);
  return filter;
}

bool FilterNamesAWine(const TWineFilter& filter) {
  const TWineStrings& n = filter.Wine.Names;
  return !n.Winery.empty() || !n.Label.empty() || !n.Variety.empty();
}

void ShowGraph(const std::string& name, const TWineFilter& filter, bool fromGuide) {
  CallUp(ReportsSlots.GraphShowGraph, name, 'G', 'B', fromGuide, filter);
}

// A graph of the Bodrel page's wines, under the command lock.
void LockedBodrelGraph(const std::string& name, const TWineFilter& filter) {
  TMainLockScope lock(MainCommandLock);
  if (lock.First()) ShowGraph(name, filter, false);
}

// A scan of the scanning window, refused while the sample bodrel is built or
// the bodrel may not be changed.
void GuardedScan(const std::function<void()>& scan) {
  if (MainSampleBodrelBusy() || MainReadOnlyBodrelRefused()) return;
  TMainLockScope lock(MainCommandLock);
  if (lock.First()) CallUp(scan);
}

bool ControlShown(const std::string& control) { return CallUpOr(MainView.ControlVisible, false, control); }

}  // namespace

// ---- Printing.

void DoMainPrint(const std::string& reportName) {
  if (MainTickLock > 0) return;
  LogTrace("> DoMainPrint");
  CallUp(ReportsSlots.DoPrintShowPrintDialog, reportName, static_cast<const TListBodrel*>(nullptr));
  LogTrace("< DoMainPrint");
}

void DoMainFilePrint() { DoMainPrint(std::string()); }
void DoMainReports1Click() { DoMainFilePrint(); }
void DoMainPrintBlankTags1Click() { DoMainPrint("( Print Barcoded Tags )"); }
void DoMainMenuBodrelSummaryClick() { DoMainPrint("( Bodrel Summary )"); }

void DoMainPrintButtonClick() {
  TMainLockScope lock(MainCommandLock);
  if (!lock.First()) return;
  const std::string report = MainPageNumber == 1   ? "( Bodrel Page View )"
                             : MainPageNumber == 2 ? "( Add Wine Page View )"
                                                   : "";
  CallUp(ReportsSlots.DoPrintShowPrintDialog, report, static_cast<const TListBodrel*>(nullptr));
}

// ---- Graphs.

void DoMainSpeedButtonGraphClick() { LockedBodrelGraph("Contents", BodrelPageFilter()); }
void DoMainSpeedButtonContentsClick() {
  TMainLockScope lock(MainCommandLock);
  if (lock.First()) ShowGraph("Contents", BodrelPageFilter(), false);
}
void DoMainSpeedButtonGanttClick() { ShowGraph("Gantt", BodrelPageFilter(), false); }
void DoMainSpeedButtonAddedClick() { ShowGraph("Added", BodrelPageFilter(), false); }
void DoMainSpeedButtonDroveledClick() { ShowGraph("Droveled", BodrelPageFilter(), false); }

void DoMainBodrelContents1Click() { DoMainSpeedButtonContentsClick(); }
void DoMainBodrelTimelineGraph1Click() { DoMainSpeedButtonGanttClick(); }
void DoMainAddedtoBodrelGraph1Click() {
  TMainLockScope lock(MainCommandLock);
  if (lock.First()) DoMainSpeedButtonAddedClick();
}
void DoMainDroveledfromBodrelGraph1Click() {
  TMainLockScope lock(MainCommandLock);
  if (lock.First()) DoMainSpeedButtonDroveledClick();
}
void DoMainAllWinesAddedorDroveledGraph1Click() { LockedBodrelGraph("Total", BodrelPageFilter()); }

void DoMainMaturityCurveGraph1Click(const std::string&) {
  if (MainPageNumber == 1 && !ControlShown("BodrelButtonMaturity")) {
    ConfirmMsgText(SelectWineFirst);
    return;
  }
  if (MainPageNumber == 2) {
    const TWineFilter filter = AddWinePageFilter();
    if (!FilterNamesAWine(filter)) {
      ConfirmMsgText(SelectWineFirst);
      return;
    }
    ShowGraph("Maturity", filter, true);
    return;
  }
  ShowGraph("Maturity", BodrelPageFilter(), false);
}

void DoMainButtonConsensusClick(const std::string&) {
  const bool addWine = MainPageNumber == 2;
  const TWineFilter filter = addWine ? AddWinePageFilter() : BodrelPageFilter();
  if (!FilterNamesAWine(filter)) {
    ConfirmMsgText(SelectWineFirst);
    return;
  }
  ShowGraph("Consensus", filter, addWine && AddWineShownFromGuide);
}

// ---- Scanning.

void DoMainBodrelBarcodeImageClick() { GuardedScan(RacksSlots.DoScanDrovelWines); }
void DoMainImage2Click() { GuardedScan(RacksSlots.DoScanDrovelByTag); }
void DoMainAddWineBarcodeImageClick() { GuardedScan(RacksSlots.DoScanAddWines); }

void DoMainSpeedButtonBarcodeClick() {
  if (MainSampleBodrelBusy() || MainReadOnlyBodrelRefused()) return;
  LogTrace("  DoMainSpeedButtonBarcodeClick");
  TMainLockScope lock(MainCommandLock);
  if (!lock.First()) return;
  CallUp(MainPageNumber == 1 ? RacksSlots.DoScanDrovelWines : RacksSlots.DoScanAddWines);
}

void DoMainBarcodeWizardClick() { DoMainSpeedButtonBarcodeClick(); }

// ---- Tools that move wines to another bodrel.

void DoMainMenuMoveEntriesWithZeroStockClick() {
  if (MainSampleBodrelBusy() || MainReadOnlyBodrelRefused()) return;
  TMainLockScope lock(MainCommandLock);
  if (!lock.First()) return;
  if (!PagesSlots.BodrelMoveZeroStockWines) return MainStandinReached("DoMainMenuMoveEntriesWithZeroStockClick");
  TMainBusyScope busy;
  PagesSlots.BodrelMoveZeroStockWines();
  if (BodrelIsOpen) DoSortByApply("Y", SortByList);
}

void DoMainMoveAllEntriestoBodrel1Click() {
  // Moving every wine out is as much a change as any other: it waits for
  // the sample bodrel and for a running command like the rest.
  if (MainSampleBodrelBusy() || MainReadOnlyBodrelRefused()) return;
  TMainLockScope lock(MainCommandLock);
  if (!lock.First()) return;
  if (!PagesSlots.BodrelMoveAllWines) return MainStandinReached("DoMainMoveAllEntriestoBodrel1Click");
  PagesSlots.BodrelMoveAllWines();
}

void DoMainagsRacks1Click() { DoMainSpeedButtonTagsClick(); }

// ---- Mouse.

namespace {

void MaturityLabelMouseMove(const std::string& label) {
  if (CallUpOr(MainView.ControlFontColor, -1, label) == ColorGrayText) {
    MainDefaultCursor();
  } else {
    DoMainHandPointMouseMove();
  }
}

}  // namespace

void DoMainLblBodrelWineAgeMouseMove() { MaturityLabelMouseMove("LblBodrelWineAge"); }
void DoMainLblAddWineWineAgeMouseMove() { MaturityLabelMouseMove("LblAddWineWineAge"); }

void DoMainIntellimouse1wheel() {
  if (MainPageNumber != 2) return;
  // The look-up edit shows, and so can hold the focus, only while it is the
  // winery place's active control: its text is the place's text then.
  const std::string lookUp = "sAddWineWinery2015";
  if (CallUpOr(MainView.FocusedControl, std::string()) != lookUp) return;
  if (!CallUpOr(MainView.ControlText, std::string(), lookUp).empty()) return;
  CallUp(MainView.FocusControl, std::string("StringGridAddWineWines"));
}

// ---- The notes editors' pop-up menu.

void DoMainUndo1Click() { CallUp(MainView.EditorAction, MainPopupRichEdit, TMainEditorAction::Undo); }
void DoMainPopupRichEditCutClick() { CallUp(MainView.EditorAction, MainPopupRichEdit, TMainEditorAction::Cut); }
void DoMainPopupRichEditCopyClick() { CallUp(MainView.EditorAction, MainPopupRichEdit, TMainEditorAction::Copy); }
void DoMainPopupRichEditDeleteClick() { CallUp(MainView.EditorAction, MainPopupRichEdit, TMainEditorAction::Clear); }
void DoMainPopupRichEditSelectAllClick() {
  CallUp(MainView.EditorAction, MainPopupRichEdit, TMainEditorAction::SelectAll);
}

void DoMainPopupRichEditPasteClick() {
  const std::string addWineBefore = CallUpOr(MainView.ControlText, std::string(), std::string("AddWineWinemakerNotes"));
  const std::string bodrelBefore = CallUpOr(MainView.ControlText, std::string(), std::string("BodrelWinemakerNotesMemo"));
  CallUp(MainView.EditorAction, MainPopupRichEdit, TMainEditorAction::PastePlainText);
  // The paste is no key press of the editors: their routines store the
  // changed notes in the page's record.
  char none = 0;
  if (CallUpOr(MainView.ControlText, std::string(), std::string("AddWineWinemakerNotes")) != addWineBefore)
    DoMainAddWineWinemakerNotesKeyPress(none);
  none = 0;
  if (CallUpOr(MainView.ControlText, std::string(), std::string("BodrelWinemakerNotesMemo")) != bodrelBefore)
    DoMainBodrelWinemakerNotesMemoKeyPress(none);
}

}  // namespace drovel
