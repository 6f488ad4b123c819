#include "app/moon_picture.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPromise>
#include <QThreadPool>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <memory>

#include "app/device_pixels.h"
#include "app/moon_art.h"
#include "app/moon_shape.h"
#include "app/section_rows.h"
#include "app/text_label.h"
#include "screens/accessibility.h"
#include "screens/text_style.h"

namespace tidewatch {

namespace {

// The picture block: as wide as the column, exactly the block height.
class MoonBlock : public QWidget {
 public:
  MoonBlock(MoonPicture& picture, QWidget* parent) : QWidget(parent), picture_(picture) {
    setFixedHeight(MoonPictureSection::kBlockHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(&moonArtDrawn(), &MoonArtDrawn::drawn, this, qOverload<>(&QWidget::update));
  }
  QSize sizeHint() const override { return {MoonPictureSection::kBlockHeight, MoonPictureSection::kBlockHeight}; }
  // The moon is drawn whole at its own size, so the column, and with it the
  // window, is never narrower than it.
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    picture_.paint(painter, rect(), devicePixelRatioF());
  }

 private:
  MoonPicture& picture_;
};

QLabel* footnoteLabel(const QString& name, bool bold, QWidget* parent) {
  auto* label = new TextLabel(parent);
  label->setObjectName(name);
  QFont font = textFont(TextStyle::footnote);
  font.setBold(bold);
  label->setFont(font);
  return label;
}

QString text(const std::string& s) { return QString::fromStdString(s); }

// "Rise 3:59 PM, 49.6° NE": a heading with its time and direction, leaving out what is empty.
QString pairText(const QString& heading, const std::string& time, const std::string& direction) {
  QString said = heading;
  if (!time.empty()) said += ' ' + text(time);
  if (!direction.empty()) said += (time.empty() ? " " : ", ") + text(direction);
  return said;
}

}  // namespace

int MoonPicture::artPixels(double side, qreal devicePixelRatio) {
  return std::max(1, static_cast<int>(std::lround(side * devicePixelRatio)));
}

bool MoonPicture::setLook(const Look& look) {
  if (look == look_) return false;
  look_ = look;
  return true;
}

void MoonPicture::setArt(const QImage& newMoon, const QImage& fullMoon) {
  standInNew_ = newMoon;
  standInFull_ = fullMoon;
  prepared_ = {};
  composed_ = {};
}

QRectF MoonPicture::square(const QRectF& block) const {
  const double side = look_.imgSize;
  return {block.center().x() - side / 2, block.center().y() - side / 2, side, side};
}

QPainterPath MoonPicture::litMask(const QRectF& square) const { return litMask(look_, square); }

QPainterPath MoonPicture::litMask(const Look& look, const QRectF& square) {
  const QPainterPath lit = drawMoon{look.percentLit / 100}.path(QRectF(QPointF(0, 0), square.size()));
  // Read from the last step to the first: centre on the origin, mirror about
  // the vertical axis, tilt (the mirrored shape is the one tilted), put back.
  QTransform turn;
  turn.translate(square.center().x(), square.center().y());
  turn.rotate(look.tilt);
  turn.rotate(look.degrees, Qt::YAxis);
  turn.translate(-square.width() / 2, -square.height() / 2);
  return turn.map(lit);
}

bool MoonPicture::prepare(int pixels) {
  const QRgb tint = look_.tint.rgb();
  if (prepared_.pixels == pixels && prepared_.tint == tint && !prepared_.newMoon.isNull()) return true;
  const auto source = [pixels](const QImage& standIn, MoonArt art) -> std::optional<QImage> {
    if (standIn.isNull()) return moonArtIfDrawn(art, pixels);
    return standIn.scaled(pixels, pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  };
  const std::optional<QImage> newMoon = source(standInNew_, MoonArt::newMoon);
  const std::optional<QImage> fullMoon = source(standInFull_, MoonArt::fullMoon);
  if (!newMoon || !fullMoon) return false;
  prepared_.pixels = pixels;
  prepared_.tint = tint;
  prepared_.newMoon = multiplyColor(*newMoon, look_.tint);
  prepared_.fullMoon = multiplyColor(*fullMoon, look_.tint);
  return true;
}

void MoonPicture::paint(QPainter& painter, const QRectF& block, qreal devicePixelRatio) {
  const std::optional<QRectF> frame = ready(block, devicePixelRatio);
  if (!frame) return;
  const QTransform toDevice = painter.deviceTransform();
  const std::optional<Placed> placed = place(toDevice, *frame);
  if (!placed) {
    draw(painter, *frame, look_, prepared_);
    return;
  }
  if (!(composed_.key == placed->key) || !composed_.image.isValid()) compose(placed->key);
  // Copied pixel for pixel: the target maps onto the picture's own pixels.
  painter.drawImage(toDevice.inverted().mapRect(QRectF(placed->pixels)), composed_.image.result());
}

void MoonPicture::prepareFor(const QRectF& block, qreal devicePixelRatio) {
  const std::optional<QRectF> frame = ready(block, devicePixelRatio);
  if (!frame) return;
  // A widget lies on whole device pixels: only the ratio places the picture.
  const std::optional<Placed> placed = place(QTransform::fromScale(devicePixelRatio, devicePixelRatio), *frame);
  if (placed && !(composed_.key == placed->key)) compose(placed->key);
}

std::optional<QRectF> MoonPicture::ready(const QRectF& block, qreal devicePixelRatio) {
  if (!(look_.imgSize > 0) || !std::isfinite(look_.imgSize)) return std::nullopt;
  // The art is drawn for the whole block and scaled down to the day's size:
  // the size changes with the distance every day, the art should not be redrawn.
  const double side = std::max<double>(look_.imgSize, MoonPictureSection::kBlockHeight);
  // Until the art is drawn the block stays empty; it is painted again then.
  if (!prepare(artPixels(side, devicePixelRatio))) return std::nullopt;
  return square(block);
}

std::optional<MoonPicture::Placed> MoonPicture::place(const QTransform& toDevice, const QRectF& frame) const {
  // Only where logical pixels lie on whole device pixels (no turn, no shear,
  // one scale both ways, a whole-pixel offset) can a picture drawn apart be copied in place.
  if (!mapsOntoWholePixels(toDevice)) return std::nullopt;
  // Scaled apart from the offset, so that a widget's offset changes nothing of the picture.
  const QRectF scaled(frame.x() * toDevice.m11(), frame.y() * toDevice.m22(), frame.width() * toDevice.m11(),
                      frame.height() * toDevice.m22());
  if (scaled.isEmpty()) return std::nullopt;
  const QPoint topLeft(static_cast<int>(std::floor(scaled.left())), static_cast<int>(std::floor(scaled.top())));
  const QPoint offset(static_cast<int>(std::round(toDevice.dx())), static_cast<int>(std::round(toDevice.dy())));
  const Composed::Key key{look_, prepared_.pixels, toDevice.m11(), scaled.topLeft() - QPointF(topLeft)};
  return Placed{key, QRect(topLeft + offset, pictureSize(key))};
}

QSize MoonPicture::pictureSize(const Composed::Key& key) {
  const double side = key.look.imgSize * key.scale;
  return {static_cast<int>(std::ceil(key.offset.x() + side)), static_cast<int>(std::ceil(key.offset.y() + side))};
}

void MoonPicture::compose(const Composed::Key& key) {
  // Qt 6.4 hands every fill of more than about 96 rows made on the UI thread
  // to its thread pool and waits for it, a few times for the moon; drawn on a
  // pool thread, the same fills stay in line there and the UI thread at most
  // waits once, for the finished picture.
  auto promise = std::make_shared<QPromise<QImage>>();
  composed_ = {key, promise->future()};
  promise->start();
  QThreadPool* pool = QThreadPool::globalInstance();
  // A reserved thread starts at once, ahead of any queued work.
  pool->reserveThread();
  pool->startOnReservedThread([promise, key, prepared = prepared_] {
    QImage image(pictureSize(key), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // The square as it lies on the device pixels the picture covers.
    painter.translate(key.offset);
    painter.scale(key.scale, key.scale);
    draw(painter, QRectF(0, 0, key.look.imgSize, key.look.imgSize), key.look, prepared);
    painter.end();
    promise->addResult(image);
    promise->finish();
  });
}

void MoonPicture::draw(QPainter& painter, const QRectF& frame, const Look& look, const Prepared& prepared) {
  const double scale = look.imgSize / prepared.pixels;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(frame, prepared.newMoon);
  const QPainterPath mask = litMask(look, frame);
  if (!mask.isEmpty()) {
    // The lit picture as a brush lying exactly on the square, so filling the
    // mask cuts it with an antialiased terminator.
    QBrush lit(prepared.fullMoon);
    lit.setTransform(QTransform::fromTranslate(frame.x(), frame.y()).scale(scale, scale));
    painter.setPen(Qt::NoPen);
    painter.setBrush(lit);
    painter.drawPath(mask);
  }
  painter.restore();
}

MoonPictureSection::MoonPictureSection(QWidget* parent)
    : Section(parent),
      rows_(new QWidget(this)),
      risePair_(new QWidget(rows_)),
      setPair_(new QWidget(rows_)),
      riseHeading_(footnoteLabel("riseHeading", true, risePair_)),
      setHeading_(footnoteLabel("setHeading", true, setPair_)),
      moonRise_(footnoteLabel("moonRise", false, risePair_)),
      moonSet_(footnoteLabel("moonSet", false, setPair_)),
      moonRisePosition_(footnoteLabel("moonRisePosition", false, risePair_)),
      moonSetPosition_(footnoteLabel("moonSetPosition", false, setPair_)),
      disc_(new MoonBlock(picture_, this)),
      phase_(new TextLabel(this)) {
  setObjectName("moonPictureSection");
  buildLayout();
}

void MoonPictureSection::buildLayout() {
  rows_->setObjectName("riseSetRows");
  riseHeading_->setText("Rise");
  setHeading_->setText("Set");
  // Drawn as three rows of two texts, held as two columns: a screen reader
  // reads the rise and the set each as one text, not row by row.
  auto* columns = new QHBoxLayout(rows_);
  auto* rise = new QVBoxLayout(risePair_);
  auto* set = new QVBoxLayout(setPair_);
  columns->setContentsMargins(0, 0, 0, 0);
  rise->setContentsMargins(0, 0, 0, 0);
  set->setContentsMargins(0, 0, 0, 0);
  for (QLabel* label : {riseHeading_, moonRise_, moonRisePosition_}) rise->addWidget(label);
  for (QLabel* label : {setHeading_, moonSet_, moonSetPosition_}) {
    // A set on another day reads on two lines, each flush right like the rest.
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    set->addWidget(label, 0, Qt::AlignRight);
  }
  risePair_->setObjectName("risePair");
  setPair_->setObjectName("setPair");
  for (QWidget* pair : {risePair_, setPair_}) readAsOne(*pair, QAccessible::StaticText);
  columns->addWidget(risePair_, 0, Qt::AlignTop);
  columns->addStretch();
  columns->addWidget(setPair_, 0, Qt::AlignTop);

  disc_->setObjectName("moonPicture");
  readAsOne(*disc_, QAccessible::Graphic);
  phase_->setObjectName("phaseTitle");
  phase_->setFont(textFont(TextStyle::title));
  phase_->setAlignment(Qt::AlignHCenter);
  phase_->setContentsMargins(0, 0, 0, 3);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(rows_);
  column->addWidget(disc_);
  column->addWidget(phase_);
  rows_->hide();
}

void MoonPictureSection::render(const ScreenState& state) {
  const ContentView& content = state.content;
  const MoonReport& report = content.report;
  rows_->setVisible(content.haveLocation);
  moonRise_->setText(text(report.strMoonRise));
  moonSet_->setText(text(report.strMoonSet));
  moonRisePosition_->setText(text(report.strMoonRisePosition));
  moonSetPosition_->setText(text(report.strMoonSetPosition));
  setAccessibleText(risePair_, pairText("Rise", report.strMoonRise, report.strMoonRisePosition));
  setAccessibleText(setPair_, pairText("Set", report.strMoonSet, report.strMoonSetPosition));

  // Depicted, the unmirrored shape (lit on the left, 270 degrees clockwise
  // from up) turns to face report.moonAngle; else the mirror alone.
  const bool depicted = content.userSettings.depictAngle();
  if (picture_.setLook({report.imgSize, tintColor(report.moonColor), report.percentLit,
                        depicted ? 0 : state.view.degrees, depicted ? report.moonAngle + 90 : 0})) {
    disc_->update();
  }
  // Drawn while the report is laid out, ready when the block is painted.
  if (disc_->isVisible()) picture_.prepareFor(disc_->rect(), disc_->devicePixelRatioF());
  phase_->setText(text(report.strPhase));
  // The drawn moon reads as its phase and how much of it is lit.
  QStringList said;
  for (const std::string& part : {report.strPhase, report.strPercentLit}) {
    if (const QString trimmed = text(part).trimmed(); !trimmed.isEmpty()) said << trimmed;
  }
  setAccessibleText(disc_, said.join(". "));
}

void MoonPictureSection::setArt(const QImage& newMoon, const QImage& fullMoon) {
  picture_.setArt(newMoon, fullMoon);
  disc_->update();
}

}  // namespace tidewatch
