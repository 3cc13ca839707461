#pragma once
// The racks' forms: the tags and racks dialog, its rack views and the
// Remove form, reached by the logic through TagView and RackViewHooks; the
// scanning form and its multi-bodrel dialog.

namespace drovel {

void RacksUiInstall();

}  // namespace drovel
