#pragma once
// The app model: identity texts, the help page and the place in use. Not
// persisted; one shared instance.

#include <QObject>
#include <QString>

#include "settings/preference_codes.h"
#include "settings/published_property.h"

// type, name, setter, initial value
#define TIDEWATCH_GLOBAL_MODEL(X)                                                                      \
  X(QString, appName, setAppName, QString::fromUtf8(AppName))                                          \
  X(QString, copyrightStr, setCopyrightStr, QStringLiteral("Copyright © 2026 Brightloom"))             \
  X(QString, website, setWebsite, QStringLiteral("https://brightloom.example/"))                       \
  X(QString, websiteHelp, setWebsiteHelp, QStringLiteral("https://brightloom.example/tidewatch/help")) \
  X(double, Longitude, setLongitude, 0.0)                                                              \
  X(double, Latitude, setLatitude, 0.0)

namespace tidewatch {

class GlobalModel : public QObject {
  Q_OBJECT
  TIDEWATCH_GLOBAL_MODEL(TIDEWATCH_PROPERTY)

 public:
  explicit GlobalModel(QObject* parent = nullptr);

  // The one instance, made on first use and kept until the program ends.
  static GlobalModel& shared();

  // An assignment that changes the value notifies; no range check.
  TIDEWATCH_GLOBAL_MODEL(TIDEWATCH_PROPERTY_ACCESSORS)

 signals:
  void changed();
  TIDEWATCH_GLOBAL_MODEL(TIDEWATCH_PROPERTY_SIGNAL)

 private:
  TIDEWATCH_GLOBAL_MODEL(TIDEWATCH_PROPERTY_STORAGE)
};

}  // namespace tidewatch
