/*
 * Creates the main column's seven sections in display order, each a new widget given the same
 * parent: moon picture, info, moons, times, position, distance and events.
 */
#include "app/sections.h"

#include "app/distance_section.h"
#include "app/events_section.h"
#include "app/info_section.h"
#include "app/moon_picture.h"
#include "app/moons_section.h"
#include "app/position_section.h"
#include "app/times_section.h"

namespace tidewatch {

std::vector<Section*> makeSections(QWidget* parent) {
  return {new MoonPictureSection(parent), new InfoSection(parent),     new MoonsSection(parent),
          new TimesSection(parent),       new PositionSection(parent), new DistanceSection(parent),
          new EventsSection(parent)};
}

}  // namespace tidewatch
