#include "app/events_section.h"

#include <QBoxLayout>
#include <QLabel>
#include <QSpacerItem>

#include "app/section_rows.h"
#include "lunar/date_texts.h"
#include "lunar/month_events.h"

namespace tidewatch {

namespace {

// A short line that keeps to one line while the row has room for it and wraps
// only when it has not. A plain wrapping label asks for a fraction of its
// width and so wraps even where the whole line would fit.
class ShortLine : public TextLabel {
 public:
  ShortLine(QWidget* parent, TextStyle style) : TextLabel(parent) {
    setFont(textFont(style));
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
  }

 protected:
  QSize measurePreferred() const override {
    const QMargins margins = contentsMargins();
    // One spare pixel, so rounding never pushes the last word onto a line of its own.
    const int width = oneLineWidth() + margins.left() + margins.right() + 2 * margin() + 1;
    return {width, heightForWidth(width)};
  }
};

}  // namespace

// One event: its symbol, its description and its date, the date either
// right after the description or at the row's trailing end.
class EventRow : public QWidget {
 public:
  explicit EventRow(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("eventRow"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 2);
    // No spacing of its own: an inline date follows the description directly.
    row->setSpacing(0);
    symbol_ = new SymbolLabel(this);
    symbol_->setObjectName(QStringLiteral("eventSymbol"));
    // Both wrap, so a narrow window folds the row instead of being widened by it.
    description_ = new ShortLine(this, TextStyle::body);
    description_->setObjectName(QStringLiteral("eventDescription"));
    date_ = new ShortLine(this, TextStyle::subheadline);
    date_->setObjectName(QStringLiteral("eventDate"));
    // At least a gap between the description and a trailing date, however narrow the row.
    between_ = new QSpacerItem(kSpacing, 0, QSizePolicy::MinimumExpanding, QSizePolicy::Minimum);
    after_ = new QSpacerItem(0, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    row->addWidget(symbol_);
    row->addSpacing(kSpacing);
    row->addWidget(description_);
    row->addSpacerItem(between_);
    row->addWidget(date_);
    row->addSpacerItem(after_);
    layout_ = row;
  }

  void present(const monthEventsStruct& event, bool dateInline) {
    symbol_->setSymbol(toQString(event.image));
    setLabelText(description_, toQString(shownLabel(event)));
    const std::string date = dateStr(event.date) + ", " + timeNoSecStr(event.date);
    setLabelText(date_, toQString(dateInline ? ", " + date : date));
    if (dateInline != dateInline_) {
      dateInline_ = dateInline;
      // The free space moves behind the date when it continues the description.
      between_->changeSize(dateInline ? 0 : kSpacing, 0,
                           dateInline ? QSizePolicy::Fixed : QSizePolicy::MinimumExpanding, QSizePolicy::Minimum);
      after_->changeSize(0, 0, dateInline ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Minimum);
      layout_->invalidate();
    }
    setShown(this, true);
  }

 private:
  SymbolLabel* symbol_;
  QLabel* description_;
  QLabel* date_;
  QSpacerItem* between_;
  QSpacerItem* after_;
  QHBoxLayout* layout_;
  bool dateInline_ = false;
};

EventsSection::EventsSection(QWidget* parent) : Section(parent) {
  setObjectName(QStringLiteral("eventsSection"));
  buildLayout();
  connect(header_, &TapRow::tapped, this, [this] { emit toggleRequested(ViewFlag::dgEvents); });
}

EventsSection::~EventsSection() = default;

void EventsSection::buildLayout() {
  outer_ = new QVBoxLayout(this);
  outer_->setContentsMargins(0, 0, 0, 0);  // the column gives the side padding
  outer_->setSpacing(0);
  card_ = new Card(this);
  outer_->addWidget(card_);
  auto* column = new QVBoxLayout(card_);
  cardColumn_ = column;
  column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
  column->setSpacing(kSpacing);

  header_ = new TapRow(card_);
  header_->setObjectName(QStringLiteral("eventsHeader"));
  auto* header = new QHBoxLayout(header_);
  header->setContentsMargins(0, 0, 0, 0);
  header->setSpacing(kSpacing);
  auto* calendar = new SymbolLabel(header_);
  calendar->setSymbol(QStringLiteral("calendar"));
  title_ = new ShortLine(header_, TextStyle::headline);
  title_->setObjectName(QStringLiteral("eventsTitle"));
  title_->setContentsMargins(0, 0, 0, 2);
  arrow_ = new SymbolLabel(header_);
  arrow_->setObjectName(QStringLiteral("eventsArrow"));
  header->addWidget(calendar);
  header->addWidget(title_);
  header->addStretch(1);
  header->addWidget(arrow_);
  column->addWidget(header_);

  list_ = new QWidget(card_);
  list_->setObjectName(QStringLiteral("eventsList"));
  listRows_ = new QVBoxLayout(list_);
  listRows_->setContentsMargins(0, 0, 0, 0);
  listRows_->setSpacing(kSpacing);
  column->addWidget(list_);
  card_->hide();
}

void EventsSection::render(const ScreenState& state) {
  const std::vector<monthEventsStruct>& events = monthEvents();
  setShown(card_, !events.empty());
  // The gap above the card goes with it: an empty list takes no room.
  outer_->setContentsMargins(0, events.empty() ? 0 : kSpacing, 0, 0);
  if (events.empty()) return;

  setLabelText(title_, toQString(state.content.eventsTitle()));
  arrow_->setSymbol(imgHideShow(state.view.dgEvents));
  setAccessibleText(header_, title_->text());
  header_->setExpanded(state.view.dgEvents);
  setShown(list_, state.view.dgEvents);
  if (!state.view.dgEvents) return;

  const Qt::ScreenOrientation orientation = state.view.orientation;
  const bool landscape = orientation == Qt::LandscapeOrientation || orientation == Qt::InvertedLandscapeOrientation;
  const bool dateInline = state.isPad && landscape;
  // Rows added, shown or hidden lay the list, the card and the section out once.
  bool rowsChange = rows_.size() < events.size();
  for (std::size_t i = 0; i < rows_.size(); ++i) rowsChange |= rows_[i]->isHidden() == (i < events.size());
  const LayoutHold held({listRows_, cardColumn_, outer_}, rowsChange);
  while (rows_.size() < events.size()) {
    rows_.push_back(new EventRow(list_));
    listRows_->addWidget(rows_.back());
  }
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    if (i < events.size()) {
      rows_[i]->present(events[i], dateInline);
    } else {
      setShown(rows_[i], false);
    }
  }
}

std::vector<QWidget*> EventsSection::shownRows() const {
  std::vector<QWidget*> shown;
  for (EventRow* row : rows_) {
    if (row->isVisibleTo(this)) shown.push_back(row);
  }
  return shown;
}

}  // namespace tidewatch
