// The Plugins page over the built-in manifests and one from the Plugins folder, and the
// Permissions page and banner over the macros' needs.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include "app/app_fixture.h"
#include "base/atomic_file.h"
#include "gui/editor/permission_banner.h"
#include "gui/settings/accounts_page.h"
#include "gui/settings/permissions_page.h"
#include "gui/settings/plugin_card.h"
#include "gui/settings/plugin_origin_line.h"
#include "gui/settings/plugins_page.h"
#include "gui/kit/symbol_label.h"
#include "gui/settings/settings_panel.h"
#include "gui/gui_application.h"
#include "gui/shown_text.h"
#include "gui/theme/colors.h"

namespace brindlet {
namespace {

namespace fs = std::filesystem;

// Drives the real plugins, permissions and accounts pages over an app model and checks what their
// widgets say. The constructor only stores a hook that puts a plugin host and a permissions
// service into the application's services, so a test first writes manifests or macros, then calls
// start(), then builds the page. A manifest written or removed after that needs
// plugins().reload(). Results arrive through the event loop, so tests poll with until() and find
// widgets by object name, flushing deferred deletions before they count widgets or look a replaced
// one up again.
class IntegrationPagesTest : public testing::AppFixture {
 protected:
  // Widgets need an application object first; GoogleTest calls this once, before the first test of
  // the suite.
  static void SetUpTestSuite() { testing::ensureGuiApplication(); }

  IntegrationPagesTest() {
    // Captures this, so bus and support are read when the hook is called, not here in the
    // constructor.
    moreServices = [this](ApplicationServices& services, const ApplicationCallbacks& callbacks,
                          asio::any_io_executor executor) {
      // Two folders feed the host: the test's own Plugins folder, which may be missing, and the
      // manifests in the source tree. The first test counts on two built-in ones: 3 installed with
      // deploy.json, 2 once it is removed.
      services.plugins = PluginHost::create(
          executor, bus,
          PluginHost::Places{.directory = support / "Plugins",
                             .builtInDirectory = fs::path(BRINDLET_FIXTURES) / "../../app/builtin-plugins"},
          {.onChange = callbacks.pluginsChanged, .onEvent = callbacks.pluginEvent});
      // A desktop without settings to open.
      services.permissions = std::make_shared<Permissions>(PermissionPorts{});
    };
  }

  // Home is a temporary directory and the defaults are a file under the support folder, so the
  // tools are pointed at the test's own places. Each call makes a new runner and a new
  // UserDefaults over that same file.
  AgentTools tools() {
    return AgentTools{.home = home.path(),
                      .executable = [] { return std::string("/usr/bin/brindlet"); },
                      .runner = std::make_shared<ProcessRunner>(),
                      .work = serviceThread(),
                      .defaults = std::make_shared<UserDefaults>(support / "defaults.json")};
  }

  // Returns the first card whose accessible name equals the given one, or null while there is
  // none, which lets until() wait for it. The cast is unchecked, so it relies on the object name
  // "plugin-card" being given to PluginCard widgets alone.
  static PluginCard* cardNamed(const QWidget& page, const QString& name) {
    for (QWidget* card : page.findChildren<QWidget*>(QStringLiteral("plugin-card"))) {
      if (card->accessibleName() == name) return static_cast<PluginCard*>(card);
    }
    return nullptr;
  }

  // The line is dereferenced without a check, so the card must already have its "plugin-origin"
  // child.
  static QString origin(const PluginCard& card) { return card.findChild<PluginOriginLine*>("plugin-origin")->words(); }

  // The cards left once removed ones are deleted.
  static int gone(const QWidget& page) {
    // A widget passed to deleteLater() stays among its parent's children until its DeferredDelete
    // event is delivered. Sending those events here keeps a removed card from being counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return static_cast<int>(page.findChildren<QWidget*>(QStringLiteral("plugin-card")).size());
  }

