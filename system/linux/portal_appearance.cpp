#include "linux/portal_appearance.h"

namespace brindlet {

void PortalAppearance::watch(asio::any_io_executor executor, std::function<void(bool)> handler) {
  if (!bus_) return;
  subscriptions_.push_back(bus_->watchSignals(
      BusClient::signalRule("", "/org/freedesktop/portal/desktop",
                            "org.freedesktop.portal.Settings", "SettingChanged",
                            "org.freedesktop.appearance"),
      executor, [handler](BusValue::List arguments) {
        if (arguments.size() < 3 || arguments[0].text() != "org.freedesktop.appearance" ||
            arguments[1].text() != "color-scheme") {
          return;
        }
        handler(arguments[2].integer() == 1);
      }));
}

}  // namespace brindlet
