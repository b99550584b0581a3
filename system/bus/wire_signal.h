#pragma once
// One of the program's messages (bus.h) posted on the session bus by speaking the bus's protocol
// over its socket, for a command that starts, posts one message and ends (a coding agent's hook),
// or that asks the running application one question and waits for its answer (`run`): it then
// loads no bus library, and costs what the bus's own command-line tools cost. Only the
// unix socket addresses of DBUS_SESSION_BUS_ADDRESS are known ("unix:path=", "unix:abstract=";
// without the variable, $XDG_RUNTIME_DIR/bus); for any other the caller uses the full client.
#include <chrono>
#include <cstdint>
#include <functional>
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

// How a question went.
struct Asked {
  enum class Kind {
    answered,     // `object` is the answer
    nobody,       // nothing was sent: no program owns the name asked of
    unreachable,  // nothing was sent: no address known here, no socket, or the bus refused us
    late,         // asked, and no answer came before the deadline
    left,         // asked, and the name's owner left the bus before it answered
    unsure,       // asked, or maybe not, and the connection failed
  };
  Kind kind;
  std::string object = {};
};

// Once `owner` is known to have an owner on the bus, posts the message `name` with `object`, then
// waits until the deadline (however many other messages come meanwhile) for the message
// `answerName` whose object `wanted` accepts, passing others over, or until the owner leaves.
Asked ask(std::string_view owner, std::string_view name, std::string_view object, std::string_view answerName,
          const std::function<bool(std::string_view)>& wanted, std::chrono::steady_clock::time_point deadline);

// The socket the address names: a file path, or an abstract name written with a leading NUL;
// nothing when no part of the address is a unix socket this knows.
std::optional<std::string> socketOf(std::string_view address);

// The whole message: the Posted signal with its two texts, little-endian, with this serial.
std::string postedSignal(std::uint32_t serial, std::string_view name, std::string_view object);

}  // namespace brindlet::WireSignal
