#pragma once
// One of the program's messages (bus.h) posted on the session bus by speaking the bus's protocol
// over its socket, for a command that starts, posts one message and ends (a coding agent's hook):
// it then loads no bus library, and costs what the bus's own command-line tools cost. Only the
// unix socket addresses of DBUS_SESSION_BUS_ADDRESS are known ("unix:path=", "unix:abstract=";
// without the variable, $XDG_RUNTIME_DIR/bus); for any other the caller uses the full client.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace brindlet::WireSignal {

enum class Outcome {
  posted,       // the bus took the message
  unreachable,  // nothing was sent: no address known here, no socket, or the bus refused us
  unsure,       // sent, but the bus didn't answer in time: it may have the message
};

Outcome post(std::string_view name, std::string_view object, std::chrono::steady_clock::time_point deadline);

// The socket the address names: a file path, or an abstract name written with a leading NUL;
// nothing when no part of the address is a unix socket this knows.
std::optional<std::string> socketOf(std::string_view address);

// The whole message: the Posted signal with its two texts, little-endian, with this serial.
std::string postedSignal(std::uint32_t serial, std::string_view name, std::string_view object);

}  // namespace brindlet::WireSignal
