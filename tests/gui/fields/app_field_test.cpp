// The app field: its title, its menu (any app, the running apps, the list of installed apps)
// and what it writes; the apps' artwork.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>
#include <memory>

#include "app/fields/fake_apps.h"
#include "gui/fields/app_chooser.h"
#include "gui/fields/app_field.h"
#include "gui/fields/item_image.h"
#include "gui/gui_application.h"
#include "stores/file_saver.h"

namespace brindlet {
namespace {

struct AppFieldTest : ::testing::Test {
  AppFieldTest() {
    running->apps = {{"editor", "", {20}}, {"agent", "", {21}}, {"cartoons", "", {22}}};
    window.resize(300, 80);
    window.show();
  }

  AppField* field(const QString& placeholder) {
    auto* made = new AppField(images, {[this] { return bound; }, [this](const QString& id) {
                                         bound = id;
                                         ++writes;
                                       }},
                              placeholder, &window);
    made->show();
    return made;
  }
  // The menu's entries as they read, after it was filled for showing.
  static QStringList entries(AppField* field) {
    Q_EMIT field->popup()->aboutToShow();
    QStringList texts;
    for (QAction* action : field->popup()->actions()) texts << (action->text().isEmpty() ? QStringLiteral("—") : action->text());
    return texts;
  }
  static QAction* entry(AppField* field, const QString& text) {
    Q_EMIT field->popup()->aboutToShow();
    for (QAction* action : field->popup()->actions()) {
      if (action->text() == text) return action;
    }
    return nullptr;
  }

  // The editor's entry names an icon file, as installed apps' entries may.
  static std::string editorIcon() {
    static const QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("editor.png"));
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    picture.save(file);
    return file.toStdString();
  }

  bool application = (testing::ensureGuiApplication(), true);
  std::shared_ptr<testing::FakeInstalledApps> installed = std::make_shared<testing::FakeInstalledApps>(
      std::vector<InstalledApp>{{"editor", "Editor", editorIcon(), true},
                                {"agent", "Agent", "", false},
                                {"cartoons", "<b>Tom & Jerry</b>", "", true}});
  std::shared_ptr<testing::FakeRunningApps> running = std::make_shared<testing::FakeRunningApps>();
  AppCatalog catalog{installed, running};
  AppImages images{catalog};
  QString bound = QStringLiteral("editor");
  int writes = 0;
  QWidget window;
};

TEST_F(AppFieldTest, AnAnyPlaceholderOffersToEmptyTheValue) {
  AppField* any = field(QStringLiteral("Any app"));
  EXPECT_EQ(any->text(), "Editor");
  EXPECT_EQ(entries(any), (QStringList{"Any app", "—", "Running now", "<b>Tom && Jerry</b>", "Editor", "—",
                                       "Choose from Applications\u2026"}));
  entry(any, "Any app")->trigger();
  EXPECT_EQ(bound, "");
  EXPECT_EQ(writes, 1);
  EXPECT_EQ(any->text(), "Any app");
  EXPECT_TRUE(any->icon().isNull());

  for (const QString& placeholder : {QString(), QStringLiteral("Pick the app"), QStringLiteral("Company app")}) {
    AppField* other = field(placeholder);
    EXPECT_FALSE(entries(other).contains(placeholder.isEmpty() ? QStringLiteral("Choose an app") : placeholder));
    EXPECT_EQ(other->text(), placeholder.isEmpty() ? QStringLiteral("Choose an app") : placeholder);
  }
  EXPECT_TRUE(entries(field(QStringLiteral("ANYTHING"))).startsWith(QStringLiteral("ANYTHING")));
}

TEST_F(AppFieldTest, ARunningAppIsWrittenByItsIdAndShownAsWritten) {
  AppField* apps = field(QString());
  entry(apps, "<b>Tom && Jerry</b>")->trigger();
  EXPECT_EQ(bound, "cartoons");
  EXPECT_EQ(apps->accessibleName(), "<b>Tom & Jerry</b>");
  EXPECT_EQ(apps->text(), "<b>Tom && Jerry</b>");  // a tool button shows no markup; "&&" is one "&"

  bound = QStringLiteral("org.example.Gone");
  apps->refresh();
  EXPECT_EQ(apps->text(), "org.example.Gone");
  EXPECT_TRUE(apps->icon().isNull());
}

// The pull-down's arrow has room of its own after the title, a few pixels clear of it, with an
// icon or without.
TEST_F(AppFieldTest, TheMenuArrowStandsClearOfTheTitle) {
  for (const QString& shown : {QString(), QStringLiteral("editor")}) {
    bound = shown;
    AppField* apps = field(QString());
    const QRect inside = apps->rect().adjusted(3, 3, -3, -3);
    const QImage titled = apps->grab().toImage();
    apps->setFixedSize(apps->size());
    apps->setText(QString());
    apps->setIcon(QIcon());
    const QImage bare = apps->grab().toImage();
    // The arrow is what the bare button draws inside its frame; the title is what the titled one
    // draws besides.
    int arrowLeft = inside.right() + 1;
    int titleRight = inside.left() - 1;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
      const QColor ground = bare.pixelColor(inside.left(), y);
      for (int x = inside.left(); x <= inside.right(); ++x) {
        const auto apart = [](const QColor& a, const QColor& b) {
          return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) > 60;
        };
        if (apart(bare.pixelColor(x, y), ground)) arrowLeft = std::min(arrowLeft, x);
        if (apart(titled.pixelColor(x, y), bare.pixelColor(x, y))) titleRight = std::max(titleRight, x);
      }
    }
    EXPECT_LE(arrowLeft, inside.right()) << "an arrow is drawn";
    EXPECT_GT(titleRight, inside.left()) << "a title is drawn";
    EXPECT_GE(arrowLeft - titleRight, 4) << "title of " << shown.toStdString();
  }
}

