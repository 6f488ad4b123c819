// The scrolling column: sections in order with their side padding, the
// closing space below them, one render of every section after each handler,
// and the fold taps that invert the screen's own flags.

#include <gtest/gtest.h>

#include <QBoxLayout>
#include <QEvent>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <optional>
#include <set>

#include "app/bottom_toolbar.h"
#include "app/pull_to_refresh.h"
#include "app/section_rows.h"
#include "app/text_label.h"
#include "window_fixture.h"

namespace tidewatch {
namespace {

using testing::nextTurn;

// Remembers what it was last shown.
class ProbeSection : public Section {
 public:
  ProbeSection(QWidget* parent, int height) : Section(parent) { setFixedHeight(height); }
  void render(const ScreenState& state) override {
    ++renders;
    dgZodiac = state.view.dgZodiac;
    dgEvents = state.view.dgEvents;
    theDate = state.content.theDate;
    sidereal = state.content.userSettings.showSiderealZodiac();
    tilted = state.content.userSettings.depictAngle();
  }
  int renders = 0;
  bool sidereal = false;
  bool tilted = false;
  bool dgZodiac = false;
  bool dgEvents = false;
  Date theDate;
};

// A window whose column holds probes of the given heights.
struct ProbedWindow {
  explicit ProbedWindow(std::vector<int> heights)
      : window(screen.view, report, nullptr, [this, heights](QWidget* parent) {
          std::vector<Section*> made;
          for (int h : heights) {
            probes.push_back(new ProbeSection(parent, h));
            made.push_back(probes.back());
          }
          return made;
        }) {}

  testing::PinnedDevice device;
  testing::Screen screen;
  testing::RecordingReport report{screen.view};
  std::vector<ProbeSection*> probes;
  MainWindow window;
};

TEST(MainScreenColumn, SectionsInOrderThenTheClosingSpace) {
  for (const auto& heights : {std::vector<int>{}, std::vector<int>{120}, std::vector<int>{120, 300, 40}}) {
    SCOPED_TRACE(heights.size());
    ProbedWindow w(heights);
    w.window.show();
    nextTurn();
    QWidget* content = w.window.screen().column()->widget();
    QWidget* closing = content->findChild<QWidget*>("columnEnd");
    ASSERT_NE(closing, nullptr);
    int bottom = -1;
    for (ProbeSection* probe : w.probes) {
      EXPECT_GE(probe->y(), bottom);
      EXPECT_EQ(probe->x(), MainScreen::kSidePadding);
      EXPECT_EQ(probe->width(), content->width() - 2 * MainScreen::kSidePadding);
      bottom = probe->geometry().bottom();
    }
    EXPECT_GT(closing->y(), bottom);
    EXPECT_EQ(closing->height(), MainScreen::kClosingPadding);
    EXPECT_EQ(closing->width(), content->width() - 2 * MainScreen::kSidePadding);
  }
}

TEST(MainScreenColumn, EverySectionRendersTheStateAfterEachHandler) {
  platform::DevicePin pin;
  pin.zone("UTC").locale("en_US").now(1710158400);
  ProbedWindow w({50, 50});
  w.window.show();
  nextTurn();
  for (ProbeSection* probe : w.probes) EXPECT_GE(probe->renders, 2);  // the appearance and its recompute

  const int before = w.probes[0]->renders;
  QTest::mouseClick(w.window.screen().toolbar()->findChild<QToolButton*>("nextDay"), Qt::LeftButton);
  nextTurn();
  for (ProbeSection* probe : w.probes) {
    EXPECT_GT(probe->renders, before);
    EXPECT_EQ(probe->theDate, Date(1710158400 + 86400));
  }

  const int beforeLatitude = w.probes[1]->renders;
  w.screen.global.setLatitude(-33.9);
  EXPECT_EQ(w.probes[1]->renders, beforeLatitude + 1);
}

// The recorder, and a place that moves whenever one is chosen, as a device
// fix would.
class PlacingReport : public testing::RecordingReport {
 public:
  PlacingReport(const ContentView& content, GlobalModel& global) : RecordingReport(content), global_(global) {}
  void getLocation() override {
    RecordingReport::getLocation();
    global_.setLatitude(global_.Latitude() + 1);
  }

