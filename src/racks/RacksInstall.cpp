#include "racks/RacksInstall.h"

#include "common/Neighbours.h"
#include "common/RacksSlots.h"
#include "pages/PagesInstall.h"
#include "racks/DoScan.h"
#include "racks/DoTag.h"
#include "racks/TRacks.h"

#include <string>

namespace drovel {

void RacksInstallSlots() {
  static int installed = 0;
  if (!SlotsInstallOnce(installed)) return;
  PagesInstallSlots();
  RacksSlots.BodrelRacksClear = BodrelRacksClear;
  RacksSlots.BodrelRacksAddLine = BodrelRacksAddLine;
  RacksSlots.RackAddRecordLineToRackList = RackAddRecordLineToRackList;
  RacksSlots.BodrelRacksDefinitionLines = BodrelRacksDefinitionLines;
  RacksSlots.BodrelRackNamesClear = [] { TagRackNames.clear(); };
  RacksSlots.RackGenerateRacklist = RackGenerateRacklist;
  RacksSlots.RackOpenOccupancyRebuilt = RackOpenOccupancyRebuilt;
  RacksSlots.DoScanTick = DoScanTick;
  RacksSlots.DoScanProcessServerFiles = DoScanProcessServerFiles;
  RacksSlots.DoScanDrovelWines = DoScanDrovelWines;
  RacksSlots.DoScanAddWines = DoScanAddWines;
  RacksSlots.DoTagLoadTagList = DoTagLoadTagList;
  RacksSlots.DoTagRebuildTagList = DoTagRebuildTagList;
  RacksSlots.DoTagTagsAreFree = DoTagTagsAreFree;
  RacksSlots.DoTagReplaceTag = DoTagReplaceTag;
  RacksSlots.DoTagLoadRackDefinitions = DoTagLoadRackDefinitions;
  RacksSlots.BodrelTagListItems = [] { return BodrelTagList; };
  RacksSlots.BodrelTagListDelete = [](const std::string& tag) {
    for (size_t i = 1; i < BodrelTagList.size(); ++i)
      if (BodrelTagList[i] == tag) {
        BodrelTagList.erase(BodrelTagList.begin() + long(i));
        return;
      }
  };
}

}  // namespace drovel
