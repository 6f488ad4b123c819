#pragma once
// The program's one window: the main screen under the notice line, a "View"
// menu whose "Refresh" (F5) is the desktop's pull-to-refresh, and a Help menu
// with one command.

#include <QFuture>
#include <QMainWindow>

#include "app/main_screen.h"

class QAction;

namespace tidewatch {

class NoticeLine;

class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  MainWindow(ContentView& content, ReportCalls& report, QWidget* parent = nullptr,
             const MainScreen::SectionMaker& sectionMaker = makeSections);

  // Draws the symbols the window shows first on a worker thread, so that its
  // making finds them drawn. The future ends when they are.
  static QFuture<void> prepareSymbols(qreal devicePixelRatio);

  MainScreen& screen() const { return *screen_; }
  NoticeLine* noticeLine() const { return notice_; }
  QAction* refreshCommand() const { return refresh_; }
  QAction* helpCommand() const { return help_; }

  void setVisible(bool visible) override;

 protected:
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  MainScreen* screen_;
  NoticeLine* notice_;
  QAction* refresh_;
  QAction* help_;
  bool fitted_ = false;
};

}  // namespace tidewatch
