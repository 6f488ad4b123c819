#pragma once
// The rows of a settings form. Each row shows a value and announces only the
// user's changes; setting a value from code announces nothing, so a row bound
// to a property that always notifies cannot loop.

#include <QAbstractButton>
#include <QCheckBox>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QTimeEdit>
#include <QWheelEvent>
#include <QWidget>
#include <optional>
#include <utility>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;

namespace tidewatch {

// A label and the number it stores.
using FormChoice = std::pair<QString, qint64>;

// A picker in a scrolling form turns with the wheel only once it has focus;
// otherwise the wheel scrolls the form, and a picker passing under the pointer
// keeps its value.
template <typename Picker>
class FormPicker : public Picker {
 public:
  explicit FormPicker(QWidget* parent) : Picker(parent) { this->setFocusPolicy(Qt::StrongFocus); }

 protected:
  void wheelEvent(QWheelEvent* event) override {
    if (this->hasFocus()) {
      Picker::wheelEvent(event);
    } else {
      event->ignore();
    }
  }
};

// A check box drawn as a sliding switch.
class Toggle : public QCheckBox {
  Q_OBJECT
 public:
  explicit Toggle(QWidget* parent = nullptr);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
  // From neither on nor off, a flip turns it on.
  void nextCheckState() override;
};

// Label, then a switch at the trailing edge. The switch is named by the label.
class SwitchRow : public QWidget {
  Q_OBJECT
 public:
  explicit SwitchRow(const QString& label, QWidget* parent = nullptr);
  void setOn(bool on);
  // Neither on nor off, knob in the middle, until the user flips it: a
  // setting whose value is not known.
  void setUnknown();
  bool isOn() const;
  Toggle* toggle() const { return toggle_; }

 signals:
  void flipped(bool on);

 private:
  Toggle* toggle_;
};

// Label, a spacer, and a segmented picker at its own size. The segments are
// one stop of the Tab key (the segment that is on) and the arrow keys move the
// choice along them; a screen reader meets a group named by the label.
class SegmentedRow : public QWidget {
  Q_OBJECT
 public:
  SegmentedRow(const QString& label, const QList<FormChoice>& segments, QWidget* parent = nullptr);
  // A value no segment stores leaves every segment off.
  void setValue(qint64 value);
  // The value of the segment that is on, if any.
  std::optional<qint64> value() const;
  QAbstractButton* segment(qint64 value) const;
  // The rounded track that holds the segments.
  QWidget* track() const { return track_; }

 signals:
  void chosen(qint64 value);

 private:
  // Only the segment that is on (else the first) takes Tab focus, and it
  // takes over the focus from a segment that has it.
  void rove();

  QButtonGroup* group_;
  QWidget* track_;
};

// Label and a drop-down menu of choices, named by the label.
class MenuPickerRow : public QWidget {
  Q_OBJECT
 public:
  MenuPickerRow(const QString& label, const QList<FormChoice>& entries, QWidget* parent = nullptr);
  // A value no entry stores shows no selection (index -1).
  void setValue(qint64 value);
  QComboBox* menu() const { return menu_; }

 signals:
  void chosen(qint64 value);

 private:
  QComboBox* menu_;
};

// A whole-row button: a click anywhere in it, Space or Return chooses its
// value. Shows a checkmark at the trailing edge while marked; an optional
// thumbnail leads. A screen reader meets a radio button, checked while marked.
class CheckmarkRow : public QAbstractButton {
  Q_OBJECT
 public:
  CheckmarkRow(const QString& label, qint64 value, QWidget* parent = nullptr);
  qint64 value() const { return value_; }
  void setMarked(bool marked);
  bool isMarked() const;

 signals:
  void chosen(qint64 value);

 protected:
  CheckmarkRow(const QString& label, qint64 value, const QPixmap& thumbnail, QWidget* parent);
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  QSize sizeHint() const override;

 private:
  void updateMark();
  qint64 value_;
  QLabel* mark_;
};

// A checkmark row led by a kThumbnailSide square thumbnail.
class IconRow : public CheckmarkRow {
  Q_OBJECT
 public:
  static constexpr int kThumbnailSide = 28;
  IconRow(const QString& label, qint64 value, const QPixmap& thumbnail, QWidget* parent = nullptr);
};

// Label, a spacer and a number field, named by the label, in the locale's
// notation (at most 10 fraction digits). A committed text outside [minimum,
// maximum], not finite or not a number is refused: a one-line reason shows
// beside the field and the last good value stays.
class NumberRow : public QWidget {
  Q_OBJECT
 public:
  NumberRow(const QString& label, double minimum, double maximum, QWidget* parent = nullptr);
  // Shows `value` formatted and forgets any reason shown.
  void setValue(double value);
  // Reads the field's text now: the number when it is acceptable, else
  // nothing (and the reason shows). Announces nothing.
  std::optional<double> commit();
  QLineEdit* field() const { return field_; }
  QLabel* reason() const { return reason_; }

 signals:
  // Return or leaving the field with an acceptable number.
  void committed(double value);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  double minimum_;
  double maximum_;
  QLineEdit* field_;
  QLabel* reason_;
};

// An hour-and-minute field free of any date: every time of day can be typed
// and stepped to, whatever clock change a day holds. Tab leaves it at once
// rather than moving on to its minutes.
class TimeField : public FormPicker<QTimeEdit> {
  Q_OBJECT
 public:
  explicit TimeField(QWidget* parent = nullptr);

 protected:
  bool focusNextPrevChild(bool next) override;
};

// Label and an hour-and-minute picker named by the label.
class TimeRow : public QWidget {
  Q_OBJECT
 public:
  explicit TimeRow(const QString& label, QWidget* parent = nullptr);
  void setTime(int hour, int minute);
  QTimeEdit* picker() const { return picker_; }

 signals:
  void timeChosen(int hour, int minute);

 private:
  QTimeEdit* picker_;
};

}  // namespace tidewatch
