#pragma once
// Which permissions a macro needs, how far each is granted (read without asking anyone), asking
// for one, and opening its settings page.
//
// On this desktop: accessibility is AT-SPI's switch, which asking turns on; noticing typed text
// works on X11 with the input extension; calendars can't be read; location is what GeoClue
// makes available; notifications need a notification server on the session bus; no app is
// scripted through a permission, so a macro never needs automation, and Wi-Fi names need no
// location.
#include <asio/awaitable.hpp>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "async/shared_callback.h"
#include "bus/bus_client.h"
#include "model/macro.h"
#include "permissions/permission.h"
#include "permissions/permission_source.h"
#include "ports/accessibility_permission.h"
#include "ports/calendar_access.h"
#include "ports/desktop_settings.h"
#include "ports/location_service.h"

namespace brindlet {

class Registry;

struct PermissionPorts {
  std::shared_ptr<AccessibilityPermission> accessibility{};
  std::shared_ptr<LocationService> location{};
  // The calendar store; null: none.
  std::shared_ptr<CalendarAccess> calendar{};
  // The session bus, to see whether a notification server runs; null without one.
  std::shared_ptr<BusClient> sessionBus{};
  // Whether the display is X11 with its input extension (asked at most once).
  std::function<bool()> hasInputExtension{};
  // The desktop's settings program; null: none.
  std::shared_ptr<DesktopSettings> settings{};
};

class Permissions final : public PermissionSource {
 public:
  explicit Permissions(PermissionPorts ports) : ports_(std::move(ports)) {}

  // Each permission once, in first-seen order: the triggers', the conditions', then the
  // switched-on steps' at any depth, as their actions state them in the registry.
  static std::vector<Permission> required(const Macro& macro, const Registry& registry);
  static std::vector<Permission> requiredByTrigger(std::string_view type, const Value::Dict& params);
  static std::vector<Permission> requiredByCondition(std::string_view type);
  // What the registry's action of that type states; nothing for a type it lacks.
  static std::vector<Permission> requiredByAction(std::string_view type, const Registry& registry);

  asio::awaitable<Permission::Status> status(Permission permission) override;
  // Told when the accessibility switch was flipped, or a notification server came or went.
  void onChange(std::function<void()> changed) override;
  // Whether the permission's status can change without the desktop saying so (location,
  // calendars), so that it is read again from time to time while it matters.
  static bool changesUnannounced(const Permission& permission);
  asio::awaitable<std::optional<std::string>> request(Permission permission) override;
  // Opens the desktop's settings at the permission's page (at their start where they have
  // none); false when there are no settings to open.
  bool openSettings(const Permission& permission);

  // Whether this copy was built without a release signature.
#ifdef BRINDLET_SIGNED_BUILD
  static constexpr bool isUnsignedBuild = false;
#else
  static constexpr bool isUnsignedBuild = true;
#endif

 private:
  asio::awaitable<bool> hasNotificationServer();
  bool inputExtension();

  PermissionPorts ports_;
  std::optional<bool> inputExtension_;
  // Who hears of changes; shared with the bus's handlers.
  std::shared_ptr<SharedCallback> changed_ = std::make_shared<SharedCallback>();
  std::once_flag followingNotifications_;
  BusSubscription notificationServer_;
};

}  // namespace brindlet
