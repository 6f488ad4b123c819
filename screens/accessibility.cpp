#include "screens/accessibility.h"

#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QHash>
#include <QKeySequence>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QWidget>
#include <optional>
#include <utility>

#include "screens/form_rows.h"

namespace tidewatch {
namespace {

// The role of a widget read as one thing (readAsOne).
constexpr char kReadAsOne[] = "tidewatchReadAsOne";

QString keyName(Qt::Key key) { return QKeySequence(key).toString(QKeySequence::NativeText); }

// An interface whose widget's children make up its name and are not read apart.
class WholeInterface : public QAccessibleWidget {
 public:
  using QAccessibleWidget::QAccessibleWidget;
  int childCount() const override { return 0; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
};

// Read as one thing whose main actions do what a click does.
class ClickableInterface : public WholeInterface {
 public:
  ClickableInterface(QWidget* widget, QAccessible::Role role, QStringList actions, QStringList keys)
      : WholeInterface(widget, role), actions_(std::move(actions)), keys_(std::move(keys)) {}

  QStringList actionNames() const override {
    return (widget()->isEnabled() ? actions_ : QStringList()) + WholeInterface::actionNames();
  }
  void doAction(const QString& name) override {
    if (!actions_.contains(name)) {
      WholeInterface::doAction(name);
    } else if (widget()->isEnabled()) {
      click();
    }
  }
  QStringList keyBindingsForAction(const QString& name) const override {
    return actions_.contains(name) ? keys_ : WholeInterface::keyBindingsForAction(name);
  }

 protected:
  virtual void click() = 0;

 private:
  QStringList actions_;
  QStringList keys_;
};

// A whole-row choice of a group: a radio button, checked while it carries the
// checkmark. Pressed or toggled it is chosen, as by a click; a chosen row
// stays chosen.
class ChoiceInterface : public ClickableInterface {
 public:
  explicit ChoiceInterface(CheckmarkRow* row)
      : ClickableInterface(row, QAccessible::RadioButton, {pressAction(), toggleAction()}, {keyName(Qt::Key_Space)}) {}

  QAccessible::State state() const override {
    QAccessible::State state = ClickableInterface::state();
    state.checkable = true;
    state.checked = row()->isMarked();
    return state;
  }

 protected:
  void click() override { row()->click(); }

 private:
  CheckmarkRow* row() const { return static_cast<CheckmarkRow*>(widget()); }
};

// A drop-down named by its label with its choice as its value and as its
// text: a screen reader on the desktop's bus reads a closed drop-down's entry
// from its text. Qt's own names a drop-down by its choice on Unix, so two
// pickers showing the same entry could not be told apart.
class MenuInterface : public ClickableInterface, public QAccessibleTextInterface {
 public:
  explicit MenuInterface(QComboBox* menu)
      : ClickableInterface(menu, QAccessible::ComboBox, {showMenuAction(), pressAction()}, {keyName(Qt::Key_Space)}) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return ClickableInterface::interface_cast(type);
  }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return menu()->currentText();
    return ClickableInterface::text(t);
  }
  QAccessible::State state() const override {
    QAccessible::State state = ClickableInterface::state();
    state.expandable = true;
    state.hasPopup = true;
    state.expanded = menu()->view()->isVisible();
    state.collapsed = !state.expanded;
    return state;
  }
  // The list of entries, as Qt's own drop-down offers it.
  int childCount() const override { return 1; }
  QAccessibleInterface* child(int index) const override {
    return index == 0 ? QAccessible::queryAccessibleInterface(menu()->view()) : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return child != nullptr && child->object() == menu()->view() ? 0 : -1;
  }

