/*
 * Runs the system actions that control other apps against fake ports and compares the sentence
 * each one fails with. The fixture starts with permission refused; a test grants it or swaps a
 * service, then calls failure, which builds the action on the services as they are at that moment.
 * The last test needs no fixture and checks directly how text is cut into pieces for typing.
 */
#include <gtest/gtest.h>

#include <asio/io_context.hpp>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "accessibility/typing.h"
#include "actions/system_items.h"
#include "base/brindlet_error.h"
#include "support/run_coroutine.h"
#include "system/accessibility/fake_accessible_tree.h"
#include "system/fakes/fake_action_services.h"
#include "system/fakes/fake_ports.h"

namespace brindlet {
namespace {

class AccessibilityActionsTest : public ::testing::Test {
 protected:
  // The session hands out the fixture's own fakes, so a test can change them after this and still
  // be heard. No key service is set here; tests that press keys add one.
  AccessibilityActionsTest() {
    permission->granted = false;
    services.accessibility = std::make_shared<Accessibility>(Accessibility::Services{
        .open = [this](asio::any_io_executor) { return Accessibility::Session{permission, tree}; },
        .apps = std::make_shared<testing::FakeRunningApps>(),
        .frontWindow = std::make_shared<testing::FakeFrontWindow>()});
  }

  // Gives the sentence of a BrindletError, or "(no error)" when the action finishes. A type the
  // catalogue doesn't know throws a logic_error, which isn't caught here, so a misspelt type fails
  // the test instead of passing for an action's own failure.
  std::string failure(std::string_view type, Value::Dict settings) {
    const auto shared = std::make_shared<const SystemServices>(services);
    const std::optional<ActionDefinition> action = SystemItems::action(type, [&shared] { return shared; });
    if (!action) throw std::logic_error("no such action");
    try {
      testing::runCoroutine(context, action->run(Params(std::move(settings), action->descriptor.params), {}));
    } catch (const BrindletError& error) {
      return error.description();
    }
    return "(no error)";
  }

