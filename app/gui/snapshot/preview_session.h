#pragma once
// The application object in its preview form for a scene: sample macros over the composition
// root's preview services, on a services' thread of its own and a bus that reaches nobody.
#include <QWidget>

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <memory>
#include <thread>
#include <vector>

#include "model/macro.h"

namespace brindlet {

class AppModel;
class Bus;

class PreviewSession final {
 public:
  explicit PreviewSession(std::vector<Macro> macros);
  ~PreviewSession();
  AppModel& app() { return *app_; }

 private:
  asio::io_context io_;
  asio::executor_work_guard<asio::io_context::executor_type> work_;
  std::thread thread_;
  std::shared_ptr<Bus> bus_;
  std::unique_ptr<AppModel> app_;
};

// A scene's view with the session it draws: the view goes first, then the session.
class PreviewFrame final : public QWidget {
 public:
  explicit PreviewFrame(std::unique_ptr<PreviewSession> session);
  ~PreviewFrame() override;
  AppModel& app() { return session_->app(); }
  // The view drawn, filling the frame.
  void show(QWidget* view);

 private:
  std::unique_ptr<PreviewSession> session_;
};

}  // namespace brindlet
