#include "Main.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

#include "ListFile.h"
#include "Utils.h"

namespace drovel {

namespace {
void Call(const TMainHook& hook) {
  if (hook) hook();
}
int CurrentScreenCursor = CursorDefault;
}  // namespace

void MainClearAll() { Call(MainHooks.OnClearAll); }
void MainSaveRecord() { Call(MainHooks.OnSaveCurrentRecord); }
void MainBusyOn() { Call(MainHooks.OnBusyOn); }
void MainBusyOff() { Call(MainHooks.OnBusyOff); }
void MainPagesChanged() { Call(MainHooks.OnPagesChanged); }
void MainRefreshButtons() {
  if (MainDisplayLock < 2) Call(MainHooks.OnRefreshControls);
}
void MainClearAllPages() { Call(MainHooks.OnClearAllPages); }

bool MainLockEnter(int& counter) { return ++counter == 1; }
void MainLockLeave(int& counter) {
  if (counter > 0) --counter;
}
void MainLockReset(int& counter) { counter = 0; }
bool MainLockNotNested(const int& counter) { return counter < 2; }

void MainRunAfterDelay(int ticks, TMainHook routine) {
  MainDelayTicks = 0;
  MainDelayedCall = std::move(routine);
  // A call asked for one tick runs on the next tick, as two would: the tick
  // only fires when its decrement reaches 1.
  MainDelayTicks = ticks == 1 ? 2 : ticks;
}

void MainRunDelayed() {
  TMainHook routine = MainDelayedCall;
  if (routine) routine();
}

void MainRequestDisplay() {
  MainDisplayPending = true;
  MainDisplayCountdown = MainDisplayCountdown > 0 ? 5 : 3;
}

void MainCancelDisplay() { MainDisplayCountdown = 0; }
void MainSetDisplayCountdown(int ticks) { MainDisplayCountdown = ticks; }

void MainStatusText(const std::string& text) {
  if (text.find("www.") != std::string::npos) return;
  std::string line;
  line.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      line.push_back(' ');
      ++i;
    } else {
      line.push_back(text[i]);
    }
  }
  MainStatusLine = StrDecodeLine(line);
  UtilProcessMessages(false);
}

// Stand-ins until the start pages and the start-up backup are built.
void MainStartPageBuild() {}
void MainBgndInitAutobackup() {}

bool MainIsTerminating() {
  if (!UtilAppTerminating()) return false;
  KVLThreadStop = true;
  return true;
}

bool MainProcessMessages() {
  UtilProcessMessages(false);
  return UtilAppTerminating();
}

int MainScreenCursor(int cursor) {
  int previous = CurrentScreenCursor;
  if (cursor == -1) return previous;
  CurrentScreenCursor = cursor;
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
    if (cursor == CursorHourGlass) {
      QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    } else if (cursor == CursorHandPoint) {
      QGuiApplication::setOverrideCursor(QCursor(Qt::PointingHandCursor));
    }
  }
  return previous;
}

void MainDefaultCursor() {
  try {
    if (CurrentScreenCursor != CursorHourGlass && CurrentScreenCursor != CursorDefault) {
      MainScreenCursor(CursorDefault);
    }
  } catch (...) {
  }
}

}  // namespace drovel
