/*
 * Makes method calls on a D-Bus connection as awaitables and turns signals into handler calls,
 * with message contents read into BusValue lists. The other requests are built on call(), which
 * sends from the connection's strand and finishes with either the reply's values or a
 * BusCallError. The two watches share another path: a match rule is subscribed on the connection,
 * and a delivery object takes what was read to the handler's executor until the subscription is
 * dropped.
 */
#include "bus/bus_client.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <utility>

#include "bus/bus_delivery.h"
#include "bus/on_connection.h"
#include "base/brindlet_error.h"

namespace brindlet {

namespace {

// Owns its four texts, because the call is built and its failure reported after the caller's
// string views may have gone.
struct Method {
  std::string service;
  std::string path;
  std::string interface;
  std::string member;
};

// The reason goes in twice: inside the full sentence and by itself.
std::exception_ptr callError(const Method& method, const std::string& reason) {
  return std::make_exception_ptr(BusCallError(
      BrindletError::message("Couldn't ask " + method.service + " for " + method.member + " (" + reason + ")"),
      reason));
}

// A reply without arguments gives a default BusValue, not an error.
asio::awaitable<BusValue> firstValue(asio::awaitable<BusValue::List> reply) {
  const BusValue::List values = co_await std::move(reply);
  co_return values.empty() ? BusValue() : values.front();
}

}  // namespace

std::shared_ptr<BusClient> BusClient::open(SdBusConnection::Kind kind, Executor executor) {
  return std::make_shared<BusClient>(SdBusConnection::open(kind, std::move(executor)));
}

// Not a coroutine itself: the views are copied into `send` before this returns, so they need to
// last only for the call and not until the result is awaited.
asio::awaitable<BusValue::List> BusClient::call(std::string_view service, std::string_view path,
                                                std::string_view interface,
                                                std::string_view member, Append append,
                                                std::chrono::milliseconds timeout) {
  auto connection = connection_;
  auto send = [connection, method = Method{std::string(service), std::string(path),
                                           std::string(interface), std::string(member)},
               append = std::move(append), timeout](detail::Finish<BusValue::List> finish) {
    sd_bus_message* call = nullptr;
    int made = sd_bus_message_new_method_call(connection->bus(), &call, method.service.c_str(),
                                              method.path.c_str(), method.interface.c_str(),
                                              method.member.c_str());
    // `append` reports as sd-bus does, negative on failure, so a bad argument and a message that
    // couldn't be created leave through the same check.
    if (made >= 0 && append) made = append(call);
    if (made < 0) {
      sd_bus_message_unref(call);
      // sd-bus returns errno values negated and strerror wants them positive: -22 is looked up as
      // 22, "Invalid argument".
      return finish(callError(method, std::strerror(-made)), {});
    }
    connection->call(
        call,
        [finish, method](sd_bus_message* reply, std::string error) {
          // A null reply means the call failed and `error` says why; otherwise finish gets no
          // exception and the values.
          if (reply == nullptr) return finish(callError(method, error), {});
          finish(nullptr, readBusValues(reply));
        },
        timeout);
    sd_bus_message_unref(call);
  };
  return detail::onConnection<BusValue::List>(connection->strand(), std::move(send));
}

asio::awaitable<BusValue> BusClient::property(std::string_view service, std::string_view path,
                                              std::string_view interface, std::string_view name) {
  // The interface asked about travels as the first argument, while the call itself goes to the
  // standard Properties interface. Both texts are copied, since the lambda runs later.
  auto append = [interface = std::string(interface), name = std::string(name)](
                    sd_bus_message* call) {
    return sd_bus_message_append(call, "ss", interface.c_str(), name.c_str());
  };
  return firstValue(call(service, path, "org.freedesktop.DBus.Properties", "Get",
                         std::move(append)));
}

// True when the name has an owner now or the bus could start a service for it. The second question
// is asked only when the first says no.
asio::awaitable<bool> BusClient::serves(std::string name) {
  constexpr const char* daemon = "org.freedesktop.DBus";
  constexpr const char* daemonPath = "/org/freedesktop/DBus";
  auto owned = call(daemon, daemonPath, daemon, "NameHasOwner",
                    [name](sd_bus_message* message) { return sd_bus_message_append(message, "s", name.c_str()); });
  const BusValue::List owner = co_await std::move(owned);
  if (!owner.empty() && owner.front().boolean().value_or(false)) co_return true;
  auto listed = call(daemon, daemonPath, daemon, "ListActivatableNames");
  const BusValue::List names = co_await std::move(listed);
  // The names come as one array argument, so the first value is the list to search. A reply of
  // another shape counts as not served.
  const BusValue::List* list = names.empty() ? nullptr : names.front().list();
  co_return list != nullptr &&
      std::any_of(list->begin(), list->end(), [&name](const BusValue& listedName) { return listedName.text() == name; });
}

// The reader and the stop function each hold a copy of the delivery, so dropping the subscription
// can stop it from outside the reader.
BusSubscription BusClient::watchSignals(std::string rule, Executor executor,
                                        std::function<void(BusValue::List)> handler) {
  detail::BusDelivery<BusValue::List> delivery(std::move(executor), std::move(handler));
  auto read = [delivery](sd_bus_message* message) { delivery(readBusValues(message)); };
  return connection_->subscribe(std::move(rule), [delivery] { delivery.stop(); },
                                std::move(read));
}

BusSubscription BusClient::watchProperties(
    std::string service, std::string path, std::string interface, Executor executor,
    std::function<void(std::string path, BusValue::Dict changed)> handler) {
  detail::BusDelivery<std::string, BusValue::Dict> delivery(std::move(executor),
                                                           std::move(handler));
  auto read = [delivery, interface](sd_bus_message* message) {
    // The handler is told the path from the message, which matters when `path` is empty: the rule
    // then matches the signal on more than one object.
    const char* path = sd_bus_message_get_path(message);
    const BusValue::List arguments = readBusValues(message);
    // signalRule leaves out an interface it can't quote, so the first argument is compared here as
    // well. The signal's third argument, the names of properties invalidated without a value,
    // isn't passed on.
    if (arguments.size() < 2 || arguments[0].text() != interface) return;
    const BusValue::Dict* changed = arguments[1].dict();
    delivery(path != nullptr ? path : "", changed != nullptr ? *changed : BusValue::Dict());
  };
  return connection_->subscribe(signalRule(service, path, "org.freedesktop.DBus.Properties",
                                           "PropertiesChanged", interface),
                                [delivery] { delivery.stop(); }, std::move(read));
}

// An empty argument puts no condition in the rule: with just a path and a member given, it holds
// the type, the path and the member, in that order.
std::string BusClient::signalRule(std::string_view sender, std::string_view path,
                                  std::string_view interface, std::string_view member,
                                  std::string_view arg0) {
  std::string rule = "type='signal'";
  const auto add = [&rule](std::string_view key, std::string_view value) {
    if (value.empty()) return;
    if (auto quoted = SdBusConnection::quotedMatchValue(value)) {
      rule += "," + std::string(key) + "=" + *quoted;
    }
  };
  add("sender", sender);
  add("path", path);
  add("interface", interface);
  add("member", member);
  add("arg0", arg0);
  return rule;
}

}  // namespace brindlet
