/*
 * Posting first makes sure the click and close signals are subscribed to, then sends the
 * notification and files its click under the id the server returns. A later signal with that id
 * takes the click out of the map and either launches the opener, runs the macro or holds it until
 * a callback is set. The mutex guards the subscriptions, the map, the held clicks and the
 * callback, and it isn't held across any co_await.
 */
#include "notify/bus_notifier.h"

#include <asio/this_coro.hpp>
#include <algorithm>
#include <exception>
#include <filesystem>
#include <system_error>
#include <utility>

#include "base/app_info.h"
#include "base/brindlet_error.h"
#include "process/child_process.h"

namespace brindlet {

namespace {

constexpr const char* server = "org.freedesktop.Notifications";
constexpr const char* serverPath = "/org/freedesktop/Notifications";
// Sent as the action's key and compared with the key in the signal, so both sides have to use this
// same text.
constexpr const char* clickAction = "default";
constexpr const char* messageSound = "message-new-instant";

std::string noServer() {
  return "Notifications can't be shown: no notification server runs on this desktop.";
}

// Whether the server reads the body as markup (its capabilities list "body-markup"); a server
// that doesn't answer takes plain text.
asio::awaitable<bool> serverTakesMarkup(BusClient& bus) {
  try {
    auto asked = bus.call(server, serverPath, server, "GetCapabilities");
    const BusValue::List reply = co_await std::move(asked);
    // An empty reply or one that isn't a list counts as no markup, the same as a failed call.
    const BusValue::List* list = reply.empty() ? nullptr : reply.front().list();
    co_return list != nullptr && std::any_of(list->begin(), list->end(), [](const BusValue& capability) {
      return capability.text() == "body-markup";
    });
  } catch (const BusCallError&) {
    co_return false;
  }
}

// The text as markup that shows it as it is.
std::string escapedForMarkup(const std::string& text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    // Each character is looked at once, so the ampersands added here aren't escaped again: "a < b
    // & c" becomes "a &lt; b &amp; c".
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '"': escaped += "&quot;"; break;
      case '\'': escaped += "&apos;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

}  // namespace

std::shared_ptr<BusNotifier> BusNotifier::make(std::shared_ptr<LazyBusClient> session,
                                               std::shared_ptr<ProcessRunner> processes, std::string opener) {
  // Uses plain new because make_shared can't reach the private constructor. The object has to be
  // owned by a shared_ptr for weak_from_this to work in watchedBus.
  return std::shared_ptr<BusNotifier>(new BusNotifier(std::move(session), std::move(processes), std::move(opener)));
}

asio::awaitable<std::shared_ptr<BusClient>> BusNotifier::watchedBus() {
  std::shared_ptr<BusClient> bus = co_await session_->get();
  const asio::any_io_executor executor = co_await asio::this_coro::executor;
  // Locked only after the last await. Two posts may both get this far, but the check under the
  // lock lets just one of them subscribe.
  std::lock_guard lock(mutex_);
  if (!watches_.empty()) co_return bus;
  // Only the server's own signals count: another program on the bus can't click for it.
  std::weak_ptr<BusNotifier> weak = weak_from_this();
  watches_.push_back(bus->watchSignals(
      BusClient::signalRule(server, serverPath, server, "ActionInvoked"), executor,
      [weak](BusValue::List arguments) {
        auto self = weak.lock();
        if (!self || arguments.size() < 2) return;
        self->invoked(static_cast<std::uint32_t>(arguments[0].integer().value_or(0)),
                      arguments[1].text().value_or(""));
      }));
  watches_.push_back(bus->watchSignals(
      BusClient::signalRule(server, serverPath, server, "NotificationClosed"), executor,
      [weak](BusValue::List arguments) {
        auto self = weak.lock();
        if (!self || arguments.empty()) return;
        self->closed(static_cast<std::uint32_t>(arguments[0].integer().value_or(0)));
      }));
  co_return bus;
}

asio::awaitable<void> BusNotifier::post(std::string title, std::string body, bool sound,
                                        NotificationClick click) {
  // Comes before the Notify call, so the signals are already being watched when the notification
  // appears.
  std::shared_ptr<BusClient> bus = co_await watchedBus();
  // A notification without a summary shows nothing to say whose it is.
  const std::string summary = title.empty() ? std::string(AppInfo::name) : std::move(title);
  const bool clickable = !click.isNothing();
  const bool markup = co_await serverTakesMarkup(*bus);
  if (markup) body = escapedForMarkup(body);
  auto append = [summary, body, sound, clickable](sd_bus_message* call) {
    const std::string app(AppInfo::name);
    const std::string entry(AppInfo::bundleID);
    // The icon is the application's own, installed under its desktop entry's name.
    int made = sd_bus_message_append(call, "susss", app.c_str(), 0u, entry.c_str(), summary.c_str(), body.c_str());
    if (made >= 0) {
      // The number is a count of strings, not of actions: one action is a key followed by its
      // label.
      made = clickable ? sd_bus_message_append(call, "as", 2, clickAction, "Open")
                       : sd_bus_message_append(call, "as", 0);
    }
    if (made >= 0) {
      made = sound ? sd_bus_message_append(call, "a{sv}", 2, "desktop-entry", "s", entry.c_str(), "sound-name",
                                           "s", messageSound)
                   : sd_bus_message_append(call, "a{sv}", 1, "desktop-entry", "s", entry.c_str());
    }
    // A timeout of -1 leaves it to the server how long the notification stays.
    if (made >= 0) made = sd_bus_message_append(call, "i", -1);
    return made;
  };
  std::string failure;
  try {
    auto notify = bus->call(server, serverPath, server, "Notify", append);
    const BusValue::List reply = co_await std::move(notify);
    if (clickable && !reply.empty()) {
      std::lock_guard lock(mutex_);
      // Only clickable notifications are kept. If the server uses an id again, the newer click
      // replaces the older one.
      shown_.insert_or_assign(static_cast<std::uint32_t>(reply.front().integer().value_or(0)), std::move(click));
    }
    co_return;
  } catch (const BusCallError& error) {
    // The reason is carried out of the handler because co_await isn't allowed inside a catch
    // block, and the next question to the bus needs one.
    failure = error.reason();
  }
  // Stays true when the question itself fails, so the error then gives the call's own reason
  // instead of claiming there is no server.
  bool there = true;
  try {
    there = co_await bus->serves(server);
  } catch (const std::exception&) {
  }
  if (!there) throw BrindletError::message(noServer());
  throw BrindletError::message("Couldn't show the notification: " + failure);
}

void BusNotifier::setOnRunMacro(RunMacro onRunMacro) {
  std::lock_guard lock(mutex_);
  onRunMacro_ = std::move(onRunMacro);
  // Setting an empty callback leaves the held clicks waiting for a real one.
  if (!onRunMacro_) return;
  for (const Uuid& id : std::exchange(held_, {})) onRunMacro_(id);
}

void BusNotifier::invoked(std::uint32_t id, const std::string& action) {
  if (action != clickAction) return;
  NotificationClick click;
  {
    std::lock_guard lock(mutex_);
    const auto found = shown_.find(id);
    if (found == shown_.end()) return;
    // The click is taken out while locked, so a second signal for the same id finds nothing. The
    // lock ends before clicked() runs, since that locks the same mutex for a macro and would
    // deadlock.
    click = std::move(found->second);
    shown_.erase(found);
  }
  clicked(click);
}

void BusNotifier::closed(std::uint32_t id) {
  std::lock_guard lock(mutex_);
  shown_.erase(id);
}

void BusNotifier::clicked(const NotificationClick& click) {
  std::string target;
  if (const auto* open = std::get_if<NotificationClick::Open>(&click.action())) {
    std::error_code error;
    // Expands the tilde first, then resolves a relative path against the current directory,
    // because the opener is given absolute paths only.
    const std::filesystem::path path = std::filesystem::absolute(expandingTilde(open->path), error);
    if (error) return;
    target = path.string();
  } else if (const auto* link = std::get_if<NotificationClick::Link>(&click.action())) {
    target = link->url;
  } else if (const auto* macro = std::get_if<NotificationClick::RunMacro>(&click.action())) {
    // Checked under the mutex that setOnRunMacro takes, so a click is either held before the
    // callback is set or passed to it afterwards, and can't slip between the two.
    std::lock_guard lock(mutex_);
    if (onRunMacro_) {
      onRunMacro_(macro->id);
    } else {
      held_.push_back(macro->id);
    }
    return;
  } else {
    return;
  }
  try {
    processes_->launch(opener_, {std::move(target)});
  } catch (const std::exception&) {
    // Nothing is reported back when opening fails.
  }
}

}  // namespace brindlet
