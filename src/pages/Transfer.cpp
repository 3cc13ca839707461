/*
 * Moves or copies wine records from the open bodrel into another bodrel file. The target is opened
 * in place of the source, so a transfer saves and closes the source, opens the target, adds or
 * joins the wine there, and then opens the source again. Bottles leave the source only after the
 * target has taken them. What is needed from the source must therefore be read before it closes,
 * and what can be refused early is checked before that too. The grid commands at the end hold a
 * command lock, load the selected row into the page and hand the page's wine to these routines.
 */
#include "pages/Transfer.h"

#include <algorithm>

#include "bodrel/BodrelClose.h"
#include "bodrel/BodrelFields.h"
#include "bodrel/BodrelFiles.h"
#include "bodrel/BodrelIO.h"
#include "bodrel/BodrelSave.h"
#include "bodrel/DeletionPassword.h"
#include "bodrel/RackBottleLists.h"
#include "bodrel/RecordChanges.h"
#include "bodrel/RecordHelpers.h"
#include "bodrel/TransactionLog.h"
#include "bodrel/Undo.h"
#include "common/Csv.h"
#include "common/DoConfirm.h"
#include "common/FieldNames.h"
#include "common/LineCodec.h"
#include "common/Logger.h"
#include "common/Main.h"
#include "common/RacksSlots.h"
#include "common/RulesSlots.h"
#include "common/SettingsBodrel.h"
#include "common/SystemPath.h"
#include "common/TextFiles.h"
#include "common/Usefull.h"
#include "common/Utils.h"
#include "mainwindow/DoMain.h"
#include "mainwindow/GridDisplay.h"
#include "mainwindow/WineGrid.h"
#include "pages/PagesDeletion.h"
#include "pages/PagesDisplay.h"
#include "pages/PagesGrid.h"
#include "pages/PagesPick.h"
#include "pages/PagesView.h"
#include "pages/RecordCommands.h"

