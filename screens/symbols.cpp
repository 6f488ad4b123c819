#include "screens/symbols.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QIconEngine>
#include <QMutex>
#include <QPainter>
#include <QPalette>
#include <QPromise>
#include <QSet>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>
#include <QThreadPool>
#include <QWaitCondition>
#include <iterator>
#include <memory>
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

// The resource symbols' inks, untinted, drawn once per name and size by
// whichever thread first needs them: a worker preparing the first screen's
// symbols, or the main thread. A thread needing an ink another one is drawing
// waits for it rather than drawing it again.
struct InkStore {
  QMutex mutex;
  QWaitCondition drawn;
  QHash<QString, QImage> inks;
  QSet<QString> drawing;
  // Each file is read once: the toolbar alone asks for each of its symbols in
  // four sizes and two colours. A renderer is taken out while it draws.
  QHash<QString, QSvgRenderer*> renderers;
  int made = 0;
};

InkStore& inkStore() {
  // Never destroyed: the renderers are QObjects, and the cache outlives the application.
  static auto* store = new InkStore;
  return *store;
}

QImage svgInk(const QString& name, int pixels) {
  InkStore& store = inkStore();
  const QString key = name + QLatin1Char('|') + QString::number(pixels);
  QSvgRenderer* svg = nullptr;
  {
    const QMutexLocker lock(&store.mutex);
    for (;;) {
      if (auto found = store.inks.constFind(key); found != store.inks.constEnd()) return *found;
      if (!store.drawing.contains(key)) break;
      store.drawn.wait(&store.mutex);
    }
    store.drawing.insert(key);
    svg = store.renderers.take(name);
  }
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
  {
    const QMutexLocker lock(&store.mutex);
    store.inks.insert(key, ink);
    store.drawing.remove(key);
    ++store.made;
    // Another thread may have read the file meanwhile; one renderer is kept.
    if (store.renderers.contains(name)) {
      delete svg;
    } else {
      store.renderers.insert(name, svg);
    }
  }
  store.drawn.wakeAll();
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

constexpr int kSides[] = {16, 24, 32, 48};

// The smallest drawing that covers the area asked for, else the largest.
int sideFor(const QSize& size) {
  const qint64 asked = qint64(size.width()) * size.height();
  for (int side : kSides) {
    if (qint64(side) * side >= asked) return side;
  }
  return kSides[std::size(kSides) - 1];
}

// The symbol's icon, drawn only in the sizes it is asked for. It answers as an
// icon holding the symbol in four sizes for the normal and the disabled look
// would, a drawing of one of those sizes being made only when asked for: the
// toolbar needs one size of each symbol, the menus' until they open none.
class SymbolIconEngine : public QIconEngine {
 public:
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
  QString name_;
  QColor normal_;
  QColor disabled_;
};

}  // namespace

QFuture<void> prepareSymbols(const QList<SymbolDrawing>& drawings, qreal devicePixelRatio) {
  // Read here: the painters are the main thread's.
  QList<std::pair<QString, int>> inks;
  for (const SymbolDrawing& drawing : drawings) {
    const int pixels = qMax(1, qRound(drawing.side * devicePixelRatio));
    for (const QString& name : drawing.names) {
      if (painters().contains(name) || !QFile::exists(resourcePath(name))) continue;
      inks.append({name, drawing.icons ? sideFor(QSize(pixels, pixels)) : pixels});
    }
  }
  auto promise = std::make_shared<QPromise<void>>();
  QFuture<void> done = promise->future();
  promise->start();
  QThreadPool::globalInstance()->start([inks, promise] {
    for (const auto& [name, pixels] : inks) svgInk(name, pixels);
    promise->finish();
  });
  return done;
}

int symbolInksDrawn() {
  InkStore& store = inkStore();
  const QMutexLocker lock(&store.mutex);
  return store.made;
}

void forgetSymbolDrawings() {
  drawnPixmaps().clear();
  InkStore& store = inkStore();
  const QMutexLocker lock(&store.mutex);
  // Inks being drawn stay: their threads wait for them.
  store.inks.clear();
}

QIcon symbolIcon(const QString& name) {
  const QPalette palette = QApplication::palette();
  return QIcon(new SymbolIconEngine(name, palette.color(QPalette::Active, QPalette::WindowText),
                                    palette.color(QPalette::Disabled, QPalette::WindowText)));
}

}  // namespace tidewatch