TEST_F(AppFieldTest, TheInstalledAppsDialogWritesOnlyWhatIsChosen) {
  AppField* apps = field(QString());
  entry(apps, "Choose from Applications\u2026")->trigger();
  auto* chooser = apps->findChild<AppChooser*>();
  ASSERT_NE(chooser, nullptr);
  EXPECT_TRUE(chooser->isVisible());
  EXPECT_EQ(chooser->windowModality(), Qt::WindowModal);
  EXPECT_EQ(chooser->list()->count(), 2);  // the unlisted agent is left out
  EXPECT_EQ(chooser->list()->item(1)->text(), "Editor");
  chooser->reject();
  EXPECT_EQ(writes, 0);

  apps->choose();
  QTRY_VERIFY(apps->findChild<AppChooser*>() != nullptr && apps->findChild<AppChooser*>() != chooser);
  chooser = apps->findChild<AppChooser*>();
  chooser->list()->setCurrentRow(0);
  chooser->accept();
  EXPECT_EQ(bound, "cartoons");
  EXPECT_EQ(writes, 1);
}

// The application's catalogue reads on the saver's thread: what was drawn before its lists come
// follows them, and an app installed or started later is offered once its menu or list opens.
TEST_F(AppFieldTest, TheFieldTheMenuAndTheListFollowTheListsThatComeLater) {
  const auto saver = std::make_shared<FileSaver>();
  AppCatalog later(installed, running, saver);
  AppImages laterImages(later);
  auto* shown = new AppField(laterImages, {[this] { return bound; }, [this](const QString& id) { bound = id; }},
                             QString(), &window);
  shown->show();
  EXPECT_EQ(shown->text(), "editor") << "named by its id until the lists come";
  ASSERT_TRUE(QTest::qWaitFor([shown] { return shown->text() == "Editor"; }));
  EXPECT_FALSE(shown->icon().isNull());

  installed->apps.push_back({"later", "Later", "", true});
  running->apps.push_back({"later", "", {23}});
  const auto shownEntries = [shown] {
    QStringList texts;
    for (QAction* action : shown->popup()->actions()) texts << action->text();
    return texts;
  };
  shown->popup()->popup(shown->mapToGlobal(QPoint(0, shown->height())));
  EXPECT_FALSE(shownEntries().contains("Later")) << "opens with the apps last read";
  EXPECT_TRUE(QTest::qWaitFor([&] { return shownEntries().contains("Later"); }));
  shown->popup()->close();

  installed->apps.push_back({"newer", "Newer", "", true});
  shown->choose();
  auto* chooser = shown->findChild<AppChooser*>();
  ASSERT_NE(chooser, nullptr);
  chooser->list()->setCurrentRow(0);
  ASSERT_TRUE(QTest::qWaitFor([chooser] { return chooser->list()->count() == 4; }));
  EXPECT_EQ(chooser->chosen(), "cartoons") << "the selection stays";
  EXPECT_EQ(chooser->list()->item(3)->text(), "Newer");
  delete shown;
}

