// Checks the dependency order of a source tree: drovel_check_layering
// <src folder> followed by the table's --subsystem and --slots arguments.
// Prints each breach and fails when there is one.
#include <cstdio>
#include <string>

#include "LayeringCheck.h"

int main(int argc, char** argv) {
  using namespace drovel::layering;
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <src> [--subsystem name:deps] [--slots Group=owner] ...\n", argv[0]);
    return 2;
  }
  TLayeringTable table;
  for (int i = 2; i + 1 < argc; i += 2) {
    std::string reason;
    if (!ParseTableArgument(argv[i], argv[i + 1], table, reason)) {
      std::fprintf(stderr, "%s\n", reason.c_str());
      return 2;
    }
  }
  const auto breaches = CheckLayering(argv[1], table);
  for (const std::string& b : breaches) std::printf("%s\n", b.c_str());
  if (!breaches.empty()) std::printf("%zu breaches of the dependency order\n", breaches.size());
  return breaches.empty() ? 0 : 1;
}
