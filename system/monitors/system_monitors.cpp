/*
 * Connects the ports, the source rules and the watchers on one strand, which guards all the state
 * the hub keeps without a lock. Public calls are dispatched to the strand; there startOnStrand()
 * sets up the fixed sources and configureOnStrand() the optional watchers. Most fixed sources
 * follow one path: a first reading is stored as the baseline, the port is then watched, and each
 * signal leads to a new reading that a rule compares with the stored one. Callbacks and coroutines
 * hold the hub weakly or hold only copies of what they use, so none of them keeps it alive while
 * waiting.
 */
#include "monitors/system_monitors.h"

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/dispatch.hpp>
#include <asio/post.hpp>
#include <asio/experimental/as_tuple.hpp>
#include <asio/steady_timer.hpp>
#include <asio/use_awaitable.hpp>
#include <utility>

#include "builtins/file_paths.h"
#include "monitors/calendar_monitor.h"
#include "monitors/file_watcher.h"
#include "monitors/mail_monitor.h"
#include "monitors/media_watcher.h"
#include "monitors/place_watcher.h"
#include "monitors/screenshot_watcher.h"
#include "monitors/source_rules.h"
#include "monitors/ticker.h"
#include "monitors/typing_watcher.h"
#include "monitors/window_watcher.h"
#include "state/drives.h"
#include "state/user_folders.h"
#include "text/text.h"

