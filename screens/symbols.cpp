#include "screens/symbols.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPalette>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>
#include <iterator>
#include <utility>

namespace tidewatch {

namespace {

QHash<QString, SymbolPainter>& painters() {
  static QHash<QString, SymbolPainter> table;
  return table;
}

QString resourcePath(const QString& name) { return QStringLiteral(":/symbols/%1.svg").arg(name); }

QHash<QString, QPixmap>& drawnPixmaps() {
  static QHash<QString, QPixmap> cache;
  return cache;
}

// A resource's ink in a square of `pixels`, untinted. Each file is read once
// and drawn once per size: the toolbar alone asks for each of its symbols in
// four sizes and two colours.
QImage svgInk(const QString& name, int pixels) {
  // Never destroyed: a renderer is a QObject, and the cache outlives the application.
  static auto* renderers = new QHash<QString, QSvgRenderer*>;
  static QHash<QString, QImage> inks;
  const QString key = name + QLatin1Char('|') + QString::number(pixels);
  if (auto found = inks.constFind(key); found != inks.constEnd()) return *found;
  QSvgRenderer*& svg = (*renderers)[name];
  if (svg == nullptr) svg = new QSvgRenderer(resourcePath(name));
  QImage ink(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
  ink.fill(Qt::transparent);
  if (svg->isValid()) {
    QPainter painter(&ink);
    painter.setRenderHint(QPainter::Antialiasing);
    svg->render(&painter, QRectF(0, 0, pixels, pixels));
  } else {
    ink = QImage();
  }
  inks.insert(key, ink);
  return ink;
}

}  // namespace

void registerSymbol(const QString& name, SymbolPainter painter) {
  painters().insert(name, std::move(painter));
  // A drawing made before the painter came (blank) must not be served again.
  drawnPixmaps().clear();
}

bool hasSymbol(const QString& name) { return painters().contains(name) || QFile::exists(resourcePath(name)); }

QPixmap symbolPixmap(const QString& name, int side, const QColor& tint, qreal devicePixelRatio) {
  auto& cache = drawnPixmaps();
  const QString key = QStringLiteral("%1|%2|%3|%4").arg(name).arg(side).arg(tint.rgba()).arg(devicePixelRatio);
  if (auto found = cache.constFind(key); found != cache.constEnd()) return *found;

  const int pixels = qMax(1, qRound(side * devicePixelRatio));
  QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  const QRectF square(0, 0, pixels, pixels);
  if (auto custom = painters().constFind(name); custom != painters().constEnd()) {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    (*custom)(painter, square, tint);
  } else if (QFile::exists(resourcePath(name))) {
    const QImage ink = svgInk(name, pixels);
    if (!ink.isNull()) {
      image = ink.copy();
      // Ink keeps its coverage, takes the tint.
      QPainter painter(&image);
      painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
      painter.fillRect(square, tint);
    }
  }
  QPixmap pixmap = QPixmap::fromImage(image);
  pixmap.setDevicePixelRatio(devicePixelRatio);
  cache.insert(key, pixmap);
  return pixmap;
}

namespace {

// The symbol's icon, drawn only in the sizes it is asked for. It answers as an
// icon holding the symbol in four sizes for the normal and the disabled look
// would, a drawing of one of those sizes being made only when asked for: the
// toolbar needs one size of each symbol, the menus' until they open none.
class SymbolIconEngine : public QIconEngine {
 public:
  static constexpr int kSides[] = {16, 24, 32, 48};

  SymbolIconEngine(QString name, QColor normal, QColor disabled)
      : name_(std::move(name)), normal_(normal), disabled_(disabled) {}

  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
    const int side = sideFor(size);
    QPixmap pm = symbolPixmap(name_, side, mode == QIcon::Disabled ? disabled_ : normal_);
    const QSize actual = actualSize(size, mode, QIcon::Off);
    if (pm.size() != actual) pm = pm.scaled(actual, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The active and selected looks are made from the normal one by the style.
    if (mode == QIcon::Active || mode == QIcon::Selected) {
      QStyleOption option;
      option.palette = QApplication::palette();
      const QPixmap generated = QApplication::style()->generatedIconPixmap(mode, pm, &option);
      if (!generated.isNull()) pm = generated;
    }
    return pm;
  }

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    painter->drawPixmap(rect, pixmap(rect.size() * painter->device()->devicePixelRatio(), mode, state));
  }

  QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
    QSize actual(sideFor(size), sideFor(size));
    if (actual.width() > size.width() || actual.height() > size.height()) actual.scale(size, Qt::KeepAspectRatio);
    return actual;
  }

  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    if (state != QIcon::Off || (mode != QIcon::Normal && mode != QIcon::Disabled)) return {};
    QList<QSize> sizes;
    for (int side : kSides) sizes << QSize(side, side);
    return sizes;
  }

  QIconEngine* clone() const override { return new SymbolIconEngine(name_, normal_, disabled_); }
  QString key() const override { return QStringLiteral("SymbolIconEngine"); }

 private:
  // The smallest drawing that covers the area asked for, else the largest.
  static int sideFor(const QSize& size) {
    const qint64 asked = qint64(size.width()) * size.height();
    for (int side : kSides) {
      if (qint64(side) * side >= asked) return side;
    }
    return kSides[std::size(kSides) - 1];
  }

  QString name_;
  QColor normal_;
  QColor disabled_;
};

}  // namespace

QIcon symbolIcon(const QString& name) {
  const QPalette palette = QApplication::palette();
  return QIcon(new SymbolIconEngine(name, palette.color(QPalette::Active, QPalette::WindowText),
                                    palette.color(QPalette::Disabled, QPalette::WindowText)));
}

}  // namespace tidewatch
