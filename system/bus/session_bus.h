#pragma once
// The program's messages on the real session bus, through sd-bus.
#include <systemd/sd-bus.h>

#include <asio/any_io_executor.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "bus/bus.h"

namespace brindlet {

class SdBusConnection;

// Connects to the session bus; its work runs on a strand of `executor`. Throws BrindletError
// with one sentence when there is no session bus.
std::shared_ptr<Bus> openSessionBus(asio::any_io_executor executor);
// The program's messages through a session-bus connection that other clients share.
std::shared_ptr<Bus> sessionBusOn(std::shared_ptr<SdBusConnection> connection);

// The match rule that selects the program's messages of one name.
std::string postedRule(std::string_view name);
// The object of a program's message of that name; nothing for any other message.
std::optional<std::string> postedObject(sd_bus_message* message, std::string_view name);

}  // namespace brindlet
