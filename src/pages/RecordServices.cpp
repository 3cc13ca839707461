/*
 * Writes changed bodrel records back and ties label pictures to wines. Both the save and the
 * picture link read the stored record again and compare vintage and names before writing, because
 * a record number may by then stand for another wine. Each write hands over the record as it was
 * read beside the changed one, and the rule event fires after it. The two picture commands test
 * the file's leading bytes as well as its extension before they store or copy anything.
 */
#include "pages/RecordServices.h"

#include "bodrel/BodrelIO.h"
#include "bodrel/RecordChanges.h"
#include "bodrel/RecordHelpers.h"
#include "bodrel/Undo.h"
#include "common/DoConfirm.h"
#include "common/Init.h"
#include "common/Logger.h"
#include "common/Main.h"
#include "common/ReportsSlots.h"
#include "common/RulesSlots.h"
#include "common/SettingsReference.h"
#include "common/TextFiles.h"
#include "common/Usefull.h"
#include "common/Utils.h"
#include "guide/RefDetails.h"
#include "mainwindow/DoMain.h"
#include "pages/PagesDisplay.h"
#include "pages/PagesFields.h"
#include "pages/PagesStandins.h"
#include "pages/RecordCommands.h"

namespace drovel {

namespace {

const char* const SelectFirst = "Please select a wine before you drop the image";

// The region is not compared, so two records that differ in region alone count as the same wine
// here; FindByNames does compare it.
bool SameWineName(const TBodrel& a, const TBodrel& b) {
  return a.Wine.Vintage == b.Wine.Vintage && StrSameText(a.Wine.Names.Winery, b.Wine.Names.Winery) &&
         StrSameText(a.Wine.Names.Label, b.Wine.Names.Label) && StrSameText(a.Wine.Names.Variety, b.Wine.Names.Variety);
}

// The first record of the wine's vintage, names and region; 0 when none.
int FindByNames(const std::string& file, const TBodrel& wine) {
  TWineFilter filter = BlankFilter;
  filter.Wine.Names = {wine.Wine.Names.Winery, wine.Wine.Names.Label, wine.Wine.Names.Variety, std::string()};
  filter.Wine.Vintage = filter.Wine.GuideVintage = wine.Wine.Vintage;
  TBodrel found = BlankBodrel;
  TDisplayHeldBack held;
  for (int start = 0;;) {
    const int n = CallUpOr(RulesSlots.IOBodrelSearch, 0, file, found, TSearchCallback(), filter, start, 0, 0,
                           SearchSourceBodrel);
    // Each search resumes after the last hit, so a number that does not advance means there are no
    // more. With hits at 4 and 9 and the region matching only at 9, start goes from 0 to 4 and the
    // second pass returns 9.
    if (n <= start) return 0;
    if (StrSameText(StrTrim(found.Wine.Names.Region), StrTrim(wine.Wine.Names.Region))) return n;
    start = n;
  }
}

// Expects the extension in lower case with its dot. A file shorter than the signature simply fails
// the comparison, and an unlisted extension is refused.
bool HasSignature(const std::string& bytes, const std::string& ext) {
  auto starts = [&](const std::string& head) { return bytes.compare(0, head.size(), head) == 0; };
  if (ext == ".jpg" || ext == ".jpeg") return starts("\xFF\xD8\xFF");
  if (ext == ".png") return starts("\x89PNG\r\n\x1A\n");
  if (ext == ".gif") return starts("GIF87a") || starts("GIF89a");
  if (ext == ".bmp") return starts("BM") && bytes.size() > 26;
  return false;
}

}  // namespace

TDisplayHeldBack::TDisplayHeldBack() : pending_(MainDisplayPending) { MainDisplayPending = false; }
// The flag is combined, not overwritten, so a display requested while the search ran stays pending
// even if none was pending before.
TDisplayHeldBack::~TDisplayHeldBack() { MainDisplayPending = MainDisplayPending || pending_; }

bool PagesPictureReadable(const std::string& picture) {
  std::string bytes;
  if (!FileIsPlain(picture) || !FileReadBytes(picture, bytes)) return false;
  return HasSignature(bytes, StrLowerCase(FileNameExt(picture)));
}

bool MainSaveChangedRecord(const std::string& file, TBodrel& record, int n) {
  TBodrel stored = BlankBodrel;
  if (n > 0) IOBodrelReadRecord(file, stored, n);
  // The given number is trusted only while its record still has the same vintage and names;
  // otherwise the wine is searched, and n becomes the number used from here on.
  if (n <= 0 || !SameWineName(stored, record)) {
    n = FindByNames(file, record);
    if (n > 0) IOBodrelReadRecord(file, stored, n);
  }
  if (n <= 0) {
    LogTrace("MainSaveChangedRecord: no record of " + IOBodrelWineName(record));
    return false;
  }
  UndoRegisterSave(file, record, n);
  IOBodrelSetModifiedToday(record);
  record.RecordID = int16_t(n);
  const std::string details = IOBodrelGetWineryDetails(file, stored);
  // Compares the stored count with the new one. From 6 to 5 the log argument is "*" and the event
  // "Droveled"; with 5 and 5 the stored log text is passed on and the event is "Modified".
  const int before = stored.Data.Qty, after = record.Data.Qty;
  const std::string log = after != before ? std::string("*") : IOBodrelGetLogText(stored);
  MainLastRackRecord = n;
  IOBodrelModifyRecord(file, record, n, stored, details, log, false);
  PagesFireRules(after < before ? "Droveled" : after > before ? "Added" : "Modified", n);
  return true;
}

// UndoClear runs first, even when the link is then refused, and again after the write.
bool PagesStoreLabelLink(int n, const std::string& picture, const std::string& event) {
  UndoClear();
  TBodrel r = BlankBodrel;
  // Only the wine the page read: never another that now holds its number.
  if (n <= 0 || !IOBodrelReadRecord(std::string(), r, n) ||
      (MainBodrelReadNo == n && !SameWineName(r, MainBodrelReadCopy)))
    return false;
  const TBodrel expected = r;
  r.Data.Image = picture;
  IOBodrelSetModifiedToday(r);
  IOBodrelModifyRecord(std::string(), r, n, expected, RefWineryDetailsText(r, false), "*", false);
  UndoClear();
  // The page's own copy takes the picture too, so that it agrees with the record just stored.
  MainBodrelRecord.Data.Image = picture;
  PagesFireRules(event, n);
  MainSetBodrelEditState(1);
  MainRefreshButtons();
  return true;
}

bool PagesIsPictureName(const std::string& file) {
  const std::string ext = StrLowerCase(FileNameExt(file));
  return ext == ".bmp" || ext == ".gif" || ext == ".jpeg" || ext == ".jpg" || ext == ".png";
}

void MainLinkLabelImage(const std::string& picture) {
  if (!MainBodrelPageHasWine()) {
    ConfirmMsgText(SelectFirst);
    return;
  }
  if (!PagesIsPictureName(picture) || !PagesPictureReadable(picture)) {
    ConfirmMsgText("You can drop BMP, GIF, JPEG or PNG image files");
    return;
  }
  if (MainReadOnlyBodrelRefused()) return;
  if (!PagesStoreLabelLink(MainBodrelRecordNo, picture, "Linked to a label")) {
    ConfirmMsgText(SelectFirst);
    return;
  }
  // Set only after the link is stored, so a refusal leaves the shown picture alone. Slot 1 serves
  // this page; MainDropLabelImage fills slot 2.
  MainPagePictureFile[1] = picture;
  MainLabelPicturePath = picture;
}

void MainDropLabelImage(const std::string& picture) {
  const TWineStrings& names = MainAddWineRecord.Wine.Names;
  if (names.Winery.empty() && names.Label.empty() && names.Variety.empty()) {
    ConfirmMsgText(SelectFirst);
    return;
  }
  const std::string ext = StrUpperCase(FileNameExt(picture));
  if ((ext != ".JPG" && ext != ".JPEG") || !PagesPictureReadable(picture)) {
    ConfirmMsgText("You can only drop JPEG image files");
    return;
  }
  TWineFilter filter;
  MainAddWinePageFilterBasic(filter);
  TBodrel found = BlankBodrel;
  if (CallUpOr(RulesSlots.IOBodrelSearch, 0, std::string(), found, TSearchCallback(), filter, 0, 0, 0,
               SearchSourceGuide) > 0) {
    // The file name is built from the record found in the guide, not from the names typed on the
    // page. An existing label is never overwritten; the user has to delete it first.
    const std::string target = PagesPictureFile(UserCountry, found);
    if (FileExists(target)) {
      ConfirmMsgText(target + " already exists. Delete old file before dropping a new label image");
    } else if (!UtilFileCopy(picture, target)) {
      ConfirmError("The picture could not be copied to " + target);
    } else {
      MainPagePictureFile[2] = target;
      MainLabelPicturePath = target;
    }
  }
  UndoClear();
}

void MainBodrelSummaryTemplate(std::string& definition) {
  CallUp(ReportsSlots.DoReportListReportDefinition, "Bodrel Summary", definition);
}

}  // namespace drovel
