#include "app/text_label.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QTextLine>
#include <QTextOption>
#include <QtMath>
#include <algorithm>
#include <iterator>
#include <utility>

namespace tidewatch {

namespace {

// The line width QPainter::drawText gives a text that does not wrap.
constexpr qreal kUnwrapped = 0x01000000;

}  // namespace

TextLabel::TextLabel(QWidget* parent) : QLabel(parent) { setTextFormat(Qt::PlainText); }

TextLabel::~TextLabel() = default;

TextLabel::Measured TextLabel::current() const {
  return {text(), contentsMargins(), margin(), alignment(), wordWrap(), minimumSize()};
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
  // holding text depends on its history, which only QLabel knows. A focus
  // policy or selectable text gives QLabel a text control, U+009C separates
  // length variants, and right-to-left text is measured and painted in
  // different directions: all left to QLabel.
  const QString shown = text();
  if (shown.isEmpty()) return false;
  if (!looked_.isSharedWith(shown) && looked_ != shown) {
    looked_ = shown;
    textPlain_ = !shown.contains(QChar(0x9c)) && !shown.isRightToLeft();
  }
  return textPlain_ && textFormat() == Qt::PlainText && buddy() == nullptr && frameWidth() == 0 && indent() <= 0 &&
         pixmap().isNull() && movie() == nullptr && focusPolicy() == Qt::NoFocus &&
         !(textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard)) &&
         !(alignment() & Qt::AlignJustify);
}

int TextLabel::textFlags() const {
  int flags = int(QStyle::visualAlignment(Qt::LeftToRight, alignment())) | Qt::TextExpandTabs;
  if (wordWrap()) flags |= Qt::TextWordWrap;
  return flags;
}

TextLabel::Shaped& TextLabel::shaped(int flags) const {
  // As drawText prepares a text: a carriage return is a space, a line feed
  // breaks the line, and tabs only expand in left-aligned text.
  const bool expandTabs = (flags & Qt::TextExpandTabs) && (flags & Qt::AlignLeft);
  QString laid = text();
  for (QChar& c : laid) {
    if (c == u'\r') {
      c = u' ';
    } else if (c == u'\n') {
      c = QChar::LineSeparator;
    } else if (c == u'\t' && !expandTabs) {
      c = u' ';
    }
  }
  // The widget's font object, not an equal one: the same font at another
  // resolution is equal but shapes otherwise.
  const bool sameFont = shaped_.font.isCopyOf(font());
  if (sameFont && !shaped_.paragraphs.empty() && shaped_.laid == laid) return shaped_;
  std::vector<Paragraph> kept;
  if (sameFont) kept = std::move(shaped_.paragraphs);
  // Each paragraph keeps its line break: spaces before it are laid out as
  // before a break, not as at the end of the text.
  std::vector<QStringView> texts;
  for (qsizetype from = 0;;) {
    const qsizetype end = laid.indexOf(QChar::LineSeparator, from);
    if (end < 0) {
      texts.push_back(QStringView(laid).mid(from));
      break;
    }
    texts.push_back(QStringView(laid).mid(from, end + 1 - from));
    from = end + 1;
  }
  std::vector<Paragraph> paragraphs;
  for (const QStringView text : texts) {
    const auto same = std::find_if(kept.begin(), kept.end(), [&](const Paragraph& p) { return p.text == text; });
    if (same != kept.end()) {
      paragraphs.push_back(std::move(*same));
      kept.erase(same);
      continue;
    }
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft);  // placed per line, as drawText does
    if (text.contains(u'\t')) option.setTabStopDistance(qRound(QFontMetricsF(font()).horizontalAdvance(u'x') * 8));
    Paragraph paragraph;
    paragraph.text = text.toString();
    paragraph.layout = std::make_unique<QTextLayout>(paragraph.text, font());
    paragraph.layout->setTextOption(option);
    // Keeps the shaping when the lines are broken again.
    paragraph.layout->setCacheEnabled(true);
    paragraph.layout->beginLayout();
    paragraphs.push_back(std::move(paragraph));
  }
  shaped_ = {font(), std::move(laid), std::move(paragraphs), QFontMetricsF(font()).leading()};
  return shaped_;
}

