#pragma once
// The delay behind the Add Wine page's search box: typing restarts a short
// countdown on the main timer, and the search (or the filter display) runs
// when it reaches 2, so that a search does not run for every key.
#include <string>

namespace drovel {

class TAddWineGridDisplay {
 public:
  TAddWineGridDisplay() { Clear(); }
  void Destroy() { Abort(); }
  void Clear();
  void Abort() { countdown_ = 0; }
  void StopTimer() { countdown_ = 0; }
  bool IsActive() const { return countdown_ != 0; }
  // A text other than that of the search running stops that search; the
  // new one runs when the countdown comes round.
  void SelectSearch(const std::string& text);
  void SelectFilter();
  void StartTimer();
  void DisplayNextTick() { countdown_ = 3; }
  void DisplayNow();
  // One step of the countdown, from the main timer's tick.
  void Tick();

  const std::string& SearchText() const { return searchText_; }
  bool SearchMode() const { return searchMode_; }
  int Countdown() const { return countdown_; }

 private:
  std::string searchText_;
  bool searchMode_ = true;
  int countdown_ = 0;
  // The text of the search running now; empty when none runs.
  std::string runningText_;
  bool running_ = false;
};

}  // namespace drovel
