// The user's extra winery details: one line per winery and country, shared
// by every bodrel through "Wineries.csv" in the Wineries folder and written
// into each saved bodrel.
#include <unistd.h>

#include <unordered_set>

#include "bodrel/BodrelIO.h"
#include "common/Clock.h"
#include "common/Countries.h"
#include "common/Csv.h"
#include "common/Dates.h"
#include "common/DoConfirm.h"
#include "common/FileResult.h"
#include "common/LineCodec.h"
#include "common/ListFile.h"
#include "common/Logger.h"
#include "common/Main.h"
#include "common/PosixFile.h"
#include "common/SafeCopy.h"
#include "common/SettingsBodrel.h"
#include "common/TextFiles.h"
#include "common/Usefull.h"
#include "common/Utils.h"

namespace drovel {

namespace {

const std::string SharedName = "Wineries.csv";
const std::string LocalName = "Local_Winery.csv";
// Far above what a user types about the wineries of a lifetime; a longer
// file is damage and is read only up to there.
constexpr size_t SharedLineLimit = 100000;
constexpr size_t SharedByteLimit = size_t(64) << 20;

std::string WithSlash(const std::string& folder) {
  return folder.empty() || folder.back() == '/' ? folder : folder + "/";
}

std::string Key(const std::string& line) { return StrCsvGetItem(0, line); }

// Keys compare as the list search compares them: ASCII letters folded.
std::string FoldedKey(std::string key) {
  for (char& c : key) {
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  }
  return key;
}

// Whether a key read from the shared file names a winery already held, in
// any of the forms the index lookup tries.
bool KnownKey(const std::unordered_set<std::string>& known, const std::string& key) {
  for (const std::string& form : {key, StrDecodeLine(key), StrEncodeLine(key)}) {
    if (known.count(FoldedKey(form)) || known.count(FoldedKey(StrCsvGetItem(0, form)))) return true;
  }
  return false;
}

bool BlankDetails(const std::string& line) { return StrTrim(StrDecodeLine(StrCsvGetItem(1, line))).empty(); }

// A line of another writer with raw bytes outside the printable range, in
// the stored form that the writer gives such bytes.
std::string StoredForm(const std::string& line) {
  std::string out;
  for (const char c : line) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u >= 32 && u < 128) {
      out.push_back(c);
    } else {
      out += "&#" + std::string(u < 100 ? "0" : "") + std::string(u < 10 ? "0" : "") + std::to_string(u) + ";";
    }
  }
  return out;
}

// The shared file's lines; false when it could not be read whole.
bool LoadShared(const std::string& file, TStrList& lines) {
  const int fd = PosixOpenRegular(file);
  if (fd < 0) {
    LogTrace("Cannot read " + file + ": " + IOErrorText(errno));
    return false;
  }
  ::close(fd);
  std::string name;
  TListIn section{&name, &lines, SharedLineLimit};
  section.LineLimit = BodrelLineLimit;
  section.ByteLimit = SharedByteLimit;
  TListLoadReport report;
  StrListLoad(file, {section}, nullptr, nullptr, false, false, false, nullptr, &report);
  return !name.empty() && !report.Overflow && !report.TooLong;
}

}  // namespace

std::string IOBodrelWineriesFile() { return WithSlash(WineriesFolder) + SharedName; }

std::string IOBodrelWineryDetailsKey(const TBodrel& record) {
  if (record.Wine.Names.Winery.empty()) return std::string();
  return IniValidCountryCode(record.Wine.Names.Region) + " " + record.Wine.Names.Winery;
}

int IOBodrelWineryDetailsIndex(const std::string& key) {
  if (key.empty()) return -1;
  TBodrelLock lock(BodrelMutex);
  int n = StrCsvListFind(key, WineryDetailsLines);
  if (n < 0) n = StrCsvListFind(StrDecodeLine(key), WineryDetailsLines);
  // Keys made from a record hold its bytes; the lines hold the stored form.
  if (n < 0) n = StrCsvListFind(StrEncodeLine(key), WineryDetailsLines);
  return n;
}