 private:
  GlobalModel& global_;
};

// Each render, with whether the report it showed was built for the date it showed.
class ReportProbe : public Section {
 public:
  ReportProbe(QWidget* parent, const testing::RecordingReport& report) : Section(parent), report_(report) {}
  void render(const ScreenState& state) override {
    std::optional<Date> builtFor;
    for (const auto& call : report_.calls) {
      if (call.name == "updateInfo") builtFor = call.theDate;
    }
    renders.push_back(builtFor == state.content.theDate);
  }
  std::vector<bool> renders;  // one per render: its report was the date's own

 private:
  const testing::RecordingReport& report_;
};

TEST(MainScreenColumn, OneRenderPerEventAndNoneWithAStaleReport) {
  struct Case {
    const char* name;
    std::function<void(MainWindow&)> event;
    int renders;  // at once and on the next turn together
  };
  const auto click = [](const char* button) {
    return [button](MainWindow& w) {
      QTest::mouseClick(w.screen().toolbar()->findChild<QToolButton*>(button), Qt::LeftButton);
    };
  };
  const Case cases[] = {
      {"next day", click("nextDay"), 1},
      {"previous day", click("previousDay"), 1},
      {"today", click("today"), 1},
      {"refresh button", click("refresh"), 1},
      {"two day steps in one turn", [&](MainWindow& w) { click("nextDay")(w), click("nextDay")(w); }, 1},
      {"Refresh command, the place moving", [](MainWindow& w) { w.refreshCommand()->trigger(); }, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::PinnedDevice device;
    testing::Screen screen;
    PlacingReport report(screen.view, screen.global);
    ReportProbe* probe = nullptr;
    MainWindow window(screen.view, report, nullptr, [&](QWidget* parent) {
      probe = new ReportProbe(parent, report);
      return std::vector<Section*>{probe};
    });
    window.show();
    nextTurn();
    // The appearance builds a report without the place, finds the place and
    // renders once; its recompute renders once more.
    ASSERT_EQ(probe->renders.size(), 3u);  // the first is the screen's own, before any report
    probe->renders.clear();

    c.event(window);
    nextTurn();
    EXPECT_EQ(static_cast<int>(probe->renders.size()), c.renders);
    for (bool ownReport : probe->renders) EXPECT_TRUE(ownReport);
  }
}

// However narrow the window is made, nothing in the column is cut off at its
// right edge, also when a section grows wider after the first report.
TEST(MainScreenColumn, TheWindowIsNeverNarrowerThanTheColumnsContent) {
  ProbedWindow w({50, 50});
  w.probes[0]->setMinimumWidth(300);
  w.window.show();
  nextTurn();
  const PullToRefreshArea& area = *w.window.screen().column();
  for (const int grown : {0, 420}) {
    SCOPED_TRACE(grown);
    w.probes[1]->setMinimumWidth(grown);
    nextTurn();
    w.window.resize(150, 600);
    nextTurn();
    EXPECT_LE(area.widget()->width(), area.viewport()->width());
    EXPECT_GE(w.probes[1]->width(), grown);
  }
}

// A section that shows new rows of its own when it renders, one after
// another, as the events list does when a month has more events.
class GrowingSection : public Section {
 public:
  explicit GrowingSection(QWidget* parent) : Section(parent), rows_(new QVBoxLayout(this)) {}
  void render(const ScreenState&) override {
    for (; rowsToAdd > 0; --rowsToAdd) {
      auto* row = new QWidget(this);
      row->setFixedHeight(20);
      rows_->addWidget(row);
      row->show();
    }
    for (; rowsToAdd < 0 && rows_->count() > 0; ++rowsToAdd) {
      QLayoutItem* row = rows_->takeAt(rows_->count() - 1);
      delete row->widget();
      delete row;
    }
  }
  int rowsToAdd = 0;  // fewer when negative

 private:
  QVBoxLayout* rows_;
};

class MoveCounter : public QObject {
 public:
  int moves = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Move) {
      const auto* move = static_cast<QMoveEvent*>(event);
      moves += move->pos() != move->oldPos();
    }
    return false;
  }
};

// Rows shown one by one while the sections render are laid out with the
// column once, after the render, not once per row; a column that grows past
// the window is laid out at its new height, not squeezed into the old first.
TEST(MainScreenColumn, ARenderLaysTheColumnOutOnce) {
  for (const int rows : {12, 60}) {
    SCOPED_TRACE(rows);
    testing::PinnedDevice device;
    testing::Screen screen;
    testing::RecordingReport report{screen.view};
    GrowingSection* growing = nullptr;
    ProbeSection* below = nullptr;
    MainWindow window(screen.view, report, nullptr, [&](QWidget* parent) {
      growing = new GrowingSection(parent);
      below = new ProbeSection(parent, 50);
      return std::vector<Section*>{growing, below};
    });
    window.show();
    nextTurn();
    MoveCounter counter;
    below->installEventFilter(&counter);
    growing->rowsToAdd = rows;
    window.screen().render();
    EXPECT_EQ(counter.moves, 1);
    EXPECT_GE(growing->height(), rows * 20);
    EXPECT_GT(below->y(), growing->geometry().bottom());
    nextTurn();
    EXPECT_EQ(counter.moves, 1);
  }
}

// Records the size of a widget at each of its paints.
class PaintRecorder : public QObject {
 public:
  std::vector<QSize> sizes;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) sizes.push_back(static_cast<QWidget*>(watched)->size());
    return false;
  }
};

