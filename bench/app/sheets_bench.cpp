// Opening the preferences sheet until its first paint, and what a keystroke in
// a coordinate field costs (it must not write the preferences file).

#include <benchmark/benchmark.h>

#include <QCryptographicHash>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "platform/foundation/device.h"
#include "platform/services/defaults_store.h"
#include "screens/form_rows.h"
#include "screens/preferences_view.h"

namespace tidewatch {
namespace {

// A scratch preferences file and a pinned device for the whole program.
struct Environment {
  Environment() {
    pin.zone("Europe/London").locale("en_US").now(1718446800.0);
    UserSettings::setSharedStore(std::make_shared<platform::DefaultsStore>(storePath()));
    supportsAppIconChange = true;
  }
  QString storePath() const { return folder.filePath("prefs.ini"); }
  QByteArray storeDigest() const {
    QFile file(storePath());
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
  }

  QTemporaryDir folder;
  platform::DevicePin pin;
};

Environment& environment() {
  static Environment env;
  return env;
}

// Sees the first paint of the widget it watches.
class PaintWatch : public QObject {
 public:
  bool painted = false;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted = true;
    return false;
  }
};

void BM_OpenPreferencesToFirstPaint(benchmark::State& state) {
  environment();
  UserSettings::shared().setWantNotifications(true);
  UserSettings::shared().setSpecificCoords(true);
  for (auto _ : state) {
    auto view = std::make_unique<PreferencesView>(UserSettings::shared(), GlobalModel::shared());
    PaintWatch watch;
    view->installEventFilter(&watch);
    view->open();
    while (!watch.painted) QCoreApplication::processEvents(QEventLoop::AllEvents);
    state.PauseTiming();
    view->removeEventFilter(&watch);
    view.reset();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
  state.SetLabel("target under 50 ms");
}
BENCHMARK(BM_OpenPreferencesToFirstPaint)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_KeystrokeInCoordinateField(benchmark::State& state) {
  Environment& env = environment();
  UserSettings::shared().setSpecificCoords(true);
  PreferencesView view(UserSettings::shared(), GlobalModel::shared());
  view.show();
  QLineEdit* field = view.findChild<NumberRow*>("Latitude")->field();
  field->setFocus();
  const QByteArray before = env.storeDigest();
  for (auto _ : state) {
    QTest::keyClick(field, Qt::Key_5);
    QTest::keyClick(field, Qt::Key_Backspace);
  }
  // Must stay 0: typing changes only the sheet's working copy.
  state.counters["fileWrites"] = env.storeDigest() == before ? 0 : 1;
}
BENCHMARK(BM_KeystrokeInCoordinateField)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tidewatch
