/*
 * Builds the fake-backed screen with its preferences file in a scratch folder, places it at typed
 * coordinates, turns UTC calendar fields into epoch seconds, and collects standard output as
 * lines.
 */
#include "report_fixture.h"

#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <sstream>

namespace tidewatch::testing {

// This works because the header declares folder and settings before view, and settings is built
// from folder, view from settings and global.
Screen::Screen()
    : settings(std::make_shared<platform::DefaultsStore>(folder.filePath("prefs.ini"))),
      view({location, centre, badge, queue, icon, ephemeris}, settings, global) {}

void Screen::placeAt(double latitude, double longitude) {
  view.haveLocation = true;
  settings.setSpecificCoords(true);
  settings.setCoordsLat(latitude);
  settings.setCoordsLon(longitude);
}

double utc(int year, int month, int day, int hour, int minute, int second) {
  std::tm fields{};
  fields.tm_year = year - 1900;
  fields.tm_mon = month - 1;
  fields.tm_mday = day;
  fields.tm_hour = hour;
  fields.tm_min = minute;
  fields.tm_sec = second;
  // timegm reads the fields as UTC whatever the process zone, and tm counts years from 1900 and
  // months from zero.
  return static_cast<double>(timegm(&fields));
}

std::vector<std::string> consoleLines(const std::function<void()>& work) {
  ::testing::internal::CaptureStdout();
  work();
  std::istringstream text(::testing::internal::GetCapturedStdout());
  std::vector<std::string> lines;
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  return lines;
}

}  // namespace tidewatch::testing
