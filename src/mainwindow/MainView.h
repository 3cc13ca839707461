#pragma once
// The main form as the main window's logic sees it. The form fills these
// when it is built and empties them when it goes (ui/DoMainForm.h); without
// a form they do nothing and answer as a window that is not there, so the
// logic runs headless (benchmarks, the start-up without a window).
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/CommonTypes.h"

namespace drovel {

struct TMainFileDialog {
  std::string Title;
  std::string Folder;
  bool Save = false;  // a name to write, else an existing file
  bool OpenDialog = false;  // the form's own open dialog
  bool MayNotExist = false;  // an open dialog whose file need not exist
  // Choices of file type ("Caption|patterns|..."; empty: bodrels) and the
  // extension a name without one gets.
  std::string Filter{};
  std::string DefaultExt{};
  // The file name proposed (empty: none).
  std::string FileName{};
};

// The file a dialog gave back. Unstorable: the name holds a character that
// a bodrel's file name cannot keep (its text here has "?" in its place).
struct TMainFileChoice {
  TMainFileChoice() = default;
  TMainFileChoice(std::string file) : File(std::move(file)) {}  // NOLINT: a plain name converts
  TMainFileChoice(const char* file) : File(file) {}              // NOLINT
  std::string File;
  bool Unstorable = false;
};

// What a refresh gives one control (menu item, tool-bar button, page
// control); a part left unset stays as it is.
struct TMainControlState {
  std::optional<bool> Visible, Enabled, Checked;
  std::optional<std::string> Hint, Caption;
};
// Control states by the control's name.
using TMainControlStates = std::map<std::string, TMainControlState>;

// What the relayout and the details panels' own layout read of a page.
struct TMainDetailsGeometry {
  int PanelHeight = 0;
  int ValueBottom = 0;     // bottom of the page's value box
  int FooterBottom = 0;    // bottom of the Add Wine panel's copyright line
  int Option8Top = 0;      // top of option place 8
  int Option10Bottom = 0;  // bottom of option place 10
  int PageHeight = 0;      // of the panel and its grid; 0 before the first layout
};

struct TMainWindowGeometry {
  int Width = 0, Height = 0;
  bool Maximized = false;
};

// An item of a menu: its name and caption (empty for a line).
struct TMainMenuItem {
  std::string Name, Caption;
};

struct TMainComboQuery {
  std::string Caption, Prompt;
  std::vector<std::string> Items;
};

// What the notes editors' pop-up menu asks of the editor it was opened on.
// The plain-text paste reduces the clipboard to plain text in Windows-1252,
// leaves the clipboard holding that text alone, and pastes it.
enum class TMainEditorAction { Undo, Cut, Copy, Clear, SelectAll, PastePlainText };

struct TMainView {
  std::function<bool()> Exists;     // the form is built
  std::function<bool()> IsActive;   // it has the focus
  std::function<int()> CurrentTab;  // the shown top-level tab
  // Makes a tab the active one without running the page-change routine.
  std::function<void(int tab)> ActivateTab;
  std::function<void(int tab, bool visible)> SetTabVisible;
  std::function<void(int tab, const std::string& caption)> SetTabText;
  std::function<void(const std::string& caption)> SetCaption;
  // What the tick copies from the status text into the status bar.
  std::function<void(const std::string& text)> ShowStatusLine;
  // A control's text, by the control's name.
  std::function<void(const std::string& control, const std::string& text)> SetControlText;
  std::function<std::string(const std::string& control)> ControlHint;
  // A page's notes tabs (page 1 or 2): the shown tab, its caption, and
  // showing a tab without running the change routine.
  std::function<int(int page)> NotesTab;
  std::function<std::string(int page)> NotesTabCaption;
  std::function<void(int page, int tab)> SetNotesTab;
  std::function<std::string(const std::string& control)> ControlText;
  // Whether a control is set to show (it may still be on a page not shown),
  // and the colour its text is drawn in (0xBBGGRR; -1 when not known).
  std::function<bool(const std::string& control)> ControlVisible;
  std::function<int(const std::string& control)> ControlFontColor;
  // The control that has the keyboard focus (empty: none of the form's),
  // and giving a control the focus when it can take it.
  std::function<std::string()> FocusedControl;
  std::function<bool(const std::string& control)> FocusControl;
  // A notes editor, by name: one of the pop-up menu's actions, and the
  // pop-up menu opened on it at the mouse.
  std::function<void(const std::string& editor, TMainEditorAction action)> EditorAction;
  std::function<void(const std::string& editor)> PopupEditorMenu;
  std::function<void(const TMainControlStates& states)> ApplyControls;
  // The items of a menu, by the menu's name, in their order.
  std::function<std::vector<TMainMenuItem>(const std::string& menu)> MenuItems;
  // A box's choices, by the box's name; the text typed in it stays.
  std::function<void(const std::string& control, const TStrList& choices)> SetChoices;
  std::function<int(const std::string& control)> ChoiceCount;
  std::function<void()> RefreshReopenMenu;
  // The interval of a timer (MainTimer1, MainTimer1Sec), in milliseconds.
  std::function<void(int timer, int milliseconds)> SetTimerInterval;
  std::function<void()> Raise;
  std::function<void()> Repaint;
  // The bodrel file chosen in a file dialog; empty when it was cancelled.
  std::function<TMainFileChoice(const TMainFileDialog& dialog)> FileDialog;
  // The page's first field takes the focus (1 Bodrel, 2 Add Wine, else the
  // search box).
  std::function<void(int page)> FocusPageField;
  std::function<void(bool accept)> AcceptDrops;
  // Layout.
  std::function<TMainWindowGeometry()> WindowGeometry;
  std::function<void(int width, int height)> ResizeWindow;
  std::function<void()> MaximizeWindow;
  // Every icon button of the tool bar as wide as the bar is high.
  std::function<void()> SquareToolButtons;
  std::function<void(bool front)> RaiseSearchWWWPanel;
  std::function<TMainDetailsGeometry(int page)> DetailsGeometry;
  // The page's details panel at the height, with its notes pages, line
  // panels and search box fitted to it (page 1 or 2).
  std::function<void(int page, int height)> LayoutDetails;
  // A page's wine grid (1 Bodrel, 2 Add Wine): its rows, heading included,
  // and a column's width.
  std::function<int(int page)> GridRowCount;
  std::function<int(int page, int column)> GridColumnWidth;
  // The font size of a page's wine grid; returns the grid's row height.
  std::function<int(int page, int pointSize)> SetGridFont;
  // The modal choice dialog: the chosen item, or empty when cancelled.
  std::function<std::string(const TMainComboQuery& query)> ComboQuery;
  // The colour dialog (colours as 0xBBGGRR): the chosen colour, or the given
  // one when cancelled.
  std::function<int(int colour)> ColorDialog;
};
inline TMainView MainView;
constexpr int MainTimer1 = 0;
constexpr int MainTimer1Sec = 1;

inline bool MainFormExists() { return MainView.Exists && MainView.Exists(); }

}  // namespace drovel
