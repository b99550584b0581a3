#pragma once
// What the Permissions page and the editor's permission banner say: each status's label, symbol,
// colour and button, the two groups of the page, the card's lines, and the banner's title.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/theme/theme_rules.h"
#include "model/macro.h"
#include "permissions/permission.h"

namespace brindlet::PermissionTexts {

struct Presentation {
  std::string label;
  std::string symbol;
  std::optional<Theme::ThemeColor> tint;  // nothing: secondary
  std::string bannerLine;
  std::optional<std::string> button;  // nothing while granted
  friend bool operator==(const Presentation&, const Presentation&) = default;
};
Presentation present(const Permission::Status& status);
// The button of that permission in that status (the status's, but the accessibility switch's
// own while it is denied); nothing while granted.
std::optional<std::string> button(const Permission& permission, const Permission::Status& status);
// The page reads a permission without a recorded status as still being checked; the banner as
// not asked yet.
Permission::Status onPage(const std::map<Permission, Permission::Status>& table, const Permission& permission);
Permission::Status inBanner(const std::map<Permission, Permission::Status>& table, const Permission& permission);

struct Group {
  std::string heading;
  std::vector<Permission> permissions;
  friend bool operator==(const Group&, const Group&) = default;
};
// "USED BY YOUR MACROS" then "NOT NEEDED YET", or "AVAILABLE" alone; empty groups left out.
std::vector<Group> groups(const std::vector<Permission>& all, const std::function<bool(const Permission&)>& needed);

std::string introduction();
Theme::ThemeColor badgeTint(const Permission::Status& status, bool needed);
// "Needed by: A, B", or nothing without needers.
std::optional<std::string> neededBy(const std::vector<Macro>& needers);
// Where to switch it on, for a denied permission.
std::string whereToAllow(const Permission& permission);

// "This macro needs a permission before it can work" or "… needs 3 permissions …"; nothing
// when none is missing.
std::optional<std::string> bannerTitle(std::size_t missing);

}  // namespace brindlet::PermissionTexts
