/*
 * Turns the name of a bodrel into the paths of the files kept beside it: its folder, tag-list
 * cache, CSV backup and full copy. The routines start from IOBodrelBaseName, IOBodrelFolder
 * excepted, and fall back on the global settings BodrelFileName, BodrelsFolder and the backup
 * folders when a name or folder is missing. Results therefore change when those settings do. An
 * empty string is the one sign of failure, so callers must test for it before using a path.
 */
#include "bodrel/BodrelFiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>

#include "common/DoConfirm.h"
#include "common/Logger.h"
#include "common/PosixFile.h"
#include "common/SafeCopy.h"
#include "common/SettingsBodrel.h"
#include "common/Text1252.h"
#include "common/TextFiles.h"
#include "common/Usefull.h"
#include "common/Utils.h"

namespace drovel {

namespace {

// Strips repeated final slashes but keeps the last character, so the root folder "/" stays "/" and
// an empty text stays empty.
std::string WithoutSlash(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

bool FolderReady(const std::string& folder) {
  // The result of the creation is not looked at: the stat decides, so a folder that was there
  // already counts, while a plain file of that name does not.
  UtilForceFolder(folder);
  struct stat st {};
  return PosixStat(folder, st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::string IOBodrelBaseName(const std::string& file) {
  std::string name = file.empty() ? BodrelFileName : file;
  // Names from old files may hold the other separator.
  const size_t slash = name.find_last_of("/\\");
  if (slash != std::string::npos) name.erase(0, slash + 1);
  // Each search starts again from the beginning because a removal can join a new ".bxt":
  // "a.b.bxtxt" becomes "a.bxt", then "a".
  for (size_t p; (p = StrFindText(name, ".bxt")) != std::string::npos;) name.erase(p, 4);
  return name;
}

std::string IOBodrelFileWithExt(const std::string& file) {
  // The extension is added after the casing, so it stays in lower case.
  const std::string name = StrProperCase(IOBodrelBaseName(file));
  return name.empty() ? name : name + ".bxt";
}

std::string IOBodrelFolder(const std::string& file) {
  std::string folder = FileNameFolder(file);
  if (folder.empty()) folder = FileNameFolder(BodrelFileName);
  if (folder.empty()) folder = BodrelsFolder;
  return WithoutSlash(folder);
}

std::string IOBodrelTagListFileName(const std::string& file) {
  const std::string base = IOBodrelBaseName(file);
  if (base.empty() || TempFolder.empty()) return std::string();
  // Two bodrels of one name in two folders keep two lists: the name
  // carries a hash of the bodrel's full path.
  std::string path = file.empty() ? BodrelFileName : file;
  // A bare name and its full path must give the same hash. BodrelsFolder is joined as it is, so it
  // has to end with a slash.
  if (FileNameFolder(path).empty()) path = BodrelsFolder + path;
  // The same name before and after the file is made: a file not yet there
  // is named by its folder's canonical path.
  const QFileInfo info(ToQString(path));
  QString full = info.canonicalFilePath();
  // Qt gives an empty canonical path for a file that does not exist.
  if (full.isEmpty()) {
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    full = (folder.isEmpty() ? QDir::cleanPath(info.absolutePath()) : folder) + "/" + info.fileName();
  }
  // 16 hex digits are the first 8 bytes of the SHA-256 hash.
  const QByteArray hash = QCryptographicHash::hash(full.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
  return TempFolder + base + "-" + hash.toStdString() + ".Taglist";
}

std::string IOBodrelBackupFileName(const std::string& file, const std::string& prefix, const std::string& joiner) {
  std::string folder = BackupDirectory;
  if (folder.empty()) folder = FileNameFolder(BodrelFileName);
  if (folder.empty()) folder = DefaultBackupFolder;
  // This comes last because the local copy goes to the temporary folder even when a backup folder
  // is set.
  if (prefix == "Local_Copy") folder = TempFolder;
  folder = WithoutSlash(folder);
  const std::string name = folder + "/" + prefix + joiner + IOBodrelBaseName(file) + ".csv";
  if (folder.empty() || !FolderReady(folder)) {
    LogTrace("IOBodrelBackupFileName: no folder " + folder);
    ConfirmMsg(0, "Problem backing up to " + name);
    return std::string();
  }
  return name;
}

std::string IOBodrelBackupOfFile(const std::string& file) {
  std::string folder = BackupDirectory.empty() ? DefaultBackupFolder : BackupDirectory;
  // Without any backup folder the copy stays beside the file.
  if (folder.empty()) folder = FileNameFolder(file);
  folder = WithoutSlash(folder);
  if (folder.empty()) return std::string();
  UtilForceFolder(folder);
  const std::string copy = folder + "/Backup of " + IOBodrelBaseName(file);
  // The earlier copy is removed before the file is looked for, so an empty result for a missing
  // file leaves no older backup under this name.
  FileDeleteIfExists(copy + ".bxt");
  if (!FileExists(file)) return std::string();
  return IOBodrelCopyfile(file, copy, true);
}

}  // namespace drovel
