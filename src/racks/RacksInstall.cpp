/*
 * Assigns the tags and racks functions to the entries of RacksSlots, so that callers reach them
 * through that table alone. A static counter passed to SlotsInstallOnce lets the body run once,
 * and the pages' slots go in before those of the racks. Functions whose signature fits are
 * assigned directly; small lambdas wrap shared lists or fill in fixed arguments.
 */
#include "racks/RacksInstall.h"

#include "common/Neighbours.h"
#include "common/RacksSlots.h"
#include "pages/PagesInstall.h"
#include "racks/DoScan.h"
#include "racks/DoTag.h"
#include "racks/TRacks.h"
#include "racks/ClearTags.h"
#include "racks/TagCommands.h"
#include "racks/TagDialog.h"

#include <string>

namespace drovel {

void RacksInstallSlots() {
  static int installed = 0;
  if (!SlotsInstallOnce(installed)) return;
  PagesInstallSlots();
  RacksSlots.BodrelRacksClear = BodrelRacksClear;
  RacksSlots.BodrelRacksAddLine = BodrelRacksAddLine;
  RacksSlots.RackAddRecordLineToRackList = RackAddRecordLineToRackList;
  RacksSlots.RackAddRecordLinesToRackList = RackAddRecordLinesToRackList;
  RacksSlots.BodrelRacksDefinitionLines = BodrelRacksDefinitionLines;
  RacksSlots.BodrelRackNamesClear = [] { TagRackNames.clear(); };
  RacksSlots.RackGenerateRacklist = RackGenerateRacklist;
  RacksSlots.RackOpenOccupancyRebuilt = RackOpenOccupancyRebuilt;
  RacksSlots.DoScanTick = DoScanTick;
  RacksSlots.DoScanProcessServerFiles = DoScanProcessServerFiles;
  RacksSlots.DoScanDrovelWines = DoScanDrovelWines;
  RacksSlots.DoScanAddWines = DoScanAddWines;
  RacksSlots.DoScanDrovelByTag = DoScanDrovelByTag;
  RacksSlots.DoTagLoadTagList = DoTagLoadTagList;
  RacksSlots.DoTagRebuildTagList = DoTagRebuildTagList;
  RacksSlots.DoTagTagsAreFree = DoTagTagsAreFree;
  RacksSlots.DoTagReplaceTag = DoTagReplaceTag;
  RacksSlots.DoTagLoadRackDefinitions = DoTagLoadRackDefinitions;
  // The lambda returns by value, so the caller gets a copy and changing it leaves BodrelTagList as
  // it was.
  RacksSlots.BodrelTagListItems = [] { return BodrelTagList; };
  RacksSlots.BodrelTagListDelete = [](const std::string& tag) {
    // Starts at index 1: the entry at index 0 is never compared or erased.
    for (size_t i = 1; i < BodrelTagList.size(); ++i)
      if (BodrelTagList[i] == tag) {
        // Only the first match goes: deleting "A" from {"", "A", "B", "A"} leaves {"", "B", "A"}.
        BodrelTagList.erase(BodrelTagList.begin() + long(i));
        return;
      }
  };
  RacksSlots.TagEditTags = [](TBodrel& record, int reminder, int activation, int mode, int added,
                              const std::string& caption, int flag) {
    return TagEditTags(std::string(), record, 0, reminder, activation, mode, added, caption, flag);
  };
  RacksSlots.DoMainAllocate1Click = TagAllocateTagToEveryBottle;
  RacksSlots.DoMainAllocateaUniqueRackLocationtoEveryBottle1Click = DoTagAllocateAllBottlesToRack;
  RacksSlots.DoMainAllocateaUniqueSKUtoeachrecord1Click = [] { MainAllocateSkus(0); };
  RacksSlots.DoClearTagsShowDialog = DoClearTagsShowForm;
  RacksSlots.DoMainSpeedButtonTagsClick = TagSpeedButtonTagsClick;
}

}  // namespace drovel
