#include <QApplication>
#include <QScreen>
#include <QStyleFactory>

#include "app/desktop_services.h"
#include "app/moon_art.h"
#include "app/moon_picture.h"
#include "app/moon_symbols.h"
#include "app/program_arguments.h"
#include "app/termination.h"
#include "app/tidewatch_app.h"
#include "platform/services/desktop_theme.h"
#include "platform/services/start_gate.h"

int main(int argc, char* argv[]) {
  using namespace tidewatch;
  if (const std::optional<int> exit = handleProgramArguments(argc, argv)) return *exit;
  TidewatchApp::setApplicationIdentity();
  QApplication application(argc, argv);
  platform::startBegins();
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  // The moon's art is drawn beside the window's making, never in its way.
  setMoonArtOffThread(true);
  drawMoonArtSoon(
      MoonPicture::artPixels(MoonPictureSection::kBlockHeight, QGuiApplication::primaryScreen()->devicePixelRatio()));
  quitOnTerminationSignals();
  registerMoonPhaseSymbols();
  platform::DesktopTheme::shared().start();

  DesktopServices services;
  TidewatchApp app(services.parts());
  app.show();
  return QApplication::exec();
}
