#pragma once
// The application object on a Qt event loop without a display, over the real engine and stores
// in a folder of the test's own, a fake session bus, a clock the test sets, and waits that the
// test shortens.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/post.hpp>
#include <asio/steady_timer.hpp>
#include <asio/this_coro.hpp>
#include <asio/use_awaitable.hpp>
#include <asio/experimental/as_tuple.hpp>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "app/core_application.h"
#include "async/sleep.h"
#include "builtins/standard_registry.h"
#include "bus/fake_bus.h"
#include "core/application/app_model.h"
#include "core/main_thread_executor.h"
#include "model/macro_order.h"
#include "stores/macro_store.h"
#include "support/posted_events.h"
#include "support/temp_dir.h"

namespace brindlet::testing {

class AppFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ensureCoreApplication();
  }

  AppFixture() : work_(asio::make_work_guard(io_)), thread_([this] { io_.run(); }) {}

  // What the application object left queued runs before the next test: on the Qt thread, then
  // what the services' thread handed back once it has stopped.
  ~AppFixture() override {
    model.reset();
    // The press callback holds the application's trigger route, and with it the engine's
    // strands on this fixture's services' thread: it goes while that thread is still here.
    pressed = nullptr;
    runQueuedWork();
    // The start-up task holds the services until it ends, which may take more turns between the
    // two threads than runQueuedWork's; a frame left in the Qt thread's queue would release them
    // in a later test, after this fixture's services' thread has gone.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!startedServices.expired() && std::chrono::steady_clock::now() < deadline) runQueuedWork();
    work_.reset();
    io_.stop();
    thread_.join();
    runPostedEvents();
  }

  ApplicationFiles files() const { return ApplicationFiles::in(support.path()); }
  // Work posted here runs on the test's thread, in its event loop.
  asio::any_io_executor mainThread() { return MainThreadExecutor(QCoreApplication::instance(), io_); }
  // The services' own thread.
  asio::any_io_executor serviceThread() { return io_.get_executor(); }

  // Builds the application object as the program does, over the test's services.
  AppModel& start() {
    model = std::make_unique<AppModel>(mainThread(), [this](ApplicationCallbacks callbacks) {
      ApplicationServices services;
      services.executor = io_.get_executor();
      services.files = files();
      services.registry = catalogue;
      services.engine = Composition::assembleEngine(io_.get_executor(), services.registry(),
                                                    Composition::systemServices(),
                                                    {.files = services.files.engine,
                                                     .writer = writer,
                                                     .unreadable = callbacks.storeProblem,
                                                     .saveFailed = callbacks.storeProblem});
      services.stores = Composition::applicationStores(services.files, services.engine.saver, callbacks.storeProblem);
      services.plugins = PluginHost::create(io_.get_executor(), bus,
                                            PluginHost::Places{.directory = support / "Plugins"},
                                            {.onChange = callbacks.pluginsChanged, .onEvent = callbacks.pluginEvent});
      services.bus = bus;
      services.now = [this] { return now; };
      services.sleepCountingSuspend = [this](std::chrono::nanoseconds duration, CancellationToken token) {
        sleeps.push_back(duration);
        return shortSleep(duration / shortening, std::move(token), sleeping);
      };
      services.registerHotkeys = [this](const std::map<Uuid, Hotkey>& hotkeys) {
        registrations.push_back(hotkeys);
        std::set<Uuid> refused;
        for (const auto& [id, hotkey] : hotkeys) {
          if (hotkey.display == refusedShortcut) refused.insert(id);
        }
        return refused;
      };
      services.bringForward = [this](const std::string& id) {
        broughtForward.push_back(id);
        return true;
      };
      pressed = callbacks.hotkeyPressed;
      if (moreServices) moreServices(services, callbacks, io_.get_executor());
      saver = services.engine.saver;
      startedServices = services.plugins;
      return services;
    });
    return *model;
  }

  // Saves these macros, in this order, where the application object will find them at start.
  void saveInOrder(const std::vector<Macro>& macros) {
    MacroStore store(files().macros);
    std::vector<Uuid> order;
    for (const Macro& macro : macros) {
      store.save(macro);
      order.push_back(macro.id);
    }
    MacroOrder::save(order, files().order);
  }

  // The macros' names in the application object's order, separated by spaces.
  std::string macroNames() const {
    std::string text;
    for (const Macro& macro : model->macros()) text += (text.empty() ? "" : " ") + macro.name;
    return text;
  }

  // Waits until every file the application object asked to save so far is written.
  void flushSaves() const { saver->flush(); }

  // Runs the event loop until `done` holds; false when it doesn't within the limit.
  static bool until(const std::function<bool()>& done,
                    std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() >= deadline) return false;
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }
  // Runs the event loop until the runs recorded so far are published to the views (once per
  // turn of the loop).
  void publishRuns() const {
    QSignalSpy published(model.get(), &AppModel::runsRecorded);
    EXPECT_TRUE(published.wait(5000)) << "no runs were waiting to be published";
  }
  // A run of the macro that failed now with the error.
  RunRecord failedRunNow(const Uuid& macroID, std::string error) const {
    RunRecord failed;
    failed.id = Uuid::random();
    failed.macroID = macroID;
    failed.startedAt = now;
    failed.endedAt = now;
    failed.status = RunStatus::failed;
    failed.error = std::move(error);
    return failed;
  }
  // Returns once the work the Qt thread and the services' thread have handed each other so far
  // has run: a few turns back and forth, each running what the Qt thread has waiting, then what
  // was posted to the services' thread before. For a test that looks at what did not happen.
  // A press of a registered shortcut as the desktop's shortcut service reports it: on the
  // services' thread, through the callback the application handed that service.
  void pressShortcut(const Uuid& id, const Hotkey& hotkey) {
    asio::post(io_, [pressed = pressed, id, hotkey] { pressed(id, hotkey); });
  }

  void runQueuedWork() {
    for (int turn = 0; turn < 3; ++turn) {
      runPostedEvents();
      // The promise lives as long as the handler that keeps it: it may still be returning from
      // set_value on the services' thread when the wait here ends.
      auto reached = std::make_shared<std::promise<void>>();
      std::future<void> there = reached->get_future();
      asio::post(io_, [reached] { reached->set_value(); });
      if (there.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        ADD_FAILURE() << "the services' thread didn't come round";
        return;
      }
    }
    runPostedEvents();
  }

  // The services' sleeps, shortened; `sleeping` counts those that have not ended.
  static asio::awaitable<void> shortSleep(std::chrono::nanoseconds duration, CancellationToken token,
                                          std::shared_ptr<std::atomic<int>> sleeping) {
    ++*sleeping;
    const struct Ended {
      std::atomic<int>& count;
      ~Ended() { --count; }
    } ended{*sleeping};
    co_await sleepFor(duration, token);
  }

  TempDir support;
  // The catalogue of the editor and the engine.
  std::function<Registry()> catalogue = [] { return Builtins::standardRegistry(); };
  std::shared_ptr<FakeBus> bus = std::make_shared<FakeBus>();
  // One of the services handed to the application object: gone once nothing holds them.
  std::weak_ptr<PluginHost> startedServices;
  Timestamp now = std::chrono::system_clock::now();
  std::vector<std::chrono::nanoseconds> sleeps;
  std::shared_ptr<std::atomic<int>> sleeping = std::make_shared<std::atomic<int>>(0);
  int shortening = 100000;  // how many times shorter the services' sleeps are; set before start()
  std::vector<std::string> broughtForward;
  std::vector<std::map<Uuid, Hotkey>> registrations;
  // What the desktop's shortcut service is handed to call for a press.
  std::function<void(Uuid, Hotkey)> pressed;
  std::string refusedShortcut = "taken";  // shortcuts shown so are refused by the system
  // Writes the application's files, on the saver's thread; set before start().
  FileSaver::Writer writer = FileSaver::atomicWriter();
  std::shared_ptr<FileSaver> saver;  // the one the application object writes through
  // Adds services a test needs beyond these (monitors, permissions).
  std::function<void(ApplicationServices&, const ApplicationCallbacks&, asio::any_io_executor)> moreServices;
  std::unique_ptr<AppModel> model;

 private:
  asio::io_context io_;
  asio::executor_work_guard<asio::io_context::executor_type> work_;
  std::thread thread_;
};

}  // namespace brindlet::testing
