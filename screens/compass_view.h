#pragma once
// A compass: a fixed pointer above a dial of twelve markers that turns with
// the magnetic heading, every text on the dial kept upright. Ready for a
// screen to present; nothing opens it yet.

#include <QWidget>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class QPainter;

namespace tidewatch {

class CompassHeading;

struct Marker {
  explicit Marker(double degrees, std::string label = "") : degrees(degrees), label(std::move(label)) {}

  double degrees;     // bearing, clockwise from north
  std::string label;  // "N", "E", "S", "W" or ""

  // The bearing rounded to whole degrees: "0", "30" ... "330".
  std::string degreeText() const;
  // Every 30 degrees from north, the four cardinal ones labelled.
  static std::vector<Marker> markers();

  bool operator==(const Marker&) const = default;
};

// One marker on the dial: degree text, tick and label, from the outside in.
struct CompassMarkerView {
  Marker marker;
  double compassDegress;  // the dial's turn

  // Turns the texts back so that, with the dial and the marker's own turn, they stand upright.
  double textAngle() const { return -compassDegress - marker.degrees; }
  double capsuleWidth() const;
  double capsuleHeight() const;
  QColor capsuleColor() const;

  // Draws the marker with the painter's origin at the dial's centre, already turned by the dial.
  void paint(QPainter& painter, const QFont& degreeFont, const QFont& labelFont, const QColor& text) const;
  // The tick's centre below the dial's centre before any turn (negative: above it).
  double tickOffset(const QFont& degreeFont, const QFont& labelFont) const;
};

class CompassView : public QWidget {
  Q_OBJECT
 public:
  // On a heading source of its own.
  explicit CompassView(QWidget* parent = nullptr);
  // On a heading source that outlives it.
  explicit CompassView(CompassHeading& compassHeading, QWidget* parent = nullptr);
  ~CompassView() override;

  QSize sizeHint() const override;
  // The square the dial turns in, in this widget's coordinates.
  QRectF dialRect() const;
  // Where a marker's tick stands now, in this widget's coordinates.
  QPointF tickCentre(const Marker& marker) const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // Where the pointer's top stands.
  double stackTop() const;
  QFont degreeFont() const;
  QFont labelFont() const;

  std::unique_ptr<CompassHeading> own_;
  CompassHeading& compassHeading_;
};

}  // namespace tidewatch

template <>
struct std::hash<tidewatch::Marker> {
  std::size_t operator()(const tidewatch::Marker& marker) const noexcept;
};
