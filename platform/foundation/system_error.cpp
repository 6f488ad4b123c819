#include "platform/foundation/system_error.h"

#include <cstring>

namespace tidewatch::platform {

std::string systemReason(int error) {
  // The C library's untranslated text, never its message catalogue.
  if (const char* text = ::strerrordesc_np(error)) return text;
  return "Unknown error " + std::to_string(error);
}

}  // namespace tidewatch::platform
