#pragma once
// Window services: the seven callbacks that the main window fills, the
// re-entrancy counters, the one deferred call, display requests, the status
// text, the unsaved-changes and read-only prompts, the exit command, the
// browser start pages and the start-up backup, and the countdowns and flags
// that the main window's tick serves. Everything here belongs to the
// user-interface thread unless marked atomic.
#include <atomic>
#include <functional>
#include <string>

#include "common/Slots.h"

namespace drovel {

using TMainHook = std::function<void()>;

// The seven window callbacks. The main window fills busy on and off and the
// command-state refresh, the wine pages the other four (their routines are
// theirs); an empty one is skipped.
struct TMainHooks : TSlotGroup {
  TMainHooks() : TSlotGroup("window callbacks") {}
  DROVEL_SLOT(OnClearAll, void());
  DROVEL_SLOT(OnSaveCurrentRecord, void());
  DROVEL_SLOT(OnBusyOn, void());
  DROVEL_SLOT(OnBusyOff, void());
  DROVEL_SLOT(OnPagesChanged, void());
  DROVEL_SLOT(OnRefreshControls, void());
  DROVEL_SLOT(OnClearAllPages, void());
};
inline TMainHooks MainHooks;

void MainClearAll();
void MainSaveRecord();
// Stores the Bodrel page's record when it was edited (edit state 2). The
// saves and the ways out call this, never MainSaveRecord itself: on an
// unchanged page the record command would take a bottle out.
void MainSaveRecordIfModified();
void MainBusyOn();
void MainBusyOff();
void MainPagesChanged();
void MainRefreshButtons();
void MainClearAllPages();

// The main window's place as the settings keep it; State 1 is maximised.
struct TMainWindowPlacement {
  int State = 0;
  int Top = 0, Left = 0, Width = 0, Height = 0;
  int BodrelDetailsHeight = 0, WineDetailsHeight = 0;
};

// What the common services need of the main window beyond the seven
// callbacks; the main window's form fills these, and without it they stay
// empty.
struct TMainControls : TSlotGroup {
  TMainControls() : TSlotGroup("main window controls") {}
  // The main window's close query; true when the window may close.
  DROVEL_SLOT(CloseQuery, bool());
  // The text of the Add Wine page's search box.
  DROVEL_SLOT(AddWineSearchText, std::string());
  // The window's place; false when there is no window. Top, left, width
  // and height are left alone while it is maximised.
  DROVEL_SLOT(WindowPlacement, bool(TMainWindowPlacement& placement));
};
inline TMainControls MainControls;

// The two page records as the window services read them, filled by the
// wine pages; without them the pages count as holding nothing.
struct TMainPageRecords : TSlotGroup {
  TMainPageRecords() : TSlotGroup("page records") {}
  DROVEL_SLOT(AddWineHasVintage, bool());
  DROVEL_SLOT(BodrelWinery, std::string());        // the shown record's winery
  DROVEL_SLOT(BodrelShownWinery, std::string());   // the winery when it was shown
  DROVEL_SLOT(BodrelHasNames, bool());             // winery, label or variety set
  DROVEL_SLOT(BodrelKeepShownCopy, void());        // the shown copy := the shown record
};
inline TMainPageRecords MainPageRecords;

// Re-entrancy counters.
inline int MainUpdateLock = 0;
inline int MainDisplayLock = 0;
inline int MainSaveLock = 0;
inline int MainCommandLock = 0;
inline int MainTickLock = 0;
inline int ConfirmDialogLock = 0;

bool MainLockEnter(int& counter);
void MainLockLeave(int& counter);
void MainLockReset(int& counter);
bool MainLockNotNested(const int& counter);

// Enters a counter for a scope and always leaves it.
class TMainLockScope {
 public:
  explicit TMainLockScope(int& counter) : counter_(counter), first_(MainLockEnter(counter)) {}
  ~TMainLockScope() { MainLockLeave(counter_); }
  TMainLockScope(const TMainLockScope&) = delete;
  TMainLockScope& operator=(const TMainLockScope&) = delete;
  bool First() const { return first_; }

