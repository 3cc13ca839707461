#pragma once
// The shared progress bar, the status line and the busy state, and the
// display of a running price-value update. The routines keep the state of
// both displays here; the main window shows it through the display hooks,
// which stay empty without a window.
#include <functional>
#include <string>

namespace drovel {

struct TProgressBarState {
  int Min = 0;
  int Max = 100;
  int Position = 0;
  bool Visible = false;
  std::string Hint;
};

// Owner number of the open progress run; 0 when none is open.
inline int MainProgressOwner = 0;
// The position that the next step must reach before the bar moves.
inline int MainProgressThreshold = 0;
// The shared bar and the short text beside it.
inline TProgressBarState MainProgressBarState;
inline std::string MainProgressText;

// The price-value update display: the update's position (0: none runs), the
// sum of its work lists, the seconds it has waited for storage work, the
// bar, the text beside it and whether the resume button shows.
inline int MainValueRetrievalPosition = 0;
inline int MainValueUpdateTotal = 0;
inline int MainValueUpdateStall = 0;
inline TProgressBarState MainValueProgressBarState{0, 100, 0, false, "Retrieving wine values from KorvellaStocks"};
inline std::string MainValueProgressText;
inline bool MainValueResumeVisible = false;

struct TProgressDisplay {
  // Whether the window's status line shows; the bar shows only with it.
  std::function<bool()> StatusLineVisible;
  // Show the shared bar and its text as they now stand.
  std::function<void()> ShowProgress;
  // Show the value-update bar, its text and the resume button.
  std::function<void()> ShowValueProgress;
};
inline TProgressDisplay ProgressDisplay;

// A progress run: Init, any number of Step and SetMax, Done, all with the
// same owner number; calls of other owners are ignored, and calls from a
// worker thread are passed to the user-interface thread.
void MainProgressBarInit(int owner, int minimum, int maximum, const std::string& shortText,
                         const std::string& hintText, bool busy);
void MainProgressBarStep(int owner, int position, bool busy);
void MainProgressBarSetMax(int owner, int maximum);
void MainProgressBarDone(int owner, bool busy);

// Progress and final report of a running price-value update; the
// one-second tick calls it.
void MainShowWineValuesProgress();
// The price-service update's position, and its percentage in the bar's hint.
void MainValueRetrievalProgress(int position);
// The resume button of a value update paused by storage work.
void MainButtonResumeKVLUpdateClick();

}  // namespace drovel
