#pragma once
// Notifications through the desktop's notification server (org.freedesktop.Notifications on
// the session bus). A notification whose click does something offers the "default" action;
// the server's ActionInvoked(id, "default") is the click, NotificationClosed forgets it. Files
// and links open with the desktop's opener; a macro click goes to the callback the application
// sets, and clicks that come before it are held and run, in order, once it is set.
//
// Safe to use from any thread: the shown notifications, the held clicks and the callback are
// kept under a plain mutex.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "bus/lazy_bus_client.h"
#include "notify/notifier.h"
#include "process/process_runner.h"

namespace brindlet {

class BusNotifier final : public Notifier, public std::enable_shared_from_this<BusNotifier> {
 public:
  using RunMacro = std::function<void(Uuid)>;

  // `opener` opens files and links (given a URL with a scheme or an absolute path only).
  static std::shared_ptr<BusNotifier> make(std::shared_ptr<LazyBusClient> session,
                                           std::shared_ptr<ProcessRunner> processes, std::string opener);

  asio::awaitable<void> post(std::string title, std::string body, bool sound, NotificationClick click) override;

  // Stores the callback that runs a clicked notification's macro; when set, the clicks held so
  // far are handed to it at once, oldest first, on this thread. It must not call back into the
  // notifier.
  void setOnRunMacro(RunMacro onRunMacro);

 private:
  BusNotifier(std::shared_ptr<LazyBusClient> session, std::shared_ptr<ProcessRunner> processes,
              std::string opener)
      : session_(std::move(session)), processes_(std::move(processes)), opener_(std::move(opener)) {}

  asio::awaitable<std::shared_ptr<BusClient>> watchedBus();
  void invoked(std::uint32_t id, const std::string& action);
  void closed(std::uint32_t id);
  void clicked(const NotificationClick& click);

  std::shared_ptr<LazyBusClient> session_;
  std::shared_ptr<ProcessRunner> processes_;
  std::string opener_;

  std::mutex mutex_;
  std::vector<BusSubscription> watches_;
  std::map<std::uint32_t, NotificationClick> shown_;
  std::vector<Uuid> held_;
  RunMacro onRunMacro_;
};

}  // namespace brindlet
