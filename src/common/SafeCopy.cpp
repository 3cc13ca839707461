#include "common/SafeCopy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "common/DoConfirm.h"
#include "common/PosixFile.h"
#include "common/Usefull.h"
#include "common/Text1252.h"
#include "common/TextFiles.h"
#include "common/Utils.h"

namespace drovel {

namespace {

bool PathTaken(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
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
  if (FileSameFile(temp, source)) temp = folder + "Pre write " + name;

  UtilForceFolder(folder);
  if (!FileExists(source)) {
    if (showMessages) ConfirmMsg(0, "Cannot read " + source);
    return std::string();
  }
  if (PathTaken(temp)) {
    ::unlink(temp.c_str());
    if (PathTaken(temp)) ConfirmMsg(0, "Cannot delete " + temp);
  }
  if (!UtilFileCopy(source, temp, true)) {
    // A cut-short copy must never be taken for a complete one.
    ::unlink(temp.c_str());
    return std::string();
  }
  struct stat old {};
  if (::stat(finalTarget.c_str(), &old) == 0) ::chmod(temp.c_str(), old.st_mode & 07777);
  // rename replaces the target in one step: there is no moment without it.
  if (::rename(temp.c_str(), finalTarget.c_str()) != 0) {
    IOLastResult = errno;
    return std::string();
  }
  PosixSyncFolder(folder);
  return FileExists(finalTarget) ? finalTarget : std::string();
}

}  // namespace drovel
