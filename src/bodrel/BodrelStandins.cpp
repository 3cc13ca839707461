// Stand-ins for the storage routines that later work builds; each does
// nothing or reports that it is not available.
#include "bodrel/BodrelIO.h"

namespace drovel {

void IOBodrelClipboardSave() {}
void IOBodrelClipboardEnd() {}

}  // namespace drovel
