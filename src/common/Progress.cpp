/*
 * Keeps the state of two progress displays and has the window hooks draw them. The shared bar
 * serves one owner at a time: Init claims it, steps redraw it only past a rising threshold, and
 * Done gives it up. The value-update display works by polling: the retrieval side only records its
 * position and hint, and the repeated MainShowWineValuesProgress call turns that into bar, text
 * and status line. That call also joins the storage trace count, which tells it whether storage
 * work is holding the update up.
 */
#include "common/Progress.h"

#include "common/DoConfirm.h"
#include "common/Init.h"
#include "common/Logger.h"
#include "common/Main.h"
#include "common/Neighbours.h"
#include "common/OnlineSlots.h"
#include "common/Utils.h"

namespace drovel {

namespace {

// Set while the value-update display runs, so that a nested call returns.
bool ValueDisplayRunning = false;

void ShowProgress() {
  if (ProgressDisplay.ShowProgress) ProgressDisplay.ShowProgress();
}

void ShowValueProgress() {
  if (ProgressDisplay.ShowValueProgress) ProgressDisplay.ShowValueProgress();
}

// An empty hook counts as visible, so that the bar's state is the same without a window.
bool StatusLineVisible() { return !ProgressDisplay.StatusLineVisible || ProgressDisplay.StatusLineVisible(); }

// The status line is compared with these texts to tell this display's own messages from those of
// others, which are left alone.
std::string ReminderText(int reminder) { return ConfirmReminderText(reminder, ""); }

// The display takes part in storage tracing like a storage routine.
class TTraceScope {
 public:
  // The depth includes this scope: 1 means that no other traced work was running when it began.
  TTraceScope() : depth_(TraceDepth.fetch_add(1) + 1) {}
  // Lowers the count by one but never below 0, even if it was set to 0 meanwhile. A failed
  // exchange reloads v, so the test is made again on the current count.
  ~TTraceScope() {
    int v = TraceDepth.load();
    while (v > 0 && !TraceDepth.compare_exchange_weak(v, v - 1)) {
    }
  }
  TTraceScope(const TTraceScope&) = delete;
  TTraceScope& operator=(const TTraceScope&) = delete;
  int Depth() const { return depth_; }

 private:
  int depth_;
};

// Clears the flag at the end rather than restoring it, so the caller must first have seen it
// false.
class TFlagScope {
 public:
  explicit TFlagScope(bool& flag) : flag_(flag) { flag_ = true; }
  ~TFlagScope() { flag_ = false; }
  TFlagScope(const TFlagScope&) = delete;
  TFlagScope& operator=(const TFlagScope&) = delete;

