#include "app/main_window.h"

#include <QAction>
#include <QEvent>
#include <QMenuBar>
#include <QShowEvent>
#include <QVBoxLayout>

#include "app/bottom_toolbar.h"
#include "app/notice_line.h"
#include "app/section_rows.h"
#include "app/window_fit.h"
#include "app/zone_notice.h"
#include "platform/services/app_identity.h"
#include "screens/help_link.h"
#include "screens/symbols.h"

namespace tidewatch {
MainWindow::MainWindow(ContentView& content, ReportCalls& report, QWidget* parent,
                       const MainScreen::SectionMaker& sectionMaker)
    : QMainWindow(parent),
      screen_(new MainScreen(content, report, this, sectionMaker)),
      notice_(new NoticeLine(platform::Notices::shared(), this)) {
  setObjectName("MainWindow");
  // A refused zone file, at start or at a refresh, is said in the notice line.
  noticeRefusedZones();
  setWindowTitle(QString());
  // The title bar shows no title; a screen reader still names the window.
  setAccessibleName(QString::fromLatin1(platform::applicationName));
  auto* body = new QWidget(this);
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(notice_);
  column->addWidget(screen_, 1);
  setCentralWidget(body);
  resize(430, 860);

  QMenu* view = menuBar()->addMenu(tr("&View"));
  refresh_ = view->addAction(symbolIcon("arrow.clockwise"), tr("Refresh"));
  refresh_->setObjectName("refreshCommand");
  refresh_->setShortcut(QKeySequence(Qt::Key_F5));

  QMenu* help = menuBar()->addMenu(tr("&Help"));
  help_ = help->addAction(symbolIcon("questionmark.circle"), tr("Help on website"));
  help_->setObjectName("helpCommand");

  connect(refresh_, &QAction::triggered, screen_, &MainScreen::refreshAction);
  connect(help_, &QAction::triggered, this, [&global = content.global] { openHelpPage(global.websiteHelp()); });
}

QFuture<void> MainWindow::prepareSymbols(qreal devicePixelRatio) {
  // The column's headings and folds, then the toolbar's buttons.
  const SymbolDrawing column{{"info.circle", "figure.mind.and.body", "moon.stars", "clock", "angle", "ruler",
                              "calendar", "chevron.right", "chevron.up"},
                             kSymbolSide};
  return tidewatch::prepareSymbols(QList<SymbolDrawing>{column} + BottomToolbar::symbolDrawings(), devicePixelRatio);
}

void MainWindow::setVisible(bool visible) {
  // Sized for a low screen before the first show, the column is laid out at
  // the height it keeps, not at its full height first.
  if (visible && !fitted_) {
    create();  // the frame, where the platform knows it before the show
    fitSizeIntoScreen(*this);
  }
  QMainWindow::setVisible(visible);
}

void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (event->spontaneous() || fitted_) return;
  fitted_ = true;
  // Tall and narrow, but on a low screen no taller than it leaves room for.
  fitIntoScreen(*this);
}

void MainWindow::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::PaletteChange) {
    refresh_->setIcon(symbolIcon("arrow.clockwise"));
    help_->setIcon(symbolIcon("questionmark.circle"));
  }
}

}  // namespace tidewatch
