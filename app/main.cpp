#include <QApplication>
#include <QStyleFactory>

#include "app/desktop_services.h"
#include "app/moon_symbols.h"
#include "app/program_arguments.h"
#include "app/termination.h"
#include "app/tidewatch_app.h"
#include "platform/services/desktop_theme.h"

int main(int argc, char* argv[]) {
  using namespace tidewatch;
  if (const std::optional<int> exit = handleProgramArguments(argc, argv)) return *exit;
  TidewatchApp::setApplicationIdentity();
  QApplication application(argc, argv);
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  quitOnTerminationSignals();
  registerMoonPhaseSymbols();
  platform::DesktopTheme::shared().start();

  DesktopServices services;
  TidewatchApp app(services.parts());
  app.show();
  return QApplication::exec();
}
