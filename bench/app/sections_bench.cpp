// Rendering the report sections of the main screen for a new report: every
// section filled, twelve month events, laid out and painted.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEvent>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <memory>
#include <vector>

#include "app/distance_section.h"
#include "app/events_section.h"
#include "app/info_section.h"
#include "app/moons_section.h"
#include "app/position_section.h"
#include "app/times_section.h"
#include "lunar/month_events.h"
#include "platform/foundation/device.h"
#include "tests/report/report_fixture.h"

namespace tidewatch {
namespace {

// A main screen on the fakes, its preferences in a scratch store.
struct Screen {
  QTemporaryDir folder;
  // The folder is declared first, and members are built in declaration order, so the folder exists
  // before settings uses its path.
  UserSettings settings{std::make_shared<platform::DefaultsStore>(folder.filePath("prefs.ini"))};
  GlobalModel global;
  testing::FakeLocationManager location;
  testing::FakeNotificationCentre centre;
  testing::FakeBadge badge;
  testing::FakeMainQueue queue;
  testing::FakeAppIcon icon;
  testing::FakeEphemeris ephemeris;
  // The view is built last because it takes the fakes, settings and global declared above it.
  ContentView view{{location, centre, badge, queue, icon, ephemeris}, settings, global};
};

// Two reports that differ in every text, as consecutive days do.
MoonReport report(int day) {
  const std::string d = std::to_string(day);
  MoonReport r;
  r.tropicalZodiac.longitude = 300 + day;
  r.siderealZodiac.longitude = 276 + day;
  r.strTropicalZodiac = "Aquarius ♒︎";
  r.strSiderealZodiac = "Capricorn ♑︎";
  r.strScientifically = "The sun and the moon are on opposite sides of the Earth, day " + d + ".";
  r.strSpiritually = "The sun and moon are in opposite zodiac signs, bringing heightened tension, day " + d + ".";
  // The day number is spliced into the texts so each label differs between the reports: day 1
  // gives "The moon is 91.8% lit" and day 2 gives "92.8%".
  r.strPercentLit = "The moon is 9" + d + ".8% lit";
  r.strMoonPosition = "The moon is in the South East, 121.5" + d + "° clockwise from North.";
  r.strMoonDistance = "The moon is about 249,32" + d + " miles away.\n\nIt is moving away from Earth.";
  r.strMoonTimes = "Moonrise: 3:59:2" + d + " PM GMT\nMoonset: 8:20:39 AM GMT";
  r.strSunTimes = "Sunrise: 7:49:2" + d + " AM GMT\nSunset: 4:36:52 PM GMT";
  // The flags alternate by parity. Day 1 is a blue moon named "Wolf Moon", and day 2 is a super
  // moon with an empty name, so the conditional rows flip between the two reports.
  r.moonSuper = day % 2 == 0;
  r.blueMoonWestern = day % 2 == 1;
  r.fullMoonName = day % 2 ? "Wolf Moon" : "";
  r.strWarning = "Watch those crazy fools, day " + d + "!";
  r.strPeriod = "Full moon period";
  r.strNextFullMoon = "Thu 2" + d + " Jan 2024 - 0 days away";
  r.strLastFullMoon = "Wed 27 Dec 2023 - 2" + d + " days ago";
  r.strNextNewMoon = "Fri 09 Feb 2024 - 1" + d + " days away";
  r.strLastNewMoon = "Thu 11 Jan 2024 - 1" + d + " days ago";
  return r;
}

std::vector<monthEventsStruct> events(int day) {
  const char* names[] = {"Last Quarter", "New Moon", "First Quarter", "Full Moon"};
  const char* images[] = {"moonphase.last.quarter", "moonphase.new.moon", "moonphase.first.quarter",
                          "moonphase.full.moon"};
  std::vector<monthEventsStruct> list;
  for (int i = 0; i < 12; ++i) {
    // The events cycle through the four phases, 4.9 days apart, and start one day later per report
    // day. For example, event 2 of day 1 falls at 1704339000 + 86400 + 9.8×86400 = 1705272120.
    list.emplace_back(images[i % 4], names[i % 4], Date(1704339000 + day * 86400 + i * 4.9 * 86400));
  }
  return list;
}

void settle() {
  // Layout requests posted while earlier ones are handled get handled in later passes, up to five
  // rounds, before the repaint.
  for (int i = 0; i < 5; ++i) QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

// `changing`: a new report each time; otherwise the same one again.
void renderMainScreen(benchmark::State& state, bool changing) {
  platform::DevicePin pin;
  // Zone, locale and clock are pinned so the formatted texts come out the same on every run.
  pin.zone("Europe/London").locale("en_US").now(1706220000);
  Screen screen;
  ViewState view;
  // The zodiac details are opened so the group fills every one of its rows.
  view.dgZodiac = true;

  QScrollArea window;
  window.setWidgetResizable(true);
  // The column passes to the scroll area in setWidget, and the sections are its children.
  auto* column = new QWidget;
  auto* stack = new QVBoxLayout(column);
  const std::vector<Section*> sections = {new InfoSection(column),     new MoonsSection(column),
                                          new TimesSection(column),    new PositionSection(column),
                                          new DistanceSection(column), new EventsSection(column)};
  for (Section* section : sections) stack->addWidget(section);
  window.setWidget(column);
  window.resize(430, 900);
  window.show();

  const MoonReport reports[] = {report(1), report(2)};
  const std::vector<monthEventsStruct> lists[] = {events(1), events(2)};
  int day = 0;
  for (auto _ : state) {
    // When changing, day alternates 0, 1, 0, …, so each iteration shows the other report.
    // Otherwise day stays 0 and the same report is rendered again.
    if (changing) day = 1 - day;
    screen.view.report = reports[day];
    screen.view.theDate = Date(1706220000 + day * 86400);
    // The month events are a global list. They are set to match the report here and cleared after
    // the loop, so later benchmarks start without them.
    monthEvents() = lists[day];
    const ScreenState screenState{screen.view, view, false};
    for (Section* section : sections) section->render(screenState);
    settle();
    // repaint() paints at once rather than scheduling an update, so painting falls inside the
    // timed iteration.
    window.repaint();
  }
  monthEvents().clear();
}

void BM_RenderMainScreenForNewReport(benchmark::State& state) { renderMainScreen(state, true); }
void BM_RenderMainScreenUnchanged(benchmark::State& state) { renderMainScreen(state, false); }

BENCHMARK(BM_RenderMainScreenForNewReport)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderMainScreenUnchanged)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tidewatch
