/*
 * Carries edits made in the tag list into the edited record and the two rack views. A rack choice
 * or a typed label becomes a column and row pair in one view's rack and ends in MoveBottle, which
 * checks the target cell, clears the old one, stores the new place and repaints. Clearing a label
 * takes a shorter path that only frees the cell and the field. The record, the views and TagState
 * are shared with the rest of the dialog, and only constants are kept here. The remaining
 * functions check tags, build hint texts and serve activation, setup and help.
 */
#include "racks/TagDialogControls.h"

#include <algorithm>
#include <utility>

#include "common/DoConfirm.h"
#include "common/FieldNames.h"
#include "common/SettingsRacks.h"
#include "common/Usefull.h"
#include "bodrel/BodrelFields.h"
#include "bodrel/BodrelIO.h"
#include "mainwindow/DoMain.h"
#include "mainwindow/DoPrefDialog.h"
#include "racks/DoTag.h"
#include "racks/Rack.h"
#include "racks/RackView.h"
#include "racks/TagDialog.h"

namespace drovel {

namespace {

const std::string NoFile;
const char* const Unavailable = "This Rack location is unavailable. Change it to EMPTY before moving your wine here";
const char* const InUse = "This rack location is in use. You can only move bottles to EMPTY rack locations";

TBodrel& Rec() { return TagDialogRecord; }
std::string Bottle(int i, int id) { return IOBodrelGetField(NoFile, std::as_const(Rec()), id, i); }

// Bottles count from 0, so with Qty 3 the valid numbers are 0 to 2. A read-only dialog refuses
// even those.
bool Editable(int bottle) { return !TagState.ReadOnly && bottle >= 0 && bottle < Rec().Data.Qty; }

void TagGridChanged() {
  if (RackViewHooks.TagGridChanged) RackViewHooks.TagGridChanged();
}

bool SameRack(const std::string& a, const std::string& b) { return StrSameText(StrTrim(a), StrTrim(b)); }

// The left view is tested first and wins when both show the rack. The right view counts only while
// two views are in use. Null means the rack is not on show.
TRackView* ViewShowing(const std::string& rack) {
  for (TRackView* v : {&RackLeftView, &RackRightView})
    if (v->bVisible && (v == &RackLeftView || TagState.TwoViews) && SameRack(v->sRackName, rack)) return v;
  return nullptr;
}

// The view that shows the rack; the active view is given it when none does.
TRackView& ViewOf(const std::string& rack) {
  if (TRackView* v = ViewShowing(rack)) return *v;
  TRackView& view = TagActiveView();
  DoTagChooseRack(view, rack);
  return view;
}

// The index of a column or row label of the rack in either label style
// ("3", "C", "2 B"); 0 when the text is no such label or lies beyond the
// largest rack.
int LabelIndex(const TRack& rack, bool row, const std::string& text) {
  const int index = RackLabelToIndex(text);
  if (index <= 0 || index > (row ? RackMaxRows : RackMaxColumns)) return 0;
  // Only rows can have a depth; a column is compared as depth 1.
  const int depth = row ? rack.iRowDepth : 1;
  if (depth <= 1 && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) return index;
  // Any other text must equal the label built back from its index, in number or letter style, so
  // text that merely converts to some index is not accepted.
  for (bool alpha : {false, true})
    if (StrSameText(RackLocationLabel(index, alpha, depth), text)) return index;
  return 0;
}

// A stored label in the style of the view's rack.
std::string Restyled(const TRackView& view, bool row, const std::string& label) {
  // The label passes through its index, which is the same in either style. Text that gives no
  // index comes back unchanged.
  const int index = RackLabelToIndex(label);
  if (index <= 0) return label;
  return row ? RackRowLabel(view, index) : RackColumnLabel(view, index);
}

// The bottle's cell painted empty in the views that show it, unless another
// bottle of the wine claims the same place.
void TakeOffCell(int bottle) {
  const std::string rack = Bottle(bottle, fid::RackName);
  const int c = RackLabelToIndex(Bottle(bottle, fid::RackColumn));
  const int r = RackLabelToIndex(Bottle(bottle, fid::RackRow));
  if (c <= 0 || r <= 0) return;
  // Two bottles of the record can carry the same place. Emptying the cell would then hide the one
  // that stays.
  for (int i = 0; i < Rec().Data.Qty; ++i)
    if (i != bottle && SameRack(Bottle(i, fid::RackName), rack) &&
        RackLabelToIndex(Bottle(i, fid::RackColumn)) == c && RackLabelToIndex(Bottle(i, fid::RackRow)) == r)
      return;
  for (TRackView* v : {&RackLeftView, &RackRightView}) {
    // Holds must be asked before At, as the stored place may lie beyond the grid shown. Cells in
    // any state but ThisWine keep their paint.
    if (v != ViewShowing(rack) || !v->Holds(c, r) || v->At(c, r).State != TCellState::ThisWine) continue;
    DoTagPaintCell(*v, c, r, TCellState::Empty, 'o');
    v->At(c, r).Occupancy = 0;
    v->bLayoutChanged = true;
    RackViewRepaint(*v);
  }
}

// Bottle i moved to the labels in the view's rack; refused, with the
// message of a dropped bottle, onto an unavailable or taken place.
bool MoveBottle(TRackView& view, int bottle, const std::string& column, const std::string& row) {
  const int c = RackLabelToIndex(column), r = RackLabelToIndex(row);
  const bool placed = c > 0 && r > 0;
  // Only a place inside the present grid has a cell to check. One beyond it makes the grid grow
  // further down.
  if (placed && view.Holds(c, r)) {
    const TCellState state = view.At(c, r).State;
    // A cell held by this same bottle is no obstacle, so putting a bottle back on its own place
    // passes.
    const char* refusal = state == TCellState::Unavailable ? Unavailable
                          : (state == TCellState::ThisWine || state == TCellState::OtherWine) &&
                                  DoTagBottleAt(view, c, r) != bottle
                              ? InUse
                              : nullptr;
    if (refusal) {
      ConfirmMsgText(refusal);
      // The record is untouched at this point, so the refresh lets the list show the stored place
      // again.
      TagGridChanged();
      return false;
    }
  }
  // Has to come before the new place is stored, because it reads the old rack, column and row from
  // the record.
  TakeOffCell(bottle);
  if (placed) {
    // Cols and Rows include the label column and row 0, hence the - 1. The grid grows but does not
    // shrink: with Cols 11 and Rows 9, a move to column 14, row 3 asks for 14 by 8.
    if (!view.Holds(c, r)) DoTagResizeRackView(view, std::max(c, view.Cols - 1), std::max(r, view.Rows - 1));
    DoTagPlaceBottle(view, bottle, c, r);
  } else {
    // With one label still absent there is no cell to paint, but the rack and the label present
    // are stored.
    DoTagSetBottleLocation(view.sRackName, bottle, column, row);
  }
  view.bLayoutChanged = true;
  IOBodrelSetChanged();
  RackViewRepaint(view);
  TagGridChanged();
  return true;
}

bool IsRackCommand(const std::string& choice) {
  for (const char* command : {"Create New Rack", "Rename Rack", "Delete Rack", "Duplicate Rack"})
    if (choice == command) return true;
  return false;
}

}  // namespace

bool DoTagGridLocationEdited(int bottle, int field, const std::string& typed) {
  if (!Editable(bottle) || (field != fid::RackColumn && field != fid::RackRow)) return false;
  const bool isRow = field == fid::RackRow;
  const std::string text = StrTrim(TagNoCommas(typed));
  if (text == Bottle(bottle, field)) return true;
  if (text.empty()) {
    // The cell goes first, while the record still holds the label that locates it.
    TakeOffCell(bottle);
    IOBodrelSetField(NoFile, Rec(), field, std::string(), bottle);
    IOBodrelSetChanged();
    TagGridChanged();
    return true;
  }
  std::string rack = StrTrim(Bottle(bottle, fid::RackName));
  if (rack.empty()) rack = TagActiveView().sRackName;
  TRackView& view = ViewOf(rack);
  if (LabelIndex(view, isRow, text) == 0) {
    const std::string what = isRow ? "row" : "column";
    ConfirmMsgText("\"" + text + "\" is not a " + what + " label of " + (rack.empty() ? "this rack" : rack) +
                   "\r\n\r\nPlease enter another " + what);
    TagGridChanged();
    return false;
  }
  // One label is typed and the other comes from the record: row 4 typed for a bottle in column C
  // gives the pair C and 4.
  const std::string column = isRow ? Restyled(view, false, Bottle(bottle, fid::RackColumn)) : text;
  const std::string row = isRow ? text : Restyled(view, true, Bottle(bottle, fid::RackRow));
  return MoveBottle(view, bottle, Restyled(view, false, column), Restyled(view, true, row));
}

bool DoTagGridRackChosen(int bottle, const std::string& choiceIn) {
  if (!Editable(bottle)) return false;
  const std::string choice = TagNoCommas(choiceIn);
  // The divider line of the list is not a rack.
  if (choice == "------------------------") return false;
  if (IsRackCommand(choice)) {
    TRackView& view = TagActiveView();
    const std::string before = view.sRackName;
    DoTagRackNameCommand(choice, view, TagOtherView());
    const bool made = choice == "Create New Rack" || choice == "Duplicate Rack";
    // Renaming or deleting leaves this bottle alone. An unchanged name in the view means that no
    // new rack was made, for instance after a cancel.
    if (!made || SameRack(view.sRackName, before)) return false;
    return MoveBottle(view, bottle, Restyled(view, false, Bottle(bottle, fid::RackColumn)),
                      Restyled(view, true, Bottle(bottle, fid::RackRow)));
  }
  const std::string name = StrProperCase(StrTrim(choice));
  if (SameRack(name, Bottle(bottle, fid::RackName))) return true;
  TRackView& view = ViewOf(name);
  return MoveBottle(view, bottle, Restyled(view, false, Bottle(bottle, fid::RackColumn)),
                    Restyled(view, true, Bottle(bottle, fid::RackRow)));
}

bool DoTagCheckTagsUnique() {
  // Once a duplicate has been reported this returns true without looking, so moving between cells
  // does not repeat the message.
  if (TagState.DuplicateReported) return true;
  for (int i = 0; i < Rec().Data.Qty; ++i) {
    const std::string tag = Bottle(i, fid::TagN);
    if (tag.empty() || tag == "------") continue;
    if (DoTagTagsAreFree(NoFile, Rec(), i, nullptr, tag,
                         " is duplicated or already in use.\r\n\r\nClear this entry then search for Tag " + tag +
                             " on the bodrel page.")) continue;
    TagState.DuplicateReported = true;
    return false;
  }
  return true;
}

void DoTagGridSelectCell(int bottle, int column) {
  DoTagCheckTagsUnique();
  if (bottle < 0 || bottle >= Rec().Data.Qty) {
    // The preferred row counts from 1 and 0 stands for none: bottle 2 gives row 3.
    TagPreferredRow = 0;
    return;
  }
  TagPreferredRow = bottle + 1;
  // Selecting the rack cell leaves the views as they are.
  if (column == TagColRack) return;
  const std::string rack = StrTrim(Bottle(bottle, fid::RackName));
  // A bottle without a rack has nothing to show.
  if (rack.empty() || ViewShowing(rack)) return;
  RackDisplayRack(RackLeftView, StrProperCase(rack), true);
  TagGridChanged();
}

std::string RackGridHint(int state) {
  if (RackShowHint == "N") return std::string();
  static const char* const Stored[] = {
      "Double-click on an empty location to add a new bottle;/nor a full location to drovel a bottle",
      "Click and drag on empty locations to allocate new bottles; or ... /nDouble-click a bottle to drovel it; or "
      ".../nClick and drag a bottle to move it to a new location",
      "Drag this bottle to an empty location"};
  // Only the general hint gives way to the one for an unplaced bottle; the drag hint, state 3,
  // stays.
  if (state == 1 && RackLastBottleUnlocated()) state = 2;
  std::string text = Stored[std::clamp(state, 1, 3) - 1];
  // The stored texts spell a line break as /n and a comma as a semicolon, so "bottle;/nor a full"
  // becomes "bottle," and, on the next line, "or a full".
  text = StrReplacedExact(text, "/n", "\n");
  std::replace(text.begin(), text.end(), ';', ',');
  return text;
}

std::string DoTagAutoButtonHint() { return "Allocate Selected Tags from " + TagNextWork; }

bool RackShowsWineNames() { return RackShowWineNames != "N"; }

void DoTagDialogFormActivate() {
  if (TagState.Activated) return;
  // Set before the message opens, so that a second activation while it is up returns at once.
  TagState.Activated = true;
  if (TagState.ActivationReminder != 2) ConfirmMsg(TagState.ActivationReminder, std::string());
}

bool DoTagDialogSetupClick() {
  // Copied beforehand, as the options dialog may change both settings and only a real change
  // should replace a working number.
  const std::string next = TagNext, last = TagLast;
  const bool ok = PrefShowOptionsDialog(1);
  // OK writes the working number back as "Tag Next": a number set in the
  // options would otherwise be lost.
  if (ok && TagNext != next) TagNextWork = TagNext;
  if (ok && TagLast != last) TagLastWork = TagLast;
  TagGridChanged();
  return ok;
}

void DoTagDialogHelpTagsClick() { MainShowHelpTopic("How Do I\\HowdoI-Add Tags To Wines in my Bodrel"); }

void DoTagDialogHelpRacksClick() { MainShowHelpTopic("Racks"); }

}  // namespace drovel
