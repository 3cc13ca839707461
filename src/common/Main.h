#pragma once
// Window services: the seven callbacks that the main window fills, the
// re-entrancy counters, the one deferred call, display requests, the status
// text and the countdowns and flags that the main window's tick serves.
// Everything here belongs to the user-interface thread unless marked atomic.
#include <atomic>
#include <functional>
#include <string>

namespace drovel {

using TMainHook = std::function<void()>;

struct TMainHooks {
  TMainHook OnClearAll;
  TMainHook OnSaveCurrentRecord;
  TMainHook OnBusyOn;
  TMainHook OnBusyOff;
  TMainHook OnPagesChanged;
  TMainHook OnRefreshControls;
  TMainHook OnClearAllPages;
};
inline TMainHooks MainHooks;

void MainClearAll();
void MainSaveRecord();
void MainBusyOn();
void MainBusyOff();
void MainPagesChanged();
void MainRefreshButtons();
void MainClearAllPages();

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

// The one deferred call.
inline TMainHook MainDelayedCall;
inline int MainDelayTicks = 0;
void MainRunAfterDelay(int ticks, TMainHook routine);
void MainRunDelayed();

// Display requests served by the tick.
inline int MainDisplayCountdown = 0;
inline bool MainDisplayPending = false;
inline int MainSearchCountdown = 0;
void MainRequestDisplay();
void MainCancelDisplay();
void MainSetDisplayCountdown(int ticks);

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

// Raised when the program ends, read by the price-service thread.
inline std::atomic<bool> KVLThreadStop{false};

// Builds the browser tab's start pages from "startup.htm".
void MainStartPageBuild();
// The backup made once by the background start-up.
void MainBgndInitAutobackup();

bool MainIsTerminating();
bool MainProcessMessages();

// Screen cursor numbers as the program uses them.
constexpr int CursorDefault = 0;
constexpr int CursorHourGlass = -11;
constexpr int CursorHandPoint = -21;
// Sets the screen cursor unless given -1; returns the previous one.
int MainScreenCursor(int cursor);
void MainDefaultCursor();

}  // namespace drovel
