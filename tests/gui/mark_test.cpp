// The mark: its rays, the application icon's pixels, the icon set's files and the tray image.
#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "gui/mark/mark.h"
#include "gui/mark/mark_view.h"
#include "gui_application.h"
#include "support/temp_dir.h"

namespace brindlet {
namespace {

namespace fs = std::filesystem;

TEST(Mark, RaysAreEightSeparateSegmentsOnTheOddEighths) {
  const QPainterPath path = Mark::rays(QPointF(32, 32), 28, 0.5, 0.75);
  ASSERT_EQ(path.elementCount(), 16);
  for (int k = 0; k < 8; ++k) {
    const double angle = (2 * k + 1) * 22.5 * std::numbers::pi / 180;
    const auto from = path.elementAt(2 * k);
    const auto to = path.elementAt(2 * k + 1);
    EXPECT_TRUE(from.isMoveTo()) << k;
    EXPECT_TRUE(to.isLineTo()) << k;
    EXPECT_NEAR(from.x, 32 + 14 * std::cos(angle), 1e-9) << k;
    EXPECT_NEAR(from.y, 32 + 14 * std::sin(angle), 1e-9) << k;
    EXPECT_NEAR(to.x, 32 + 21 * std::cos(angle), 1e-9) << k;
    EXPECT_NEAR(to.y, 32 + 21 * std::sin(angle), 1e-9) << k;
  }
}

TEST(Mark, AppIconHasTransparentCornersTheFaceAtItsCentreAndTheTileInItsMargin) {
  for (const int pixels : {16, 1024}) {
    const auto png = Mark::appIconPNG(pixels);
    ASSERT_TRUE(png) << pixels;
    QImage image;
    ASSERT_TRUE(image.loadFromData(*png, "png")) << pixels;
    ASSERT_EQ(image.size(), QSize(pixels, pixels));
    for (const QPoint corner : {QPoint(0, 0), QPoint(pixels - 1, 0), QPoint(0, pixels - 1), QPoint(pixels - 1, pixels - 1)}) {
      EXPECT_EQ(qAlpha(image.pixel(corner)), 0) << pixels;
    }
    // The face's centre (490, 534) in the design, y upwards.
    const int centre = static_cast<int>(490 * pixels / 1024.0);
    EXPECT_EQ(image.pixel(centre, centre), Mark::faceColour) << pixels;
  }
  const auto big = Mark::appIconPNG(1024);
  QImage image = QImage::fromData(*big, "png");
  EXPECT_EQ(image.pixel(150, 512), Mark::tileColour);
  EXPECT_EQ(qAlpha(image.pixel(99, 512)), 0);
  EXPECT_FALSE(Mark::appIconPNG(0));
}

// The windows' icon, painted without encoding, is the icon files' picture at each of its sizes.
TEST(Mark, WindowIconIsTheAppIconsPictureAtEachSize) {
  testing::ensureGuiApplication();
  const QIcon icon = Mark::appIcon();
  const QList<QSize> sizes = icon.availableSizes();
  ASSERT_EQ(sizes.size(), 7);
  for (const int pixels : {16, 22, 24, 32, 48, 64, 128}) {
    ASSERT_TRUE(sizes.contains(QSize(pixels, pixels))) << pixels;
    const QImage shown = icon.pixmap(QSize(pixels, pixels), 1.0).toImage();
    const QImage file = QImage::fromData(*Mark::appIconPNG(pixels), "png").convertToFormat(shown.format());
    EXPECT_EQ(shown, file) << pixels;
  }
}

TEST(Mark, IconSetWritesTenFilesAndReplacesThem) {
  testing::TempDir home;
  const fs::path folder = home.path() / "deep" / "out.iconset";
  Mark::writeIconSet(folder);
  const std::vector<std::pair<std::string, int>> expected = {
      {"icon_16x16.png", 16},    {"icon_16x16@2x.png", 32},   {"icon_32x32.png", 32},
      {"icon_32x32@2x.png", 64}, {"icon_128x128.png", 128},   {"icon_128x128@2x.png", 256},
      {"icon_256x256.png", 256}, {"icon_256x256@2x.png", 512}, {"icon_512x512.png", 512},
      {"icon_512x512@2x.png", 1024}};
  for (const auto& [name, pixels] : expected) {
    EXPECT_EQ(QImage(QString::fromStdString((folder / name).string())).size(), QSize(pixels, pixels)) << name;
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 10);

  fs::resize_file(folder / "icon_16x16.png", 3);
  Mark::writeIconSet(folder);
  EXPECT_EQ(QImage(QString::fromStdString((folder / "icon_16x16.png").string())).size(), QSize(16, 16));
}

// The desktop's icon theme finds the application icon under the desktop entry's Icon name and
// the macro file's icon under its MIME type's icon name, at every usual size and as scalable
// pictures of the same designs, and the tray's symbolic forms under the names the tray gives.
TEST(Mark, DesktopIconsAreTheMarkUnderTheirThemeNames) {
  testing::ensureGuiApplication();
  testing::TempDir dir;
  Mark::writeDesktopIcons(dir.path() / "icons");
  const fs::path theme = dir.path() / "icons" / "hicolor";
  const auto image = [](const fs::path& file) { return QImage(QString::fromStdString(file.string())); };
  for (const int pixels : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
    const std::string side = std::to_string(pixels);
    const QImage app = image(theme / (side + "x" + side) / "apps" / "org.brindlet.Brindlet.png");
    ASSERT_EQ(app.size(), QSize(pixels, pixels)) << pixels;
    EXPECT_EQ(app, QImage::fromData(*Mark::appIconPNG(pixels), "png").convertToFormat(app.format())) << pixels;
    const QImage document = image(theme / (side + "x" + side) / "mimetypes" / "application-x-brindlet.png");
    ASSERT_EQ(document.size(), QSize(pixels, pixels)) << pixels;
    EXPECT_EQ(document, QImage::fromData(*Mark::documentIconPNG(pixels), "png").convertToFormat(document.format()))
        << pixels;
  }
  const auto drawn = [&](const fs::path& file) {
    return QIcon(QString::fromStdString(file.string())).pixmap(256, 256).toImage();
  };
  const QImage app = drawn(theme / "scalable" / "apps" / "org.brindlet.Brindlet.svg");
  ASSERT_EQ(app.size(), QSize(256, 256));
  EXPECT_EQ(qAlpha(app.pixel(0, 0)), 0);
  EXPECT_EQ(app.pixel(122, 122), Mark::faceColour);
  EXPECT_EQ(app.pixel(37, 128), Mark::tileColour);
  EXPECT_EQ(drawn(theme / "scalable" / "mimetypes" / "application-x-brindlet.svg"),
            QImage::fromData(*Mark::documentIconPNG(256), "png").convertToFormat(QImage::Format_ARGB32_Premultiplied));
  for (const char* name : {"org.brindlet.Brindlet-symbolic", "org.brindlet.Brindlet-paused-symbolic",
                           "org.brindlet.Brindlet-waiting-symbolic", "org.brindlet.Brindlet-paused-waiting-symbolic"}) {
    EXPECT_TRUE(fs::is_regular_file(theme / "symbolic" / "apps" / (std::string(name) + ".svg"))) << name;
  }
  EXPECT_EQ(Mark::symbolicIconName(true, true), "org.brindlet.Brindlet-paused-waiting-symbolic");
}

// A page with a folded corner: clear around the page and in the fold's cut, the face on it.
TEST(Mark, DocumentIconIsAPageWithTheFace) {
  const auto png = Mark::documentIconPNG(1024);
  ASSERT_TRUE(png);
  const QImage image = QImage::fromData(*png, "png");
  ASSERT_EQ(image.size(), QSize(1024, 1024));
  for (const QPoint clear : {QPoint(100, 500), QPoint(920, 500), QPoint(500, 20), QPoint(800, 90)}) {
    EXPECT_EQ(qAlpha(image.pixel(clear)), 0) << clear.x() << "," << clear.y();
  }
  EXPECT_EQ(image.pixel(500, 560), Mark::faceColour);
  EXPECT_EQ(image.pixel(260, 900), Mark::tileColour);
  EXPECT_FALSE(Mark::documentIconPNG(0));
}

// The panel colours a symbolic icon itself: one path, in the scheme's text colour, of the
// tray mark's shape in each of its forms.
TEST(Mark, SymbolicIconsAreTheTrayMarksShapeInOneColour) {
  testing::ensureGuiApplication();
  for (const bool paused : {false, true}) {
    for (const bool waiting : {false, true}) {
      const QByteArray svg = Mark::symbolicIconSVG(paused, waiting);
      EXPECT_EQ(svg.count("<path"), 1);
      EXPECT_TRUE(svg.contains("class=\"ColorScheme-Text\" fill=\"currentColor\""));
      QSvgRenderer renderer(svg);
      ASSERT_TRUE(renderer.isValid());
      QImage symbolic(72, 72, QImage::Format_ARGB32);
      symbolic.fill(Qt::transparent);
      {
        QPainter painter(&symbolic);
        renderer.render(&painter);
      }
      const QImage tray = Mark::menuBarImage(paused, waiting, Qt::black).pixmap(72, 72).toImage().convertToFormat(QImage::Format_ARGB32);
      int differing = 0;
      for (int y = 0; y < 72; ++y) {
        for (int x = 0; x < 72; ++x) differing += std::abs(qAlpha(symbolic.pixel(x, y)) - qAlpha(tray.pixel(x, y))) > 128;
      }
      EXPECT_EQ(differing, 0) << paused << waiting;
    }
  }
}

TEST(Mark, MenuBarImageDescriptionsAndShapes) {
  testing::ensureGuiApplication();
  EXPECT_EQ(Mark::menuBarDescription(false, false), "Brindlet");
  EXPECT_EQ(Mark::menuBarDescription(true, true), "Brindlet, paused, an agent is waiting for you");
  EXPECT_EQ(Mark::menuBarDescription(false, true), "Brindlet, an agent is waiting for you");

  // Drawn four times over: pixel (x, y) has its centre at ((x + 0.5) / 4, (y + 0.5) / 4) in the
  // 18-point design.
  const auto alphaAt = [](bool paused, bool waiting, QPoint point) {
    return qAlpha(Mark::menuBarImage(paused, waiting, Qt::black).pixmap(72, 72).toImage().pixel(point));
  };
  // Solid between the rays and holed along them; the paused form is a hollow ring.
  EXPECT_EQ(alphaAt(false, false, QPoint(30, 36)), 255);
  EXPECT_EQ(alphaAt(false, false, QPoint(52, 42)), 0);
  EXPECT_EQ(alphaAt(true, false, QPoint(30, 36)), 0);
  EXPECT_EQ(alphaAt(true, false, QPoint(36, 8)), 255);
  // Waiting cuts a ring around a dot in the top right corner, in either form.
  for (const bool paused : {false, true}) EXPECT_EQ(alphaAt(paused, true, QPoint(60, 12)), 255) << paused;
  EXPECT_EQ(alphaAt(false, false, QPoint(49, 22)), 255);
  EXPECT_EQ(alphaAt(false, true, QPoint(49, 22)), 0);
  // Drawn at the size asked, in the ink asked.
  const QImage drawn = Mark::menuBarImage(false, false, QColor(200, 10, 20)).pixmap(36, 36).toImage();
  EXPECT_EQ(drawn.size(), QSize(36, 36));
  EXPECT_EQ(drawn.pixel(15, 18), qRgb(200, 10, 20));
}

TEST(Mark, ViewIsRoundAndSizedByTheShorterSide) {
  testing::ensureGuiApplication();
  MarkView view(72);
  EXPECT_EQ(view.sizeHint(), QSize(72, 72));
  view.resize(144, 72);
  QImage drawn(144, 72, QImage::Format_ARGB32_Premultiplied);
  drawn.fill(Qt::transparent);
  view.render(&drawn);
  // u = 1: inside the face, the face colour; at (60, 40) the shadow; right of the shadow, nothing.
  EXPECT_EQ(drawn.pixel(32, 20), Mark::faceColour);
  EXPECT_EQ(drawn.pixel(60, 40), Mark::inkColour);
  EXPECT_EQ(qAlpha(drawn.pixel(100, 36)), 0);
}

}  // namespace
}  // namespace brindlet
