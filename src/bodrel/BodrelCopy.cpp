#include "bodrel/BodrelCopy.h"

#include <sys/stat.h>

#include <map>
#include <mutex>

#include "bodrel/BodrelIO.h"
#include "common/Csv.h"
#include "common/ListFile.h"
#include "common/Logger.h"
#include "common/SystemPath.h"
#include "common/TextFiles.h"
#include "common/Usefull.h"
#include "common/Utils.h"

namespace drovel {

namespace {

// What tells a changed file: a safe write puts a new file in its place,
// a write in place changes its size or its time of change.
struct TFileStamp {
  long long Node = -1, Size = -1, Seconds = 0, Nanoseconds = 0;
  bool operator==(const TFileStamp&) const = default;
};

TFileStamp StampOf(const std::string& file) {
  struct stat info {};
  if (::stat(PathToSystemBytes(file).c_str(), &info) != 0) return {};
  return {static_cast<long long>(info.st_ino), static_cast<long long>(info.st_size),
          static_cast<long long>(info.st_mtim.tv_sec), static_cast<long long>(info.st_mtim.tv_nsec)};
}

struct TKept {
  TFileStamp Stamp;
  std::shared_ptr<const TBodrelCopy> Copy;
};

std::mutex CopiesMutex;
// By canonical path; a handful of files at most (the alternate bodrel, a
// rule's target).
std::map<std::string, TKept> Copies;

std::shared_ptr<const TBodrelCopy> Refuse(const std::string& file, const std::string& why) {
  LogTrace("Bodrel copy: " + file + ": " + why);
  return nullptr;
}

std::shared_ptr<const TBodrelCopy> ReadCopy(const std::string& full) {
  std::string first;
  if (!IOBodrelReadFirstLine(full, first)) return Refuse(full, "cannot be read");
  const TBodrelHeader header = IOBodrelParseHeaderLine(first);
  if (first.empty() || StrUpperCase(header.Magic) != StrUpperCase(BodrelMagic)) return Refuse(full, "not a bodrel file");
  if (!IOBodrelSearchAccessGiven(full, header.Passwords)) return Refuse(full, "access password not given");
  const std::string accessHash = StrCsvGetItem(1, header.Passwords);

  auto copy = std::make_shared<TBodrelCopy>();
  copy->File = full;
  std::string name;
  TListLoadReport report;
  try {
    // Read on the window's thread as the user types: bounded as an open
    // reads, and the window served while it lasts.
    StrListLoad(full, {IOBodrelRecordsSection(&name, &copy->Lines, [] { UtilProcessMessages(false); })}, nullptr,
                nullptr, false, false, false, nullptr, &report);
  } catch (const std::exception& e) {
    return Refuse(full, std::string("cannot be read: ") + e.what());
  }
  if (report.Overflow) return Refuse(full, "holds more wines than a bodrel can hold");
  if (report.TooLong) return Refuse(full, "holds a line longer than a record can be");
  if (copy->Lines.empty()) copy->Lines.push_back(std::string());
  if (!accessHash.empty()) {
    // A line that cannot be read is left out, as an open leaves it out.
    const bool earlierForm = IOBodrelLinesOfEarlierForm(copy->Lines);
    TStrList opened{copy->Lines[0]};
    for (size_t i = 1; i < copy->Lines.size(); ++i) {
      std::string text;
      if (IOBodrelUnscrambleStored(int(i), copy->Lines[i], accessHash, text, earlierForm)) {
        opened.push_back(std::move(text));
      }
    }
    copy->Lines = std::move(opened);
  }
  LogTrace("Bodrel copy: " + full + ": " + std::to_string(copy->RecordCount()) + " records read");
  return copy;
}

}  // namespace

bool IOBodrelIsOtherFile(const std::string& file) {
  if (file.empty()) return false;
  const std::string full = IOBodrelFullName(file);
  if (!BodrelIsOpen || OpenBodrelFile.empty()) return !IOBodrelSameFile(full, IOBodrelFullName(std::string()));
  return !IOBodrelSameFile(full, OpenBodrelFile);
}

std::shared_ptr<const TBodrelCopy> IOBodrelCopyOf(const std::string& file, bool askAgain) {
  const std::string full = IOBodrelFullName(file);
  if (full.empty()) return nullptr;
  const std::string key = PathCanonical(full);
  const TFileStamp stamp = StampOf(full);
  {
    std::lock_guard lock(CopiesMutex);
    const auto kept = Copies.find(key);
    if (kept != Copies.end() && kept->second.Stamp == stamp && (kept->second.Copy || !askAgain)) {
      return kept->second.Copy;
    }
  }
  // Read outside the lock: the access password may be asked for.
  std::shared_ptr<const TBodrelCopy> copy =
      stamp.Size < 0 || !FileExists(full) ? Refuse(full, "no such file") : ReadCopy(full);
  std::lock_guard lock(CopiesMutex);
  // A refusal is kept too, so that a caller that does not ask again is
  // refused quietly until the file changes.
  Copies[key] = TKept{stamp, copy};
  return copy;
}

void IOBodrelForgetCopies() {
  std::lock_guard lock(CopiesMutex);
  Copies.clear();
}

}  // namespace drovel
