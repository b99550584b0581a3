/*
 * Reads and presses the user interface elements of other apps over AT-SPI's D-Bus interfaces. An
 * element is a pair of bus name and object path: applications() gets the first ones from the
 * registry, children() walks down from them, and the other methods query a single element. The
 * element methods go through ask(), which turns a failed call into an empty optional, so an app
 * that quits or hangs gives no answer rather than an exception. The connection to the
 * accessibility bus is opened by the first call that needs it and then shared under the mutex.
 */
#include "linux/at_spi_tree.h"

#include <asio/this_coro.hpp>
#include <exception>
#include <utility>

#include "base/brindlet_error.h"

namespace brindlet {

namespace {

constexpr const char* accessibleInterface = "org.a11y.atspi.Accessible";
constexpr const char* registryName = "org.a11y.atspi.Registry";
constexpr const char* rootPath = "/org/a11y/atspi/accessible/root";

// AT-SPI's state numbers: bit n of the state set.
constexpr int activeState = 1;
constexpr int enabledState = 8;
constexpr int sensitiveState = 24;

// The references (bus name, object path) in a reply's first value.
std::vector<AccessibleElement> elementsIn(const BusValue::List& reply) {
  // An entry that isn't exactly two strings, or whose bus name is empty, is skipped without losing
  // the rest of the reply.
  std::vector<AccessibleElement> elements;
  if (reply.empty() || reply.front().list() == nullptr) return elements;
  for (const BusValue& reference : *reply.front().list()) {
    const BusValue::List* parts = reference.list();
    if (parts == nullptr || parts->size() != 2) continue;
    std::optional<std::string> connection = (*parts)[0].text();
    std::optional<std::string> path = (*parts)[1].text();
    if (connection && path && !connection->empty()) elements.push_back({std::move(*connection), std::move(*path)});
  }
  return elements;
}

// The set arrives as 32-bit words, lowest states first: state 24 is bit 24 of word 0, and a state
// 40 would be bit 8 of word 1. A word that is absent or not a number reads as "not set".
bool hasState(const BusValue::List& words, int state) {
  const std::size_t word = static_cast<std::size_t>(state / 32);
  if (word >= words.size()) return false;
  return ((words[word].integer().value_or(0) >> (state % 32)) & 1) != 0;
}

}  // namespace

// The numbers are AT-SPI's wire values, so they are independent of the order of AccessibleRole; a
// number without a case here becomes other.
AccessibleRole AtSpiTree::roleOf(std::int64_t atSpiRole) {
  switch (atSpiRole) {
    case 7: return AccessibleRole::checkBox;
    case 11: return AccessibleRole::comboBox;
    case 16: return AccessibleRole::dialog;
    case 23: return AccessibleRole::frame;
    case 29: return AccessibleRole::label;
    case 33: return AccessibleRole::menu;
    case 34: return AccessibleRole::menuBar;
    case 35: return AccessibleRole::menuItem;
    case 41: return AccessibleRole::popupMenu;
    case 43: return AccessibleRole::pushButton;
    case 44: return AccessibleRole::radioButton;
    case 61: return AccessibleRole::text;
    case 62: return AccessibleRole::toggleButton;
    case 69: return AccessibleRole::window;
    case 73: return AccessibleRole::paragraph;
    case 79: return AccessibleRole::entry;
    case 88: return AccessibleRole::link;
    case 116: return AccessibleRole::staticText;
    case 129: return AccessibleRole::pushButtonMenu;
    default: return AccessibleRole::other;
  }
}

asio::awaitable<std::shared_ptr<BusClient>> AtSpiTree::bus() {
  {
    // The mutex is held only for these short looks at the pointer, not across a co_await: a
    // suspended coroutine would keep it locked and could resume on another thread.
    const std::lock_guard lock(mutex_);
    if (accessibilityBus_) co_return accessibilityBus_;
  }
  if (!session_) throw BrindletError::message("Couldn't reach the accessibility service without a session bus");
  auto asked = session_->call("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", {}, callTimeout);
  const BusValue::List reply = co_await std::move(asked);
  const std::optional<std::string> address = reply.empty() ? std::nullopt : reply.front().text();
  if (!address || address->empty()) throw BrindletError::message("The accessibility service gave no address");
  const auto executor = co_await asio::this_coro::executor;
  auto opened = std::make_shared<BusClient>(SdBusConnection::openAddress(*address, "accessibility bus", executor));
  const std::lock_guard lock(mutex_);
  // Two coroutines may both have found no connection and opened one each. The first one stored
  // wins and both callers get it; the spare connection is released after the lock, since it was
  // declared before it.
  if (!accessibilityBus_) accessibilityBus_ = std::move(opened);
  co_return accessibilityBus_;
}

// The element is held by reference while the call is suspended, so a caller has to keep it alive
// until the await ends; the public methods do so by taking theirs by value.
asio::awaitable<std::optional<BusValue::List>> AtSpiTree::ask(const AccessibleElement& element,
                                                               const char* interface, const char* member,
                                                               BusClient::Append append) {
  // Outside the try on purpose of the contract: an unreachable accessibility bus throws to the
  // caller, and only a failed call gives nothing.
  const std::shared_ptr<BusClient> client = co_await bus();
  try {
    auto call = client->call(element.connection, element.path, interface, member, std::move(append), callTimeout);
    co_return co_await std::move(call);
  } catch (const std::exception&) {
    co_return std::nullopt;
  }
}

asio::awaitable<std::vector<AccessibleApp>> AtSpiTree::applications() {
  const std::shared_ptr<BusClient> client = co_await bus();
  // The registry's root has the running accessible apps as its children. This call isn't guarded,
  // so its failure reaches the caller as an exception.
  auto listed = client->call(registryName, rootPath, accessibleInterface, "GetChildren", {}, callTimeout);
  const BusValue::List children = co_await std::move(listed);
  const std::vector<AccessibleElement> elements = elementsIn(children);
  std::vector<AccessibleApp> apps;
  for (const AccessibleElement& element : elements) {
    // Stays 0 when the bus can't tell the process, for instance because the app quit since the
    // list was made; the app is listed all the same.
    int pid = 0;
    try {
      auto name = [connection = element.connection](sd_bus_message* call) {
        return sd_bus_message_append(call, "s", connection.c_str());
      };
      auto asked = client->call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                "GetConnectionUnixProcessID", std::move(name), callTimeout);
      const BusValue::List reply = co_await std::move(asked);
      if (!reply.empty()) pid = static_cast<int>(reply.front().integer().value_or(0));
    } catch (const std::exception&) {
    }
    apps.push_back({element, pid});
  }
  co_return apps;
}

