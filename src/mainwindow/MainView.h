#pragma once
// The main form as the main window's logic sees it. The form fills these
// when it is built and empties them when it goes (ui/DoMainForm.h); without
// a form they do nothing and answer as a window that is not there, so the
// logic runs headless (benchmarks, the start-up without a window).
#include <functional>
#include <string>

#include "common/CommonTypes.h"

namespace drovel {

struct TMainFileDialog {
  std::string Title;
  std::string Folder;
  bool Save = false;  // a name to write, else an existing file
  bool OpenDialog = false;  // the form's own open dialog
};

struct TMainView {
  std::function<bool()> Exists;     // the form is built
  std::function<bool()> IsActive;   // it has the focus
  std::function<int()> CurrentTab;  // the shown top-level tab
  // Shows a page: 0 Search, 1 Bodrel, 2 Add Wine.
  std::function<void(int page)> ShowPage;
  std::function<void(int tab, const std::string& caption)> SetTabText;
  // What the tick copies from the status text into the status bar.
  std::function<void(const std::string& text)> ShowStatusLine;
  // A control's text, by the control's name.
  std::function<void(const std::string& control, const std::string& text)> SetControlText;
  // A box's choices, by the box's name; the text typed in it stays.
  std::function<void(const std::string& control, const TStrList& choices)> SetChoices;
  std::function<int(const std::string& control)> ChoiceCount;
  std::function<void()> RefreshReopenMenu;
  // The interval of a timer (MainTimer1, MainTimer1Sec), in milliseconds.
  std::function<void(int timer, int milliseconds)> SetTimerInterval;
  std::function<void()> Raise;
  std::function<void()> Repaint;
  // The bodrel file chosen in a file dialog; empty when it was cancelled.
  std::function<std::string(const TMainFileDialog& dialog)> FileDialog;
  // Layout and command state.
  std::function<void()> ShowAllFeatures;
  std::function<void()> Relayout;
  std::function<void()> RefreshControls;

  // A wine grid, by its name: new headings (no rows), and a row added.
  std::function<void(const std::string& grid, const TStrList& headings)> GridHeadings;
  std::function<void(const std::string& grid, const TStrList& cells)> GridAddRow;
};
inline TMainView MainView;
constexpr int MainTimer1 = 0;
constexpr int MainTimer1Sec = 1;

inline bool MainFormExists() { return MainView.Exists && MainView.Exists(); }

}  // namespace drovel
