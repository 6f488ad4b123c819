// The device module's entry points, found by name when the program loads it.

#include <QAudioDevice>
#include <QCompass>
#include <QGeoPositionInfoSource>
#include <QMediaDevices>
#include <QSensor>
#include <QSoundEffect>
#include <QUrl>
#include <QVariantMap>

#include "platform/services/device_module.h"
#include "platform/services/devices/qt_position_backend.h"

namespace tidewatch::platform {
namespace {

class CompassBackend : public HeadingBackend {
 public:
  CompassBackend() {
    QObject::connect(&compass_, &QCompass::readingChanged, &compass_, [this] {
      const QCompassReading* reading = compass_.reading();
      if (reading != nullptr && readingChanged) readingChanged(reading->azimuth());
    });
  }
  void start() override { compass_.start(); }

 private:
  QCompass compass_;
};

class SoundEffectBackend : public SoundBackend {
 public:
  explicit SoundEffectBackend(const QString& path) : path_(path) {}

  void play() override {
    // Without an output Qt would keep the effect "playing" forever, and a
    // sound still loading when the program exits can hang Qt's sample cache:
    // make no effect at all then.
    if (QMediaDevices::audioOutputs().isEmpty()) {
      if (finished) finished();
      return;
    }
    if (!effect_) {
      effect_ = std::make_unique<QSoundEffect>();
      QObject::connect(effect_.get(), &QSoundEffect::playingChanged, effect_.get(), [this] {
        if (!effect_->isPlaying() && finished) finished();
      });
      QObject::connect(effect_.get(), &QSoundEffect::statusChanged, effect_.get(), [this] {
        if (effect_->status() == QSoundEffect::Error && finished) finished();
      });
      effect_->setSource(QUrl::fromLocalFile(path_));
    }
    effect_->play();
  }
  bool isPlaying() const override { return effect_ && effect_->isPlaying(); }

 private:
  QString path_;
  std::unique_ptr<QSoundEffect> effect_;
};

}  // namespace
}  // namespace tidewatch::platform

using namespace tidewatch::platform;

extern "C" {

// On GeoClue, introduced by the program's desktop id; nothing when there is no such source.
Q_DECL_EXPORT PositionBackend* tidewatch_geoclue_backend(const char* desktopId) {
  const QVariantMap parameters{{QStringLiteral("desktopId"), QString::fromLatin1(desktopId)}};
  std::unique_ptr<QGeoPositionInfoSource> source(
      QGeoPositionInfoSource::createSource(QStringLiteral("geoclue2"), parameters, nullptr));
  return positionBackendFor(std::move(source)).release();
}

Q_DECL_EXPORT bool tidewatch_compass_available() { return !QSensor::sensorsForType(QCompass::sensorType).isEmpty(); }

Q_DECL_EXPORT HeadingBackend* tidewatch_compass_backend() { return new CompassBackend; }

Q_DECL_EXPORT SoundBackend* tidewatch_sound_backend(const QString& path) { return new SoundEffectBackend(path); }
}
