#include <QApplication>
#include <QFontDatabase>
#include <QImageReader>
#include <QScreen>
#include <QStyleFactory>
#include <QThreadPool>

#include "app/desktop_services.h"
#include "app/main_window.h"
#include "app/moon_art.h"
#include "app/moon_picture.h"
#include "app/moon_symbols.h"
#include "app/program_arguments.h"
#include "app/termination.h"
#include "app/tidewatch_app.h"
#include "platform/foundation/device.h"
#include "platform/services/desktop_theme.h"
#include "platform/services/start_gate.h"

int main(int argc, char* argv[]) {
  using namespace tidewatch;
  if (const std::optional<int> exit = handleProgramArguments(argc, argv)) return *exit;
  // Before ICU or Qt look at TZ: the C library would block on a FIFO, or
  // read a zone the device refused. The window says a refusal.
  platform::settleMachineZone();
  TidewatchApp::setApplicationIdentity();
  QApplication application(argc, argv);
  platform::startBegins();
  // Reading the system's fonts (fontconfig) is a quarter of the start's work;
  // the database is thread-safe, so a worker fills it while the main thread
  // builds the window, which needs it only when it first measures a text.
  QThreadPool::globalInstance()->start([] { QFontDatabase::families(); });
  // The symbols' files are read and drawn there too.
  MainWindow::prepareSymbols(QGuiApplication::primaryScreen()->devicePixelRatio());
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  // The moon's art is drawn beside the window's making, never in its way.
  setMoonArtOffThread(true);
  drawMoonArtSoon(
      MoonPicture::artPixels(MoonPictureSection::kBlockHeight, QGuiApplication::primaryScreen()->devicePixelRatio()));
  quitOnTerminationSignals();
  registerMoonPhaseSymbols();
  platform::DesktopTheme::shared().start();

  DesktopServices services;
  // The overflow buttons of the menu bar and the toolbar read the style's PNG
  // icons, and Qt asks every image format plugin whether it reads PNG, loading
  // each one with its libraries: loaded here on a worker, the window's making
  // finds them loaded. Not sooner: the dynamic loader's lock would hold up the
  // main thread's own start.
  QThreadPool::globalInstance()->start([] { QImageReader::supportedImageFormats(); });
  TidewatchApp app(services.parts());
  app.show();
  return QApplication::exec();
}