  // The text: the entry shown, read only, with no caret or selection.
  QString text(int start, int end) const override { return menu()->currentText().mid(start, end - start); }
  int characterCount() const override { return int(menu()->currentText().size()); }
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  int selectionCount() const override { return 0; }
  void selection(int, int* start, int* end) const override { *start = *end = 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  QRect characterRect(int) const override { return {}; }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  QString attributes(int, int* start, int* end) const override {
    *start = 0;
    *end = characterCount();
    return {};
  }

 protected:
  void click() override {
    if (menu()->view()->isVisible()) {
      menu()->hidePopup();
    } else {
      menu()->showPopup();
    }
  }

 private:
  QComboBox* menu() const { return static_cast<QComboBox*>(widget()); }
};

// One entry of a drop-down's list. Selected while it is the drop-down's
// choice, or while the list is open its selected entry; shown and focused
// only while the list is open: Qt's own entries stay "showing" and "focused"
// after the list closes.
class MenuEntryInterface : public QAccessibleInterface {
 public:
  MenuEntryInterface(QAbstractItemView* list, int row) : list_(list), row_(row) {}

  bool isValid() const override { return list_ != nullptr && row_ < list_->model()->rowCount(list_->rootIndex()); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return list_ != nullptr ? list_->window()->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(list_.data()); }
  int childCount() const override { return 0; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessible::Role role() const override { return QAccessible::ListItem; }
  QString text(QAccessible::Text t) const override {
    return t == QAccessible::Name && isValid() ? index().data(Qt::DisplayRole).toString() : QString();
  }
  void setText(QAccessible::Text, const QString&) override {}
  QAccessible::State state() const override {
    QAccessible::State state;
    if (!isValid()) return state;
    const bool open = list_->isVisible();
    state.invisible = !open;
    state.offscreen = !open;
    state.selectable = true;
    state.focusable = true;
    // Closed, the list keeps the selection it was closed with while the
    // keyboard moves the choice on: the choice alone is selected then.
    const QComboBox* menu = menuOf(list_);
    state.selected =
        open || menu == nullptr ? list_->selectionModel()->isSelected(index()) : menu->currentIndex() == row_;
    state.focused = open && list_->hasFocus() && list_->currentIndex() == index();
    return state;
  }
  QRect rect() const override {
    if (!isValid() || !list_->isVisible()) return {};
    const QRect cell = list_->visualRect(index());
    return {list_->viewport()->mapToGlobal(cell.topLeft()), cell.size()};
  }

  static QComboBox* menuOf(const QAbstractItemView* list) {
    for (QObject* up = list->parent(); up != nullptr; up = up->parent()) {
      if (auto* menu = qobject_cast<QComboBox*>(up)) return menu;
    }
    return nullptr;
  }

 private:
  QModelIndex index() const { return list_->model()->index(row_, 0, list_->rootIndex()); }

  QPointer<QAbstractItemView> list_;
  int row_;
};

// A drop-down's list of entries, shown only while open. Its children are the
// entries in order, as the view numbers them in its focus and selection events.
class MenuListInterface : public QAccessibleWidget {
 public:
  explicit MenuListInterface(QAbstractItemView* list) : QAccessibleWidget(list, QAccessible::List) {}
  ~MenuListInterface() override {
    for (const QAccessible::Id id : std::as_const(entries_)) QAccessible::deleteAccessibleInterface(id);
  }

  QAccessibleInterface* parent() const override {
    QComboBox* menu = MenuEntryInterface::menuOf(list());
    return menu != nullptr ? QAccessible::queryAccessibleInterface(menu) : QAccessibleWidget::parent();
  }
  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.invisible = state.offscreen = !list()->isVisible();
    return state;
  }
  QRect rect() const override { return list()->isVisible() ? QAccessibleWidget::rect() : QRect(); }
  int childCount() const override { return list()->model()->rowCount(list()->rootIndex()); }
  QAccessibleInterface* child(int index) const override {
    if (index < 0 || index >= childCount()) return nullptr;
    auto made = entries_.constFind(index);
    if (made != entries_.constEnd()) return QAccessible::accessibleInterface(*made);
    auto* entry = new MenuEntryInterface(list(), index);
    entries_.insert(index, QAccessible::registerAccessibleInterface(entry));
    return entry;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    for (auto it = entries_.constBegin(); it != entries_.constEnd(); ++it) {
      if (QAccessible::accessibleInterface(it.value()) == child) return it.key();
    }
    return -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    if (!list()->isVisible()) return nullptr;
    const QModelIndex at = list()->indexAt(list()->viewport()->mapFromGlobal(QPoint(x, y)));
    return at.isValid() ? child(at.row()) : nullptr;
  }

