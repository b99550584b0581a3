#include "linux/portal_appearance.h"

namespace brindlet {

namespace {

constexpr const char* portal = "org.freedesktop.portal.Desktop";
constexpr const char* portalPath = "/org/freedesktop/portal/desktop";
constexpr const char* settings = "org.freedesktop.portal.Settings";
constexpr const char* appearance = "org.freedesktop.appearance";
constexpr const char* colorScheme = "color-scheme";

int appendSetting(sd_bus_message* call) { return sd_bus_message_append(call, "ss", appearance, colorScheme); }

}  // namespace

asio::awaitable<std::optional<bool>> PortalAppearance::isDark() {
  if (!bus_) co_return std::nullopt;
  // Both answer a variant holding the value (Read's holds another variant, read as what it holds).
  for (const char* method : {"ReadOne", "Read"}) {
    try {
      const BusValue::List reply = co_await bus_->call(portal, portalPath, settings, method, appendSetting);
      if (reply.empty() || !reply[0].integer()) co_return std::nullopt;
      co_return *reply[0].integer() == 1;
    } catch (const BrindletError&) {
      // An older portal has no ReadOne; one that answers neither has no style to give.
    }
  }
  co_return std::nullopt;
}

void PortalAppearance::watch(asio::any_io_executor executor, std::function<void(bool)> handler) {
  if (!bus_) return;
  subscriptions_.push_back(bus_->watchSignals(
      BusClient::signalRule("", portalPath, settings, "SettingChanged", appearance),
      executor, [handler](BusValue::List arguments) {
        if (arguments.size() < 3 || arguments[0].text() != appearance || arguments[1].text() != colorScheme) {
          return;
        }
        handler(arguments[2].integer() == 1);
      }));
}

}  // namespace brindlet
