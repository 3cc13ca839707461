// Stand-ins for the storage routines that later work builds; each does
// nothing, the open reports that bodrels cannot be opened yet, and record
// reads find no open bodrel.
#include "BodrelIO.h"

#include "Logger.h"

namespace drovel {

bool BodrelUserOpenBodrel(const std::string& file) {
  if (!file.empty()) LogTrace("BodrelUserOpenBodrel: opening bodrels is not available: " + file);
  return false;
}
void IOBodrelReadWineries() {}
void IOBodrelCreateDropdownLists() {}
void IOBodrelTick() {}
void IOBodrelAutosaveTick() {}
void IOBodrelClipboardSave() {}
void IOBodrelCloseAtExit() {}
void IOBodrelDeleteLock() {}

bool IOBodrelReadRecord(const std::string&, TBodrel& record, int) {
  record = BlankBodrel;
  return false;
}
int IOBodrelRecordCount(const std::string&, TBodrel&) { return 0; }
void IOBodrelWriteRecord(const std::string&, TBodrel&, int n, bool) {
  LogTrace("IOBodrelWriteRecord: writing records is not available: " + std::to_string(n));
}
std::string IOBodrelGetWineryDetails(const std::string&, const TBodrel&) { return std::string(); }

}  // namespace drovel
