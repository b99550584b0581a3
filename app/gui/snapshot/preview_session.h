#pragma once
// A preview application object for drawing the windows with sample content (snapshots,
// benchmarks): the composition root's preview services on a thread of their own (nothing of
// the person's is read or written, nothing is started), the object on this thread's event loop,
// permissions with fixed answers (PreviewPermissions), and the views' services with the
// preview's fakes over this computer's apps. Its desktop lets the program have every keyboard
// shortcut but those it is told another program holds.
#include <QWidget>

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <memory>
#include <string_view>
#include <thread>
#include <vector>

#include "catalogue/hotkey.h"
#include "core/application/app_model.h"
#include "gui/snapshot/preview_services.h"

namespace brindlet {

class PreviewSession {
 public:
  // `heldElsewhere`: the shortcuts the desktop or another app holds, refused to the program as
  // the desktop refuses them (XFCE's Ctrl+Alt+T, its terminal's).
  explicit PreviewSession(std::vector<Macro> macros, std::vector<Hotkey> heldElsewhere = {});
  ~PreviewSession();
  PreviewSession(const PreviewSession&) = delete;
  PreviewSession& operator=(const PreviewSession&) = delete;

  AppModel& model() { return *model_; }
  // The sample plugins in the catalogue (PreviewSamples::plugins).
  void addSamplePlugins();
  // The sample payment accounts, kept in memory by the preview's payments monitor.
  void addSamplePayments();
  // What the views are made with, as the application makes them.
  const ViewServices& views() const { return views_.services(); }
  AppImages& images() { return views_.images(); }
  // The services' thread, where views wait for outside programs.
  asio::any_io_executor serviceThread() { return io_.get_executor(); }

 private:
  PreviewServices views_;
  asio::io_context io_;
  asio::executor_work_guard<asio::io_context::executor_type> work_;
  std::thread thread_;
  asio::any_io_executor mainThread_;
  std::shared_ptr<PluginHost> plugins_;
  std::shared_ptr<PaymentsMonitor> payments_;
  std::unique_ptr<AppModel> model_;
};

// The gallery's example of that id, freshly built (the blank one when no example has it).
Macro exampleMacro(std::string_view id);

// A scene's widget over its own preview: the view it shows goes away before the preview does.
class PreviewScene final : public QWidget {
  Q_OBJECT

 public:
  PreviewScene(std::vector<Macro> macros, QSize size, std::vector<Hotkey> heldElsewhere = {});
  ~PreviewScene() override;

  AppModel& model() { return session_->model(); }
  PreviewSession& session() { return *session_; }
  // The view it shows, filling it.
  void setView(QWidget* view);

 private:
  std::unique_ptr<PreviewSession> session_;
};

}  // namespace brindlet
