// The conditions about the computer's state: the front app, running apps, the Wi-Fi network,
// the sound output, the power source, the battery, idle time and the time of day. State that
// can't be read makes a condition false, never an error.
#include <optional>
#include <string>

#include "actions/system_groups.h"
#include "apps/desktop_entries.h"
#include "base/brindlet_error.h"
#include "builtins/triggers/trigger_matching.h"
#include "logic/clock.h"
#include "text/text.h"

namespace brindlet::SystemItems {

namespace {

using Condition = asio::awaitable<bool> (*)(SharedServices, Params);

// Compares the front window's app id with the wanted one, exactly. Without a window service, or
// with no front window to report, the answer is false. A missing "app" setting is dealt with by
// requiredString before anything is read.
asio::awaitable<bool> isFrontmostApp(SharedServices services, Params params) {
  const std::string app = params.requiredString("app");
  std::optional<WindowOfApp> front;
  if (services->frontWindow) front = co_await services->frontWindow->read();
  co_return front && front->bundleID == app;
}

asio::awaitable<bool> appRunning(SharedServices services, Params params) {
  const std::string app = params.requiredString("app");
  // The order of the tests matters: the service must exist before it's used, and an app name that
  // isn't a valid desktop entry id is turned down before the processes are searched.
  co_return services->apps && DesktopEntries::isValidID(app) && !services->apps->processesOf(app).empty();
}

// True when connected to the named network, or to any network when the name is left blank.
asio::awaitable<bool> wifi(SharedServices services, Params params) {
  // Spaces and tabs around the typed name are dropped, so " Home " matches "Home" and a name of
  // blanks alone counts as none given. The network's own name is compared as it was reported.
  const std::string wanted(text::trimmedSpacesAndTabs(params.string("ssid")));
  std::optional<std::string> current;
  if (services->network) current = co_await services->network->currentSSID();
  // Has to come before the blank-name test, or a blank name would hold even with no network
  // connected.
  if (!current) co_return false;
  co_return wanted.empty() || *current == wanted;
}

// Without a media service the device name stays empty and deviceMatches still makes the decision,
// with the name or part of a name from the setting.
asio::awaitable<bool> soundOutput(SharedServices services, Params params) {
  std::string device;
  if (services->media) device = co_await services->media->outputDeviceName();
  co_return Builtins::deviceMatches(device, params.string("name"));
}

// Shared by the power and battery conditions; without a power service it gives a
// default-constructed state. The services come by reference into a coroutine, so the caller must
// keep them alive until it finishes. Both callers do, by awaiting it at once while holding their
// own SharedServices.
asio::awaitable<SystemState::Power> powerOf(const SystemServices& services) {
  if (!services.power) co_return SystemState::Power{};
  co_return co_await services.power->power();
}

asio::awaitable<bool> power(SharedServices services, Params params) {
  const SystemState::Power state = co_await powerOf(*services);
  // Any source other than "ac" asks for battery power, so the two choices are exact opposites and
  // one of them holds at any moment.
  co_return params.string("source") == "ac" ? state.onAC : !state.onAC;
}

asio::awaitable<bool> battery(SharedServices services, Params params) {
  const SystemState::Power state = co_await powerOf(*services);
  // With no known battery level, both "below" and "above" are false, so a computer without a
  // battery never meets this condition.
  if (!state.batteryLevel) co_return false;
  const double level = params.number("level");
  // Both comparisons are strict: with the level set to 20, a battery at exactly 20 is neither
  // below nor above.
  co_return params.string("comparison") == "below" ? *state.batteryLevel < level : *state.batteryLevel > level;
}

// Compares the time since the last input with a limit in minutes. The two choices split at the
// limit without overlap: for 5 minutes the limit is 300 seconds, and exactly 300 seconds idle
// counts as "away" and not as "active".
asio::awaitable<bool> idle(SharedServices services, Params params) {
  const double limit = params.number("minutes") * 60;
  std::optional<double> seconds;
  // Without a display service the value stays empty and is treated like a display server that
  // gives no answer. With the default 5 minutes, "active" is then true and "away" false.
  if (services->display) seconds = co_await services->display->idleSeconds();
  // A display server that can't say counts as in use just now.
  const double idleFor = seconds.value_or(0);
  co_return params.string("comparison") == "away" ? idleFor >= limit : idleFor < limit;
}

// Holds when the present local time lies in the range and the day is among the chosen ones; both
// are needed.
asio::awaitable<bool> timeRange(SharedServices services, Params params) {
  const std::optional<int> start = Clock::minutes(params.string("start"));
  const std::optional<int> end = Clock::minutes(params.string("end"));
  // A time that can't be parsed is a mistake in the settings and not unreadable state, so it's an
  // error here and not a quiet false.
  if (!start || !end) throw BrindletError::message("Times must look like 09:00");
  // The clock is read once, through the services, so the time and the weekday below belong to the
  // same moment.
  const LocalTime local = TimeZone::current().local(services->now());
  // Times are compared as minutes since midnight: 09:30 is 9 * 60 + 30 = 570, and the default
  // range of 09:00 to 17:00 runs from 540 to 1020.
  if (!Clock::isWithin(local.hour * 60 + local.minute, *start, *end)) co_return false;
  co_return Clock::weekdayMatches(params.value("weekdays"), local.weekday == 0 ? 1 : local.weekday);
}

// Wraps a test function into a definition. The closure keeps its own share of the services and
// passes a copy on each evaluation. The tests take their arguments by value because they are
// coroutines: the copies live in the coroutine's frame and stay valid while it's suspended, even
// after the closure has returned.
ConditionDefinition condition(ConditionDescriptor descriptor, SharedServices services, Condition test) {
  return {.descriptor = std::move(descriptor),
          .evaluate = [services = std::move(services), test](Params params) { return test(services, std::move(params)); }};
}

}  // namespace

// Builds the list in catalogue order, each entry with the test that evaluates it. The tests read
// their settings by the keys given here and compare choice values such as "ac", "below" and "away"
// as plain text, so both sides have to be changed together. The tests for the other value of a
// choice are fallbacks: a renamed "away" would be evaluated as "active" without any error.
std::vector<ConditionDefinition> systemConditions(SharedServices services) {
  return {
      condition({.type = "frontmostApp", .name = "Frontmost App", .summary = "A particular app is in front",
                 .icon = "macwindow", .params = {appSetting()}},
                services, isFrontmostApp),
      condition({.type = "appRunning", .name = "App Is Running", .summary = "A particular app is open",
                 .icon = "app.badge.checkmark", .params = {appSetting()}},
                services, appRunning),
      condition({.type = "wifi", .name = "Wi-Fi Network", .summary = "Connected to a Wi-Fi network", .icon = "wifi",
                 .params = {{.key = "ssid", .label = "Network", .kind = ParamKind::device(DeviceKind::wifiNetwork),
                             .placeholder = "Any network",
                             .help = "Needs Location permission so the desktop reveals network names"}}},
                services, wifi),
      condition({.type = "soundOutput", .name = "Sound Output",
                 .summary = "Sound is playing through a particular device, such as your headphones",
                 .icon = "headphones",
                 .params = {{.key = "name", .label = "Sound goes to", .kind = ParamKind::device(DeviceKind::soundOutput),
                             .placeholder = "Choose a device",
                             .help = "The device sound is going to right now, as in Sound settings. Choose one, or "
                                     "type part of a name to cover several, such as Headphones. Headphones that are "
                                     "connected but not in use don't count.",
                             .required = true}}},
                services, soundOutput),
      condition({.type = "power", .name = "Power Source", .summary = "Plugged in or on battery", .icon = "powerplug",
                 .params = {choiceSetting("source", "Computer is",
                                          {{.value = "ac", .label = "Plugged in"},
                                           {.value = "battery", .label = "On battery"}},
                                          "ac")}},
                services, power),
      condition({.type = "battery", .name = "Battery Level", .summary = "Battery above or below a level",
                 .icon = "battery.50",
                 .params = {choiceSetting("comparison", "Battery is",
                                          {{.value = "below", .label = "Below"}, {.value = "above", .label = "Above"}},
                                          "below"),
                            {.key = "level", .label = "Percent", .kind = ParamKind::number(), .defaultValue = 20,
                             .phrase = "{}%"}}},
                services, battery),
      condition({.type = "idle", .name = "Using the Computer", .summary = "Whether you've touched the computer recently",
                 .icon = "figure.walk",
                 .params = {choiceSetting("comparison", "I have",
                                          {{.value = "active", .label = "Used the computer in the last"},
                                           {.value = "away", .label = "Been away for at least"}},
                                          "active"),
                            {.key = "minutes", .label = "Minutes", .kind = ParamKind::number(), .defaultValue = 5,
                             .phrase = "{} min"}}},
                services, idle),
      condition({.type = "timeRange", .name = "Time Range", .summary = "Between two times, on chosen days",
                 .icon = "clock",
                 .params = {{.key = "start", .label = "From", .kind = ParamKind::time(), .defaultValue = "09:00"},
                            {.key = "end", .label = "Until", .kind = ParamKind::time(), .defaultValue = "17:00"},
                            {.key = "weekdays", .label = "On", .kind = ParamKind::weekdays(),
                             .defaultValue = Value(Value::List{}), .help = "None selected = every day"}}},
                services, timeRange),
  };
}

}  // namespace brindlet::SystemItems