 private:
  bool& flag_;
};

}  // namespace

// The owner must not be 0, which stands for no open run. While a run is open, a second Init is
// dropped, not queued.
void MainProgressBarInit(int owner, int minimum, int maximum, const std::string& shortText,
                         const std::string& hintText, bool busy) {
  if (!MainIsUiThread()) {
    // Captured by value: the texts must outlive the worker's call.
    MainQueueToUiThread([=] { MainProgressBarInit(owner, minimum, maximum, shortText, hintText, busy); });
    return;
  }
  if (!MainReady || MainProgressOwner != 0) return;
  UtilProcessMessages(false);
  if (MainProgressOwner != 0) return;  // a run opened while messages were processed
  MainProgressOwner = owner;

  TProgressBarState& bar = MainProgressBarState;
  MainProgressThreshold = minimum - bar.Max / 40;
  // Keeps the range at least 1 wide: 5 to 5 becomes 5 to 6.
  if (minimum >= maximum) maximum = minimum + 1;
  LogTrace("MainProgressBarInit: Min=" + std::to_string(bar.Min) + "->" + std::to_string(minimum) +
           ",Max=" + std::to_string(bar.Max) + "->" + std::to_string(maximum) +
           ",Pos=" + std::to_string(bar.Position));
  bar.Visible = false;
  bar.Min = minimum;
  bar.Max = maximum;
  bar.Position = minimum;
  bar.Visible = busy && StatusLineVisible();
  bar.Hint = hintText.empty() ? shortText : hintText;
  MainProgressText = " " + shortText;
  ShowProgress();
  MainStatusText(bar.Hint);
  if (busy) MainBusyOn();
}

void MainProgressBarStep(int owner, int position, bool busy) {
  if (!MainIsUiThread()) {
    MainQueueToUiThread([=] { MainProgressBarStep(owner, position, busy); });
    return;
  }
  // With Max 200 and a threshold of 10, a step to 9 is dropped and one to 10 raises the threshold
  // to 20. It rises by a twentieth of Max, not to the position, so after a large jump the next few
  // steps pass too.
  if (!MainReady || owner != MainProgressOwner || position < MainProgressThreshold) return;
  TProgressBarState& bar = MainProgressBarState;
  MainProgressThreshold += bar.Max / 20;
  if (bar.Max < position) bar.Max = position + 1;
  bar.Position = position;
  ShowProgress();
  if (busy) MainScreenCursor(CursorHourGlass);
  // Comes last because messages handled here may change or end the run.
  UtilProcessMessages(false);
}

void MainProgressBarSetMax(int owner, int maximum) {
  if (!MainIsUiThread()) {
    MainQueueToUiThread([=] { MainProgressBarSetMax(owner, maximum); });
    return;
  }
  // A maximum under the threshold is ignored.
  if (!MainReady || owner != MainProgressOwner || maximum < MainProgressThreshold) return;
  TProgressBarState& bar = MainProgressBarState;
  if (bar.Min >= maximum) maximum = bar.Min + 1;
  bar.Max = maximum;
  if (bar.Position > bar.Max) bar.Position = bar.Max;
  MainProgressThreshold += maximum / 20;
  ShowProgress();
  UtilProcessMessages(false);
}

void MainProgressBarDone(int owner, bool busy) {
  if (!MainIsUiThread()) {
    MainQueueToUiThread([=] { MainProgressBarDone(owner, busy); });
    return;
  }
  if (!MainReady || owner != MainProgressOwner || MainIsTerminating()) return;
  // The run ends even when clearing its texts fails.
  MainProgressOwner = 0;
  MainProgressBarState.Visible = false;
  MainProgressText.clear();
  try {
    ShowProgress();
    MainStatusText("");
    if (busy) MainBusyOff();
  } catch (...) {
    LogTrace("Exception while the progress run ended: " + IniCurrentExceptionText());
  }
}

void MainShowWineValuesProgress() {
  if (MainIsTerminating() || MainTagsCommandRunning || ValueDisplayRunning) return;
  TFlagScope running(ValueDisplayRunning);

  TProgressBarState& bar = MainValueProgressBarState;
  // An update whose thread has ended leaves its last position behind.
  if (MainValueRetrievalPosition != 0 && !KVLThreadRunning) MainValueRetrievalPosition = 0;
  // Position 0 means no update runs: the display is cleared and the value changes are reported, on
  // each such call.
  if (MainValueRetrievalPosition == 0) {
    bar.Visible = false;
    MainValueProgressText.clear();
    if (MainStatusLine == ReminderText(65)) MainStatusText("");
    ShowValueProgress();
    CallUp(OnlineSlots.KVLPrintValueChanges);
    return;
  }

  TTraceScope trace;
  if (trace.Depth() == 1) {
    MainValueResumeVisible = false;
    if (MainValueUpdateStall > 300) MainStatusText("");
    MainValueUpdateStall = 0;

    int first = 0, second = 0;
    if (OnlineSlots.KVLWorkListCounts) OnlineSlots.KVLWorkListCounts(first, second);
    std::string text = MainValueProgressText;
    // The text gains one dot per call and starts again after five, showing that the update is
    // alive even when the bar stands still.
    if (text.find(".....") != std::string::npos) {
      text.clear();
    } else if (text.find("Wine Values") != std::string::npos) {
      text += ".";
    } else {
      text.clear();
    }
    if (text.empty()) text = first < MainValueRetrievalPosition ? " Wine Values " : " Wine Values";
    MainValueProgressText = text;

    MainValueUpdateTotal = first + second;
    // An empty update still leaves the bar a range to draw.
    bar.Max = std::max(MainValueUpdateTotal, bar.Min + 1);
    if (bar.Position > bar.Max) bar.Position = bar.Max;
    if (bar.Position != MainValueRetrievalPosition) {
      // The position is cut to the work total: with lists of 40 and 10, a position of 60 becomes
      // 50, in the shared variable too.
      if (bar.Max < MainValueRetrievalPosition) MainValueRetrievalPosition = bar.Max;
      bar.Position = MainValueRetrievalPosition;
      bar.Visible = true;
    }
    if (MainStatusLine.empty() || MainStatusLine == ReminderText(66)) MainStatusText(ReminderText(65));
  } else {
    // Other storage work is running. The count restarts once a call finds none, so only an
    // unbroken wait of more than 300 calls brings up the resume button.
    ++MainValueUpdateStall;
    if (MainValueUpdateStall > 300) {
      if (MainStatusLine.empty() || MainStatusLine == ReminderText(65)) MainStatusText(ReminderText(66));
      MainValueResumeVisible = true;
    }
  }
  ShowValueProgress();
}

void MainValueRetrievalProgress(int position) {
  if (!MainIsUiThread()) {
    MainQueueToUiThread([position] { MainValueRetrievalProgress(position); });
    return;
  }
  if (MainIsTerminating()) return;
  MainValueRetrievalPosition = position;
  int maximum = MainValueProgressBarState.Max;
  // Widened before multiplying, as position * 100 can overflow an int. A result of 0 is shown as
  // 1: 3 of 400 reads 1%.
  long long percent = maximum > 0 ? static_cast<long long>(position) * 100 / maximum : 0;
  if (percent == 0) percent = 1;
  MainValueProgressBarState.Hint = "Value Retrieval " + std::to_string(percent) + "% complete";
  ShowValueProgress();
}

void MainButtonResumeKVLUpdateClick() {
  // The storage depth stays as it is: a count held by running storage work
  // must not drop to 0 under it.
  MainValueResumeVisible = false;
  // The wait is counted anew, so the button returns only after another 301 held-up calls.
  MainValueUpdateStall = 0;
  MainStatusText("");
  ShowValueProgress();
}

}  // namespace drovel
