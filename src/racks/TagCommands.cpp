/*
 * Numbers bottles and records in bulk and opens the tags and racks dialog for the record the user
 * is working on. Both numberings walk the records from 1 to the count, leave positive numbers
 * alone and write back only records they changed. The tag numbering shares TagNext and
 * BodrelTagList with the dialog, which also calls TagStartNumber so that both shape a starting tag
 * alike. The Tags button first settles unsaved record changes, then passes the shown record or the
 * Add Wine record to TagEditTags, depending on the page.
 */
#include "racks/TagCommands.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <set>

#include "common/Csv.h"
#include "common/DoConfirm.h"
#include "common/FieldNames.h"
#include "common/Logger.h"
#include "common/Main.h"
#include "common/Neighbours.h"
#include "common/SettingsRacks.h"
#include "common/Usefull.h"
#include "bodrel/BodrelFields.h"
#include "bodrel/BodrelIO.h"
#include "bodrel/RackBottleLists.h"
#include "bodrel/RecordChanges.h"
#include "mainwindow/DoMain.h"
#include "pages/PagesDisplay.h"
#include "pages/PagesStandins.h"
#include "pages/RecordServices.h"
#include "racks/DoTag.h"
#include "racks/TagDialog.h"

namespace drovel {

namespace {

const std::string NoFile;
bool TagsButtonRunning = false;
bool ShownRecordDialogRunning = false;

bool TagUsed(const std::string& tag) {
  // Entry 0 is not compared; tags are looked for from index 1 on.
  for (size_t i = 1; i < BodrelTagList.size(); ++i)
    if (StrSameText(BodrelTagList[i], tag)) return true;
  return false;
}

}  // namespace

std::string TagStartNumber(const std::string& start) {
  if (start == "------") return start;
  // For "ab123" the last four characters "b123" give the digits 123, so the tag is "a" plus "0123"
  // before proper-casing. Without digits among those four no number is added, and a tag that ends
  // up empty is replaced by RackNextTagNumber of an empty string.
  const size_t cut = start.size() > 4 ? start.size() - 4 : 0;
  std::string digits;
  for (char ch : start.substr(cut))
    if (std::isdigit(static_cast<unsigned char>(ch))) digits += ch;
  std::string number;
  if (!digits.empty()) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d", StrToIntClamped(digits));
    number = buf;
  }
  const std::string tag = StrProperCase(StrTrim(start.substr(0, cut) + number));
  return tag.empty() ? RackNextTagNumber(std::string()) : tag;
}

std::string TagPickField(const std::string& current, const std::string& list, const std::string& caption) {
  return TagView.PickField ? TagView.PickField(current, list, caption, false) : current;
}

std::string TagPickRackName(const std::string& current, const std::string& caption) {
  DoTagLoadRackDefinitions();
  const std::string name =
      TagView.PickField ? TagView.PickField(current, StrListToCsv(TagRackNames), caption, true) : current;
  return StrProperCase(StrTrim(name));
}

void TagSaveChangedRecord(TBodrel& record, int n) {
  if (n <= 0 || IOBodrelIsReadOnly()) return;
  MainSaveChangedRecord(NoFile, record, n);
}

void TagAllocateTagToEveryBottle() {
  if (MainReadOnlyBodrelRefused()) return;
  const std::string answer = ConfirmInputBox("Allocate a tag number to every bottle", "Starting Tag Number", TagNext);
  TagNext = answer;
  MainBusyOn();
  DoTagRebuildTagList(NoFile);
  std::string tag = TagStartNumber(StrTrim(answer));
  if (tag == "------") {
    MainBusyOff();
    ErrorReport(0, "No tags left to assign - go to Tag and Racks Setup and set \"Next Tag Number\"");
    return;
  }
  TBodrel work;
  const int count = IOBodrelRecordCount(NoFile, work);
  bool stopped = false;
  // Skips numbers in use; false when the numbers ran out.
  const auto advance = [&]() {
    std::string next = RackNextTagNumber(tag);
    // A successor equal to the tag before it counts as exhausted, just like "------". The check
    // also ends the loop when the number no longer moves.
    while (next != tag && next != "------" && TagUsed(next)) {
      tag = next;
      next = RackNextTagNumber(tag);
    }
    if (next == tag || next == "------") return false;
    tag = next;
    return true;
  };
  if (TagUsed(tag) && !advance()) stopped = true;
  for (int n = 1; n <= count && !stopped; ++n) {
    TBodrel record;
    if (!IOBodrelReadRecord(NoFile, record, n)) break;
    bool given = false;
    for (int i = 0; i < record.Data.Qty && !stopped; ++i) {
      if (StrToIntClamped(IOBodrelGetField(NoFile, std::as_const(record), fid::TagN, i)) > 0) continue;
      IOBodrelSetField(NoFile, record, fid::TagN, tag, i);
      // Added at once, so that advance() treats this tag as used while the remaining bottles are
      // numbered.
      BodrelTagList.push_back(tag);
      given = true;
      // The tag just given stays valid even when it has no successor. Setting stopped ends both
      // loops, but the record is still written below because given is true.
      if (!advance()) stopped = true;
    }
    if (given) IOBodrelWriteRecord(NoFile, record, n, false);
  }
  TagNext = stopped ? std::string("------") : tag;
  DoTagLoadTagList(NoFile);
  MainBusyOff();
  if (stopped) ErrorReport(0, "No tags left to assign - go to Tag and Racks Setup and set \"Next Tag Number\"");
}

