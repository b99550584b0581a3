// Every symbol file the program ships is plain vector art that Qt's SVG renderer draws: no
// embedded pictures, masks, filters or clip paths (which it draws as a filled box, or not at
// all), small enough to draw at once, and a shape in both appearances at both sizes.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QXmlStreamReader>

#include "gui/theme/colors.h"
#include "gui/theme/symbols.h"
#include "gui/gui_application.h"

namespace brindlet {
namespace {

// The largest of Adwaita's symbolic icons we ship is under 5 KB and 8 elements.
constexpr qint64 byteBudget = 8 * 1024;
constexpr int elementBudget = 24;

QStringList symbolFiles() {
  testing::ensureGuiApplication();
  // The first symbol drawn registers the compiled-in files.
  Theme::symbol("circle", Qt::black, 16);
  return QDir(QStringLiteral(":/symbols")).entryList({QStringLiteral("*.svg")}, QDir::Files);
}

// What Qt can't draw, or draws only through large temporary pictures.
std::vector<QString> refusedFeatures(const QByteArray& text) {
  std::vector<QString> found;
  QXmlStreamReader reader(text);
  int elements = 0;
  while (!reader.atEnd()) {
    if (reader.readNext() != QXmlStreamReader::StartElement) continue;
    ++elements;
    const QString name = reader.name().toString();
    for (const char* refused : {"image", "mask", "filter", "clipPath", "pattern", "foreignObject"}) {
      if (name == QLatin1String(refused)) found.push_back(QStringLiteral("<%1>").arg(name));
    }
    for (const auto& attribute : reader.attributes()) {
      const QString attributeName = attribute.name().toString();
      if (attributeName == QLatin1String("mask") || attributeName == QLatin1String("filter") ||
          attributeName == QLatin1String("clip-path")) {
        found.push_back(attributeName + QStringLiteral("="));
      }
      if (attribute.value().contains(QLatin1String("data:"))) found.push_back(QStringLiteral("a data: address"));
    }
  }
  if (reader.hasError()) found.push_back(QStringLiteral("unreadable XML: ") + reader.errorString());
  if (elements > elementBudget) found.push_back(QStringLiteral("%1 elements").arg(elements));
  if (text.size() > byteBudget) found.push_back(QStringLiteral("%1 bytes").arg(text.size()));
  return found;
}

// The share of the picture the symbol covers, drawn as the theme draws it: the shape's
// coverage in one tint.
double coverage(const QString& path, const QColor& tint, int side) {
  QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    QPainter painter(&image);
    QSvgRenderer(path).render(&painter, QRectF(0, 0, side, side));
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), tint);
  }
  int covered = 0;
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) covered += qAlpha(image.pixel(x, y)) >= 64 ? 1 : 0;
  }
  return static_cast<double>(covered) / (side * side);
}

TEST(SymbolFiles, AreSmallPlainVectorArt) {
  const QStringList files = symbolFiles();
  ASSERT_GT(files.size(), 100);
  for (const QString& file : files) {
    QFile svg(QStringLiteral(":/symbols/") + file);
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly)) << file.toStdString();
    for (const QString& refused : refusedFeatures(svg.readAll())) {
      ADD_FAILURE() << file.toStdString() << ": " << refused.toStdString();
    }
  }
}

TEST(SymbolFiles, DrawAShapeAtEitherSizeInEitherAppearance) {
  for (const QString& file : symbolFiles()) {
    const QString path = QStringLiteral(":/symbols/") + file;
    EXPECT_TRUE(QSvgRenderer(path).isValid()) << file.toStdString();
    for (const auto appearance : {Theme::Appearance::light, Theme::Appearance::dark}) {
      const QColor tint = Theme::color(Theme::Semantic::primaryText, appearance);
      for (const int side : {16, 32}) {
        const double share = coverage(path, tint, side);
        EXPECT_GT(share, 0.02) << file.toStdString() << " at " << side << " px draws next to nothing";
        EXPECT_LT(share, 0.9) << file.toStdString() << " at " << side << " px draws a filled square";
      }
    }
  }
}

}  // namespace
}  // namespace brindlet
