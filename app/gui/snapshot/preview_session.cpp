#include "gui/snapshot/preview_session.h"

#include <QCoreApplication>
#include <QVBoxLayout>

#include "bus/fake_bus.h"
#include "core/app_model.h"
#include "core/main_thread_executor.h"
#include "root/application_services.h"

namespace brindlet {

PreviewSession::PreviewSession(std::vector<Macro> macros)
    : work_(asio::make_work_guard(io_)), thread_([this] { io_.run(); }), bus_(std::make_shared<FakeBus>()) {
  app_ = std::make_unique<AppModel>(
      MainThreadExecutor(QCoreApplication::instance(), io_),
      [this](ApplicationCallbacks callbacks) {
        return Composition::assemblePreview(io_.get_executor(), bus_, std::move(callbacks), nullptr);
      },
      AppModel::Preview{std::move(macros)});
}

PreviewSession::~PreviewSession() {
  app_.reset();
  work_.reset();
  io_.stop();
  thread_.join();
}

PreviewFrame::PreviewFrame(std::unique_ptr<PreviewSession> session) : session_(std::move(session)) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
}

PreviewFrame::~PreviewFrame() {
  const QObjectList views = children();
  for (QObject* child : views) {
    if (child->isWidgetType()) delete child;
  }
}

void PreviewFrame::show(QWidget* view) { layout()->addWidget(view); }

}  // namespace brindlet
