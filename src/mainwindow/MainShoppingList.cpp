#include "mainwindow/MainShoppingList.h"

#include "bodrel/BodrelIO.h"
#include "bodrel/RecordHelpers.h"
#include "common/DoConfirm.h"
#include "common/Main.h"
#include "common/PagesSlots.h"
#include "mainwindow/DoMain.h"
#include "mainwindow/MainEvents.h"

namespace drovel {

namespace {

struct TBusyScope {
  TBusyScope() { MainBusyOn(); }
  ~TBusyScope() { MainBusyOff(); }
  TBusyScope(const TBusyScope&) = delete;
  TBusyScope& operator=(const TBusyScope&) = delete;
};

// The Bodrel page emptied; while the shopping list is viewed, its grid
// lists the list as it now is.
void ClearBodrelPage() {
  CallUp(PagesSlots.MainBodrelPageClear);
  if (ClipboardMode) MainRequestDisplay();
}

}  // namespace

void MainSelectedRecordsToList(TListBodrel& list) {
  list.Clear();
  for (const std::string& row : MainMultiSelect.SelectedRows()) {
    const int n = MainMultiSelect.SelectedRowToID(row);
    TBodrel record = BlankBodrel;
    if (n < 1 || !IOBodrelReadRecord(std::string(), record, n)) continue;
    TListRecord entry;
    entry.FromOldRecord(record);
    list.Add(entry, n);
  }
}

void MainViewShoppingList() {
  // An edit of the shown record goes where it was made, before the record
  // routines turn to the shopping list.
  MainSaveRecordIfModified();
  IOBodrelClipboardBegin();
  MainShowPage(MainPageToTab(1), false);
  CallUp(PagesSlots.MainBodrelPageClear);
  MainBodrelRecord = BlankBodrel;
  const size_t slot = MainPageNumber >= 0 && size_t(MainPageNumber) < PageFilters.size() ? size_t(MainPageNumber) : 1;
  CallUp(PagesSlots.MainBodrelPageFilter, PageFilters[slot]);
  CallUp(PagesSlots.MainDisplayBodrelPageRecord);
  MainRequestDisplay();
}

void DoMainWineClipboard1Click() { MainViewShoppingList(); }
void DoMainViewWineClipboard1Click() { MainViewShoppingList(); }

void DoMainAddtoWineClipboard1Click() {
  if (ClipboardMode) {
    // The grid lists the shopping list itself: its rows are no bodrel
    // records, and ending clipboard mode here would leave the page showing
    // a list the record routines no longer work on.
    ConfirmMsgText("You are viewing the Wine Clipboard.\r\n\r\n"
                   "Use \"View, Bodrel\" to return to your bodrel, then add its wines to the Wine Clipboard.");
    return;
  }
  if (MainMultiSelect.Count() == 0) return;
  TBusyScope busy;
  TListBodrel list;
  MainSelectedRecordsToList(list);
  IOBodrelClipboardBegin();
  for (int p = 1; p < list.Count(); ++p) {
    TBodrel wine = BlankBodrel;
    list.SelectRecord(p).ToOldRecord(wine);
    IOBodrelAddToClipboard(wine);
  }
  IOBodrelClipboardEnd();
}

void DoMainAddtoWineClipboard2Click() {
  CallUp(PagesSlots.MainReadAddWinePage, false);
  if (!IOBodrelAddToClipboard(MainAddWineRecord)) {
    ConfirmMsgText("Please choose a wine on the \"Add Wine\" page first.");
    return;
  }
  MainSaveRecordIfModified();
  ClearBodrelPage();
}

void DoMainClearWineClipboard1Click() {
  IOBodrelClipboardClear();
  if (ClipboardMode) ClearBodrelPage();
}

}  // namespace drovel
