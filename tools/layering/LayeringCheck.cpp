/*
 * Tests the include lines and slot uses of source text against a table of which subsystem builds
 * on which. ParseTableArgument fills the table one argument pair at a time. CheckLayering then
 * walks the folder of each listed subsystem, gets everything it links from Reach, and matches each
 * line with regular expressions. Lines are judged alone, without parsing, so an include inside a
 * block comment counts as well.
 */
#include "LayeringCheck.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>

namespace drovel::layering {

namespace fs = std::filesystem;

namespace {

// Empty items are dropped: "a,,b" gives a and b, and an empty text gives no items. Without a
// further comma, end is the text's size, so start passes it and the loop stops.
std::vector<std::string> SplitComma(const std::string& text) {
  std::vector<std::string> items;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t end = std::min(text.find(',', start), text.size());
    if (end > start) items.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return items;
}

// What a subsystem links: what it builds on, and what those build on.
std::set<std::string> Reach(const TLayeringTable& table, const std::string& subsystem) {
  std::set<std::string> reached;
  std::vector<std::string> open;
  if (auto it = table.BuildsOn.find(subsystem); it != table.BuildsOn.end()) open = it->second;
  while (!open.empty()) {
    const std::string next = open.back();
    open.pop_back();
    // A subsystem already reached is not expanded again, so a cycle in the table still ends.
    if (!reached.insert(next).second) continue;
    if (auto it = table.BuildsOn.find(next); it != table.BuildsOn.end())
      open.insert(open.end(), it->second.begin(), it->second.end());
  }
  return reached;
}

// The line without a "//" comment (one that starts outside a string).
std::string Code(const std::string& line) {
  // A "//" inside a string, as in a web address, does not count. A quote after a backslash leaves
  // the state as it is.
  bool quoted = false;
  for (size_t i = 0; i + 1 < line.size(); ++i) {
    if (line[i] == '"' && (i == 0 || line[i - 1] != '\\')) quoted = !quoted;
    if (!quoted && line[i] == '/' && line[i + 1] == '/') return line.substr(0, i);
  }
  return line;
}

bool IsSource(const fs::path& p) { return p.extension() == ".cpp" || p.extension() == ".h"; }

}  // namespace

bool ParseTableArgument(const std::string& option, const std::string& value, TLayeringTable& table,
                        std::string& reason) {
  if (option == "--subsystem") {
    const size_t colon = value.find(':');
    if (colon == std::string::npos || colon == 0) {
      reason = "expected name:dependency,...: " + value;
      return false;
    }
    // "name:" with nothing after the colon is valid and lists a subsystem that builds on nothing.
    // A repeated name replaces its earlier entry.
    table.BuildsOn[value.substr(0, colon)] = SplitComma(value.substr(colon + 1));
    return true;
  }
  if (option == "--slots") {
    const size_t equals = value.find('=');
    if (equals == std::string::npos || equals == 0 || equals + 1 == value.size()) {
      reason = "expected Group=owner: " + value;
      return false;
    }
    table.SlotOwners[value.substr(0, equals)] = value.substr(equals + 1);
    return true;
  }
  reason = "unknown option " + option;
  return false;
}

std::vector<std::string> CheckLayering(const fs::path& src, const TLayeringTable& table) {
  static const std::regex quoted(R"re(^\s*#\s*include\s*"([^"]+)")re");
  static const std::regex widgets(R"(^\s*#\s*include\s*<(QtWidgets|QtGui)/)");
  // Group 3 matches only for a plain assignment. "GuideSlots.Open = f" fills a slot, while
  // "GuideSlots.Open == f" counts as a use because of the lookahead.
  static const std::regex slot(R"(\b([A-Za-z]+)Slots\.([A-Za-z_0-9]+)(\s*=(?!=))?)");
  std::vector<std::string> breaches;
  for (const auto& [subsystem, buildsOn] : table.BuildsOn) {
    const fs::path folder = src / subsystem;
    if (!fs::is_directory(folder)) continue;
    const std::set<std::string> reach = Reach(table, subsystem);
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
      if (entry.is_regular_file() && IsSource(entry.path())) files.push_back(entry.path());
    // Directory iteration has no fixed order, so sorting keeps the report the same from run to
    // run.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
      const std::string name = fs::relative(file, src.parent_path()).generic_string();
      // Forms are the files below the subsystem's own "ui" folder; the two form rules skip them.
      const bool form = fs::relative(file, folder).generic_string().rfind("ui/", 0) == 0;
      std::ifstream in(file);
      std::string line;
      for (int number = 1; std::getline(in, line); ++number) {
        const std::string at = name + ":" + std::to_string(number) + ": ";
        std::smatch m;
        // A cheap text search first, so that the regular expressions run on few lines.
        const bool directive = line.find('#') != std::string::npos && line.find("include") != std::string::npos;
        if (directive && std::regex_search(line, m, quoted)) {
          const std::string header = m[1];
          // The first folder of the header's path names its owner. A header without a folder gives
          // its whole file name, and an owner that the table does not list breaks no rule.
          const std::string owner = header.substr(0, header.find('/'));
          if (owner != subsystem && table.BuildsOn.count(owner) && !reach.count(owner))
            breaches.push_back(at + subsystem + " includes \"" + header + "\" of " + owner + ", which " + subsystem +
                               " does not build on");
          if (!form && table.BuildsOn.count(owner) && header.find("/ui/") != std::string::npos)
            breaches.push_back(at + "a logic file includes the form header \"" + header + "\"");
          continue;
        }
        if (directive && !form && std::regex_search(line, widgets)) {
          breaches.push_back(at + "a logic file includes a widget header");
          continue;
        }
        if (line.find("Slots.") == std::string::npos) continue;
        // Cutting the comment keeps a slot merely mentioned there from being reported.
        const std::string code = Code(line);
        for (auto it = std::sregex_iterator(code.begin(), code.end(), slot); it != std::sregex_iterator(); ++it) {
          if ((*it)[3].matched) continue;  // the owner's install routine fills it
          const auto owner = table.SlotOwners.find((*it)[1]);
          if (owner == table.SlotOwners.end()) continue;
          // A slot is in order only when its owner is out of reach. If the subsystem owns the slot
          // or links the owner, a direct call is possible, so the slot call is a breach.
          if (owner->second == subsystem || reach.count(owner->second))
            breaches.push_back(at + "calls " + (*it)[1].str() + "Slots." + (*it)[2].str() + ", a slot of " +
                               owner->second + ", which " + subsystem + " links: call it directly");
        }
      }
    }
  }
  return breaches;
}

}  // namespace drovel::layering
