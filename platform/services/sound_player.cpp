#include "platform/services/sound_player.h"

#include <cerrno>

#include "platform/foundation/system_error.h"
#include "platform/services/file_writer.h"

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
  // The header is enough; the reason is the system's English text, as in every other line.
  QByteArray head;
  QString why;
  const FileRead read = readWholeFile(path, 256, head, why);
  if (read != FileRead::read) {
    if (error != nullptr) *error = read == FileRead::absent ? systemReason(ENOENT) : why.toStdString();
    return nullptr;
  }
  if (!isWave(head)) {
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