 private:
  QAbstractItemView* list() const { return static_cast<QAbstractItemView*>(widget()); }
  mutable QHash<int, QAccessible::Id> entries_;
};

// A date or time field: an editable spin button whose text is its field's,
// with no number. Qt's own offers the numeric value of a number field, which a
// time has not (the bus read 0 beside "08:30"). The text is read from the
// field's line edit, which is no object of its own: its caret and text events
// are the field's (eventsAsTheyAreRead). Text set through it (dictation,
// voice control) goes through the field's validator as typed text does.
class DateTimeFieldInterface : public QAccessibleWidget,
                               public QAccessibleTextInterface,
                               public QAccessibleEditableTextInterface {
 public:
  explicit DateTimeFieldInterface(QDateTimeEdit* field) : QAccessibleWidget(field, QAccessible::SpinBox) {}

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = !field()->isReadOnly();
    return state;
  }
  int childCount() const override { return 0; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface && !field()->isReadOnly()) {
      return static_cast<QAccessibleEditableTextInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
  }
  QString text(QAccessible::Text t) const override {
    return t == QAccessible::Value ? line()->text() : QAccessibleWidget::text(t);
  }

  QString text(int start, int end) const override { return line()->text().mid(start, end - start); }
  int characterCount() const override { return int(line()->text().size()); }
  int cursorPosition() const override { return line()->cursorPosition(); }
  void setCursorPosition(int position) override { line()->setCursorPosition(position); }
  int selectionCount() const override { return line()->hasSelectedText() ? 1 : 0; }
  void selection(int index, int* start, int* end) const override {
    *start = *end = 0;
    if (index != 0 || !line()->hasSelectedText()) return;
    *start = line()->selectionStart();
    *end = line()->selectionEnd();
  }
  void addSelection(int start, int end) override { setSelection(0, start, end); }
  void removeSelection(int index) override {
    if (index == 0) line()->deselect();
  }
  void setSelection(int index, int start, int end) override {
    if (index == 0) line()->setSelection(start, end - start);
  }
  QRect characterRect(int) const override { return {}; }
  int offsetAtPoint(const QPoint& point) const override {
    return line()->cursorPositionAt(line()->mapFromGlobal(point));
  }
  void scrollToSubstring(int start, int) override { line()->setCursorPosition(start); }
  QString attributes(int, int* start, int* end) const override {
    *start = 0;
    *end = characterCount();
    return {};
  }

  // As typed: the field refuses a text its format cannot hold and keeps its time.
  void deleteText(int start, int end) override {
    if (field()->isReadOnly()) return;
    line()->setSelection(start, end - start);
    line()->del();
  }
  void insertText(int offset, const QString& text) override {
    if (field()->isReadOnly()) return;
    line()->setCursorPosition(offset);
    line()->insert(text);
  }
  void replaceText(int start, int end, const QString& text) override {
    if (field()->isReadOnly()) return;
    line()->setSelection(start, end - start);
    line()->insert(text);
  }

 private:
  QDateTimeEdit* field() const { return static_cast<QDateTimeEdit*>(widget()); }
  QLineEdit* line() const { return widget()->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly); }
};

QAccessible::UpdateHandler handlerBeforeOurs = nullptr;

