// Stand-ins for common services that later work builds.
#include "common/Main.h"

namespace drovel {

// Silent until the program's sounds exist.
void MainBeep(int, const std::string&) {}

// Finds nothing until the address finders exist.
std::string MainFindWebAddress(const std::string&) { return std::string(); }

}  // namespace drovel
