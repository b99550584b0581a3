/*
 * Prints what the system monitors report for a limited time. The arguments become a set of needs
 * and a duration; one coroutine then prints the media state, starts the monitors with those needs
 * and waits on a timer. Events arrive through printEvent while that wait lasts, all on the one
 * loop, and the timer's end stops it. Objects shared with the coroutine belong to watch, which
 * stays in loop.run until then.
 */
#include "cli/watch.h"

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/io_context.hpp>
#include <asio/steady_timer.hpp>
#include <asio/use_awaitable.hpp>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string_view>
#include <string>

#include "builtins/helpers/places.h"
#include "bus/sd_bus_connection.h"
#include "console/output.h"
#include "model/value.h"
#include "monitors/system_monitors.h"
#include "root/linux_monitor_ports.h"
#include "root/linux_system_services.h"

namespace brindlet::cli {

using console::writeLine;

namespace {

// In seconds, used when no argument is a number.
constexpr double defaultSeconds = 20;
// Longer than anyone watches; keeps the deadline within the clock's range.
constexpr double longestSeconds = 100.0 * 365 * 24 * 3600;

struct WatchWords {
  SystemMonitors::Needs needs;
  double seconds = defaultSeconds;
};

// "place=52.37,4.89,100": a place and its radius in metres after the last comma.
std::optional<WatchedPlace> placeWord(std::string_view word) {
  // The last comma is the one to cut at, because the place has a comma of its own:
  // "52.37,4.89,100" becomes "52.37,4.89" and "100".
  const std::size_t comma = word.rfind(',');
  if (comma == std::string_view::npos) return std::nullopt;
  const std::string_view place = word.substr(0, comma);
  const Value radius = Value::inferred(std::string(word.substr(comma + 1)));
  const auto coordinate = Geo::parse(place);
  if (!radius.isNumber() || !coordinate) return std::nullopt;
  const auto key = Geo::placeKey(place, *radius.numberPayload());
  if (!key) return std::nullopt;
  // The radius is raised to at least 50 metres, so 20 is watched as 50, while the key is made from
  // the number as given.
  return WatchedPlace{*key, coordinate->latitude, coordinate->longitude,
                      std::max(*radius.numberPayload(), 50.0)};
}

// Words may come in any order and add up. A number sets the duration, and the last one stands;
// words that match nothing and places that can't be read are passed over without a message.
WatchWords readWords(const std::vector<std::string>& arguments) {
  WatchWords words;
  for (const std::string& word : arguments) {
    const Value number = Value::inferred(word);
    if (number.isNumber()) {
      words.seconds = *number.numberPayload();
    } else if (word.starts_with("typed=")) {
      // The 6 is the length of "typed="; the same holds for "place=", and the 5 further down for
      // "path=".
      words.needs.typedAbbreviations.insert_or_assign(word.substr(6), false);
    } else if (word == "window") {
      words.needs.frontWindow = true;
    } else if (word == "media") {
      words.needs.camera = true;
      words.needs.microphone = true;
    } else if (word == "sound") {
      words.needs.soundOutput = true;
    } else if (word == "screenshots") {
      words.needs.screenshots = true;
    } else if (word == "calendar") {
      words.needs.calendarInvitations = true;
      words.needs.calendarEvents = true;
    } else if (word.starts_with("place=")) {
      if (auto place = placeWord(std::string_view(word).substr(6))) words.needs.places.insert(*place);
    } else if (word.starts_with("path=")) {
      words.needs.watchedPaths.insert(word.substr(5));
    }
  }
  return words;
}

void printEvent(const TriggerEvent& event) {
  // These three types are left out of the output; other events become a line with the type and its
  // payload as JSON.
  if (event.type() == "time" || event.type() == "interval" || event.type() == "idle") return;
  writeLine(stdout, event.type() + " " + Value(event.payload()).jsonString());
}

// Holds its own share of the media state, which therefore lasts through the three waits.
asio::awaitable<void> printMediaState(std::shared_ptr<MediaState> media) {
  const bool camera = co_await media->cameraInUse();
  const bool microphone = co_await media->microphoneInUse();
  const std::string output = co_await media->outputDeviceName();
  writeLine(stdout, std::string("camera in use: ") + (camera ? "true" : "false") +
            ", microphone in use: " + (microphone ? "true" : "false") +
            ", sound output: " + output);
}

// Prints the media line, then starts the monitors (kept in `monitors` for the life of the
// loop) and ends the loop when the time is up.
asio::awaitable<void> runWatch(asio::io_context& loop, MonitorPorts ports, WatchWords words,
                               std::shared_ptr<SystemMonitors>& monitors) {
  // Has to come before the next line, which moves ports away.
  co_await printMediaState(ports.media);
  // Stored in watch's variable through the reference, so the monitors don't depend on this
  // coroutine's frame.
  monitors = SystemMonitors::create(loop.get_executor(), std::move(ports), printEvent);
  monitors->setOnProblem(Composition::sayOnStandardError);
  monitors->start();
  monitors->configure(words.needs);

  asio::steady_timer end(loop);
  // A huge number such as 1e300 is cut to a hundred years. That is about 3.15e18 nanoseconds,
  // which still fits a signed 64-bit count with its limit near 9.22e18.
  end.expires_after(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(std::min(words.seconds, longestSeconds))));
  co_await end.async_wait(asio::use_awaitable);
  // Needed because monitors with work still pending would keep loop.run from returning.
  loop.stop();
}

}  // namespace

int watch(const std::vector<std::string>& arguments) {
  // Declared first and so destroyed last: the bus and the monitors below both use its executor and
  // must be gone before it.
  asio::io_context loop;
  // Without a session bus the sources that need it stay silent.
  std::shared_ptr<SdBusConnection> sessionBus;
  try {
    sessionBus = SdBusConnection::open(SdBusConnection::Kind::session, loop.get_executor());
  } catch (const std::exception&) {
  }
  std::shared_ptr<SystemMonitors> monitors;
  // The words are read right here, but the coroutine's body starts only once loop.run is called.
  asio::co_spawn(loop,
                 runWatch(loop, Composition::linuxMonitorPorts(loop.get_executor(), sessionBus,
                                                                Composition::sayOnStandardError),
                          readWords(arguments), monitors),
                 asio::detached);
  loop.run();
  return 0;
}

}  // namespace brindlet::cli