// Hands an event on to whoever would have had it without our handler: the
// handler installed before ours, else the platform's bridge, as
// QAccessible::updateAccessibility would. Called once an event; the event has
// been through Qt's own bookkeeping already, or needs none.
void passOn(QAccessibleEvent* event) {
  if (handlerBeforeOurs != nullptr) {
    handlerBeforeOurs(event);
    return;
  }
  if (!QAccessible::isActive()) return;
  QPlatformIntegration* platform = QGuiApplicationPrivate::platformIntegration();
  if (QPlatformAccessibility* bridge = platform != nullptr ? platform->accessibility() : nullptr) {
    bridge->notifyAccessibilityUpdate(event);
  }
}

QDateTimeEdit* fieldOf(const QLineEdit* line) {
  return line != nullptr ? qobject_cast<QDateTimeEdit*>(line->parentWidget()) : nullptr;
}

// A change of a field's text, held until the field has taken or refused it.
// Qt tells of an insertion or removal before the field's validator has seen
// it, and says nothing when it then undoes a refused one ('x', a digit past
// the minutes): told at once, a screen reader's copy of the text would keep
// what the field never showed.
struct HeldChange {
  QPointer<QLineEdit> line;
  QString before;  // the text a screen reader last heard of
};
std::optional<HeldChange> held;

// Tells what the held line's text became as one change of its field, if it
// changed at all, and lets go of it.
void settleHeldChange() {
  if (!held) return;
  const HeldChange change = *std::exchange(held, std::nullopt);
  QDateTimeEdit* field = fieldOf(change.line);
  if (field == nullptr) return;
  const QString& before = change.before;
  const QString after = change.line->text();
  qsizetype head = 0;
  while (head < before.size() && head < after.size() && before[head] == after[head]) ++head;
  qsizetype tail = 0;
  while (tail < before.size() - head && tail < after.size() - head &&
         before[before.size() - 1 - tail] == after[after.size() - 1 - tail]) {
    ++tail;
  }
  const int at = int(head);
  const QString removed = before.mid(head, before.size() - head - tail);
  const QString inserted = after.mid(head, after.size() - head - tail);
  const int cursor = change.line->cursorPosition();
  if (removed.isEmpty() && inserted.isEmpty()) return;
  if (removed.isEmpty()) {
    QAccessibleTextInsertEvent event(field, at, inserted);
    event.setCursorPosition(cursor);
    passOn(&event);
  } else if (inserted.isEmpty()) {
    QAccessibleTextRemoveEvent event(field, at, removed);
    event.setCursorPosition(cursor);
    passOn(&event);
  } else {
    QAccessibleTextUpdateEvent event(field, at, removed, inserted);
    event.setCursorPosition(cursor);
    passOn(&event);
  }
}

// Holds a change of `line` whose text before it was `before`; one held for
// another line is told first. Settled at the field's next caret, selection or
// text event, or once the key or call that made it is done.
void holdChange(QLineEdit* line, const QString& before) {
  if (held && held->line == line) return;
  settleHeldChange();
  held = HeldChange{line, before};
  QMetaObject::invokeMethod(line, &settleHeldChange, Qt::QueuedConnection);
}

