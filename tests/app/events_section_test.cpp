/*
 * Tests the events section, which shows the month's moon phase events from monthEvents() as rows
 * in a card below a header that can be tapped. A fixture refills that shared list, and each test
 * calls render with the fixture state, then inspects the shown rows, the title, the fold flag
 * view.dgEvents and the widget geometry. The cases cover list order, the month pair in the title,
 * folding, where the date goes on a pad or desktop in each orientation, how often the list is
 * resized, wrapping in a narrow column, and how phase names are capitalised.
 */
#include "app/events_section.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include "lunar/phase_table.h"
#include "section_fixture.h"

namespace tidewatch::testing {
namespace {

class EventsSectionTest : public SectionTest {
 protected:
  // `count` events a quarter of a cycle apart from 2024-01-04 03:30 UTC.
  static void fill(int count) {
    // Names and images line up by index and are both picked with i % 4, so each event's image
    // matches its name; the cycle starts at Last Quarter.
    const char* names[] = {"Last Quarter", "New Moon", "First Quarter", "Full Moon"};
    const char* images[] = {"moonphase.last.quarter", "moonphase.new.moon", "moonphase.first.quarter",
                            "moonphase.full.moon"};
    // The list is cleared first, so each call leaves exactly count events rather than adding to
    // the events already there.
    monthEvents().clear();
    for (int i = 0; i < count; ++i) {
      // Each step is 7.38 days, or 637,632 seconds. For i = 1 that adds 7 days 9:07:12 to 03:30 on
      // 4 Jan, giving 12:37:12 on 11 Jan.
      monthEvents().emplace_back(images[i % 4], names[i % 4], Date(utc(2024, 1, 4, 3, 30) + i * 7.38 * 86400));
    }
  }

