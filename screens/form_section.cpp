#include "screens/form_section.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "screens/accessibility.h"

namespace tidewatch {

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
  const QWidget* previous = nullptr;
  for (int i = 0; i < rows_->count(); ++i) {
    const QWidget* row = rows_->itemAt(i)->widget();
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
  // The footer tells what the rows above it are for.
  if (footer_ != nullptr) describeControls(*row, footer_->text());
}

}  // namespace tidewatch