// The events a screen reader hears of a date or time field come from the
// field, the named object it is on. Qt sends the field's text and caret
// events from the field, but its selection events from the line edit, a
// nameless object outside the tree: those alone are sent anew. Text changes
// are held until the field has taken or refused them (HeldChange). Every
// other event goes on as it came.
void eventsAsTheyAreRead(QAccessibleEvent* event) {
  auto* field = qobject_cast<QDateTimeEdit*>(event->object());
  QLineEdit* line = field != nullptr ? field->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly)
                                     : qobject_cast<QLineEdit*>(event->object());
  if (field == nullptr) field = fieldOf(line);
  if (field == nullptr || line == nullptr) {
    passOn(event);
    return;
  }
  switch (event->type()) {
    case QAccessible::TextInserted:
    case QAccessible::TextRemoved:
      // Sent before the line changes.
      holdChange(line, line->text());
      break;
    case QAccessible::TextUpdated:
      // Sent once the line has its new text.
      if (!held || held->line != line) {
        settleHeldChange();
        held = HeldChange{line, static_cast<QAccessibleTextUpdateEvent*>(event)->textRemoved()};
      }
      settleHeldChange();
      break;
    case QAccessible::TextCaretMoved:
    case QAccessible::TextSelectionChanged:
      // After the change the caret or selection moved with.
      settleHeldChange();
      if (event->object() == field) {
        passOn(event);
      } else if (event->type() == QAccessible::TextCaretMoved) {
        QAccessibleTextCursorEvent moved(field, static_cast<QAccessibleTextCursorEvent*>(event)->cursorPosition());
        passOn(&moved);
      } else {
        const auto* from = static_cast<QAccessibleTextSelectionEvent*>(event);
        QAccessibleTextSelectionEvent selected(field, from->selectionStart(), from->selectionEnd());
        selected.setCursorPosition(from->cursorPosition());
        passOn(&selected);
      }
      break;
    default:
      passOn(event);
      break;
  }
}

// A switch: a check box whose place is the whole drawn switch. Qt's own gives
// a check box's indicator square, at the switch's left.
class SwitchInterface : public ClickableInterface {
 public:
  explicit SwitchInterface(QAbstractButton* toggle)
      : ClickableInterface(toggle, QAccessible::CheckBox, {toggleAction()}, {keyName(Qt::Key_Space)}) {}

  QAccessible::State state() const override {
    QAccessible::State state = ClickableInterface::state();
    state.checkable = true;
    // A setting not known is read as mixed, neither on nor off.
    const auto* box = qobject_cast<const QCheckBox*>(button());
    state.checkStateMixed = box != nullptr && box->checkState() == Qt::PartiallyChecked;
    state.checked = button()->isChecked() && !state.checkStateMixed;
    return state;
  }

 protected:
  void click() override { button()->click(); }

 private:
  QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }
};

// The segments of a segmented row: a group named by the row's label whose
// value is the segment that is on. The segments are its radio buttons.
class SegmentsInterface : public QAccessibleWidget {
 public:
  explicit SegmentsInterface(QWidget* track) : QAccessibleWidget(track, QAccessible::Grouping) {}

  QString text(QAccessible::Text t) const override {
    if (t != QAccessible::Value) return QAccessibleWidget::text(t);
    for (const QAbstractButton* segment : widget()->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly)) {
      if (segment->isChecked()) return segment->accessibleName();
    }
    return {};
  }
};

// A fold: a button, expanded or collapsed, that a press folds or unfolds.
class FoldInterface : public ClickableInterface {
 public:
  FoldInterface(QWidget* widget, Fold* fold)
      : ClickableInterface(widget, QAccessible::Button, {pressAction(), toggleAction()},
                           {keyName(Qt::Key_Space), keyName(Qt::Key_Return)}),
        fold_(fold) {}

  QAccessible::State state() const override {
    QAccessible::State state = ClickableInterface::state();
    state.expandable = true;
    state.expanded = fold_->isExpanded();
    state.collapsed = !state.expanded;
    return state;
  }

 protected:
  void click() override { fold_->toggleFold(); }

 private:
  Fold* fold_;
};

// The ring of ringOnFocus, drawn by a transparent widget.
class RingOverlay : public QWidget {
 public:
  RingOverlay(QWidget& host, const QWidget& control, qreal radius)
      : QWidget(&host), control_(control), radius_(radius) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    paintFocusRing(painter, control_, rect(), radius_);
  }

 private:
  const QWidget& control_;
  qreal radius_;
};

