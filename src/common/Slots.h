#pragma once
// Calls from a lower subsystem into a higher one go through slots: named
// std::function members of a slot group that the higher subsystem fills
// from its own install routine at start-up. An empty slot does nothing, or
// answers "not available" where a result is needed, never a made-up
// result. Each group knows its slots by name, so that the start-up can log
// the ones still empty.
#include <functional>
#include <string>
#include <vector>

namespace drovel {

class TSlotGroup {
 public:
  explicit TSlotGroup(const char* owner);
  TSlotGroup(const TSlotGroup&) = delete;
  TSlotGroup& operator=(const TSlotGroup&) = delete;

  const char* Owner() const { return owner_; }
  // Empties every slot of the group.
  void Reset();
  std::vector<std::string> EmptySlots() const;

  struct TEntry {
    const char* Name;
    std::function<bool()> Filled;
    std::function<void()> Clear;
  };
  void Add(TEntry entry) { entries_.push_back(std::move(entry)); }

 private:
  const char* owner_;
  std::vector<TEntry> entries_;
};

template <typename Signature>
class TSlot : public std::function<Signature> {
 public:
  TSlot(TSlotGroup* group, const char* name) {
    group->Add({name, [this] { return bool(*this); }, [this] { *this = nullptr; }});
  }
  TSlot(const TSlot&) = delete;
  using std::function<Signature>::operator=;
};

// Declares a slot of the group being defined: DROVEL_SLOT(Name, void(int n));
#define DROVEL_SLOT(Name, ...) \
  TSlot<__VA_ARGS__> Name { this, #Name }

// Every slot group of the program.
std::vector<TSlotGroup*>& SlotGroups();
// Empties every slot of every group (tests start from here).
void SlotsReset();
// Writes the names of the slots still empty to the run log, once per group.
void SlotsLogEmpty();
// For the install routines, which first install what their subsystem builds
// on: true the first time a routine asks after the slots were emptied
// (SlotsReset), false when it has filled them since.
bool SlotsInstallOnce(int& installedAt);

// Calls a slot when it is filled.
template <typename F, typename... Args>
void CallUp(const F& slot, Args&&... args) {
  if (slot) slot(std::forward<Args>(args)...);
}

// The slot's answer, or the given one when the slot is empty.
template <typename R, typename F, typename... Args>
R CallUpOr(const F& slot, R empty, Args&&... args) {
  return slot ? R(slot(std::forward<Args>(args)...)) : empty;
}

}  // namespace drovel
