#include "racks/RacksInstall.h"

#include "common/Neighbours.h"
#include "common/RacksSlots.h"
#include "racks/DoTag.h"
#include "racks/TRacks.h"

namespace drovel {

void RacksInstallSlots() {
  RacksSlots.BodrelRacksClear = BodrelRacksClear;
  RacksSlots.BodrelRacksAddLine = BodrelRacksAddLine;
  RacksSlots.RackAddRecordToRackList = RackAddRecordToRackList;
  RacksSlots.BodrelRacksDefinitionLines = BodrelRacksDefinitionLines;
  RacksSlots.BodrelRackNamesClear = [] { TagRackNames.clear(); };
  RacksSlots.RackGenerateRacklist = RackGenerateRacklist;
  RacksSlots.DoTagLoadTagList = DoTagLoadTagList;
  RacksSlots.DoTagTagsAreFree = DoTagTagsAreFree;
  RacksSlots.DoTagReplaceTag = DoTagReplaceTag;
  RacksSlots.DoTagLoadRackDefinitions = DoTagLoadRackDefinitions;
}

}  // namespace drovel
