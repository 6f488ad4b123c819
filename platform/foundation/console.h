#pragma once
// The program's console lines: plain text on standard output, one line a call.

#include <cstdio>
#include <string_view>

namespace tidewatch::platform {

inline void printLine(std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
}

}  // namespace tidewatch::platform
