/*
 * Carries the program's named messages as signals on the session bus and asks the bus whether a
 * name has an owner. Posts, questions and flushes run on the connection's strand, and their
 * closures share ownership of the connection, so they may outlive the SessionBus. Incoming signals
 * pass a match rule, then a reader that checks the name again, then a BusDelivery to the caller's
 * handler. A post returns nothing; its failure is kept for flush.
 */
#include "bus/session_bus.h"

#include <asio/post.hpp>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "bus/bus_client.h"
#include "bus/bus_delivery.h"
#include "bus/on_connection.h"
#include "bus/sd_bus_connection.h"
#include "base/brindlet_error.h"

namespace brindlet {

namespace {

std::exception_ptr busError(std::string text) {
  return std::make_exception_ptr(BrindletError::message(std::move(text)));
}

class SessionBus final : public Bus {
 public:
  explicit SessionBus(std::shared_ptr<SdBusConnection> connection)
      : connection_(std::move(connection)), failure_(std::make_shared<std::string>()) {}

  void post(std::string name, std::string object) override {
    asio::post(connection_->strand(), [connection = connection_, failure = failure_,
                                       name = std::move(name), object = std::move(object)] {
      const int sent = sd_bus_emit_signal(
          connection->bus(), std::string(objectPath).c_str(), std::string(interfaceName).c_str(),
          std::string(signalName).c_str(), "ss", name.c_str(), object.c_str());
      // Only the first failure is kept: if three posts fail, flush names the first one's message.
      if (sent < 0 && failure->empty()) {
        *failure = "Couldn't send \u201C" + name + "\u201D on the session bus (" +
                   std::strerror(-sent) + ")";
      }
      connection->wake();
    });
  }

  BusSubscription observe(std::string name, Executor executor, PostedHandler handler) override {
    detail::BusDelivery<std::string> delivery(std::move(executor), std::move(handler));
    // The reader and the stop function below each hold a copy of delivery, so stopping relies on
    // the copies sharing their state.
    auto read = [delivery, wanted = name](sd_bus_message* message) {
      if (std::optional<std::string> object = postedObject(message, wanted)) delivery(std::move(*object));
    };
    return connection_->subscribe(postedRule(name), [delivery] { delivery.stop(); }, std::move(read));
  }

  asio::awaitable<bool> nameHasOwner(std::string name) override {
    auto connection = connection_;
    auto ask = [connection, name](detail::Finish<bool> finish) {
      // Null until the message is made, so the failure path can unref it whichever step failed.
      sd_bus_message* call = nullptr;
      int made = sd_bus_message_new_method_call(connection->bus(), &call, "org.freedesktop.DBus",
                                                "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                                "NameHasOwner");
      if (made >= 0) made = sd_bus_message_append(call, "s", name.c_str());
      if (made < 0) {
        sd_bus_message_unref(call);
        return finish(busError("Couldn't ask the session bus about \u201C" + name + "\u201D (" +
                               std::strerror(-made) + ")"),
                      false);
      }
      connection->call(call, [finish, name](sd_bus_message* reply, std::string error) {
        // An int because sd-bus writes a "b" as an int; a bool would be overrun.
        int owned = 0;
        if (reply != nullptr && sd_bus_message_read(reply, "b", &owned) < 0) {
          error = "unreadable answer";
        }
        if (!error.empty()) {
          return finish(busError("Couldn't ask the session bus about \u201C" + name + "\u201D (" +
                                 error + ")"),
                        false);
        }
        finish(nullptr, owned != 0);
      });
      // Drops this function's own reference once the call is handed over; the failure path above
      // drops it before returning.
      sd_bus_message_unref(call);
    };
    return detail::onConnection<bool>(connection->strand(), std::move(ask));
  }

  BusSubscription observeOwner(std::string name, Executor executor,
                               OwnerHandler handler) override {
    const std::string rule =
        BusClient::signalRule("org.freedesktop.DBus", "/org/freedesktop/DBus",
                   "org.freedesktop.DBus", "NameOwnerChanged", name);
    detail::BusDelivery<bool> delivery(std::move(executor), std::move(handler));
    auto read = [delivery, wanted = name](sd_bus_message* message) {
      const char* name = nullptr;
      const char* previous = nullptr;
      const char* owner = nullptr;
      if (sd_bus_message_read(message, "sss", &name, &previous, &owner) >= 0 && name == wanted) {
        // An empty new owner means the name was given up. From "" to ":1.42" delivers true, from
        // ":1.42" to "" false, and a handover from ":1.42" to ":1.50" true again.
        delivery(owner != nullptr && *owner != '\0');
      }
    };
    return connection_->subscribe(rule, [delivery] { delivery.stop(); }, std::move(read));
  }

  asio::awaitable<void> flush() override {
    auto connection = connection_;
    auto failure = failure_;
    // Named before the co_await: g++ 12 destroys a closure written inside one twice.
    auto start = [connection, failure](detail::Finish<bool> finish) {
      connection->whenFlushed([finish, failure](std::string error) {
        // The connection's own error comes first; a post's stored failure is reported only when
        // flushing itself went well.
        if (error.empty()) error = *failure;
        finish(error.empty() ? nullptr : busError(std::move(error)), true);
      });
    };
    asio::awaitable<bool> flushed =
        detail::onConnection<bool>(connection->strand(), std::move(start));
    // The bool only fills the template's result and is dropped here.
    co_await std::move(flushed);
  }

 private:
  std::shared_ptr<SdBusConnection> connection_;
  // The first post that failed, on the strand; reported by the next flush.
  std::shared_ptr<std::string> failure_;
};

}  // namespace

std::string postedRule(std::string_view name) {
  return BusClient::signalRule("", Bus::objectPath, Bus::interfaceName, Bus::signalName, name);
}

std::optional<std::string> postedObject(sd_bus_message* message, std::string_view name) {
  const char* posted = nullptr;
  const char* object = nullptr;
  // The name is compared only after a successful read, when posted is set. The object is then
  // copied, as its text lies inside the message.
  if (sd_bus_message_read(message, "ss", &posted, &object) < 0 || posted != name) return std::nullopt;
  return std::string(object);
}

std::shared_ptr<Bus> openSessionBus(asio::any_io_executor executor) {
  return sessionBusOn(SdBusConnection::open(SdBusConnection::Kind::session, std::move(executor)));
}

std::shared_ptr<Bus> sessionBusOn(std::shared_ptr<SdBusConnection> connection) {
  return std::make_shared<SessionBus>(std::move(connection));
}

}  // namespace brindlet
