#pragma once
// A section whose whole content is one report card, laid out only while the
// section's own text is not "" (a text of blanks still shows it).

#include "app/section.h"

class QLabel;
class QVBoxLayout;

namespace tidewatch {

class Card;

class CardSection : public Section {
  Q_OBJECT
 public:
  CardSection(const QString& name, const QString& symbol, const QString& title, QWidget* parent);

  Card* card() const { return card_; }

 protected:
  // Shows or hides the card; true when it shows.
  bool showCard(const std::string& text);
  // A text row of the card: body style, verbatim, wrapped.
  QLabel* addRow(const QString& name);
  QVBoxLayout* rows() const { return rows_; }
  QVBoxLayout* outer() const { return outer_; }

 private:
  QVBoxLayout* outer_;
  Card* card_;
  QVBoxLayout* rows_;
};

}  // namespace tidewatch