// Watches a control for ringOnFocus. While the control has focus from the
// keyboard the ring lies over it in the highest ancestor that scrolls with it
// (the content of a scroll area, else the window), above everything there,
// and follows every move of the control and of the ancestors between.
class FocusRing : public QObject {
 public:
  FocusRing(QWidget& control, QWidget& around, int margin, qreal radius)
      : QObject(&control), control_(control), around_(around), margin_(margin), radius_(radius) {
    control.installEventFilter(this);
  }
  ~FocusRing() override { delete overlay_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::FocusIn:
      case QEvent::FocusOut:
      case QEvent::Show:
      case QEvent::Hide:
        if (watched == &control_) follow();
        break;
      case QEvent::Move:
      case QEvent::Resize:
        if (overlay_ != nullptr && overlay_->isVisible()) place();
        break;
      default:
        break;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  static bool scrolls(const QWidget* widget) {
    const QWidget* parent = widget->parentWidget();
    return parent != nullptr && qobject_cast<const QAbstractScrollArea*>(parent->parentWidget()) != nullptr;
  }

  void follow() {
    for (QWidget* watched : std::as_const(watched_)) {
      if (watched != nullptr && watched != &control_) watched->removeEventFilter(this);
    }
    watched_.clear();
    if (!showsFocusRing(control_) || !control_.isVisible()) {
      if (overlay_ != nullptr) overlay_->hide();
      return;
    }
    QWidget* host = around_.parentWidget();
    watched_.append(&around_);
    while (host != nullptr && !host->isWindow() && !scrolls(host)) {
      watched_.append(host);
      host = host->parentWidget();
    }
    if (host == nullptr) return;
    for (QWidget* watched : std::as_const(watched_)) {
      if (watched != &control_) watched->installEventFilter(this);
    }
    if (overlay_ == nullptr) {
      overlay_ = new RingOverlay(*host, control_, radius_);
    } else if (overlay_->parentWidget() != host) {
      overlay_->setParent(host);
    }
    place();
    overlay_->show();
    overlay_->raise();
  }

  void place() {
    const QRect shape(around_.mapTo(overlay_->parentWidget(), QPoint(0, 0)), around_.size());
    overlay_->setGeometry(shape.adjusted(-margin_, -margin_, margin_, margin_));
  }

  QWidget& control_;
  QWidget& around_;
  int margin_;
  qreal radius_;
  QPointer<RingOverlay> overlay_;
  QList<QPointer<QWidget>> watched_;
};

// Focus that a press gives a control cut off by the area's edge: scrolled to
// at once, the control would leave the pointer before the release and the
// click would be lost. The area scrolls to it once the click is done, so the
// control shows what the click did.
class ScrollAfterClick : public QObject {
 public:
  ScrollAfterClick(QScrollArea& area, QWidget& control) : QObject(&area), area_(area), control_(&control) {
    qApp->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::MouseButtonRelease || QGuiApplication::mouseButtons() != Qt::NoButton) return false;
    qApp->removeEventFilter(this);
    // Queued: the release reaches the control, which clicks, before this runs.
    QMetaObject::invokeMethod(
        this,
        [this] {
          if (control_ != nullptr && area_.widget() != nullptr && area_.widget()->isAncestorOf(control_)) {
            area_.ensureWidgetVisible(control_);
          }
          deleteLater();
        },
        Qt::QueuedConnection);
    return false;
  }

 private:
  QScrollArea& area_;
  QPointer<QWidget> control_;
};

