#pragma once
// The first section of the main screen: the moonrise and moonset rows, the
// drawn moon and the phase title.

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QRectF>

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
  // per size, tint and ratio and kept.
  void paint(QPainter& painter, const QRectF& block, qreal devicePixelRatio);

 private:
  // False while the art is not drawn yet.
  bool prepare(int pixels);

  Look look_;
  QImage standInNew_, standInFull_;
  // The tinted pictures and what they were made for.
  struct Prepared {
    int pixels = 0;
    QRgb tint = 0;
    QImage newMoon, fullMoon;
  } prepared_;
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
