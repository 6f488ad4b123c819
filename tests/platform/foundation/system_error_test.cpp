#include "platform/foundation/system_error.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "tests/support/foreign_messages.h"

namespace tidewatch::platform {
namespace {

// The reasons read in the program's language, English, while the C library
// speaks another: the lines and notices they go into are English too.
TEST(SystemReason, IsEnglishWhateverTheLocale) {
  const tidewatch::testing::ForeignMessages foreign;
  if (foreign.name() == nullptr) GTEST_SKIP() << "no German or Turkish locale with the C library's messages";
  const struct {
    int error;
    const char* want;
  } cases[] = {
      {ENOSPC, "No space left on device"},
      {EACCES, "Permission denied"},
      {EISDIR, "Is a directory"},
      {EROFS, "Read-only file system"},
      {ELOOP, "Too many levels of symbolic links"},
      {12345, "Unknown error 12345"},
  };
  for (const auto& c : cases) EXPECT_EQ(systemReason(c.error), c.want) << foreign.name();
}

}  // namespace
}  // namespace tidewatch::platform
