// The main window's tags and racks commands: each forwards to the racks
// (RacksSlots); without them it is a stand-in reached, and one that would
// change the bodrel refuses a read-only one first.
#include "common/Main.h"
#include "common/RacksSlots.h"
#include "mainwindow/MainEvents.h"
#include "mainwindow/MainStandins.h"

namespace drovel {

#define DROVEL_RACK_COMMAND(Name, changing)              \
  void Name() {                                          \
    if (RacksSlots.Name) return RacksSlots.Name();       \
    if (changing && MainReadOnlyBodrelRefused()) return; \
    MainStandinReached(#Name);                           \
  }
DROVEL_RACK_COMMAND(DoMainSpeedButtonTagsClick, false)
DROVEL_RACK_COMMAND(DoMainAllocate1Click, true)
DROVEL_RACK_COMMAND(DoMainAllocateaUniqueRackLocationtoEveryBottle1Click, true)
DROVEL_RACK_COMMAND(DoMainAllocateaUniqueSKUtoeachrecord1Click, true)
DROVEL_RACK_COMMAND(DoClearTagsShowDialog, true)
#undef DROVEL_RACK_COMMAND

}  // namespace drovel
