#pragma once
// The first section of the main screen: the moonrise and moonset rows, the
// drawn moon and the phase title.

#include <QColor>
#include <QFuture>
#include <QImage>
#include <QPainterPath>
#include <QRectF>
#include <QTransform>
#include <optional>

#include "app/section.h"

class QLabel;
class QPainter;

namespace tidewatch {

// The drawn moon: the unlit picture, and over it the lit picture cut to the
// lit part of the disc. Only the lit part turns (mirror, then tilt); the
// pictures stay still. Paints without a widget, so it can be timed alone.
class MoonPicture {
 public:
  struct Look {
    double imgSize = 256;  // side of the pictures and of the mask, logical pixels
    QColor tint = Qt::white;
    double percentLit = 0;  // 0 to 100
    double degrees = 0;     // turn of the lit part about the vertical axis: 0 or 180
    double tilt = 0;        // degrees, clockwise on screen
    bool operator==(const Look&) const = default;
  };

  // The side of the art in device pixels for a square of `side` logical pixels.
  static int artPixels(double side, qreal devicePixelRatio);

  const Look& look() const { return look_; }
  // False when nothing changed.
  bool setLook(const Look& look);

  // Stand-ins for our own art (tests); two null images bring ours back.
  void setArt(const QImage& newMoon, const QImage& fullMoon);

  // The pictures' square, centred in the block.
  QRectF square(const QRectF& block) const;
  // The lit part over `square`, mirrored and tilted.
  QPainterPath litMask(const QRectF& square) const;

  // Paints into `block` for a device of the given pixel ratio; nothing while
  // the art is being drawn off the thread. The tinted pictures are made once
  // per size, tint and ratio and kept; so is the picture drawn for a look.
  void paint(QPainter& painter, const QRectF& block, qreal devicePixelRatio);
  // Starts drawing the picture for `block` on a widget of the given ratio,
  // so that its paint finds it drawn.
  void prepareFor(const QRectF& block, qreal devicePixelRatio);

 private:
  // The tinted pictures and what they were made for.
  struct Prepared {
    int pixels = 0;
    QRgb tint = 0;
    QImage newMoon, fullMoon;
  };
  // The picture drawn apart and what it was drawn for.
  struct Composed {
    struct Key {
      Look look;
      int pixels = 0;   // of the art
      qreal scale = 0;  // device pixels a logical one
      QPointF offset;   // of the square's corner from the picture's first pixel, device pixels
      bool operator==(const Key&) const = default;
    } key;
    QFuture<QImage> image;
  };
  // Where a picture drawn apart goes: the device pixels it covers.
  struct Placed {
    Composed::Key key;
    QRect pixels;
  };

  static QPainterPath litMask(const Look& look, const QRectF& square);
  static void draw(QPainter& painter, const QRectF& frame, const Look& look, const Prepared& prepared);
  // The square in `block`, once the art is drawn and tinted.
  std::optional<QRectF> ready(const QRectF& block, qreal devicePixelRatio);
  // False while the art is not drawn yet.
  bool prepare(int pixels);
  // Nothing where the device does not map logical pixels onto whole ones.
  std::optional<Placed> place(const QTransform& toDevice, const QRectF& frame) const;
  // The device pixels the picture for `key` covers.
  static QSize pictureSize(const Composed::Key& key);
  void compose(const Composed::Key& key);

  Look look_;
  QImage standInNew_, standInFull_;
  Prepared prepared_;
  Composed composed_;
};

class MoonPictureSection : public Section {
  Q_OBJECT
 public:
  // Height of the picture block whatever the picture's size.
  static constexpr int kBlockHeight = 256;

  explicit MoonPictureSection(QWidget* parent = nullptr);
  void render(const ScreenState& state) override;

  // Stand-ins for our own art (tests).
  void setArt(const QImage& newMoon, const QImage& fullMoon);

 private:
  void buildLayout();

  MoonPicture picture_;
  QWidget* rows_;
  QWidget* risePair_;
  QWidget* setPair_;
  QLabel* riseHeading_;
  QLabel* setHeading_;
  QLabel* moonRise_;
  QLabel* moonSet_;
  QLabel* moonRisePosition_;
  QLabel* moonSetPosition_;
  QWidget* disc_;
  QLabel* phase_;
};

}  // namespace tidewatch
