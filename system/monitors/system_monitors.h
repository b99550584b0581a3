#pragma once
// The one object that turns what happens on the computer into trigger events. After start()
// it runs the always-on sources (apps, sleep and lock, the minute clock, Wi-Fi, power and
// battery, drives, displays, network, appearance); everything else, the idle time included, is
// watched only while configure() says a switched-on macro needs it. Every event goes to the one emit
// callback; the hub keeps no queue and calls nothing else.
//
// A serialised service: its state, its sources and watchers and the emit callback all run on
// its own strand. start() and configure() may be called from any thread. The owner keeps the
// hub for the life of its event loop and drops it only once the loop no longer runs.
#include <asio/any_io_executor.hpp>
#include <asio/awaitable.hpp>
#include <asio/strand.hpp>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "monitors/monitor_ports.h"
#include "monitors/watched_place.h"
#include "model/run_record.h"
#include "ports/power_supply.h"

namespace brindlet {

class CalendarMonitor;
class FileWatcher;
class MailMonitor;
class MediaWatcher;
class PlaceWatcher;
class ScreenshotWatcher;
class TypingWatcher;
class WindowWatcher;

class SystemMonitors : public std::enable_shared_from_this<SystemMonitors> {
 public:
  // What the switched-on macros need watched beyond the always-on sources.
  struct Needs {
    std::set<std::string> watchedPaths{};
    std::set<std::string> notificationNames{};
    bool calendarInvitations = false;
    bool calendarEvents = false;
    bool mail = false;
    std::map<std::string, bool> typedAbbreviations{};  // abbreviation -> erased once typed
    bool frontWindow = false;
    bool camera = false;
    bool microphone = false;
    bool soundOutput = false;
    std::set<WatchedPlace> places{};
    bool screenshots = false;
    bool userIdle = false;  // the idle time, asked every idlePollPeriod

    friend bool operator==(const Needs&, const Needs&) = default;
  };

  using Emit = std::function<void(TriggerEvent)>;

  static std::shared_ptr<SystemMonitors> create(asio::any_io_executor executor, MonitorPorts ports,
                                                Emit emit);
  ~SystemMonitors();

  // Starts the always-on sources, once; later calls do nothing.
  void start();
  // Brings the on-demand watchers in line with `needs`; before or after start(), as often as
  // the owner likes.
  void configure(Needs needs);
  // Where sentences about problems found while watching go (the person must see them); set by
  // the owner, called on the hub's strand. Without one they are dropped.
  void setOnProblem(std::function<void(std::string)> onProblem);
  // Ends once what was asked of the hub before (start, configure) has been done on its strand,
  // the problems it found then handed to onProblem; resumes on the caller's executor.
  asio::awaitable<void> settled();

  static constexpr auto wifiSettleTime = std::chrono::milliseconds(1500);
  static constexpr auto idlePollPeriod = std::chrono::seconds(10);

 private:
  SystemMonitors(asio::any_io_executor executor, MonitorPorts ports, Emit emit);

  void startOnStrand();
  void configureOnStrand(const Needs& needs);
  void emitAll(std::vector<TriggerEvent> events);
  std::function<void()> whileAlive(std::function<void(SystemMonitors&)> work);
  // Hands a watcher's sentence to the owner's onProblem, if the hub is still there.
  std::function<void(std::string)> problemReporter();

  void startApps();
  void startSleepAndLock();
  void startMinuteClock();
  void startWiFi();
  void startPower();
  void startVolumes();
  void startDisplays();
  void watchIdle(bool on);
  void startNetwork();
  void startAppearance();

  void configureNotifications(const std::set<std::string>& names);
  void tick();
  void wifiMayHaveChanged();
  void checkWiFi();
  void checkPower();
  void checkVolumes();
  void countScreens();
  void checkIdle();

  asio::strand<asio::any_io_executor> strand_;
  MonitorPorts ports_;
  Emit emit_;
  bool started_ = false;

  int lastMinute_ = -1;
  std::optional<std::string> lastSSID_;
  std::optional<SystemState::Power> lastPower_;
  std::vector<std::string> drives_;
  int screenCount_ = 0;
  double lastIdle_ = 0;
  std::optional<std::string> lastConnection_;
  std::optional<bool> lastDark_;
  struct Timers;
  std::unique_ptr<Timers> timers_;

  std::function<void(std::string)> onProblem_;
  std::shared_ptr<CalendarMonitor> calendar_;
  std::unique_ptr<MailMonitor> mail_;
  std::unique_ptr<TypingWatcher> typing_;
  std::unique_ptr<WindowWatcher> windows_;
  std::unique_ptr<MediaWatcher> media_;
  std::shared_ptr<PlaceWatcher> placeWatcher_;
  std::unique_ptr<ScreenshotWatcher> screenshots_;
  std::unique_ptr<FileWatcher> fileWatcher_;
  std::set<std::string> watchedNotifications_;
  std::map<std::string, BusSubscription> relay_;  // by notification name
};

}  // namespace brindlet
