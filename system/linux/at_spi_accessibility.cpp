/*
 * Answers whether the desktop's accessibility switch is on from a cached value, and can turn the
 * switch on over D-Bus. The first question subscribes to the change signals before it reads the
 * property. Those signals then set the cache or mark it unknown, and an unknown value makes the
 * next question read again. The callbacks hold the cached state through a shared pointer, not the
 * object itself, so it stays valid for them.
 */
#include "linux/at_spi_accessibility.h"

#include <asio/this_coro.hpp>
#include <exception>

namespace brindlet {

namespace {

constexpr const char* a11yBus = "org.a11y.Bus";
constexpr const char* a11yPath = "/org/a11y/bus";
constexpr const char* statusInterface = "org.a11y.Status";

}  // namespace

void AtSpiAccessibility::Known::heard(int now) {
  // Counted before the value is stored, so a reading that ends in between sees a newer count and
  // isn't kept.
  ++changes;
  value = now;
  changed();
}

void AtSpiAccessibility::onChange(std::function<void()> changed) { known_->changed.replace(std::move(changed)); }

void AtSpiAccessibility::followChanges(asio::any_io_executor executor) {
  switchChanges_ = bus_->watchProperties(
      a11yBus, a11yPath, statusInterface, executor,
      [known = known_](std::string, BusValue::Dict changed) {
        const auto enabled = changed.find("IsEnabled");
        // A change that doesn't carry the switch as a boolean counts as unknown, so the next
        // isGranted reads the property.
        const std::optional<bool> on =
            enabled != changed.end() ? enabled->second.boolean() : std::nullopt;
        known->heard(on ? (*on ? Known::on : Known::off) : Known::unknown);
      });
  // The accessibility bus started, restarted or went: what it says has to be read again.
  ownerChanges_ = bus_->watchSignals(
      BusClient::signalRule("org.freedesktop.DBus", "/org/freedesktop/DBus",
                            "org.freedesktop.DBus", "NameOwnerChanged", a11yBus),
      executor, [known = known_](BusValue::List) { known->heard(Known::unknown); });
}

asio::awaitable<bool> AtSpiAccessibility::isGranted() {
  if (!bus_) co_return false;
  const asio::any_io_executor executor = co_await asio::this_coro::executor;
  std::call_once(following_, [this, &executor] { followChanges(executor); });
  if (const int value = known_->value; value != Known::unknown) co_return value == Known::on;
  const unsigned changesBefore = known_->changes;
  bool on = false;
  try {
    const BusValue enabled = co_await bus_->property(a11yBus, a11yPath, statusInterface, "IsEnabled");
    on = enabled.boolean().value_or(false);
  } catch (const std::exception&) {
    // Not readable: off until the accessibility bus says otherwise.
  }
  // Kept only if no change was heard during the reading; the exchange also leaves a value that is
  // already known alone.
  if (known_->changes == changesBefore) {
    int expected = Known::unknown;
    known_->value.compare_exchange_strong(expected, on ? Known::on : Known::off);
  }
  co_return on;
}

asio::awaitable<void> AtSpiAccessibility::request() {
  if (!bus_ || requested_) co_return;
  const bool granted = co_await isGranted();
  if (granted) co_return;
  // Set before the call, so a failed attempt isn't repeated by this object.
  requested_ = true;
  try {
    auto switchOn = [](sd_bus_message* call) {
      return sd_bus_message_append(call, "ssv", statusInterface, "IsEnabled", "b", 1);
    };
    auto set = bus_->call(a11yBus, a11yPath, "org.freedesktop.DBus.Properties", "Set",
                          std::move(switchOn));
    co_await std::move(set);
  } catch (const std::exception&) {
  }
  // Read afresh next time rather than wait for the change signal.
  ++known_->changes;
  known_->value = Known::unknown;
}

}  // namespace brindlet
