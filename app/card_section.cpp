#include "app/card_section.h"

#include <QBoxLayout>
#include <QLabel>

#include "app/section_rows.h"

namespace tidewatch {

CardSection::CardSection(const QString& name, const QString& symbol, const QString& title, QWidget* parent)
    : Section(parent), outer_(new QVBoxLayout(this)), card_(new Card(this)), rows_(new QVBoxLayout(card_)) {
  setObjectName(name);
  outer_->setContentsMargins(0, 0, 0, 0);  // the column gives the side padding
  outer_->setSpacing(0);
  outer_->addWidget(card_);
  rows_->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
  rows_->setSpacing(kSpacing);
  addHeaderRow(rows_, card_, symbol, title);
  card_->hide();
}

bool CardSection::showCard(const std::string& text) {
  // Exact: only the empty text hides the card.
  const bool shown = !text.empty();
  setShown(card_, shown);
  // The gap above the card goes with it: an absent card takes no room.
  outer_->setContentsMargins(0, shown ? kSpacing : 0, 0, 0);
  return shown;
}

QLabel* CardSection::addRow(const QString& name) {
  QLabel* label = makeLabel(card_, TextStyle::body);
  label->setObjectName(name);
  rows_->addWidget(label);
  return label;
}

}  // namespace tidewatch
