// The Permissions page's and the permission banner's texts: each status's presentation, the
// page's two groups, the card's lines and the banner's title.
#include "core/settings/permission_texts.h"

#include <gtest/gtest.h>

namespace brindlet {
namespace {

using PermissionStatus = Permission::Status;

TEST(PermissionTexts, EachStatusHasItsLabelSymbolAndButton) {
  using PermissionTexts::Presentation;
  // Each row lists the whole presentation a status must give. An unknown status has no fixed
  // label: the text it carries, here "No portal", comes back both as the first field and as the
  // fourth, while a granted one leaves the fourth empty and has no button.
  const std::pair<PermissionStatus, Presentation> cases[] = {
      {PermissionStatus::granted(), {"Allowed", "checkmark.circle.fill", Theme::ThemeColor::green, "", std::nullopt}},
      {PermissionStatus::denied(),
       {"Not allowed", "exclamationmark.circle.fill", Theme::ThemeColor::orange, "Not allowed", "Open Settings\u2026"}},
      {PermissionStatus::notAsked(), {"Not asked yet", "circle.dashed", std::nullopt, "Not asked yet", "Allow\u2026"}},
      {PermissionStatus::unknown("No portal"), {"No portal", "questionmark.circle", std::nullopt, "No portal", "Allow\u2026"}},
  };
  for (const auto& [status, expected] : cases) EXPECT_EQ(PermissionTexts::present(status), expected);
  // Asking for accessibility switches the desktop's accessibility support on, and its button says so.
  EXPECT_EQ(PermissionTexts::button(Permission::accessibility(), PermissionStatus::denied()), "Switch On Accessibility");
  // The special wording belongs to the denied status alone; before the first question
  // accessibility has the same button as the table's row.
  EXPECT_EQ(PermissionTexts::button(Permission::accessibility(), PermissionStatus::notAsked()), "Allow\u2026");
  // Location keeps the table's button when denied, so the exception above hangs on the permission
  // as well as on the status.
  EXPECT_EQ(PermissionTexts::button(Permission::location(), PermissionStatus::denied()), "Open Settings\u2026");
  EXPECT_EQ(PermissionTexts::button(Permission::location(), PermissionStatus::granted()), std::nullopt);

  // Only location has an entry, so calendars plays a permission whose status isn't known yet. The
  // two lookups fill that gap differently: the page says it is still checking, the banner treats
  // it as not asked.
  const std::map<Permission, PermissionStatus> table = {{Permission::location(), PermissionStatus::denied()}};
  EXPECT_EQ(PermissionTexts::onPage(table, Permission::calendars()), PermissionStatus::unknown("Checking\u2026"));
  EXPECT_EQ(PermissionTexts::inBanner(table, Permission::calendars()), PermissionStatus::notAsked());
  EXPECT_EQ(PermissionTexts::onPage(table, Permission::location()), PermissionStatus::denied());
}

TEST(PermissionTexts, PermissionsGroupByWhetherAMacroNeedsThem) {
  const std::vector<Permission> all = {Permission::notifications(), Permission::accessibility(),
                                       Permission::calendars()};
  using PermissionTexts::Group;
  // When no permission is needed there is nothing to set the list against, so it stands under
  // "AVAILABLE"; "NOT NEEDED YET" appears below only beside a used group.
  EXPECT_EQ(PermissionTexts::groups(all, [](const Permission&) { return false; }),
            (std::vector<Group>{{"AVAILABLE", all}}));
  EXPECT_EQ(PermissionTexts::groups(all, [](const Permission&) { return true; }),
            (std::vector<Group>{{"USED BY YOUR MACROS", all}}));
  // Calendars is last in the input, yet its group comes first; the other two keep their input
  // order within theirs.
  EXPECT_EQ(PermissionTexts::groups(all, [](const Permission& p) { return p == Permission::calendars(); }),
            (std::vector<Group>{{"USED BY YOUR MACROS", {Permission::calendars()}},
                                {"NOT NEEDED YET", {Permission::notifications(), Permission::accessibility()}}}));
  // An empty list gives no group at all, not a heading with nothing under it.
  EXPECT_TRUE(PermissionTexts::groups({}, [](const Permission&) { return true; }).empty());
}

TEST(PermissionTexts, CardAndBannerLines) {
  EXPECT_EQ(PermissionTexts::badgeTint(PermissionStatus::granted(), true), Theme::ThemeColor::green);
  EXPECT_EQ(PermissionTexts::badgeTint(PermissionStatus::denied(), true), Theme::ThemeColor::orange);
  EXPECT_EQ(PermissionTexts::badgeTint(PermissionStatus::notAsked(), false), Theme::ThemeColor::gray);
  Macro a;
  a.name = "Alpha";
  Macro b;
  b.name = "Beta";
  // No macros means no line, rather than a "Needed by:" with nothing after it.
  EXPECT_EQ(PermissionTexts::neededBy({}), std::nullopt);
  EXPECT_EQ(PermissionTexts::neededBy({a, b}), "Needed by: Alpha, Beta");
  EXPECT_EQ(PermissionTexts::bannerTitle(0), std::nullopt);
  EXPECT_EQ(PermissionTexts::bannerTitle(1), "This macro needs a permission before it can work");
  EXPECT_EQ(PermissionTexts::bannerTitle(3), "This macro needs 3 permissions before it can work");
  // The sentence opens with the words of accessibility's denied button, so renaming that button
  // means changing this text too.
  EXPECT_EQ(PermissionTexts::whereToAllow(Permission::accessibility()),
            "Switch On Accessibility turns on your desktop's accessibility support, which macros use to reach other "
            "apps' menus, buttons and windows.");
  // An empty text would pass the search for "System Settings", which is why emptiness is checked
  // separately.
  for (const Permission& permission : {Permission::accessibility(), Permission::location(), Permission::calendars()}) {
    const std::string where = PermissionTexts::whereToAllow(permission);
    EXPECT_EQ(where.find("System Settings"), std::string::npos) << where;
    EXPECT_FALSE(where.empty());
  }
}

}  // namespace
}  // namespace brindlet
