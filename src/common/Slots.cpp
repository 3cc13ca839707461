/*
 * Keeps the registry that slot groups enter on construction, and a generation number by which
 * install routines learn that the slots were emptied since they last ran.
 */
#include "common/Slots.h"

#include "common/Logger.h"

namespace drovel {

TSlotGroup::TSlotGroup(const char* owner) : owner_(owner) { SlotGroups().push_back(this); }

void TSlotGroup::Reset() {
  for (TEntry& e : entries_) e.Clear();
}

std::vector<std::string> TSlotGroup::EmptySlots() const {
  std::vector<std::string> names;
  for (const TEntry& e : entries_) {
    if (!e.Filled()) names.emplace_back(e.Name);
  }
  return names;
}

std::vector<TSlotGroup*>& SlotGroups() {
  // Built on the first call, since groups are global objects whose constructors may run before
  // this file's own globals are set up.
  static std::vector<TSlotGroup*> groups;
  return groups;
}

namespace {
// Starts at 1 so that an installedAt of 0 counts as not yet installed.
int SlotsGeneration = 1;
}  // namespace

void SlotsReset() {
  for (TSlotGroup* g : SlotGroups()) g->Reset();
  ++SlotsGeneration;
}

bool SlotsInstallOnce(int& installedAt) {
  if (installedAt == SlotsGeneration) return false;
  installedAt = SlotsGeneration;
  return true;
}

void SlotsLogEmpty() {
  for (const TSlotGroup* g : SlotGroups()) {
    const std::vector<std::string> empty = g->EmptySlots();
    if (empty.empty()) continue;
    std::string line = std::string("Slots still empty (") + g->Owner() + "):";
    for (const std::string& name : empty) line += " " + name;
    LogTrace(line);
  }
}

}  // namespace drovel
