#pragma once
// Building blocks shared by the report sections: a tinted symbol, a row that
// answers one tap, a rounded card, header and text rows.

#include <QFrame>
#include <QLabel>
#include <QString>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/text_label.h"
#include "screens/accessibility.h"
#include "screens/text_style.h"

class QBoxLayout;
class QVBoxLayout;

class QLayout;

namespace tidewatch {

// The fold arrow of a section: "chevron.up" while unfolded, "chevron.right" while folded.
QString imgHideShow(bool unfolded);

QString toQString(const std::string& text);

// Default spacing and padding of the column, logical pixels.
inline constexpr int kSpacing = 8;
inline constexpr int kPadding = 16;

// The side of a row's symbol, logical pixels.
inline constexpr int kSymbolSide = 20;

// A named symbol in the palette's text colour, re-tinted when the palette changes.
class SymbolLabel : public QLabel {
  Q_OBJECT
 public:
  explicit SymbolLabel(QWidget* parent = nullptr, int side = kSymbolSide);
  // Does nothing when the name is unchanged.
  void setSymbol(const QString& name);
  const QString& symbol() const { return name_; }

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void paintSymbol();

  QString name_;
  int side_;
};

// A horizontal row that folds what follows it: it reports a single click
// anywhere on it, and Space or Return while it has focus. A screen reader
// meets a button named by the row's text (setAccessibleName), expanded or
// collapsed.
class TapRow : public QWidget, public Fold {
  Q_OBJECT
 public:
  explicit TapRow(QWidget* parent = nullptr);
  // Whether what the row folds shows; a change is told to a screen reader.
  void setExpanded(bool expanded);
  bool isExpanded() const override { return expanded_; }
  void toggleFold() override { emit tapped(); }

 signals:
  void tapped();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool pressed_ = false;
  bool expanded_ = false;
};

// A rounded panel a shade apart from the window colour. Painted from the
// palette it has at paint time, so it follows a theme change whatever order
// the widgets hear of it in.
class Card : public QFrame {
  Q_OBJECT
 public:
  explicit Card(QWidget* parent = nullptr);

  // The panel's colour for the current palette.
  QColor shade() const;
  // Its section gives it its width and asks its height for that width.
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// The preferred size of a widget whose height follows its width: its layout's,
// with every text unwrapped. Qt's own would lay each wrapping text out once
// more, at the narrow width of that preferred size, for a height no layout
// uses: the column asks every section's height for the width it gives it.
QSize unwrappedSizeHint(const QWidget& widget);

// A label in one of the named text styles; `wrap` for paragraphs.
TextLabel* makeLabel(QWidget* parent, TextStyle style, bool wrap = true);

// A header row: symbol, title in headline style, then empty space. Returns the title.
QLabel* addHeaderRow(QBoxLayout* column, QWidget* parent, const QString& symbol, const QString& title);

// Sets a label's text only when it differs, so a render without changes lays nothing out again.
void setLabelText(QLabel* label, const QString& text);
// The same for the name a screen reader reads, which announces every setting.
void setAccessibleText(QWidget* widget, const QString& name);
void setShown(QWidget* widget, bool shown);

// A widget shown inside a shown parent lays out every layout above it at once,
// so showing rows one by one lays them out again and again. Held while it
// lives, a layout is laid out once, after: it ignores what happens to it
// meanwhile, so it is laid out anew when released.
class LayoutHold {
 public:
  explicit LayoutHold(std::initializer_list<QLayout*> layouts, bool hold = true);
  ~LayoutHold();
  LayoutHold(const LayoutHold&) = delete;
  LayoutHold& operator=(const LayoutHold&) = delete;

 private:
  std::vector<QLayout*> layouts_;
};

}  // namespace tidewatch