TextLabel::Extent TextLabel::extentAt(Paragraph& paragraph, qreal lineWidth, qreal leading, bool broken) {
  if (!broken || paragraph.lineWidth == lineWidth) {
    for (const Extent& e : paragraph.extents) {
      if (e.lineWidth == lineWidth) return e;
    }
  }
  QTextLayout& layout = *paragraph.layout;
  if (paragraph.lineWidth != lineWidth) {
    layout.clearLayout();
    // A paragraph ends at its line break: no line after it.
    const qsizetype end = paragraph.text.size();
    const bool endsInBreak = end > 0 && paragraph.text.back() == QChar::LineSeparator;
    qreal y = -leading;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(lineWidth);
      y = qCeil(y + leading);
      line.setPosition(QPointF(0, y));
      y += line.ascent() + line.descent();
      if (endsInBreak && line.textStart() + line.textLength() >= end) break;
    }
    paragraph.lineWidth = lineWidth;
  }
  Extent extent{lineWidth, 0, 0, layout.lineCount()};
  for (int i = 0; i < layout.lineCount(); ++i) {
    const QTextLine line = layout.lineAt(i);
    extent.width = qMax(extent.width, line.naturalTextWidth());
    extent.bottom = line.y() + line.ascent() + line.descent();
  }
  for (const Extent& e : paragraph.extents) {
    if (e.lineWidth == lineWidth) return extent;
  }
  paragraph.extents[paragraph.nextExtent] = extent;
  paragraph.nextExtent = (paragraph.nextExtent + 1) % static_cast<int>(std::size(paragraph.extents));
  return extent;
}

QRectF TextLabel::lay(const QRectF& box, int flags, bool painting, int* lines) const {
  // Left when no side is given (centring is left out when measuring).
  flags = int(QStyle::visualAlignment(Qt::LeftToRight, Qt::Alignment(flags)));
  Shaped& text = shaped(flags);
  const qreal lineWidth = (flags & Qt::TextWordWrap) ? qMax<qreal>(0, box.width()) : kUnwrapped;
  // The paragraphs stacked as one layout stacks its lines: each on the first
  // whole pixel a leading below the one before.
  qreal width = 0;
  qreal height = 0;
  qreal top = -text.leading;
  int count = 0;
  for (Paragraph& paragraph : text.paragraphs) {
    top = qCeil(top + text.leading);
    paragraph.top = top;
    if (painting) {
      // Only the lines above the bottom of the box, and the one reaching it.
      extentAt(paragraph, lineWidth, text.leading, true);
      const QTextLayout& layout = *paragraph.layout;
      for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        height = top + line.y() + line.ascent() + line.descent();
        width = qMax(width, line.naturalTextWidth());
        ++count;
        if (height >= box.height()) break;
      }
      if (height >= box.height()) break;
    } else {
      const Extent extent = extentAt(paragraph, lineWidth, text.leading, false);
      width = qMax(width, extent.width);
      height = top + extent.bottom;
      count += extent.lines;
    }
    top = height;
  }
  if (lines != nullptr) *lines = count;
  qreal x = 0;
  qreal y = 0;
  if (flags & Qt::AlignBottom) {
    y = box.height() - height;
  } else if (flags & Qt::AlignVCenter) {
    y = (box.height() - height) / 2;
  }
  if (flags & Qt::AlignRight) {
    x = box.width() - width;
  } else if (flags & Qt::AlignHCenter) {
    x = (box.width() - width) / 2;
  }
  return {box.x() + x, box.y() + y, width, height};
}

// QLabel's private sizeForWidth for plain text, as Qt 6 has it: the text's
// bounding rectangle at the width less margins, with the text flags of the
// label's alignment and wrapping, and at least the minimum size.
QSize TextLabel::measure(int width) const {
  if (minimumWidth() > 0) width = qMax(width, minimumWidth());
  const QMargins m = contentsMargins();
  const int extra = 2 * margin();
  const int flags = textFlags() & ~(Qt::AlignVCenter | Qt::AlignHCenter);
  if (width < 0) width = 2000;
  width -= extra + m.left() + m.right();
  const QRect box = lay(QRectF(QRect(0, 0, width, 2000)), flags, false, nullptr).toAlignedRect();
  return QSize(box.width() + extra + m.left() + m.right(), box.height() + extra + m.top() + m.bottom())
      .expandedTo(minimumSize());
}

