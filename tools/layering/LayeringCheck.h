#pragma once
// The dependency order of the source tree, checked line by line: a
// subsystem includes only what it builds on, a logic file no form, and a
// subsystem calls the slots of one it links directly instead.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace drovel::layering {

struct TLayeringTable {
  // Subsystem (its folder under src) to the subsystems it builds on.
  std::map<std::string, std::vector<std::string>> BuildsOn;
  // Slot group, as code names it before "Slots" ("Guide"), to the
  // subsystem that fills it.
  std::map<std::string, std::string> SlotOwners;
};

// Reads "--subsystem name:dep,dep" and "--slots Group=owner" arguments;
// false with a reason for anything else.
bool ParseTableArgument(const std::string& option, const std::string& value, TLayeringTable& table,
                        std::string& reason);

// Every breach under src, each as "path:line: what is wrong", in file and
// line order.
std::vector<std::string> CheckLayering(const std::filesystem::path& src, const TLayeringTable& table);

}  // namespace drovel::layering
