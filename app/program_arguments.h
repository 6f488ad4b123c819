#pragma once
// The program's command line: --help, --version and Qt's own window options
// (-platform, -style, ...), nothing else.

#include <optional>

namespace tidewatch {

// Before any application object: answers the exit status when the program is
// to end at once (help or version printed, or a usage error told), nothing
// when it is to open its window.
std::optional<int> handleProgramArguments(int argc, char* argv[]);

}  // namespace tidewatch
