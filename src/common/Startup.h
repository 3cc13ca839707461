#pragma once
// The splash window shown while the program starts.

namespace drovel {

void StartupShowSplash();
void StartupCloseSplash();
bool StartupSplashShown();

}  // namespace drovel
