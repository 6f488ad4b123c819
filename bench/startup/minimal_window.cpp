// The yardstick of the start-up benchmark: the least a Qt Widgets program
// does to show a window, a main window with one label, built with the same Qt.
// Like the program's own start-up trace, it says on standard error when its
// first paint is on the screen.

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMetaObject>
#include <cstdio>

namespace {

class FirstPaint : public QObject {
 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint && !seen_) {
      seen_ = true;
      QMetaObject::invokeMethod(
          this,
          [] {
            std::fputs("minimal window painted\n", stderr);
            std::fflush(stderr);
          },
          Qt::QueuedConnection);
    }
    return false;
  }

 private:
  bool seen_ = false;
};

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QMainWindow window;
  auto* label = new QLabel(QStringLiteral("What the moon is doing"));
  window.setCentralWidget(label);
  FirstPaint watch;
  label->installEventFilter(&watch);
  window.resize(430, 860);
  window.show();
  return QApplication::exec();
}
