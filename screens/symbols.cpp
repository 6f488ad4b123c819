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
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF square(0, 0, pixels, pixels);
    if (auto custom = painters().constFind(name); custom != painters().constEnd()) {
      (*custom)(painter, square, tint);
    } else if (QFile::exists(resourcePath(name))) {
      QSvgRenderer svg(resourcePath(name));
      if (svg.isValid()) {
        svg.render(&painter, square);
        // Ink keeps its coverage, takes the tint.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(square, tint);
      }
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
