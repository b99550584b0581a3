/*
 * Keeps a map of wished shortcuts and makes the desktop portal's session follow it. grab() and
 * ungrabAll() change the map under the mutex and start a binding coroutine on the bus executor,
 * unless one is running. That coroutine copies the map, closes the old session, opens a new one if
 * there are wishes, and goes round again if the map changed meanwhile. Creating a session and
 * binding both go through request(), which waits for the portal's Response signal. Presses come
 * back as Activated signals, are checked against the current session and map, and are posted to
 * the watcher's executor.
 */
#include "linux/portal_hotkey_grabs.h"

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/experimental/as_tuple.hpp>
#include <asio/post.hpp>
#include <asio/steady_timer.hpp>
#include <asio/use_awaitable.hpp>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <array>
#include <charconv>
#include <chrono>
#include <exception>
#include <utility>

#include "base/app_info.h"
#include "linux/x11_keys.h"

namespace brindlet {

namespace {

constexpr const char* portalService = "org.freedesktop.portal.Desktop";
constexpr const char* objectPath = "/org/freedesktop/portal/desktop";
constexpr const char* interface = "org.freedesktop.portal.GlobalShortcuts";
// The person may take a while to answer the desktop's dialog about the shortcuts.
constexpr auto answerLimit = std::chrono::minutes(10);

// Keysym names of the keys in the keyboard table that aren't their own character.
constexpr std::array<std::pair<std::uint32_t, const char*>, 26> keyNames{{
    {'=', "equal"}, {'-', "minus"}, {']', "bracketright"}, {'[', "bracketleft"},
    {'\'', "apostrophe"}, {';', "semicolon"}, {'\\', "backslash"}, {',', "comma"},
    {'/', "slash"}, {'.', "period"}, {'`', "grave"}, {XKB_KEY_space, "space"},
    {XKB_KEY_Return, "Return"}, {XKB_KEY_Tab, "Tab"}, {XKB_KEY_BackSpace, "BackSpace"},
    {XKB_KEY_Escape, "Escape"}, {XKB_KEY_KP_Enter, "KP_Enter"}, {XKB_KEY_Delete, "Delete"},
    {XKB_KEY_Home, "Home"}, {XKB_KEY_End, "End"}, {XKB_KEY_Prior, "Prior"},
    {XKB_KEY_Next, "Next"}, {XKB_KEY_Left, "Left"}, {XKB_KEY_Right, "Right"},
    {XKB_KEY_Down, "Down"}, {XKB_KEY_Up, "Up"},
}};

// Lowercase letters and digits are their own names; a capital letter matches nothing here and
// gives no name.
std::optional<std::string> keyName(std::uint32_t keysym) {
  if ((keysym >= 'a' && keysym <= 'z') || (keysym >= '0' && keysym <= '9')) {
    return std::string(1, static_cast<char>(keysym));
  }
  if (keysym >= XKB_KEY_F1 && keysym <= XKB_KEY_F12) {
    // The keysyms from F1 to F12 are consecutive: for F5 the difference is 4, and adding 1 gives
    // "F5".
    return "F" + std::to_string(keysym - XKB_KEY_F1 + 1);
  }
  for (const auto& [known, name] : keyNames) {
    if (known == keysym) return std::string(name);
  }
  return std::nullopt;
}

}  // namespace

asio::awaitable<bool> PortalHotkeyGrabs::isServed(std::shared_ptr<BusClient> session) {
  if (!session) co_return false;
  try {
    const BusValue version = co_await session->property(portalService, objectPath, interface, "version");
    // A version that isn't a number reads as 0 and so as not served, the same as a failed call.
    co_return version.integer().value_or(0) >= 1;
  } catch (const std::exception&) {
    co_return false;
  }
}

// The object has to be owned by a shared_ptr before grab() or watch() is used, since they rely on
// shared_from_this() and weak_from_this(). The private constructor ensures it, and is also why
// make_shared can't be used here.
std::shared_ptr<PortalHotkeyGrabs> PortalHotkeyGrabs::create(std::shared_ptr<BusClient> session,
                                                             asio::any_io_executor busExecutor) {
  return std::shared_ptr<PortalHotkeyGrabs>(
      new PortalHotkeyGrabs(std::move(session), std::move(busExecutor)));
}

PortalHotkeyGrabs::PortalHotkeyGrabs(std::shared_ptr<BusClient> session,
                                     asio::any_io_executor busExecutor)
    : bus_(std::move(session)), busExecutor_(std::move(busExecutor)) {}

std::optional<std::string> PortalHotkeyGrabs::trigger(const Hotkey& hotkey) {
  const std::optional<std::uint32_t> keysym = X11Keys::keysymForKeyCode(hotkey.keyCode);
  const std::optional<std::string> key = keysym ? keyName(*keysym) : std::nullopt;
  if (!key) return std::nullopt;
  // The modifiers are written in a fixed order: 0x120000 with the A key gives "CTRL+SHIFT+a".
  std::string text;
  if (hotkey.modifiers & 0x40000) text += "LOGO+";   // Control
  if (hotkey.modifiers & 0x100000) text += "CTRL+";  // Command
  if (hotkey.modifiers & 0x80000) text += "ALT+";    // Option
  if (hotkey.modifiers & 0x20000) text += "SHIFT+";
  return text + *key;
}

bool PortalHotkeyGrabs::grab(unsigned number, const Hotkey& hotkey) {
  std::optional<std::string> wanted = trigger(hotkey);
  // Refused before the map is touched, so an earlier wish under this number stays.
  if (!wanted) return false;
  std::lock_guard lock(mutex_);
  wishes_[number] = Wish{std::move(*wanted), std::string(AppInfo::name) + ": " + hotkey.shown()};
  bindSoon();
  return true;
}

void PortalHotkeyGrabs::ungrabAll() {
  std::lock_guard lock(mutex_);
  if (wishes_.empty()) return;
  wishes_.clear();
  // With the map empty, the coroutine closes the session and opens no other, which releases the
  // shortcuts.
  bindSoon();
}

void PortalHotkeyGrabs::watch(asio::any_io_executor executor, std::function<void(unsigned)> pressed) {
  {
    // The executor and handler are set under one lock, so activated() can't pair a new one with an
    // old one.
    std::lock_guard lock(mutex_);
    pressExecutor_ = std::move(executor);
    pressed_ = std::move(pressed);
  }
  if (!bus_) return;
  // The handler holds this object weakly, because the subscription is its own member and a strong
  // pointer could keep it alive through itself.
  activations_ = bus_->watchSignals(BusClient::signalRule(portalService, objectPath, interface, "Activated"),
                                    busExecutor_, [weak = weak_from_this()](BusValue::List arguments) {
                                      if (auto self = weak.lock()) self->activated(arguments);
                                    });
}

void PortalHotkeyGrabs::activated(const BusValue::List& arguments) {
  if (arguments.size() < 2) return;
  const std::string session = arguments[0].text().value_or("");
  const std::string id = arguments[1].text().value_or("");
  unsigned number = 0;
  const auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), number);
  // The id is the number openSession() wrote in decimal, and it must be digits to the end: "12"
  // gives 12, while "12x" is dropped.
  if (error != std::errc() || end != id.data() + id.size()) return;
  std::lock_guard lock(mutex_);
  // Drops presses of a session already replaced or closed, and of a number no longer wished for.
  if (session.empty() || session != session_ || !wishes_.contains(number) || !pressed_) return;
  // Posting a copy of the handler lets it run without the mutex, so it may itself call grab() or
  // ungrabAll().
  asio::post(pressExecutor_, [pressed = pressed_, number] { pressed(number); });
}

