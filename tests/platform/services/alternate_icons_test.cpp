/*
 * Checks that the main bundle resolves a resource path only to a file inside it, and that the
 * shared icon service switches to a known icon, keeps the current icon on an unknown or escaping
 * name, and returns to the primary icon on a null name. Every request raises the requested signal,
 * refused ones too.
 */
#include "platform/services/alternate_icons.h"

#include <gtest/gtest.h>
#include <QSignalSpy>

#include "platform/services/bundle.h"

namespace tidewatch::platform {
namespace {

TEST(Bundle, FindsItsResourcesAndNothingOutside) {
  const Bundle& bundle = Bundle::main();
  ASSERT_TRUE(bundle.urlForResource("/Sounds/howl1.wav"));
  EXPECT_EQ(bundle.urlForResource("/Sounds/howl1", "wav"), bundle.urlForResource("/Sounds/howl1.wav"));
  EXPECT_FALSE(bundle.urlForResource("/Sounds/howl1.caf"));
  EXPECT_FALSE(bundle.urlForResource("/Sounds"));  // a folder is no resource
  // Paths that climb out with .. find nothing, whether or not they start at the bundle's root.
  EXPECT_FALSE(bundle.urlForResource("/../README.md"));
  EXPECT_FALSE(bundle.urlForResource("../../../../../../etc/passwd"));
}

TEST(AlternateIcons, ShowsKnownIconsAndKeepsTheIconOnAnUnknownName) {
  AlternateIcons& icons = AlternateIcons::shared();
  ASSERT_TRUE(icons.supportsAlternateIcons());
  QSignalSpy requested(&icons, &AlternateIcons::alternateIconNameRequested);
  const struct {
    std::optional<std::string> name;
    bool ok;
    std::optional<std::string> shown;
  } steps[] = {
      {"AppIcon-1", true, "AppIcon-1"},
      {"AppIcon-9", false, "AppIcon-1"},
      {"../Sounds/howl1", false, "AppIcon-1"},
      {std::nullopt, true, std::nullopt},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name.value_or("primary"));
    // Starts as an error, so a step whose completion never runs fails the ok check.
    std::optional<std::string> error = "not called";
    icons.setAlternateIconName(step.name, [&](const std::optional<std::string>& e) { error = e; });
    EXPECT_EQ(!error.has_value(), step.ok);
    EXPECT_EQ(icons.alternateIconName(), step.shown);
  }
  EXPECT_EQ(requested.size(), 4);
}

}  // namespace
}  // namespace tidewatch::platform
