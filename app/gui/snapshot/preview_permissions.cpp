/*
 * Answers from a fixed choice by the permission's kind, so the computer's real settings are never
 * consulted and neither coroutine waits on anything.
 */
#include "gui/snapshot/preview_permissions.h"

namespace brindlet {

asio::awaitable<Permission::Status> PreviewPermissions::status(Permission permission) {
  switch (permission.kind()) {
    case Permission::Kind::accessibility: co_return Permission::Status::denied();
    case Permission::Kind::calendars: co_return Permission::Status::unknown("No calendar store on this computer");
    case Permission::Kind::notifications:
    case Permission::Kind::inputMonitoring:
    case Permission::Kind::location: co_return Permission::Status::granted();
    // Leaves the switch for the answer below it; with no default label, a compiler can warn when a
    // new kind isn't handled here.
    case Permission::Kind::automation: break;
  }
  co_return Permission::Status::unknown("Apps aren't scripted through a permission here");
}

asio::awaitable<std::optional<std::string>> PreviewPermissions::request(Permission) { co_return std::nullopt; }

}  // namespace brindlet
