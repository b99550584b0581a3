/*
 * Works out which permissions a macro needs, then reads, asks for and watches them through the
 * ports the object was given. The static half is plain computation: required() gathers the lists
 * of triggers, conditions and steps and merges them. The other half turns a port's answer into a
 * status, and a port that is null counts as a "no" rather than an error. News of changes goes
 * through changed_, shared by the accessibility port and the notification watch. That watch starts
 * with the first reading of the notifications' status.
 */
#include "permissions/permissions.h"

#include <algorithm>
#include <asio/this_coro.hpp>
#include <exception>

#include "catalogue/registry.h"
#include "logic/step_list.h"
#include "permissions/location_permission.h"

namespace brindlet {

namespace {

// Keeps the order of first appearance: {input monitoring, accessibility} plus {accessibility,
// calendars} gives input monitoring, accessibility, calendars.
void add(std::vector<Permission>& list, const std::vector<Permission>& more) {
  for (const Permission& permission : more) {
    if (std::find(list.begin(), list.end(), permission) == list.end()) list.push_back(permission);
  }
}

}  // namespace

std::vector<Permission> Permissions::requiredByTrigger(std::string_view type,
                                                       const Value::Dict& params) {
  if (type == "location") return {Permission::location()};
  if (type == "calendarInvite" || type == "calendarEvent") return {Permission::calendars()};
  if (type == "window") return {Permission::accessibility()};
  if (type == "typedText") {
    // Assumed to erase unless told otherwise: a missing "replace", or one that asBool() throws on,
    // asks for both permissions, and a readable false for input monitoring alone.
    bool erases = true;
    if (const auto replace = params.find("replace"); replace != params.end()) {
      try {
        erases = replace->second.asBool();
      } catch (const std::exception&) {
      }
    }
    if (!erases) return {Permission::inputMonitoring()};
    return {Permission::inputMonitoring(), Permission::accessibility()};
  }
  return {};
}

std::vector<Permission> Permissions::requiredByCondition(std::string_view) { return {}; }

std::vector<Permission> Permissions::requiredByAction(std::string_view type, const Registry& registry) {
  const ActionDefinition* definition = registry.action(type);
  if (definition == nullptr) return {};
  std::vector<Permission> list;
  // The descriptor states bare kinds, made into permissions here; repeats are left to add(). The
  // switch has no default, so a new kind without a case would silently be missing from the list.
  for (const Permission::Kind kind : definition->descriptor.risk.permissions) {
    switch (kind) {
      case Permission::Kind::accessibility: list.push_back(Permission::accessibility()); break;
      case Permission::Kind::inputMonitoring: list.push_back(Permission::inputMonitoring()); break;
      case Permission::Kind::calendars: list.push_back(Permission::calendars()); break;
      case Permission::Kind::location: list.push_back(Permission::location()); break;
      case Permission::Kind::notifications: list.push_back(Permission::notifications()); break;
      case Permission::Kind::automation: break;  // names an app, which an action can't state
    }
  }
  return list;
}

std::vector<Permission> Permissions::required(const Macro& macro, const Registry& registry) {
  std::vector<Permission> list;
  for (const TriggerConfig& trigger : macro.triggers) {
    add(list, requiredByTrigger(trigger.type, trigger.params));
  }
  for (const ConditionConfig& condition : macro.conditions) {
    add(list, requiredByCondition(condition.type));
  }
  StepList::visit(macro.actions, [&list, &registry](const Step& step) {
    // Looks at the visited step's own switch, so what a switched-off step would need isn't asked
    // for.
    if (step.isEnabled) add(list, requiredByAction(step.type, registry));
  });
  return list;
}

// The permission is taken by value because the coroutine can suspend after the caller's own is
// gone. Accessibility reads as denied when it is off or has no port; calendars, input monitoring
// and notifications read as unknown, with the reason to show.
asio::awaitable<Permission::Status> Permissions::status(Permission permission) {
  switch (permission.kind()) {
    case Permission::Kind::accessibility: {
      bool granted = false;
      if (ports_.accessibility) granted = co_await ports_.accessibility->isGranted();
      co_return granted ? Permission::Status::granted() : Permission::Status::denied();
    }
    case Permission::Kind::inputMonitoring:
      co_return inputExtension()
          ? Permission::Status::granted()
          : Permission::Status::unknown("Only on an X11 desktop with its input extension");
    case Permission::Kind::calendars: {
      // Granted once the store answers; it is asked the first time.
      bool answers = false;
      if (ports_.calendar) answers = co_await ports_.calendar->request();
      co_return answers ? Permission::Status::granted()
                        : Permission::Status::unknown("No calendar store on this computer");
    }
    case Permission::Kind::location:
      co_return co_await LocationPermission::status(ports_.location);
    case Permission::Kind::notifications: {
      const bool served = co_await hasNotificationServer();
      co_return served ? Permission::Status::granted()
                       : Permission::Status::unknown("No notification server runs on this desktop");
    }
    case Permission::Kind::automation:
      co_return Permission::Status::unknown("Apps aren't scripted through a permission here");
  }
  // Reached only by a kind outside the cases above, as each of them returns.
  co_return Permission::Status::unknown("Couldn't check");
}

void Permissions::onChange(std::function<void()> changed) {
  // Replaces the function inside the shared object, not the pointer, so handlers that already hold
  // changed_ call the new one. They capture that pointer and not `this`, and so don't depend on
  // this object's lifetime.
  changed_->replace(std::move(changed));
  if (ports_.accessibility) ports_.accessibility->onChange([changed = changed_] { (*changed)(); });
}

bool Permissions::changesUnannounced(const Permission& permission) {
  return permission.kind() == Permission::Kind::location || permission.kind() == Permission::Kind::calendars;
}

asio::awaitable<std::optional<std::string>> Permissions::request(Permission permission) {
  // No desktop's settings can allow a location nobody serves.
  if (permission.kind() == Permission::Kind::location) {
    const Permission::Status served = co_await LocationPermission::status(ports_.location);
    // Only unknown ends here; a location that is served but denied goes on to the settings.
    if (served.kase() == Permission::Status::Case::unknown) co_return std::string(LocationPermission::noService);
  }
  // False without the port, so accessibility then depends on the settings alone. With it, the
  // settings page is still tried after the switch, but failing to open it is no failure of the
  // request.
  const bool switchesOn = permission.kind() == Permission::Kind::accessibility && ports_.accessibility;
  if (switchesOn) co_await ports_.accessibility->request();
  // Accessibility is the desktop's own switch, which asking turned on: its settings only show it.
  if (openSettings(permission) || switchesOn) co_return std::nullopt;
  co_return "No settings program of GNOME, KDE or XFCE is installed: switch on \u201c" + permission.title() +
      "\u201d in your desktop's own settings, or in the program that manages its permissions.";
}

bool Permissions::openSettings(const Permission& permission) {
  return ports_.settings && ports_.settings->open(permission.settingsPage());
}

asio::awaitable<bool> Permissions::hasNotificationServer() {
  if (!ports_.sessionBus) co_return false;
  const asio::any_io_executor executor = co_await asio::this_coro::executor;
  // Subscribes before asking, so a server that starts in between is still noticed. The first
  // caller's executor serves for good; if watching throws, the flag stays unset and the next
  // reading tries again.
  std::call_once(followingNotifications_, [this, &executor] {
    notificationServer_ = ports_.sessionBus->watchSignals(
        BusClient::signalRule("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                              "NameOwnerChanged", "org.freedesktop.Notifications"),
        executor, [changed = changed_](BusValue::List) { (*changed)(); });
  });
  try {
    auto asked = ports_.sessionBus->call(
        "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
        [](sd_bus_message* call) {
          return sd_bus_message_append(call, "s", "org.freedesktop.Notifications");
        });
    const BusValue::List reply = co_await std::move(asked);
    // An empty reply, or one that doesn't begin with a boolean, counts as no server.
    co_return !reply.empty() && reply[0].boolean().value_or(false);
  } catch (const std::exception&) {
    // A failed call is also a "no", so status() gives unknown instead of throwing.
    co_return false;
  }
}

bool Permissions::inputExtension() {
  // The first answer is kept, a "no" included; a null function counts as "no".
  if (!inputExtension_) inputExtension_ = ports_.hasInputExtension && ports_.hasInputExtension();
  return *inputExtension_;
}

}  // namespace brindlet
