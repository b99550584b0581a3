/*
 * Describes four settings scenes, each a name, a size and a function that builds the view when the
 * scene is run. That function goes through settingsPage, which makes a PreviewScene with its own
 * session, lets the scene add samples and create its page over that session, and hands the page to
 * the scene's layout. Nothing is shared between scenes, and no preview exists until one is made.
 */
#include "gui/snapshot/settings_scenes.h"

#include <memory>

#include "core/application/app_model.h"
#include "core/settings/agent_tools.h"
#include "gui/settings/accounts_page.h"
#include "gui/settings/add_account_sheet.h"
#include "gui/settings/permissions_page.h"
#include "gui/settings/plugin_card.h"
#include "gui/settings/plugins_page.h"
#include "gui/snapshot/preview_session.h"
#include "templates/macro_template.h"
#include "templates/samples.h"

namespace brindlet::Snapshot::SettingsScenes {

namespace {

// Each size is used twice, for the outer frame and for the fixed size of the PreviewScene inside
// it, so an 820 by 900 page fills its frame exactly.
constexpr QSize pageSize{820, 900};
constexpr QSize sheetSize{560, 640};

// The page, made over the scene's preview, fills the scene.
template <class Make>
std::unique_ptr<QWidget> settingsPage(QSize size, std::vector<Macro> macros, Make make) {
  auto scene = std::make_unique<PreviewScene>(std::move(macros), size);
  scene->setView(make(scene->session()));
  return scene;
}

// Used by the permissions scene alone; the others here start with no macros.
std::vector<Macro> firstMacros() {
  return {MacroTemplate::failureAlert().build(), Samples::hello(), Samples::diskSpace()};
}

}  // namespace

Scene accounts() {
  return {.name = "accounts", .size = pageSize, .make = [](const std::vector<std::string>&) {
            return settingsPage(pageSize, {}, [](PreviewSession& session) -> QWidget* {
              // The samples reach the model through the main event loop, so the page is built
              // before they are shown and has to take them in as a later change.
              session.addSamplePayments();
              return new AccountsPage(session.model());
            });
          }};
}

Scene addAccount() {
  return {.name = "add-account", .size = sheetSize, .make = [](const std::vector<std::string>&) {
            return settingsPage(sheetSize, {}, [](PreviewSession& session) -> QWidget* {
              session.addSamplePayments();
              auto* sheet = new AddAccountSheet(session.model().payments(), std::nullopt);
              // Replaces any window flags the sheet set for itself, so it is laid out as a plain
              // child of the scene and not as a window.
              sheet->setWindowFlags(Qt::Widget);
              return sheet;
            });
          }};
}

Scene plugins() {
  return {.name = "plugins", .arguments = "out.png [open]", .size = pageSize, .make = [](const std::vector<std::string>& arguments) {
            // The scene's name is argument 0 and the path 1, so in `plugins out.png open` the word
            // is argument 2. Any other word there is ignored and the cards stay as built.
            const bool open = arguments.size() > 2 && arguments[2] == "open";
            return settingsPage(pageSize, {}, [open](PreviewSession& session) -> QWidget* {
              AppModel& model = session.model();
              session.addSamplePlugins();
              // Belongs to the session, which outlives the page because PreviewScene deletes its
              // children first, so the page's callback may keep the plain pointer.
              AppImages* images = &session.images();
              auto* page = new PluginsPage(model, AgentTools::forThisUser(session.serviceThread(), model.defaults()),
                                           [images](std::string_view app) { return images->artwork(app); });
              if (open) {
                for (QWidget* card : page->findChildren<QWidget*>(QStringLiteral("plugin-card"))) {
                  // The cast is unchecked: the object name must be given to PluginCard widgets
                  // only. Toggling opens a card only if it starts out closed.
                  static_cast<PluginCard*>(card)->toggle();
                }
              }
              return page;
            });
          }};
}

Scene permissions() {
  return {.name = "permissions", .size = pageSize, .make = [](const std::vector<std::string>&) {
            return settingsPage(pageSize, firstMacros(), [](PreviewSession& session) -> QWidget* {
              return new PermissionsPage(session.model().permissions());
            });
          }};
}

}  // namespace brindlet::Snapshot::SettingsScenes
