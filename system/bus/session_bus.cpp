#include "bus/session_bus.h"

#include <asio/async_result.hpp>
#include <asio/execution/outstanding_work.hpp>
#include <asio/post.hpp>
#include <asio/prefer.hpp>
#include <asio/use_awaitable.hpp>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "bus/bus_delivery.h"
#include "bus/sd_bus_connection.h"
#include "base/brindlet_error.h"

namespace brindlet {

namespace {

template <class T>
using Finish = std::function<void(std::exception_ptr, T)>;

// Runs start(finish) on the connection's strand and awaits the value that finish hands over
// there; the awaiting coroutine resumes on its own executor.
template <class T, class Start>
asio::awaitable<T> onConnection(SdBusConnection::Strand strand, Start start) {
  auto initiate = [strand, start = std::move(start)](auto handler) mutable {
    auto held = std::make_shared<decltype(handler)>(std::move(handler));
    auto home = asio::prefer(asio::get_associated_executor(*held),
                             asio::execution::outstanding_work.tracked);
    asio::post(strand, [start = std::move(start), held, home]() mutable {
      start(Finish<T>([held, home](std::exception_ptr error, T value) {
        asio::post(home, [held, error, value = std::move(value)]() mutable {
          std::move(*held)(error, std::move(value));
        });
      }));
    });
  };
  co_return co_await asio::async_initiate<const asio::use_awaitable_t<>&,
                                          void(std::exception_ptr, T)>(std::move(initiate),
                                                                       asio::use_awaitable);
}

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
      if (sent < 0 && failure->empty()) {
        *failure = "Couldn't send \u201C" + name + "\u201D on the session bus (" +
                   std::strerror(-sent) + ")";
      }
      connection->wake();
    });
  }

  BusSubscription observe(std::string name, Executor executor, PostedHandler handler) override {
    const std::string rule = signalRule("", objectPath, interfaceName, signalName, name);
    detail::BusDelivery<std::string> delivery(std::move(executor), std::move(handler));
    return subscribe(rule, delivery, [delivery, wanted = name](sd_bus_message* message) {
      const char* name = nullptr;
      const char* object = nullptr;
      if (sd_bus_message_read(message, "ss", &name, &object) >= 0 && name == wanted) {
        delivery(object);
      }
    });
  }

  asio::awaitable<bool> nameHasOwner(std::string name) override {
    auto connection = connection_;
    return onConnection<bool>(connection->strand(), [connection, name](Finish<bool> finish) {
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
      sd_bus_message_unref(call);
    });
  }

  BusSubscription observeOwner(std::string name, Executor executor,
                               OwnerHandler handler) override {
    const std::string rule =
        signalRule("org.freedesktop.DBus", "/org/freedesktop/DBus",
                   "org.freedesktop.DBus", "NameOwnerChanged", name);
    detail::BusDelivery<bool> delivery(std::move(executor), std::move(handler));
    return subscribe(rule, delivery, [delivery, wanted = name](sd_bus_message* message) {
      const char* name = nullptr;
      const char* previous = nullptr;
      const char* owner = nullptr;
      if (sd_bus_message_read(message, "sss", &name, &previous, &owner) >= 0 && name == wanted) {
        delivery(owner != nullptr && *owner != '\0');
      }
    });
  }

  asio::awaitable<void> flush() override {
    auto connection = connection_;
    auto failure = failure_;
    // Named before the co_await: g++ 12 destroys a closure written inside one twice.
    auto start = [connection, failure](Finish<bool> finish) {
      connection->whenFlushed([finish, failure](std::string error) {
        if (error.empty()) error = *failure;
        finish(error.empty() ? nullptr : busError(std::move(error)), true);
      });
    };
    asio::awaitable<bool> flushed = onConnection<bool>(connection->strand(), std::move(start));
    co_await std::move(flushed);
  }

 private:
  // A match rule for a signal whose first argument is `arg0` (any sender when it is empty).
  // The readers compare the first argument too: a rule can't always say it.
  static std::string signalRule(std::string_view sender, std::string_view objectPath,
                                std::string_view interface, std::string_view member,
                                std::string_view arg0) {
    std::string rule = "type='signal'";
    const auto add = [&rule](std::string_view key, std::string_view value) {
      if (auto quoted = SdBusConnection::quotedMatchValue(value)) {
        rule += "," + std::string(key) + "=" + *quoted;
      }
    };
    if (!sender.empty()) add("sender", sender);
    add("path", objectPath);
    add("interface", interface);
    add("member", member);
    add("arg0", arg0);
    return rule;
  }

  template <class Delivery>
  BusSubscription subscribe(std::string rule, Delivery delivery,
                            SdBusConnection::MessageCallback read) {
    // The id is set and read on the strand only.
    auto id = std::make_shared<std::optional<SdBusConnection::MatchId>>();
    asio::post(connection_->strand(),
               [connection = connection_, rule = std::move(rule), read = std::move(read), id] {
                 *id = connection->addMatch(rule, read);
               });
    std::weak_ptr<SdBusConnection> weak = connection_;
    return BusSubscription([weak, delivery, id, strand = connection_->strand()] {
      delivery.stop();
      asio::post(strand, [weak, id] {
        if (auto connection = weak.lock(); connection && id->has_value()) {
          connection->removeMatch(**id);
        }
      });
    });
  }

  std::shared_ptr<SdBusConnection> connection_;
  // The first post that failed, on the strand; reported by the next flush.
  std::shared_ptr<std::string> failure_;
};

}  // namespace

std::shared_ptr<Bus> openSessionBus(asio::any_io_executor executor) {
  return std::make_shared<SessionBus>(
      SdBusConnection::open(SdBusConnection::Kind::session, std::move(executor)));
}

}  // namespace brindlet