// A render that changes the column's height paints it once, at its new
// size: the scroll area takes the column's new size, and shows or hides its
// bar, before anything is painted.
TEST(MainScreenColumn, ARenderThatResizesTheColumnPaintsItOnceAtItsNewSize) {
  struct Case {
    const char* what;
    int rowsBefore, rowsAdded;
    bool barAfter;
  };
  const Case cases[] = {
      {"grows and still fits the window", 0, 12, false},
      {"grows past the window: the bar shows", 0, 60, true},
      {"grows with the bar shown", 60, 20, true},
      {"shrinks with the bar shown", 80, -20, true},
      {"shrinks into the window: the bar hides", 60, -60, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::PinnedDevice device;
    testing::Screen screen;
    testing::RecordingReport report{screen.view};
    GrowingSection* growing = nullptr;
    MainWindow window(screen.view, report, nullptr, [&](QWidget* parent) {
      growing = new GrowingSection(parent);
      return std::vector<Section*>{growing, new ProbeSection(parent, 50)};
    });
    growing->rowsToAdd = c.rowsBefore;
    window.show();
    nextTurn();
    QWidget* column = window.screen().column()->widget();
    PaintRecorder painted;
    column->installEventFilter(&painted);
    growing->rowsToAdd = c.rowsAdded;
    window.screen().render();
    nextTurn();
    EXPECT_EQ(painted.sizes, std::vector<QSize>{column->size()});
    EXPECT_EQ(window.screen().column()->verticalScrollBar()->isVisible(), c.barAfter);
  }
}

// Counts the widths a widget is given.
class WidthCounter : public QObject {
 public:
  std::vector<int> widths;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Resize) {
      const auto* resize = static_cast<QResizeEvent*>(event);
      if (resize->size().width() != resize->oldSize().width()) widths.push_back(resize->size().width());
    }
    return false;
  }
};

// Through the start, the column is given one width only: the scroll bar is
// there before the first report is laid out. Once the report for the place is
// in, the bar shows only while the column is taller than the window.
TEST(MainScreenColumn, TheStartLaysTheColumnOutAtOneWidthAndTheBarShowsOnlyWhenNeeded) {
  struct BarCase {
    const char* what;
    int sectionHeight;
    bool barShows;
  };
  const BarCase cases[] = {{"a column taller than the window", 3000, true}, {"a column that fits", 100, false}};
  for (const BarCase& c : cases) {
    ProbedWindow w({c.sectionHeight});
    auto* column = w.window.findChild<QScrollArea*>();
    ASSERT_NE(column, nullptr);
    WidthCounter counter;
    w.probes[0]->installEventFilter(&counter);
    w.window.show();
    nextTurn();
    if (c.barShows) {
      EXPECT_EQ(counter.widths.size(), 1u) << c.what;
    }
    EXPECT_EQ(column->verticalScrollBar()->isVisible(), c.barShows) << c.what;
    EXPECT_EQ(w.probes[0]->width() + 2 * MainScreen::kSidePadding, column->viewport()->width()) << c.what;
  }
}

