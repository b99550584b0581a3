#include "gui/mark/mark.h"

#include <QBuffer>
#include <QIconEngine>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPathStroker>
#include <QPixmap>
#include <QPolygonF>
#include <QTransform>
#include <QSvgGenerator>

#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "base/app_info.h"

namespace brindlet::Mark {

namespace {

void fillCircle(QPainter& painter, QPointF center, double radius, QRgb colour) {
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(colour));
  painter.drawEllipse(center, radius, radius);
}

// The tray icon in its 18-point design, y growing downwards, drawn in `colour`.
void drawMenuBarMark(QPainter& painter, bool paused, bool waiting, const QColor& colour) {
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillPath(menuBarShape(paused, waiting), colour);
}

// The path's curves as fine straight segments. Qt's boolean operations on paths turn each
// curve into a few segments (a small circle into an octagon): given segments already, they keep
// them.
QPainterPath flattened(const QPainterPath& path) {
  constexpr double fineness = 64;  // the curves are flattened as if drawn this many times larger
  const QTransform larger = QTransform::fromScale(fineness, fineness);
  const QTransform back = larger.inverted();
  QPainterPath segments;
  segments.setFillRule(path.fillRule());
  for (const QPolygonF& polygon : path.toSubpathPolygons(larger)) {
    segments.addPolygon(back.map(polygon));
    segments.closeSubpath();
  }
  return segments;
}

QPainterPath circle(QPointF center, double radius) {
  QPainterPath path;
  path.addEllipse(center, radius, radius);
  return flattened(path);
}

QPainterPath stroked(const QPainterPath& path, double width) {
  QPainterPathStroker stroker;
  stroker.setWidth(width);
  stroker.setCapStyle(Qt::RoundCap);
  stroker.setJoinStyle(Qt::RoundJoin);
  stroker.setMiterLimit(1);
  return flattened(stroker.createStroke(path));
}

// Paints the tray mark at the size asked, through an image of that size.
class MenuBarImageEngine final : public QIconEngine {
 public:
  MenuBarImageEngine(bool paused, bool waiting, QColor ink) : paused_(paused), waiting_(waiting), ink_(ink) {}

  QImage draw(QSize pixels) const {
    if (pixels.isEmpty()) return {};
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.scale(pixels.width() / 18.0, pixels.height() / 18.0);
    drawMenuBarMark(painter, paused_, waiting_, ink_);
    return image;
  }

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override {
    const qreal ratio = painter->device() != nullptr ? painter->device()->devicePixelRatioF() : 1.0;
    QImage image = draw(rect.size() * ratio);
    if (image.isNull()) return;
    image.setDevicePixelRatio(ratio);
    painter->drawImage(rect, image);
  }

  // Qt's own would paint onto a pixmap it never cleared.
  QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override { return QPixmap::fromImage(draw(size)); }

  QIconEngine* clone() const override { return new MenuBarImageEngine(paused_, waiting_, ink_); }
  QString key() const override { return QStringLiteral("BrindletMark"); }
  QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
    return {QSize(16, 16), QSize(18, 18), QSize(22, 22), QSize(24, 24), QSize(32, 32), QSize(48, 48)};
  }

 private:
  bool paused_;
  bool waiting_;
  QColor ink_;
};

// The face with its shadow and rays, centred at `center` with the face's radius `radius`, in a
// design whose y grows downwards.
void paintFace(QPainter& painter, QPointF center, double radius) {
  const double unit = radius / 232;
  fillCircle(painter, center + QPointF(44, 44) * unit, 268 * unit, inkColour);
  fillCircle(painter, center, 268 * unit, inkColour);
  fillCircle(painter, center, 232 * unit, faceColour);
  painter.setPen(QPen(QColor(rayColour), 250 * unit * rayWidthFactor, Qt::SolidLine, Qt::RoundCap));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(rays(center, 250 * unit, rayInner, rayOuter));
}

// The application icon over a square of `pixels` on the painter, in a 1024-unit design.
void paintAppIcon(QPainter& painter, int pixels) {
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(pixels / 1024.0, pixels / 1024.0);
  QPainterPath tile;
  tile.addRoundedRect(QRectF(100, 100, 824, 824), 186, 186);
  painter.fillPath(tile, QColor(tileColour));
  paintFace(painter, QPointF(490, 490), 232);
}

