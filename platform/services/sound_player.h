#pragma once
// A short sound played from a WAVE file, the one format every Qt audio output
// plays without a media backend. The audio libraries are loaded on the first play.

#include <QObject>
#include <QString>
#include <memory>
#include <string>

#include "platform/services/device_module.h"

namespace tidewatch::platform {

class SoundPlayer : public QObject {
  Q_OBJECT
 public:
  // A player for the file, or nothing with the reason in `error` when the file
  // cannot be read or is not a WAVE sound. Nothing is played yet.
  static std::unique_ptr<SoundPlayer> load(const QString& path, std::string* error);
  ~SoundPlayer() override;

  const QString& path() const { return path_; }
  void play();
  bool isPlaying() const;

 signals:
  // The sound ended, was stopped or could not be played (no audio device).
  void finished();

 private:
  explicit SoundPlayer(QString path);
  QString path_;
  std::unique_ptr<SoundBackend> effect_;  // made on the first play, from the device module
  bool started_ = false;
  bool finished_ = false;
  void finish();
};

}  // namespace tidewatch::platform
