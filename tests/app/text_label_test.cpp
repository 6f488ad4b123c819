#include "app/text_label.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QVBoxLayout>
#include <QWidget>
#include <functional>
#include <string>

#include "screens/text_style.h"
#include "settings/theme.h"

namespace tidewatch {
namespace {

// The report's kinds of text: a short line, a paragraph, hard line breaks, a
// colour emoji, a tab, a long word, a break at the end, nothing, paragraphs.
const char* const kTexts[] = {
    "Last: Wed 27 Dec 2023 - 24 days ago",
    ("The sun and the moon are on opposite sides of the Earth, so the side of the moon facing the Earth is "
     "fully lit."),
    "Moonrise: 3:59:21 PM GMT\nMoonset: 8:20:39 AM GMT\n\nSunrise: 7:49:21 AM GMT",
    "It took 3 days, 3 hours and 49 minutes for Apollo 11 to get to the moon, about 6.9 miles per second. 🚀",
    "Rise\tSet",
    "Supercalifragilisticexpialidocious moon",
    "  Waxing crescent,\r\n18% lit   ",
    "Sunset: 4:01 PM\n",
    "",
    // Paragraphs, one of them empty, with the emoji inside and at the ends.
    "At 100mph you'd arrive on Tue 01 Apr 2025 at 21:00.\n\n🚀 It took 3 days 🚀\n\nabout 6.9 miles per second. 🚀",
};

struct LabelSetup {
  const char* name;
  std::function<void(QLabel&)> apply;
};

// How the report's labels are set up: wrapping or not, aligned, with margins,
// in other fonts and colours.
const LabelSetup kSetups[] = {
    {"paragraph", [](QLabel& l) { l.setWordWrap(true); }},
    {"one line", [](QLabel&) {}},
    {"centred paragraph with a gap below",
     [](QLabel& l) {
       l.setWordWrap(true);
       l.setAlignment(Qt::AlignHCenter | Qt::AlignTop);
       l.setContentsMargins(0, 0, 0, 8);
     }},
    {"right-aligned line with margins",
     [](QLabel& l) {
       l.setAlignment(Qt::AlignRight);
       l.setContentsMargins(3, 1, 5, 2);
     }},
    {"right-aligned paragraph with margins",
     [](QLabel& l) {
       l.setWordWrap(true);
       l.setAlignment(Qt::AlignRight);
       l.setContentsMargins(3, 1, 5, 2);
     }},
    {"paragraph in a larger style",
     [](QLabel& l) {
       l.setWordWrap(true);
       l.setFont(textFont(TextStyle::title2));
     }},
    {"bottom-aligned paragraph in a bold larger style",
     [](QLabel& l) {
       l.setWordWrap(true);
       l.setAlignment(Qt::AlignLeft | Qt::AlignBottom);
       QFont font = textFont(TextStyle::title2);
       font.setBold(true);
       l.setFont(font);
     }},
    {"paragraph with a minimum width",
     [](QLabel& l) {
       l.setWordWrap(true);
       l.setMinimumWidth(150);
     }},
    {"paragraph with a margin in another colour",
     [](QLabel& l) {
       l.setWordWrap(true);
       l.setMargin(4);
       QPalette palette = l.palette();
       palette.setColor(QPalette::WindowText, QColor(200, 40, 40));
       l.setPalette(palette);
     }},
};

// A QLabel and a TextLabel set up alike answer alike, for every text, at once
// and again after the text changed.
TEST(TextLabel, AnswersAsQLabelDoes) {
  for (const LabelSetup& setup : kSetups) {
    SCOPED_TRACE(setup.name);
    QLabel plain;
    TextLabel label;
    // Never given a text: QLabel counts it as holding none.
    EXPECT_EQ(label.minimumSizeHint(), plain.minimumSizeHint());
    for (QLabel* l : {&plain, static_cast<QLabel*>(&label)}) {
      l->setFont(textFont(TextStyle::body));
      l->setTextFormat(Qt::PlainText);
      setup.apply(*l);
    }
    for (const char* text : kTexts) {
      SCOPED_TRACE(text);
      for (QLabel* l : {&plain, static_cast<QLabel*>(&label)}) l->setText(QString::fromUtf8(text));
      EXPECT_EQ(label.minimumSizeHint(), plain.minimumSizeHint());
      if (!label.wordWrap()) {
        EXPECT_EQ(label.sizeHint(), plain.sizeHint());
      }
      for (int width : {0, 60, 200, 343, 384, 671}) {
        EXPECT_EQ(label.heightForWidth(width), plain.heightForWidth(width)) << width;
        EXPECT_EQ(label.heightForWidth(width), plain.heightForWidth(width)) << width << ", asked again";
      }
    }
  }
}

// A TextLabel paints the pixels a QLabel set up alike paints, in both themes,
// for every text: at its own height for the width, and squeezed to half of
// it, where the lines that do not fit are clipped.
TEST(TextLabel, PaintsAsQLabelDoes) {
  for (const platform::ColorScheme scheme : {platform::ColorScheme::light, platform::ColorScheme::dark}) {
    QApplication::setPalette(paletteFor(scheme));
    for (const LabelSetup& setup : kSetups) {
      SCOPED_TRACE(setup.name);
      for (const char* text : kTexts) {
        SCOPED_TRACE(text);
        QLabel plain;
        TextLabel label;
        for (QLabel* l : {&plain, static_cast<QLabel*>(&label)}) {
          l->setFont(textFont(TextStyle::body));
          l->setTextFormat(Qt::PlainText);
          setup.apply(*l);
          l->setText(QString::fromUtf8(text));
        }
        for (const int width : {60, 200, 384}) {
          const int height = plain.wordWrap() ? plain.heightForWidth(width) : plain.sizeHint().height();
          for (const int shown : {height, height / 2}) {
            SCOPED_TRACE(::testing::Message() << width << " x " << shown);
            plain.resize(width, shown);
            label.resize(width, shown);
            EXPECT_EQ(label.grab().toImage(), plain.grab().toImage());
          }
        }
      }
    }
  }
  QApplication::setPalette(QPalette());
}

// What a wrapping label wishes for is its minimum: the column gives it its
// width, and its height follows from that width.
TEST(TextLabel, AWrappingLabelWishesForItsMinimumAndFollowsItsColumn) {
  QWidget column;
  auto* layout = new QVBoxLayout(&column);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* label = new TextLabel(&column);
  label->setWordWrap(true);
  label->setText(QString::fromUtf8(kTexts[1]));
  layout->addWidget(label);
  EXPECT_EQ(label->sizeHint(), label->minimumSizeHint());
  for (int width : {420, 260, 420}) {
    SCOPED_TRACE(width);
    column.resize(width, 400);
    column.show();
    layout->activate();
    EXPECT_EQ(label->width(), width);
    EXPECT_GE(label->height(), label->heightForWidth(width));
  }
  // A new text is measured anew.
  const int before = label->heightForWidth(260);
  label->setText(QString::fromUtf8(kTexts[1]) + " " + QString::fromUtf8(kTexts[1]));
  EXPECT_GT(label->heightForWidth(260), before);
  label->setFont(textFont(TextStyle::title));
  EXPECT_GT(label->heightForWidth(260), before);
}

// Texts that keep some of their paragraphs, moved, and then a new font: at
// each step the label measures and paints as a QLabel given the same.
TEST(TextLabel, AnswersAndPaintsAsQLabelDoesWhileItsParagraphsChange) {
  const char* const apollo = "It took 3 days for Apollo 11, about 6.9 miles per second. 🚀";
  struct Step {
    std::string text;
    TextStyle style;
  };
  const Step steps[] = {
      {std::string("At 60mph you would arrive there Mon 09 Jun 2025.\n\n") + apollo, TextStyle::body},
      {std::string("At 60mph you would arrive there Tue 10 Jun 2025 at 03:00.\n\n") + apollo, TextStyle::body},
      {std::string(apollo) + "\n\nAt 60mph\n", TextStyle::body},
      {std::string(apollo) + "\n\nAt 60mph\n", TextStyle::title},
      {std::string("At 60mph\n\n") + apollo + "\n" + apollo, TextStyle::title},
  };
  QLabel plain;
  TextLabel label;
  for (QLabel* l : {&plain, static_cast<QLabel*>(&label)}) {
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
  }
  for (const Step& step : steps) {
    SCOPED_TRACE(step.text);
    for (QLabel* l : {&plain, static_cast<QLabel*>(&label)}) {
      l->setFont(textFont(step.style));
      l->setText(QString::fromStdString(step.text));
    }
    EXPECT_EQ(label.minimumSizeHint(), plain.minimumSizeHint());
    for (const int width : {0, 150, 384}) {
      EXPECT_EQ(label.heightForWidth(width), plain.heightForWidth(width)) << width;
    }
    const int height = plain.heightForWidth(384);
    plain.resize(384, height);
    label.resize(384, height);
    EXPECT_EQ(label.grab().toImage(), plain.grab().toImage());
  }
}

}  // namespace
}  // namespace tidewatch
