// The window benchmarks share one offscreen application, set up as the
// program sets itself up, with its config, data and cache folders in a scratch
// place. It is made in main before the first benchmark and ended after the
// last, so no window, pixmap or font outlives it, whatever order the
// benchmarks ran in.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFont>
#include <QStyleFactory>
#include <QTemporaryDir>

#include "app/moon_symbols.h"
#include "app/tidewatch_app.h"

int main(int argc, char** argv) {
  using namespace tidewatch;
  QTemporaryDir folders;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("XDG_CONFIG_HOME", (folders.path() + "/config").toUtf8());
  qputenv("XDG_DATA_HOME", (folders.path() + "/data").toUtf8());
  qputenv("XDG_CACHE_HOME", (folders.path() + "/cache").toUtf8());
  TidewatchApp::setApplicationIdentity();
  QApplication application(argc, argv);
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  QApplication::setFont(QFont(QStringLiteral("DejaVu Sans")));
  registerMoonPhaseSymbols();

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
