#include "bodrel/BodrelIO.h"
#include "common/StorageSlots.h"

namespace drovel {

void BodrelInstallSlots() {
  StorageSlots.UndoClear = UndoClear;
  StorageSlots.IOBodrelDeleteFiles = IOBodrelDeleteFiles;
  StorageSlots.IOBodrelBackupToCsv = IOBodrelBackupToCsv;
  StorageSlots.IOBodrelIsGlobalReadOnly = IOBodrelIsGlobalReadOnly;
  StorageSlots.IOBodrelIsReadOnly = IOBodrelIsReadOnly;
}

}  // namespace drovel
