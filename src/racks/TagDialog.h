#pragma once
// The tags and racks dialog's logic: its state, the numbering of a record's
// tags, placing and taking out bottles in rack cells, filling racks in
// order, the automatic allocation when the dialog opens and at OK, the rack
// commands of the rack-name list, clearing the selected bottles' tags and
// places, and TagEditTags, which runs the dialog through TagView.
#include <functional>
#include <string>

#include "common/DrovelTypes.h"
#include "racks/Rack.h"
#include "racks/RackView.h"

namespace drovel {

// What the dialog paints with.
enum class TPaintMode { ThisWine, Empty, Unavailable };

struct TTagDialogState {
  int Mode = 3;  // 0 taking out, 1 viewing, 2 bottles added, 3 Bodrel page
  int Reminder = 0;
  int ActivationReminder = 2;
  std::string Caption;
  bool Busy = false;
  bool Cancelled = false;
  bool ReadOnly = false;
  bool TwoViews = false;
  bool DontShowAgain = false;  // the reminder box's tick
  bool Activated = false;      // the dialog was shown (its activation reminder with it)
  bool DuplicateReported = false;  // a duplicated tag was reported since the last tag edit
  TPaintMode Paint = TPaintMode::ThisWine;
  int LastCol = -1, LastRow = -1;  // the cell handled last (repeat check)
  int MovingBottle = -1;
  std::string EmptyHighlightCaption = "&Highlight Empty Locations";
  std::string DuplicateCaption = "Check for Duplicate Locations";
};
inline TTagDialogState TagState;

inline int TagDialogAddedCount = 0;
inline TStrList TagSelection;  // "Y" per selected bottle
inline bool TagSelectAll = false;
inline std::string TagNextWork;
inline std::string TagLastWork;
inline int TagPreferredRow = 0;  // tag-list row picked last (bottle + 1), 0: none

// The dialog's form as the logic reaches it. Run shows the filled dialog
// modally and answers OK (true) or Cancel; empty: the dialog is not shown.
struct TTagView {
  std::function<bool()> Run;
  // The field selection dialog over a comma list (current choice, list,
  // caption); with text also a typed answer. Empty: the current choice.
  std::function<std::string(const std::string&, const std::string&, const std::string&, bool text)> PickField;
  // The Remove form of the Tools menu; empty: not shown.
  std::function<void()> ClearTagsForm;
};
inline TTagView TagView;

// The active view (the left one while one view shows) and the other one.
TRackView& TagActiveView();
TRackView& TagOtherView();
void RackSetActiveView(bool right);

// Opens the dialog on the record. True for OK, or when the dialog was not
// shown (its reminder off); false for Cancel or while it is open already.
// On true the record (outside mode 1) is the edited copy.
bool TagEditTags(const std::string& file, TBodrel& record, int recordNo, int reminder, int activation, int mode,
                 int added, const std::string& caption, int flag);

// Numbers the edited record's untagged (selected) bottles from TagNextWork.
void DoTagAllocateTags(bool showMessage);
bool DoTagBottleRowIsFree(const std::string& rackName, int row);
int DoTagFirstFreeBottleRow(const std::string& rackName);
void DoTagSetBottleLocation(const std::string& rackName, int bottle, const std::string& column, const std::string& row);
// The edited record's bottle at the view's cell; -1 for none.
int DoTagBottleAt(const TRackView& view, int c, int r);
// Bottle i placed at the view's cell, labelled in the rack's style and
// painted as this wine.
void DoTagPlaceBottle(TRackView& view, int bottle, int c, int r);
// Commas and semicolons, which the stored lists use, become blanks.
std::string TagNoCommas(std::string text);
// One cell of a view handled with the paint mode: a bottle placed, taken
// out, or the cell made unavailable or empty. True when a bottle was placed.
bool DoTagSetRackCell(TRackView& view, int c, int r, TPaintMode paint, bool repeatCheck, bool messages, bool offerExtra,
                      bool feedback);
// The record's unlocated bottles placed in the view's free cells, in the
// order of the order text's letters (T, B, L, R at its first two places).
void DoTagAllocateToRack(TRackView& view, const std::string& order, const std::string& rackName);
void DoTagDialogOKBtnClick();
void DoTagDialogCancelBtnClick();
void DoTagDialogRackAllocateButtonClick();
// The Tools command: every record's unlocated bottles into one rack.
void DoTagAllocateAllBottlesToRack();

// A double click on a cell, or on a label (c or r 0: that column or row).
void RackGridDblClick(TRackView& view, int c, int r);
// A press on a cell: a moved bottle picked up, the active view, the last
// bottle placed in an empty cell.
void DoTagRackMouseDown(TRackView& view, int c, int r);
// From the Bodrel page the dialog moves on to the wine of record n, after
// offering to save the changes of the wine it leaves.
void DoTagSwitchWine(int n);
// The bottle being moved dropped on a cell of the target view.
void DoTagRackMouseUp(TRackView& target, int c, int r);
// Hover text of a cell: the wine there and its bottle's tag.
std::string DoTagHoverText(const TRackView& view, int c, int r);

// The selected bottles' tags and places taken off the edited record.
void DoTagClearSelectedTags();
void DoTagClearSelectedLocations();
// A typed tag for bottle i (commas and semicolons become blanks); false
// when another bottle of the record holds it.
bool DoTagGridTagEdited(int bottle, const std::string& typed);
void DoTagToggleSelection(int bottle);
void DoTagToggleSelectAll();

// Rack names and commands.
TStrList DoTagRackNameItems();
void DoTagRackNameCommand(const std::string& choice, TRackView& view, TRackView& other);
void DoTagChooseRack(TRackView& view, const std::string& name);
bool DoTagRackInUse(const std::string& name, bool includeEdited);
void DoTagRenameRackInRecord(TBodrel& record, const std::string& oldName, const std::string& newName);
void DoTagRenameRackEverywhere(const std::string& oldName, const std::string& newName);
void DoTagDeleteRackDefinition(const std::string& name);
// The size controls: columns, rows (layout rows) and depth of the view.
void DoTagSetRackSize(TRackView& view, int columns, int rows);
void DoTagSetRowDepth(TRackView& view, int depth);
void DoTagSetLabelStyle(TRackView& view, bool columnsAlpha, bool rowsAlpha);

// Two views, the highlight buttons and the rack summary.
void DoTagShowViews(bool two);
void RackToggleEmptyHighlight();
void RackToggleDuplicateHighlight();
void RackRemoveDuplicateHighlight();
// Shows the bottles of every wine whose winery holds the asked text as
// "this wine" in both views; an empty answer changes nothing.
void DoTagDialogButtonSearchClick();
// The summary lines: name, locations, occupied, empty; then the totals.
TStrList DoTagRackSummaryLines();
// The summary printed as the list report "Rack Summary".
void DoTagPrintRackSummary();

}  // namespace drovel
