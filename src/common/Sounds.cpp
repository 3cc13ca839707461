/*
 * Picks one source for a sound: the given file, the file of its number when none is given, or the
 * plain beep when the number has none.
 */
#include "common/Sounds.h"

#include "common/Logger.h"
#include "common/Main.h"
#include "common/SettingsProgram.h"
#include "common/TextFiles.h"
#include "common/Utils.h"

namespace drovel {

namespace {

void PlayFile(const std::string& path) {
  if (SoundPlayer.PlayFile) SoundPlayer.PlayFile(path);
}

}  // namespace

std::string MainSoundFile(int sound) {
  if (sound == 1) return UtilShellFolder(25) + SoundArrivalFile;
  if (sound == 3) return UtilShellFolder(25) + SoundRemovalFile;
  return std::string();
}

void MainBeep(int sound, const std::string& file) {
  if (!MainSoundsOn) return;
  if (!file.empty()) {
    if (file != "-" && FileExists(file)) PlayFile(file);
  } else {
    const std::string own = MainSoundFile(sound);
    if (!own.empty()) {
      // A missing file stays silent and does not fall back to the beep.
      if (FileExists(own)) PlayFile(own);
    } else if (SoundPlayer.Beep) {
      SoundPlayer.Beep();
    }
  }
  LogTrace("Beep " + std::to_string(sound) + ": " + file);
}

// Sound 4 has no file of its own, so an empty setting gives the beep.
void MainBeepAdd() { MainBeep(4, SoundAddWine); }

void MainBeepDrovel() { MainBeep(4, SoundDrovelWine); }

}  // namespace drovel
