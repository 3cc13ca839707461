/*
 * Runs the dialog in which a record's bottles get tags and rack positions. TagEditTags copies the
 * record into TagDialogRecord, allocates tags and cells where the settings ask for it, runs the
 * window through TagView.Run and hands the copy back only when it is accepted. In between, the
 * mouse, grid and button handlers change that copy and the two rack views together, mostly through
 * DoTagSetRackCell and PlaceBottle. TagState carries the mode, the paint choice and the drag
 * between these calls. Mode 1 only shows, mode 2 allocates to a record being added, and mode 3
 * edits a stored record and can switch to another wine.
 */
#include "racks/TagDialog.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <utility>

#include "common/Csv.h"
#include "common/DoConfirm.h"
#include "common/FieldNames.h"
#include "common/LineCodec.h"
#include "common/Logger.h"
#include "common/Main.h"
#include "common/Neighbours.h"
#include "common/ReportsSlots.h"
#include "common/SettingsProgram.h"
#include "common/SettingsRacks.h"
#include "common/Sounds.h"
#include "common/Usefull.h"
#include "bodrel/BodrelFields.h"
#include "bodrel/BodrelIO.h"
#include "bodrel/BodrelSave.h"
#include "bodrel/RackBottleLists.h"
#include "bodrel/RecordHelpers.h"
#include "mainwindow/DoMain.h"
#include "pages/PagesDisplay.h"
#include "pages/RecordCommands.h"
#include "racks/DoScan.h"
#include "racks/DoTag.h"
#include "racks/Rack.h"
#include "racks/TRacks.h"
#include "racks/TagCommands.h"

