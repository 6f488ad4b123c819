/*
 * Lays out one form section: an optional header label, a card that stacks rows with no gaps and
 * paints hairlines between the visible ones, and an optional wrapping footer. Rows are added
 * through the section, which hands each to the card and keeps its own list of them. After each row
 * is added, the section recomputes which footer paragraph describes which named control. Those
 * accessible descriptions are only ever set from the section's rows and footer text.
 */
#include "screens/form_section.h"

#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <utility>

namespace tidewatch {

// Zero margins and spacing make each row's top edge the exact spot where the hairline above it is
// drawn.
FormCard::FormCard(QWidget* parent) : QFrame(parent), rows_(new QVBoxLayout(this)) {
  setObjectName("formCard");
  rows_->setContentsMargins(0, 0, 0, 0);
  rows_->setSpacing(0);
}

void FormCard::addRow(QWidget* row) { rows_->addWidget(row); }

void FormCard::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  QPainter painter(this);
  QColor line = palette().color(QPalette::Text);
  line.setAlphaF(0.12f);
  painter.setPen(QPen(line, 1));
  // Starts unset, so no line is drawn above the first visible row. Hidden rows never become the
  // previous row, so no line is doubled. For rows A (hidden), B and C, a line is drawn at C's top
  // only.
  const QWidget* previous = nullptr;
  for (int i = 0; i < rows_->count(); ++i) {
    const QWidget* row = rows_->itemAt(i)->widget();
    // A layout item that is not a widget, such as a spacer, yields null.
    if (row == nullptr || row->isHidden()) continue;
    // Inset from the leading edge, as settings lists do.
    if (previous != nullptr) painter.drawLine(QPointF(16, row->y() + 0.5), QPointF(width(), row->y() + 0.5));
    previous = row;
  }
}

FormSection::FormSection(const QString& header, const QString& footer, QWidget* parent)
    : QWidget(parent), card_(new FormCard(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(6);
  if (!header.isEmpty()) {
    header_ = new QLabel(header, this);
    header_->setObjectName("formHeader");
    layout->addWidget(header_);
  }
  layout->addWidget(card_);
  if (!footer.isEmpty()) {
    footer_ = new QLabel(footer, this);
    footer_->setObjectName("formFooter");
    footer_->setWordWrap(true);
    layout->addWidget(footer_);
  }
}

void FormSection::addRow(QWidget* row) {
  card_->addRow(row);
  rows_.append(row);
  // Runs again on every add, because the longest-name match and the single-row fallback both
  // depend on all rows so far.
  describeControls();
}

void FormSection::describeControls() {
  // With no footer, descriptions already set on controls are left as they are.
  if (footer_ == nullptr) return;
  QList<QWidget*> controls;
  for (QWidget* row : std::as_const(rows_)) {
    // Each row counts itself and all of its descendants. Only those with a non-empty accessible
    // name can be described, so an empty name never matches every paragraph.
    QList<QWidget*> all = row->findChildren<QWidget*>();
    all.prepend(row);
    for (QWidget* w : std::as_const(all)) {
      if (!w->accessibleName().isEmpty()) controls.append(w);
    }
  }
  QHash<QWidget*, QString> descriptions;
  const QString footer = footer_->text();
  // Paragraphs are separated by a blank line, and empty pieces are skipped.
  for (const QString& paragraph : footer.split(QStringLiteral("\n\n"), Qt::SkipEmptyParts)) {
    QWidget* named = nullptr;
    for (QWidget* control : std::as_const(controls)) {
      const QString name = control->accessibleName();
      // The name must be followed by the end of the paragraph or by a character that is not a
      // letter or digit. "Notify" matches "Notify, then…" but not "Notifying…".
      const bool startsWithName = paragraph.startsWith(name) &&
                                  (paragraph.size() == name.size() || !paragraph.at(name.size()).isLetterOrNumber());
      // Only a strictly longer name replaces the current match, so among equal lengths the first
      // control found wins.
      if (startsWithName && (named == nullptr || name.size() > named->accessibleName().size())) named = control;
    }
    // If two paragraphs pick the same control, the later insert overwrites the earlier one.
    if (named != nullptr) descriptions.insert(named, paragraph);
  }
  // Every named control in the lone row gets the whole footer, not a single paragraph.
  if (descriptions.isEmpty() && rows_.size() == 1) {
    for (QWidget* control : std::as_const(controls)) descriptions.insert(control, footer);
  }
  // A control with no matching paragraph gets an empty string, which clears any description it had
  // before.
  for (QWidget* control : std::as_const(controls)) control->setAccessibleDescription(descriptions.value(control));
}

}  // namespace tidewatch
