#pragma once
// The four reminder sounds: their labels, their files in the bundle's Sounds
// folder, and a player for the preferences sheet.

#include <QObject>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/services/bundle.h"
#include "platform/services/sound_player.h"

namespace tidewatch {

// "Howl #1", "Howl #2", "Invasion"; "Cuckoo" for 3 and every other number.
std::string getSoundName(std::int64_t sound);
// "howl1.wav", ...; "cuckoo.wav" for 3 and every other number.
std::string getSoundFileName(std::int64_t sound);
// The notification sound of that resource name: the same text.
std::string convertToUNNotificationSoundName(const std::string& name);

class AudioManager : public QObject {
  Q_OBJECT
 public:
  explicit AudioManager(platform::Bundle bundle = platform::Bundle::main(), QObject* parent = nullptr);

  // Not published: replacing it announces nothing.
  std::unique_ptr<platform::SoundPlayer> audioPlayer;

  // A player for the bundle resource "/Sounds/" + fileName; on failure a
  // console line, and audioPlayer stays as it was.
  void loadAudio(const std::string& fileName);
  void playAudio();

 private:
  platform::Bundle bundle_;
};

}  // namespace tidewatch