  static std::vector<std::string> descriptions(const EventsSection& section) {
    std::vector<std::string> shown;
    // Collects the description label of every shown row in row order, so tests can compare it
    // directly with the list's order.
    for (QWidget* row : section.shownRows()) shown.push_back(textOf(*row, "eventDescription"));
    return shown;
  }
};

bool cardShows(const EventsSection& section) { return shows(section, "card"); }

TEST_F(EventsSectionTest, OneRowPerEntryInListOrder) {
  EventsSection section;
  // The same section is rebuilt with 0, 12, 1, 0 and 3 events. The list grows, shrinks and
  // empties, so rows left over from a longer list would break the row count.
  for (int count : {0, 12, 1, 0, 3}) {
    fill(count);
    section.render(state());
    EXPECT_EQ(cardShows(section), count > 0) << count;
    // An empty list takes no room in the column.
    EXPECT_EQ(section.sizeHint().height() == 0, count == 0) << count;
    ASSERT_EQ(section.shownRows().size(), static_cast<std::size_t>(count)) << count;
    std::vector<std::string> want;
    for (const auto& event : monthEvents()) want.push_back(event.description);
    EXPECT_EQ(descriptions(section), want) << count;
  }
  // After the loop the list holds three events. The first row is i = 0, the Last Quarter at 03:30
  // on Thursday 4 Jan.
  const QWidget& first = *section.shownRows().front();
  EXPECT_EQ(symbolOf(first, "eventSymbol"), "moonphase.last.quarter");
  EXPECT_EQ(textOf(first, "eventDate"), "Thu 04 Jan 2024, 03:30");
}

// The first two cases fall 30 minutes either side of the new year, so they check that December
// pairs with January and that the title moves to January/February just after midnight.
TEST_F(EventsSectionTest, TheTitleNamesTheChosenMonthAndTheNext) {
  const struct {
    double at;
    const char* title;
  } cases[] = {{utc(2024, 12, 31, 23, 30), "Events for December/January"},
               {utc(2025, 1, 1, 0, 30), "Events for January/February"},
               {utc(2024, 5, 15), "Events for May/June"}};
  fill(1);
  EventsSection section;
  for (const auto& c : cases) {
    screen.view.theDate = Date(c.at);
    section.render(state());
    EXPECT_EQ(textOf(section, "eventsTitle"), c.title);
  }
}

// Clicking either the header or the title emits toggleRequested and flips view.dgEvents. While
// folded, the card and the header stay visible, only the list hides, and the arrow changes from
// chevron.up to chevron.right.
TEST_F(EventsSectionTest, ATapOnTheHeaderFoldsAndUnfoldsTheRows) {
  fill(4);
  EventsSection section;
  follow(section);
  QSignalSpy taps(&section, &Section::toggleRequested);
  EXPECT_EQ(symbolOf(section, "eventsArrow"), "chevron.up");
  QTest::mouseClick(&child(section, "eventsHeader"), Qt::LeftButton);
  EXPECT_FALSE(view.dgEvents);
  EXPECT_TRUE(cardShows(section));
  EXPECT_TRUE(shows(section, "eventsHeader"));
  EXPECT_FALSE(shows(section, "eventsList"));
  EXPECT_EQ(symbolOf(section, "eventsArrow"), "chevron.right");

  fill(3);  // a rebuild while folded keeps the fold
  section.render(state());
  EXPECT_FALSE(shows(section, "eventsList"));

  QTest::mouseClick(&child(section, "eventsTitle"), Qt::LeftButton);
  EXPECT_TRUE(view.dgEvents);
  EXPECT_TRUE(shows(section, "eventsList"));
  EXPECT_EQ(descriptions(section), (std::vector<std::string>{"Last Quarter", "New Moon", "First Quarter"}));
  // Two clicks give two signals, and the first carries ViewFlag::dgEvents. dgZodiac stays false,
  // so a tap changes only the events flag.
  ASSERT_EQ(taps.size(), 2);
  EXPECT_EQ(taps.front().front().value<ViewFlag>(), ViewFlag::dgEvents);
  EXPECT_FALSE(view.dgZodiac);
}

// The date sits inline, prefixed with ", ", only on a pad in either landscape orientation. In
// every other case it sits at the row's right edge with free space before it.
TEST_F(EventsSectionTest, TheDateFollowsTheDescriptionOnlyOnAPadInLandscape) {
  const struct {
    bool pad;
    Qt::ScreenOrientation orientation;
    bool inlineDate;
  } cases[] = {
      {false, Qt::PrimaryOrientation, false},         {false, Qt::PortraitOrientation, false},
      {false, Qt::LandscapeOrientation, false},       {false, Qt::InvertedLandscapeOrientation, false},
      {true, Qt::PrimaryOrientation, false},          {true, Qt::PortraitOrientation, false},
      {true, Qt::InvertedPortraitOrientation, false}, {true, Qt::LandscapeOrientation, true},
      {true, Qt::InvertedLandscapeOrientation, true},
  };
  fill(2);
  EventsSection section;
  // The section is shown at a fixed size and events are processed after each render, so the
  // geometry checks read a settled layout.
  section.resize(640, 400);
  section.show();
  for (const auto& c : cases) {
    isPad = c.pad;
    view.orientation = c.orientation;
    section.render(state());
    QApplication::processEvents();
    const QWidget& row = *section.shownRows().front();
    const QWidget& description = child(row, "eventDescription");
    const QWidget& date = child(row, "eventDate");
    const std::string text = textOf(row, "eventDate");
    // The orientation goes into the failure message as its integer enum value.
    const std::string label = std::string(c.pad ? "pad " : "desktop ") + std::to_string(c.orientation);
    if (c.inlineDate) {
      EXPECT_EQ(text, ", Thu 04 Jan 2024, 03:30") << label;
      EXPECT_LE(date.geometry().left() - description.geometry().right(), 1) << label << ": no gap before the comma";
      EXPECT_GT(row.width() - date.geometry().right(), 100) << label << ": free space at the end";
    } else {
      EXPECT_EQ(text, "Thu 04 Jan 2024, 03:30") << label;
      EXPECT_GT(date.geometry().left() - description.geometry().right(), 100) << label << ": free space between";
      EXPECT_GE(date.geometry().right(), row.contentsRect().right() - 2) << label;
    }
  }
}

// Shown one by one inside a shown list, a month's rows would each lay out the
// list, the card and the section again: the list is sized with the card and
// the section around it, not once for every row.
TEST_F(EventsSectionTest, AMonthOfRowsIsLaidOutOnceAfterTheyAreShown) {
  // The filter counts the list's Resize events and returns false, so each event still reaches the
  // list.
  struct Resizes : QObject {
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override {
      count += event->type() == QEvent::Resize;
      return false;
    }
  };
  // Starting from an empty list that is already laid out means the filter counts only the resizes
  // caused by adding the 17 rows.
  fill(0);
  EventsSection section;
  section.resize(398, 900);
  section.show();
  section.render(state());
  QApplication::processEvents();
  QWidget& list = child(section, "eventsList");
  Resizes resizes;
  list.installEventFilter(&resizes);
  fill(17);
  section.render(state());
  QApplication::processEvents();
  EXPECT_LE(resizes.count, 2);
  // And laid out all the same: every row below the one before, inside the list.
  int bottom = -1;
  for (QWidget* row : section.shownRows()) {
    EXPECT_GT(row->height(), 0);
    EXPECT_GT(row->geometry().top(), bottom);
    bottom = row->geometry().bottom();
  }
  EXPECT_EQ(section.shownRows().size(), 17u);
  EXPECT_LE(bottom, list.height());
}

// The title and each row keep to one line where the column has room, and wrap
// inside a narrow column instead of widening it, which would cut every section
// of the column on the right.
TEST_F(EventsSectionTest, TheRowsWrapOnlyInAColumnTooNarrowForThem) {
  // Three events on 25, 26 and 27 September, with the chosen date in mid-September, so the title
  // must read September/October.
  monthEvents().clear();
  for (int i = 0; i < 3; ++i) {
    monthEvents().emplace_back("moonphase.waning.crescent", "Waning Crescent", Date(utc(2024, 9, 25 + i, 16, 16)));
  }
  screen.view.theDate = Date(utc(2024, 9, 15));
  EventsSection section;
  section.show();
  // Integer division of the label's height for its current width, minus its top and bottom
  // margins, by the font's line spacing gives its number of lines.
  const auto lines = [](const QLabel& label) {
    const QMargins m = label.contentsMargins();
    return (label.heightForWidth(label.width()) - m.top() - m.bottom()) / label.fontMetrics().lineSpacing();
  };
  for (const bool pad : {true, false}) {
    isPad = pad;
    view.orientation = Qt::LandscapeOrientation;
    section.render(state());
    // The section's minimum width must be at most 220, so that the narrow width below can be met
    // without widening the column.
    EXPECT_LE(section.minimumSizeHint().width(), 220) << pad;
    for (const int width : {398, 220}) {
      const std::string label = std::string(pad ? "pad " : "desktop ") + std::to_string(width);
      section.resize(width, 600);
      QApplication::processEvents();
      const QLabel& title = child<QLabel>(section, "eventsTitle");
      EXPECT_EQ(title.text(), "Events for September/October");
      // Maps the title's right edge into section coordinates; it must stay within the width, so
      // the title never pushes the column wider.
      EXPECT_LE(title.mapTo(&section, QPoint(title.width(), 0)).x(), width) << label;
      // One line is required only at the 398 width; at 220 the labels may wrap.
      if (width > 300) {
        EXPECT_EQ(lines(title), 1) << label;
      }
      for (QWidget* row : section.shownRows()) {
        for (const char* name : {"eventDescription", "eventDate"}) {
          const QLabel& text = child<QLabel>(*row, name);
          EXPECT_LE(text.geometry().right(), row->contentsRect().right()) << name << ' ' << label;
          // Every line of the text fits the label it was given.
          EXPECT_GE(text.height(), text.heightForWidth(text.width())) << name << ' ' << label;
          EXPECT_GE(text.width(), text.minimumSizeHint().width()) << name << ' ' << label;
          if (width > 300) {
            EXPECT_EQ(lines(text), 1) << name << ' ' << label;
          }
        }
        if (!pad) {
          // A trailing date never touches the description.
          const QLabel& description = child<QLabel>(*row, "eventDescription");
          // The geometry's right edge is its last pixel, so left minus right minus 1 counts the
          // free pixels between the description and the date.
          EXPECT_GE(child<QLabel>(*row, "eventDate").geometry().left() - description.geometry().right() - 1, kSpacing)
              << label;
        }
      }
    }
  }
}

// Every phase's event shows in one form, each word capitalised, whatever
// form its stored label has; the stored label stays as it is.
TEST_F(EventsSectionTest, EveryPhaseNameShowsWithEachWordCapitalised) {
  const std::vector<std::string> want = {"New Moon",  "Waxing Crescent", "First Quarter", "Waxing Gibbous",
                                         "Full Moon", "Waning Gibbous",  "Last Quarter",  "Waning Crescent"};
  monthEvents().clear();
  std::vector<std::string> stored;
  for (const PhaseRow& row : phaseTable()) {
    // Every phase gets an event on the same date, so the shown order follows phaseTable() order.
    monthEvents().emplace_back(std::string(row.eventImage), std::string(row.eventName), Date(utc(2024, 1, 4)));
    stored.emplace_back(row.eventName);
  }
  EventsSection section;
  section.render(state());
  EXPECT_EQ(descriptions(section), want);
  std::vector<std::string> kept;
  for (const auto& event : monthEvents()) kept.push_back(event.description);
  EXPECT_EQ(kept, stored);
  // The second stored label is "Waxing crescent", while the row shows "Waxing Crescent", so
  // capitalising changes only the displayed text.
  EXPECT_EQ(kept[1], "Waxing crescent") << "the stored label keeps its own form";
}

}  // namespace
}  // namespace tidewatch::testing
