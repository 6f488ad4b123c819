#pragma once
// Named monochrome symbols ("chevron.backward", "calendar", "moonphase.full.moon"),
// drawn in one colour. Most are our own SVGs in the resources (":/symbols/NAME.svg");
// a name can instead be given a painter in code (the moon phases are drawn).

#include <QColor>
#include <QFuture>
#include <QIcon>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <functional>

class QPainter;
class QRectF;

namespace tidewatch {

// Paints a symbol into a square in the given colour.
using SymbolPainter = std::function<void(QPainter&, const QRectF&, const QColor&)>;

// Makes `name` drawn by `painter` instead of a resource file.
void registerSymbol(const QString& name, SymbolPainter painter);

// Whether the name has a painter or a resource.
bool hasSymbol(const QString& name);

// The symbol in a square of `side` logical pixels, tinted; transparent where it
// has no ink, and fully transparent for an unknown name. Cached per name, side,
// colour and pixel ratio.
QPixmap symbolPixmap(const QString& name, int side, const QColor& tint, qreal devicePixelRatio = 1.0);

// Symbols a screen shows: as symbolPixmap draws them in a square of `side`
// logical pixels, or as symbolIcon's icons draw them for an icon of that size.
struct SymbolDrawing {
  QStringList names;
  int side = 0;
  bool icons = false;
};

// Draws the resource symbols of `drawings` at `devicePixelRatio` on a worker
// thread, so that a screen being made finds the symbols it shows first drawn.
// A symbol asked for while it is being drawn waits for that drawing. The
// future ends when all are drawn.
QFuture<void> prepareSymbols(const QList<SymbolDrawing>& drawings, qreal devicePixelRatio);

// How many resource symbols were drawn so far, each name and size once.
int symbolInksDrawn();
// Drops the drawings made so far; symbols are drawn again when asked for.
void forgetSymbolDrawings();

// An icon of the symbol tinted with the application palette's text colour
// (and its disabled colour for the disabled state).
QIcon symbolIcon(const QString& name);

}  // namespace tidewatch
