#pragma once
// The shared progress bar, the status line and the busy state.

namespace drovel {

// Progress and final report of a running price-value update; the
// one-second tick calls it.
void MainShowWineValuesProgress();

}  // namespace drovel
