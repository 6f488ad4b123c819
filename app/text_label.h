#pragma once
// A label for the report's plain texts that shapes each text once. A layout
// pass asks a label for its size hints and for its height at a width again
// and again, and QLabel lays the whole text out for every answer and once
// more to paint it, shaping it glyph by glyph each time (a colour emoji is
// decoded from its bitmap every time). This label shapes a new text once,
// keeps it, and breaks it into lines at each width asked for, giving the
// sizes QLabel gives and painting the pixels QLabel paints.

#include <QFont>
#include <QLabel>
#include <QMargins>
#include <QSize>
#include <QString>
#include <QTextLayout>
#include <memory>
#include <vector>

namespace tidewatch {

class TextLabel : public QLabel {
  Q_OBJECT
 public:
  explicit TextLabel(QWidget* parent = nullptr);
  ~TextLabel() override;

  // QLabel's minimum size: its longest word, one line high. The preferred
  // size of a wrapping label is its minimum: its width comes from the column
  // it stands in, its height from heightForWidth, and a wider wish only
  // makes the column measure every text at a width nothing has.
  QSize minimumSizeHint() const override;
  QSize sizeHint() const override;
  int heightForWidth(int width) const override;

 protected:
  void changeEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  // The preferred size of a wrapping label, measured once per text: its
  // minimum unless a kind of label knows better.
  virtual QSize measurePreferred() const;
  // The width of the text unwrapped, as QFontMetrics::boundingRect gives it
  // (hard line breaks still break it), with tabs as the label draws them.
  int oneLineWidth() const;

 private:
  // What the answers were measured for.
  struct Measured {
    QString text;
    QMargins margins;
    int margin = 0;
    Qt::Alignment alignment;
    bool wordWrap = false;
    QSize minimumSize;
    bool operator==(const Measured&) const = default;
  };
  struct Height {
    int width = -1;
    int height = 0;
  };
  // Where a paragraph's lines were broken at a width: the widest line, the
  // bottom of the last line below the top of the first, and the lines.
  struct Extent {
    qreal lineWidth = -1;
    qreal width = 0;
    qreal bottom = 0;
    int lines = 0;
  };
  // One paragraph of the text (the text between hard line breaks), shaped
  // once, then only broken again. Its layout stays open (never ended), since a
  // new beginLayout() throws the shaping away; clearLayout() and createLine()
  // break it anew. Lines are placed from the paragraph's own top. A paragraph
  // that stays when the text changes keeps its shaping and its breaks: a
  // colour emoji's metrics cost its bitmap at every shaping and breaking.
  struct Paragraph {
    QString text;
    std::unique_ptr<QTextLayout> layout;
    qreal lineWidth = -1;  // what its lines are broken at now
    qreal top = 0;         // where lay() last put it
    Extent extents[3];     // the widths last measured
    int nextExtent = 0;
  };
  // The text as drawText prepares it, in paragraphs, in the font it was shaped in.
  struct Shaped {
    QFont font;
    QString laid;
    std::vector<Paragraph> paragraphs;
    qreal leading = 0;  // the font's, between lines
  };
  // Where a paragraph's lines lie at `lineWidth`, breaking them only when
  // they must be drawn (`broken`) or were never measured at that width.
  static Extent extentAt(Paragraph& paragraph, qreal lineWidth, qreal leading, bool broken);
  Measured current() const;
  // Forgets the answers when what they were measured for changed.
  void check() const;
  void forget() const;
  // Whether the text is laid out the way this label knows: some plain text
  // from left to right, with no frame, indent, shortcut or text control.
  // Otherwise QLabel answers and paints.
  bool plain() const;
  // QLabel's alignment and text flags, as its measures and paint see them.
  int textFlags() const;
  Shaped& shaped(int flags) const;
  // The text's lines, their sizes and places, as QPainter::drawText and
  // QFontMetrics::boundingRect lay them out in `box` with `flags`: lines on
  // whole pixels with the font's leading between them; while painting, no
  // line after the one that reaches the bottom of `box`. Returns the
  // bounding rectangle and the number of lines to draw.
  QRectF lay(const QRectF& box, int flags, bool painting, int* lines) const;
  // QLabel's own measure of its text for a width; -1 for one line at most.
  QSize measure(int width) const;
  // measure(QWIDGETSIZE_MAX).height(), from the lines last broken.
  int unbrokenHeight() const;

  mutable Measured measured_;
  mutable QSize minimum_;  // invalid until measured
  mutable QSize preferred_;
  mutable Height heights_[4];
  mutable int next_ = 0;
  mutable Shaped shaped_;
  // Whether the text itself allows this label's way (plain()), for the text
  // last looked at.
  mutable QString looked_;
  mutable bool textPlain_ = false;
};

}  // namespace tidewatch