 private:
  int& counter_;
  bool first_;
};

// The one deferred call, and the routine kept by MainRunOrDefer.
inline TMainHook MainDelayedCall;
inline int MainDelayTicks = 0;
inline TMainHook MainDeferredRoutine;
// Arms the deferred call; a new call replaces a waiting one, and 0 ticks
// with no routine cancels it.
void MainRunAfterDelay(int ticks, TMainHook routine);
void MainRunDelayed();
// The tick's share: counts the deferred call down and runs it at 1.
void MainDeferredCallTick();
// Runs the routine now, or on the next tick while a record scan runs.
void MainRunOrDefer(TMainHook routine);

// Display requests served by the tick.
inline int MainDisplayCountdown = 0;
inline bool MainDisplayPending = false;
inline int MainSearchCountdown = 0;
void MainRequestDisplay();
void MainRequestDisplayIfFree();
void MainRequestDisplaySoon();
void MainCancelDisplay();
void MainSetDisplayCountdown(int ticks);
void MainStartAddWineSearch();
bool MainRequestSearchCount();

// The status text; the tick copies it into the status bar.
inline std::string MainStatusLine;
void MainStatusText(const std::string& text);

// Tick countdowns (the tick scheduler counts them down).
inline int MainStartCountdown = 0;
inline int MainWebPagesCountdown = 0;
inline int MainContributeCountdown = 0;
inline int MainUpdateCheckCountdown = 0;
inline int MainUpdateCheckRepeat = 0;
inline int MainRelayoutCountdown = 0;
inline int MainIdleHookCountdown = 0;
inline int MainParamCheckCountdown = 0;
inline int MainScanTickCountdown = 0;
inline int MainScanFilesCountdown = 0;
inline int MainRuleRefreshCountdown = 0;
inline int MainTraceTicks = 0;

// Flags shared with the main window.
inline bool MainReady = false;
// Set from program start until the first bodrel open has finished, and
// while a bodrel is being opened: timer work holds back meanwhile.
inline bool BodrelOpening = true;
inline bool MainDisplaying = false;
inline bool MainWaitCursorShown = false;
constexpr bool UnattendedMode = false;
// The current page: 0 Search, 1 Bodrel, 2 Add Wine.
inline int MainPageNumber = 0;

// The pages' edit states. Bodrel page: 0 nothing shown, 1 shown and
// unchanged, 2 modified, 3 after a sort. Add Wine page: 0 empty, 1 entered,
// 2 kept.
inline int MainBodrelEditState = 0;
// Its only writer outside the tests: the states are 0 nothing shown, 1 shown
// unchanged, 2 modified, 3 a sort just cleared the page.
void MainSetBodrelEditState(int state);
inline int MainAddWineEditState = 0;
// The Bodrel page's record number in the open bodrel.
inline int MainBodrelRecordNo = 0;
// Set while the record search engine scans records.
inline bool MainRecordScanRunning = false;
// The start-up backup has been made.
inline bool MainAutobackupDone = false;

// Raised when the program ends, read by the price-service thread.
inline std::atomic<bool> KVLThreadStop{false};

// The unsaved-changes prompts; true when the caller may go on.
bool MainConfirmLoseAddWineChanges(const std::string& action);
bool MainConfirmSaveBodrelChanges(const std::string& action);
bool MainBodrelPageHasWine();

// Refusals: each shows its message and returns true when it refuses.
bool MainReadOnlyModeRefused();
bool MainReadOnlyBodrelRefused();
bool MainSampleBodrelBusy();

// The exit command. A setup file (a downloaded program version) is never
// started.
void MainExitProgram(const std::string& setupFile);

// The browser tab's start pages, built from "<Ref folder>startup.htm".
std::string MainWineryPagePath();
std::string MainSearchPagePath();
void MainStartPageBuild();
// The backup made once by the background start-up.
void MainBgndInitAutobackup();

bool MainIsTerminating();
bool MainProcessMessages();

// Work for the user-interface thread: true on that thread; the queued
// routine runs there once its event loop gets to it.
bool MainIsUiThread();
void MainQueueToUiThread(TMainHook routine);

// Plays sound n (1 add, 2 message beep, 3 removal, 4 information) or the
// file, unless sounds are off.
inline bool MainSoundsOn = true;
void MainBeep(int sound, const std::string& file);
// The word around a position of a text (1 is the first character; 0 counts
// as 1): from the position back to the blank, CR, LF or tab before it, and
// on up to the next one.
std::string MainWordAt(const std::string& text, int position);
// The word of a text around the first occurrence of the token (any case);
// a token other than "file://" counts only in a text naming a known
// top-level domain. Empty when there is none.
std::string MainFindWordWith(const std::string& token, const std::string& text);
// The first web address ("www." or "file://" word) of a text; empty when
// there is none.
std::string MainFindWebAddress(const std::string& text);
// The first e-mail address ("@" word) of a text; empty when there is none.
std::string MainFindEmailAddress(const std::string& text);

// Screen cursor numbers as the program uses them.
constexpr int CursorDefault = 0;
constexpr int CursorHourGlass = -11;
constexpr int CursorHandPoint = -21;
// Sets the screen cursor unless given -1; returns the previous one.
int MainScreenCursor(int cursor);
void MainDefaultCursor();

}  // namespace drovel