namespace drovel {

namespace {

const std::string NoFile;
// Checked by both allocation passes. The message below spells the number out, so the two have to
// be changed together.
constexpr int AutoAllocateLimit = 150;
const char* const TooManyBottles = "You cannot auto-allocate more than 150 bottles per record";
const char* const NoTagsLeft = "No tags left to assign - go to Tag and Racks Setup and set \"Next Tag Number\"";
const char* const OtherRack = "Please select a different rack";

// The record being edited is a working copy. The caller's record is not touched through this
// reference; TagEditTags copies the result back when the dialog is accepted.
TBodrel& Rec() { return TagDialogRecord; }

std::string Bottle(int i, int id) { return IOBodrelGetField(NoFile, std::as_const(Rec()), id, i); }
void SetBottle(int i, int id, const std::string& text) { IOBodrelSetField(NoFile, Rec(), id, text, i); }

void TagGridChanged() {
  if (RackViewHooks.TagGridChanged) RackViewHooks.TagGridChanged();
}

bool AnySelected() {
  return std::any_of(TagSelection.begin(), TagSelection.end(), [](const std::string& s) { return s == "Y"; });
}
// No selection at all means that every bottle counts as selected. With TagSelection holding "",
// "Y", bottle 1 is selected while bottles 0 and 2 are not, an index past the end being unselected.
// With two blank entries all three are selected.
bool Selected(int i) { return !AnySelected() || (size_t(i) < TagSelection.size() && TagSelection[size_t(i)] == "Y"); }

// An empty setting becomes a blank, which leaves tags switched on, because it does not start with
// "D", but not automatic, because it holds no "Y".
std::string TagEnableSetting() { return TagEnable.empty() ? std::string(" ") : TagEnable; }
// The first letter switches automatic placing on with "Y" and the second names the side to fill
// from, so an empty setting means on and from the left. The result is never empty, and AutoRacks
// relies on that when it reads the first letter.
std::string RackAllocationSetting() { return RackAllocation.empty() ? std::string("YL") : RackAllocation; }
bool TagsOn() { return !StrStartsText("D", TagEnableSetting()); }
bool AutoTags() { return TagEnableSetting().find('Y') != std::string::npos; }
// "Tag Enable" starting with "D" switches the racks off as well.
bool AutoRacks() { return TagsOn() && RackAllocationSetting()[0] == 'Y'; }
std::string AllocationRack() { return StrProperCase(StrTrim(StrDecodeLine(RackAllocationName))); }
// Needs two entries in TagRackNames besides the setting, so the rack definitions have to be loaded
// before this is asked.
bool DualView() { return RackDualView == "Y" && TagRackNames.size() >= 2; }

// Rack names travel in comma-separated lists and definition lines, where a typed comma would split
// one name into two items.
std::string NoCommas(std::string text) {
  std::replace(text.begin(), text.end(), ',', ' ');
  std::replace(text.begin(), text.end(), ';', ' ');
  return text;
}

bool ViewShows(const TRackView& view, const std::string& name) {
  return view.bVisible && StrSameText(StrTrim(view.sRackName), StrTrim(name));
}

// The bottle of the edited record placed at the view's cell; -1 for none.
int BottleAt(const TRackView& view, int c, int r) {
  // Labels are turned into indexes before comparing, so letter and number labels both work. When
  // several bottles claim the same cell, the one with the lowest index is returned.
  for (int i = 0; i < Rec().Data.Qty; ++i) {
    if (!StrSameText(StrTrim(Bottle(i, fid::RackName)), StrTrim(view.sRackName))) continue;
    if (RackLabelToIndex(Bottle(i, fid::RackColumn)) == c && RackLabelToIndex(Bottle(i, fid::RackRow)) == r) return i;
  }
  return -1;
}

void PlaceBottle(TRackView& view, int bottle, int c, int r) {
  // A placed bottle is recorded twice: as labels in the edited record and as state and occupancy
  // in the cell. Both have to change together, since BottleAt searches the labels while the mouse
  // handlers first look at the cell. A record without a number is entered as occupancy 0.
  DoTagSetBottleLocation(view.sRackName, bottle, RackColumnLabel(view, c), RackRowLabel(view, r));
  DoTagPaintCell(view, c, r, TCellState::ThisWine, RackTypeLetter(Rec().Wine.TypeBits));
  view.At(c, r).Occupancy = std::max(TagDialogRecordNumber, 0);
}

void TakeOutBottle(TRackView& view, int bottle, int c, int r) {
  TConfirmDrovelClass confirm;
  confirm.PromptNumber = 33;
  confirm.Message = "A bottle of " + IOBodrelBottleDescription(NoFile, Rec(), bottle, 1) + "\r\n" +
                    " .... will be droveled from this record when you press OK";
  // Declining returns before anything is changed, so the bottle keeps its tag, its place and its
  // cell.
  if (!confirm.ConfirmPopup()) return;
  TBodrel& rec = Rec();
  rec.Data.DateDroveled = confirm.ResultValue;
  if (confirm.NoteTarget == "User Notes 1") rec.Data.UserNotes1 += StrEncodeLineKeepBreaks(confirm.NoteText);
  if (confirm.NoteTarget == "User Notes 2") rec.Data.UserNotes2 += StrEncodeLineKeepBreaks(confirm.NoteText);
  // Matters only when the first of several bottles is taken out. With tags "0001", "", "" the
  // record has one tag for all its bottles, so "0001" is moved to bottle 1 before the lists are
  // compacted. With "0001", "0002" the second bottle has its own tag and "0001" goes with its
  // bottle.
  const std::string first = rec.Data.Qty > 1 && bottle == 0 ? Bottle(0, fid::TagN) : std::string();
  const std::string second = rec.Data.Qty > 1 && bottle == 0 ? Bottle(1, fid::TagN) : std::string();
  for (int id : {fid::TagN, fid::RackName, fid::RackColumn, fid::RackRow}) SetBottle(bottle, id, "");
  // A record numbered with one tag keeps it.
  if (!first.empty() && second.empty()) SetBottle(1, fid::TagN, first);
  // The quantity is lowered before the lists are compacted, so that they are fitted to the bottles
  // that remain.
  rec.Data.Qty = int16_t(rec.Data.Qty - 1);
  TagDialogAddedCount -= 1;
  DoTagCompactBottleLists(NoFile, rec);
  // TagSelection runs parallel to the bottles. Without this erase, the marks after the removed
  // bottle would belong to the wrong bottles.
  if (size_t(bottle) < TagSelection.size()) TagSelection.erase(TagSelection.begin() + bottle);
  DoTagPaintCell(view, c, r, TCellState::Empty, 'o');
}

void ShowRack(TRackView& view, const std::string& name) {
  view.bVisible = true;
  RackDisplayRack(view, name, true);
}

void FirstAllocationPass() {
  TBodrel& rec = Rec();
  if (rec.Data.Qty <= 0) return;
  const bool many = rec.Data.Qty > AutoAllocateLimit;
  // Tags are given only in mode 2 and only when the setting holds "Y". Above the limit the user is
  // told and no tags are given.
  if (TagsOn() && AutoTags() && TagState.Mode == 2) {
    MainBusyOn();
    if (many)
      ConfirmOKText(TooManyBottles);
    else
      DoTagAllocateTags(false);
    MainBusyOff();
  }
  if (!AutoRacks()) return;
  if (many) {
    ConfirmOKText(TooManyBottles);
    return;
  }
  if (TagState.Mode != 2) return;
  MainBusyOn();
  const std::string rack = AllocationRack();
  const std::string order = RackAllocationSetting();
  // Picks the view to fill. A rack already in the left view is filled there. With two views, the
  // allocation rack is filled on the right if that is the right view's own rack, and otherwise on
  // the left beside it. With a single view the bottles go into the rack already displayed, and
  // SecondAllocationPass can then place the rest in the allocation rack.
  if (ViewShows(RackLeftView, rack)) {
    DoTagAllocateToRack(RackLeftView, order, rack);
  } else if (StrSameText(StrTrim(RackRightRack), rack) && DualView()) {
    DoTagShowViews(true);
    ShowRack(RackRightView, rack);
    DoTagAllocateToRack(RackRightView, order, rack);
    RackSetActiveView(true);
    ShowRack(RackLeftView, RackLeftRack);
  } else if (DualView()) {
    DoTagShowViews(true);
    ShowRack(RackLeftView, rack);
    ShowRack(RackRightView, RackRightRack);
    RackSetActiveView(true);
    DoTagAllocateToRack(RackLeftView, order, rack);
  } else {
    DoTagAllocateToRack(RackLeftView, order, RackLeftView.sRackName);
  }
  MainBusyOff();
}

void SecondAllocationPass() {
  // Runs only when the dialog is going to be shown. Tags may be allocated a second time here, but
  // DoTagAllocateTags passes over bottles that already have one.
  if (Rec().Data.Qty <= 0 || Rec().Data.Qty > AutoAllocateLimit || TagState.Mode != 2) return;
  if (TagsOn() && AutoTags()) DoTagAllocateTags(false);
  const std::string rack = AllocationRack();
  // Only a rack that neither view shows is filled here; if a view already shows the allocation
  // rack, this step is skipped.
  if (AutoRacks() && !ViewShows(RackLeftView, rack) && !ViewShows(RackRightView, rack)) {
    ShowRack(RackLeftView, rack);
    DoTagAllocateToRack(RackLeftView, RackAllocationSetting(), rack);
  }
}

bool ListsDiffer(const TBodrel& a, const TBodrel& b) {
  // Compares the quantity and the four bottle lists as stored, since these are what the dialog
  // edits. A change to another field of the record, such as its notes, does not count as a
  // difference.
  return a.Data.Qty != b.Data.Qty || a.Data.Tags != b.Data.Tags || a.Data.RackNames != b.Data.RackNames ||
         a.Data.RackCols != b.Data.RackCols || a.Data.RackRows != b.Data.RackRows;
}

std::string DefaultRack() {
  // The last match wins: with the two-view setting the left rack's name replaces whatever was
  // found before. Otherwise it is the first bottle's rack, or the allocation rack when
  // CreateSampleBodrel is "Y", and RackShown when that name is empty.
  std::string name = CreateSampleBodrel == "Y" ? RackAllocationName : Bottle(0, fid::RackName);
  if (name.empty()) name = RackShown;
  if (RackDualView == "Y") name = RackLeftRack;
  return StrProperCase(StrTrim(name));
}

void ClearViewChanges() {
  RackLeftView.bLayoutChanged = false;
  RackRightView.bLayoutChanged = false;
}

}  // namespace

int DoTagBottleAt(const TRackView& view, int c, int r) { return BottleAt(view, c, r); }
void DoTagPlaceBottle(TRackView& view, int bottle, int c, int r) { PlaceBottle(view, bottle, c, r); }
std::string TagNoCommas(std::string text) { return NoCommas(std::move(text)); }

// The right view counts as active only while two views are shown, so a bActive left set on a
// hidden right view has no effect.
TRackView& TagActiveView() { return TagState.TwoViews && RackRightView.bActive ? RackRightView : RackLeftView; }
TRackView& TagOtherView() { return &TagActiveView() == &RackLeftView ? RackRightView : RackLeftView; }

void RackSetActiveView(bool right) {
  RackLeftView.bActive = !right;
  RackRightView.bActive = right;
}

// ---- Opening and closing.

bool TagEditTags(const std::string& file, TBodrel& record, int recordNo, int reminder, int activation, int mode,
                 int added, const std::string& caption, int /*flag*/) {
  // The dialog works on shared globals, so a second call while it is open is turned away with
  // false and the caller's record stays untouched. Busy is set right after the state is reset and
  // is cleared at the single exit at the end; an early return in between would block the dialog
  // from then on.
  if (TagState.Busy) return false;
  TagState = TTagDialogState{};
  TagState.Busy = true;
  TagState.Mode = mode;
  TagState.Reminder = reminder;
  TagState.ActivationReminder = activation;
  // Without a record number the record's own RecordID is used. This number becomes the occupancy
  // of newly placed cells and decides which stored record DoTagRackInUse replaces by the edited
  // copy.
  TagDialogRecordNumber = recordNo > 0 ? recordNo : record.RecordID;
  TagDialogAddedCount = added;
  MainBusyOn();
  RackViewClear(RackLeftView);
  RackViewClear(RackRightView);
  RackLeftView.bLeftView = true;
  RackRightView.bLeftView = false;
  RackLeftView.bVisible = true;
  RackSetActiveView(false);
  RackEmptyHighlightOn = RackDuplicateHighlightOn = false;
  ConfirmSetReminderState(2, 'N');
  // Two copies are made. The tidied TagIncomingRecord is the state before editing, against which
  // ListsDiffer finds changes, and TagDialogRecord takes the edits. The caller's record stays as
  // it is until the dialog is accepted.
  TagIncomingRecord = record;
  RackTidyBottleLists(file, TagIncomingRecord);
  TagDialogRecord = record;
  TagSelection.clear();
  TagSelectAll = false;
  TagPreferredRow = 0;
  // Numbers are used up on a working copy. TagNext receives it only when the dialog is accepted
  // for an editable record outside mode 1, so a cancelled dialog consumes no tag numbers.
  TagNextWork = TagNext;
  TagLastWork = TagLast;
  DoTagSortBottles(file, TagDialogRecord);
  DoTagGetBottleTags(TagDialogRecord, TagListStart);
  // Viewing from the Add Wine page only shows, as a read-only bodrel does.
  TagState.ReadOnly = IOBodrelIsReadOnly() || mode == 1;
  TagState.Caption = mode == 1 ? "Tags & Racks" : "Tag and Rack Wizard";
  if (!caption.empty()) TagState.Caption += " - " + caption;

  const std::string first = DefaultRack();
  if (mode != 3) {
    ShowRack(RackLeftView, first);
  } else {
    // Loaded first because DualView counts the entries in TagRackNames.
    DoTagLoadRackDefinitions();
    if (DualView()) {
      DoTagShowViews(true);
      ShowRack(RackRightView, RackRightRack);
      // The right view already has the rack that the left one would show. The left view then takes
      // the allocation rack, and the right one becomes active, as it holds the rack asked for.
      if (StrProperCase(StrTrim(RackRightRack)) == first) {
        ShowRack(RackLeftView, RackAllocationName);
        RackSetActiveView(true);
      } else {
        ShowRack(RackLeftView, first);
        RackSetActiveView(false);
      }
    } else {
      ShowRack(RackLeftView, first);
    }
  }
  if (!TagState.ReadOnly) FirstAllocationPass();
  // With tags switched on, reminders other than 2 are dropped, and a reminder of 0 means that the
  // dialog is shown. A remaining reminder shows it only when its state is 'Y'.
  if (TagsOn() && reminder != 2) reminder = 0;

  // Stays true when the dialog is not shown or when no TagView.Run is set. What the first pass
  // allocated is then accepted as if the user had pressed OK.
  bool result = true;
  const bool shown = !(reminder != 0 && ConfirmReminderState(reminder) != 'Y');
  if (shown) {
    if (!TagState.ReadOnly) SecondAllocationPass();
    MainBusyOff();
    // A scan with "Show Tags and Racks" off keeps what the passes gave.
    if (!ScanTagsRacksAllowed)
      MainBeepAdd();
    else if (TagView.Run)
      result = TagView.Run() && !TagState.Cancelled;
    MainBusyOn();
  }
  if (result) {
    TBodrel& edited = TagDialogRecord;
    // In mode 3 the stored record is written here, and only when a tag, a place or the quantity
    // changed and the winery is still the same. In the other modes the caller gets the edited
    // record and does its own saving.
    if (!TagState.ReadOnly && mode == 3 && ListsDiffer(edited, TagIncomingRecord) &&
        edited.Wine.Names.Winery == TagIncomingRecord.Wine.Names.Winery) {
      MainBodrelRecord = edited;
      MainSetBodrelEditState(2);
      if (TagDialogRecordNumber > 0) TagSaveChangedRecord(edited, TagDialogRecordNumber);
    }
    if (reminder != 0 && TagState.DontShowAgain) ConfirmSetReminderState(reminder, 'N');
    if (!TagState.ReadOnly) {
      RackWriteDisplayedRack(RackLeftView);
      RackWriteDisplayedRack(RackRightView);
    }
    DoTagLoadTagList(file);
    DoTagSortBottles(file, edited);
    // After DoTagSwitchWine the copy handed back is the wine chosen last, not the one that was
    // passed in.
    if (mode != 1 && !TagState.ReadOnly) {
      record = edited;
      TagNext = TagNextWork;
    }
  } else {
    ClearViewChanges();
  }
  TagListStart.clear();
  // A dialog never shown leaves the saving to its caller.
  if (shown && TagView.Run && BodrelChanged && !TagState.ReadOnly && BodrelIsOpen) IOBodrelSave(false);
  MainBusyOff();
  TagState.Busy = false;
  return result;
}

void DoTagDialogOKBtnClick() {
  if (TagState.ReadOnly || TagState.Mode != 2) return;
  TBodrel& rec = Rec();
  const bool buttonOn = TagsOn();
  // Here the setting has to be exactly "Y", while the passes accept a "Y" anywhere in it.
  if (TagEnable == "Y" && buttonOn) {
    // With a tag per bottle, allocation runs only while some bottle lacks one. With a tag per
    // record it runs whenever there is a bottle, and DoTagAllocateTags leaves a first bottle that
    // is already tagged alone.
    if (TagPerBottle == "Y" ? RackCountTaggedBottles(rec) < rec.Data.Qty : rec.Data.Qty > 0) DoTagAllocateTags(false);
  }
  if (AutoRacks()) {
    const std::string rack = AllocationRack();
    // The rack has to be on display before allocating, because DoTagAllocateToRack fills whatever
    // the view shows and ignores the name it is given.
    if (!ViewShows(RackLeftView, rack)) ShowRack(RackLeftView, rack);
    DoTagAllocateToRack(RackLeftView, RackAllocationSetting(), rack);
  }
}

void DoTagDialogCancelBtnClick() {
  // TagEditTags turns this flag into a false result, whatever TagView.Run returns, and then leaves
  // the caller's record and TagNext unchanged.
  TagState.Cancelled = true;
  ClearViewChanges();
}

// ---- Numbering.

void DoTagAllocateTags(bool showMessage) {
  if (TagState.ReadOnly) return;
  MainBusyOn();
  std::string next = StrUpperCase(TagNextWork);
  DoTagRebuildTagList(NoFile);
  const auto used = [](const std::string& tag) {
    for (size_t i = 1; i < BodrelTagList.size(); ++i)
      if (StrSameText(BodrelTagList[i], tag)) return true;
    return false;
  };
  // Steps over tags that are already in the list. With 0005 and 0006 in use, a start of 0005 ends
  // at 0007. The loop also ends when the number no longer changes.
  while (!next.empty() && used(next)) {
    const std::string after = RackNextTagNumber(next);
    if (after == next) break;
    next = after;
  }
  if (next == "------") {
    if (showMessage) ErrorReport(0, NoTagsLeft);
    MainBusyOff();
    return;
  }
  TBodrel& rec = Rec();
  bool anyEmpty = false;
  for (int i = rec.Data.Qty - 1; i >= 0; --i) {
    // A bottle marked "------" was left without a number earlier. Clearing the mark makes it count
    // as untagged, so it can be given one now.
    if (Bottle(i, fid::TagN) == "------") SetBottle(i, fid::TagN, "");
    if (Bottle(i, fid::TagN).empty()) anyEmpty = true;
  }
  std::string tag = TagStartNumber(next);
  // Without a tag per bottle only the first bottle is looked at, so the record carries one tag.
  // When no bottle is untagged the count drops to 0 and the loop below does nothing.
  int count = TagPerBottle == "Y" ? rec.Data.Qty : 1;
  if (!anyEmpty) count = 0;
  bool duplicate = false;
  for (int i = 0; i < count && i < rec.Data.Qty; ++i) {
    // A bottle that is tagged or not selected is passed over without using up a number. With
    // bottles 0 and 2 untagged and a start of 0010, they get 0010 and 0011.
    if (!Bottle(i, fid::TagN).empty() || !Selected(i)) continue;
    if (!duplicate && tag != "------" &&
        !DoTagSetBottleTag(NoFile, rec, i, tag, " is already in this bodrel - Not all tags have been allocated"))
      duplicate = true;
    // The limit is checked after the tag is given, so the last permitted number is still used.
    // From then on the counter is "------", and the remaining bottles get nothing. After a
    // duplicate the counter stands still for the same effect.
    if (!TagLastWork.empty() && StrSameText(TagLastWork, tag)) tag = "------";
    if (!duplicate && tag != "------") tag = RackNextTagNumber(tag);
  }
  TagNextWork = tag;
  TagGridChanged();
  MainBusyOff();
}

// ---- Cells.

bool DoTagBottleRowIsFree(const std::string& rackName, int row) {
  // Rows count from 1 and bottles from 0, so row 1 is bottle 0. A bottle is free for this rack
  // when it has no rack name or this one and lacks a column or a row; a bottle assigned to another
  // rack is not taken.
  const int i = row - 1;
  if (i < 0 || i >= Rec().Data.Qty) return false;
  const std::string name = Bottle(i, fid::RackName);
  return (name.empty() || StrSameText(StrTrim(name), StrTrim(rackName))) &&
         (Bottle(i, fid::RackColumn).empty() || Bottle(i, fid::RackRow).empty());
}

int DoTagFirstFreeBottleRow(const std::string& rackName) {
  for (int row = 1; row <= Rec().Data.Qty; ++row)
    if (DoTagBottleRowIsFree(rackName, row)) return row;
  return -1;
}

void DoTagSetBottleLocation(const std::string& rackName, int bottle, const std::string& column,
                            const std::string& row) {
  SetBottle(bottle, fid::RackName, StrProperCase(rackName));
  SetBottle(bottle, fid::RackColumn, column);
  SetBottle(bottle, fid::RackRow, row);
}

// Applies one paint action to one cell and returns true only when a bottle was placed, which is
// how DoTagAllocateToRack knows whether to go on. Index 0 holds the labels, so cells start at 1,
// and indexes at or beyond Rows or Cols are refused. With repeatCheck, the cell handled last is
// ignored, so holding or dragging the mouse over it does not act twice.
bool DoTagSetRackCell(TRackView& view, int c, int r, TPaintMode paint, bool repeatCheck, bool messages, bool offerExtra,
                      bool /*feedback*/) {
  if (TagState.ReadOnly || c <= 0 || r <= 0 || r >= view.Rows || c >= view.Cols) return false;
  if (repeatCheck && c == TagState.LastCol && r == TagState.LastRow) return false;
  TagState.LastCol = c;
  TagState.LastRow = r;
  const TCellState before = view.At(c, r).State;
  const bool bottleThere = before == TCellState::ThisWine || before == TCellState::OtherWine;
  if (bottleThere && paint == TPaintMode::Unavailable) {
    if (messages) ConfirmMsgText("Remove the wine from this rack location before making it unavailable");
    return false;
  }
  if (before == TCellState::Unavailable && paint == TPaintMode::ThisWine) {
    if (messages) ConfirmMsgText("This Rack location is unavailable. Change it to EMPTY before adding your wine here");
    return false;
  }
  TBodrel& rec = Rec();
  bool placed = false;
  if (paint == TPaintMode::ThisWine && before == TCellState::Empty) {
    // The row the user picked in the tag list goes first, if its bottle is still free for this
    // rack. Otherwise the first free bottle is taken.
    int row = TagPreferredRow > 0 && DoTagBottleRowIsFree(view.sRackName, TagPreferredRow)
                  ? TagPreferredRow
                  : DoTagFirstFreeBottleRow(view.sRackName);
    // With no bottles left, the lists can hold only leftovers. They are emptied so that an added
    // bottle starts clean, and row is set to -1 to lead into the offer below.
    if (rec.Data.Qty <= 0 && offerExtra) {
      row = -1;
      rec.Data.Tags.clear();
      rec.Data.RackNames.clear();
      rec.Data.RackCols.clear();
      rec.Data.RackRows.clear();
    }
    if (row > 0) {
      PlaceBottle(view, row - 1, c, r);
      placed = true;
    } else if (offerExtra && BottleAt(view, c, r) < 0) {
      const std::string article = TagDialogAddedCount == 0 && rec.Data.Qty == 1 ? "a" : "an extra";
      if (ConfirmOK(32, "Add " + article + " bottle of " + IOBodrelWineName(rec) + " ?")) {
        // The quantity is raised first because the steps after it work within it. Going from 3 to
        // 4, the lists are refitted, a tag may be allocated, and the new bottle is index 3, which
        // is the one placed.
        rec.Data.Qty = int16_t(rec.Data.Qty + 1);
        TagDialogAddedCount += 1;
        DoTagCompactBottleLists(NoFile, rec);
        if (TagEnable == "Y") DoTagAllocateTags(false);
        TagSelection.resize(size_t(rec.Data.Qty));
        // If nothing was selected before, the added bottle is now the only selected one, and later
        // tag or location commands act on it alone.
        TagSelection[size_t(rec.Data.Qty - 1)] = "Y";
        PlaceBottle(view, rec.Data.Qty - 1, c, r);
        placed = true;
      }
    }
  } else if (((paint == TPaintMode::ThisWine && messages) || paint == TPaintMode::Empty) &&
             before == TCellState::ThisWine) {
    // Reached by the Empty paint on one of this record's bottles, or by clicking such a bottle
    // with the wine paint while messages are on. Filling a row or column passes messages as false,
    // so it never takes bottles out with the wine paint. Cells of other wines do not come here.
    const int bottle = BottleAt(view, c, r);
    if (bottle >= 0) TakeOutBottle(view, bottle, c, r);
  }
  if (paint == TPaintMode::Unavailable && before == TCellState::Empty) {
    DoTagPaintCell(view, c, r, TCellState::Unavailable, '_');
  } else if (paint == TPaintMode::Empty && before == TCellState::Unavailable) {
    DoTagPaintCell(view, c, r, TCellState::Empty, 'o');
  }
  view.bLayoutChanged = true;
  IOBodrelSetChanged();
  RackViewRepaint(view);
  TagGridChanged();
  return placed;
}

// Fills the rack on display in the view; the rack name is not used. The order is either the
// setting, such as "YL", or a chosen word, such as "Bottom", and so the first two letters are
// tested. "YL" matches only on its second letter and "Bottom" only on its first, each starting one
// of the four sweeps.
void DoTagAllocateToRack(TRackView& view, const std::string& order, const std::string& /*rackName*/) {
  if (TagState.ReadOnly) return;
  MainBusyOn();
  const int R = view.Rows, C = view.Cols;
  bool go = true;
  const auto letter = [&](char ch) {
    return (order.size() > 0 && order[0] == ch) || (order.size() > 1 && order[1] == ch);
  };
  const auto visit = [&](int c, int r) {
    // Cells that are not empty are skipped without ending the sweep. The first empty cell for
    // which no bottle is left makes DoTagSetRackCell return false, and from then on go stops the
    // remaining visits. Extra bottles are not offered here.
    if (!go || view.At(c, r).State != TCellState::Empty) return;
    go = DoTagSetRackCell(view, c, r, TPaintMode::ThisWine, false, true, false, true);
  };
  // Rows and Cols include the label line at index 0, so a rack of 12 columns has Cols at 13 and c
  // runs from 1 to 12. From the top or bottom the rows are filled one after the other; from the
  // left or right it is the columns, each from row 1 down.
  if (letter('T'))
    for (int r = 1; r < R; ++r)
      for (int c = 1; c < C; ++c) visit(c, r);
  if (letter('B'))
    for (int r = R - 1; r >= 1; --r)
      for (int c = 1; c < C; ++c) visit(c, r);
  if (letter('L'))
    for (int c = 1; c < C; ++c)
      for (int r = 1; r < R; ++r) visit(c, r);
  if (letter('R'))
    for (int c = C - 1; c >= 1; --c)
      for (int r = 1; r < R; ++r) visit(c, r);
  TagGridChanged();
  MainBusyOff();
}

void DoTagDialogRackAllocateButtonClick() {
  if (TagState.ReadOnly) return;
  if (!ConfirmOK(78,
                 "You can also allocate bottles to empty locations in the rack being displayed by\r\n"
                 "clicking on an empty location then dragging over other empty locations in that rack"))
    return;
  const std::string rack = TagPickRackName(StrDecodeLine(RackAllocationName), "Rack to add bottles to");
  // The leading on/off letter is cut off, so "YL" offers "L" as the current choice. An empty
  // answer ends the command before any bottle is placed.
  const std::string order =
      TagPickField(RackAllocationSetting().substr(1), "Bottom,Top,Left,Right", "Allocate bottles from the....");
  if (order.empty()) return;
  // The highlight is switched off while the rack is shown and filled, then put back before the
  // rack is shown again.
  const bool highlight = RackEmptyHighlightOn;
  RackEmptyHighlightOn = false;
  ShowRack(RackLeftView, rack);
  DoTagAllocateToRack(RackLeftView, order, rack);
  RackEmptyHighlightOn = highlight;
  ShowRack(RackLeftView, rack);
}

void DoTagAllocateAllBottlesToRack() {
  if (MainReadOnlyBodrelRefused()) return;
  // Borrows the dialog's globals to run its placing code over the whole bodrel without a window.
  // The state is saved and reset, and Busy keeps TagEditTags from opening meanwhile.
  const TTagDialogState saved = TagState;
  TagState = TTagDialogState{};
  TagState.Busy = true;
  RackViewClear(RackLeftView);
  RackViewClear(RackRightView);
  DoTagLoadRackDefinitions();
  const std::string rack = TagPickRackName(std::string(), "Allocate all unallocated bottles to");
  const std::string order = TagPickField(std::string(), "Bottom,Top,Left,Right", "Allocate bottles from the....");
  if (!order.empty()) {
    TBodrel work;
    const int count = IOBodrelRecordCount(NoFile, work);
    ShowRack(RackLeftView, rack);
    for (int n = 1; n <= count; ++n) {
      TBodrel record;
      if (!IOBodrelReadRecord(NoFile, record, n)) break;
      // Records with text in UserField1 are left out.
      if (!IOBodrelGetField(NoFile, std::as_const(record), fid::UserField1).empty()) continue;
      TagDialogRecord = record;
      TagDialogRecordNumber = n;
      // A selection or picked row from an earlier record would point at the wrong bottles of this
      // one.
      TagSelection.clear();
      TagPreferredRow = 0;
      // The view is not reloaded between records. Cells filled for one record are no longer empty,
      // so the next record continues behind them.
      DoTagAllocateToRack(RackLeftView, order, rack);
      if (ListsDiffer(TagDialogRecord, record)) IOBodrelWriteRecord(NoFile, TagDialogRecord, n, false);
    }
    RackLeftView.bLayoutChanged = false;
    IOBodrelSave(false);
    TagDialogRecord = BlankBodrel;
    TagDialogRecordNumber = 0;
  }
  TagState = saved;
  TagState.Busy = false;
  RackViewClear(RackLeftView);
  MainClearAllPages();
}

// ---- Mouse.

void RackGridDblClick(TRackView& view, int c, int r) {
  LogTrace("> RackGridDblClick 1");
  if (TagState.Mode == 1) return;
  if (IOBodrelIsReadOnly()) {
    ConfirmMsgText(
        "This bodrel is read-only.\r\n\r\nReopen the bodrel with the correct password to change the "
        "bodrel contents");
    return;
  }
  // The paint is read once, so that a whole row or column is handled with the same choice.
  const TPaintMode paint = TagState.Paint;
  if (IOBodrelGetField(NoFile, std::as_const(Rec()), fid::FullName).empty() && paint == TPaintMode::ThisWine) {
    ConfirmMsgText("Please select a wine before adding new bottles to the rack");
    return;
  }
  TMainLockScope lock(MainUpdateLock);
  if (lock.First()) {
    const auto lastPlaced = [] { return Rec().Data.Qty > 0 && !RackLastBottleUnlocated(); };
    bool placing = true;
    // Remembers whether there was nothing left to place at the start. If so, the whole row or
    // column is worked through and extra bottles may be offered. If not, it stops once the last
    // bottle is placed: with 3 unplaced bottles and a column of 12 empty rows, rows 1 to 3 are
    // filled and no extra bottle is offered.
    const bool allPlaced = paint == TPaintMode::ThisWine && Rec().Data.Qty > 0 ? lastPlaced() : true;
    const auto step = [&](int cc, int rr) {
      if (!(placing || allPlaced)) return;
      if (paint == TPaintMode::ThisWine && Rec().Data.Qty > 0 && lastPlaced() && !allPlaced) placing = false;
      if (placing || allPlaced) DoTagSetRackCell(view, cc, rr, paint, false, false, true, true);
    };
    // A double click on a column label covers that column, and one on a row label covers that row.
    // The corner falls through to the single cell case, where DoTagSetRackCell refuses it.
    if (r == 0 && c > 0) {
      for (int k = 1; k < view.Rows; ++k) step(c, k);
    } else if (c == 0 && r > 0) {
      for (int k = 1; k < view.Cols; ++k) step(k, r);
    } else {
      DoTagSetRackCell(view, c, r, paint, false, true, true, true);
    }
    // The mouse press before the double click may have picked a bottle up. Dropping it here keeps
    // the mouse release from moving it.
    TagState.MovingBottle = -1;
  }
  LogTrace("< RackGridDblClick 5");
}

void DoTagSwitchWine(int n) {
  if (TagState.Mode != 3 || n <= 0 || n == TagDialogRecordNumber) return;
  if (!TagState.ReadOnly && ListsDiffer(Rec(), TagIncomingRecord) &&
      ConfirmOK(49, "Press OK to save the modified Tags and Rack Locations\r\n"
                    "Press CANCEL to discard your changes to the Tags and Rack Locations")) {
    // Record and edit state are set before saving, and the pending record is flushed before the
    // next one is read below. Choosing CANCEL skips only this block; the displayed racks are still
    // written.
    MainBodrelRecord = Rec();
    MainSetBodrelEditState(2);
    TagSaveChangedRecord(Rec(), TagDialogRecordNumber);
    IOBodrelFlushPendingRecord();
    MainSetBodrelEditState(1);
  }
  if (!TagState.ReadOnly) {
    RackWriteDisplayedRack(RackLeftView);
    RackWriteDisplayedRack(RackRightView);
  }
  TBodrel next;
  // When the record can't be read, the dialog stays with the wine it had, because its record,
  // number and selection are replaced only after this line.
  if (!IOBodrelReadRecord(NoFile, next, n)) return;
  TagDialogRecordNumber = n;
  TagDialogAddedCount = 0;
  TagDialogRecord = next;
  TagIncomingRecord = next;
  RackTidyBottleLists(NoFile, TagIncomingRecord);
  TagSelection.clear();
  TagPreferredRow = 0;
  DoTagGetBottleTags(TagDialogRecord, TagListStart);
  // The same racks are displayed again, since the cells now have to be told apart for the newly
  // chosen wine.
  RackDisplayRack(RackLeftView, RackLeftView.sRackName, false);
  if (TagState.TwoViews) RackDisplayRack(RackRightView, RackRightView.sRackName, false);
  MainBodrelRecord = next;
  MainBodrelShowRecordNo(n);
}

void DoTagRackMouseDown(TRackView& view, int c, int r) {
  if (TagState.Mode == 1) return;
  if (view.bLeftView && RackDuplicateHighlightOn) RackRemoveDuplicateHighlight();
  if (&view != &TagActiveView()) RackSetActiveView(!view.bLeftView);
  // Remembers the bottle for a possible drag. It is -1 when the cell is outside the view or holds
  // no bottle of the edited record, so a drag that starts there moves nothing.
  TagState.MovingBottle = view.Holds(c, r) ? BottleAt(view, c, r) : -1;
  if (TagState.MovingBottle >= 0) LogTrace("Rack: Move Bottle " + std::to_string(TagState.MovingBottle));
  if (!view.Holds(c, r) || c <= 0 || r <= 0) return;
  // In modes 0 and 2 the current wine has to be finished first. Mode 1 has already returned, so
  // otherwise it is mode 3, and the occupancy of the cell is the number of the record to switch
  // to.
  if (view.At(c, r).State == TCellState::OtherWine && TagState.Paint == TPaintMode::ThisWine) {
    if (TagState.Mode == 0) ConfirmMsgText("Please complete droveling this wine before selecting another one");
    else if (TagState.Mode == 2) ConfirmMsgText("Please complete adding this wine before selecting another one");
    else DoTagSwitchWine(view.At(c, r).Occupancy);
    return;
  }
  // Comes after the switch to another wine, so a read-only bodrel can still be browsed by clicking
  // its bottles.
  if (TagState.ReadOnly) return;
  // A single press places a bottle only while one is still without a place. Extra bottles are
  // offered on a double click, not here.
  if (view.At(c, r).State == TCellState::Empty && TagState.Paint == TPaintMode::ThisWine && RackLastBottleUnlocated() &&
      Rec().Data.Qty > 0)
    DoTagSetRackCell(view, c, r, TPaintMode::ThisWine, true, false, false, true);
  else if (TagState.Paint != TPaintMode::ThisWine)
    DoTagSetRackCell(view, c, r, TagState.Paint, true, false, false, true);
}

void DoTagRackMouseUp(TRackView& target, int c, int r) {
  // Taken and cleared before any check, so each return below ends the drag as well.
  const int bottle = TagState.MovingBottle;
  TagState.MovingBottle = -1;
  if (TagState.Mode == 1 || TagState.ReadOnly || bottle < 0 || bottle >= Rec().Data.Qty) return;
  if (c <= 0 || r <= 0 || !target.Holds(c, r)) return;
  const TCellState state = target.At(c, r).State;
  const bool sameRack = StrSameText(StrTrim(Bottle(bottle, fid::RackName)), StrTrim(target.sRackName));
  // Released where it was picked up: this was a plain click, not a move. The check has to come
  // before the one for an empty target, which would report the cell as in use by the same bottle.
  if (sameRack && RackLabelToIndex(Bottle(bottle, fid::RackColumn)) == c &&
      RackLabelToIndex(Bottle(bottle, fid::RackRow)) == r) {
    LogTrace("Rack: NOT MOVING - NewCol,Row=" + std::to_string(c) + "," + std::to_string(r));
    return;
  }
  if (state == TCellState::Unavailable) {
    ConfirmMsgText("This Rack location is unavailable. Change it to EMPTY before moving your wine here");
    return;
  }
  if (state != TCellState::Empty) {
    ConfirmMsgText("This rack location is in use. You can only move bottles to EMPTY rack locations");
    return;
  }
  // The old cell, in whichever view shows its rack.
  for (TRackView* v : {&RackLeftView, &RackRightView}) {
    if (!v->bVisible || !StrSameText(StrTrim(v->sRackName), StrTrim(Bottle(bottle, fid::RackName)))) continue;
    // The old cell is looked up from the bottle's labels, which PlaceBottle overwrites below, so
    // it has to be emptied first. The source rack may be in the other view, and therefore both
    // views are tried.
    const int oc = RackLabelToIndex(Bottle(bottle, fid::RackColumn)),
              orow = RackLabelToIndex(Bottle(bottle, fid::RackRow));
    if (v->Holds(oc, orow) && oc > 0 && orow > 0) {
      DoTagPaintCell(*v, oc, orow, TCellState::Empty, 'o');
      v->bLayoutChanged = true;
      RackViewRepaint(*v);
    }
  }
  PlaceBottle(target, bottle, c, r);
  target.bLayoutChanged = true;
  IOBodrelSetChanged();
  RackViewRepaint(target);
  TagGridChanged();
  LogTrace("Rack: MOVED?");
}

std::string DoTagHoverText(const TRackView& view, int c, int r) {
  if (c <= 0 || r <= 0 || !view.Holds(c, r)) return std::string();
  const TRackCell& cell = view.At(c, r);
  std::string name, tag;
  const auto tagAt = [&](const TBodrel& record) {
    for (int i = 0; i < record.Data.Qty; ++i) {
      if (!StrSameText(StrTrim(IOBodrelGetField(NoFile, record, fid::RackName, i)), StrTrim(view.sRackName))) continue;
      if (RackLabelToIndex(IOBodrelGetField(NoFile, record, fid::RackColumn, i)) == c &&
          RackLabelToIndex(IOBodrelGetField(NoFile, record, fid::RackRow, i)) == r)
        return IOBodrelGetField(NoFile, record, fid::TagN, i);
    }
    return std::string();
  };
  if (cell.State == TCellState::ThisWine) {
    name = IOBodrelWineName(Rec());
    tag = tagAt(Rec());
  } else if (cell.State == TCellState::OtherWine && cell.Occupancy > 0) {
    // Another wine's name and tag come from its stored record, found through the occupancy of the
    // cell. If it can't be read, only the position is shown.
    TBodrel other;
    if (IOBodrelReadRecord(NoFile, other, cell.Occupancy)) {
      name = IOBodrelWineName(other);
      tag = tagAt(other);
    }
  }
  std::string text = "Col " + RackColumnLabel(view, c) + " : Row " + RackRowLabel(view, r);
  if (!tag.empty()) text += " : Tag " + tag;
  // The tag follows both the position and the name, for example "Col 2 : Row 3 : Tag 0012" above
  // the wine name with ": Tag 0012" behind it. An empty cell gives only the first line, without a
  // tag.
  if (!name.empty()) text += "\n" + name + (tag.empty() ? std::string() : " : Tag " + tag);
  return text;
}

// ---- The tag list.

void DoTagClearSelectedTags() {
  if (TagState.ReadOnly) return;
  TagPreferredRow = 1;
  if (TagSelectAll) {
    Rec().Data.Tags.clear();
  } else {
    // With nothing marked, Selected is true for each bottle, so this clears all the tags.
    for (int i = 0; i < Rec().Data.Qty; ++i)
      if (Selected(i)) SetBottle(i, fid::TagN, "");
  }
  TagGridChanged();
}

void DoTagClearSelectedLocations() {
  if (TagState.ReadOnly) return;
  TagPreferredRow = 0;
  // Rack, column and row are cleared together, which makes the bottle free for placing in any
  // rack. With nothing marked, all bottles lose their places.
  for (int i = 0; i < Rec().Data.Qty; ++i)
    if (Selected(i))
      for (int id : {fid::RackName, fid::RackColumn, fid::RackRow}) SetBottle(i, id, "");
  RackDisplayRack(RackLeftView, RackLeftView.sRackName, true);
  RackLeftView.bLayoutChanged = true;
  if (TagState.TwoViews) RackDisplayRack(RackRightView, RackRightView.sRackName, true);
}

bool DoTagGridTagEdited(int bottle, const std::string& typed) {
  if (TagState.ReadOnly || bottle < 0 || bottle >= Rec().Data.Qty) return false;
  const std::string tag = StrTrim(NoCommas(typed));
  const std::string old = Bottle(bottle, fid::TagN);
  if (tag == old) return true;
  // Looks for the tag among the other bottles of this record, ignoring case. A blank and "------"
  // may occur more than once.
  for (int i = 0; i < Rec().Data.Qty; ++i) {
    if (i != bottle && !tag.empty() && tag != "------" && StrSameText(Bottle(i, fid::TagN), tag)) {
      ConfirmMsgText("\"" + tag + "\" is already used as a tag\r\n\r\nPlease enter another tag");
      TagGridChanged();
      return false;
    }
  }
  const bool ok = DoTagReplaceTag(NoFile, Rec(), old, tag, DoTagDuplicateTagMessage("N"));
  TagState.DuplicateReported = false;
  TagGridChanged();
  return ok;
}

void DoTagToggleSelection(int bottle) {
  if (bottle < 0) return;
  // The list may be shorter than the number of bottles, so it is grown up to the one clicked. The
  // entries added in between are blank, that is, not selected.
  if (TagSelection.size() <= size_t(bottle)) TagSelection.resize(size_t(bottle) + 1);
  TagSelection[size_t(bottle)] = TagSelection[size_t(bottle)] == "Y" ? "" : "Y";
  TagSelectAll = false;
}

void DoTagToggleSelectAll() {
  TagSelectAll = !TagSelectAll;
  TagSelection.clear();
  if (TagSelectAll) TagSelection.assign(size_t(std::max(0, int(Rec().Data.Qty))) + 1, "Y");
}

// ---- Rack names and commands.

TStrList DoTagRackNameItems() {
  TStrList names;
  const auto add = [&](const std::string& name) {
    const std::string n = StrTrim(name);
    for (const std::string& have : names)
      if (have == n) return;
    names.push_back(n);
  };
  for (const std::string& name : TagRackNames) add(name);
  for (int i = 0; i < Rec().Data.Qty; ++i) add(Bottle(i, fid::RackName));
  // Sorted before the commands are added, so that they stay together at the end of the list.
  // DoTagRackNameCommand compares the chosen text with these same words, so both places have to be
  // changed together.
  std::sort(names.begin(), names.end());
  for (const char* command :
       {"------------------------", "Create New Rack", "Rename Rack", "Delete Rack", "Duplicate Rack"})
    names.push_back(command);
  return names;
}

void DoTagChooseRack(TRackView& view, const std::string& name) {
  view.bVisible = true;
  RackDisplayRack(view, name, true);
}

bool DoTagRackInUse(const std::string& name, bool includeEdited) {
  TBodrel work;
  const int count = IOBodrelRecordCount(NoFile, work);
  const auto holds = [&](const TBodrel& record) {
    for (int i = 0; i < record.Data.Qty; ++i)
      if (StrSameText(StrTrim(IOBodrelGetField(NoFile, record, fid::RackName, i)), StrTrim(name))) return true;
    return false;
  };
  for (int n = 1; n <= count; ++n) {
    // The stored form of the edited record is out of date, so the working copy is checked in its
    // place, or neither of them when includeEdited is false. A record that has no number yet is
    // not reached by the loop and is checked at the end.
    if (n == TagDialogRecordNumber) {
      if (includeEdited && holds(Rec())) return true;
      continue;
    }
    TBodrel record;
    if (IOBodrelReadRecord(NoFile, record, n) && holds(record)) return true;
  }
  return includeEdited && TagDialogRecordNumber <= 0 && holds(Rec());
}

void DoTagRenameRackInRecord(TBodrel& record, const std::string& oldName, const std::string& newName) {
  for (int i = 0; i < record.Data.Qty; ++i) {
    const std::string name = IOBodrelGetField(NoFile, std::as_const(record), fid::RackName, i);
    const bool placed = !IOBodrelGetField(NoFile, std::as_const(record), fid::RackColumn, i).empty() ||
                        !IOBodrelGetField(NoFile, std::as_const(record), fid::RackRow, i).empty();
    // An empty old name stands for bottles that have a column or row but no rack name. Otherwise
    // the name has to match exactly, including case.
    if (oldName.empty() ? !(name.empty() && placed) : name != oldName) continue;
    IOBodrelSetField(NoFile, record, fid::RackName, newName, i);
    // A position means nothing without a rack, so removing the name clears column and row too.
    if (newName.empty()) {
      IOBodrelSetField(NoFile, record, fid::RackColumn, "", i);
      IOBodrelSetField(NoFile, record, fid::RackRow, "", i);
    }
  }
}

namespace {

void DropName(const std::string& name) {
  // Entry 0 is kept. AddRackName puts a blank there when the list is empty, so real names start at
  // index 1.
  for (size_t i = 1; i < TagRackNames.size(); ++i)
    if (StrSameText(TagRackNames[i], name)) {
      TagRackNames.erase(TagRackNames.begin() + long(i));
      return;
    }
}

void AddRackName(const std::string& name) {
  if (TagRackNames.empty()) TagRackNames.emplace_back();
  for (const std::string& have : TagRackNames)
    if (StrSameText(have, name)) return;
  TagRackNames.push_back(name);
}

// True when the name already has a definition line.
bool RackDefined(const std::string& name) {
  // RackLines is shared, so it is read under the mutex. The first item of each line is the encoded
  // rack name.
  TBodrelLock lock(BodrelMutex);
  for (const std::string& line : RackLines)
    if (StrSameText(StrTrim(StrDecodeLine(StrCsvGetItem(0, line))), StrTrim(name))) return true;
  return false;
}

std::string AskName(const std::string& caption, const std::string& prompt) {
  return StrProperCase(StrTrim(NoCommas(ConfirmInputBox(caption, prompt, std::string()))));
}

// A name a bottle already uses: that rack is shown instead of making one.
bool ShowExisting(TRackView& view, TRackView& other, const std::string& name) {
  if (!DoTagRackInUse(name, true)) return false;
  // A rack that the other view shows is not opened a second time; the user is asked for another
  // one. The result is true all the same, so no new rack is made.
  if (other.bVisible && TagState.TwoViews && StrSameText(other.sRackName, name))
    ConfirmMsgText(OtherRack);
  else
    DoTagChooseRack(view, name);
  return true;
}

// The name of a rack to make, its definition line started; empty when the
// user gave none or the name is known (that rack is then shown instead).
std::string NewRackName(const std::string& caption, TRackView& view, TRackView& other) {
  const std::string name = AskName(caption, "New Rack Name");
  if (name.empty()) return name;
  // The displayed rack is written first because the steps that follow may load another rack into
  // this view.
  RackWriteDisplayedRack(view);
  if (ShowExisting(view, other, name)) return std::string();
  if (RackDefined(name)) {
    DoTagChooseRack(view, name);
    return std::string();
  }
  AddRackName(name);
  RackDefinitionLine(name, StrEncodeLine(StrCsvQuote(',', name)) + ",");
  return name;
}

int AskSize(const std::string& caption, const std::string& prompt, const std::string& initial) {
  return StrToIntClamped(ConfirmInputBox(caption, prompt, initial));
}

}  // namespace

void DoTagRenameRackEverywhere(const std::string& oldName, const std::string& newName) {
  TBodrel work;
  const int count = IOBodrelRecordCount(NoFile, work);
  for (int n = 1; n <= count; ++n) {
    TBodrel record;
    if (!IOBodrelReadRecord(NoFile, record, n)) break;
    bool changed = false;
    for (int i = 0; i < record.Data.Qty; ++i) {
      const std::string name = IOBodrelGetField(NoFile, std::as_const(record), fid::RackName, i);
      const bool placed = !IOBodrelGetField(NoFile, std::as_const(record), fid::RackColumn, i).empty() ||
                          !IOBodrelGetField(NoFile, std::as_const(record), fid::RackRow, i).empty();
      // With both names empty, any bottle with a position matches. With only the old name empty, a
      // match needs a blank rack name and a position, so an unplaced bottle without a rack is
      // passed over.
      const bool match = oldName.empty() && newName.empty() ? placed : StrSameText(StrTrim(name), StrTrim(oldName));
      if (!match || (oldName.empty() && !placed)) continue;
      IOBodrelSetField(NoFile, record, fid::RackName, newName, i);
      changed = true;
    }
    if (changed) IOBodrelWriteRecord(NoFile, record, n, false);
  }
  {
    TBodrelLock lock(BodrelMutex);
    for (std::string& line : RackLines) {
      TStrList items;
      StrCsvToList(line, items);
      if (items.empty() || !StrSameText(StrTrim(StrDecodeLine(items[0])), StrTrim(oldName))) continue;
      // Only the name is replaced; the other items of the definition line keep their values. The
      // cache is invalidated while the lock is still held.
      items[0] = StrEncodeLine(newName);
      line = StrListToCsv(items);
      break;
    }
    RackInvalidateCache();
  }
  IOBodrelSetChanged();
  IOBodrelSave(false);
  // Only the old name is taken out of the list here; DoTagRackNameCommand adds the new one
  // afterwards.
  DropName(oldName);
  for (std::string* setting : {&RackAllocationName, &RackRightRack, &RackLeftRack})
    if (StrSameText(StrTrim(*setting), StrTrim(oldName))) *setting = newName;
}

void DoTagDeleteRackDefinition(const std::string& name) {
  {
    TBodrelLock lock(BodrelMutex);
    for (size_t i = 1; i < RackLines.size(); ++i) {
      if (!StrSameText(StrTrim(StrDecodeLine(StrCsvGetItem(0, RackLines[i]))), StrTrim(name))) continue;
      RackLines.erase(RackLines.begin() + long(i));
      RackInvalidateCache();
      break;
    }
  }
  IOBodrelSetChanged();
  DropName(name);
  if (StrSameText(StrTrim(RackAllocationName), StrTrim(name))) {
    RackAllocationName.clear();
    // Set to "N" rather than cleared, because an empty setting is read as "YL" and would leave
    // automatic placing on without a rack.
    RackAllocation = "N";
  }
  if (StrSameText(StrTrim(RackLeftRack), StrTrim(name))) RackLeftRack.clear();
  if (StrSameText(StrTrim(RackRightRack), StrTrim(name))) RackRightRack.clear();
}

void DoTagRackNameCommand(const std::string& choiceIn, TRackView& view, TRackView& other) {
  const std::string choice = NoCommas(choiceIn);
  // In a read-only dialog the command words fall through to the branch that just returns, while
  // rack names can still be chosen to look at them.
  const bool commands = !TagState.ReadOnly;
  if (choice == "Create New Rack" && commands) {
    const std::string name = NewRackName("Create New Rack", view, other);
    if (name.empty()) return;
    DoTagChooseRack(view, name);
    const std::string sizeCaption = name + " Rack Size";
    const int columns = std::clamp(AskSize(sizeCaption, "Number of Columns", "12"), 1, RackMaxColumns);
    const int rows = AskSize(sizeCaption, "Number of Rows", "12");
    const int depth = std::clamp(AskSize(name + " Rack Depth", "Row Depth (bottles)", "1"), 1, RackMaxDepth);
    view.iRowDepth = depth;
    // Rows are asked for in steps of the depth, so 12 rows with a depth of 2 make 24 rows of
    // cells, cut off at RackMaxRows.
    DoTagResizeRackView(view, columns, std::clamp(rows * depth, 1, RackMaxRows));
    view.sRackName = name;
    RackWriteDisplayedRack(view);
    RackDisplayRack(view, name, false);
  } else if (choice == "Rename Rack" && commands) {
    const std::string from = TagPickField(view.sRackName, StrListToCsv(TagRackNames), "Rename Rack From");
    const std::string to =
        StrProperCase(StrTrim(NoCommas(ConfirmInputBox("Rename Rack " + from + " To", std::string(), std::string()))));
    if (to.empty()) return;
    // The target may be used in the edited record but not in another one. A name that is already
    // defined is refused too, unless it differs from the old name only in case.
    if (DoTagRackInUse(to, false) || (RackDefined(to) && !StrSameText(to, from))) {
      ConfirmMsgText("Sorry, Rack " + to + " already exists in another record");
      return;
    }
    DoTagRenameRackInRecord(Rec(), from, to);
    // The state before editing is renamed as well, so the renaming alone does not show up as a
    // change in ListsDiffer.
    if (TagIncomingRecord.Data.Qty > 0) DoTagRenameRackInRecord(TagIncomingRecord, from, to);
    for (TRackView* v : {&view, &other})
      if (StrSameText(v->sRackName, from)) {
        // Layout changes are written under the old name first, because the definition line is
        // still stored under it. The call below then renames that line.
        v->bLayoutChanged = true;
        RackWriteDisplayedRack(*v);
      }
    DoTagRenameRackEverywhere(from, to);
    AddRackName(to);
    for (TRackView* v : {&view, &other})
      if (v->bVisible && StrSameText(v->sRackName, from)) RackDisplayRack(*v, to, false);
    IOBodrelSetChanged();
  } else if (choice == "Delete Rack" && commands) {
    const std::string name = TagPickField(view.sRackName, StrListToCsv(TagRackNames), "Delete Rack");
    if (name.empty()) return;
    if (DoTagRackInUse(name, true)) {
      ConfirmMsgText(name + " still contains some bottles.\r\n\r\nPlease remove all bottles from " + name +
                     " before deleting it.");
      return;
    }
    if (ConfirmYesNo(0, "Delete Rack " + name + " ?", true) != mrYes) return;
    DoTagRenameRackInRecord(Rec(), name, std::string());
    DoTagDeleteRackDefinition(name);
    if (StrSameText(view.sRackName, name)) {
      // Cleared before the redisplay, so the layout of the deleted rack is no longer marked as
      // changed.
      view.bLayoutChanged = false;
      RackDisplayRack(view, view.sRackName, false);
    }
    DropName(name);
    IOBodrelSetChanged();
  } else if (choice == "Duplicate Rack" && commands) {
    const std::string name = NewRackName("Duplicate Rack Shape To New Rack", view, other);
    if (name.empty()) return;
    // NewRackName has already written the rack on display. Changing only the name keeps the cells
    // in the view, so the next write stores the same shape as the new rack's definition.
    view.sRackName = name;
    view.bLayoutChanged = true;
    RackWriteDisplayedRack(view);
    RackDisplayRack(view, name, false);
    IOBodrelSetChanged();
  } else if (choice == "------------------------" || choice == "Create New Rack" || choice == "Rename Rack" ||
             choice == "Delete Rack" || choice == "Duplicate Rack") {
    return;
  } else {
    const std::string name = StrProperCase(StrTrim(choice));
    if (other.bVisible && TagState.TwoViews && StrSameText(other.sRackName, name)) {
      ConfirmMsgText(OtherRack);
      DoTagChooseRack(view, view.sRackName);
    } else {
      DoTagChooseRack(view, name);
    }
  }
  TagGridChanged();
}

void DoTagSetRackSize(TRackView& view, int columns, int rows) {
  if (TagState.ReadOnly) return;
  DoTagResizeRackView(view, std::clamp(columns, 1, RackMaxColumns), std::clamp(rows, 1, RackMaxRows));
}

void DoTagSetRowDepth(TRackView& view, int depth) {
  if (TagState.ReadOnly) return;
  depth = std::clamp(depth, 1, RackMaxDepth);
  // Rows includes the label line, so this is true when the depth exceeds the real number of rows.
  // With 2 rows, Rows is 3, and a depth of 3 resizes the rack to 3 rows. The columns are passed
  // without their label column.
  if (depth >= view.Rows) {
    DoTagResizeRackView(view, view.Cols - 1, depth);
    ConfirmMsgText("Number of rows in the rack increased to match the row depth");
  }
  view.iRowDepth = depth;
  view.bLayoutChanged = true;
  IOBodrelSetChanged();
  RackDisplayRack(view, view.sRackName, true);
}

void DoTagSetLabelStyle(TRackView& view, bool columnsAlpha, bool rowsAlpha) {
  if (TagState.ReadOnly) return;
  view.bColAlpha = columnsAlpha;
  view.bRowAlpha = rowsAlpha;
  view.bLayoutChanged = true;
  IOBodrelSetChanged();
  RackDisplayRack(view, view.sRackName, true);
}

// ---- Views and highlights.

void DoTagShowViews(bool two) {
  if (two && TagRackNames.size() < 2) {
    ErrorReport(0, "You must have at least two Racks to display");
    return;
  }
  if (two == TagState.TwoViews) return;
  TagState.TwoViews = two;
  RackRightView.bVisible = two;
  if (!two) {
    // A view that is going out of sight must not stay active, and its rack is written on the way
    // out.
    RackSetActiveView(false);
    RackWriteDisplayedRack(RackRightView);
  }
}

void RackToggleEmptyHighlight() {
  RackRemoveDuplicateHighlight();
  // The button caption doubles as the on/off state, so the word "Remove" has to stay in the
  // caption for the active state.
  const bool on = TagState.EmptyHighlightCaption.find("Remove") == std::string::npos;
  TagState.EmptyHighlightCaption = on ? "Remove &Highlight" : "&Highlight Empty Locations";
  RackEmptyHighlightOn = on;
  for (TRackView* v : {&RackLeftView, &RackRightView}) {
    if (v != &RackLeftView && !TagState.TwoViews) continue;
    if (on)
      RackHighlightEmptyLocations(*v);
    else
      RackResetEmptyCells(*v);
  }
}

void RackRemoveDuplicateHighlight() {
  if (!RackDuplicateHighlightOn) return;
  RackResetEmptyCells(RackLeftView);
  for (auto& row : RackLeftView.Cells)
    for (TRackCell& cell : row) cell.Highlit = false;
  RackDuplicateHighlightOn = false;
  TagState.DuplicateCaption = "Check for Duplicate Locations";
  RackViewRepaint(RackLeftView);
}

void RackToggleDuplicateHighlight() {
  // The two highlights exclude each other, so the one for empty locations is switched off before
  // duplicates are looked for.
  if (TagState.EmptyHighlightCaption.find("Remove") != std::string::npos) RackToggleEmptyHighlight();
  RackEmptyHighlightOn = false;
  if (TagState.DuplicateCaption.find("Remove") != std::string::npos) {
    RackRemoveDuplicateHighlight();
    return;
  }
  RackResetEmptyCells(RackLeftView);
  if (RackDuplicateLocations(RackLeftView) == 0) {
    // Nothing was found, but the flag is set briefly because RackRemoveDuplicateHighlight returns
    // at once without it, and its cleanup and repaint are wanted here.
    RackDuplicateHighlightOn = true;
    RackRemoveDuplicateHighlight();
    ConfirmOKText("No location in this rack has more than 1 bottle assigned");
  } else {
    TagState.DuplicateCaption = "Remove Highlight";
    ConfirmOKText("Highlit locations have more than 1 bottle assigned");
    RackDuplicateHighlightOn = true;
  }
}

void DoTagDialogButtonSearchClick() {
  static std::string last;
  const std::string text = StrTrim(ConfirmInputBox("Highlight Bottles", "Highlight bottles from winery..", last));
  if (text.empty()) return;
  last = text;
  // During a search the ThisWine state marks the hits. The edited record's own bottles are set
  // back first, so they stand out only if their winery matches too.
  for (TRackView* v : {&RackLeftView, &RackRightView})
    for (auto& row : v->Cells)
      for (TRackCell& cell : row)
        if (cell.State == TCellState::ThisWine) cell.State = TCellState::OtherWine;
  const auto paint = [&](const TBodrel& record, int n) {
    if (!StrContainsText(text, StrDecodeLine(record.Wine.Names.Winery))) return;
    for (int i = 0; i < record.Data.Qty; ++i) {
      const std::string name = IOBodrelGetField(NoFile, record, fid::RackName, i);
      const int c = RackLabelToIndex(IOBodrelGetField(NoFile, record, fid::RackColumn, i));
      const int r = RackLabelToIndex(IOBodrelGetField(NoFile, record, fid::RackRow, i));
      for (TRackView* v : {&RackLeftView, &RackRightView}) {
        if (!v->bVisible || !StrSameText(StrTrim(name), StrTrim(v->sRackName)) || !v->Holds(c, r) || c <= 0 || r <= 0)
          continue;
        DoTagPaintCell(*v, c, r, TCellState::ThisWine, RackTypeLetter(record.Wine.TypeBits));
        v->At(c, r).Occupancy = n;
      }
    }
  };
  TBodrel work;
  const int count = IOBodrelRecordCount(NoFile, work);
  for (int n = 1; n <= count; ++n) {
    TBodrel record;
    // The edited record comes from memory, so places that are not saved yet are found as well.
    if (n == TagDialogRecordNumber) record = Rec();
    else if (!IOBodrelReadRecord(NoFile, record, n)) break;
    paint(record, n);
  }
  RackViewRepaint(RackLeftView);
  RackViewRepaint(RackRightView);
}

TStrList DoTagRackSummaryLines() {
  DoTagLoadRackDefinitions();
  TStrList names(TagRackNames.begin(), TagRackNames.end());
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  TStrList lines;
  long long total = 0, occupied = 0;
  for (const std::string& name : names) {
    TRack rack;
    RackFindRack(rack, name);
    // A name for which the lookup returned a different rack is left out, so that rack is not
    // counted twice.
    if (!name.empty() && !StrSameText(rack.sRackName, name)) continue;
    long long places = 0, full = 0;
    for (char ch : rack.sLayout) {
      // In the layout a comma separates rows, "_" is an unavailable place and "o" an empty one;
      // any other letter is a bottle. "oR_,oo" gives 4 places, 1 full and 3 free.
      if (ch == ',' || ch == '_') continue;
      ++places;
      if (ch != 'o') ++full;
    }
    lines.push_back(StrListToCsv({name, std::to_string(places), std::to_string(full), std::to_string(places - full)}));
    total += places;
    occupied += full;
  }
  lines.emplace_back();
  lines.push_back(
      StrListToCsv({"Total", std::to_string(total), std::to_string(occupied), std::to_string(total - occupied)}));
  return lines;
}

void DoTagPrintRackSummary() {
  CallUp(ReportsSlots.DoReportPrintListLines, std::string("Rack Summary"), DoTagRackSummaryLines());
}

}  // namespace drovel
