/*
 * Turns the systemd user manager's unit signals into app events. Both signal handlers are set up
 * before the Subscribe call is spawned, so they are in place when the manager starts sending. The
 * unit name in each signal goes through appEventOfUnit, and a unit it can't match to an installed
 * app is dropped.
 */
#include "linux/systemd_app_units.h"

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <exception>
#include <string>

#include "apps/desktop_entries.h"
#include "apps/host_app.h"

namespace brindlet {

namespace {

constexpr const char* systemd1 = "org.freedesktop.systemd1";
constexpr const char* systemdPath = "/org/freedesktop/systemd1";
constexpr const char* systemdManagerInterface = "org.freedesktop.systemd1.Manager";

// The manager sends unit signals only to clients that subscribed.
asio::awaitable<void> subscribe(std::shared_ptr<BusClient> bus) {
  auto ask = bus->call(systemd1, systemdPath, systemdManagerInterface, "Subscribe");
  try {
    // A failed call ends only this detached coroutine; the error goes no further and the signal
    // handlers stay registered.
    co_await std::move(ask);
  } catch (const std::exception&) {
  }
}

}  // namespace

std::optional<AppEvent> appEventOfUnit(std::string_view unit, const char* event) {
  // Other unit types, such as a .slice, are turned away before any desktop entry is looked up.
  if (!unit.ends_with(".scope") && !unit.ends_with(".service")) return std::nullopt;
  const std::optional<std::string> id = HostApp::desktopIDInUnit(unit);
  if (!id) return std::nullopt;
  const std::optional<HostApp::App> app = HostApp::byID(*id, DesktopEntries::applicationFolders());
  if (!app) return std::nullopt;
  return AppEvent{event, app->name, app->desktopID};
}

void SystemdAppUnits::watch(asio::any_io_executor executor,
                            std::function<void(AppEvent)> handler) {
  if (!bus_) return;
  for (const auto& [member, event] : {std::pair{"UnitNew", "launched"}, {"UnitRemoved", "quit"}}) {
    subscriptions_.push_back(bus_->watchSignals(
        BusClient::signalRule(systemd1, systemdPath, systemdManagerInterface, member), executor,
        [handler, event = event](BusValue::List arguments) {
          const std::optional<std::string> unit =
              arguments.empty() ? std::nullopt : arguments[0].text();
          // A signal with no arguments, or whose first one isn't text, is ignored.
          if (!unit) return;
          if (std::optional<AppEvent> app = appEventOfUnit(*unit, event)) handler(std::move(*app));
        }));
  }
  asio::co_spawn(executor, subscribe(bus_), asio::detached);
}

}  // namespace brindlet
