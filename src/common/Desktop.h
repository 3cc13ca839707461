#pragma once
// What the common services ask of the desktop: the screen, fonts, the mouse
// cursor, opening addresses, the splash window, the folder dialog and the
// platform's plain message box. The forms library fills these at start-up
// (CommonUiInstall); without it they answer as a machine with no screen.
#include <QUrl>

#include <functional>
#include <string>
#include <vector>

namespace drovel {

struct TScreenInfo {
  int Width = 1024, Height = 768;
  int PixelsPerInch = 96;
  int Depth = 24;  // bits per pixel
  // The part the desktop's panels leave free, in screen coordinates.
  int AvailLeft = 0, AvailTop = 0, AvailWidth = 1024, AvailHeight = 768;
};

struct TDesktop {
  // The primary screen; false when there is none.
  std::function<bool(TScreenInfo& screen)> Screen;
  std::function<std::vector<std::string>()> FontFamilies;
  // Shows one of the cursor numbers of Main.h over the whole program.
  std::function<void(int cursor)> SetCursor;
  // Hands an address to the desktop; false when nothing took it.
  std::function<bool(const QUrl& url)> OpenUrl;
  // The platform's plain message box, for failures before any window.
  std::function<void(const std::string& title, const std::string& text)> PlainMessage;
  std::function<void()> ShowSplash;
  std::function<void()> CloseSplash;
  // The chosen folder (without a final "/"), or empty on cancel.
  std::function<std::string(const std::string& startFolder)> SelectFolder;
};
inline TDesktop Desktop;

// The primary screen, or the headless stand-in's figures.
TScreenInfo DesktopScreen();

}  // namespace drovel
