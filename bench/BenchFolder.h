#pragma once
// Every benchmark program works in a private temporary folder of its own,
// removed when it ends: the program's data folders (bodrels, temp, log,
// backups) lie inside it, so that a run reaches neither the user's folders
// nor the files of another run.
#include <QTemporaryDir>

#include <string>

#include "common/Text1252.h"
#include "common/Utils.h"

namespace drovel::bench {

inline const std::string& PrivateFolder() {
  static QTemporaryDir dir;
  static const std::string folder = FromQString(dir.path()) + "/";
  return folder;
}

// The program's data folders inside the private folder.
inline void UsePrivateDataFolders() {
  UtilProgramFolderOverride = PrivateFolder() + "program/";
  UtilSetDataFolders();
}

}  // namespace drovel::bench
