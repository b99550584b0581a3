#include "linux/at_spi_accessibility.h"

#include <exception>

namespace brindlet {

namespace {

constexpr const char* a11yBus = "org.a11y.Bus";
constexpr const char* a11yPath = "/org/a11y/bus";
constexpr const char* statusInterface = "org.a11y.Status";

}  // namespace

asio::awaitable<bool> AtSpiAccessibility::isGranted() {
  if (!bus_) co_return false;
  try {
    co_return(co_await bus_->property(a11yBus, a11yPath, statusInterface, "IsEnabled"))
        .boolean()
        .value_or(false);
  } catch (const std::exception&) {
    co_return false;
  }
}

asio::awaitable<void> AtSpiAccessibility::request() {
  if (!bus_ || requested_ || co_await isGranted()) co_return;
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
}

}  // namespace brindlet
