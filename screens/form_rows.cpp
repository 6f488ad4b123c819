#include "screens/form_rows.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "screens/accessibility.h"
#include "screens/form_number.h"
#include "screens/form_style.h"
#include "screens/symbols.h"

namespace tidewatch {
namespace {

constexpr int kRowHeight = 44;
constexpr int kCheckmarkSide = 14;
// A field's focus ring lies on the card just outside its rounded box.
constexpr int kFieldRingMargin = 2;
constexpr qreal kFieldRingRadius = 8;
// A switch's ring keeps a little card between itself and the track, so it
// never lies on the track's colour.
constexpr int kSwitchRingMargin = 3;

QHBoxLayout* rowLayout(QWidget* row) {
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(16, 6, 14, 6);
  layout->setSpacing(10);
  return layout;
}

QLabel* rowLabel(const QString& text, QWidget* row) {
  auto* label = new QLabel(text, row);
  label->setObjectName("formLabel");
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  return label;
}

void prepareRow(QWidget* row, const QString& label) {
  row->setObjectName(label);
  row->setMinimumHeight(kRowHeight);
}

QString reasonFor(std::optional<double> value, double minimum, double maximum) {
  if (!value || !std::isfinite(*value)) return QStringLiteral("Not a number");
  if (*value < minimum || *value > maximum) {
    return QStringLiteral("Must be from %1 to %2").arg(formatFieldNumber(minimum), formatFieldNumber(maximum));
  }
  return {};
}

// A drop-down whose arrow is a quiet chevron in the text colour; the style
// sheet leaves the arrow's area empty so no bevelled button breaks the box.
class FormMenu : public FormPicker<QComboBox> {
 public:
  explicit FormMenu(QWidget* parent) : FormPicker(parent) { ringOnFocus(*this, kFieldRingMargin, kFieldRingRadius); }

