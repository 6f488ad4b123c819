/*
 * Tests GlobalModel's fixed identity and its starting coordinates of zero. It checks that shared()
 * hands every caller the same object, so a change made through one reference shows through the
 * others. It also checks the notification rule: a setter emits its own signal and the model-wide
 * changed signal only when the new value differs from the stored one, and assigning the same value
 * emits nothing. Zero and negative zero count as different, while NaN following NaN counts as the
 * same. The fallback place constants and the icon-change flag are checked last.
 */
#include "settings/global_model.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QUrl>
#include <cmath>

namespace tidewatch {
namespace {

TEST(GlobalModel, StartsWithTheIdentityAndNoPlace) {
  const GlobalModel model;
  EXPECT_EQ(model.appName(), QStringLiteral("Tidewatch"));
  EXPECT_EQ(model.Latitude(), 0.0);
  EXPECT_EQ(model.Longitude(), 0.0);
  EXPECT_FALSE(model.copyrightStr().isEmpty());
  // Opened as a URL without a fallback.
  for (const QString& address : {model.website(), model.websiteHelp()}) {
    // StrictMode rejects addresses that tolerant parsing would repair, so a malformed website
    // string fails here rather than when opened.
    const QUrl url(address, QUrl::StrictMode);
    EXPECT_TRUE(url.isValid() && url.scheme() == QStringLiteral("https") && !url.host().isEmpty())
        << address.toStdString();
  }
}

TEST(GlobalModel, SharedIsOneInstanceSeenByEveryHolder) {
  GlobalModel& first = GlobalModel::shared();
  GlobalModel& second = GlobalModel::shared();
  ASSERT_EQ(&first, &second);
  // The shared instance outlives this test and other tests read it, so its latitude is saved first
  // and put back at the end.
  const double before = first.Latitude();
  first.setLatitude(-41.2865);
  EXPECT_EQ(second.Latitude(), -41.2865);
  first.setLatitude(before);
}

TEST(GlobalModel, AChangeNotifiesOnceWithTheNewValueAndNoChangeNotifiesNobody) {
  GlobalModel model;
  QSignalSpy whole(&model, &GlobalModel::changed);
  QSignalSpy latitude(&model, &GlobalModel::LatitudeChanged);
  // Still at its starting value, so neither spy may fire.
  model.setLatitude(0.0);  // what is there already
  EXPECT_EQ(whole.count(), 0);
  model.setLatitude(LondonLat);
  // The second identical assignment is the no-change case: the counts stay at one.
  model.setLatitude(LondonLat);
  EXPECT_EQ(whole.count(), 1);
  ASSERT_EQ(latitude.count(), 1);
  EXPECT_EQ(latitude.at(0).at(0).toDouble(), LondonLat);
  // setProperty returns true only when a writable property of that name exists, so this also
  // proves Longitude is exposed to the meta-object system.
  EXPECT_TRUE(model.setProperty("Longitude", LondonLon));
  EXPECT_EQ(model.Longitude(), LondonLon);
  EXPECT_EQ(whole.count(), 2);
  // The sign of a zero is a change; one NaN after another is not.
  const struct {
    double value;
    int notified;
  } steps[] = {{0.0, 1}, {-0.0, 1}, {-0.0, 0}, {std::nan(""), 1}, {std::nan(""), 0}, {1.5, 1}};
  for (const auto& step : steps) {
    const int before = latitude.count();
    model.setLatitude(step.value);
    EXPECT_EQ(latitude.count() - before, step.notified) << step.value;
  }
  model.setWebsiteHelp(model.websiteHelp());
  // Two earlier changes plus the four from the steps; writing websiteHelp back to itself adds
  // none.
  EXPECT_EQ(whole.count(), 2 + 4);
}

TEST(PreferenceCodes, FallbackPlaceAndIconFlag) {
  EXPECT_LT(LondonLon, 0.0);  // just west of Greenwich
  EXPECT_GT(LondonLat, 51.0);
  EXPECT_FALSE(supportsAppIconChange);
}

}  // namespace
}  // namespace tidewatch
