/*
 * Fills the StorageSlots table with the undo and bodrel routines, so callers can reach them
 * through it; a refusal by SlotsInstallOnce leaves it untouched.
 */
#include "bodrel/BodrelIO.h"
#include "common/StorageSlots.h"

namespace drovel {

void BodrelInstallSlots() {
  static int installed = 0;
  if (!SlotsInstallOnce(installed)) return;
  StorageSlots.UndoClear = UndoClear;
  StorageSlots.IOBodrelClipboardLoad = IOBodrelClipboardLoad;
  StorageSlots.IOBodrelBackupToCsv = IOBodrelBackupToCsv;
  StorageSlots.IOBodrelIsGlobalReadOnly = IOBodrelIsGlobalReadOnly;
  StorageSlots.IOBodrelIsReadOnly = IOBodrelIsReadOnly;
}

}  // namespace drovel
