/*
 * Tests how the view's getLocation chooses the coordinates it writes to the global store: typed
 * coordinates, the device's fix or London, decided by the typed-coordinates setting and the
 * location manager's authorization status. Each case seeds a fresh Screen and runs getLocation
 * while capturing console lines. It then checks those lines, both view flags, the stored position
 * and the calls made to the location manager.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "report_fixture.h"
#include "settings/preference_codes.h"

namespace tidewatch::testing {
namespace {

using platform::AuthorizationStatus;

struct PlaceCase {
  const char* name;
  bool typed;
  AuthorizationStatus status;
  std::optional<platform::Location> fix;
  double wantLatitude;
  double wantLongitude;
  bool wantLocationServices;
  std::vector<std::string> wantLines;
};

TEST(GetLocation, ChoosesTypedCoordinatesDeviceFixOrLondon) {
  platform::DevicePin pin;
  pin.zone("UTC").locale("en_US").now(utc(2024, 1, 25));
  const platform::Location york{53.96, -1.08, {}};
  const platform::Location whole{52.0, 13.0, {}};
  // Typed coordinates store the typed 0.0, 0.0 and ignore the fix. Without a fix the store falls
  // back to London. authorizedAlways prints the default line but still stores the fix. Only the
  // when-in-use cases raise haveLocationServices.
  const PlaceCase cases[] = {
      {"typed coordinates, nothing asked", true, AuthorizationStatus::authorizedWhenInUse, york, 0.0, 0.0, false, {}},
      {"when in use without a fix",
       false,
       AuthorizationStatus::authorizedWhenInUse,
       std::nullopt,
       LondonLat,
       LondonLon,
       true,
       {"Your current location is:", "Status:  4", "Latitude: Error loading", "Longitude: Error loading"}},
      {"when in use with a fix",
       false,
       AuthorizationStatus::authorizedWhenInUse,
       whole,
       52.0,
       13.0,
       true,
       {"Your current location is:", "Status:  4", "Latitude: 52.0", "Longitude: 13.0"}},
      {"denied without a fix",
       false,
       AuthorizationStatus::denied,
       std::nullopt,
       LondonLat,
       LondonLon,
       false,
       {"Location data: default  2"}},
      {"always takes the default path with the fix",
       false,
       AuthorizationStatus::authorizedAlways,
       york,
       53.96,
       -1.08,
       false,
       {"Location data: default  3"}},
  };
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(c.name);
    Screen screen;
    screen.settings.setSpecificCoords(c.typed);
    screen.settings.setCoordsLat(0.0);
    screen.settings.setCoordsLon(0.0);
    screen.location.status = c.status;
    screen.location.fix = c.fix;
    // A position that no case expects, so a run that left the store untouched would fail.
    screen.global.setLatitude(-33.0);
    screen.global.setLongitude(151.0);

    const auto lines = consoleLines([&] { screen.view.getLocation(); });

    EXPECT_EQ(lines, c.wantLines);
    EXPECT_TRUE(screen.view.haveLocation);
    EXPECT_EQ(screen.view.haveLocationServices, c.wantLocationServices);
    EXPECT_EQ(screen.global.Latitude(), c.wantLatitude);
    EXPECT_EQ(screen.global.Longitude(), c.wantLongitude);
    const std::vector<std::string> asked = {"requestWhenInUseAuthorization", "startUpdatingLocation"};
    // Typed coordinates make no location calls. Every other status, denied included, asks for
    // when-in-use authorization and then starts updates, in that order.
    EXPECT_EQ(screen.location.calls, c.typed ? std::vector<std::string>{} : asked);
  }
}

// Runs getLocation three times on one screen: as when-in-use, then denied, then with typed
// coordinates. The flags raised by the first run survive the later two.
TEST(GetLocation, FlagsAreNeverLowered) {
  platform::DevicePin pin;
  pin.zone("UTC").locale("en_US").now(utc(2024, 1, 25));
  Screen screen;
  screen.location.status = AuthorizationStatus::authorizedWhenInUse;
  consoleLines([&] { screen.view.getLocation(); });
  screen.location.status = AuthorizationStatus::denied;
  consoleLines([&] { screen.view.getLocation(); });
  screen.settings.setSpecificCoords(true);
  consoleLines([&] { screen.view.getLocation(); });
  EXPECT_TRUE(screen.view.haveLocation);
  EXPECT_TRUE(screen.view.haveLocationServices);
}

}  // namespace
}  // namespace tidewatch::testing
