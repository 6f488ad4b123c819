#pragma once
// The device services that need Qt's positioning, sensor and multimedia
// libraries (the desktop's location service, the compass, sound output) live
// in a module of their own, loaded when one of them is first needed. A start
// pays for none of those libraries, nor for the dozens they bring along (the
// sound server's client and its codecs, the network stack), and a run that
// never plays a sound or asks for its place never loads them.
//
// The backends below are what the module makes; their callbacks run on the
// thread that made them, the main one.

#include <QString>
#include <functional>
#include <memory>

class QObject;

namespace tidewatch::platform {

enum class PositionFailure { access, closed, timeout, other };

class PositionBackend {
 public:
  virtual ~PositionBackend() = default;
  virtual void startUpdates() = 0;
  virtual void stopUpdates() = 0;
  virtual void requestUpdate() = 0;

  // Degrees north and east, seconds since 1970.
  std::function<void(double latitude, double longitude, double timestamp)> positionArrived;
  // The source stopped with this failure.
  std::function<void(PositionFailure failure)> failed;
};

class HeadingBackend {
 public:
  virtual ~HeadingBackend() = default;
  virtual void start() = 0;
  // Degrees clockwise from magnetic north.
  std::function<void(double azimuth)> readingChanged;
};

class SoundBackend {
 public:
  virtual ~SoundBackend() = default;
  // Plays from the start; `finished` follows once it ended, was stopped, or
  // could not be played (no audio output).
  virtual void play() = 0;
  virtual bool isPlaying() const = 0;
  std::function<void()> finished;
};

// Each loads the module first, on the calling thread, if it is not loaded;
// nothing, or false, when it cannot be loaded.
std::unique_ptr<PositionBackend> makeGeoClueBackend();
bool compassAvailable();
std::unique_ptr<HeadingBackend> makeCompassBackend();
std::unique_ptr<SoundBackend> makeSoundBackend(const QString& path);

// Loads the module on a worker thread once no start is under way
// (start_gate.h), then runs `loaded` on the main thread with whether it could
// be loaded; nothing runs once `context` is gone.
void loadDeviceModuleInBackground(QObject* context, std::function<void(bool)> loaded);

}  // namespace tidewatch::platform