// The grabs of one registration come one after another: they are bound together once the bus
// executor gets to it, and again whenever they changed meanwhile.
void PortalHotkeyGrabs::bindSoon() {
  // Set even while a coroutine runs, which looks at the flag again before it ends. Three grabs
  // made before its first pass are bound together in that pass.
  changed_ = true;
  if (binding_ || !bus_) return;
  binding_ = true;
  asio::co_spawn(busExecutor_, bindWishes(shared_from_this()), asio::detached);
}

asio::awaitable<void> PortalHotkeyGrabs::bindWishes(std::shared_ptr<PortalHotkeyGrabs> self) {
  for (;;) {
    std::map<unsigned, Wish> wishes;
    {
      std::lock_guard lock(self->mutex_);
      if (!self->changed_) {
        // The flag is tested and binding_ cleared under one lock. A change made earlier is seen
        // here, and one made later finds binding_ false and starts a new coroutine, so none is
        // lost between them.
        self->binding_ = false;
        co_return;
      }
      // Cleared along with taking the copy and before the slow portal calls, so a change during
      // them brings another pass.
      self->changed_ = false;
      wishes = self->wishes_;
    }
    // A portal session's shortcuts are bound once: new ones take a new session.
    auto closing = self->closeSession();
    co_await std::move(closing);
    if (wishes.empty()) continue;
    auto opening = self->openSession(std::move(wishes));
    co_await std::move(opening);
  }
}

asio::awaitable<void> PortalHotkeyGrabs::closeSession() {
  std::string session;
  {
    std::lock_guard lock(mutex_);
    // The path is taken out before the call: presses from the old session are ignored from here
    // on, and the mutex isn't held across the co_await.
    session = std::exchange(session_, {});
  }
  if (session.empty()) co_return;
  try {
    auto closing = bus_->call(portalService, session, "org.freedesktop.portal.Session", "Close");
    co_await std::move(closing);
  } catch (const std::exception&) {
    // The portal has let go of it already.
  }
}