namespace brindlet {

using Weak = std::weak_ptr<SystemMonitors>;

// Defined here so that the header needs neither the timer nor the ticker include. Both run on the
// executor passed in, which is the hub's strand.
struct SystemMonitors::Timers {
  explicit Timers(const asio::any_io_executor& executor) : wifiSettle(executor), idle(executor) {}
  asio::steady_timer wifiSettle;
  Ticker idle;
};

namespace {

// The reading coroutines hold the hub weakly: a reading that ends after the hub is gone is
// dropped.
template <class Reading, class Apply>
asio::awaitable<void> readThen(Weak weak, asio::awaitable<Reading> reading, Apply apply) {
  // Nothing but the weak pointer refers to the hub during this wait. The callers spawn this
  // coroutine on the strand, so `apply` may touch the hub's state directly.
  Reading value = co_await std::move(reading);
  if (auto hub = weak.lock()) apply(*hub, std::move(value));
}

// Owns its timer and clock, so it can wait without the hub, and ends at the first wake-up that
// finds the hub gone.
asio::awaitable<void> runMinuteClock(Weak weak, std::shared_ptr<WallClockTimer> timer,
                                     std::function<Timestamp()> now,
                                     std::function<void(SystemMonitors&)> tick) {
  for (;;) {
    // The target is worked out afresh from the clock each round, so a late wake-up doesn't shift
    // the later ones. After a wake-up just before the minute, the next round aims at that same
    // minute again.
    co_await timer->waitUntil(SourceRules::nextWholeMinute(now()));
    // This strong pointer ends with the round, before the next wait, or the clock would keep the
    // hub alive for good.
    auto hub = weak.lock();
    if (!hub) co_return;
    tick(*hub);
  }
}

Value::Dict filePayload(const FileWatcher::Change& change) {
  const std::string_view name = Builtins::lastPathComponent(change.path);
  // Cuts the name off the end: "/data/in/a.txt" gives "/data/in", while a file directly under the
  // root keeps "/" as its folder.
  std::string folder = change.path.substr(0, change.path.size() - name.size());
  if (folder.size() > 1 && folder.ends_with('/')) folder.pop_back();
  return {{"event", change.event},     {"path", change.path},       {"name", std::string(name)},
          {"folder", std::move(folder)}, {"watched", change.watched}, {"depth", change.depth}};
}

}  // namespace

std::shared_ptr<SystemMonitors> SystemMonitors::create(asio::any_io_executor executor,
                                                       MonitorPorts ports, Emit emit) {
  // The constructor is private, which rules out make_shared. The hub must be owned by a
  // shared_ptr, because the weak_from_this() calls give an empty pointer otherwise.
  return std::shared_ptr<SystemMonitors>(
      new SystemMonitors(std::move(executor), std::move(ports), std::move(emit)));
}

// Builds members only: weak_from_this() isn't usable until the shared_ptr exists, so watching has
// to wait for start(). timers_ takes strand_, which is declared, and so built, before it.
SystemMonitors::SystemMonitors(asio::any_io_executor executor, MonitorPorts ports, Emit emit)
    : strand_(asio::make_strand(std::move(executor))),
      ports_(std::move(ports)),
      emit_(std::move(emit)),
      timers_(std::make_unique<Timers>(strand_)) {}

// Defined here, where Timers and the watcher classes are complete types; the unique_ptr members
// can't destroy them from the header's forward declarations.
SystemMonitors::~SystemMonitors() = default;

void SystemMonitors::start() {
  // dispatch runs the work at once when the caller is already on the strand and queues it
  // otherwise.
  asio::dispatch(strand_, [weak = weak_from_this()] {
    if (auto hub = weak.lock()) hub->startOnStrand();
  });
}

void SystemMonitors::configure(Needs needs) {
  // The needs travel inside the handler, so the caller's set can change or go away before the
  // strand gets to it.
  asio::dispatch(strand_, [weak = weak_from_this(), needs = std::move(needs)] {
    if (auto hub = weak.lock()) hub->configureOnStrand(needs);
  });
}

void SystemMonitors::setOnProblem(std::function<void(std::string)> onProblem) {
  // `mutable` lets the captured function be moved out; in a const lambda the move would turn into
  // a copy. The change is made on the strand, where problemReporter() reads onProblem_.
  asio::dispatch(strand_, [weak = weak_from_this(), onProblem = std::move(onProblem)]() mutable {
    if (auto hub = weak.lock()) hub->onProblem_ = std::move(onProblem);
  });
}

// post queues even when the caller is on the strand, where dispatch could run ahead of work
// already waiting. It waits for the queued handlers, not for readings they have spawned.
asio::awaitable<void> SystemMonitors::settled() { co_await asio::post(strand_, asio::use_awaitable); }

void SystemMonitors::emitAll(std::vector<TriggerEvent> events) {
  for (TriggerEvent& event : events) emit_(std::move(event));
}

// Wraps work for ports that call back without arguments: it does nothing once the hub is gone, and
// the locked pointer keeps the hub alive while the work runs.
std::function<void()> SystemMonitors::whileAlive(std::function<void(SystemMonitors&)> work) {
  return [weak = weak_from_this(), work = std::move(work)] {
    if (auto hub = weak.lock()) work(*hub);
  };
}

// ---- Always-on sources ----

void SystemMonitors::startOnStrand() {
  // started_ is not set back, so each port gets its always-on watch once. The sources below keep
  // separate state, and each one returns at once when its port is absent.
  if (started_) return;
  started_ = true;
  startApps();
  startSleepAndLock();
  startMinuteClock();
  startWiFi();
  startPower();
  startVolumes();
  startDisplays();
  startNetwork();
  startAppearance();
}

void SystemMonitors::startApps() {
  if (!ports_.apps) return;
  // Needs no stored state, so the handler takes copies of the emit callback and the clock instead
  // of the hub.
  ports_.apps->watch(strand_, [emit = emit_, now = ports_.now](AppEvent app) {
    emit(TriggerEvent(
        "app", {{"event", app.event}, {"appName", app.appName}, {"bundleID", app.bundleID}},
        now()));
  });
}

void SystemMonitors::startSleepAndLock() {
  if (!ports_.session) return;
  ports_.session->watch(strand_, [weak = weak_from_this()](std::string word) {
    auto hub = weak.lock();
    if (!hub) return;
    // Must be worked out before `word` is moved into the event.
    const bool wake = word == "wake";
    hub->emit_(TriggerEvent("system", {{"event", std::move(word)}}, hub->ports_.now()));
    // A network or power change during sleep is reported right after waking.
    if (wake) {
      hub->checkWiFi();
      hub->checkPower();
    }
  });
}

void SystemMonitors::startMinuteClock() {
  if (!ports_.wallClock) return;
  asio::co_spawn(strand_,
                 runMinuteClock(weak_from_this(), ports_.wallClock, ports_.now,
                                [](SystemMonitors& hub) { hub.tick(); }),
                 asio::detached);
}

void SystemMonitors::tick() {
  // One reading of the clock serves both the local time and the events' date, so they can't fall
  // into different minutes.
  const Timestamp now = ports_.now();
  emitAll(SourceRules::clockTicked(lastMinute_, TimeZone::current().local(now), now));
  // calendar_ is empty until the first configure(). It is ticked even when the rule gave no event.
  if (calendar_) calendar_->tick();
}

void SystemMonitors::startWiFi() {
  if (!ports_.network) return;
  auto baseline = [](SystemMonitors& hub, std::optional<std::string> ssid) {
    // Stored without an event: the network in use at the start is not news. The watch is set only
    // after this, so its signals have a baseline to be compared with.
    hub.lastSSID_ = std::move(ssid);
    hub.ports_.network->watchWifi(hub.strand_, hub.whileAlive([](SystemMonitors& h) {
      h.wifiMayHaveChanged();
    }));
  };
  asio::co_spawn(strand_, readThen(weak_from_this(), ports_.network->currentSSID(), baseline),
                 asio::detached);
}

void SystemMonitors::wifiMayHaveChanged() {
  // Setting a new expiry cancels the pending wait, so a burst of signals ends in one check.
  // Signals at 0 s and 1 s lead to a check at 2.5 s.
  timers_->wifiSettle.expires_after(wifiSettleTime);
  timers_->wifiSettle.async_wait([weak = weak_from_this()](std::error_code error) {
    if (error) return;  // replaced by a later change
    if (auto hub = weak.lock()) hub->checkWiFi();
  });
}

void SystemMonitors::checkWiFi() {
  if (!ports_.network) return;
  auto apply = [](SystemMonitors& hub, std::optional<std::string> ssid) {
    // The comparison is made when the reading arrives, not when it was asked for. If two checks
    // overlap and read the same network, the second finds lastSSID_ already up to date and gives
    // nothing.
    hub.emitAll(SourceRules::wifiChecked(hub.lastSSID_, ssid, hub.ports_.now()));
  };
  asio::co_spawn(strand_, readThen(weak_from_this(), ports_.network->currentSSID(), apply),
                 asio::detached);
}

void SystemMonitors::startPower() {
  if (!ports_.power) return;
  auto baseline = [](SystemMonitors& hub, SystemState::Power power) {
    // As with Wi-Fi, the baseline comes first and the watch second; each later signal asks for a
    // whole new reading through checkPower().
    hub.lastPower_ = power;
    hub.ports_.power->watch(hub.strand_,
                            hub.whileAlive([](SystemMonitors& h) { h.checkPower(); }));
  };
  asio::co_spawn(strand_, readThen(weak_from_this(), ports_.power->power(), baseline),
                 asio::detached);
}

void SystemMonitors::checkPower() {
  if (!ports_.power) return;
  auto apply = [](SystemMonitors& hub, SystemState::Power power) {
    hub.emitAll(SourceRules::powerChecked(hub.lastPower_, power, hub.ports_.now()));
  };
  asio::co_spawn(strand_, readThen(weak_from_this(), ports_.power->power(), apply),
                 asio::detached);
}

void SystemMonitors::startVolumes() {
  if (!ports_.mounts) return;
  // The read is direct, with no coroutine. Drives already mounted go into the list before the
  // watch is set and so give no events.
  drives_ = Drives::mountPoints(ports_.mounts->read());
  ports_.mounts->watch(strand_, whileAlive([](SystemMonitors& hub) { hub.checkVolumes(); }));
}

void SystemMonitors::checkVolumes() {
  std::vector<std::string> drives = Drives::mountPoints(ports_.mounts->read());
  // drives_ must still hold the old list here; it is replaced only after the comparison.
  emitAll(Drives::changes(drives_, drives, ports_.now()));
  drives_ = std::move(drives);
}

void SystemMonitors::startDisplays() {
  if (!ports_.display) return;
  auto baseline = [](SystemMonitors& hub, std::optional<int> count) {
    // Leaving here also skips the watch below, and as the start happens once, the hub then doesn't
    // count screens later on.
    if (!count) return;  // no display
    hub.screenCount_ = *count;
    hub.ports_.display->watch(hub.strand_, [weak = hub.weak_from_this()](DisplayChange change) {
      // Other kinds of display change don't affect the count and cost no reading.
      if (change != DisplayChange::monitors) return;
      if (auto h = weak.lock()) h->countScreens();
    });
  };
  asio::co_spawn(strand_, readThen(weak_from_this(), ports_.display->monitorCount(), baseline),
                 asio::detached);
}

void SystemMonitors::countScreens() {
  auto apply = [](SystemMonitors& hub, std::optional<int> count) {
    // A failed reading leaves screenCount_ as it was, so it isn't mistaken for screens being
    // unplugged.
    if (count) hub.emitAll(SourceRules::screensCounted(hub.screenCount_, *count, hub.ports_.now()));
  };
  asio::co_spawn(strand_, readThen(weak_from_this(), ports_.display->monitorCount(), apply),
                 asio::detached);
}

void SystemMonitors::watchIdle(bool on) {
  if (!on || !ports_.display) {
    timers_->idle.stop();
    lastIdle_ = 0;  // a later start is not a return from an absence long past
    return;
  }
  // configureOnStrand() calls this every time; a running ticker keeps its rhythm and lastIdle_ its
  // value.
  if (timers_->idle.isRunning()) return;
  timers_->idle.start(idlePollPeriod, [weak = weak_from_this()]() -> asio::awaitable<void> {
    std::shared_ptr<DisplayServer> display;
    // Only the display is kept for the wait; the temporary hub pointer ends with this statement,
    // and the hub is locked again once the answer is there.
    if (auto hub = weak.lock()) display = hub->ports_.display;
    if (!display) co_return;
    const std::optional<double> seconds = co_await display->idleSeconds();
    auto hub = weak.lock();
    // Without an answer lastIdle_ stays as it is, and the next check compares with the last known
    // time.
    if (hub && seconds) {
      hub->emitAll(SourceRules::idleChecked(hub->lastIdle_, *seconds, hub->ports_.now()));
    }
  });
}

void SystemMonitors::startNetwork() {
  if (!ports_.network) return;
  // No first reading is asked for: lastConnection_ starts empty, and the first word reported fills
  // it without an event.
  ports_.network->watchConnection(strand_, [weak = weak_from_this()](std::string connection) {
    if (auto hub = weak.lock()) {
      hub->emitAll(SourceRules::networkChanged(hub->lastConnection_, connection, hub->ports_.now()));
    }
  });
}

void SystemMonitors::startAppearance() {
  if (!ports_.appearance) return;
  auto baseline = [](SystemMonitors& hub, std::optional<bool> dark) {
    // `dark` may be empty when the style couldn't be read; the watch is set all the same.
    hub.lastDark_ = dark;
    hub.ports_.appearance->watch(hub.strand_, [weak = hub.weak_from_this()](bool announced) {
      if (auto h = weak.lock()) h->emitAll(SourceRules::appearanceAnnounced(h->lastDark_, announced, h->ports_.now()));
    });
  };
  asio::co_spawn(strand_, readThen(weak_from_this(), ports_.appearance->isDark(), baseline),
                 asio::detached);
}

// ---- On-demand watchers ----

std::function<void(std::string)> SystemMonitors::problemReporter() {
  return [weak = weak_from_this()](std::string text) {
    auto hub = weak.lock();
    // onProblem_ is looked up at each call, so a callback set after the watchers were made still
    // gets their sentences.
    if (hub && hub->onProblem_) hub->onProblem_(std::move(text));
  };
}

void SystemMonitors::configureOnStrand(const Needs& needs) {
  // Watchers are made on the strand at first use and then kept, so a later call only hands them
  // the new needs. Most are made even when nothing is asked of them yet.
  if (!calendar_) calendar_ = CalendarMonitor::create(strand_, ports_.calendar, ports_.now, emit_);
  calendar_->configure(needs.calendarInvitations, needs.calendarEvents);

  if (!mail_) mail_ = std::make_unique<MailMonitor>(problemReporter());
  mail_->configure(needs.mail);

  if (!typing_) {
    typing_ = std::make_unique<TypingWatcher>(strand_, ports_.keyboard, ports_.keyPresses, ports_.now, emit_,
                                              problemReporter());
  }
  typing_->configure(needs.typedAbbreviations);

  if (!windows_) {
    windows_ = std::make_unique<WindowWatcher>(strand_, ports_.frontWindow, ports_.display,
                                               ports_.accessibility, ports_.now, emit_);
  }
  windows_->configure(needs.frontWindow);

  if (!media_) media_ = std::make_unique<MediaWatcher>(strand_, ports_.media, ports_.now, emit_);
  media_->configure({.camera = needs.camera, .microphone = needs.microphone, .output = needs.soundOutput});

  // Made only once a place is needed. After that it is configured on every call, an empty set
  // included, so that places no longer needed are passed on as well.
  if (!placeWatcher_ && !needs.places.empty()) {
    placeWatcher_ = PlaceWatcher::create(strand_, ports_.location, ports_.now, emit_);
  }
  if (placeWatcher_) placeWatcher_->configure(needs.places);

  // Also made on first need, and later stopped rather than destroyed. The function itself is
  // passed, not its result, so the folder is looked up again at each start.
  if (!screenshots_ && needs.screenshots) {
    screenshots_ = std::make_unique<ScreenshotWatcher>(ports_.screenshotFolders, strand_,
                                                       UserFolders::pictures, ports_.now, emit_);
  }
  if (screenshots_) {
    if (needs.screenshots) {
      screenshots_->start();
    } else {
      screenshots_->stop();
    }
  }

  if (!fileWatcher_) {
    fileWatcher_ = std::make_unique<FileWatcher>(
        ports_.folders, strand_, ports_.now,
        [emit = emit_, now = ports_.now](const FileWatcher::Change& change) {
          emit(TriggerEvent("file", filePayload(change), now()));
        });
  }
  fileWatcher_->watch(needs.watchedPaths);
  configureNotifications(needs.notificationNames);
  watchIdle(needs.userIdle);
}

void SystemMonitors::configureNotifications(const std::set<std::string>& names) {
  std::set<std::string> cleaned;
  for (const std::string& name : names) {
    // Trimming makes "a" and " a " one name, and names of nothing but spaces and tabs drop out.
    const std::string_view trimmed = text::trimmedSpacesAndTabs(name);
    if (!trimmed.empty()) cleaned.emplace(trimmed);
  }
  if (cleaned == watchedNotifications_) return;
  // Going from {a, b} to {b, c}, this destroys a's subscription, the loop below skips b, whose
  // subscription stays untouched, and c alone is newly observed.
  std::erase_if(relay_, [&](const auto& entry) { return !cleaned.contains(entry.first); });
  if (ports_.bus) {
    for (const std::string& name : cleaned) {
      if (watchedNotifications_.contains(name)) continue;
      // `name` is captured by copy, since the set it comes from doesn't outlive this call in
      // place.
      relay_.emplace(name, ports_.bus->observe(name, strand_,
                                               [emit = emit_, now = ports_.now, name](
                                                   std::string object) {
                                                 emit(TriggerEvent(
                                                     "notification",
                                                     {{"notification", name},
                                                      {"object", std::move(object)}},
                                                     now()));
                                               }));
    }
  }
  // Replaced last, because the loop above tells new names from old ones by the previous set.
  watchedNotifications_ = std::move(cleaned);
}

}  // namespace brindlet
