#pragma once
// The program's command line: --help, --version and Qt's own window options
// (-platform, -style, ...), nothing else; and a window system to open on.

#include <optional>

namespace tidewatch {

// The exit status when the window system Qt would open the window on has no
// display to reach.
inline constexpr int kNoDisplayStatus = 3;

// Before any application object: answers the exit status when the program is
// to end at once (help or version printed, a usage error told, or no display
// found, said in one line on standard error), nothing when it is to open its
// window.
std::optional<int> handleProgramArguments(int argc, char* argv[]);

}  // namespace tidewatch
