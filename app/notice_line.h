#pragma once
// The window's one notice line, above the column: the newest standing notice
// (a file not read or not saved, a damaged file set aside, a page that could
// not open), with a button that closes it, as Esc does anywhere in the
// window. Hidden while all is well; goes by itself when the trouble ends. A screen reader hears each notice as it
// shows.

#include <QFrame>
#include <QString>

#include "platform/services/notices.h"

class QLabel;
class QToolButton;

namespace tidewatch {

class NoticeLine : public QFrame {
  Q_OBJECT
 public:
  explicit NoticeLine(platform::Notices& notices, QWidget* parent = nullptr);

  QLabel* message() const { return message_; }
  QToolButton* closeButton() const { return close_; }

 signals:
  // A notice appeared, and its alert went to the screen reader.
  void alerted(const QString& text);

 protected:
  void changeEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void buildLayout();
  // Shows the board's newest notice, or hides.
  void render();
  // The user closed the notice shown: it is withdrawn, and an older one may follow.
  void dismiss();

  platform::Notices& notices_;
  QLabel* message_;
  QToolButton* close_;
  QString shownKey_;
  QString shownText_;
};

}  // namespace tidewatch
