#pragma once
// The desktop side of the common services.

namespace drovel {

// Fills the desktop slots (screen, fonts, cursor, addresses, splash, folder
// dialog, plain message box) and makes the Qt dialog the presenter of the
// dialog family. The program calls it once its QApplication exists.
void CommonUiInstall();

// The sound player over Qt Multimedia (CommonUiInstall installs it).
void SoundPlayerInstall();

void SplashFormShow();
void SplashFormClose();

}  // namespace drovel