namespace drovel {

namespace {

constexpr int MaxBottles = 9999;

// The exact search of a bodrel. A pending grid display makes searches step
// aside, which here would take a wine held for one not there.
int SearchNow(const std::string& file, TBodrel& result, TWineFilter& filter) {
  // The pending flag is put back afterwards, so the display that was waiting still takes place.
  const bool pending = MainDisplayPending;
  MainDisplayPending = false;
  const int n = CallUpOr(RulesSlots.IOBodrelSearch, 0, file, result, TSearchCallback(), filter, 0, 0, 0, SearchSourceBodrel);
  MainDisplayPending = pending;
  return n;
}

// Begins with a closing quotation mark because the text is meant to follow a quoted tag in the
// message of a tag check.
std::string TagTail(const std::string& target) {
  return "\" is already in use in " + target + "\r\n\r\nWine has not been transferred";
}

// The target before anything is closed: another file than the source,
// there, its access password given, and no read-only one. False when
// refused (said).
bool TargetAcceptable(const std::string& target, const std::string& source) {
  const std::string full = IOBodrelFullName(target);
  if (full.empty()) return false;
  // Full names are compared, so a target given in a different form than the source is still
  // recognised as the same file.
  if (PathSameFile(full, IOBodrelFullName(source))) {
    ErrorReport(0, "You cannot transfer wine within the same bodrel\r\nPlease choose another bodrel to transfer the "
                   "wine to");
    return false;
  }
  if (!FileExists(full)) {
    ConfirmMsgText("Cannot open " + target);
    return false;
  }
  const std::string passwords = IOBodrelReadHeaderPasswords(full);
  if (passwords == HeaderPasswordError) return false;
  // A first item in the header's password list marks the bodrel as read-only. The access check
  // comes last, so it is reached only for a target that is otherwise usable.
  if (!StrCsvGetItem(0, passwords).empty()) {
    ConfirmMsgText(target + " is read-only\r\n\r\nWine has not been transferred");
    return false;
  }
  return IOBodrelSearchAccessGiven(full, passwords);
}

// The open bodrel flushed, saved and closed; false when it stays open.
bool SaveAndClose() {
  // The pending record is flushed first so that the save includes it. When the save fails the
  // bodrel is left open and the caller gives up before touching the target.
  IOBodrelFlushPendingRecord();
  if (!IOBodrelSave(true)) return false;
  return IOBodrelClose();
}

// The target open in place of the source, and open for changes.
bool OpenTarget(const std::string& target) {
  TBodrel work;
  if (!IOBodrelEnsureOpen(target, work, false)) return false;
  // TargetAcceptable judged the header while the file was closed; this tests the state of the
  // bodrel now that it is open.
  if (IOBodrelIsReadOnly()) {
    ConfirmMsgText(target + " is read-only\r\n\r\nWine has not been transferred");
    return false;
  }
  return true;
}

// Whatever happened to the target, the source is the open bodrel again.
void ReopenSource(const std::string& source) {
  // Nothing is done when the source is already open. Otherwise the bodrel that is open, normally
  // the target, is saved before it is replaced. A failure to open the source is only logged, so
  // callers that go on to change the source compare OpenBodrelFile first.
  if (BodrelIsOpen && IOBodrelSameFile(IOBodrelFullName(source), OpenBodrelFile)) return;
  if (BodrelIsOpen) IOBodrelSave(true);
  TBodrel work;
  if (!IOBodrelEnsureOpen(source, work, false)) LogTrace("Transfer: " + source + " could not be opened again");
}

// The tags that the record's first bottles carry.
TStrList TagsOf(const std::string& file, const TBodrel& r, int bottles) {
  TStrList tags;
  for (int b = 0; b < bottles; ++b) {
    const std::string tag = IOBodrelGetField(file, r, fid::TagN, b);
    // Untagged bottles are skipped, so the list can be shorter than the count: three bottles
    // tagged A, nothing and C give two entries.
    if (!tag.empty()) tags.push_back(tag);
  }
  return tags;
}

bool TagsFree(const std::string& file, const TBodrel& r, const TStrList& tags, const std::string& tail) {
  // Without tags, or without a tag check installed in the slot, there is nothing to refuse and the
  // answer is true.
  if (tags.empty() || !RacksSlots.DoTagTagsAreFree) return true;
  return RacksSlots.DoTagTagsAreFree(file, r, -1, &tags, std::string(), tail);
}

struct TBottlePlace {
  std::string Tag, Rack, Column, Row;
};

TBottlePlace PlaceOf(const std::string& file, const TBodrel& r, int b) {
  // A negative index stands for no known bottle and gives an empty place, which PutPlace can write
  // like any other.
  if (b < 0) return {};
  return {IOBodrelGetField(file, r, fid::TagN, b), IOBodrelGetField(file, r, fid::RackName, b),
          IOBodrelGetField(file, r, fid::RackColumn, b), IOBodrelGetField(file, r, fid::RackRow, b)};
}

void PutPlace(const std::string& file, TBodrel& r, int b, const TBottlePlace& p) {
  IOBodrelSetField(file, r, fid::TagN, p.Tag, b);
  IOBodrelSetField(file, r, fid::RackName, p.Rack, b);
  IOBodrelSetField(file, r, fid::RackColumn, p.Column, b);
  IOBodrelSetField(file, r, fid::RackRow, p.Row, b);
}

// The record as it goes to the target as a record of its own: the moved
// bottles with the given details; one bottle keeps its tag and place.
bool PrepareNewRecord(const std::string& target, TBodrel& r, const TTransferWine& w, const std::string& tail) {
  // The copy keeps the tags and places as they were, since RackClearTagsAndLocations wipes them
  // from r before the one bottle's place is written back.
  const TBodrel source = r;
  r.Data.Qty = int16_t(w.Bottles);
  // The case size is unsigned, so a negative value is raised to 0 first; -1 would otherwise turn
  // into 65535.
  r.Data.QtyPerCase = uint16_t(std::max(0, w.PerCase));
  r.Data.UserFields[0] = w.UserField1;
  r.Data.UserFields[1] = w.UserField2;
  r.Data.Purchased = w.Purchased;
  r.Data.Price = w.Price;
  IOBodrelSetField(target, r, fid::UserNotes1, w.Notes1);
  IOBodrelSetField(target, r, fid::UserNotes2, w.Notes2);
  if (w.Bottles != 1) return true;
  TBottlePlace place = PlaceOf(target, source, w.Tag.empty() ? -1 : IOBodrelBottleOfTag(target, source, w.Tag));
  RackClearTagsAndLocations(target, r);
  // The place goes in without its tag, and the tag is then entered through DoTagReplaceTag, which
  // can refuse it. For a tagged bottle at index 2 of the source, rack, column and row end up at
  // index 0 of the new record.
  place.Tag.clear();
  PutPlace(target, r, 0, place);
  if (w.Tag.empty() || !RacksSlots.DoTagReplaceTag) return true;
  return RacksSlots.DoTagReplaceTag(target, r, std::string(), w.Tag, tail);
}

// The question whether the bottles join the target's record of the wine.
std::string JoinQuestion(const std::string& target, const TBodrel& there) {
  const std::string location = IOBodrelGetField(target, there, fid::UserField1);
  // The first user field is quoted as a location only when its caption is "location" in any case
  // and it holds something.
  if (StrUpperCase(FieldCaptionByID(fid::UserField1)) == "LOCATION" && !location.empty())
    return "This wine is already in " + target + " at location " + location + ".\r\n\r\nAdd to existing stock record at " +
           location + "?";
  return "This wine is already in " + target + ".\r\n\r\nAdd to existing stock record?";
}

// The moved bottles join the target's record p.
bool JoinRecord(const std::string& target, TBodrel& there, int p, const TBodrel& r, const TTransferWine& w,
                const std::string& tail) {
  // Tested before the record is changed: 9990 bottles there and 12 moved would make 10002 and are
  // refused.
  if (there.Data.Qty + w.Bottles > MaxBottles) {
    ConfirmMsgText("You cannot have more than 9999 bottle(s) per record\r\n\r\nWine has not been transferred");
    return false;
  }
  for (int id : {int(fid::UserNotes1), int(fid::UserNotes2), int(fid::WinemakerNotes)}) {
    IOBodrelSetField(target, there, id,
                     IOBodrelMergeNotes(IOBodrelGetField(target, there, id), IOBodrelGetField(target, r, id)));
  }
  // The bottles take their tags and places along, each tag free there.
  std::vector<TBottlePlace> moved;
  if (w.Bottles == 1) {
    TBottlePlace place = PlaceOf(target, r, w.Tag.empty() ? -1 : IOBodrelBottleOfTag(target, r, w.Tag));
    place.Tag = w.Tag;
    moved.push_back(place);
  } else {
    // Several bottles are taken from the front of the record, and the second limit keeps the loop
    // within the bottles it has.
    for (int b = 0; b < w.Bottles && b < r.Data.Qty; ++b) moved.push_back(PlaceOf(target, r, b));
  }
  TStrList tags;
  for (const TBottlePlace& p : moved)
    if (!p.Tag.empty()) tags.push_back(p.Tag);
  // Everything up to here changed only the record in memory, so returning now leaves the target
  // file as it was.
  if (!TagsFree(target, there, tags, tail)) return false;
  // The moved bottles are appended after those already there. With 4 in the record and 2 moved,
  // the count becomes 6 and the places go to indexes 4 and 5; a negative stored count is treated
  // as 0.
  const int old = std::max<int>(0, there.Data.Qty);
  there.Data.Qty = int16_t(old + w.Bottles);
  for (size_t i = 0; i < moved.size(); ++i) PutPlace(target, there, old + int(i), moved[i]);
  IOBodrelSetModifiedToday(there);
  IOBodrelModifyRecord(target, there, p, BlankBodrel, w.WineryDetails, "*", false);
  return true;
}

// The source after a move: the record of the wine loses the bottles.
void LowerSource(const std::string& source, const std::string& target, const TWineFilter& given, int position,
                 const TBodrel& moved, const TTransferWine& w) {
  TBodrel s = BlankBodrel;
  int n = 0;
  // The record at the position when it still holds the wine, else the
  // first the filter finds.
  if (IOBodrelReadRecord(source, s, position) && IOBodrelWineKey(s) == IOBodrelWineKey(moved)) {
    n = position;
  } else {
    TWineFilter f = given;
    // The conditions on quantity, tags, racks and the first user field are dropped from a copy of
    // the filter, so a difference in them does not hide the wine.
    f.Data.UserFields[0].clear();
    f.Data.Qty = BlankFilter.Data.Qty;
    f.Data.SelectedTag.clear();
    f.Data.Tags.clear();
    f.Data.RackNames.clear();
    f.Data.RackCols.clear();
    f.Data.RackRows.clear();
    n = SearchNow(source, s, f);
    if (n > 0) IOBodrelReadRecord(source, s, n);
  }
  if (n <= 0) {
    ConfirmMsgText("Transferred wine was not in this bodrel\r\nWine added to " + target + " anyway");
    return;
  }
  const TBodrel before = s;
  int remaining = s.Data.Qty - w.Bottles;
  // With 3 in the record and 5 transferred, the difference of -2 becomes 0 and the user is told.
  // The tagged bottles are counted for the message while the tags are still there; they are
  // cleared just below.
  if (remaining < 0) {
    remaining = 0;
    ConfirmMsgText("You transferred more than you have in this bodrel\r\nTotal in " + source + " has been set to zero" +
                   (RackCountTaggedBottles(s) > 0 ? " and all tags cleared" : ""));
  }
  if (remaining == 0) {
    RackClearTagsAndLocations(source, s);
  } else if (!w.Tag.empty()) {
    const int b = IOBodrelBottleOfTag(source, s, w.Tag);
    // Only the bottle with the given tag loses its tag and place, and the lists are then
    // compacted. When no tag was given, or it is not in this record, the tags and places stay and
    // only the count falls.
    if (b >= 0) {
      PutPlace(source, s, b, TBottlePlace());
      DoTagCompactBottleLists(source, s);
    }
  }
  s.Data.Qty = int16_t(remaining);
  IOBodrelSetField(source, s, fid::UserNotes1, w.Notes1);
  IOBodrelSetField(source, s, fid::UserNotes2, w.Notes2);
  IOBodrelSetModifiedToday(s);
  IOBodrelModifyRecord(source, s, n, before, w.WineryDetails, "*", false);
  MainStatusText(StrFromInt(w.Bottles) + " bottle(s) of " + IOBodrelWineName(s) + " transferred to " + target);
}

void DateNewRecord(TBodrel& add, const TTransferWine& w) {
  IOBodrelSetModifiedToday(add);
  // A modification date supplied with the wine replaces today's date.
  if (!w.Modified.empty()) add.Data.Modified = w.Modified;
}

// The Bodrel page's wine as a transfer takes it.
TTransferWine PageWine() {
  // Notes, tag and winery details come from the page, while counts, price and user fields come
  // from MainBodrelRecord. The number of bottles to move is thus the Qty of the shown record,
  // which is how PagesMoveOneBottleClick asks for a single one.
  const TBodrel& r = MainBodrelRecord;
  TTransferWine w;
  w.Notes1 = PageText("sBodrelNotes1");
  w.Notes2 = PageText("sBodrelNotes2");
  w.WineryDetails = MainBodrelWineryDetailsFromPage();
  w.Tag = PageTagText(PageText("sBodrelTag"));
  w.Bottles = r.Data.Qty;
  w.PerCase = r.Data.QtyPerCase;
  w.UserField1 = r.Data.UserFields[0];
  w.UserField2 = r.Data.UserFields[1];
  w.Purchased = r.Data.Purchased;
  w.Price = r.Data.Price;
  return w;
}

// An empty result means that no file was chosen or that its name was not accepted; callers treat
// both as a cancelled command.
std::string ChooseTarget(const std::string& title) {
  TMainFileDialog dialog{title, BodrelsFolder};
  dialog.OpenDialog = true;
  const TMainFileChoice choice = MainFileDialog(dialog);
  if (choice.File.empty() || !MainChosenNameAcceptable(choice)) return std::string();
  return choice.File;
}

bool HasNames(const TBodrel& r) {
  return !r.Wine.Names.Winery.empty() || !r.Wine.Names.Label.empty() || !r.Wine.Names.Variety.empty();
}

}  // namespace

// Returns whether the target took the wine. An empty source means the open bodrel. The filter
// serves only to find the wine again in the source when its position no longer holds it, and out
// receives the target's record of the wine when there is one.
bool BodrelTransfer(const std::string& target, TBodrel& out, const std::string& source, const TWineFilter& filter,
                    const TBodrel& record, bool separateRecord, int position, const TTransferWine& wine,
                    bool takeOut) {
  const std::string from = IOBodrelFullName(source.empty() ? BodrelFileName : source);
  const std::string to = IOBodrelFullName(target);
  const std::string tail = TagTail(target);
  if (!TargetAcceptable(target, from)) return false;

  TBodrel r = BlankBodrel;
  // A record whose RecordID equals position is used as the caller passed it, and the source is
  // then not lowered. Any other record, such as a blank one, makes the function read the position
  // itself.
  const bool readFromSource = record.RecordID != position;
  if (readFromSource)
    IOBodrelReadRecord(from, r, position);
  else
    r = record;
  const int tagged = RackCountTaggedBottles(r);
  // Part of a record with several tags is refused because nothing tells which bottles go. With 6
  // bottles and 3 tags, moving 2 is refused, while moving all 6 passes.
  if (wine.Bottles > 1 && tagged > 1 && wine.Bottles != r.Data.Qty) {
    ErrorReport(0, "Sorry, This record has multiple tags.\r\n\r\nPlease transfer wines one at a time.\r\n\r\nYou can "
                   "also transfer the entire stock at once.");
    return false;
  }
  if (wine.Bottles == 1 && tagged > 0 && wine.Tag.empty()) {
    ErrorReport(0, "Please specify the tag to transfer.");
    return false;
  }

  TBodrelTrace trace;
  LogTrace("> BodrelIO: BodrelTransfer to " + target);
  if (!SaveAndClose()) {
    LogTrace("< BodrelIO: BodrelTransfer: the source stays open");
    return false;
  }
  bool done = false;
  if (OpenTarget(to)) {
    // Only names and vintage are searched for, so the wine is found in the target whatever its
    // stock, tags or location there.
    TWineFilter f = BlankFilter;
    f.Wine.Names.Winery = r.Wine.Names.Winery;
    f.Wine.Names.Label = r.Wine.Names.Label;
    f.Wine.Names.Variety = r.Wine.Names.Variety;
    f.Wine.Vintage = f.Wine.GuideVintage = r.Wine.Vintage;
    out = BlankBodrel;
    const int p = SearchNow(to, out, f);
    if (p <= 0) {
      TBodrel add = r;
      // The record is prepared first because the tag check must see the tags it will really carry;
      // for a single bottle, preparing reduces them to one at most.
      if (PrepareNewRecord(to, add, wine, tail) && TagsFree(to, add, TagsOf(to, add, add.Data.Qty), tail)) {
        DateNewRecord(add, wine);
        if (IOBodrelAddOrMergeRecord(to, add) > 0)
          done = true;
        else
          ErrorReport(322, "Sorry, Bodrel is FULL");
      }
    } else {
      IOBodrelReadRecord(to, out, p);
      // The default is a separate record. An equal wine key joins without asking, even when
      // separateRecord is set; otherwise separateRecord skips the question. An answer that is
      // neither yes nor no leaves the target unchanged.
      int answer = mrNo;
      if (StrSameText(IOBodrelWineKey(out), IOBodrelWineKey(r)))
        answer = mrYes;
      else if (!separateRecord)
        answer = ConfirmYesNo(0, JoinQuestion(target, out), false);
      if (answer == mrYes) {
        done = JoinRecord(to, out, p, r, wine, tail);
      } else if (answer == mrNo) {
        TBodrel add = r;
        if (PrepareNewRecord(to, add, wine, tail) && TagsFree(to, add, TagsOf(to, add, add.Data.Qty), tail)) {
          DateNewRecord(add, wine);
          const std::string log = StrSlashNToCRLF(IOBodrelGetLogText(add)) + "Moved from " +
                                  IOBodrelBaseName(from) + "\r\n";
          // Adds without the merging call used when the wine was not found, since here a record
          // apart from the existing one was chosen.
          if (IOBodrelAddRecord(to, add, wine.WineryDetails, log) > 0)
            done = true;
          else
            ErrorReport(322, "Bodrel is FULL");
        }
      }
    }
  }
  LogTrace("- BodrelIO: BodrelTransfer");
  ReopenSource(from);
  // Opening the source again may have failed, and then another bodrel or none is open; the source
  // is lowered only when it is the open one.
  if (done && BodrelIsOpen && IOBodrelSameFile(from, OpenBodrelFile)) {
    if (!takeOut) {
      MainStatusText(StrFromInt(wine.Bottles) + " bottle(s)  copied to " + target);
    } else if (wine.Bottles > 0 && readFromSource) {
      LowerSource(from, target, filter, position, r, wine);
    }
  }
  LogTrace("< BodrelIO: BodrelTransfer");
  return done;
}

bool BodrelTransferOneBottle() {
  const std::string target = ChooseTarget("Transfer Wine To Bodrel");
  if (target.empty()) return false;
  bool done = false;
  {
    TMainLockScope lock(MainUpdateLock);
    TWineFilter filter;
    MainBodrelPageFilter(filter);
    TBodrel out;
    // The blank record makes BodrelTransfer read the bottle's record from the source. The number
    // of bottles comes from the page record, so the caller has to set its Qty beforehand.
    done = BodrelTransfer(target, out, std::string(), filter, BlankBodrel, false, MainBodrelRecordNo, PageWine(), true);
  }
  MainSetBodrelEditState(1);
  MainRefreshButtons();
  return done;
}

// The target's name is returned even when the transfer failed; it is empty only when no target was
// chosen. Success is reported through transferred, which may be null.
std::string BodrelMoveRecordTo(int position, bool takeOut, bool* transferred) {
  if (transferred) *transferred = false;
  const std::string target = ChooseTarget("Move Record To Bodrel");
  if (target.empty()) return target;
  bool done = false;
  {
    TMainLockScope lock(MainUpdateLock);
    // The page is loaded with the record first, because both the filter and PageWine take their
    // values from it.
    IOBodrelReadRecord(std::string(), MainBodrelRecord, position);
    MainBodrelRecordNo = position;
    MainDisplayBodrelPageRecord();
    TWineFilter filter;
    MainBodrelPageFilter(filter);
    filter.Data.CountryCode.clear();
    TBodrel out;
    done = BodrelTransfer(target, out, std::string(), filter, BlankBodrel, true, position, PageWine(), takeOut);
  }
  MainSetBodrelEditState(1);
  MainRefreshButtons();
  if (transferred) *transferred = done;
  return target;
}

// The result says whether the program goes on, not whether a copy was made: a cancelled or refused
// copy also returns true unless the program is closing.
bool BodrelCopyRecordTo(int position) {
  const std::string target = ChooseTarget("Move Record To Bodrel");
  if (target.empty()) return !ProgramClosing;
  const std::string source = IOBodrelFullName(BodrelFileName);
  TBodrel r = BlankBodrel;
  IOBodrelReadRecord(std::string(), r, position);
  if (!HasNames(r) || !TargetAcceptable(target, source)) return !ProgramClosing;
  if (!SaveAndClose()) return !ProgramClosing;
  if (OpenTarget(IOBodrelFullName(target))) {
    // The copy carries the wine without stock, so its tags and rack places are removed as well.
    r.Data.Qty = 0;
    RackClearTagsAndLocations(target, r);
    if (IOBodrelAddRecord(IOBodrelFullName(target), r, "*", "*") < 0) ErrorReport(322, "Bodrel is FULL");
  }
  if (ProgramClosing) return false;
  ReopenSource(source);
  return true;
}

void BodrelMoveRecordsTo(const std::string& target, bool allRecords) {
  const std::string source = IOBodrelFullName(BodrelFileName);
  const std::string to = IOBodrelFullName(target);
  if (!TargetAcceptable(target, source)) return;
  IOBodrelFlushPendingRecord();
  if (!IOBodrelSave(true)) return;
  UndoClear();
  CursorResetWait();
  MainBusyOn();
  if (MainPageNumber != 1) MainShowPage(MainPageToTab(1), true);

  // The records that go, each with its number in the source.
  std::vector<std::pair<int, TBodrel>> going;
  TBodrel work;
  const int count = IOBodrelRecordCount(std::string(), work);
  for (int n = 1; n <= count && !ProgramClosing; ++n) {
    TBodrel r = BlankBodrel;
    IOBodrelReadRecord(std::string(), r, n);
    if ((allRecords || r.Data.Qty == 0) && HasNames(r)) {
      LogTrace("Move record=" + IOBodrelWineName(r));
      going.emplace_back(n, r);
    }
  }
  std::vector<std::pair<int, TBodrel>> reached;
  bool full = false;
  if (!SaveAndClose()) {
    MainBusyOff();
    return;
  }
  if (OpenTarget(to)) {
    const std::string tail = TagTail(target);
    for (auto& [n, r] : going) {
      if (ProgramClosing) break;
      // A record whose tags the target uses stays in the source.
      if (!TagsFree(to, r, TagsOf(to, r, r.Data.Qty), tail)) continue;
      TBodrel add = r;
      LogTrace("Add record =" + IOBodrelWineName(add));
      MainStatusText(IOBodrelWineName(add));
      // A full target ends the loop, and the records not yet added stay in the source. Only those
      // listed in reached are deleted later.
      if (IOBodrelAddRecord(to, add, "*", "*") < 0) {
        ConfirmOKText(target + " is full and could not accept all records");
        full = true;
        break;
      }
      reached.emplace_back(n, r);
    }
  }
  MainBusyOff();
  if (ProgramClosing) return;
  ReopenSource(source);
  if (!BodrelIsOpen || !IOBodrelSameFile(source, OpenBodrelFile)) return;
  // MainRemoveZeroStock does not work from the reached list, so it is used only when every
  // gathered zero-stock record arrived. If one was held back by its tags, the records are deleted
  // one by one. For records 3 and 7, 7 goes first, since deleting 3 would shift it.
  if (allRecords || full || reached.size() != going.size()) {
    // From the highest number down, so the numbers still to go stay valid.
    for (auto it = reached.rbegin(); it != reached.rend(); ++it) IOBodrelDeleteRecord(std::string(), it->second, it->first, false);
  } else if (!reached.empty()) {
    MainRemoveZeroStock();
  }
  UndoClear();
  MainClearAllPages();
  MainRequestDisplay();
}

void BodrelMoveZeroStockWines() {
  // Moved records are deleted from the source, so permission to delete is obtained before a target
  // is even chosen.
  if (!IOBodrelRecordDeletionAllowed()) return;
  const std::string target = ChooseTarget("Transfer Wines With Zero Stock To Bodrel");
  if (!target.empty()) BodrelMoveRecordsTo(target, false);
}

void BodrelMoveAllWines() {
  if (!IOBodrelRecordDeletionAllowed()) return;
  const std::string target = ChooseTarget("Transfer All Wines to Bodrel");
  if (!target.empty()) BodrelMoveRecordsTo(target, true);
}

// ---- The Bodrel grid's pop-up commands.

namespace {

// The row the user last clicked (either button) or moved to: the pop-up
// showed its wine, so its commands act on it.
int SelectedWineRow() {
  // A row without a record behind it counts as no selection, so callers need only test for 0.
  const int row = BodrelGridRow;
  return row > 0 && BodrelGridRowRecord(row) > 0 ? row : 0;
}

// The shown record follows the selected row again, and its rows are
// brought up to date.
void RefreshSelectedRow(int row) {
  MainBodrelDisplayWineFromRow(row, std::string());
  if (MainBodrelRecordNo != 0) PagesRefreshShownRecordRow();
}

}  // namespace

void PagesMoveOneBottleClick() {
  TMainLockScope lock(MainCommandLock);
  if (!lock.First() || MainReadOnlyBodrelRefused()) return;
  const int row = SelectedWineRow();
  if (row <= 0) return;
  // The tag is read before the row is displayed again, because that display puts the row's own tag
  // in the box.
  const std::string tag = PageText("sBodrelTag");
  MainBodrelDisplayWineFromRow(row, std::string());
  // Changes only the record in memory, so that PageWine reports one bottle. The stored count is
  // lowered by the transfer itself, and RefreshSelectedRow loads the row again afterwards.
  MainBodrelRecord.Data.Qty = 1;
  {
    TMainLockScope update(MainUpdateLock);
    MainDisplayBodrelPageRecord();
    // The tag chosen before, else the one the row shows (its first).
    if (!PageTagText(tag).empty()) PageSetText("sBodrelTag", tag);
  }
  MainBodrelRecord.Data.SelectedTag = PageTagText(PageText("sBodrelTag"));
  BodrelTransferOneBottle();
  RefreshSelectedRow(row);
  UndoClear();
}

void PagesMoveAllBottlesClick() {
  TMainLockScope lock(MainCommandLock);
  if (!lock.First() || MainReadOnlyBodrelRefused()) return;
  const int row = SelectedWineRow();
  if (row <= 0) return;
  MainBodrelDisplayWineFromRow(row, std::string());
  BodrelMoveRecordTo(MainBodrelRecordNo, true);
  MainBodrelShowRecordNo(BodrelGridRowRecord(row));
  RefreshSelectedRow(row);
  UndoClear();
}

std::string MainMoveOrCopyRecord(bool move) {
  TMainLockScope lock(MainCommandLock);
  if (!lock.First()) return std::string();
  const int row = SelectedWineRow();
  // These refusals come before MainBusyOn, so each return from here leaves the busy state
  // balanced.
  if (row <= 0) return std::string();
  // The whole record goes: the deletion password first.
  if (move && (MainReadOnlyBodrelRefused() || !IOBodrelRecordDeletionAllowed())) return std::string();
  MainBusyOn();
  MainBodrelDisplayWineFromRow(row, std::string());
  const int n = MainBodrelRecordNo;
  // The wine is copied before the transfer, which changes the page record. The copy names the
  // record to delete and gives the bottle count for the closing message.
  const TBodrel wine = MainBodrelRecord;
  bool done = false;
  const std::string target = BodrelMoveRecordTo(n, move, &done);
  if (!target.empty()) {
    RefreshSelectedRow(row);
    // The transfer has already taken the bottles out of the source; the record itself is removed
    // only when the target accepted it, so a failed move keeps it.
    if (move && done) {
      IOBodrelDeleteRecord(std::string(), wine, n, true);
      MainWineLogShow("=== Record Moved ===");
    }
    UndoClear();
    IOBodrelFlushPendingRecord();
    MainSetBodrelEditState(0);
    if (!move && done)
      ConfirmMsgText(StrFromInt(wine.Data.Qty) + " bottle(s) of " + IOBodrelWineName(wine) +
                     " (plus their Tag and Rack information)" + " copied to " + target);
  }
  MainBusyOff();
  return target;
}

void PagesCopyRecordClick() { MainMoveOrCopyRecord(false); }
void PagesMoveRecordClick() { MainMoveOrCopyRecord(true); }

}  // namespace drovel
