#pragma once
// The system's reason for an errno value, in the program's own language
// (English) whatever the user's locale: strerror() would put a German reason
// inside an English sentence. Every reason the program shows comes from here.

#include <string>

namespace tidewatch::platform {

// "No space left on device"; "Unknown error 12345" for a value the C library has no text for.
std::string systemReason(int error);

}  // namespace tidewatch::platform
