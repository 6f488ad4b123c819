// Start-up: the preferences written back, the icon timer, the theme applied
// before the window shows and kept in step, and the Help command.

#include <gtest/gtest.h>

#include <QMenu>
#include <QMenuBar>
#include <QResizeEvent>
#include <QScreen>
#include <QSettings>
#include <QTest>
#include <QUrl>

#include "app/bottom_toolbar.h"
#include "app/tidewatch_app.h"
#include "app/window_fit.h"
#include "screens/symbols.h"
#include "settings/preference_codes.h"
#include "tests/support/xdg_open_stand_in.h"
#include "window_fixture.h"

namespace tidewatch {
namespace {

using testing::AppHarness;

// A window colour below 128, mid lightness on the 0 to 255 scale, counts as dark.
bool isDark(const QPalette& palette) { return palette.color(QPalette::Window).lightness() < 128; }

TEST(Startup, AFreshStoreHoldsEveryPreferenceAndTheMarker) {
  AppHarness h;
  h.app.show();
  const QSettings written(h.store.path(), QSettings::IniFormat);
  QStringList want = {"havePrefs"};
// The X-macro adds each setting's name as a string; the marker plus 23 settings make the 24
// asserted below, so adding a setting changes that count.
#define TIDEWATCH_KEY_NAME(type, name, setter, initial) want << QStringLiteral(#name);
  TIDEWATCH_USER_SETTINGS(TIDEWATCH_KEY_NAME)
#undef TIDEWATCH_KEY_NAME
  ASSERT_EQ(want.size(), 24);
  // Both lists are sorted, so the comparison ignores the order of the store and of the
  // declarations.
  QStringList keys = written.allKeys();
  keys.sort();
  want.sort();
  EXPECT_EQ(keys, want);
  // Reopening the file checks the written values as well as the keys.
  platform::DefaultsStore reopened(h.store.path());
  EXPECT_EQ(reopened.integerForKey("daysEitherSide"), 2);
  EXPECT_EQ(reopened.integerForKey("moonNameFor"), MoonNameArea_EnglishMedieval);
  EXPECT_TRUE(reopened.boolForKey("depictDistance"));
  EXPECT_FALSE(reopened.boolForKey("wantNotifications"));
}

// What the window shows at the start was drawn ahead of it, so its making
// draws no symbol itself.
TEST(Startup, TheWindowDrawsNoSymbolThatWasNotDrawnAhead) {
  // The drawing record is cleared, then drawn ahead at the primary screen's pixel ratio and
  // awaited, so any later rise in the count is a symbol the window drew itself.
  forgetSymbolDrawings();
  MainWindow::prepareSymbols(QGuiApplication::primaryScreen()->devicePixelRatio()).waitForFinished();
  const int ahead = symbolInksDrawn();
  AppHarness h;
  h.app.show();
  h.app.window().grab();
  EXPECT_EQ(symbolInksDrawn(), ahead);
}

TEST(Startup, TheIconTimerSetsTheIconOnceAfterTheWindowShows) {
  AppHarness h;
  // The flag is cleared first, so the check after show() proves show() set it.
  supportsAppIconChange = false;
  h.app.show();
  EXPECT_TRUE(supportsAppIconChange);
  // No icon call straight after show means the timer waits for the event loop.
  EXPECT_TRUE(h.fakes.icon.calls.empty()) << "the timer fired before the event loop ran";
  // Polls in steps of 50 ms for up to five seconds, then requires exactly one call.
  for (int waited = 0; h.fakes.icon.calls.empty() && waited < 5000; waited += 50) QTest::qWait(50);
  ASSERT_EQ(h.fakes.icon.calls.size(), 1u);
  const auto& call = h.fakes.icon.calls[0];
  EXPECT_TRUE(call.change);
  EXPECT_EQ(call.iconType, iconBloodDrip);
  EXPECT_EQ(call.daysEitherSide, 2);
}

TEST(Startup, TheSavedThemeIsOnBeforeTheWindowShows) {
  struct ShowWatcher : QObject {
    std::optional<bool> darkAtShow;
    bool eventFilter(QObject*, QEvent* event) override {
      // Only the first Show event is recorded, so a later show cannot change the answer.
      if (event->type() == QEvent::Show && !darkAtShow) darkAtShow = isDark(QApplication::palette());
      return false;
    }
  };
  // The harness starts with theme 2 saved, which the theme test below maps to dark.
  AppHarness h(2);
  ShowWatcher watcher;
  h.app.window().installEventFilter(&watcher);
  h.app.show();
  ASSERT_TRUE(watcher.darkAtShow);
  EXPECT_TRUE(*watcher.darkAtShow);
  EXPECT_EQ(h.content.colorScheme, platform::ColorScheme::dark);
}

TEST(Startup, AThemeChangeAppliesAtOnceAndTheWarningColourFollowsIt) {
  AppHarness h;
  h.app.show();
  struct Step {
    qint64 theme;
    platform::ColorScheme want;
  };
  // Without a desktop preference, following the system takes the platform's light palette.
  for (const Step& step : {Step{2, platform::ColorScheme::dark}, Step{1, platform::ColorScheme::light},
                           Step{2, platform::ColorScheme::dark}, Step{0, platform::ColorScheme::light}}) {
    // No turn of the loop runs between setting and checking, so palette and scheme change during
    // setTheme, and appliedScheme must agree with the content.
    UserSettings::shared().setTheme(step.theme);
    EXPECT_EQ(isDark(QApplication::palette()), step.want == platform::ColorScheme::dark) << step.theme;
    EXPECT_EQ(h.content.colorScheme, step.want) << step.theme;
    EXPECT_EQ(h.content.colorScheme, h.app.utilities().appliedScheme()) << step.theme;
  }
}

TEST(Startup, HelpOpensTheHelpPageAndABadAddressOpensNothing) {
  AppHarness h;
  testing::XdgOpenStandIn browser(0);

  QAction* help = h.app.window().helpCommand();
  EXPECT_EQ(help->text(), "Help on website");
  QMenu* helpMenu = nullptr;
  // The Help menu is found as the one holding the action, and the action must be its only item.
  for (QAction* menu : h.app.window().menuBar()->actions()) {
    if (menu->menu() != nullptr && menu->menu()->actions().contains(help)) helpMenu = menu->menu();
  }
  ASSERT_NE(helpMenu, nullptr);
  EXPECT_EQ(helpMenu->actions().size(), 1);

  help->trigger();
  // The opener runs apart from the test, so it waits for one run before checking the address
  // received.
  ASSERT_TRUE(browser.waitForRuns(1));
  EXPECT_EQ(browser.opened(), QStringList{h.fakes.global.websiteHelp()});

  // The counter is static because only a lambda without captures converts to QtMessageHandler; it
  // counts messages in the tidewatch.help category only.
  static int warnings = 0;
  warnings = 0;
  const QtMessageHandler previous =
      qInstallMessageHandler([](QtMsgType, const QMessageLogContext& context, const QString&) {
        if (QLatin1String(context.category) == QLatin1String("tidewatch.help")) ++warnings;
      });
  // Each bad address must log exactly one warning; after the loop and a turn the opener still
  // holds only the first address.
  for (const char* bad : {"not a web address", "ftp://brightloom.example/help", "", "https://"}) {
    warnings = 0;
    h.fakes.global.setWebsiteHelp(QString::fromLatin1(bad));
    help->trigger();
    EXPECT_EQ(warnings, 1) << bad;
  }
  // The earlier handler is restored before the turn, so later logging goes where it went before.
  qInstallMessageHandler(previous);
  testing::nextTurn();
  EXPECT_EQ(browser.opened().size(), 1);
}

// The window opens no larger than the screen leaves room for, so the bottom
// bar with every way through the days is on the screen.
TEST(Startup, TheWindowOpensWithinTheScreen) {
  AppHarness h;
  h.app.show();
  testing::nextTurn();
  const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
  // Without a screen lower than 860 pixels the test stops instead of passing with nothing fitted.
  ASSERT_LT(available.height(), 860) << "this check needs a screen lower than the window's usual height";
  const QWidget* bar = h.app.window().screen().toolbar();
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->isVisible());
  // The bar's bottom-right pixel, in global coordinates, must lie on the available area, as must
  // the window's whole frame.
  EXPECT_TRUE(available.contains(bar->mapToGlobal(QPoint(bar->width() - 1, bar->height() - 1))));
  EXPECT_TRUE(available.contains(h.app.window().frameGeometry()));
}

// A sheet or window larger than the screen, or hanging over an edge, is
// brought onto it whole.
TEST(WindowFit, ShrinksAndMovesOntoTheScreen) {
  const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
  struct Case {
    const char* name;
    QRect asked;
    bool untouched;
  };
  // The first three cases start too large or partly off the area; only the last must keep its
  // geometry exactly.
  const Case cases[] = {
      {"taller than the screen", QRect(0, 0, 480, available.height() + 300), false},
      {"wider than the screen", QRect(0, 0, available.width() + 200, 300), false},
      {"hanging over the bottom right", QRect(available.right() - 100, available.bottom() - 100, 300, 300), false},
      {"already on it", QRect(available.left() + 10, available.top() + 10, 200, 200), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QWidget window;
    window.setGeometry(c.asked);
    window.show();
    testing::nextTurn();
    fitIntoScreen(window);
    // Fitting runs after show and a turn, and the check uses frameGeometry, so the frame must fit
    // as well as the client area.
    EXPECT_TRUE(available.contains(window.frameGeometry()));
    if (c.untouched) {
      EXPECT_EQ(window.geometry(), c.asked);
    }
  }
}

// On a screen lower than the window, the window is sized before its first
// show: laid out at the height it keeps, not at its full height first.
TEST(WindowFit, TheMainWindowIsSizedForALowScreenBeforeItsFirstShow) {
  struct Resizes : QObject {
    std::vector<QSize> seen;
    bool eventFilter(QObject*, QEvent* event) override {
      // Every Resize is recorded; a single one, already within the screen, shows no layout at full
      // height came first.
      if (event->type() == QEvent::Resize) seen.push_back(static_cast<QResizeEvent*>(event)->size());
      return false;
    }
  };
  const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
  testing::WindowHarness h;
  // Asks for 200 pixels more than the screen's available height at a width of 430, which must come
  // through unchanged.
  h.window.resize(430, available.height() + 200);
  Resizes resizes;
  h.window.installEventFilter(&resizes);
  h.window.show();
  testing::nextTurn();
  ASSERT_EQ(resizes.seen.size(), 1u);
  EXPECT_LE(resizes.seen.front().height(), available.height());
  EXPECT_EQ(resizes.seen.front().width(), 430);
  EXPECT_TRUE(available.contains(h.window.frameGeometry()));
}

TEST(Startup, RefreshCommandIsF5) {
  AppHarness h;
  EXPECT_EQ(h.app.window().refreshCommand()->text(), "Refresh");
  EXPECT_EQ(h.app.window().refreshCommand()->shortcut(), QKeySequence(Qt::Key_F5));
}

}  // namespace
}  // namespace tidewatch
