/*
 * Tests how the theme preference and the desktop portal value each map to a colour scheme, and
 * that an unreachable session bus gives no desktop preference. It also tests that
 * Utilities::overrideDisplayMode sets the application palette. Theme 1 or 2 forces light or dark
 * whatever the desktop says. Any other value follows the scheme returned by the function Utilities
 * is given, and when that gives none the platform's own palette is restored.
 */
#include "settings/theme.h"

#include <gtest/gtest.h>

#include <QApplication>

#include "settings/user_settings.h"
#include "store_fixture.h"

namespace tidewatch {
namespace {

using platform::ColorScheme;

// A palette counts as dark when its window colour's lightness is below 128, the middle of the 0 to
// 255 scale.
bool isDark(const QPalette& palette) { return palette.color(QPalette::Window).lightness() < 128; }

TEST(Theme, ThemeValuesMapToSchemes) {
  struct Case {
    qint64 theme;
    std::optional<ColorScheme> want;
  };
  // Only 1 and 2 force a scheme; 0, 3, -1 and the largest qint64 all follow the system.
  const Case cases[] = {{0, std::nullopt}, {1, ColorScheme::light}, {2, ColorScheme::dark},
                        {3, std::nullopt}, {-1, std::nullopt},      {std::numeric_limits<qint64>::max(), std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(styleForTheme(c.theme), c.want) << c.theme;
}

TEST(Theme, PortalValuesMapToSchemes) {
  EXPECT_EQ(platform::colorSchemeFromPortal(0), std::nullopt);
  // The portal numbers the schemes the other way from the theme preference: 1 is dark and 2 is
  // light.
  EXPECT_EQ(platform::colorSchemeFromPortal(1), ColorScheme::dark);
  EXPECT_EQ(platform::colorSchemeFromPortal(2), ColorScheme::light);
  EXPECT_EQ(platform::colorSchemeFromPortal(3), std::nullopt);
}

TEST(Theme, NoBusMeansNoDesktopPreference) {
  // The address points at a socket path that does not exist, so the connection is never made. The
  // connection is given a name so it can be disconnected afterwards.
  const QDBusConnection none =
      QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"), QStringLiteral("tidewatch-no-bus"));
  EXPECT_EQ(platform::desktopColorScheme(none), std::nullopt);
  QDBusConnection::disconnectFromBus(QStringLiteral("tidewatch-no-bus"));
}

class OverrideDisplayMode : public ::testing::Test {
 protected:
  // Each test points the shared UserSettings at its own temporary store, so theme changes never
  // reach another test's file. The platform palette is recorded before anything overrides it.
  OverrideDisplayMode() : system_(QApplication::palette()) { UserSettings::setSharedStore(temp_.open()); }
  // Resetting to a default QPalette returns the application to the platform palette for the next
  // test.
  ~OverrideDisplayMode() override { QApplication::setPalette(QPalette()); }
  TempStore temp_;
  QPalette system_;
};

TEST_F(OverrideDisplayMode, ForcedThemesWinOverTheDesktop) {
  Utilities utilities([] { return std::optional(ColorScheme::light); });
  UserSettings::shared().setTheme(2);
  utilities.overrideDisplayMode();
  EXPECT_TRUE(isDark(QApplication::palette()));
  UserSettings::shared().setTheme(1);
  utilities.overrideDisplayMode();
  EXPECT_FALSE(isDark(QApplication::palette()));
}

TEST_F(OverrideDisplayMode, FollowingTheSystemTakesTheDesktopPreference) {
  for (const qint64 theme : {0, 3, -1}) {
    UserSettings::shared().setTheme(theme);
    Utilities prefersDark([] { return std::optional(ColorScheme::dark); });
    prefersDark.overrideDisplayMode();
    EXPECT_TRUE(isDark(QApplication::palette())) << theme;
    Utilities prefersLight([] { return std::optional(ColorScheme::light); });
    prefersLight.overrideDisplayMode();
    EXPECT_FALSE(isDark(QApplication::palette())) << theme;
  }
}

TEST_F(OverrideDisplayMode, LeavingDarkForTheSystemRestoresThePlatformPalette) {
  Utilities noPortal([] { return std::optional<ColorScheme>(); });
  UserSettings::shared().setTheme(2);
  noPortal.overrideDisplayMode();
  // Requiring the dark palette to differ makes the equality below a real proof that the platform
  // palette came back.
  ASSERT_NE(QApplication::palette(), system_);
  UserSettings::shared().setTheme(0);
  noPortal.overrideDisplayMode();
  EXPECT_EQ(QApplication::palette(), system_);
}

}  // namespace
}  // namespace tidewatch
