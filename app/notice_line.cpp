#include "app/notice_line.h"

#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QShortcut>
#include <QToolButton>

#include "screens/accessibility.h"
#include "screens/form_style.h"
#include "screens/symbols.h"
#include "screens/text_style.h"

namespace tidewatch {
namespace {

// The box sits this far inside the line, pixels; the text this far inside the box.
constexpr int kOuterMargin = 8;
constexpr int kInnerMargin = 8;
constexpr qreal kRadius = 8;
// How much of the palette's highlight tints the box, so it stands apart from
// the window in either theme while the text keeps the window's contrast.
constexpr qreal kTint = 0.18;

}  // namespace

NoticeLine::NoticeLine(platform::Notices& notices, QWidget* parent)
    : QFrame(parent), notices_(notices), message_(new QLabel(this)), close_(new PlainFocusButton<QToolButton>(this)) {
  setObjectName("noticeLine");
  buildLayout();
  connect(close_, &QToolButton::clicked, this, &NoticeLine::dismiss);
  // From anywhere in the window while the line shows; a sheet or a menu is a
  // window of its own and keeps its Esc.
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this, this, &NoticeLine::dismiss, Qt::WindowShortcut);
  escape->setObjectName("noticeEscape");
  connect(&notices_, &platform::Notices::changed, this, &NoticeLine::render);
  render();
}

void NoticeLine::buildLayout() {
  message_->setObjectName("noticeText");
  message_->setFont(textFont(TextStyle::subheadline));
  message_->setWordWrap(true);
  // The address or path in it can be copied and opened elsewhere.
  message_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  message_->setTextFormat(Qt::PlainText);
  // A notification: on the desktop's bus a screen reader speaks one as it
  // starts showing, and Qt's bridge there drops alert events.
  readAsOne(*message_, QAccessible::Notification);

  close_->setObjectName("noticeClose");
  close_->setAutoRaise(true);
  close_->setFocusPolicy(Qt::StrongFocus);
  // The ring every control has, in place of the style's faint frame.
  ringOnFocus(*close_, 0, 6);
  close_->setIcon(symbolIcon("xmark"));
  const int side = textPixelSize(TextStyle::body);
  close_->setIconSize(QSize(side, side));
  close_->setAccessibleName(tr("Close notice"));
  close_->setToolTip(tr("Close notice (Esc)"));

  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(kOuterMargin + kInnerMargin, kOuterMargin + kInnerMargin / 2, kOuterMargin + kInnerMargin / 2,
                          kOuterMargin + kInnerMargin / 2);
  row->setSpacing(kInnerMargin);
  row->addWidget(message_, 1);
  row->addWidget(close_, 0, Qt::AlignTop);
}

void NoticeLine::render() {
  const std::optional<platform::Notice> notice = notices_.newest();
  if (!notice) {
    shownKey_.clear();
    shownText_.clear();
    hide();
    return;
  }
  const bool wasShown = isVisibleTo(parentWidget());
  if (notice->key == shownKey_ && notice->text == shownText_ && wasShown) return;
  shownKey_ = notice->key;
  shownText_ = notice->text;
  message_->setText(notice->text);
  message_->setAccessibleName(notice->text);
  // Told at once, without taking the focus from where the user works. Showing
  // the line tells its notification's showing to the bus; one that replaces
  // another in the shown line is shown anew.
  show();
  QAccessibleEvent changed(message_, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&changed);
  if (wasShown) {
    QAccessibleEvent shown(message_, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
  }
  // Where the platform's bridge carries alerts.
  QAccessibleEvent alert(message_, QAccessible::Alert);
  QAccessible::updateAccessibility(&alert);
  emit alerted(notice->text);
}

void NoticeLine::dismiss() {
  if (shownKey_.isEmpty()) return;
  const bool hadFocus = isAncestorOf(QApplication::focusWidget());
  notices_.withdraw(shownKey_);
  // With no other notice the line is gone; the window keeps a focus.
  if (hadFocus && isHidden() && window() != nullptr) window()->setFocus();
}

void NoticeLine::changeEvent(QEvent* event) {
  QFrame::changeEvent(event);
  if (event->type() == QEvent::PaletteChange) close_->setIcon(symbolIcon("xmark"));
}

void NoticeLine::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QPalette& colours = palette();
  const QRectF box =
      QRectF(rect()).adjusted(kOuterMargin + 0.5, kOuterMargin + 0.5, -kOuterMargin - 0.5, -kOuterMargin - 0.5);
  painter.setPen(QPen(colours.color(QPalette::Highlight), 1));
  painter.setBrush(mix(colours.color(QPalette::Window), colours.color(QPalette::Highlight), kTint));
  painter.drawRoundedRect(box, kRadius, kRadius);
}

}  // namespace tidewatch
