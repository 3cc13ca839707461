#pragma once
// The open bodrel as the rest of the program reaches it.
#include <atomic>
#include <string>

namespace drovel {

// One save at a time, whichever thread starts it.
inline std::atomic<bool> BodrelSaving{false};

bool BodrelUserOpenBodrel(const std::string& file);
void IOBodrelReadWineries();
void IOBodrelCreateDropdownLists();
void IOBodrelTick();
void IOBodrelAutosaveTick();
void IOBodrelClipboardSave();
void IOBodrelCloseAtExit();
void IOBodrelDeleteLock();

}  // namespace drovel
