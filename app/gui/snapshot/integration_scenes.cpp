/*
 * Builds settings pages over working application objects for drawing. A scene's make calls framed,
 * which makes a SceneView; that starts a PreviewSession, with its own service thread and fake bus,
 * and hands it to the scene's function, which prepares the model and returns the page. The page is
 * built on the session's model, so everything is taken down in the opposite order: page, model,
 * then thread.
 */
#include "gui/snapshot/integration_scenes.h"

#include <QCoreApplication>
#include <QVBoxLayout>

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <thread>

#include "bus/fake_bus.h"
#include "core/app_model.h"
#include "core/main_thread_executor.h"
#include "core/settings/agent_tools.h"
#include "gui/settings/accounts_page.h"
#include "gui/settings/add_account_sheet.h"
#include "gui/settings/permissions_page.h"
#include "gui/settings/plugin_card.h"
#include "gui/settings/plugins_page.h"
#include "root/application_services.h"
#include "templates/macro_template.h"
#include "templates/samples.h"

namespace brindlet::Snapshot {

namespace {

// A preview application object with the thread its services run on; owned by the scene's view.
class PreviewSession final : public QObject {
 public:
  // Members are initialised in the order they are declared, so io_ and work_ are ready before the
  // thread starts run(). The work guard keeps run() from returning while nothing is queued.
  explicit PreviewSession(std::vector<Macro> macros, QObject* parent)
      : QObject(parent), work_(asio::make_work_guard(io_)), thread_([this] { io_.run(); }) {
    auto bus = std::make_shared<FakeBus>();
    model = std::make_unique<AppModel>(
        MainThreadExecutor(QCoreApplication::instance(), io_),
        [this, bus](ApplicationCallbacks callbacks) {
          return Composition::assemblePreview(io_.get_executor(), bus, std::move(callbacks), nullptr);
        },
        AppModel::Preview{std::move(macros)});
  }
  // The model goes first, while the thread still runs, since its services were given that thread's
  // executor. Then the guard is dropped and stop() makes run() return without waiting for queued
  // work. The join must come before the thread member is destroyed, as destroying a joinable
  // std::thread ends the process.
  ~PreviewSession() override {
    model.reset();
    work_.reset();
    io_.stop();
    thread_.join();
  }

  asio::any_io_executor services() { return io_.get_executor(); }

  std::unique_ptr<AppModel> model;

 private:
  asio::io_context io_;
  asio::executor_work_guard<asio::io_context::executor_type> work_;
  std::thread thread_;
};

// The view of a scene: the page over a session that outlives it.
class SceneView final : public QWidget {
 public:
  // Make gets the session and returns a new page, which the layout then puts under this widget.
  template <class Make>
  SceneView(std::vector<Macro> macros, Make make) : session_(new PreviewSession(std::move(macros), nullptr)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    page_ = make(*session_);
    layout->addWidget(page_);
  }
  ~SceneView() override {
    // Deleted by hand because QWidget deletes its children only after this body, when the session
    // the page was built on would be gone already.
    delete page_;
    delete session_;
  }

 private:
  PreviewSession* session_;
  QWidget* page_ = nullptr;
};

// The page fills the scene.
template <class Make>
std::unique_ptr<QWidget> framed(QSize size, std::vector<Macro> macros, Make make) {
  auto view = std::make_unique<SceneView>(std::move(macros), std::move(make));
  view->setFixedSize(size);
  return view;
}

constexpr QSize pageSize{820, 900};
constexpr QSize sheetSize{560, 640};

// The permissions scene starts with these macros; the other scenes start with none.
std::vector<Macro> firstMacros() {
  return {MacroTemplate::failureAlert().build(), Samples::hello(), Samples::diskSpace()};
}

}  // namespace

std::vector<Scene> integrationScenes() {
  return {
      {.name = "accounts",
       .size = pageSize,
       .make =
           [](const std::vector<std::string>&) {
             return framed(pageSize, {}, [](PreviewSession& session) -> QWidget* {
               session.model->previewPayments();
               return new AccountsPage(*session.model);
             });
           }},
      {.name = "add-account",
       .size = sheetSize,
       .make =
           [](const std::vector<std::string>&) {
             return framed(sheetSize, {}, [](PreviewSession& session) -> QWidget* {
               session.model->previewPayments();
               auto* sheet = new AddAccountSheet(session.model->payments(), std::nullopt);
               sheet->setWindowFlags(Qt::Widget);
               return sheet;
             });
           }},
      {.name = "plugins",
       .size = pageSize,
       .make =
           [](const std::vector<std::string>& arguments) {
             // The word counts only at index 2; anywhere else it is ignored.
             const bool open = arguments.size() > 2 && arguments[2] == "open";
             return framed(pageSize, {}, [open](PreviewSession& session) -> QWidget* {
               session.model->previewPlugins();
               auto* page = new PluginsPage(*session.model, AgentTools::forThisUser(session.services(), session.model->defaults()));
               if (open) {
                 for (QWidget* card : page->findChildren<QWidget*>(QStringLiteral("plugin-card"))) {
                   // The cast relies on the object name: on this page only a PluginCard may be
                   // called "plugin-card".
                   static_cast<PluginCard*>(card)->toggle();
                 }
               }
               return page;
             });
           }},
      {.name = "permissions",
       .size = pageSize,
       .make = [](const std::vector<std::string>&) {
         return framed(pageSize, firstMacros(), [](PreviewSession& session) -> QWidget* {
           return new PermissionsPage(session.model->permissions());
         });
       }},
  };
}

}  // namespace brindlet::Snapshot
