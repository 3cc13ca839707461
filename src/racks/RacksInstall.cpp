#include "racks/RacksInstall.h"

#include "common/Neighbours.h"
#include "common/Upcalls.h"
#include "racks/DoTag.h"
#include "racks/TRacks.h"

namespace drovel {

void RacksInstallSlots() {
  Upcalls.BodrelRacksClear = BodrelRacksClear;
  Upcalls.BodrelRacksAddLine = BodrelRacksAddLine;
  Upcalls.RackAddRecordToRackList = RackAddRecordToRackList;
  Upcalls.BodrelRacksDefinitionLines = BodrelRacksDefinitionLines;
  Upcalls.BodrelRackNamesClear = [] { TagRackNames.clear(); };
  Upcalls.RackGenerateRacklist = RackGenerateRacklist;
  Upcalls.DoTagLoadTagList = DoTagLoadTagList;
  Upcalls.DoTagTagsAreFree = DoTagTagsAreFree;
  Upcalls.DoTagReplaceTag = DoTagReplaceTag;
  Upcalls.DoTagLoadRackDefinitions = DoTagLoadRackDefinitions;
}

}  // namespace drovel
