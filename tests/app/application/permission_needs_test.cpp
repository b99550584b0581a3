// The permissions the macros need, over a macro list of its own: what a change of the list
// does to them, heard through the list's change signals.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include <asio/io_context.hpp>

#include "app/core_application.h"
#include "core/application/topics/permission_state.h"
#include "support/named_macro.h"

namespace brindlet {
namespace {

using testing::triggeredBy;

Macro switchedOff(Macro macro) {
  macro.isEnabled = false;
  return macro;
}

class PermissionNeeds : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testing::ensureCoreApplication(); }

  // The list assigned and told, as its owner does.
  void assign(std::vector<Macro> next) {
    const MacroListDiff diff = MacroListDiff::between(macros, next);
    macros = std::move(next);
    Q_EMIT source.listChanged(diff);
    Q_EMIT source.macrosChanged();
  }

  asio::io_context io;
  std::vector<Macro> macros;
  MacroSource source{macros};
  Registry registry;
  PermissionState permissions{io.get_executor(), nullptr, source, registry};
};

TEST_F(PermissionNeeds, AChangeOfTheListIsHeardAndTheNeedsReadAgain) {
  assign({triggeredBy("Where", "location")});
  EXPECT_EQ(permissions.neededPermissions(), (std::vector<Permission>{Permission::location()}));

  QSignalSpy needed(&permissions, &PermissionState::neededChanged);
  assign({triggeredBy("Where", "location"), switchedOff(triggeredBy("Windows", "window"))});
  EXPECT_EQ(needed.count(), 1);
  EXPECT_EQ(permissions.neededPermissions(),
            (std::vector<Permission>{Permission::location(), Permission::accessibility()}));
  EXPECT_EQ(permissions.macrosNeeding(Permission::accessibility()).front().name, "Windows");

  // An edit of one macro: it alone is read again.
  std::vector<Macro> edited = macros;
  edited[0].triggers[0].type = "calendarInvite";
  assign(edited);
  EXPECT_EQ(permissions.neededPermissions(),
            (std::vector<Permission>{Permission::calendars(), Permission::accessibility()}));
  EXPECT_TRUE(permissions.macrosNeeding(Permission::location()).empty());
}

}  // namespace
}  // namespace brindlet
