// The application module: loaded by the executable once this process owns the application's
// bus name. The Qt event loop runs on the main thread; the program's services run on one
// background thread; the application object lives on the main thread between them.
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <QApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QWidget>

#include <asio/executor_work_guard.hpp>
#include <cstdio>
#include <cstdlib>
#include <asio/io_context.hpp>
#include <asio/post.hpp>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "application_entry.h"
#include "base/app_info.h"
#include "base/unique_fd.h"
#include "bus/application_name.h"
#include "bus/sd_bus_connection.h"
#include "bus/session_bus.h"
#include "core/application/app_model.h"
#include "core/main_thread_executor.h"
#include "core/application/problems_on_stderr.h"
#include "core/saves_at_exit.h"
#include "gui/dialogs/orderly_quit.h"
#include "gui/dialogs/qt_dialogs.h"
#include "gui/scenes/brindlet_app.h"
#include "gui/kit/cursor_blink.h"
#include "gui/kit/portal_file_chooser.h"
#include "gui/kit/scroll_area_accessible.h"
#include "gui/kit/wheel_needs_focus.h"

namespace brindlet {

namespace {

// While Qt connects to the display: its failure to connect ends the program with one sentence
// and status 1 (Qt would abort); its other messages meanwhile are left out.
void failWithoutDisplay(QtMsgType type, const QMessageLogContext&, const QString&) {
  if (type != QtFatalMsg) return;
  const std::string sentence = std::string(AppInfo::name) + " can't start: it couldn't connect to the display.\n";
  std::fwrite(sentence.data(), 1, sentence.size(), stderr);
  std::fflush(stderr);
  std::_Exit(1);
}

// The agents' run requests that the start held on the name's connection, handed to the
// application object on the main thread; read on the services' thread.
struct RunRequests {
  asio::any_io_executor mainThread;
  AppModel* app = nullptr;

