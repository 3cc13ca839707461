// Stand-ins for common services that later work builds.
#include "common/Main.h"

namespace drovel {

// Silent until the program's sounds exist.
void MainBeep(int, const std::string&) {}

}  // namespace drovel
