#include "app/program_arguments.h"

#include "platform/services/command_line.h"
#include "settings/version.h"

namespace tidewatch {

std::optional<int> handleProgramArguments(int argc, char* argv[]) {
  platform::CommandLine commandLine(
      QStringLiteral("tidewatch"), UIApplication::version(),
      QStringLiteral("Shows what the moon is doing on a chosen day at a chosen place, and reminds you of\n"
                     "full and new moons. Qt's window options (-platform, -style, ...) are taken too."));
  commandLine.acceptQtWindowOptions();
  return commandLine.parse(argc, argv);
}

}  // namespace tidewatch