// A paragraph that records every width its height is asked at.
class AskedLabel : public TextLabel {
 public:
  using TextLabel::TextLabel;
  int heightForWidth(int width) const override {
    asked.insert(width);
    return TextLabel::heightForWidth(width);
  }
  mutable std::set<int> asked;
};

// One card holding one paragraph, as the report's cards do, over the rest of
// a report taller than the window: the scroll bar stays.
class ParagraphSection : public Section {
 public:
  explicit ParagraphSection(QWidget* parent) : Section(parent), paragraph(new AskedLabel) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addSpacing(3000);
    auto* card = new Card(this);
    outer->addWidget(card);
    auto* inner = new QVBoxLayout(card);
    inner->setContentsMargins(16, 8, 16, 8);
    paragraph->setParent(card);
    paragraph->setWordWrap(true);
    inner->addWidget(paragraph);
  }
  void render(const ScreenState&) override {
    paragraph->setText(
        QStringLiteral("The moon is moving away from the Earth and will be at its farthest "
                       "in five days, at 405,900 km, about 252,200 miles."));
  }
  AskedLabel* paragraph;
};

// Through the start, a paragraph in a card is measured at the width the
// column gives it and at no other: nothing lays it out at the narrow width
// of a preferred size that no layout uses.
TEST(MainScreenColumn, AParagraphIsLaidOutOnlyAtTheWidthItGets) {
  testing::PinnedDevice device;
  testing::Screen screen;
  testing::RecordingReport report{screen.view};
  ParagraphSection* section = nullptr;
  MainWindow window(screen.view, report, nullptr, [&section](QWidget* parent) {
    section = new ParagraphSection(parent);
    return std::vector<Section*>{section};
  });
  window.show();
  nextTurn();
  ASSERT_FALSE(section->paragraph->asked.empty());
  EXPECT_EQ(section->paragraph->asked, std::set<int>{section->paragraph->width()});
}

// The sections read some preferences themselves; a switch in the preferences
// sheet shows behind it at once, before the sheet closes and asks for a rebuild.
TEST(MainScreenColumn, APreferenceChangeShowsAtOnceAndRebuildsNothing) {
  ProbedWindow w({50});
  w.window.show();
  nextTurn();
  w.report.calls.clear();
  ProbeSection* probe = w.probes[0];
  ASSERT_FALSE(probe->sidereal);
  ASSERT_TRUE(probe->tilted);

  w.screen.settings.setShowSiderealZodiac(true);
  EXPECT_TRUE(probe->sidereal);
  w.screen.settings.setDepictAngle(false);
  EXPECT_FALSE(probe->tilted);
  nextTurn();
  EXPECT_TRUE(w.report.calls.empty());
}

TEST(MainScreenColumn, AFoldTapInvertsOnlyItsFlagAndRebuildsNothing) {
  ProbedWindow w({50});
  w.window.show();
  nextTurn();
  w.report.calls.clear();
  ProbeSection* probe = w.probes[0];
  ASSERT_FALSE(probe->dgZodiac);
  ASSERT_TRUE(probe->dgEvents);

  emit probe->toggleRequested(ViewFlag::dgZodiac);
  EXPECT_TRUE(probe->dgZodiac);
  EXPECT_TRUE(probe->dgEvents);
  emit probe->toggleRequested(ViewFlag::dgEvents);
  EXPECT_TRUE(probe->dgZodiac);
  EXPECT_FALSE(probe->dgEvents);
  emit probe->toggleRequested(ViewFlag::dgZodiac);
  EXPECT_FALSE(probe->dgZodiac);
  nextTurn();
  EXPECT_TRUE(w.report.calls.empty());
}

}  // namespace
}  // namespace tidewatch
