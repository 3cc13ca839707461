/*
 * Removes wines from the open bodrel: the selected ones, an emptied one or all with no stock; it
 * also blanks one field throughout and restarts the history. The commands first check that the
 * bodrel may be changed or deletion is allowed, then ask the user, and only then touch storage.
 * Single deletions end in MainDeleteRecord. Record numbers shift when a record goes, so the undo
 * data is dropped after deletions and the grid is listed afresh before a row is used again.
 */
#include "pages/PagesDeletion.h"

#include <algorithm>
#include <vector>

#include "bodrel/BodrelFields.h"
#include "bodrel/BodrelIO.h"
#include "bodrel/BodrelSave.h"
#include "bodrel/DeletionPassword.h"
#include "bodrel/RecordChanges.h"
#include "bodrel/RecordHelpers.h"
#include "bodrel/TransactionLog.h"
#include "bodrel/Undo.h"
#include "common/DoConfirm.h"
#include "common/LineCodec.h"
#include "common/Logger.h"
#include "common/Main.h"
#include "common/Progress.h"
#include "common/RacksSlots.h"
#include "common/Usefull.h"
#include "common/Utils.h"
#include "mainwindow/BgndDisplay.h"
#include "mainwindow/DoMain.h"
#include "mainwindow/GridDisplay.h"
#include "mainwindow/WineGrid.h"
#include "pages/PagesDisplay.h"
#include "pages/PagesGrid.h"
#include "pages/PagesPick.h"
#include "pages/PagesStandins.h"

