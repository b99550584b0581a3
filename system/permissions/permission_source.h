#pragma once
// Where the application reads the permissions' statuses and asks for them: the desktop's
// (Permissions), or one with fixed answers for drawing the windows.
#include <asio/awaitable.hpp>
#include <functional>
#include <optional>
#include <string>

#include "permissions/permission.h"

namespace brindlet {

class PermissionSource {
 public:
  virtual ~PermissionSource() = default;

  virtual asio::awaitable<Permission::Status> status(Permission permission) = 0;
  // `changed` is called, on any thread, whenever a status read before may have changed where
  // the desktop says so. It replaces the one before.
  virtual void onChange(std::function<void()> changed) = 0;
  // Asks for it, or sends the person to its settings; the caller reads status() again. Gives,
  // in one sentence, what the person can do when no settings could be opened.
  virtual asio::awaitable<std::optional<std::string>> request(Permission permission) = 0;
};

}  // namespace brindlet
