// The running application's editor cards and the websites' icons: a link's card shows its
// website's icon once the loader has it, and none while the setting is off.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

#include <cstdlib>
#include <optional>
#include <string>

#include "app/app_fixture.h"
#include "core/settings/general_settings.h"
#include "gui/gui_application.h"
#include "gui/kit/card_main_area.h"
#include "gui/scenes/brindlet_app.h"

namespace brindlet {
namespace {

class SiteIconCards : public testing::AppFixture {
 protected:
  static void SetUpTestSuite() { testing::ensureGuiApplication(); }

  SiteIconCards() {
    if (const char* before = std::getenv("XDG_CACHE_HOME")) cacheBefore_ = before;
    setenv("XDG_CACHE_HOME", cache.path().c_str(), 1);
  }
  ~SiteIconCards() override {
    if (cacheBefore_) {
      setenv("XDG_CACHE_HOME", cacheBefore_->c_str(), 1);
    } else {
      unsetenv("XDG_CACHE_HOME");
    }
  }

  // The picture on the card of the item, null while there is none or no such card.
  static QImage pictureOn(const Uuid& item) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      for (QWidget* card : window->findChildren<QWidget*>()) {
        if (card->property("itemID").toString() != QString::fromStdString(item.string())) continue;
        if (auto* header = card->findChild<CardMainArea*>(QStringLiteral("cardHeader"))) {
          return header->face().picture.toImage();
        }
      }
    }
    return {};
  }

  testing::TempDir cache;
  std::shared_ptr<UserDefaults> defaults = std::make_shared<UserDefaults>(support / "defaults.json");

 private:
  std::optional<std::string> cacheBefore_;
};

TEST_F(SiteIconCards, ALinksCardShowsItsWebsitesIconOnceItArrivesAndNoneWhileTheSettingIsOff) {
  // The website's icon waits in the loader's cache folder, so no request goes out.
  std::filesystem::create_directories(SiteIcons::defaultFolder());
  QImage icon(SiteIcons::side, SiteIcons::side, QImage::Format_ARGB32);
  icon.fill(Qt::red);
  ASSERT_TRUE(icon.save(QString::fromStdString((SiteIcons::defaultFolder() / "example.com.png").string())));
  defaults->set("hasOnboarded", Value(true));

  Macro macro;
  macro.name = "News";
  Step open;
  open.type = "openURL";
  open.params = {{"url", Value("https://example.com/today")}};
  macro.actions = {open};
  saveInOrder({macro});
  AppModel& app = start();
  ASSERT_TRUE(until([&] { return app.macros().size() == 1; }));
  app.editor().setSelection(SidebarItem{.kind = SidebarItem::Kind::macro, .macro = macro.id});
  // The application's one store of settings, as the application hands it over.
  const std::shared_ptr<UserDefaults> settings = app.defaults();
  BrindletApp scenes(app, settings, serviceThread());
  scenes.showEditor();
  ASSERT_TRUE(until([&] { return !pictureOn(open.id).isNull(); }));
  EXPECT_EQ(pictureOn(open.id).pixelColor(SiteIcons::side / 2, SiteIcons::side / 2), QColor(Qt::red));

  // Switched off, the open card shows none at once; back on, the icon kept in memory returns.
  settings->set(GeneralSettings::siteIconsKey, Value(false));
  EXPECT_TRUE(until([&] { return pictureOn(open.id).isNull(); }));
  settings->set(GeneralSettings::siteIconsKey, Value(true));
  EXPECT_TRUE(until([&] { return !pictureOn(open.id).isNull(); }));
}

}  // namespace
}  // namespace brindlet