asio::awaitable<std::vector<AccessibleElement>> AtSpiTree::children(AccessibleElement element) {
  const std::optional<BusValue::List> reply = co_await ask(element, accessibleInterface, "GetChildren");
  // A failed call and an element without children look the same to the caller.
  co_return reply ? elementsIn(*reply) : std::vector<AccessibleElement>();
}

asio::awaitable<std::optional<AccessibleRole>> AtSpiTree::role(AccessibleElement element) {
  const std::optional<BusValue::List> reply = co_await ask(element, accessibleInterface, "GetRole");
  // No answer is kept apart from a role that has no case in roleOf, which gives other.
  if (!reply || reply->empty() || !reply->front().integer()) co_return std::nullopt;
  co_return roleOf(*reply->front().integer());
}

asio::awaitable<std::optional<AccessibleStates>> AtSpiTree::states(AccessibleElement element) {
  const std::optional<BusValue::List> reply = co_await ask(element, accessibleInterface, "GetState");
  // Without a state set there is no result at all, rather than one with every state false.
  if (!reply || reply->empty() || reply->front().list() == nullptr) co_return std::nullopt;
  const BusValue::List& words = *reply->front().list();
  co_return AccessibleStates{.active = hasState(words, activeState),
                             .enabled = hasState(words, enabledState),
                             .sensitive = hasState(words, sensitiveState)};
}

// Gives an empty string when the call fails, the property is missing or its value isn't text, so
// labels() needs no error handling of its own.
asio::awaitable<std::string> AtSpiTree::stringProperty(const AccessibleElement& element, const char* name) {
  auto property = [name](sd_bus_message* call) {
    return sd_bus_message_append(call, "ss", accessibleInterface, name);
  };
  auto asked = ask(element, "org.freedesktop.DBus.Properties", "Get", std::move(property));
  const std::optional<BusValue::List> reply = co_await std::move(asked);
  if (!reply || reply->empty()) co_return std::string();
  co_return reply->front().text().value_or(std::string());
}

asio::awaitable<AccessibleLabels> AtSpiTree::labels(AccessibleElement element) {
  AccessibleLabels labels;
  // Asked one after another, each with its own timeout: an app that doesn't answer can hold this
  // up for 3 x 3 s = 9 s.
  labels.name = co_await stringProperty(element, "Name");
  labels.description = co_await stringProperty(element, "Description");
  labels.help = co_await stringProperty(element, "HelpText");
  co_return labels;
}

asio::awaitable<std::optional<std::string>> AtSpiTree::text(AccessibleElement element) {
  // Start offset 0 and end offset -1 ask for the whole text.
  auto whole = [](sd_bus_message* call) { return sd_bus_message_append(call, "ii", 0, -1); };
  auto asked = ask(element, "org.a11y.atspi.Text", "GetText", std::move(whole));
  const std::optional<BusValue::List> reply = co_await std::move(asked);
  // Nothing here means the text couldn't be read, as with an element that doesn't offer the Text
  // interface; an element with no characters gives an empty string.
  if (!reply || reply->empty()) co_return std::nullopt;
  co_return reply->front().text();
}

asio::awaitable<bool> AtSpiTree::press(AccessibleElement element) {
  // Actions are numbered from 0, and the element's first one is taken as the press, whatever its
  // name.
  auto first = [](sd_bus_message* call) { return sd_bus_message_append(call, "i", 0); };
  auto asked = ask(element, "org.a11y.atspi.Action", "DoAction", std::move(first));
  const std::optional<BusValue::List> reply = co_await std::move(asked);
  // True only when the app itself answers that the action was done; a failed call counts as not
  // pressed.
  co_return reply && !reply->empty() && reply->front().boolean().value_or(false);
}

}  // namespace brindlet