TEST_F(AppFieldTest, ArtworkIsASquareOfInstalledAppsKeptOnce) {
  const QImage artwork = images.artwork("editor");
  EXPECT_EQ(artwork.size(), QSize(AppImages::artworkSide, AppImages::artworkSide));
  EXPECT_EQ(images.artwork("editor").cacheKey(), artwork.cacheKey());
  EXPECT_TRUE(images.artwork("gone").isNull());
  installed->apps.push_back({"gone", "Gone", "", true});
  catalog.refresh();
  EXPECT_FALSE(images.artwork("gone").isNull());

  // A small raster icon fills the artwork as a large one does.
  QTemporaryDir folder;
  const QString small = folder.filePath(QStringLiteral("small.png"));
  QImage red(48, 48, QImage::Format_ARGB32);
  red.fill(Qt::red);
  ASSERT_TRUE(red.save(small));
  installed->apps.push_back({"small", "Small", small.toStdString(), true});
  catalog.refresh();
  const QImage enlarged = images.artwork("small");
  EXPECT_EQ(enlarged.pixelColor(8, AppImages::artworkSide / 2), QColor(Qt::red));
  EXPECT_EQ(enlarged.pixelColor(AppImages::artworkSide - 8, AppImages::artworkSide - 8), QColor(Qt::red));

  // A card's picture: the artwork chosen; a link's host is asked of the website icons, which
  // here are switched off.
  SiteIcons sites({.executor = {}, .http = nullptr, .saver = nullptr, .folder = {}, .shown = [] { return false; }});
  using Kind = ItemPicture::Source::Kind;
  EXPECT_EQ(ItemImage::of({Kind::appArtwork, "editor"}, images, &sites).cacheKey(), artwork.cacheKey());
  EXPECT_TRUE(ItemImage::of({Kind::siteIcon, "https://example.com"}, images, &sites).isNull());
  EXPECT_TRUE(ItemImage::of({}, images, &sites).isNull());
}

// An installed app whose icon can't be loaded (a file that is no picture, a name no icon theme
// has) shows the generic app symbol, never an empty picture.
TEST_F(AppFieldTest, AnAppWhoseIconCantBeLoadedShowsTheGenericSymbol) {
  QTemporaryDir folder;
  const std::string broken = folder.filePath(QStringLiteral("broken.png")).toStdString();
  std::ofstream(broken) << "not a picture";
  installed->apps = {{"broken", "Broken", broken, true}, {"unnamed", "Unnamed", "no-such-icon-in-any-theme", true}};
  catalog.refresh();
  for (const char* id : {"broken", "unnamed"}) {
    const QImage artwork = images.artwork(id);
    ASSERT_FALSE(artwork.isNull()) << id;
    int drawn = 0;
    for (int y = 0; y < artwork.height(); y += 4) {
      for (int x = 0; x < artwork.width(); x += 4) drawn += artwork.pixelColor(x, y).alpha() > 0 ? 1 : 0;
    }
    EXPECT_GT(drawn, 100) << id << ": the artwork is empty";
    EXPECT_FALSE(images.icon(id).pixmap(32, 32).isNull()) << id;
  }
}

// An entry's icon file is another program's file: a pipe or a device there is passed over as
// if the entry named none, and a drawing is drawn as large as the artwork.
TEST_F(AppFieldTest, IconFilesAreReadOnlyWhenRegularAndDrawingsFillTheArtwork) {
  QTemporaryDir folder;
  const std::string pipe = folder.filePath(QStringLiteral("pipe.png")).toStdString();
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const std::string drawing = folder.filePath(QStringLiteral("square.svg")).toStdString();
  std::ofstream(drawing) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16">)"
                         << R"(<rect width="16" height="16" fill="#ff0000"/></svg>)";
  installed->apps = {{"piped", "Piped", pipe, true}, {"device", "Device", "/dev/zero", true},
                     {"drawn", "Drawn", drawing, true}};
  catalog.refresh();
  const QString generic = QIcon::fromTheme(QStringLiteral("application-x-executable")).name();
  EXPECT_EQ(images.icon("piped").name(), generic);
  EXPECT_EQ(images.icon("device").name(), generic);
  const QImage artwork = images.artwork("drawn");
  EXPECT_EQ(artwork.pixelColor(8, AppImages::artworkSide / 2), QColor(Qt::red));
  EXPECT_EQ(artwork.pixelColor(AppImages::artworkSide - 8, AppImages::artworkSide - 8), QColor(Qt::red));
}

}  // namespace
}  // namespace brindlet
