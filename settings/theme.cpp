/*
 * Builds a light and a dark palette from fixed colours and applies one to the running application
 * according to the theme preference. Without a preference it asks the desktop scheme callback, and
 * failing that it leaves the platform palette in place. overrideDisplayMode reads the preference,
 * picks the scheme, sets the palette on the widget or GUI application, and records in applied_
 * which scheme is now in effect.
 */
#include "settings/theme.h"

#include <QApplication>
#include <QColor>
#include <QGuiApplication>
#include <utility>

#include "settings/user_settings.h"

namespace tidewatch {
namespace {

struct Colours {
  QColor window, text, base, alternateBase, button, highlight, highlightedText, link, mid, dark, light, disabledText;
};

// One set of colours fills every role. Tooltips reuse base and text, visited links are 20 percent
// darker, and Midlight is 10 percent lighter than the button. The three text roles get the
// disabled colour in the disabled group.
QPalette makePalette(const Colours& c) {
  QPalette p;
  p.setColor(QPalette::Window, c.window);
  p.setColor(QPalette::WindowText, c.text);
  p.setColor(QPalette::Base, c.base);
  p.setColor(QPalette::AlternateBase, c.alternateBase);
  p.setColor(QPalette::ToolTipBase, c.base);
  p.setColor(QPalette::ToolTipText, c.text);
  p.setColor(QPalette::PlaceholderText, c.disabledText);
  p.setColor(QPalette::Text, c.text);
  p.setColor(QPalette::Button, c.button);
  p.setColor(QPalette::ButtonText, c.text);
  p.setColor(QPalette::BrightText, Qt::red);
  p.setColor(QPalette::Highlight, c.highlight);
  p.setColor(QPalette::HighlightedText, c.highlightedText);
  p.setColor(QPalette::Link, c.link);
  p.setColor(QPalette::LinkVisited, c.link.darker(120));
  p.setColor(QPalette::Light, c.light);
  p.setColor(QPalette::Midlight, c.button.lighter(110));
  p.setColor(QPalette::Mid, c.mid);
  p.setColor(QPalette::Dark, c.dark);
  p.setColor(QPalette::Shadow, Qt::black);
  for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    p.setColor(QPalette::Disabled, role, c.disabledText);
  }
  return p;
}

}  // namespace

// Theme 2 is dark and 1 is light; 0 or any other number gives no choice, leaving the decision to
// the desktop.
std::optional<platform::ColorScheme> styleForTheme(qint64 theme) {
  if (theme == 2) return platform::ColorScheme::dark;
  if (theme == 1) return platform::ColorScheme::light;
  return std::nullopt;
}

QPalette paletteFor(platform::ColorScheme scheme) {
  if (scheme == platform::ColorScheme::dark) {
    return makePalette({QColor(0x1e, 0x20, 0x26), QColor(0xe8, 0xe8, 0xec), QColor(0x16, 0x17, 0x1c),
                        QColor(0x26, 0x28, 0x30), QColor(0x2c, 0x2f, 0x38), QColor(0x4a, 0x6f, 0xb5), Qt::white,
                        QColor(0x8a, 0xb4, 0xf8), QColor(0x3a, 0x3d, 0x47), QColor(0x10, 0x11, 0x14),
                        QColor(0x4a, 0x4d, 0x58), QColor(0x7a, 0x7c, 0x84)});
  }
  return makePalette({QColor(0xf3, 0xf3, 0xf5), QColor(0x1a, 0x1a, 0x1e), Qt::white, QColor(0xf7, 0xf7, 0xf9),
                      QColor(0xe6, 0xe6, 0xea), QColor(0x2f, 0x6f, 0xd6), Qt::white, QColor(0x1f, 0x5f, 0xc4),
                      QColor(0xb8, 0xb8, 0xbf), QColor(0x9a, 0x9a, 0xa2), Qt::white, QColor(0x9a, 0x9a, 0xa0)});
}

Utilities::Utilities(DesktopScheme desktopScheme) : desktopScheme_(std::move(desktopScheme)) {}

void Utilities::overrideDisplayMode() {
  // Without a GUI application, as in a console tool, there is no palette to set, and applied_
  // keeps its earlier value.
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return;
  std::optional<platform::ColorScheme> scheme = styleForTheme(UserSettings::shared().theme());
  // The desktop callback is asked only when the preference gives no scheme, and it may itself
  // return nothing.
  if (!scheme && desktopScheme_) scheme = desktopScheme_();
  // An empty palette resolves nothing, which hands the palette back to the platform theme.
  const QPalette palette = scheme ? paletteFor(*scheme) : QPalette();
  // The widget-level setter is used whenever a QApplication exists, so widgets also receive the
  // palette.
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) {
    QApplication::setPalette(palette);
  } else {
    QGuiApplication::setPalette(palette);
  }
  // With no scheme, the effective palette is read back and its window lightness decides: below 128
  // on the 0 to 255 scale counts as dark, so a window of lightness 30 gives dark.
  const bool darkWindow = QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
  applied_ = scheme ? *scheme : (darkWindow ? platform::ColorScheme::dark : platform::ColorScheme::light);
}

}  // namespace tidewatch