  asio::io_context context;
  std::shared_ptr<testing::FakeAccessibility> permission = std::make_shared<testing::FakeAccessibility>();
  std::shared_ptr<testing::FakeAccessibleTree> tree = std::make_shared<testing::FakeAccessibleTree>();
  SystemServices services;
};

// Mistakes that can be seen in the settings are reported without bothering the user for
// permission, hence no request after the first loop.
TEST_F(AccessibilityActionsTest, SettingKeyAndLayoutErrorsComeBeforeThePermissionCheck) {
  struct Case {
    std::string type;
    Value::Dict settings;
    std::string message;
  };
  for (const Case& c : std::vector<Case>{
           {"menuItem", {{"path", "  "}}, "Missing value for \u201Cpath\u201D"},
           {"pressButton", {}, "Missing value for \u201Ctitle\u201D"},
           {"pressKeys", {{"keys", "cmd+shift"}},
            "\u201Cshift\u201D isn't a key I know. Use a letter, a number, or a name such as return, space, left, f5."},
           {"pressKeys", {{"keys", "hyper+4"}}, "\u201Chyper\u201D isn't a modifier key. Use cmd, shift, opt or ctrl."},
           {"moveWindow", {{"layout", "LeftHalf"}}, "Unknown window position"},
       }) {
    EXPECT_EQ(failure(c.type, c.settings), c.message) << c.type;
  }
  EXPECT_EQ(permission->requests, 0);
  const std::string permissionSentence =
      "Brindlet can't control other apps because the desktop's accessibility service (AT-SPI) is off and "
      "couldn't be switched on: install at-spi2-core or turn on assistive technologies in the desktop's settings, "
      "then try again.";
  for (std::string type : {"menuItem", "pressButton", "moveWindow", "readWindow", "pressKeys", "typeText"}) {
    // One set of settings serves all six types. The empty text still meets the permission check,
    // though with permission granted it would type nothing.
    EXPECT_EQ(failure(type, {{"path", "File"}, {"title", "OK"}, {"keys", "cmd+4"}, {"text", ""}}), permissionSentence)
        << type;
  }
  // Six refusals lead to one request, because the copies of the services share one Accessibility
  // object, which remembers having asked.
  EXPECT_EQ(permission->requests, 1);
}

TEST_F(AccessibilityActionsTest, WithoutTheServiceEachStepSaysSo) {
  // Taken out for one check and put back, since the key actions below need it to get past the
  // permission check.
  const std::shared_ptr<Accessibility> accessibility = std::exchange(services.accessibility, nullptr);
  EXPECT_EQ(failure("readWindow", {}), "Controlling other apps isn't available on this computer");
  services.accessibility = accessibility;
  permission->granted = true;
  EXPECT_EQ(failure("pressKeys", {{"keys", "cmd+z"}}), "Pressing keys isn't available on this computer");
  EXPECT_EQ(failure("typeText", {{"text", "a"}}), "Pressing keys isn't available on this computer");
  // Empty text is cut into no pieces, so the missing key service is never needed.
  EXPECT_EQ(failure("typeText", {{"text", ""}}), "(no error)");
}

TEST_F(AccessibilityActionsTest, KeysArePressedOnlyWithPermissionAndARefusedKeySaysSo) {
  const auto keys = std::make_shared<testing::FakeKeyPresses>();
  services.keys = keys;
  EXPECT_NE(failure("pressKeys", {{"keys", "cmd+shift+4"}}), "(no error)");
  EXPECT_NE(failure("typeText", {{"text", "hi"}}), "(no error)");
  // The failures alone wouldn't show that nothing was sent before the check; the empty records do.
  EXPECT_TRUE(keys->pressed.empty());
  EXPECT_TRUE(keys->typed.empty());

  permission->granted = true;
  EXPECT_EQ(failure("pressKeys", {{"keys", "cmd+shift+4"}}), "(no error)");
  EXPECT_EQ(keys->pressed, std::vector<KeyCombo>{KeyCombo::parse("cmd+shift+4")});
  keys->pressable = false;
  EXPECT_EQ(failure("pressKeys", {{"keys", "f12"}}), "Couldn't create the key press");
}

TEST_F(AccessibilityActionsTest, TextIsTypedInTheTypingPieces) {
  const auto keys = std::make_shared<testing::FakeKeyPresses>();
  services.keys = keys;
  permission->granted = true;
  // The emoji takes two units, so after 15 letters it would end at 17 and moves to the next piece.
  // That piece holds the emoji and 14 more characters, and the last 5 make the third.
  const std::string text = std::string(15, 'a') + "\U0001F44B and the rest of it";
  EXPECT_EQ(failure("typeText", {{"text", text}}), "(no error)");
  EXPECT_EQ(keys->typed, Typing::chunks(text));
  EXPECT_EQ(keys->typed.size(), 3u);
}

TEST(Typing, ChunksOfSixteenUnitsKeepSurrogatePairsWhole) {
  const std::string a15(15, 'a');
  struct Case {
    std::string text;
    std::vector<std::string> chunks;
  };
  for (const Case& c : std::vector<Case>{
           {"", {}},
           {std::string(16, 'a'), {std::string(16, 'a')}},
           {std::string(17, 'a'), {std::string(16, 'a'), "a"}},
           // An emoji at units 16 and 17 starts the next piece.
           {a15 + "\U0001F44B", {a15, "\U0001F44B"}},
           {a15 + "\u00E9\U0001F44B", {a15 + "\u00E9", "\U0001F44B"}},
           {"h\u00E9llo \U0001F44B", {"h\u00E9llo \U0001F44B"}},
           // Bytes that aren't UTF-8 are typed as the replacement character.
           {"a\xFF", {"a\uFFFD"}},
       }) {
    EXPECT_EQ(Typing::chunks(c.text), c.chunks) << c.text;
  }
}

}  // namespace
}  // namespace brindlet
