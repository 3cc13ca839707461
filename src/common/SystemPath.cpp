/*
 * Carries file names between the program's 1252 text and the system's encoding. A name coming in
 * may hold characters the program has no byte for, so PathFromSystem converts it and converts it
 * back, and accepts it when nothing was lost. Byte names, names the user chose and canonical paths
 * all pass through that test.
 */
#include "common/SystemPath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <cstdio>

#include "common/DoConfirm.h"
#include "common/Logger.h"
#include "common/Text1252.h"

namespace drovel {

namespace {

bool IsAscii(const std::string& text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

}  // namespace

QString PathToSystem(const std::string& path) { return ToQString(path); }

std::string PathToSystemBytes(const std::string& path) {
  // ASCII bytes are the same in 1252 and UTF-8, so such a path needs no conversion.
  if (IsAscii(path)) return path;
  return QFile::encodeName(PathToSystem(path)).toStdString();
}

bool PathFromSystem(const QString& name, std::string& path) {
  path = FromQString(name);
  // "?" stands in for what 1252 lacks: the way back tells them apart from a
  // real "?".
  if (ToQString(path) == name) return true;
  path.clear();
  return false;
}

bool PathFromSystemBytes(const std::string& bytes, std::string& path) {
  if (IsAscii(bytes)) {
    path = bytes;
    return true;
  }
  const QString name = QFile::decodeName(QByteArray::fromStdString(bytes));
  // Bytes that are no UTF-8 would come back as other bytes.
  if (QFile::encodeName(name).toStdString() != bytes) {
    path.clear();
    return false;
  }
  return PathFromSystem(name, path);
}

std::string PathRefusalText(const QString& name) {
  std::string codes;
  for (qsizetype i = 0; i < name.size(); ++i) {
    // A surrogate pair is tested as one piece, so it is reported as one code point such as U+1F600
    // and not as two halves.
    const qsizetype length = name.at(i).isHighSurrogate() && i + 1 < name.size() ? 2 : 1;
    std::string held;
    if (!PathFromSystem(name.mid(i, length), held)) {
      char code[16];
      std::snprintf(code, sizeof code, "U+%04X", name.mid(i, length).toUcs4().value(0));
      if (codes.find(code) == std::string::npos) codes += (codes.empty() ? "" : ", ") + std::string(code);
    }
    i += length - 1;
  }
  // The dialog shows 1252 text, so the characters themselves show as "?".
  return "The file name \"" + FromQString(name) + "\" cannot be used: its characters shown as \"?\" (" + codes +
         ") cannot be kept in a file name by this program.\r\n\r\nPlease choose a name without them.";
}

std::string PathFromSystemOrRefuse(const QString& name) {
  std::string path;
  if (PathFromSystem(name, path)) return path;
  LogTrace("Refused the file name " + FromQString(name));
  ConfirmError(PathRefusalText(name));
  return std::string();
}

std::string PathCanonical(const std::string& path) {
  if (path.empty()) return path;
  const QFileInfo info(PathToSystem(path));
  QString canonical = info.canonicalFilePath();
  if (canonical.isEmpty()) {
    // A file that does not exist yet: its folder may.
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    // For a new file "x.txt" reached through a linked folder, the link is resolved in the folder
    // part and the name is put back, so the result matches what the file will have once it exists.
    canonical = (folder.isEmpty() ? QDir::cleanPath(info.absolutePath()) : folder) + "/" + info.fileName();
  }
  std::string held;
  return PathFromSystem(canonical, held) ? held : FromQString(canonical);
}

bool PathSameFile(const std::string& a, const std::string& b) {
  // An empty path names no file, so two empty paths do not count as the same.
  return !a.empty() && !b.empty() && PathCanonical(a) == PathCanonical(b);
}

bool PathAdoptRawName(const std::string& path) {
  const std::string proper = PathToSystemBytes(path);
  struct stat st {};
  // The proper name is looked up before the raw one: rename would replace a file already there.
  // lstat also counts a link whose target is gone as present.
  if (::lstat(proper.c_str(), &st) == 0) return true;
  // Equal spellings leave nothing to rename, and folders, links and devices under the raw name are
  // left alone.
  if (proper == path || ::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  if (std::rename(path.c_str(), proper.c_str()) != 0) return false;
  LogTrace("Renamed " + path + " to its name in the system's encoding");
  return true;
}

}  // namespace drovel
