#include "app/text_label.h"

#include <QEvent>
#include <QFontMetrics>
#include <QStyle>
#include <iterator>
#include <utility>

namespace tidewatch {

TextLabel::TextLabel(QWidget* parent) : QLabel(parent) { setTextFormat(Qt::PlainText); }

TextLabel::Measured TextLabel::current() const {
  return {text(), contentsMargins(), margin(), indent(), alignment(), wordWrap(), minimumSize()};
}

void TextLabel::check() const {
  Measured now = current();
  if (now == measured_) return;
  measured_ = std::move(now);
  forget();
}

void TextLabel::forget() const {
  minimum_ = preferred_ = QSize();
  for (Height& h : heights_) h = {};
  next_ = 0;
}

bool TextLabel::plain() const {
  // An empty label is measured by QLabel, at no cost: whether it counts as
  // holding text depends on its history, which only QLabel knows.
  return !text().isEmpty() && textFormat() == Qt::PlainText && buddy() == nullptr && frameWidth() == 0 &&
         indent() <= 0 && pixmap().isNull() && movie() == nullptr;
}

// QLabel's private sizeForWidth for plain text, as Qt 6 has it: the text's
// bounding rectangle at the width less margins, with the text flags of the
// label's alignment and wrapping, and at least the minimum size.
QSize TextLabel::measure(int width) const {
  if (minimumWidth() > 0) width = qMax(width, minimumWidth());
  const QMargins m = contentsMargins();
  const int extra = 2 * margin();
  const Qt::LayoutDirection direction = text().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
  int flags = int(QStyle::visualAlignment(direction, alignment())) | Qt::TextExpandTabs;
  if (wordWrap()) flags |= Qt::TextWordWrap;
  flags &= ~(Qt::AlignVCenter | Qt::AlignHCenter);
  if (width < 0) width = 2000;
  width -= extra + m.left() + m.right();
  const QRect box = fontMetrics().boundingRect(0, 0, width, 2000, flags, text());
  return QSize(box.width() + extra + m.left() + m.right(), box.height() + extra + m.top() + m.bottom())
      .expandedTo(minimumSize());
}

QSize TextLabel::minimumSizeHint() const {
  if (!plain()) return QLabel::minimumSizeHint();
  ensurePolished();
  check();
  if (!minimum_.isValid()) {
    if (wordWrap()) {
      // Narrower never means fewer lines, so one line high is the least.
      minimum_ = QSize(measure(0).width(), measure(QWIDGETSIZE_MAX).height());
    } else {
      // Without wrapping the text lies the same at every width.
      minimum_ = measure(-1);
    }
  }
  return minimum_;
}

QSize TextLabel::sizeHint() const {
  if (!plain()) return QLabel::sizeHint();
  if (!wordWrap()) return minimumSizeHint();
  check();
  if (!preferred_.isValid()) preferred_ = measurePreferred();
  return preferred_;
}

QSize TextLabel::measurePreferred() const { return minimumSizeHint(); }

int TextLabel::heightForWidth(int width) const {
  check();
  for (const Height& h : heights_) {
    if (h.width == width) return h.height;
  }
  const int height = QLabel::heightForWidth(width);
  heights_[next_] = {width, height};
  next_ = (next_ + 1) % static_cast<int>(std::size(heights_));
  return height;
}

void TextLabel::changeEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::LanguageChange:
    case QEvent::LayoutDirectionChange:
    case QEvent::ContentsRectChange:
      forget();
      break;
    default:
      break;
  }
  QLabel::changeEvent(event);
}

}  // namespace tidewatch
