/*
 * Shared services between the program's pages and its storage, online and window parts, which are
 * reached through hooks and slots that may be unset. Display, search and delayed calls are not run
 * at once but armed as tick counts, so that repeated requests merge into one. The edit states
 * decide which question is asked before changes are lost, and leaving the program passes through
 * those questions in a fixed order. Work from other threads that touches the window is queued to
 * the UI thread.
 */
#include "common/Main.h"

#include <QCoreApplication>
#include <QThread>

#include "common/Countries.h"
#include "common/Desktop.h"
#include "common/DoConfirm.h"
#include "common/LineCodec.h"
#include "common/Logger.h"
#include "common/OnlineSlots.h"
#include "common/SettingsBodrel.h"
#include "common/SettingsProgram.h"
#include "common/StorageSlots.h"
#include "common/TextFiles.h"
#include "common/Usefull.h"
#include "common/Utils.h"
#include "common/WindowSlots.h"

namespace drovel {

namespace {

void Call(const TMainHook& hook) {
  if (hook) hook();
}

int CurrentScreenCursor = CursorDefault;

// Busy on and off may come from a worker; the hooks touch the window.
void CallOnUiThread(const TMainHook& hook) {
  if (!hook) return;
  if (MainIsUiThread()) {
    hook();
  } else {
    // The worker does not wait for the hook to run; it goes on as soon as the call is queued.
    MainQueueToUiThread(hook);
  }
}

std::string ReadTextFile(const std::string& path) {
  std::string bytes;
  FileReadBytes(path, bytes);
  return bytes;
}

// The pages are made fresh in the private folder, never through a link.
void WriteTextFile(const std::string& path, const std::string& text) {
  // A failed read before (a missing template) is not this write's.
  IOLastResult = 0;
  FileWriteText(path, text);
  if (IOLastResult != 0) LogTrace("Cannot write " + path + ": " + IOErrorText(IOLastResult));
  // The failure ends in the log: cleared here, it cannot be taken for the result of a later file
  // operation.
  IOLastResult = 0;
}

const char ReadOnlyAdvice[] = "To make modifications please clear the Read-only password on the Preferences page";

}  // namespace

void MainClearAll() { Call(MainHooks.OnClearAll); }
void MainSaveRecord() { Call(MainHooks.OnSaveCurrentRecord); }
void MainSaveRecordIfModified() {
  // State 2 is the one with unsaved edits; MainConfirmSaveBodrelChanges asks its question for the
  // same state.
  if (MainBodrelEditState == 2) MainSaveRecord();
}
void MainBusyOn() { CallOnUiThread(MainHooks.OnBusyOn); }
void MainBusyOff() { CallOnUiThread(MainHooks.OnBusyOff); }
void MainPagesChanged() { Call(MainHooks.OnPagesChanged); }
void MainRefreshButtons() {
  // One level of the display lock still lets the refresh through; a nested one (2 or more) holds
  // it back.
  if (MainDisplayLock < 2) Call(MainHooks.OnRefreshControls);
}
void MainClearAllPages() { Call(MainHooks.OnClearAllPages); }

// True for the outermost entry only: 0 to 1 gives true, 1 to 2 false. The counter rises either
// way, so a refused entry needs its MainLockLeave too.
bool MainLockEnter(int& counter) { return ++counter == 1; }
void MainLockLeave(int& counter) {
  // Stops at zero, so a leave that comes after MainLockReset cannot make the counter negative.
  if (counter > 0) --counter;
}
void MainLockReset(int& counter) { counter = 0; }
// Also true when the lock is held once, so that its outermost holder can still pass.
bool MainLockNotNested(const int& counter) { return counter < 2; }

void MainRunAfterDelay(int ticks, TMainHook routine) {
  // There is one slot: a new call replaces one still waiting. The ticks are zeroed first and armed
  // last, so the count is never running while the routine is being exchanged.
  MainDelayTicks = 0;
  MainDelayedCall = std::move(routine);
  // A call asked for one tick runs on the next tick, as two would: the tick
  // only fires when its decrement reaches 1.
  MainDelayTicks = ticks == 1 ? 2 : ticks;
}

void MainRunDelayed() {
  // Run from a copy, because the routine may call MainRunAfterDelay itself and overwrite
  // MainDelayedCall while it is running.
  TMainHook routine = MainDelayedCall;
  if (routine) routine();
}

void MainDeferredCallTick() {
  // A count of 3 fires on the second tick (3, 2, 1). The count then rests at 1, and the next tick
  // takes it to 0 without firing again.
  if (MainDelayTicks > 0 && --MainDelayTicks == 1) MainRunDelayed();
}

void MainRunOrDefer(TMainHook routine) {
  if (!MainRecordScanRunning) {
    Call(routine);
    return;
  }
  MainDisplayPending = true;
  // Also a single slot: a second routine deferred before the tick replaces the first. The delay of
  // 2 runs it on the next tick.
  MainDeferredRoutine = std::move(routine);
  MainRunAfterDelay(2, [] {
    TMainHook kept = MainDeferredRoutine;
    Call(kept);
  });
}

void MainRequestDisplay() {
  MainDisplayPending = true;
  // The first request sets 3; another while that is counting sets 5, so a burst of requests keeps
  // pushing the display back.
  MainDisplayCountdown = MainDisplayCountdown > 0 ? 5 : 3;
}

void MainRequestDisplayIfFree() {
  if (!MainLockNotNested(MainUpdateLock) || MainDisplaying) return;
  MainDisplayCountdown = MainDisplayCountdown > 0 ? 5 : 3;
}

void MainRequestDisplaySoon() {
  // Unlike MainRequestDisplayIfFree, a count already running is set to 3 as well, which can
  // shorten a 5.
  if (!MainLockNotNested(MainUpdateLock) || MainDisplaying) return;
  MainDisplayCountdown = 3;
}

void MainCancelDisplay() { MainDisplayCountdown = 0; }
void MainSetBodrelEditState(int state) { MainBodrelEditState = state; }
void MainSetDisplayCountdown(int ticks) { MainDisplayCountdown = ticks; }

void MainStartAddWineSearch() {
  if (MainDisplaying) MainDisplayPending = true;
  TMainHook start = [] {
    MainCancelDisplay();
    std::string text = MainControls.AddWineSearchText ? MainControls.AddWineSearchText() : std::string();
    CallUp(WindowSlots.AddWineGridSelectSearch, text);
  };
  if (MainDisplayLock > 0) {
    // With the display locked, the same steps run from the next tick instead of inside the
    // display.
    MainRunAfterDelay(2, start);
  } else {
    start();
  }
}

bool MainRequestSearchCount() {
  MainDisplayPending = true;
  TMainHook count = [] {
    MainCancelDisplay();
    const bool gridCounting = CallUpOr(WindowSlots.AddWineGridIsActive, false);
    if (MainLockNotNested(MainUpdateLock) && !gridCounting) {
      // Same pattern as the display countdown: 5 for a first request, 7 when one is already
      // counting.
      MainSearchCountdown = MainSearchCountdown > 0 ? 7 : 5;
    }
  };
  if (MainDisplayLock > 0) {
    MainRunAfterDelay(2, count);
  } else {
    count();
  }
  // Tells the state of the update lock now, even when the count itself was put off to a tick.
  return MainLockNotNested(MainUpdateLock);
}

void MainStatusText(const std::string& text) {
  if (text.find("www.") != std::string::npos) return;
  if (!MainIsUiThread()) {
    // The text is captured by value, as the caller's string may be gone when the queued call runs.
    MainQueueToUiThread([text] { MainStatusText(text); });
    return;
  }
  MainStatusLine = StrDecodeLine(StrReplacedExact(text, "\r\n", " "));
  UtilProcessMessages(false);
}

// True means the caller may go on. State 1 without a vintage passes without a question, and
// nothing is cleared.
bool MainConfirmLoseAddWineChanges(const std::string& action) {
  bool hasVintage = MainPageRecords.AddWineHasVintage && MainPageRecords.AddWineHasVintage();
  if (MainAddWineEditState != 1 || !hasVintage) return true;
  std::string question = ConfirmReminderText(3, "") + "\r\n\r\nDo you want to lose these changes and " +
                         StrLowerCase(action) + "?";
  if (!ConfirmOK(3, question)) return false;
  MainClearAll();
  // With the state back at 0, a second check on the same way out does not ask again.
  MainAddWineEditState = 0;
  return true;
}

bool MainConfirmSaveBodrelChanges(const std::string& action) {
  bool result = true;
  if (MainBodrelEditState == 2) {
    std::string question = ConfirmReminderText(3, "") + "\r\n\r\nDo you want to save these changes before you " +
                           StrLowerCase(action) + "?";
    // With a Cancel button, Escape cancels: it never drops the edit.
    int answer = ConfirmYesNo(3, question, false);
    if (answer == mrYes) {
      std::string before = MainPageRecords.BodrelShownWinery ? MainPageRecords.BodrelShownWinery() : std::string();
      std::string now = MainPageRecords.BodrelWinery ? MainPageRecords.BodrelWinery() : std::string();
      if (before != now) {
        // This answer replaces the first one: Yes saves, No drops the edit, and anything else
        // stops the action.
        answer = ConfirmYesNo(0, "Do you really want to change the WINERY name from " + before + " to " + now + " ?",
                              false);
      }
    }
    if (answer == mrYes) {
      MainSaveRecord();
    } else if (answer == mrNo) {
      // The edits are dropped: no later way out stores them after all.
      MainSetBodrelEditState(1);
    } else {
      result = false;
    }
  }
  // Reached whenever the action may go on, also when there was nothing to save.
  if (result) Call(MainPageRecords.BodrelKeepShownCopy);
  return result;
}

bool MainBodrelPageHasWine() {
  if (MainBodrelEditState != 1 && MainBodrelEditState != 2) return false;
  if (MainPageRecords.BodrelHasNames && MainPageRecords.BodrelHasNames()) return true;
  // The question has a side effect: a page without names falls back to state 0, so no later check
  // takes it for a shown wine.
  MainSetBodrelEditState(0);
  return false;
}

bool MainReadOnlyModeRefused() {
  // True means refused, with the user already told. Without a storage slot the default false lets
  // the change through.
  if (!CallUpOr(StorageSlots.IOBodrelIsGlobalReadOnly, false)) return false;
  ConfirmMsgText(std::string("Sorry, Currently operating in Read-Only mode.\r\n\r\n") + ReadOnlyAdvice);
  return true;
}

bool MainReadOnlyBodrelRefused() {
  // The program-wide mode is asked first, so the user gets one message even when both apply.
  if (MainReadOnlyModeRefused()) return true;
  if (!CallUpOr(StorageSlots.IOBodrelIsReadOnly, false)) return false;
  ConfirmMsgText(std::string("Sorry, This Bodrel is Read-Only.\r\n\r\n") + ReadOnlyAdvice);
  return true;
}

bool MainSampleBodrelBusy() {
  if (CreateSampleBodrel != "Y") return false;
  ConfirmMsgText("Please wait until the sample bodrel has been created");
  return true;
}

void MainExitProgram(const std::string& setupFile) {
  MainBusyOn();
  CallUp(StorageSlots.UndoClear);
  MainBusyOff();
  // Every question comes before the close query, which saves and closes the
  // bodrel: an answer that stops the exit must find everything still open.
  if (!MainConfirmLoseAddWineChanges("Exit")) return;
  if (!MainConfirmSaveBodrelChanges("Exit")) return;
  // The default true keeps a program without the online part from being stuck here.
  if (!CallUpOr(OnlineSlots.WebUpdateAbortDownload, true)) return;
  if (MainControls.CloseQuery && !MainControls.CloseQuery()) return;
  MainReady = false;
  if (!setupFile.empty()) LogTrace("Exit: the downloaded program " + setupFile + " is not started");
  UtilAppTerminate();
}

std::string MainWineryPagePath() { return TempFolder + "Winery.html"; }
std::string MainSearchPagePath() { return TempFolder + "Search.html"; }

void MainStartPageBuild() {
  std::string page = ReadTextFile(RefFolder + "startup.htm");
  page = StrReplacedExact(page, "[order]", CompanyOrderPage);
  page = StrReplacedExact(page, "[images]", ImagesFolder);

  // Both pages come from one template: each is cut by the other page's markers and then has its
  // own markers replaced by nothing, so that they do not show.
  std::string winery = StrCutSection(page, "[start-search]", "[end-search]");
  winery = StrReplacedExact(winery, "[start-map]", "[end-map]");
  winery = StrReplacedExact(winery, "[start-www]", "");
  winery = StrReplacedExact(winery, "[end-www]", "");

  std::string search = StrCutSection(page, "[start-www]", "[end-www]");
  search = StrReplacedExact(search, "[start-map]", "[end-map]");
  search = StrReplacedExact(search, "[start-search]", "");
  search = StrReplacedExact(search, "[end-search]", "");

  // With no temporary folder the paths would be bare file names, and the pages would land in the
  // working directory.
  if (TempFolder.empty()) return;
  WriteTextFile(MainWineryPagePath(), winery);
  WriteTextFile(MainSearchPagePath(), search);
}

void MainBgndInitAutobackup() {
  if (AutoBackupBodrel != "Y" || MainAutobackupDone) return;
  MainStatusText("Please wait... Creating bodrel backup");
  MainClearAllPages();
  // Set before the backup starts, so a call made while it runs does not begin a second one. A
  // backup that fails is not tried again either.
  MainAutobackupDone = true;
  LogTrace("> Main: bgndinit: Autobackup");
  MainBusyOn();
  CallUp(StorageSlots.IOBodrelBackupToCsv, BodrelFileName, std::string("Local_Copy"), std::string(" of "));
  MainBusyOff();
  LogTrace("< Main: bgndinit: Autobackup");
}

bool MainIsTerminating() {
  if (!UtilAppTerminating()) return false;
  // Asking also tells the worker threads' stop flag, so a loop that polls this needs no separate
  // stop.
  KVLThreadStop = true;
  return true;
}

bool MainProcessMessages() {
  UtilProcessMessages(false);
  return UtilAppTerminating();
}

bool MainIsUiThread() {
  QCoreApplication* app = QCoreApplication::instance();
  // Without an application object every thread counts as the UI thread, and callers run their
  // hooks directly.
  return !app || QThread::currentThread() == app->thread();
}

void MainQueueToUiThread(TMainHook routine) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || !routine) return;
  // Queued even when called on the UI thread itself: the routine runs later from the event loop,
  // not before this returns.
  QMetaObject::invokeMethod(app, [routine = std::move(routine)] { routine(); }, Qt::QueuedConnection);
}

int MainScreenCursor(int cursor) {
  int previous = CurrentScreenCursor;
  // -1 only asks for the cursor. Otherwise the old one is returned, so that the caller can put it
  // back afterwards.
  if (cursor == -1) return previous;
  CurrentScreenCursor = cursor;
  if (Desktop.SetCursor) Desktop.SetCursor(cursor);
  return previous;
}

void MainDefaultCursor() {
  try {
    // An hourglass is left alone; only some other cursor is set back to the default.
    if (CurrentScreenCursor != CursorHourGlass && CurrentScreenCursor != CursorDefault) {
      MainScreenCursor(CursorDefault);
    }
  } catch (...) {
  }
}

}  // namespace drovel
