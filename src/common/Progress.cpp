#include "Progress.h"

namespace drovel {

// Stand-in until the price-value update exists: there is nothing to show.
void MainShowWineValuesProgress() {}

}  // namespace drovel
