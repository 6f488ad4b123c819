#pragma once
// Which way the moon's lit side faces for someone looking at it.

#include "engine/moon_position.h"
#include "engine/sun_position.h"

namespace tidewatch {

// The direction of the bright limb as seen by a viewer facing the moon with
// the zenith up: degrees clockwise from up, in (-180, 180]. The lit side faces
// the sun, so this is the direction from the moon towards the sun along the
// great circle through both, taken in the horizontal frame (the bright limb's
// position angle from celestial north less the parallactic angle, mirrored
// into the screen's clockwise turn).
double brightLimbOnScreen(const Skyreckon::MoonPosition& moon, const Skyreckon::SunPosition& sun);

}  // namespace tidewatch