  static void read(sd_bus_message* message, void* context) {
    const auto* requests = static_cast<const RunRequests*>(context);
    std::optional<std::string> object = postedObject(message, AppInfo::agentRunRequest);
    if (!object) return;
    asio::post(requests->mainThread, [app = requests->app, object = std::move(*object)]() mutable {
      app->runRequested(std::move(object));
    });
  }
};

int runApplication(sd_bus* claimed, HeldMessages* held, std::vector<std::string> uris) {
  // SIGTERM, SIGINT and SIGHUP (a closed terminal, the session's end) are read from a signalfd
  // on the main thread, as a quit; blocked before any thread starts so that every thread
  // inherits the mask.
  sigset_t quitSignals;
  sigemptyset(&quitSignals);
  sigaddset(&quitSignals, SIGTERM);
  sigaddset(&quitSignals, SIGINT);
  sigaddset(&quitSignals, SIGHUP);
  pthread_sigmask(SIG_BLOCK, &quitSignals, nullptr);
  UniqueFd quitRequestsFd(signalfd(-1, &quitSignals, SFD_CLOEXEC | SFD_NONBLOCK));

  asio::io_context io;
  auto work = asio::make_work_guard(io);
  std::thread services([&io] { io.run(); });

  int argc = 1;
  char name[] = "brindlet";
  char* argv[] = {name, nullptr};
  int status = 0;
  {
    const QtMessageHandler qtMessages = qInstallMessageHandler(failWithoutDisplay);
    QApplication application(argc, argv);
    qInstallMessageHandler(qtMessages);
    QApplication::setApplicationName(QString::fromUtf8(std::string(AppInfo::name).c_str()));
    QApplication::setDesktopFileName(QString::fromUtf8(std::string(AppInfo::bundleID).c_str()));
    // Closing a window never quits: the application lives in the tray.
    QApplication::setQuitOnLastWindowClosed(false);
    Kit::wheelNeedsFocus(application);
    Kit::describeScrollAreas();
    Kit::blinkOnlyWhenActive(application);

    // The icon goes up before the macros are read; the tray takes it over with its menu.
    std::unique_ptr<QSystemTrayIcon> trayIcon = Tray::showAtStart();

    const asio::any_io_executor mainThread = MainThreadExecutor(&application, io);
    auto connection = SdBusConnection::adopt(claimed, io.get_executor());
    auto sessionBus = SdBusConnection::open(SdBusConnection::Kind::session, io.get_executor());
    auto dialogs = std::make_shared<QtDialogs>(mainThread);
    auto model = std::make_unique<AppModel>(mainThread, [&io, sessionBus, dialogs, held](ApplicationCallbacks callbacks) {
      ApplicationServices services =
          Composition::assembleApplication(io.get_executor(), sessionBus, std::move(callbacks), dialogs);
      services.runRequestsHeld = held != nullptr;  // they come on the name's connection, below
      return services;
    });
    AppModel* app = model.get();
    new ProblemsOnStandardError(app->session(), app->plugins());  // owned by the session
    // The agents' run requests held on the name's connection since before it was claimed, and
    // those that follow: set before serving, which first reads the connection.
    RunRequests runRequests{mainThread, app};
    if (held != nullptr) *held = HeldMessages{.read = &RunRequests::read, .context = &runRequests};
    auto service = ApplicationService::serve(
        connection, mainThread,
        {.open = [app](std::vector<std::string> links) { app->open(links); },
         .activate = [app] { Q_EMIT app->activationRequested(); }});
    app->open(uris);
    auto scenes = std::make_unique<BrindletApp>(*app, app->defaults(), io.get_executor(), std::move(trayIcon));
    app->setFileChooser(std::make_shared<PortalFileChooser>([shown = QPointer<BrindletApp>(scenes.get())]() -> QWidget* {
      return shown ? shown->editor() : nullptr;
    }));
    QObject::connect(app, &AppModel::activationRequested, scenes.get(), [shown = scenes.get()] { shown->showEditor(); });
    scenes->start();

    QSocketNotifier quitRequests(quitRequestsFd.get(), QSocketNotifier::Read);
    QObject::connect(&quitRequests, &QSocketNotifier::activated, &application, [&quitRequestsFd] {
      signalfd_siginfo info{};
      while (::read(quitRequestsFd.get(), &info, sizeof info) == sizeof info) {
      }
      QApplication::quit();
    });
    // Every end goes through the same quit: the tray's Quit, the signals and the session's end
    // as Qt's quit begins, the display's loss from inside the event loop.
    OrderlyQuit quit([app] { app->prepareToQuit(); });
    // The services stop before the objects that use them go. The interface is taken off the bus
    // on the connection's strand: that has happened once work posted there after it has run.
    const auto stopServices = [&service, &connection, &work, &io, &services] {
      service.reset();
      std::promise<void> served;
      asio::post(connection->strand(), [&served] { served.set_value(); });
      served.get_future().wait();
      work.reset();
      io.stop();
      services.join();
    };
    // The display's connection breaking ends the program from inside Qt, which calls exit(1)
    // once it has said so: the quit and the services' stop come first. The program then ends
    // with Qt's status without exit()'s handlers, which would destroy the statics under objects
    // that are all still alive, and under the threads Qt and the saver still run.
    auto savesAtExit = std::make_unique<SavesAtExit>([&quit, &stopServices] {
      quit.now();
      stopServices();
      std::fflush(nullptr);
      std::_Exit(1);
    });
    status = QApplication::exec();
    savesAtExit.reset();
    scenes.reset();
    stopServices();
    model.reset();
  }
  return status;
}

}  // namespace

}  // namespace brindlet

extern "C" __attribute__((visibility("default"))) int brindletRunApplication(void* claimedBus,
                                                                           void* heldMessages,
                                                                           const char* const* uris,
                                                                           int count) {
  std::vector<std::string> links(uris, uris + count);
  return brindlet::runApplication(static_cast<sd_bus*>(claimedBus), static_cast<brindlet::HeldMessages*>(heldMessages),
                                  std::move(links));
}
