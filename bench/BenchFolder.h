#pragma once
// Every benchmark program works in a private temporary folder of its own,
// removed when it ends: the program's data folders (bodrels, temp, log,
// backups, settings) lie inside it, so that a run reaches neither the
// user's folders nor the files of another run.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <string>

#include "common/Text1252.h"
#include "common/Utils.h"

namespace drovel::bench {

inline const std::string& PrivateFolder() {
  static QTemporaryDir dir;
  static const std::string folder = FromQString(dir.path()) + "/";
  return folder;
}

// Home, configuration, data and runtime folders inside the private folder,
// before anything asks for them: the program's single-instance lock lives
// in the runtime folder, and benchmarks of other builds may run meanwhile.
inline void UsePrivateHome() {
  const std::string root = PrivateFolder();
  for (const char* sub : {"home/.config", "home/.local/share", "home/Documents", "runtime", "program"}) {
    QDir().mkpath(ToQString(root + sub));
  }
  QFile::setPermissions(ToQString(root + "runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  setenv("HOME", (root + "home").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (root + "home/.config").c_str(), 1);
  setenv("XDG_DATA_HOME", (root + "home/.local/share").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", (root + "runtime").c_str(), 1);
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

// The program's data folders inside the private folder.
inline void UsePrivateDataFolders() {
  UtilProgramFolderOverride = PrivateFolder() + "program/";
  UtilSetDataFolders();
}

}  // namespace drovel::bench