std::string IOBodrelGetWineryDetails(const std::string&, const TBodrel& record) {
  TBodrelLock lock(BodrelMutex);
  const int n = IOBodrelWineryDetailsIndex(IOBodrelWineryDetailsKey(record));
  return n < 0 ? std::string() : StrCsvGetItem(1, WineryDetailsLines[size_t(n)]);
}

void IOBodrelSetWineryDetails(const std::string&, const TBodrel& record, const std::string& details,
                              bool deleteBlank) {
  const std::string key = IOBodrelWineryDetailsKey(record);
  if (key.empty()) return;
  TBodrelLock lock(BodrelMutex);
  const std::string line = StrEncodeLine(StrListToCsv({key, details}));
  const bool blank = StrTrim(details).empty();
  const int n = IOBodrelWineryDetailsIndex(key);
  if (n < 0) {
    if (blank) return;
    WineryDetailsLines.push_back(line);
  } else if (blank && deleteBlank) {
    WineryDetailsLines.erase(WineryDetailsLines.begin() + n);
  } else if (WineryDetailsLines[size_t(n)] != line) {
    WineryDetailsLines[size_t(n)] = line;
  } else {
    return;
  }
  WineryDetailsChanged = true;
  IOBodrelSaveWineries();
}

void IOBodrelReadWineries() {
  MainStatusText("Please wait... Reading Winery Information");
  bool readOnly = false;
  {
    TBodrelLock lock(BodrelMutex);
    LogTrace("Reading Winery.csv - OldCount=" + std::to_string(WineryDetailsLines.size()));
    WineriesReadOnly = false;
    const std::string shared = IOBodrelWineriesFile();
    if (FileExists(shared)) {
      TStrList loaded;
      WineriesReadOnly = !LoadShared(shared, loaded);
      // A set of the keys held: a search of the list per line read made a
      // long file slow to read.
      std::unordered_set<std::string> known;
      for (const std::string& line : WineryDetailsLines) known.insert(FoldedKey(Key(line)));
      for (std::string& line : loaded) {
        line = StoredForm(line);
        const std::string key = Key(line);
        if (StrTrim(key).empty() || KnownKey(known, key)) continue;
        known.insert(FoldedKey(key));
        WineryDetailsLines.push_back(std::move(line));
      }
    }
    LogTrace("Read Winery.csv - NewCount=" + std::to_string(WineryDetailsLines.size()));
    readOnly = WineriesReadOnly;
  }
  if (readOnly) {
    LogTrace("Winery.csv set to Read-Only");
    ConfirmOK(0, "Unable to read Winery datafile\r\n\r\n Restart The Droveled Bodrel if you need to make changes "
                 "in the \"Winery\" tab");
  }
  MainStatusText(std::string());
}

void IOBodrelSaveWineries() {
  TBodrelLock lock(BodrelMutex);
  // Every line, the last included: no blank entry survives a save.
  const size_t before = WineryDetailsLines.size();
  std::erase_if(WineryDetailsLines, BlankDetails);
  if (WineryDetailsLines.size() != before) WineryDetailsChanged = true;
  if (!WineryDetailsChanged || WineriesReadOnly) return;

  const std::string shared = IOBodrelWineriesFile();
  LogTrace("Backup Winery info");
  if (BackupDirectory.empty()) BackupDirectory = DefaultBackupFolder;
  if (FileExists(shared)) {
    const std::string backup =
        WithSlash(BackupDirectory) + "Backup " + StrFromDate(DateToday()) + " of " + SharedName;
    UtilForceFolder(BackupDirectory);
    IOBodrelCopyfile(shared, backup, false);
  }
  LogTrace("Save local");
  const std::string local = WithSlash(TempFolder) + LocalName;
  if (StrListSaveToFile(local, WineryDetailsSectionName, WineryDetailsLines)) {
    LogTrace("Copy local to external wineries");
    UtilForceFolder(WineriesFolder);
    if (IOBodrelCopyfile(local, shared, false).empty()) {
      // Still changed: the next save tries again.
      LogTrace("Cannot write " + shared + ": " + IOErrorText(IOLastResult));
      return;
    }
  } else {
    // An older working copy must not go onto the shared file.
    LogTrace("Cannot write " + local + ": " + IOErrorText(IOLastResult));
    return;
  }
  WineryDetailsChanged = false;
}

}  // namespace drovel
