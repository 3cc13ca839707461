#pragma once
// Tags, racks and scanning as storage and the main window reach them, filled
// by the racks (RacksInstallSlots). Empty: no rack occupancy; the rack lines
// stay as read.
#include <cstdint>
#include <string>
#include <vector>

#include "common/CommonTypes.h"
#include "common/DrovelTypes.h"
#include "common/Slots.h"

namespace drovel {

struct TRacksSlots : TSlotGroup {
  TRacksSlots() : TSlotGroup("racks") {}

  // The open bodrel's rack occupancy list (BodrelRacks): emptied, a rack
  // added from its definition line, one record's bottles entered, and the
  // current definition line of every rack (empty slot: the rack lines
  // stay as read). The rack names the tags and racks dialogs keep.
  DROVEL_SLOT(BodrelRacksClear, void());
  DROVEL_SLOT(BodrelRacksAddLine, void(const std::string& line));
  DROVEL_SLOT(RackAddRecordToRackList, void(const TBodrel& record));
  DROVEL_SLOT(BodrelRacksDefinitionLines, TStrList());
  DROVEL_SLOT(BodrelRackNamesClear, void());
  DROVEL_SLOT(DoScanTick, void());
  // Rebuilds the open bodrel's rack lines from its racks and records.
  DROVEL_SLOT(RackGenerateRacklist, void(const std::string& file));
  DROVEL_SLOT(DoScanProcessServerFiles, void());
};
inline TRacksSlots RacksSlots;

}  // namespace drovel
