#include "platform/services/sound_player.h"

#include <QAudioDevice>
#include <QFile>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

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
  // Without an output Qt would keep the effect "playing" forever, and a sound
  // still loading when the program exits can hang Qt's sample cache: make no
  // effect at all then.
  if (QMediaDevices::audioOutputs().isEmpty()) {
    finish();
    return;
  }
  if (effect_ == nullptr) {
    effect_ = new QSoundEffect(this);
    connect(effect_, &QSoundEffect::playingChanged, this, [this] {
      if (!effect_->isPlaying()) finish();
    });
    connect(effect_, &QSoundEffect::statusChanged, this, [this] {
      if (effect_->status() == QSoundEffect::Error) finish();
    });
    effect_->setSource(QUrl::fromLocalFile(path_));
  }
  effect_->play();
}

void SoundPlayer::finish() {
  if (!started_ || finished_) return;
  finished_ = true;
  emit finished();
}

bool SoundPlayer::isPlaying() const { return effect_ != nullptr && effect_->isPlaying(); }

}  // namespace tidewatch::platform
