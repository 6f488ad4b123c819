/*
 * Maps sound codes to labels and file names, with the cuckoo sound for any unknown code, and loads
 * a bundled file into a sound player that playAudio then starts.
 */
#include "settings/sounds.h"

#include <QUrl>

#include "platform/foundation/console.h"
#include "settings/preference_codes.h"

namespace tidewatch {

using platform::printLine;

std::string getSoundName(std::int64_t sound) {
  switch (sound) {
    case soundHowl1:
      return "Howl #1";
    case soundHowl2:
      return "Howl #2";
    case soundInvasion:
      return "Invasion";
    default:
      return "Cuckoo";
  }
}

std::string getSoundFileName(std::int64_t sound) {
  // Stored as WAVE, which every Qt audio output plays.
  switch (sound) {
    case soundHowl1:
      return "howl1.wav";
    case soundHowl2:
      return "howl2.wav";
    case soundInvasion:
      return "invasion.wav";
    default:
      return "cuckoo.wav";
  }
}

std::string convertToUNNotificationSoundName(const std::string& name) { return name; }

AudioManager::AudioManager(platform::Bundle bundle, QObject* parent) : QObject(parent), bundle_(std::move(bundle)) {}

void AudioManager::loadAudio(const std::string& fileName) {
  const std::string path = "/Sounds/" + fileName;
  const std::optional<QString> file = bundle_.urlForResource(QString::fromStdString(path), QString());
  // A missing resource leaves any earlier player in place, so playAudio then plays the previously
  // loaded sound.
  if (!file) {
    // Two items joined by a blank, the first ending in one: two blanks.
    printLine("AudioPlayer:  " + path + " is not found");
    return;
  }
  std::string error;
  std::unique_ptr<platform::SoundPlayer> player = platform::SoundPlayer::load(*file, &error);
  if (!player) {
    // The file is shown as a file URL, followed by the loader's error text.
    printLine("AudioPlayer cannot load  " + QUrl::fromLocalFile(*file).toString().toStdString() + " " + error);
    return;
  }
  // The old player is released only once the new one has loaded.
  audioPlayer = std::move(player);
}

void AudioManager::playAudio() {
  // Does nothing until a load has succeeded.
  if (audioPlayer) audioPlayer->play();
}

}  // namespace tidewatch
