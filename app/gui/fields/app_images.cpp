#include "gui/fields/app_images.h"

#include <QPainter>
#include <QSvgRenderer>

#include <cmath>

#include "core/fields/icon_files.h"
#include "gui/theme/colors.h"
#include "gui/theme/symbols.h"

namespace brindlet {

namespace {

// The share of the icon's side cut away on each edge.
constexpr double artworkMargin = 0.09;

// An icon file as the entry names it: a raster picture, or a drawing drawn as large as the
// artwork. Its bytes are read here rather than by Qt, which would wait on a pipe.
QIcon iconOfFile(const std::string& path) {
  const std::optional<std::string> bytes = IconFiles::read(path);
  if (!bytes) return {};
  const QByteArray data(bytes->data(), static_cast<qsizetype>(bytes->size()));
  if (path.ends_with(".svg") || path.ends_with(".svgz")) {
    QSvgRenderer drawing(data);
    if (!drawing.isValid()) return {};
    drawing.setAspectRatioMode(Qt::KeepAspectRatio);
    QImage image(AppImages::artworkSide, AppImages::artworkSide, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    drawing.render(&painter);
    painter.end();
    return QIcon(QPixmap::fromImage(image));
  }
  QImage image;
  if (!image.loadFromData(data)) return {};
  return QIcon(QPixmap::fromImage(image));
}

// An app without a picture of its own: the icon theme's generic program, else our own symbol of
// an app, in the neutral grey that reads on light and dark cards alike.
QIcon genericApp() {
  const QIcon themed = QIcon::fromTheme(QStringLiteral("application-x-executable"));
  if (!themed.isNull()) return themed;
  const QColor grey = Theme::color(Theme::ThemeColor::gray, Theme::Appearance::light);
  return QIcon(Theme::symbol("app.badge", grey, AppImages::artworkSide));
}

QIcon iconNamed(const std::string& name) {
  const QIcon generic = genericApp();
  if (name.empty()) return generic;
  if (name.starts_with('/')) {
    QIcon fromFile = iconOfFile(name);
    return fromFile.isNull() ? generic : fromFile;
  }
  return QIcon::fromTheme(QString::fromStdString(name), generic);
}

}  // namespace

QIcon AppImages::icon(std::string_view id) {
  if (const auto remembered = remembered_.find(id); remembered != remembered_.end()) return remembered->second;
  const std::optional<std::string> name = catalog_.icon(id);
  if (!name) return {};
  if (const auto known = icons_.find(*name); known != icons_.end()) return known->second;
  QIcon made = iconNamed(*name);
  icons_.emplace(*name, made);
  return made;
}

void AppImages::remember(const std::string& id, const QIcon& icon) {
  remembered_.insert_or_assign(id, icon);
  artworks_.erase(id);
}

QImage AppImages::artwork(std::string_view id) {
  const std::optional<std::string> name = catalog_.icon(id);
  if (!name) return {};
  if (const auto known = artworks_.find(id); known != artworks_.end() && known->second.iconName == *name) {
    return known->second.image;
  }
  QImage image(artworkSide, artworkSide, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  const double side = artworkSide / (1 - 2 * artworkMargin);
  const int drawn = static_cast<int>(std::lround(side));
  const int offset = -(drawn - artworkSide) / 2;
  QPainter painter(&image);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  // QIcon::paint never enlarges a picture: a 48-pixel raster would be a dot in the middle.
  // An icon the theme names but can't load (a missing or broken file) draws nothing.
  QPixmap picture = icon(id).pixmap(QSize(drawn, drawn));
  if (picture.isNull()) picture = genericApp().pixmap(QSize(drawn, drawn));
  if (!picture.isNull()) {
    const QSize fitted = picture.size().scaled(drawn, drawn, Qt::KeepAspectRatio);
    const QRect target(offset + (drawn - fitted.width()) / 2, offset + (drawn - fitted.height()) / 2,
                       fitted.width(), fitted.height());
    painter.drawPixmap(target, picture);
  }
  painter.end();
  artworks_.insert_or_assign(std::string(id), Artwork{*name, image});
  return image;
}

}  // namespace brindlet