QAccessibleInterface* interfaceFor(const QString& className, QObject* object) {
  // Qt asks once per class up the object's hierarchy; the answer depends on
  // the object alone, so it is given at the first, the most derived class.
  // Every shown widget is asked for, screen reader or not.
  if (object == nullptr || className != QLatin1String(object->metaObject()->className())) return nullptr;
  auto* widget = qobject_cast<QWidget*>(object);
  if (widget == nullptr) return nullptr;
  if (auto* row = qobject_cast<CheckmarkRow*>(widget)) return new ChoiceInterface(row);
  if (auto* menu = qobject_cast<QComboBox*>(widget); menu != nullptr && !menu->isEditable()) {
    return new MenuInterface(menu);
  }
  if (auto* list = qobject_cast<QAbstractItemView*>(widget)) {
    if (QComboBox* menu = MenuEntryInterface::menuOf(list); menu != nullptr && menu->view() == list) {
      return new MenuListInterface(list);
    }
  }
  if (auto* toggle = qobject_cast<Toggle*>(widget)) return new SwitchInterface(toggle);
  if (auto* field = qobject_cast<QDateTimeEdit*>(widget)) return new DateTimeFieldInterface(field);
  if (auto* row = qobject_cast<SegmentedRow*>(widget->parentWidget()); row != nullptr && row->track() == widget) {
    return new SegmentsInterface(widget);
  }
  if (auto* fold = dynamic_cast<Fold*>(widget)) return new FoldInterface(widget, fold);
  const QVariant role = widget->property(kReadAsOne);
  if (role.isValid()) return new WholeInterface(widget, static_cast<QAccessible::Role>(role.toInt()));
  return nullptr;
}

}  // namespace

void installAccessibleInterfaces() {
  QAccessible::installFactory(interfaceFor);
  // Ours sees every event first and hands it on to the handler it replaced;
  // one installed over ours since (a test's recorder) goes behind it.
  const QAccessible::UpdateHandler replaced = QAccessible::installUpdateHandler(eventsAsTheyAreRead);
  if (replaced != eventsAsTheyAreRead) handlerBeforeOurs = replaced;
}

void readAsOne(QWidget& widget, QAccessible::Role role) {
  installAccessibleInterfaces();
  widget.setProperty(kReadAsOne, static_cast<int>(role));
  // An interface made before this, while a screen reader listened, was Qt's own.
  if (QAccessible::isActive()) {
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(&widget)) {
      QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    }
  }
}

QString literalText(const QString& text) { return QString(text).replace(QLatin1Char('&'), QStringLiteral("&&")); }

void notifyCheckedChanged(QWidget& widget) {
  QAccessible::State changed;
  changed.checked = true;
  QAccessibleStateChangeEvent event(&widget, changed);
  QAccessible::updateAccessibility(&event);
}

void notifyExpandedChanged(QWidget& widget) {
  QAccessible::State changed;
  changed.expanded = true;
  changed.collapsed = true;
  QAccessibleStateChangeEvent event(&widget, changed);
  QAccessible::updateAccessibility(&event);
}

void ringOnFocus(QWidget& control, int margin, qreal radius, QWidget* around) {
  new FocusRing(control, around != nullptr ? *around : control, margin, radius);
}

void keepFocusInView(QScrollArea& area) {
  QObject::connect(qApp, &QApplication::focusChanged, &area, [&area](QWidget* old, QWidget* now) {
    // Focus from no widget comes with the window (its first activation, a
    // return from another program): it leaves the column where it is, though
    // the first control may lie below the first screenful.
    if (old == nullptr) return;
    if (now == nullptr || area.widget() == nullptr || !area.widget()->isAncestorOf(now)) return;
    if (QGuiApplication::mouseButtons() != Qt::NoButton) {
      new ScrollAfterClick(area, *now);
    } else {
      area.ensureWidgetVisible(now);
    }
  });
}

bool showsFocusRing(const QWidget& widget) {
  return widget.hasFocus() && widget.window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

void paintFocusRing(QPainter& painter, const QWidget& widget, const QRectF& rect, qreal radius) {
  constexpr qreal kWidth = 2;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(widget.palette().color(QPalette::Link), kWidth));
  painter.drawRoundedRect(rect.adjusted(kWidth / 2, kWidth / 2, -kWidth / 2, -kWidth / 2), radius, radius);
  painter.restore();
}

}  // namespace tidewatch
