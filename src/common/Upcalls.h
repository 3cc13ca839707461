#pragma once
// Calls from the lower subsystems (and the main window) into the higher ones.
// Each higher subsystem fills its slots when the program starts; a slot that
// is still empty does nothing, or answers "not available" where a result is
// needed, never a made-up result. docs/ARCHITECTURE.md lists the slots whose
// subsystem is not built yet.
#include <functional>
#include <string>

namespace drovel {

struct TUpcalls {
  // Reference guide.
  std::function<void()> RefInitData;  // load the guide of UserCountry

  // Bodrel storage, as the start-up needs it before the storage module runs.
  std::function<void(const std::string& file)> IOBodrelDeleteFiles;

  // Wine pages and record commands.
  std::function<void()> ClearAll;
  std::function<void()> MainSaveCurrentRecord;
  std::function<void()> PagesChanged;
  std::function<void()> ClearAllPages;
  std::function<void()> MainInfoContributeCheck;
  std::function<void(bool fromTimer)> MainReadBodrelPage;
  std::function<void(bool fromTimer)> MainReadAddWinePage;
  std::function<void()> MainAddWinePageState;
  std::function<void()> MainClearAddWineFields;
  std::function<void(int state)> MainAddWineChanged;
  std::function<void()> MainRefreshOptionFields;
  // The Add Wine grid's countdown-driven display.
  std::function<void()> AddWineGridSelectFilterNextTick;
  std::function<bool()> AddWineGridIsActive;
  std::function<void()> AddWineGridTick;

  // Rules, racks and scanning.
  std::function<void(bool)> DoRuleRefreshDialog;
  std::function<void()> DoScanTick;
  std::function<void()> DoScanProcessServerFiles;

  // Online services.
  std::function<void()> WebStartThread;
  std::function<void()> DoWebWaitForQueue;
  std::function<void(const std::string& command, const std::string& file, const std::string& argument)>
      WebQueueCommand;
  std::function<void(int mode)> KVLRetrieveKVLValues;
  std::function<void(bool wait)> KVLStopThread;
  std::function<void()> KVLThreadTick;
  std::function<void()> WebUpdateStartupCheck;
  std::function<void()> DoWebAnimateProgress;
  std::function<void()> DoWebShowTransferProgress;
};

inline TUpcalls Upcalls;

// Calls a slot when it is filled.
template <typename F, typename... Args>
void CallUp(const F& slot, Args&&... args) {
  if (slot) slot(std::forward<Args>(args)...);
}

}  // namespace drovel
