#include "common/SafeCopy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "common/DoConfirm.h"
#include "common/PosixFile.h"
#include "common/SystemPath.h"
#include "common/TextFiles.h"
#include "common/Utils.h"

namespace drovel {

namespace {

bool PathTaken(const std::string& path) {
  struct stat st {};
  return PosixLstat(path, st) == 0;
}

}  // namespace

std::string IOBodrelCopyfile(const std::string& source, const std::string& target, bool showMessages) {
  std::string folder = FileNameFolder(target);
  std::string name = FileNameOnly(target);
  if (folder.empty()) folder = target.find(".csv") != std::string::npos ? DefaultBackupFolder : BodrelsFolder;
  if (!folder.empty() && folder.back() != '/') folder.push_back('/');
  const std::string finalTarget = folder + name;

  std::string temp = folder + "Prewrite " + name;
  for (size_t p; (p = temp.find("//")) != std::string::npos;) temp.erase(p, 1);
  if (PathSameFile(temp, source)) temp = folder + "Pre write " + name;

  UtilForceFolder(folder);
  if (!FileExists(source)) {
    if (showMessages) ConfirmMsg(0, "Cannot read " + source);
    return std::string();
  }
  if (PathTaken(temp)) {
    PosixUnlink(temp);
    if (PathTaken(temp)) ConfirmMsg(0, "Cannot delete " + temp);
  }
  // The copy keeps the mode of the file it replaces, never wider than its
  // source's.
  struct stat old {};
  const int mode = PosixStat(finalTarget, old) == 0 ? int(old.st_mode & 0777) : -1;
  bool copied = UtilFileCopy(source, temp, true, mode);
  // rename replaces the target in one step: there is no moment without it.
  if (copied && PosixRename(temp, finalTarget) != 0) {
    IOLastResult = errno;
    copied = false;
  }
  if (!copied) {
    const int cause = IOLastResult;
    // A cut-short copy must never be taken for a complete one.
    PosixUnlink(temp);
    IOLastResult = cause;
    if (showMessages) ConfirmMsg(0, "Cannot copy " + source + " to " + finalTarget + "\r\n\r\n" + IOErrorText(cause));
    return std::string();
  }
  PosixSyncFolder(folder);
  return FileExists(finalTarget) ? finalTarget : std::string();
}

}  // namespace drovel