// Calls a portal method that answers through a Request object, and gives the Response's
// results; nothing when the request was refused, failed or went unanswered.
asio::awaitable<std::optional<BusValue::Dict>> PortalHotkeyGrabs::request(std::string member,
                                                                          BusClient::Append append) {
  struct Answer {
    explicit Answer(asio::any_io_executor executor) : timer(std::move(executor)) {}
    asio::steady_timer timer;
    std::optional<BusValue::List> arguments;
  };
  // Shared with the signal handler, so the timer and the answer stay valid for whichever of the
  // two finishes last.
  const auto answer = std::make_shared<Answer>(busExecutor_);
  // Subscribed before the call, so that no answer goes by unseen.
  BusSubscription responses = bus_->watchSignals(
      BusClient::signalRule(portalService, {}, "org.freedesktop.portal.Request", "Response"),
      busExecutor_, [answer](BusValue::List arguments) {
        if (answer->arguments) return;
        answer->arguments = std::move(arguments);
        answer->timer.cancel();
      });
  try {
    auto calling = bus_->call(portalService, objectPath, interface, member, std::move(append));
    co_await std::move(calling);
  } catch (const std::exception&) {
    co_return std::nullopt;
  }
  // The Response may arrive while the call itself is awaited. Its cancel() then found no wait to
  // end, and starting one now would last the full limit.
  if (!answer->arguments) {
    answer->timer.expires_after(answerLimit);
    // Cancelling ends the wait with an error code, which as_tuple returns instead of throwing. The
    // code is ignored, since the arguments show whether an answer came.
    auto waiting = answer->timer.async_wait(asio::experimental::as_tuple(asio::use_awaitable));
    co_await std::move(waiting);
  }
  if (!answer->arguments || answer->arguments->size() < 2) co_return std::nullopt;
  // The first argument is the portal's response code, where 0 is success; one that isn't a number
  // becomes -1 and counts as a refusal.
  if ((*answer->arguments)[0].integer().value_or(-1) != 0) co_return std::nullopt;
  const BusValue::Dict* results = (*answer->arguments)[1].dict();
  if (results == nullptr) co_return std::nullopt;
  co_return *results;
}

asio::awaitable<void> PortalHotkeyGrabs::openSession(std::map<unsigned, Wish> wishes) {
  // The counter keeps tokens distinct: a first session uses "brindlet1", its binding "brindlet2",
  // and the next session "brindlet3".
  const std::string token = "brindlet" + std::to_string(++requests_);
  BusClient::Append sessionOptions = [token](sd_bus_message* call) {
    return sd_bus_message_append(call, "a{sv}", 2, "handle_token", "s", token.c_str(),
                                 "session_handle_token", "s", token.c_str());
  };
  auto creating = request("CreateSession", std::move(sessionOptions));
  const std::optional<BusValue::Dict> created = co_await std::move(creating);
  if (!created) co_return;
  const auto handle = created->find("session_handle");
  const std::string session =
      handle == created->end() ? std::string() : handle->second.text().value_or("");
  if (session.empty()) co_return;
  {
    std::lock_guard lock(mutex_);
    // Stored before binding, so that closeSession() below can find it if the binding fails.
    session_ = session;
  }

  const std::string bindToken = "brindlet" + std::to_string(++requests_);
  // Capturing by reference works because these locals live in this coroutine's frame, which stays
  // suspended here until request() is done.
  BusClient::Append shortcuts = [&session, &wishes, &bindToken](sd_bus_message* call) {
    int result = sd_bus_message_append(call, "o", session.c_str());
    if (result >= 0) result = sd_bus_message_open_container(call, 'a', "(sa{sv})");
    for (const auto& [number, wish] : wishes) {
      // A negative sd-bus result skips the remaining steps and is returned as it is.
      if (result < 0) break;
      const std::string id = std::to_string(number);
      result = sd_bus_message_append(call, "(sa{sv})", id.c_str(), 2, "description", "s",
                                     wish.description.c_str(), "preferred_trigger", "s",
                                     wish.trigger.c_str());
    }
    if (result >= 0) result = sd_bus_message_close_container(call);
    if (result >= 0) {
      result = sd_bus_message_append(call, "sa{sv}", "", 1, "handle_token", "s", bindToken.c_str());
    }
    return result;
  };
  auto binding = request("BindShortcuts", std::move(shortcuts));
  const std::optional<BusValue::Dict> bound = co_await std::move(binding);
  // If the binding was refused, failed or went unanswered, the session is closed again. The wishes
  // stay in the map, but are tried again only after the next grab() or ungrabAll() that changes
  // it.
  if (bound) co_return;
  auto closing = closeSession();
  co_await std::move(closing);
}

}  // namespace brindlet
