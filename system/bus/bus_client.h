#pragma once
// Talking to the services on a bus (logind, UPower, NetworkManager, the desktop portal ...):
// method calls with a time limit, properties and their changes, and any signal, with what they
// carry read into plain values on the connection's strand and handed over on the caller's
// executor.
#include <asio/any_io_executor.hpp>
#include <asio/awaitable.hpp>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "base/brindlet_error.h"
#include "bus/bus.h"
#include "bus/bus_value.h"
#include "bus/sd_bus_connection.h"

namespace brindlet {

// A method call that failed: the sentence says which call; `reason` is the error's own text as
// the service (or the bus) gave it.
class BusCallError : public BrindletError {
 public:
  BusCallError(BrindletError sentence, std::string reason)
      : BrindletError(std::move(sentence)), reason_(std::move(reason)) {}
  const std::string& reason() const { return reason_; }

 private:
  std::string reason_;
};

class BusClient {
 public:
  using Executor = asio::any_io_executor;
  using Append = std::function<int(sd_bus_message* call)>;  // adds the arguments
  static constexpr std::chrono::milliseconds defaultTimeout{3000};

  explicit BusClient(std::shared_ptr<SdBusConnection> connection)
      : connection_(std::move(connection)) {}
  // Throws BrindletError with one sentence when the bus can't be reached.
  static std::shared_ptr<BusClient> open(SdBusConnection::Kind kind, Executor executor);

  // The reply's values. Throws BusCallError when the call fails or no reply came in time.
  // (g++ 12 destroys twice what a co_await expression makes and owns, such as a lambda turned
  // into an Append: make the awaitable first, then await it.)
  asio::awaitable<BusValue::List> call(std::string_view service, std::string_view path,
                                       std::string_view interface, std::string_view member,
                                       Append append = {},
                                       std::chrono::milliseconds timeout = defaultTimeout);
  // One property's value. Throws BrindletError when it can't be read.
  asio::awaitable<BusValue> property(std::string_view service, std::string_view path,
                                     std::string_view interface, std::string_view name);
  // Whether a connection owns the well-known name now or the bus would start one for it (its
  // service is activatable). Throws BusCallError when the bus doesn't answer.
  asio::awaitable<bool> serves(std::string name);

  // Calls handler on executor with the arguments of every signal that the match rule selects.
  [[nodiscard]] BusSubscription watchSignals(std::string rule, Executor executor,
                                             std::function<void(BusValue::List)> handler);
  // Calls handler on executor with the object's path and the changed properties whenever
  // properties of `interface` change (on any object of the service when path is empty).
  [[nodiscard]] BusSubscription watchProperties(
      std::string service, std::string path, std::string interface, Executor executor,
      std::function<void(std::string path, BusValue::Dict changed)> handler);

  // A match rule for a signal; empty parts are left out.
  static std::string signalRule(std::string_view sender, std::string_view path,
                                std::string_view interface, std::string_view member,
                                std::string_view arg0 = {});

 private:
  std::shared_ptr<SdBusConnection> connection_;
};

}  // namespace brindlet
