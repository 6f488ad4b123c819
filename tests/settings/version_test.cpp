/*
 * Checks that versionText joins a release and a build with dots, with placeholders for missing
 * parts, and that the application's version is the project version split into release and build.
 */
#include "settings/version.h"

#include <gtest/gtest.h>

namespace tidewatch {
namespace {

TEST(Version, PartsAndPlaceholders) {
  struct Case {
    std::optional<QString> release, build;
    const char* want;
  };
  const Case cases[] = {
      {QStringLiteral("1.4"), QStringLiteral("7"), "1.4.7"},
      {std::nullopt, std::nullopt, "x.x.x"},
      {QStringLiteral("1.4"), std::nullopt, "1.4.x"},
      {std::nullopt, QStringLiteral("7"), "x.x.7"},
  };
  for (const auto& c : cases) EXPECT_EQ(versionText(c.release, c.build).toStdString(), c.want);
}

TEST(Version, ComesFromTheProjectVersion) {
  EXPECT_EQ(UIApplication::version().toStdString(), TIDEWATCH_PROJECT_VERSION);
  EXPECT_EQ(UIApplication::release() + u'.' + UIApplication::build(), UIApplication::version());
}

}  // namespace
}  // namespace tidewatch
