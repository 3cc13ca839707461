/*
 * Shows and closes the splash through the Desktop slots; one shared flag pairs the calls, so
 * repeating either has no effect.
 */
#include "common/Startup.h"

#include "common/Desktop.h"

namespace drovel {

namespace {
bool SplashShown = false;
}

void StartupShowSplash() {
  if (SplashShown || !Desktop.ShowSplash) return;
  SplashShown = true;
  Desktop.ShowSplash();
}

void StartupCloseSplash() {
  if (!SplashShown) return;
  SplashShown = false;
  if (Desktop.CloseSplash) Desktop.CloseSplash();
}

bool StartupSplashShown() { return SplashShown; }

}  // namespace drovel
