#pragma once
// The preview's permissions: fixed answers of the kinds this desktop gives, and asking changes
// nothing. Notifications, input monitoring and location are allowed, accessibility is not, and
// there is no calendar store, so the examples that work other apps' windows show the editor's
// banner, as they would on such a desktop.
#include "permissions/permission_source.h"

namespace brindlet {

class PreviewPermissions final : public PermissionSource {
 public:
  asio::awaitable<Permission::Status> status(Permission permission) override;
  void onChange(std::function<void()>) override {}
  asio::awaitable<std::optional<std::string>> request(Permission) override;
};

}  // namespace brindlet
