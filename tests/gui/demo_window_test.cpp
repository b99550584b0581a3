// The demo's two apps: their names and the folder's pictures, shaped as app icons.
#include <gtest/gtest.h>

#include <QImage>

#include <memory>

#include "app/fields/fake_apps.h"
#include "gui/fields/app_images.h"
#include "gui/gui_application.h"
#include "gui/snapshot/demo_window.h"
#include "support/temp_dir.h"

namespace brindlet {
namespace {

QImage filled(QSize size, QColor colour, QImage::Format format = QImage::Format_ARGB32) {
  // QImage's constructor leaves the pixels uninitialised, so the picture must be filled before
  // anything reads it.
  QImage picture(size, format);
  picture.fill(colour);
  return picture;
}

TEST(DemoIcons, AShapedPictureStaysAndASquareOneGetsAMarginAndRoundCorners) {
  testing::ensureGuiApplication();
  // One opaque pixel on a transparent ground counts as shaped. The equality check also covers
  // size, so 64 by 64 must not become 256 by 256.
  QImage shaped = filled({64, 64}, Qt::transparent);
  shaped.setPixelColor(32, 32, Qt::red);
  EXPECT_EQ(Demo::asAppIcon(shaped), shaped);

  // One side is below 256 and one above, so scaling is tried both ways. Format_RGB32 has no alpha
  // channel, yet its icon needs transparent margins.
  for (const QImage& square : {filled({40, 40}, Qt::blue, QImage::Format_RGB32), filled({300, 300}, Qt::blue)}) {
    const QImage icon = Demo::asAppIcon(square);
    ASSERT_EQ(icon.size(), QSize(256, 256));
    EXPECT_EQ(icon.pixelColor(128, 128), QColor(Qt::blue)) << "the picture fills the middle";
    // A tenth of 256 is 25.6, so x = 12 lies in the margin, while x = 30 is about 4 pixels inside
    // the picture: cut at the corner, filled halfway down.
    EXPECT_EQ(icon.pixelColor(12, 128).alpha(), 0) << "a margin of a tenth on each side";
    EXPECT_EQ(icon.pixelColor(30, 30).alpha(), 0) << "the corner is rounded away";
    EXPECT_EQ(icon.pixelColor(30, 128), QColor(Qt::blue)) << "the side isn't";
  }
}

TEST(DemoIcons, TheAppsAreNamedAndShownWithTheFoldersPicturesWhereThereAreAny) {
  testing::ensureGuiApplication();
  testing::TempDir icons;
  const Demo::App& slack = Demo::apps()[0];
  const Demo::App& figma = Demo::apps()[1];
  // Only the first app gets a file, named by its id, so the second shows what happens without one.
  ASSERT_TRUE(filled({128, 128}, Qt::green).save(QString::fromStdString((icons / (slack.id + ".png")).string())));
  AppCatalog catalog(std::make_shared<testing::FakeInstalledApps>(), std::make_shared<testing::FakeRunningApps>());
  AppImages images(catalog);
  Demo::rememberApps(icons.path(), images);

  EXPECT_EQ(catalog.name(slack.id), "Slack");
  EXPECT_EQ(catalog.name(figma.id), "Figma") << "named without a picture";
  const QImage shown = images.icon(slack.id).pixmap(256, 256).toImage();
  EXPECT_EQ(shown.pixelColor(128, 128), QColor(Qt::green));
  // The saved picture was opaque here, so transparency proves the margin was added.
  EXPECT_EQ(shown.pixelColor(5, 5).alpha(), 0) << "reshaped as an app icon";
  EXPECT_FALSE(images.artwork(slack.id).isNull());
  EXPECT_TRUE(images.icon(figma.id).isNull()) << "no picture, and not installed";
}

}  // namespace
}  // namespace brindlet