  // GoogleTest builds a new fixture object for each test, so no test sees another's home.
  testing::TempDir home;
};

TEST_F(IntegrationPagesTest, ThePluginsPageListsBuiltInAndFilePluginsAndRemovesAfterAsking) {
  fs::create_directories(support / "Plugins");
  // Written before start() so that the first load finds it. One event with one output and one
  // action give the counts and the token checked below.
  AtomicFile::write(support / "Plugins/deploy.json",
                    R"({"id":"deploy","name":"Deploy","events":[{"key":"done","outputs":[{"key":"server"}]}],)"
                    R"("actions":[{"key":"ship","command":["/bin/true"]}]})");
  AppModel& app = start();
  PluginsPage page(app, tools());
  // The plugins load in the background, so the count is waited for; on a timeout the message
  // carries the first manifest problem, if there is one.
  ASSERT_TRUE(until([&] { return app.plugins().installed().size() == 3; })) << app.plugins().installed().size() << " plugins; problems: "
                                                                 << (app.plugins().problems().empty() ? "" : app.plugins().problems()[0]);
  ASSERT_EQ(page.findChildren<QWidget*>(QStringLiteral("plugin-card")).size(), 3);

  PluginCard* claude = cardNamed(page, "Claude Code");
  ASSERT_NE(claude, nullptr);
  EXPECT_EQ(origin(*claude), "Built in");
  EXPECT_NE(claude->findChild<QWidget*>("agent-setup-claude-code"), nullptr);

  PluginCard* deploy = cardNamed(page, "Deploy");
  ASSERT_NE(deploy, nullptr);
  EXPECT_EQ(deploy->findChild<QWidget*>("agent-setup-codex"), nullptr);
  // The summary counts the manifest's entries: the event "done" is the one trigger and "ship" the
  // one action.
  EXPECT_EQ(deploy->findChild<QLabel*>("plugin-summary")->text(), "1 trigger \u00b7 1 action");
  // The origin line may settle after the card appears, so it is polled. "Runs commands" comes from
  // the action's command.
  EXPECT_TRUE(until([&] {
    return origin(*deploy) == "Runs commands \u00b7 Installed from a file";
  }));
  // The page is never shown in this test, so isVisible() would be false for every child.
  // isVisibleTo() asks whether the contents would show if the card did.
  EXPECT_FALSE(deploy->findChild<QWidget*>("plugin-contents")->isVisibleTo(deploy));
  deploy->toggle();
  EXPECT_TRUE(deploy->findChild<QWidget*>("plugin-contents")->isVisibleTo(deploy));
  QStringList texts;
  for (QLabel* label : deploy->findChildren<QLabel*>()) texts << label->text();
  EXPECT_TRUE(texts.contains("TRIGGERS"));
  // An event's output key becomes a token under "trigger", so "server" is listed as
  // {{trigger.server}}.
  EXPECT_TRUE(texts.contains("{{trigger.server}}"));

  // The click returns without waiting for an answer, so the question is then looked for as a child
  // of the page.
  deploy->findChild<QPushButton*>("remove-plugin")->click();
  QMessageBox* confirm = nullptr;
  ASSERT_TRUE(until([&] { return (confirm = page.findChild<QMessageBox*>()) != nullptr; }));
  EXPECT_EQ(confirm->text(), "Remove \u201cDeploy\u201d?");
  EXPECT_EQ(testing::informativeText(*confirm), "If its app is running it will reappear the next time the app starts.");
  confirm->findChild<QPushButton*>("remove-confirmed")->click();
  // Removal is checked in three places: the installed list, the page's cards and the manifest on
  // disk.
  EXPECT_TRUE(until([&] { return app.plugins().installed().size() == 2; }));
  EXPECT_TRUE(until([&] { return gone(page) == 2; }));
  EXPECT_FALSE(fs::exists(support / "Plugins/deploy.json"));
}

TEST_F(IntegrationPagesTest, OnlyTheBuiltInAgentPluginKeepsItsSetupRowAcrossReloads) {
  AppModel& app = start();
  PluginsPage page(app, tools());
  ASSERT_TRUE(until([&] { return cardNamed(page, "Codex") != nullptr; }));
  PluginCard* codex = cardNamed(page, "Codex");
  EXPECT_NE(codex->findChild<QWidget*>("agent-setup-codex"), nullptr);
  // Reads through the card pointer taken above, so the rest of the test depends on a reload
  // updating that card in place instead of replacing it.
  const auto originOfCodex = [&] { return origin(*codex); };
  const auto setupRow = [&] {
    // Without this flush a setup row that was already dropped could still be found, and the null
    // check after the override would fail.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return codex->findChild<QWidget*>("agent-setup-codex");
  };

  // A manifest in the Plugins folder with the same id takes the built-in one's place.
  fs::create_directories(support / "Plugins");
  AtomicFile::write(support / "Plugins/codex.json",
                    R"({"id":"codex","name":"Codex","actions":[{"key":"ship","command":["/bin/true"]}]})");
  // The file appeared after start(), so the host is told to read the folders again.
  app.plugins().reload();
  ASSERT_TRUE(until([&] { return originOfCodex().endsWith("Installed from a file"); })) << originOfCodex().toStdString();
  // Same pointer: the override changed the existing card's content, not the card itself.
  EXPECT_EQ(cardNamed(page, "Codex"), codex);
  EXPECT_EQ(setupRow(), nullptr);

  fs::remove(support / "Plugins/codex.json");
  app.plugins().reload();
  // With the file gone the built-in manifest is in force again, and the setup row has to come back
  // with it.
  ASSERT_TRUE(until([&] { return originOfCodex() == "Built in"; }));
  ASSERT_NE(setupRow(), nullptr);
  EXPECT_TRUE(until([&] { return setupRow()->isVisibleTo(codex); }));
  // Exactly one row, so going to the override and back has not stacked a second one on the card.
  EXPECT_EQ(codex->findChildren<QWidget*>(QStringLiteral("agent-setup-codex")).size(), 1);
}

TEST_F(IntegrationPagesTest, ACardsHeaderIsOneButtonThatOpensAndClosesIt) {
  fs::create_directories(support / "Plugins");
  AtomicFile::write(support / "Plugins/deploy.json",
                    R"({"id":"deploy","name":"Deploy","actions":[{"key":"ship","command":["/bin/true"]}]})");
  AppModel& app = start();
  PluginsPage page(app, tools());
  ASSERT_TRUE(until([&] { return cardNamed(page, "Deploy") != nullptr; }));
  PluginCard* deploy = cardNamed(page, "Deploy");
  // The accessible name checked below contains the origin line, so its final words have to be
  // there first.
  ASSERT_TRUE(until([&] { return origin(*deploy).startsWith("Runs commands"); }));
  QAccessibleInterface* header = QAccessible::queryAccessibleInterface(deploy->findChild<QWidget*>("plugin-header"));
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->role(), QAccessible::Button);
  EXPECT_EQ(header->childCount(), 0);  // the picture and the lines are not elements of their own
  EXPECT_EQ(header->text(QAccessible::Name), "Deploy, Runs commands \u00b7 Installed from a file, 1 action");
  EXPECT_EQ(header->text(QAccessible::Value), "collapsed");
  EXPECT_TRUE(header->state().collapsed);
  ASSERT_NE(header->actionInterface(), nullptr);
  // Toggle and press are separate accessibility actions with the same effect here: the first opens
  // the closed card, the second closes it again.
  header->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
  EXPECT_TRUE(deploy->isOpen());
  EXPECT_EQ(header->text(QAccessible::Value), "expanded");
  EXPECT_TRUE(header->state().expanded);
  header->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_FALSE(deploy->isOpen());
}

TEST_F(IntegrationPagesTest, WhetherAPluginsAppRunsIsAskedEachTimeThePageShows) {
  fs::create_directories(support / "Plugins");
  AtomicFile::write(support / "Plugins/player.json",
                    R"({"id":"player","name":"Player","bundleID":"org.example.Player","events":[{"key":"played"}]})");
  AppModel& app = start();
  PluginsPage page(app, tools());
  // This test really shows the page, because hiding and showing it again is what makes the card
  // ask about the app.
  page.show();
  ASSERT_TRUE(until([&] { return cardNamed(page, "Player") != nullptr; }));
  PluginCard* player = cardNamed(page, "Player");
  const auto* state = player->findChild<QLabel*>("plugin-running-state");
  const auto* dot = player->findChild<QWidget*>("plugin-running-dot");
  ASSERT_TRUE(until([&] { return origin(*player) == "Not running \u00b7 Installed from a file"; }));
  // Taken while the app is not running, to prove at the end that the green is a change of colour.
  const QColor secondary = state->palette().color(QPalette::WindowText);
  EXPECT_TRUE(dot->isVisibleTo(player));

  // The app starts while the page is away; the card sees it when the page shows again.
  page.hide();
  // Gives the plugin's bundleID an owner on the test's bus, which is how the app counts as
  // running.
  bus->setOwner("org.example.Player", true);
  page.show();
  ASSERT_TRUE(until([&] { return origin(*player) == "Running \u00b7 Installed from a file"; }));
  // The expected green is looked up for the card's own appearance, so the check holds in light and
  // dark.
  const QColor green = Theme::color(Theme::ThemeColor::green, Theme::appearanceOf(*player));
  EXPECT_EQ(state->palette().color(QPalette::WindowText), green);
  EXPECT_EQ(dot->palette().color(QPalette::WindowText), green);
  EXPECT_NE(secondary, green);
}

TEST_F(IntegrationPagesTest, ACardShowsTheArtworkOfTheFirstOfItsAppsThatHasOne) {
  fs::create_directories(support / "Plugins");
  AtomicFile::write(support / "Plugins/deploy.json",
                    R"({"id":"deploy","name":"Deploy","iconApps":["org.example.Gone","org.example.Deploy"],)"
                    R"("events":[{"key":"done"}]})");
  QImage deployArtwork(256, 256, QImage::Format_ARGB32);
  deployArtwork.fill(Qt::red);
  std::vector<std::string> asked;
  AppModel& app = start();
  // The third argument stands in for the artwork lookup. It records each id asked for and answers
  // with a null image for all but org.example.Deploy, so the card has to go on to its second app.
  PluginsPage page(app, tools(), [&](std::string_view id) {
    asked.emplace_back(id);
    return id == "org.example.Deploy" ? deployArtwork : QImage();
  });
  ASSERT_TRUE(until([&] { return cardNamed(page, "Deploy") != nullptr && cardNamed(page, "Codex") != nullptr; }));
  PluginCard* deploy = cardNamed(page, "Deploy");
  const auto* picture = deploy->findChild<QLabel*>("plugin-artwork");
  EXPECT_TRUE(picture->isVisibleTo(deploy));
  // Samples one pixel inside the scaled picture; the source is solid red, so scaling leaves its
  // colour alone.
  EXPECT_EQ(picture->pixmap().toImage().pixelColor(18, 18), QColor(Qt::red));
  // The very first lookup was for the app listed first, which shows the list is tried in order.
  EXPECT_EQ(asked.front(), "org.example.Gone");
  // A plugin without apps keeps its badge.
  PluginCard* codex = cardNamed(page, "Codex");
  EXPECT_FALSE(codex->findChild<QLabel*>("plugin-artwork")->isVisibleTo(codex));
}

TEST_F(IntegrationPagesTest, ThePermissionsPageGroupsWhatTheMacrosNeed) {
  Macro where;
  where.name = "Where Am I";
  TriggerConfig location;
  location.type = "location";
  where.triggers = {location};
  // Saved before start() so that the model loads the macro and the page knows who needs the
  // location.
  saveInOrder({where});
  AppModel& app = start();
  PermissionsPage page(app.permissions());
  auto* card = page.findChild<SettingsPanel*>(QString::fromStdString("permission-" + Permission::location().id()));
  ASSERT_NE(card, nullptr);
  // Read straight after the page is built, before the event loop has run, so the state is still
  // the one shown while the answer is pending.
  EXPECT_EQ(card->findChild<SymbolLabel*>("permission-state")->text()->text(), "Checking\u2026");
  EXPECT_EQ(card->findChild<QLabel*>("needed-by")->text(), "Needed by: Where Am I");
  QStringList texts;
  for (QLabel* label : page.findChildren<QLabel*>()) texts << label->text();
  EXPECT_TRUE(texts.contains("USED BY YOUR MACROS"));
  // The others every desktop may ask for are listed too, as not needed yet.
  EXPECT_TRUE(texts.contains("NOT NEEDED YET"));
  EXPECT_NE(page.findChild<SettingsPanel*>(QString::fromStdString("permission-" + Permission::notifications().id())),
            nullptr);

  // Nothing recorded as missing: the banner takes no space.
  PermissionBanner banner(app.permissions());
  banner.setMacro(&where);
  EXPECT_TRUE(banner.isHidden());

  // Asked for where the desktop's settings can't be opened: the card says what to do.
  EXPECT_EQ(card->findChild<QLabel*>("permission-advice"), nullptr);
  // The service was built with empty ports, so the request can open nothing and leaves advice in
  // the model instead.
  app.permissions().request(Permission::location());
  ASSERT_TRUE(until([&] { return app.permissions().advice(Permission::location()).has_value(); }));
  card = page.findChild<SettingsPanel*>(QString::fromStdString("permission-" + Permission::location().id()));
  // The card may be replaced when the advice arrives, so it is looked up afresh on each try and an
  // old pointer is not followed.
  ASSERT_TRUE(until([&] {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    card = page.findChild<SettingsPanel*>(QString::fromStdString("permission-" + Permission::location().id()));
    return card != nullptr && card->findChild<QLabel*>("permission-advice") != nullptr;
  }));
  EXPECT_EQ(card->findChild<QLabel*>("permission-advice")->text().toStdString(),
            *app.permissions().advice(Permission::location()));
}

TEST_F(IntegrationPagesTest, AKeystrokeInTheEditorRebuildsNoPageUnlessItChangesWhatThePageSays) {
  Macro where;
  where.name = "Where Am I";
  where.triggers = {TriggerConfig{.type = "location"}};
  Macro other;
  other.name = "Other";
  other.actions = {Step{.type = "wait", .name = "wait1"}};
  saveInOrder({where, other});
  AppModel& app = start();
  PermissionsPage permissions(app.permissions());
  PluginsPage plugins(app, tools());
  AccountsPage accounts(app);
  ASSERT_TRUE(until([&] { return cardNamed(plugins, "Codex") != nullptr; }));
  // Lets updates queued while the pages were built finish, so they are not mistaken for a rebuild
  // caused by typing.
  testing::runPostedEvents();
  // A QPointer turns null when its widget is deleted. This catches a rebuild that ends with the
  // same number of widgets, which the count alone would miss.
  std::vector<QPointer<QWidget>> shown;
  for (const QWidget* page : {static_cast<QWidget*>(&permissions), static_cast<QWidget*>(&plugins),
                              static_cast<QWidget*>(&accounts)}) {
    for (QWidget* widget : page->findChildren<QWidget*>()) shown.emplace_back(widget);
  }
  const auto count = [&] {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return permissions.findChildren<QWidget*>().size() + plugins.findChildren<QWidget*>().size() +
           accounts.findChildren<QWidget*>().size();
  };
  const auto widgets = count();

  // Typing into the other macro's name and into its step's setting.
  app.update(other.id, [](Macro& macro) { macro.name += "s"; });
  app.update(other.id, [](Macro& macro) { macro.actions[0].params["seconds"] = Value(3); });
  // count() delivers pending deletions first, so it has to run before the pointers below are
  // checked.
  EXPECT_EQ(count(), widgets);
  EXPECT_TRUE(std::all_of(shown.begin(), shown.end(), [](const QPointer<QWidget>& widget) { return !widget.isNull(); }));

  // Renaming the macro that needs the location changes what its card says.
  app.update(where.id, [](Macro& macro) { macro.name = "Where Now"; });
  // The counterpart: a rename that does alter the page's words must reach it, whether the label is
  // updated or its card is replaced.
  ASSERT_TRUE(until([&] {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const auto* card = permissions.findChild<SettingsPanel*>(QString::fromStdString("permission-" + Permission::location().id()));
    const auto* needed = card != nullptr ? card->findChild<QLabel*>("needed-by") : nullptr;
    return needed != nullptr && needed->text() == "Needed by: Where Now";
  }));
}

// A status longer than its title keeps its words on one line of their natural length, beside the
// title when the card has room and under it when it hasn't.
TEST_F(IntegrationPagesTest, APermissionsStatusTakesItsNaturalWidthBesideOrUnderTheTitle) {
  AppModel& app = start();
  PermissionsPage page(app.permissions());
  page.show();
  // Looks the card up on each call, after pending deletions, because a change of status may
  // replace it.
  const auto card = [&] {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return page.findChild<SettingsPanel*>(QString::fromStdString("permission-" + Permission::notifications().id()));
  };
  // No notification server on this desktop: the status says so in a sentence.
  const QString why = "No notification server runs on this desktop";
  ASSERT_TRUE(until([&] {
    const SettingsPanel* shown = card();
    return shown != nullptr && shown->findChild<SymbolLabel*>("permission-state")->text()->text() == why;
  }));
  // The two widths lie on either side of the point where title and status stop fitting in one row:
  // 820 puts them side by side, 520 stacks them.
  for (const auto& [width, beside] : {std::pair{820, true}, std::pair{520, false}}) {
    SCOPED_TRACE(width);
    page.resize(width, 900);
    // A resize only posts the layout work; without running it the positions measured below would
    // be the old ones.
    testing::runPostedEvents();
    const SymbolLabel* state = card()->findChild<SymbolLabel*>("permission-state");
    const QLabel* title = nullptr;
    for (const QLabel* label : card()->findChildren<QLabel*>()) {
      if (label->text() == "Notifications") title = label;
    }
    ASSERT_NE(title, nullptr);
    const QLabel* words = state->text();
    // A label at least as wide as the sentence's advance shows it uncut, and a height equal to its
    // size hint means it is not squeezed.
    EXPECT_GE(words->width(), words->fontMetrics().horizontalAdvance(why));
    EXPECT_EQ(words->height(), words->sizeHint().height());
    // The two labels may have different parents, so both corners are mapped to the page before
    // they are compared.
    const QPoint statusAt = state->mapTo(&page, QPoint(0, 0));
    const QPoint titleAt = title->mapTo(&page, QPoint(0, 0));
    if (beside) {
      EXPECT_EQ(statusAt.y(), titleAt.y());
      EXPECT_GT(statusAt.x(), titleAt.x() + title->width());
    } else {
      EXPECT_EQ(statusAt.x(), titleAt.x());
      EXPECT_GE(statusAt.y(), titleAt.y() + title->height());
    }
  }
}

}  // namespace
}  // namespace brindlet
