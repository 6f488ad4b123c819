#pragma once
// A label for the report's plain texts that measures each text once. A layout
// pass asks a label for its size hints and for its height at a width again
// and again, and QLabel lays the whole text out for every answer, glyph by
// glyph (a colour emoji is decoded from its bitmap every time). This label
// keeps its answers until the text, font, margins or alignment change, and
// gives the same ones QLabel would.

#include <QLabel>
#include <QMargins>
#include <QSize>
#include <QString>

namespace tidewatch {

class TextLabel : public QLabel {
  Q_OBJECT
 public:
  explicit TextLabel(QWidget* parent = nullptr);

  // QLabel's minimum size (its longest word, one line high) from two layouts
  // instead of five. The preferred size of a wrapping label is its minimum:
  // its width comes from the column it stands in, its height from
  // heightForWidth, and a wider wish only makes the column measure every
  // text at a width nothing has.
  QSize minimumSizeHint() const override;
  QSize sizeHint() const override;
  int heightForWidth(int width) const override;

 protected:
  void changeEvent(QEvent* event) override;
  // The preferred size of a wrapping label, measured once per text: its
  // minimum unless a kind of label knows better.
  virtual QSize measurePreferred() const;

 private:
  // What the answers were measured for.
  struct Measured {
    QString text;
    QMargins margins;
    int margin = 0;
    int indent = 0;
    Qt::Alignment alignment;
    bool wordWrap = false;
    QSize minimumSize;
    bool operator==(const Measured&) const = default;
  };
  struct Height {
    int width = -1;
    int height = 0;
  };
  Measured current() const;
  // Forgets the answers when what they were measured for changed.
  void check() const;
  void forget() const;
  // Whether the text is laid out the way measure() knows: some plain text,
  // with no frame, indent or shortcut. Otherwise QLabel answers.
  bool plain() const;
  // QLabel's own measure of its text for a width; -1 for one line at most.
  QSize measure(int width) const;

  mutable Measured measured_;
  mutable QSize minimum_;  // invalid until measured
  mutable QSize preferred_;
  mutable Height heights_[4];
  mutable int next_ = 0;
};

}  // namespace tidewatch