int TextLabel::oneLineWidth() const {
  if (!plain()) {
    return fontMetrics().boundingRect(QRect(0, 0, 100000, 1000), Qt::AlignLeft, text()).width();
  }
  // From the left edge, as boundingRect places it with Qt::AlignLeft; the
  // label's own alignment keeps its tabs and so its shaping.
  return qCeil(lay(QRectF(0, 0, 100000, 1000), textFlags() & ~Qt::TextWordWrap, false, nullptr).width());
}

int TextLabel::unbrokenHeight() const {
  // Unbroken, each paragraph is one line, as high as the highest ascent and
  // the deepest descent among its lines broken at any width: no second
  // breaking, which costs a colour emoji its bitmap again. The lines are
  // placed as lay() places them.
  qreal y = -shaped_.leading;
  for (const Paragraph& paragraph : shaped_.paragraphs) {
    qreal ascent = 0;
    qreal descent = 0;
    for (int i = 0; i < paragraph.layout->lineCount(); ++i) {
      const QTextLine line = paragraph.layout->lineAt(i);
      ascent = qMax(ascent, line.ascent());
      descent = qMax(descent, line.descent());
    }
    y = qCeil(y + shaped_.leading) + ascent + descent;
  }
  const QMargins m = contentsMargins();
  return qMax(qCeil(qMax<qreal>(0, y)) + 2 * margin() + m.top() + m.bottom(), minimumHeight());
}

QSize TextLabel::minimumSizeHint() const {
  if (!plain()) return QLabel::minimumSizeHint();
  ensurePolished();
  check();
  if (!minimum_.isValid()) {
    if (wordWrap()) {
      // Narrower never means fewer lines, so one line high is the least.
      const int narrowest = measure(0).width();
      minimum_ = QSize(narrowest, unbrokenHeight());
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
  if (!plain()) return QLabel::heightForWidth(width);
  check();
  for (const Height& h : heights_) {
    if (h.width == width) return h.height;
  }
  const int height = measure(width).height();
  heights_[next_] = {width, height};
  next_ = (next_ + 1) % static_cast<int>(std::size(heights_));
  return height;
}

// QLabel's paint of plain text in the Fusion style: the text drawn as
// QPainter::drawText draws it in the contents rectangle less the margin, with
// the palette's brush of the label's foreground role, each line placed by the
// alignment, clipped to that rectangle when it does not fit.
void TextLabel::paintEvent(QPaintEvent* event) {
  if (!plain() || style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0) {
    QLabel::paintEvent(event);
    return;
  }
  QPainter painter(this);
  drawFrame(&painter);
  const QRect inside = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
  const QRectF box(inside);
  const int flags = textFlags();
  if (foregroundRole() != QPalette::NoRole) {
    painter.setPen(QPen(palette().brush(foregroundRole()), painter.pen().widthF()));
  }
  int lines = 0;
  const QRectF bounds = lay(box, flags, true, &lines);
  if (!box.contains(bounds)) painter.setClipRect(box, Qt::IntersectClip);
  for (const Paragraph& paragraph : shaped_.paragraphs) {
    if (lines <= 0) break;
    const QTextLayout& layout = *paragraph.layout;
    for (int i = 0; i < layout.lineCount() && lines > 0; ++i, --lines) {
      const QTextLine line = layout.lineAt(i);
      qreal x = 0;
      if (flags & Qt::AlignRight) {
        x = box.width() - line.horizontalAdvance();
      } else if (flags & Qt::AlignHCenter) {
        x = (box.width() - line.horizontalAdvance()) / 2;
      }
      line.draw(&painter, QPointF(box.x() + x, bounds.y() + paragraph.top));
    }
  }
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
