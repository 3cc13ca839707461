// The sound player over Qt Multimedia.
#include <QApplication>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

#include <map>

#include "common/Sounds.h"
#include "common/SystemPath.h"
#include "common/ui/CommonUi.h"

namespace drovel {

namespace {

// One effect per file, kept for the run (an effect stops when it is freed)
// and freed with the application.
std::map<std::string, QSoundEffect*>& Effects() {
  static std::map<std::string, QSoundEffect*> effects;
  return effects;
}

// Asked once: without a sound server every question repeats its warning.
bool HaveAudioOutput() {
  static const bool have = !QMediaDevices::defaultAudioOutput().isNull();
  return have;
}

void PlayWithQt(const std::string& path) {
  if (!HaveAudioOutput()) return;
  QSoundEffect*& effect = Effects()[path];
  if (!effect) {
    effect = new QSoundEffect(qApp);
    effect->setSource(QUrl::fromLocalFile(PathToSystem(path)));
  }
  effect->play();
}

}  // namespace

void SoundPlayerInstall() {
  SoundPlayer.PlayFile = PlayWithQt;
  SoundPlayer.Beep = [] { QApplication::beep(); };
}

}  // namespace drovel
