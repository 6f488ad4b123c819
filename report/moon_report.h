#pragma once
// The report fields of the main screen: every text, figure and flag the moon
// report builder writes and the layout shows, with their initial values.

#include <cstdint>
#include <string>

#include "lunar/color.h"
#include "lunar/phase_codes.h"
#include "report/zodiac_position.h"

namespace tidewatch {

struct MoonReport {
  // The sun's zodiac position at the chosen instant, and its sign's text.
  ZodiacPosition tropicalZodiac;
  ZodiacPosition siderealZodiac;
  std::string strTropicalZodiac;
  std::string strSiderealZodiac;

  std::int64_t moonType = isNew;
  double imgSize = 256.0;  // points
  std::string strMonthEvents;
  std::string strScientifically;
  std::string strSpiritually;
  std::string imgMoon = "new_moon";
  std::string strPhase;
  std::string strPercentLit;
  double percentLit = 0;  // 0 to 100
  // Which way the drawn moon's lit side faces: the bright limb's direction for
  // a viewer facing the moon with the zenith up, degrees clockwise from up
  // (brightLimbOnScreen). With the angle depicted the picture turns its lit
  // part, drawn lit on the left and not mirrored, to face this way; otherwise
  // only the screen's mirror `degrees` puts it left or right. When the place
  // is out of the engine's range, the illumination's tilt stands in.
  double moonAngle = 0;
  double moonAlt = 0;  // degrees
  std::string strMoonPosition;
  std::string strMoonDistance;
  bool moonSuper = false;
  bool moonMicro = false;
  std::string strMoonTimes;
  std::string strSunTimes;
  std::string strMoonRise;
  std::string strMoonSet;
  std::string strMoonRisePosition;
  std::string strMoonSetPosition;
  bool blueMoonWestern = false;
  std::string fullMoonName;
  Color moonColor = colors::white;  // the tint of the drawn moon
  std::string strWarning;
  std::string strPeriod;
  std::string strNextFullMoon;
  std::string strLastFullMoon;
  std::string strNextNewMoon;
  std::string strLastNewMoon;
};

}  // namespace tidewatch
