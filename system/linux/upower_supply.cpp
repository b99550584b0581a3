/*
 * Reads the power state from UPower one property at a time into a result that starts at its
 * defaults. Change reports carry no values, so the handler has to call power again to learn what
 * changed.
 */
#include "linux/upower_supply.h"

#include <cmath>
#include <exception>

namespace brindlet {

namespace {

constexpr const char* upower = "org.freedesktop.UPower";
constexpr const char* upowerPath = "/org/freedesktop/UPower";
constexpr const char* displayDevice = "/org/freedesktop/UPower/devices/DisplayDevice";
constexpr const char* upowerDeviceInterface = "org.freedesktop.UPower.Device";
constexpr std::int64_t batteryType = 2;

}  // namespace

asio::awaitable<SystemState::Power> UPowerSupply::power() {
  SystemState::Power power;
  if (!bus_) co_return power;
  try {
    // Read first: if this throws, the battery isn't asked about and the default for onAC stands.
    const BusValue onBattery = co_await bus_->property(upower, upowerPath, upower, "OnBattery");
    // A reply that isn't a boolean counts as not on battery, so onAC becomes true.
    power.onAC = !onBattery.boolean().value_or(false);
    const BusValue present = co_await bus_->property(upower, displayDevice, upowerDeviceInterface,
                                                     "IsPresent");
    const BusValue type = co_await bus_->property(upower, displayDevice, upowerDeviceInterface, "Type");
    if (present.boolean().value_or(false) && type.integer() == batteryType) {
      const BusValue percentage =
          co_await bus_->property(upower, displayDevice, upowerDeviceInterface, "Percentage");
      // Rounded to the nearest whole percent: 79.4 gives 79 and 79.5 gives 80.
      if (auto level = percentage.number()) power.batteryLevel = static_cast<int>(std::lround(*level));
    }
  } catch (const std::exception&) {
    // What could be read stands.
  }
  co_return power;
}

void UPowerSupply::watch(asio::any_io_executor executor, std::function<void()> handler) {
  if (!bus_) return;
  // Both subscriptions share this callback, which drops the changed names and values.
  auto changed = [handler](std::string, BusValue::Dict) { handler(); };
  subscriptions_.push_back(bus_->watchProperties(upower, upowerPath, upower, executor, changed));
  subscriptions_.push_back(
      bus_->watchProperties(upower, displayDevice, upowerDeviceInterface, executor, changed));
}

}  // namespace brindlet
