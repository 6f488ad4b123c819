#include "platform/services/sound_player.h"

#include <QFile>

namespace tidewatch::platform {
namespace {

// RIFF header: "RIFF", a 32-bit size, "WAVE", then chunks; the format chunk
// must come before the data for the file to play.
bool isWave(const QByteArray& head) {
  if (head.size() < 12 || !head.startsWith("RIFF") || head.mid(8, 4) != "WAVE") return false;
  return head.indexOf("fmt ", 12) >= 0;
}

}  // namespace

std::unique_ptr<SoundPlayer> SoundPlayer::load(const QString& path, std::string* error) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    if (error != nullptr) *error = file.errorString().toStdString();
    return nullptr;
  }
  if (!isWave(file.read(256))) {
    if (error != nullptr) *error = "The file is not a WAVE sound.";
    return nullptr;
  }
  return std::unique_ptr<SoundPlayer>(new SoundPlayer(path));
}

SoundPlayer::SoundPlayer(QString path) : path_(std::move(path)) {}

SoundPlayer::~SoundPlayer() = default;

void SoundPlayer::play() {
  started_ = true;
  if (!effect_) {
    effect_ = makeSoundBackend(path_);
    // Without the audio libraries there is nothing to play it with.
    if (!effect_) {
      finish();
      return;
    }
    effect_->finished = [this] { finish(); };
  }
  effect_->play();
}

void SoundPlayer::finish() {
  if (!started_ || finished_) return;
  finished_ = true;
  emit finished();
}

bool SoundPlayer::isPlaying() const { return effect_ && effect_->isPlaying(); }

}  // namespace tidewatch::platform
