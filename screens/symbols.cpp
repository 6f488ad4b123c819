#include "screens/symbols.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QPainter>
#include <QPalette>
#include <QSvgRenderer>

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

QIcon symbolIcon(const QString& name) {
  const QPalette palette = QApplication::palette();
  QIcon icon;
  for (int side : {16, 24, 32, 48}) {
    icon.addPixmap(symbolPixmap(name, side, palette.color(QPalette::Active, QPalette::WindowText)), QIcon::Normal);
    icon.addPixmap(symbolPixmap(name, side, palette.color(QPalette::Disabled, QPalette::WindowText)), QIcon::Disabled);
  }
  return icon;
}

}  // namespace tidewatch
