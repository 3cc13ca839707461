// The tag search across bodrels: the list of other bodrels, their tag-list
// caches, and opening one of them for a take-out.
#include "bodrel/BodrelCipher.h"
#include "bodrel/BodrelFiles.h"
#include "bodrel/BodrelIO.h"
#include "bodrel/BodrelSave.h"
#include "bodrel/RecordHelpers.h"
#include "common/Csv.h"
#include "common/ListFile.h"
#include "common/Logger.h"
#include "common/SettingsBodrel.h"
#include "common/SettingsProgram.h"
#include "common/TextFiles.h"
#include "common/Usefull.h"
#include "common/Utils.h"
#include "mainwindow/DoMain.h"
#include "mainwindow/MainView.h"
#include "racks/DoScan.h"
#include "racks/DoTag.h"

namespace drovel {

namespace {

// An empty name stands for the open bodrel, so it gives true without a look at BodrelIsOpen. Any
// other name is completed to a full name before the two files are compared.
bool IsOpenBodrel(const std::string& file) {
  return file.empty() || (BodrelIsOpen && IOBodrelSameFile(IOBodrelFullName(file), OpenBodrelFile));
}

// A tag matches as written or with the leading zeros dropped on both sides, so "12" finds a listed
// "0012". An empty line never counts as a match.
bool ListsTag(const TStrList& tags, const std::string& tag) {
  const std::string bare = StrStripLeadingZeros(tag);
  for (const std::string& line : tags) {
    if (line.empty()) continue;
    if (StrSameText(line, tag) || StrSameText(StrStripLeadingZeros(line), bare)) return true;
  }
  return false;
}

// Another bodrel may be read and changed by a scan without a question: no
// access password, or its password given in this run, and no read-only
// password.
bool MayScanOther(const std::string& full) {
  if (full.empty() || !FileExists(full)) return false;
  const std::string passwords = IOBodrelReadHeaderPasswords(full);
  // The error value is tested before the text is split, as it is no list of passwords.
  if (passwords == HeaderPasswordError) return false;
  // Item 0 is the read-only password, item 1 the access password. With the first one set the
  // bodrel is refused, even if its access password was given.
  if (!StrCsvGetItem(0, passwords).empty()) {
    LogTrace("Scan: " + full + " is read-only, skipped");
    return false;
  }
  if (!IOBodrelAccessUnlocked(StrCsvGetItem(1, passwords))) {
    LogTrace("Scan: the access password of " + full + " was not given, skipped");
    return false;
  }
  return true;
}

}  // namespace

// The result has four entries in the order of the setting. Blank ones stay in place as empty
// strings, so callers have to skip them.
TStrList ScanMultiEntries() {
  TStrList entries(4);
  for (int i = 0; i < 4; ++i) entries[size_t(i)] = StrTrim(StrCsvGetItem(i, MultiBodrels));
  return entries;
}

bool ScanMultiEnabled() {
  if (MultiBodrelEnabled != "Y") return false;
  for (const std::string& entry : ScanMultiEntries()) {
    if (!entry.empty()) return true;
  }
  return false;
}

// True means that the bodrel may hold the tag and is worth opening, not that the tag is there.
// FindTagEverywhere searches the bodrel itself afterwards.
bool DoScanTagInBodrel(const std::string& file, const std::string& tag, bool onlyCached) {
  const bool open = IsOpenBodrel(file);
  if (!open && !MayScanOther(IOBodrelFullName(file))) return false;
  const std::string cache = IOBodrelTagListFileName(file);
  TStrList tags;
  if (!cache.empty() && FileIsPlain(cache)) {
    StrListLoadSingle(cache, tags);
  } else if (onlyCached) {
    // No list is at hand and none may be built here. False would drop a bodrel that may hold the
    // tag.
    return true;
  } else if (open) {
    DoTagRebuildTagList(std::string());
    tags = BodrelTagList;
  } else {
    bool readable = false;
    tags = DoTagRebuildTagListOf(file, readable);
    if (!readable) return false;
  }
  return ListsTag(tags, tag);
}

// After true the other bodrel is the open one, and the caller has to go back with
// ScanRestoreBodrel. The first two refusals leave the open bodrel as it was; the later ones try to
// reopen it.
bool ScanOpenOtherBodrel(const std::string& file) {
  const std::string full = IOBodrelFullName(file);
  if (IsOpenBodrel(file) || !MayScanOther(full)) return false;
  const std::string before = OpenBodrelFile;
  // Its changes are written before the bodrel is closed for another.
  IOBodrelSave(false);
  if (!IOBodrelOpenForSearch(full)) {
    ScanRestoreBodrel(before);
    return false;
  }
  // MayScanOther looked only at the header's passwords; this asks about the bodrel as it is now
  // open, since a take-out has to write.
  if (IOBodrelIsReadOnly()) {
    LogTrace("Scan: " + full + " is read-only, skipped");
    ScanRestoreBodrel(before);
    return false;
  }
  BodrelFileName = OpenBodrelFile;
  IOBodrelShowBodrelName();
  return true;
}

// Does nothing when the file is already open, so callers can use it after every search, whether or
// not that search changed bodrels.
void ScanRestoreBodrel(const std::string& file) {
  if (file.empty() || (BodrelIsOpen && IOBodrelSameFile(file, OpenBodrelFile))) return;
  IOBodrelSave(false);
  TBodrel work;
  if (IOBodrelEnsureOpen(file, work, false)) {
    BodrelFileName = OpenBodrelFile;
  } else {
    LogTrace("Scan: " + file + " could not be opened again");
  }
  IOBodrelShowBodrelName();
}

void DoScanMultiDeleteTagCaches() {
  const std::string own = IOBodrelTagListFileName(std::string());
  if (!own.empty()) FileDeleteIfExists(own);
  for (const std::string& entry : ScanMultiEntries()) {
    if (entry.empty()) continue;
    const std::string cache = IOBodrelTagListFileName(entry);
    if (!cache.empty()) FileDeleteIfExists(cache);
  }
}

TScanMultiValues DoScanMultiRead() {
  TScanMultiValues values;
  values.Enabled = MultiBodrelEnabled == "Y";
  values.Files = ScanMultiEntries();
  return values;
}

// Items 0 to 3 are all written: with two names given, items 2 and 3 become empty.
void DoScanMultiStore(const TScanMultiValues& values) {
  std::string text = MultiBodrels;
  for (int i = 0; i < 4; ++i) {
    const std::string file = size_t(i) < values.Files.size() ? StrTrim(values.Files[size_t(i)]) : std::string();
    text = StrCsvSetItem(file, i, text);
  }
  MultiBodrels = text;
  MultiBodrelEnabled = values.Enabled ? "Y" : "N";
}

// A cancelled or unusable choice returns the current name, so the caller can store the result
// without a test.
std::string DoScanMultiBrowse(const std::string& current) {
  TMainFileDialog dialog;
  dialog.Title = "Search wines from Bodrel ...";
  dialog.Folder = BodrelsFolder;
  dialog.DefaultExt = "bxt";
  dialog.Filter = "Bodrel (*.bxt)|*.bxt";
  dialog.FileName = AlternateBodrel;
  const TMainFileChoice choice = MainFileDialog(dialog);
  if (choice.File.empty() || choice.Unstorable || !FileExists(choice.File)) return current;
  return choice.File;
}

}  // namespace drovel
