#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <string>

#include "platform/foundation/device.h"

namespace tidewatch::platform {
namespace {

// ICU answers LANG=C, and a machine with no locale at all, with en_US_POSIX
// (or "c", or the root): digits without grouping. The device reads them as en_US.
TEST(DeviceLocaleFor, PosixAndUnsetLocalesReadAsEnUs) {
  icu::Locale bogus;
  bogus.setToBogus();
  const struct {
    const char* name;
    icu::Locale icu;
    const char* want;
  } cases[] = {
      {"en_US_POSIX", icu::Locale("en_US_POSIX"), "en_US"},
      {"en_US_POSIX with a keyword", icu::Locale("en_US_POSIX@calendar=gregorian"), "en_US"},
      {"C", icu::Locale("C"), "en_US"},
      {"root", icu::Locale::getRoot(), "en_US"},
      {"bogus", bogus, "en_US"},
      {"en_US", icu::Locale("en_US"), "en_US"},
      {"en_GB", icu::Locale("en_GB"), "en_GB"},
      {"de_DE", icu::Locale("de_DE"), "de_DE"},
      {"th_TH with its calendar", icu::Locale("th_TH@calendar=buddhist"), "th_TH@calendar=buddhist"},
  };
  for (const auto& c : cases) EXPECT_STREQ(deviceLocaleFor(c.icu).getName(), c.want) << c.name;
}

// The machine's locale, as the program reads it once from ICU's default, in a
// child process whose ICU has read nothing yet. LC_ALL outranks LANG and
// LC_MESSAGES, so the machine's own settings do not matter.
void expectMachineLocale(const char* lcAll, const char* want) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string saved = std::getenv("LC_ALL") ? std::getenv("LC_ALL") : "";
  const bool hadOne = std::getenv("LC_ALL") != nullptr;
  setenv("LC_ALL", lcAll, 1);
  EXPECT_EXIT(
      {
        const std::string got = locale().getName();
        std::fprintf(stderr, "device locale %s\n", got.c_str());
        std::exit(got == want ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), std::string("device locale ") + want)
      << "LC_ALL=" << lcAll;
  if (hadOne)
    setenv("LC_ALL", saved.c_str(), 1);
  else
    unsetenv("LC_ALL");
}

TEST(MachineLocale, PosixReadsAsEnUs) { expectMachineLocale("C", "en_US"); }

TEST(MachineLocale, AnyOtherIsTakenAsItIs) { expectMachineLocale("de_DE.UTF-8", "de_DE"); }

}  // namespace
}  // namespace tidewatch::platform