void MainAllocateSkus(int start) {
  if (MainReadOnlyBodrelRefused()) return;
  IOBodrelClipboardEnd();
  MainBusyOn();
  TBodrel work;
  const int count = IOBodrelRecordCount(NoFile, work);
  // The first pass only collects: the SKUs in use, so that none is given twice, and the highest
  // one, from which the offer is made.
  std::set<int> used;
  int highest = 0;
  for (int n = 1; n <= count; ++n) {
    TBodrel record;
    if (!IOBodrelReadRecord(NoFile, record, n)) break;
    const int sku = StrToIntClamped(StrTrim(IOBodrelGetField(NoFile, std::as_const(record), fid::SKU)));
    if (sku > 0) used.insert(sku);
    highest = std::max(highest, sku);
  }
  MainBusyOff();
  const bool asked = start <= 0;
  if (asked) {
    // Offers start at 1001: a highest SKU of 0 or 999 offers 1001, and 1500 offers 1501.
    const std::string offer = std::to_string(highest < 1000 ? 1001 : highest + 1);
    start = StrToIntClamped(StrTrim(ConfirmInputBox("Allocate an SKU to every record", "Starting SKU Number", offer)));
  }
  if (start <= 0) {
    ConfirmMsgText("The Minimum SKU is 1");
    return;
  }
  MainBusyOn();
  int next = start;
  for (int n = 1; n <= count; ++n) {
    TBodrel record;
    if (!IOBodrelReadRecord(NoFile, record, n)) break;
    if (StrToIntClamped(StrTrim(IOBodrelGetField(NoFile, std::as_const(record), fid::SKU))) > 0) continue;
    while (used.count(next) != 0) ++next;
    IOBodrelSetField(NoFile, record, fid::SKU, std::to_string(next), 0);
    // This insert is also what moves the counter on, because the search for the next record steps
    // past every number in the set.
    used.insert(next);
    IOBodrelWriteRecord(NoFile, record, n, false);
  }
  MainClearAll();
  MainBusyOff();
  if (asked) ConfirmMsg(74, "A unique SKU has been allocated to every record.");
}

void MainTagsDialogForShownRecord() {
  if (ShownRecordDialogRunning) return;
  ShownRecordDialogRunning = true;
  // The dialog works on a copy. When it is cancelled the copy is unchanged, so putting it back
  // below restores the record as it was.
  TBodrel work = MainBodrelRecord;
  TBodrel counter;
  const int before = IOBodrelRecordCount(NoFile, counter);
  const bool ok =
      TagEditTags(NoFile, work, MainBodrelRecordNo, 0, 2, 3, 0, "Modified record will be saved when you press OK", 0);
  LogTrace("Main: Back from Wizard");
  if (ok)
    MainBodrelFillTagList(work);
  else
    MainClearAllPages();
  // A different record count means that the number may no longer belong to this record, so the
  // copy is put back and shown only when the count has stayed the same.
  if (IOBodrelRecordCount(NoFile, counter) == before && MainBodrelRecordNo > 0) {
    MainBodrelRecord = work;
    MainBodrelShowRecordNo(MainBodrelRecordNo);
    MainSetBodrelEditState(1);
  }
  LogTrace("Main: Wizard post processing complete");
  ShownRecordDialogRunning = false;
}

// Edits the Add Wine record in place, with no record number, in mode 2 and with one bottle counted
// as added.
void MainTagsDialogForAddWineRecord() { TagEditTags(NoFile, MainAddWineRecord, 0, 0, 2, 1, 0, std::string(), 0); }

void TagSpeedButtonTagsClick() {
  if (TagsButtonRunning) return;
  if (!MainConfirmSaveBodrelChanges("Select Tags And Racks")) return;
  // Set only after the confirmation, so that a refused save leaves the button usable. It has to be
  // cleared at the end on either page.
  TagsButtonRunning = true;
  LogTrace("> Clearall: Get Tag list");
  if (BodrelIsOpen && MainPageNumber != 1) MainShowPageIndex(MainPageToTab(1));
  {
    TMainLockScope lock(MainCommandLock);
    if (lock.First()) {
      MainLockReset(MainUpdateLock);
      if (MainPageNumber == 1) {
        LogTrace("> DoMainSpeedButtonTagsClick");
        MainTagsDialogForShownRecord();
        LogTrace("< DoMainSpeedButtonTagsClick");
      } else {
        MainTagsDialogForAddWineRecord();
      }
    }
  }
  TagsButtonRunning = false;
}

}  // namespace drovel
