#pragma once
// Online services as storage and the main window reach them, filled by the
// online services (OnlineInstallSlots). The immediate commands answer with
// the service's reply line; empty, they answer "98" (service unreachable).
#include <string>

#include "common/Slots.h"

namespace drovel {

struct TOnlineSlots : TSlotGroup {
  TOnlineSlots() : TSlotGroup("online") {}

  DROVEL_SLOT(WebIsWebBodrel, bool(const std::string& file));  // empty: false
  DROVEL_SLOT(WebQueueUpload, void(const std::string& file, const std::string& argument, bool refreshStamp));
  DROVEL_SLOT(WebProcessQueueHead, void());
  DROVEL_SLOT(DoWebShowProgress, void());
  DROVEL_SLOT(DoWebHideProgress, void());
  DROVEL_SLOT(WebImmediateBodrelLock, std::string(const std::string& file));
  DROVEL_SLOT(WebImmediateDownloadFile, std::string(const std::string& file));
  DROVEL_SLOT(WebImmediateUploadFile, std::string(const std::string& file));
  DROVEL_SLOT(WebImmediateForceLogout, std::string());
  DROVEL_SLOT(WebDeleteWebStamp, void(const std::string& file));
  DROVEL_SLOT(WebUpdateIsCheckDue, bool());  // empty: false
  DROVEL_SLOT(WebUpdateCheckNow, void());
  DROVEL_SLOT(WebUpdateAbortDownload, bool());  // may the exit go on; empty: true
  DROVEL_SLOT(KVLPrintValueChanges, void());
  // The counts of the price-service update's two work lists; empty: 0 and 0.
  DROVEL_SLOT(KVLWorkListCounts, void(int& first, int& second));
  DROVEL_SLOT(WebStartThread, void());
  DROVEL_SLOT(DoWebWaitForQueue, void());
  DROVEL_SLOT(WebQueueCommand, void(const std::string& command, const std::string& file, const std::string& argument));
  DROVEL_SLOT(KVLRetrieveKVLValues, void(int mode));
  DROVEL_SLOT(KVLStopThread, void(bool wait));
  DROVEL_SLOT(KVLThreadTick, void());
  DROVEL_SLOT(WebUpdateStartupCheck, void());
  DROVEL_SLOT(DoWebAnimateProgress, void());
  DROVEL_SLOT(DoWebShowTransferProgress, void());
  // The web login prompt of the file commands: "CANCEL", "www." for a web
  // bodrel, empty for a local one; empty slot: a local bodrel.
  DROVEL_SLOT(DoWebOpenLogin, std::string(bool ask));
  DROVEL_SLOT(DoWebOpenShowDialog, void());
  // A web bodrel name tested and normalised; empty when refused (and for
  // an empty slot: no web bodrels).
  DROVEL_SLOT(DoWebOpenCheckWebBodrelName, std::string(const std::string& name));
};
inline TOnlineSlots OnlineSlots;

// The reply of an immediate web command whose slot is empty.
inline const std::string WebReplyUnreachable = "98";

}  // namespace drovel
