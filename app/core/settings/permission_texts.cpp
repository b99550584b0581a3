/*
 * Turns permission statuses into the words, symbols and colours of the Permissions page and the
 * editor's banner. `present` is the base table; `button` overrides it for one case, and `onPage`
 * and `inBanner` supply a status where the table has none. The functions keep no state, so the
 * same input gives the same texts.
 */
#include "core/settings/permission_texts.h"

#include "base/app_info.h"
#include "core/linux_wording.h"

namespace brindlet::PermissionTexts {

Presentation present(const Permission::Status& status) {
  using Case = Permission::Status::Case;
  switch (status.kase()) {
    case Case::granted: return {"Allowed", "checkmark.circle.fill", Theme::ThemeColor::green, "", std::nullopt};
    case Case::denied:
      return {"Not allowed", "exclamationmark.circle.fill", Theme::ThemeColor::orange, "Not allowed",
              "Open Settings\u2026"};
    case Case::notAsked: return {"Not asked yet", "circle.dashed", std::nullopt, "Not asked yet", "Allow\u2026"};
    case Case::unknown: return {status.why(), "questionmark.circle", std::nullopt, status.why(), "Allow\u2026"};
  }
  return {};
}

std::optional<std::string> button(const Permission& permission, const Permission::Status& status) {
  if (permission.kind() == Permission::Kind::accessibility && status.kase() == Permission::Status::Case::denied) {
    return std::string(LinuxWording::switchOnAccessibility);
  }
  return present(status).button;
}

Permission::Status onPage(const std::map<Permission, Permission::Status>& table, const Permission& permission) {
  const auto found = table.find(permission);
  return found == table.end() ? Permission::Status::unknown("Checking\u2026") : found->second;
}

Permission::Status inBanner(const std::map<Permission, Permission::Status>& table, const Permission& permission) {
  const auto found = table.find(permission);
  return found == table.end() ? Permission::Status::notAsked() : found->second;
}

std::vector<Group> groups(const std::vector<Permission>& all, const std::function<bool(const Permission&)>& needed) {
  Group used{"USED BY YOUR MACROS", {}};
  Group rest{"", {}};
  // Each permission lands in exactly one group and keeps its order from `all`.
  for (const Permission& permission : all) (needed(permission) ? used : rest).permissions.push_back(permission);
  std::vector<Group> shown;
  if (!used.permissions.empty()) shown.push_back(used);
  if (!rest.permissions.empty()) {
    // The heading depends on the other group, so it is chosen after the split. With three
    // permissions and one needed, two go under "NOT NEEDED YET"; with none needed, all three go
    // under "AVAILABLE".
    rest.heading = used.permissions.empty() ? "AVAILABLE" : "NOT NEEDED YET";
    shown.push_back(rest);
  }
  return shown;
}

std::string introduction() { return std::string(LinuxWording::permissionsIntroduction); }

Theme::ThemeColor badgeTint(const Permission::Status& status, bool needed) {
  // A granted permission is green whether needed or not; the other statuses are told apart only by
  // need.
  if (status.isGranted()) return Theme::ThemeColor::green;
  return needed ? Theme::ThemeColor::orange : Theme::ThemeColor::gray;
}

std::optional<std::string> neededBy(const std::vector<Macro>& needers) {
  if (needers.empty()) return std::nullopt;
  std::string names;
  for (const Macro& macro : needers) names += (names.empty() ? "" : ", ") + macro.name;
  return "Needed by: " + names;
}

std::string whereToAllow(const Permission& permission) {
  // Tested first because accessibility is switched on by its own button, so the directions to a
  // settings page don't apply to it.
  if (permission.kind() == Permission::Kind::accessibility) return std::string(LinuxWording::accessibilitySwitch);
  if (permission.settingsPage() == DesktopSettings::Page::start) return LinuxWording::noSettingsPanel(permission.title());
  return "In Settings, find " + std::string(AppInfo::name) + " under " + permission.settingsName() +
         " and switch it on.";
}

std::optional<std::string> bannerTitle(std::size_t missing) {
  if (missing == 0) return std::nullopt;
  if (missing == 1) return "This macro needs a permission before it can work";
  return "This macro needs " + std::to_string(missing) + " permissions before it can work";
}

}  // namespace brindlet::PermissionTexts
