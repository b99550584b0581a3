#include "gui/mark/mark.h"

#include <QBuffer>
#include <QIconEngine>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPathStroker>
#include <QPixmap>
#include <QSvgGenerator>

#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <system_error>

#include "base/app_info.h"
#include "base/atomic_file.h"
#include "base/brindlet_error.h"

namespace brindlet::Mark {

namespace {

void fillCircle(QPainter& painter, QPointF center, double radius, QRgb colour) {
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(colour));
  painter.drawEllipse(center, radius, radius);
}

// The tray icon in its 18-point design, y growing downwards, drawn in `colour`.
void drawMenuBarMark(QPainter& painter, bool paused, bool waiting, const QColor& colour) {
  const QPointF c(9, 9);
  painter.setRenderHint(QPainter::Antialiasing);
  if (paused) {
    QPen pen(colour, 1.5, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(c, 6.75, 6.75);
    painter.drawLine(QPointF(c.x() - 6.5, c.y() - 6.5), QPointF(c.x() + 6.5, c.y() + 6.5));
  } else {
    QPainterPathStroker stroker;
    stroker.setWidth(1.6);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    stroker.setMiterLimit(1);
    QPainterPath face;
    face.addEllipse(c, 8, 8);
    face.addPath(stroker.createStroke(rays(c, 8, 0.36, 0.72)));
    face.setFillRule(Qt::OddEvenFill);
    painter.fillPath(face, colour);
  }
  if (waiting) {
    // A transparent ring around a solid dot in the top right corner.
    const QPointF dot(18 - 3, 3);
    painter.setPen(Qt::NoPen);
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.setBrush(Qt::black);
    painter.drawEllipse(dot, 4.5, 4.5);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setBrush(colour);
    painter.drawEllipse(dot, 3, 3);
  }
}

// Paints the tray mark at the size asked. The clear ring needs a picture of its own, so the
// mark is drawn into an image first and the image onto the painter.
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

// The application icon over a square of `pixels` on the painter: a 1024-unit design with its
// origin at the bottom left, y growing upwards.
void paintAppIcon(QPainter& painter, int pixels) {
  painter.setRenderHint(QPainter::Antialiasing);
  painter.translate(0, pixels);
  painter.scale(pixels / 1024.0, -pixels / 1024.0);
  QPainterPath tile;
  tile.addRoundedRect(QRectF(100, 100, 824, 824), 186, 186);
  painter.fillPath(tile, QColor(tileColour));
  fillCircle(painter, QPointF(534, 490), 268, inkColour);
  fillCircle(painter, QPointF(490, 534), 268, inkColour);
  fillCircle(painter, QPointF(490, 534), 232, faceColour);
  painter.setPen(QPen(QColor(rayColour), 250 * rayWidthFactor, Qt::SolidLine, Qt::RoundCap));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(rays(QPointF(490, 534), 250, rayInner, rayOuter));
}

std::string iconFileName(int size, int scale) {
  const std::string side = std::to_string(size);
  return "icon_" + side + "x" + side + (scale == 2 ? "@2x" : "") + ".png";
}

void makeFolder(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    throw BrindletError::message("the folder \u201C" + folder.string() + "\u201D couldn't be made (" +
                                 error.message() + ").");
  }
}

void saveIcon(const std::filesystem::path& folder, const std::string& name, const std::optional<QByteArray>& data) {
  if (!data) throw BrindletError::message("an unknown error occurred while writing the file.");
  try {
    AtomicFile::write(folder / name, std::string_view(data->constData(), static_cast<std::size_t>(data->size())));
  } catch (const BrindletError& failure) {
    throw BrindletError::message("\u201C" + name + "\u201D couldn't be saved in \u201C" + folder.string() + "\u201D (" +
                                 failure.what() + ").");
  }
}

}  // namespace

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

std::optional<QByteArray> appIconPNG(int pixels) {
  if (pixels <= 0) return std::nullopt;
  QImage image(pixels, pixels, QImage::Format_ARGB32);
  if (image.isNull()) return std::nullopt;
  image.fill(Qt::transparent);
  {
    QPainter painter(&image);
    if (!painter.isActive()) return std::nullopt;
    paintAppIcon(painter, pixels);
  }
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "png");
  if (!writer.write(image)) return std::nullopt;
  return data;
}

std::optional<QByteArray> appIconSVG() {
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
    paintAppIcon(painter, side);
  }
  if (data.isEmpty()) return std::nullopt;
  return data;
}

QIcon appIcon() {
  QIcon icon;
  for (const int pixels : {16, 22, 24, 32, 48, 64, 128}) {
    if (const std::optional<QByteArray> png = appIconPNG(pixels)) icon.addPixmap(QPixmap::fromImage(QImage::fromData(*png, "png")));
  }
  return icon;
}

void writeIconSet(const std::filesystem::path& folder) {
  makeFolder(folder);
  for (const int size : {16, 32, 128, 256, 512}) {
    for (const int scale : {1, 2}) saveIcon(folder, iconFileName(size, scale), appIconPNG(size * scale));
  }
}

void writeDesktopIcons(const std::filesystem::path& iconsFolder) {
  const std::filesystem::path theme = iconsFolder / "hicolor";
  const std::string name(AppInfo::bundleID);
  for (const int pixels : desktopIconSizes) {
    const std::string side = std::to_string(pixels);
    const std::filesystem::path folder = theme / (side + "x" + side) / "apps";
    makeFolder(folder);
    saveIcon(folder, name + ".png", appIconPNG(pixels));
  }
  const std::filesystem::path scalable = theme / "scalable" / "apps";
  makeFolder(scalable);
  saveIcon(scalable, name + ".svg", appIconSVG());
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
