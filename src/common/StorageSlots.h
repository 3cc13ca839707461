#pragma once
// Bodrel storage as the common services need it, filled by storage
// (BodrelInstallSlots). Empty: nothing is read or backed up, and nothing
// counts as read-only.
#include <string>

#include "common/Slots.h"

namespace drovel {

struct TStorageSlots : TSlotGroup {
  TStorageSlots() : TSlotGroup("bodrel") {}

  DROVEL_SLOT(IOBodrelClipboardLoad, void());
  DROVEL_SLOT(UndoClear, void());
  DROVEL_SLOT(IOBodrelIsGlobalReadOnly, bool());  // empty: not read-only
  DROVEL_SLOT(IOBodrelIsReadOnly, bool());        // empty: not read-only
  DROVEL_SLOT(IOBodrelBackupToCsv, void(const std::string& file, const std::string& prefix, const std::string& joiner));
};
inline TStorageSlots StorageSlots;

}  // namespace drovel