 protected:
  void paintEvent(QPaintEvent* event) override {
    FormPicker::paintEvent(event);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QRectF arrow = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor ink = palette().color(QPalette::Text);
    if (!isEnabled()) ink.setAlphaF(0.4f);
    painter.setPen(QPen(ink, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPointF c = arrow.center();
    painter.drawPolyline(QPolygonF({c + QPointF(-4, -2), c + QPointF(0, 2), c + QPointF(4, -2)}));
  }
};

// One segment: named by its text without the blanks that pad it, ringed in
// the track's margin while it has focus from the keyboard.
class Segment : public PlainFocusButton<QPushButton> {
 public:
  Segment(const QString& text, QWidget* track) : PlainFocusButton(literalText(text), track) {
    setAccessibleName(text.trimmed());
    ringOnFocus(*this, 2, 8);
  }
};

}  // namespace

Toggle::Toggle(QWidget* parent) : QCheckBox(parent) {
  setCursor(Qt::PointingHandCursor);
  setObjectName("formToggle");
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  ringOnFocus(*this, kSwitchRingMargin, sizeHint().height() / 2.0 + kSwitchRingMargin);
}

QSize Toggle::sizeHint() const { return {44, 26}; }

void Toggle::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
  const qreal radius = track.height() / 2;
  const Qt::CheckState state = checkState();
  QColor fill = switchTrack(palette(), state == Qt::Checked);
  if (!isEnabled()) fill.setAlphaF(0.4f);
  painter.setPen(Qt::NoPen);
  painter.setBrush(fill);
  painter.drawRoundedRect(track, radius, radius);
  const qreal knob = track.height() - 4;
  const qreal x = state == Qt::Checked     ? track.right() - 2 - knob
                  : state == Qt::Unchecked ? track.left() + 2
                                           : track.center().x() - knob / 2;
  painter.setBrush(QColor(Qt::white));
  painter.setPen(QPen(QColor(0, 0, 0, 40), 0.5));
  painter.drawEllipse(QRectF(x, track.top() + 2, knob, knob));
}

SwitchRow::SwitchRow(const QString& label, QWidget* parent) : QWidget(parent), toggle_(new Toggle(this)) {
  prepareRow(this, label);
  setAttribute(Qt::WA_StyledBackground);
  toggle_->setAccessibleName(label);
  auto* layout = rowLayout(this);
  layout->addWidget(rowLabel(label, this));
  layout->addStretch(1);
  layout->addWidget(toggle_);
  // A flip by mouse, keyboard or screen reader; one made by code is silenced (setOn).
  connect(toggle_, &QCheckBox::toggled, this, &SwitchRow::flipped);
}

void Toggle::nextCheckState() {
  if (checkState() != Qt::PartiallyChecked) {
    QCheckBox::nextCheckState();
    return;
  }
  // Qt holds a partly checked box checked already, so turning it on changes
  // nothing Qt would tell: the flip and the state a screen reader read as not
  // checked are told here, once, in the state it ends in.
  setCheckState(Qt::Checked);
  setTristate(false);
  notifyCheckedChanged(*this);
  emit toggled(true);
}

void SwitchRow::setOn(bool on) {
  const QSignalBlocker quiet(toggle_);
  toggle_->setCheckState(on ? Qt::Checked : Qt::Unchecked);
  toggle_->setTristate(false);
}

void SwitchRow::setUnknown() {
  const QSignalBlocker quiet(toggle_);
  toggle_->setCheckState(Qt::PartiallyChecked);
}

bool SwitchRow::isOn() const { return toggle_->isChecked(); }

SegmentedRow::SegmentedRow(const QString& label, const QList<FormChoice>& segments, QWidget* parent)
    : QWidget(parent), group_(new QButtonGroup(this)), track_(new QWidget(this)) {
  installAccessibleInterfaces();
  prepareRow(this, label);
  auto* layout = rowLayout(this);
  layout->addWidget(rowLabel(label, this));
  layout->addStretch(1);
  track_->setObjectName("formSegments");
  track_->setAttribute(Qt::WA_StyledBackground);
  track_->setAccessibleName(label);
  auto* buttons = new QHBoxLayout(track_);
  buttons->setContentsMargins(2, 2, 2, 2);
  buttons->setSpacing(2);
  for (const auto& [text, value] : segments) {
    auto* button = new Segment(text, track_);
    button->setAutoDefault(false);
    button->setObjectName("formSegment");
    button->setCheckable(true);
    // Read as radio buttons, and the arrow keys move the choice (the group keeps them exclusive).
    button->setAutoExclusive(true);
    button->setCursor(Qt::PointingHandCursor);
    group_->addButton(button, static_cast<int>(value));
    buttons->addWidget(button);
  }
  layout->addWidget(track_);
  rove();
  // A choice by mouse, arrow key or screen reader; setValue is silenced.
  connect(group_, &QButtonGroup::idToggled, this, [this](int id, bool on) {
    if (!on) return;
    rove();
    emit chosen(id);
  });
}

void SegmentedRow::setValue(qint64 value) {
  const QSignalBlocker quiet(group_);
  // An exclusive group refuses to switch its last button off.
  group_->setExclusive(false);
  for (QAbstractButton* button : group_->buttons()) {
    const QSignalBlocker quietButton(button);
    button->setChecked(group_->id(button) == value);
  }
  group_->setExclusive(true);
  rove();
}

void SegmentedRow::rove() {
  const QList<QAbstractButton*> buttons = group_->buttons();
  if (buttons.isEmpty()) return;
  QAbstractButton* stop = group_->checkedButton() != nullptr ? group_->checkedButton() : buttons.front();
  bool focused = false;
  for (QAbstractButton* button : buttons) {
    focused = focused || button->hasFocus();
    button->setFocusPolicy(button == stop ? Qt::StrongFocus : Qt::ClickFocus);
  }
  if (focused && !stop->hasFocus()) stop->setFocus(Qt::OtherFocusReason);
}

std::optional<qint64> SegmentedRow::value() const {
  if (group_->checkedButton() == nullptr) return std::nullopt;
  return group_->checkedId();
}

QAbstractButton* SegmentedRow::segment(qint64 value) const { return group_->button(static_cast<int>(value)); }

MenuPickerRow::MenuPickerRow(const QString& label, const QList<FormChoice>& entries, QWidget* parent)
    : QWidget(parent), menu_(new FormMenu(this)) {
  installAccessibleInterfaces();
  prepareRow(this, label);
  auto* layout = rowLayout(this);
  layout->addWidget(rowLabel(label, this));
  layout->addStretch(1);
  menu_->setObjectName("formMenu");
  menu_->setAccessibleName(label);
  for (const auto& [text, value] : entries) menu_->addItem(text, QVariant::fromValue(value));
  menu_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  layout->addWidget(menu_);
  // activated: a choice made by the user, also of the entry already shown.
  connect(menu_, &QComboBox::activated, this,
          [this](int index) { emit chosen(menu_->itemData(index).value<qint64>()); });
}

void MenuPickerRow::setValue(qint64 value) {
  const QSignalBlocker quiet(menu_);
  menu_->setCurrentIndex(menu_->findData(QVariant::fromValue(value)));
}

CheckmarkRow::CheckmarkRow(const QString& label, qint64 value, QWidget* parent)
    : CheckmarkRow(label, value, QPixmap(), parent) {}

CheckmarkRow::CheckmarkRow(const QString& label, qint64 value, const QPixmap& thumbnail, QWidget* parent)
    : QAbstractButton(parent), value_(value), mark_(new QLabel(this)) {
  installAccessibleInterfaces();
  prepareRow(this, label);
  setText(literalText(label));
  setAccessibleName(label);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  auto* layout = rowLayout(this);
  if (!thumbnail.isNull()) {
    auto* picture = new QLabel(this);
    picture->setObjectName("formThumbnail");
    picture->setPixmap(thumbnail);
    picture->setFixedSize(IconRow::kThumbnailSide, IconRow::kThumbnailSide);
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(picture);
  }
  layout->addWidget(rowLabel(label, this));
  layout->addStretch(1);
  mark_->setObjectName("formCheckmark");
  mark_->setFixedSize(kCheckmarkSide, kCheckmarkSide);
  mark_->setAttribute(Qt::WA_TransparentForMouseEvents);
  layout->addWidget(mark_);
  updateMark();
  mark_->hide();
  connect(this, &QAbstractButton::clicked, this, [this] { emit chosen(value_); });
}

void CheckmarkRow::setMarked(bool marked) {
  if (marked == isMarked()) return;
  mark_->setVisible(marked);
  notifyCheckedChanged(*this);
}

bool CheckmarkRow::isMarked() const { return !mark_->isHidden(); }

void CheckmarkRow::updateMark() {
  mark_->setPixmap(
      symbolPixmap("sheet.checkmark", kCheckmarkSide, palette().color(QPalette::Link), devicePixelRatioF()));
}

void CheckmarkRow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::PaletteChange) updateMark();
  QAbstractButton::changeEvent(event);
}

