#pragma once
// The program's sounds. The player is the desktop's part: the forms library
// installs one over Qt Multimedia (CommonUiInstall); without it, or without
// an audio device, nothing is heard, and the "Beep" run-log line is written
// all the same.
#include <functional>
#include <string>

namespace drovel {

struct TSoundPlayer {
  // Starts playing a sound file and returns at once; a file that cannot be
  // played stays silent (no beep in its place).
  std::function<void(const std::string& path)> PlayFile;
  // The desktop's message beep.
  std::function<void()> Beep;
};
inline TSoundPlayer SoundPlayer;

// The program's own sounds in its "Sounds" folder: 1 a wine arriving, 3 a
// wine leaving.
constexpr const char* SoundArrivalFile = "Drovel Add.wav";
constexpr const char* SoundRemovalFile = "Drovel Remove.wav";

// The file that sound n plays (sounds 1 and 3); empty for the beeps.
std::string MainSoundFile(int sound);

// MainBeep (common/Main.h) with the file of the setting "Sound Add Wine" or
// "Sound Drovel Wine".
void MainBeepAdd();
void MainBeepDrovel();

}  // namespace drovel
