#include "gui/snapshot/preview_session.h"

#include <QCoreApplication>
#include <QVBoxLayout>

#include "bus/fake_bus.h"
#include "core/main_thread_executor.h"
#include "gui/snapshot/preview_permissions.h"
#include "templates/macro_template.h"

namespace brindlet {

PreviewSession::PreviewSession(std::vector<Macro> macros)
    : views_(PreviewServices::thisComputersApps()), work_(asio::make_work_guard(io_)), thread_([this] { io_.run(); }) {
  model_ = std::make_unique<AppModel>(
      MainThreadExecutor(QCoreApplication::instance(), io_),
      [this](ApplicationCallbacks callbacks) {
        ApplicationServices services =
            Composition::assemblePreview(io_.get_executor(), std::make_shared<FakeBus>(), callbacks, nullptr);
        services.permissions = std::make_shared<PreviewPermissions>();
        return services;
      },
      AppModel::Preview{std::move(macros)});
}

PreviewSession::~PreviewSession() {
  model_.reset();
  work_.reset();
  io_.stop();
  thread_.join();
}

Macro exampleMacro(std::string_view id) {
  for (const MacroTemplate& entry : MacroTemplate::all()) {
    if (entry.id == id) return entry.build();
  }
  return MacroTemplate::blank().build();
}

PreviewScene::PreviewScene(std::vector<Macro> macros, QSize size)
    : session_(std::make_unique<PreviewSession>(std::move(macros))) {
  setFixedSize(size);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
}

PreviewScene::~PreviewScene() {
  for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) delete child;
}

void PreviewScene::setView(QWidget* view) { layout()->addWidget(view); }

}  // namespace brindlet