QSize CheckmarkRow::sizeHint() const { return layout()->sizeHint().expandedTo({0, kRowHeight}); }

void CheckmarkRow::keyPressEvent(QKeyEvent* event) {
  // Return chooses too, as in a list; Space is the button's own.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
    if (!event->isAutoRepeat()) click();
    return;
  }
  QAbstractButton::keyPressEvent(event);
}

void CheckmarkRow::paintEvent(QPaintEvent*) {
  const bool ringed = showsFocusRing(*this);
  if (!isDown() && !ringed) return;
  QPainter painter(this);
  if (isDown()) {
    QColor shade = palette().color(QPalette::Text);
    shade.setAlphaF(0.10f);
    painter.fillRect(rect(), shade);
  }
  if (ringed) paintFocusRing(painter, *this, rect(), 6);
}

IconRow::IconRow(const QString& label, qint64 value, const QPixmap& thumbnail, QWidget* parent)
    : CheckmarkRow(label, value, thumbnail, parent) {}

NumberRow::NumberRow(const QString& label, double minimum, double maximum, QWidget* parent)
    : QWidget(parent), minimum_(minimum), maximum_(maximum), field_(new QLineEdit(this)), reason_(new QLabel(this)) {
  prepareRow(this, label);
  auto* layout = rowLayout(this);
  layout->addWidget(rowLabel(label, this));
  layout->addStretch(1);
  reason_->setObjectName("formReason");
  reason_->hide();
  layout->addWidget(reason_);
  field_->setObjectName("formNumber");
  field_->setAccessibleName(label);
  field_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  field_->setPlaceholderText({});
  field_->setFixedWidth(150);
  ringOnFocus(*field_, kFieldRingMargin, kFieldRingRadius);
  field_->installEventFilter(this);
  layout->addWidget(field_);
  connect(field_, &QLineEdit::editingFinished, this, [this] {
    if (const auto value = commit()) emit committed(*value);
  });
}

void NumberRow::setValue(double value) {
  const QSignalBlocker quiet(field_);
  field_->setText(formatFieldNumber(value));
  reason_->hide();
}

std::optional<double> NumberRow::commit() {
  const auto value = parseFieldNumber(field_->text());
  const QString reason = reasonFor(value, minimum_, maximum_);
  reason_->setText(reason);
  reason_->setVisible(!reason.isEmpty());
  if (!reason.isEmpty()) return std::nullopt;
  return value;
}

bool NumberRow::eventFilter(QObject* watched, QEvent* event) {
  // Select after the click that gave focus has placed the cursor.
  if (watched == field_ && event->type() == QEvent::FocusIn) QTimer::singleShot(0, field_, &QLineEdit::selectAll);
  return QWidget::eventFilter(watched, event);
}

TimeField::TimeField(QWidget* parent) : FormPicker(parent) {
  // A screen reader meets an editable field named by its label, with no number.
  installAccessibleInterfaces();
  // Universal time has no clock changes, so no time of day is skipped or repeated.
  setTimeSpec(Qt::UTC);
  setDisplayFormat("HH:mm");
  setButtonSymbols(QAbstractSpinBox::NoButtons);
  setAlignment(Qt::AlignCenter);
  ringOnFocus(*this, kFieldRingMargin, kFieldRingRadius);
}

bool TimeField::focusNextPrevChild(bool next) { return QWidget::focusNextPrevChild(next); }

TimeRow::TimeRow(const QString& label, QWidget* parent) : QWidget(parent), picker_(new TimeField(this)) {
  prepareRow(this, label);
  auto* layout = rowLayout(this);
  layout->addWidget(rowLabel(label, this));
  layout->addStretch(1);
  picker_->setObjectName("formTime");
  picker_->setAccessibleName(label);
  layout->addWidget(picker_);
  connect(picker_, &QTimeEdit::timeChanged, this, [this](QTime time) { emit timeChosen(time.hour(), time.minute()); });
}

void TimeRow::setTime(int hour, int minute) {
  // Re-setting the time being typed would move the cursor out of its section.
  if (picker_->time() == QTime(hour, minute)) return;
  const QSignalBlocker quiet(picker_);
  picker_->setTime(QTime(hour, minute));
}

}  // namespace tidewatch
