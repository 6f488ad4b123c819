#pragma once
// The seventh section: the phase events of the chosen month and the next,
// under a header that folds the list; hidden while the list is empty.

#include <vector>

#include "app/section.h"

class QLabel;
class QVBoxLayout;

namespace tidewatch {

class Card;
class EventRow;
class SymbolLabel;
class TapRow;

class EventsSection : public Section {
  Q_OBJECT
 public:
  explicit EventsSection(QWidget* parent = nullptr);
  ~EventsSection() override;
  void render(const ScreenState& state) override;

  // The rows that show while the section shows, in list order.
  std::vector<QWidget*> shownRows() const;

 private:
  void buildLayout();

  QVBoxLayout* outer_;
  Card* card_;
  QVBoxLayout* cardColumn_;
  TapRow* header_;
  QLabel* title_;
  SymbolLabel* arrow_;
  QWidget* list_;
  QVBoxLayout* listRows_;
  // Kept across reports and reused; the ones past the list's end are hidden.
  std::vector<EventRow*> rows_;
};

}  // namespace tidewatch