// The macro file's icon over a square of `pixels`, in a 1024-unit design: a page with its top
// right corner folded over, the face on it.
void paintDocumentIcon(QPainter& painter, int pixels) {
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(pixels / 1024.0, pixels / 1024.0);
  constexpr double left = 196, top = 64, right = 828, bottom = 960, fold = 216;
  QPainterPath page;
  page.moveTo(left, top);
  page.lineTo(right - fold, top);
  page.lineTo(right, top + fold);
  page.lineTo(right, bottom);
  page.lineTo(left, bottom);
  page.closeSubpath();
  QPainterPath corner;
  corner.moveTo(right - fold, top);
  corner.lineTo(right - fold, top + fold);
  corner.lineTo(right, top + fold);
  corner.closeSubpath();
  QPen outline(QColor(inkColour), 28, Qt::SolidLine, Qt::SquareCap, Qt::RoundJoin);
  painter.setPen(outline);
  painter.setBrush(QColor(tileColour));
  painter.drawPath(page);
  painter.setBrush(QColor(faceColour).lighter(150));
  painter.drawPath(corner);
  paintFace(painter, QPointF(500, 560), 200);
}

using Painting = void (*)(QPainter&, int);

std::optional<QImage> imageOf(Painting paint, int pixels) {
  if (pixels <= 0) return std::nullopt;
  QImage image(pixels, pixels, QImage::Format_ARGB32);
  if (image.isNull()) return std::nullopt;
  image.fill(Qt::transparent);
  {
    QPainter painter(&image);
    if (!painter.isActive()) return std::nullopt;
    paint(painter, pixels);
  }
  return image;
}

std::optional<QByteArray> pngOf(Painting paint, int pixels) {
  const std::optional<QImage> image = imageOf(paint, pixels);
  if (!image) return std::nullopt;
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "png");
  if (!writer.write(*image)) return std::nullopt;
  return data;
}

std::optional<QByteArray> svgOf(Painting paint) {
  constexpr int side = 1024;
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator generator;
  generator.setOutputDevice(&buffer);
  generator.setSize(QSize(side, side));
  generator.setViewBox(QRect(0, 0, side, side));
  generator.setTitle(QString::fromUtf8(AppInfo::name.data(), static_cast<qsizetype>(AppInfo::name.size())));
  {
    QPainter painter(&generator);
    if (!painter.isActive()) return std::nullopt;
    paint(painter, side);
  }
  if (data.isEmpty()) return std::nullopt;
  return data;
}

}  // namespace

QPainterPath menuBarShape(bool paused, bool waiting) {
  const QPointF c(9, 9);
  QPainterPath shape;
  if (paused) {
    QPainterPath slash;
    slash.moveTo(c.x() - 6.5, c.y() - 6.5);
    slash.lineTo(c.x() + 6.5, c.y() + 6.5);
    shape = stroked(circle(c, 6.75), 1.5).united(stroked(slash, 1.5));
  } else {
    shape = circle(c, 8).subtracted(stroked(rays(c, 8, 0.36, 0.72), 1.6));
  }
  if (waiting) {
    // A clear ring around a solid dot in the top right corner.
    const QPointF dot(18 - 3, 3);
    shape = shape.subtracted(circle(dot, 4.5)).united(circle(dot, 3));
  }
  return shape;
}

QPainterPath rays(QPointF center, double radius, double inner, double outer) {
  QPainterPath path;
  for (int k = 0; k < 8; ++k) {
    const double angle = (2 * k + 1) * 22.5 * std::numbers::pi / 180;
    const QPointF direction(std::cos(angle), std::sin(angle));
    path.moveTo(center + direction * radius * inner);
    path.lineTo(center + direction * radius * outer);
  }
  return path;
}

std::optional<QByteArray> appIconPNG(int pixels) { return pngOf(paintAppIcon, pixels); }

std::optional<QByteArray> appIconSVG() { return svgOf(paintAppIcon); }

std::optional<QByteArray> documentIconPNG(int pixels) { return pngOf(paintDocumentIcon, pixels); }

std::optional<QByteArray> documentIconSVG() { return svgOf(paintDocumentIcon); }

// Painted straight into the pixmaps: encoding them would have Qt load every image format
// plugin it has (and their libraries) at the start, for a picture only a window shows.
QIcon appIcon() {
  QIcon icon;
  for (const int pixels : {16, 22, 24, 32, 48, 64, 128}) {
    if (const std::optional<QImage> image = imageOf(paintAppIcon, pixels)) icon.addPixmap(QPixmap::fromImage(*image));
  }
  return icon;
}

QString menuBarDescription(bool paused, bool waiting) {
  QString text = QString::fromUtf8(AppInfo::name.data(), static_cast<qsizetype>(AppInfo::name.size()));
  if (paused) text += QStringLiteral(", paused");
  if (waiting) text += QStringLiteral(", an agent is waiting for you");
  return text;
}

QIcon menuBarImage(bool paused, bool waiting, const QColor& ink) {
  return QIcon(new MenuBarImageEngine(paused, waiting, ink));
}

}  // namespace brindlet::Mark
