#pragma once
// Bytes this process has read so far, from files, pipes and sockets alike
// (the kernel's count in /proc/self/io), or -1 where there is no such count.
// A test that a file is not read whole compares it before and after, rather
// than timing the reader, which a busy machine slows.

#include <fstream>
#include <string>

namespace tidewatch::testing {

inline long long bytesReadSoFar() {
  std::ifstream io("/proc/self/io");
  std::string key;
  long long value = 0;
  while (io >> key >> value) {
    if (key == "rchar:") return value;
  }
  return -1;
}

}  // namespace tidewatch::testing