namespace drovel {

namespace {
// The same number must be given when the progress bar is started, stepped and finished.
constexpr int ProgressOwnerClearField = 18;
}  // namespace

void PagesDeleteRecordClick() {
  TMainLockScope lock(MainCommandLock);
  if (!lock.First() || MainReadOnlyBodrelRefused()) return;
  TBodrelTrace trace;
  if (!IOBodrelRecordDeletionAllowed()) return;
  TWineGrid& grid = MainBodrelGrid();
  MainBusyOn();
  bool shown = false;
  // With nothing selected or the question declined, the block is skipped and the closing steps
  // below still run, leaving the edit state at 0.
  if (MainMultiSelect.Count() > 0 && ConfirmOK(10, "CAUTION: Deleted records and their history cannot be recovered!")) {
    // The first selected row is remembered now, because the selection is cleared before the row is
    // needed again.
    int row = StrToIntClamped(MainMultiSelect.SelectedRows().front());
    MainDeleteSelectedRecords();
    MainMultiSelect.Clear();
    // The page no longer shows the wine that went, and the grid is listed
    // again as it now stands, so that the row holds the wine in its place.
    {
      TMainLockScope update(MainUpdateLock);
      MainBodrelFieldsClear();
    }
    BgndDisplayBodrelGrid();
    // Row 0 holds the headings. If the grid had 5 rows and row 4 was deleted, RowCount is now 4,
    // so row 4 becomes 3, the last wine. When only the headings remain, row falls to 0 and nothing
    // is selected.
    if (row >= grid.RowCount()) row = grid.RowCount() - 1;
    if (row >= 1 && BodrelGridRowRecord(row) > 0) {
      PagesGridSelectRow(1, row);
      MainMultiSelect.Select(row, 0);
      MainBodrelDisplayWineFromRow(row, std::string());
      shown = true;
    }
    MainDisplayPending = false;
    MainDisplayCountdown = 0;
  }
  // A wine shown is shown unchanged: no display narrows the grid to it.
  MainSetBodrelEditState(shown ? 1 : 0);
  MainRefreshButtons();
  IOBodrelFlushPendingRecord();
  MainBusyOff();
}

void MainDeleteSelectedRecords() {
  std::vector<int> numbers;
  for (const std::string& row : MainMultiSelect.SelectedRows()) {
    const int n = MainMultiSelect.SelectedRowToID(row);
    if (n > 0) numbers.push_back(n);
  }
  // A deletion moves the later records down: the highest number goes first.
  std::sort(numbers.begin(), numbers.end(), std::greater<>());
  // Works only on the sorted list. Rows giving 3, 7 and 7 become 7, 3: a second 7 would delete the
  // record that had moved into that place, and taking 3 first would have turned 7 into 6.
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  // Only the last deletion asks for a redisplay, so a long selection does not redraw the grid for
  // each record.
  for (size_t i = 0; i < numbers.size(); ++i) MainDeleteRecord(numbers[i], i + 1 == numbers.size());
  UndoClear();
  IOBodrelFlushPendingRecord();
  MainSetBodrelEditState(0);
}

// The record is read before the rules fire, and that copy is handed to the deletion for
// comparison. A number that cannot be read ends the call with no rule fired.
void MainDeleteRecord(int n, bool redisplay) {
  TBodrel r = BlankBodrel;
  if (!IOBodrelReadRecord(std::string(), r, n)) return;
  PagesFireRules("Deleted", n);
  // A rule may have changed the bodrel: the record goes only when it still
  // holds the wine (storage checks).
  IOBodrelDeleteRecord(std::string(), r, n, redisplay);
  MainWineLogShow("=== Record deleted ===");
  UndoClear();
  MainSetBodrelEditState(0);
}

bool MainOfferDeleteEmptyRecord() {
  const int n = MainBodrelRecordNo;
  if (n <= 0) return false;
  if (!IOBodrelRecordDeletionAllowed()) return false;
  if (!ConfirmOK(11, "CAUTION: Deleted records cannot be recovered!\r\n\r\nDelete " +
                         StrDecodeLine(IOBodrelWineName(MainBodrelRecord)) + "?"))
    return false;
  // The page's copy may no longer match what is stored under this number, so the names are
  // compared before deleting. After a failed read the name comes from a blank record.
  TBodrel stored = BlankBodrel;
  IOBodrelReadRecord(std::string(), stored, n);
  if (!StrSameText(IOBodrelWineName(stored), IOBodrelWineName(MainBodrelRecord))) {
    ConfirmError("Wine record does not match the wine selected\r\n\r\nPlease reselect the wine and delete it again");
    return false;
  }
  MainDeleteRecord(n, true);
  MainBodrelFieldsClear();
  PagesRedisplayBodrelGrid();
  return true;
}

void MainRemoveZeroStock() {
  // The destructor does the closing steps on every way out, an exception included. On the normal
  // path it runs after MainRequestDisplay, so the display is requested before the pages are
  // cleared.
  struct TRestore {
    ~TRestore() {
      MainClearAllPages();
      UndoClear();
      RemoveZeroStockBlocked = true;
      MainBusyOff();
    }
  };
  // Lifted only for the length of this call; the destructor above sets it again.
  RemoveZeroStockBlocked = false;
  UndoClear();
  MainBusyOn();
  TRestore restore;
  IOBodrelRemoveZeroStock();
  MainRequestDisplay();
}

void PagesRemoveZeroStockClick() {
  static bool running = false;
  // The flag turns away a second click that arrives while the question or the removal is still in
  // progress. TEnd resets it on the early returns below as well as at the end.
  if (running || MainSampleBodrelBusy() || MainReadOnlyBodrelRefused()) return;
  running = true;
  struct TEnd {
    ~TEnd() { running = false; }
  } end;
  if (!IOBodrelRecordDeletionAllowed()) return;
  if (!ConfirmOK(12, std::string())) return;
  MainRemoveZeroStock();
}

void MainClearFieldInAllRecords(int field, const std::string& name, const std::string& what) {
  TMainLockScope lock(MainCommandLock);
  if (!lock.First() || MainReadOnlyBodrelRefused()) return;
  if (!ConfirmOK(0, "Are you sure you want to remove " + what + " from this bodrel?")) return;
  TBodrel work;
  const int count = IOBodrelRecordCount(std::string(), work);
  MainProgressBarInit(ProgressOwnerClearField, 0, count, "Removing " + name + " From Bottles", "Remove " + name, true);
  // Record numbers start at 1 and run up to the count itself. Nothing is deleted in the loop, so
  // the numbers hold still.
  for (int n = 1; n <= count; ++n) {
    MainProgressBarStep(ProgressOwnerClearField, n, true);
    TBodrel r = BlankBodrel;
    IOBodrelReadRecord(std::string(), r, n);
    // Records without a value are left unwritten.
    if (IOBodrelGetField(std::string(), r, field).empty()) continue;
    IOBodrelSetField(std::string(), r, field, std::string());
    IOBodrelWriteRecord(std::string(), r, n, false);
  }
  // Undo would put back a record the loop has since rewritten.
  UndoClear();
  // The tag list is rebuilt from the records as they now stand and then loaded, whichever field
  // was cleared.
  CallUp(RacksSlots.DoTagRebuildTagList, std::string());
  CallUp(RacksSlots.DoTagLoadTagList, std::string());
  CursorResetWait();
  MainClearAllPages();
  MainProgressBarDone(ProgressOwnerClearField, true);
}

void MainClearBodrelHistory() {
  if (MainReadOnlyBodrelRefused()) return;
  if (!ConfirmOK(0, "CAUTION: This cannot be undone.\r\n\r\n"
                    "Clearing the bodrel's history removes time related graphs such as\r\n"
                    "the wines added, droveled or total trend graphs, and also\r\n"
                    "removes any Transaction reports of wines added or droveled.\r\n\r\n"
                    "Graph and transaction report data will be available for future transactions"))
    return;
  // The history is restarted by creating the log file for this bodrel; the wine records are not
  // written here.
  LogCreateLogfile(IOBodrelFullName(std::string()));
  ConfirmMsgText("Bodrel history cleared");
}

}  // namespace drovel
