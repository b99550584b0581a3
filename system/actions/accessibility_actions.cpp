// Choose Menu Item, Press Button, Press Keys, Type Text, Move Window and Read Window: other
// apps' menus, buttons and windows through the desktop's accessibility service, and key
// presses and typing as if on the keyboard.
#include <optional>
#include <string>

#include "accessibility/accessibility.h"
#include "accessibility/typing.h"
#include "actions/system_groups.h"
#include "async/sleep.h"
#include "base/brindlet_error.h"
#include "builtins/helpers/key_combo.h"
#include "builtins/helpers/window_layout.h"

namespace brindlet::SystemItems {

namespace {

constexpr std::string_view controlOtherApps = "Control Other Apps";
// Shown while the app field is empty, which Accessibility::findApp takes as the app in front.
constexpr const char* frontApp = "Whichever app is in front";

// The reference points at an object the services own, so it holds only while they live; each
// coroutine below keeps its own SharedServices for that. A null pointer becomes a sentence for the
// person instead of a crash.
Accessibility& accessibility(const SystemServices& services) {
  if (!services.accessibility) {
    throw BrindletError::message("Controlling other apps isn't available on this computer");
  }
  return *services.accessibility;
}

// Services and params come in by value because a coroutine can still be running after the call
// that made it returned: the copies live in its frame across the co_await, where a reference to a
// caller's temporary would dangle. The other run functions here take theirs the same way.
asio::awaitable<Value::Dict> menuItem(SharedServices services, Params params, ActionContext) {
  std::string app = params.string("app");
  std::string path = params.requiredString("path");
  co_await accessibility(*services).chooseMenuItem(std::move(app), std::move(path));
  co_return Value::Dict{};
}

asio::awaitable<Value::Dict> pressButton(SharedServices services, Params params, ActionContext) {
  std::string app = params.string("app");
  std::string title = params.requiredString("title");
  co_await accessibility(*services).pressButton(std::move(app), std::move(title));
  co_return Value::Dict{};
}

// Checked when a step runs, not when the actions are listed, so a computer without key presses
// still gets Press Keys and Type Text in the list and this sentence on running them.
KeyPresses& keys(const SystemServices& services) {
  if (!services.keys) throw BrindletError::message("Pressing keys isn't available on this computer");
  return *services.keys;
}

asio::awaitable<Value::Dict> pressKeys(SharedServices services, Params params, ActionContext) {
  // Parsed before requireAccess, which may switch accessibility on, so a combination that fails to
  // parse leaves the desktop's setting alone.
  const KeyCombo combo = KeyCombo::parse(params.requiredString("keys"));
  // The press goes through the separate key service and not through Accessibility, so the
  // permission has to be asked for here.
  co_await accessibility(*services).requireAccess();
  if (!keys(*services).press(combo)) throw BrindletError::message("Couldn't create the key press");
  co_return Value::Dict{};
}

// In short pieces with a pause after each (the last too), so that the app keeps up.
asio::awaitable<Value::Dict> typeText(SharedServices services, Params params, ActionContext context) {
  const std::string text = params.string("text");
  co_await accessibility(*services).requireAccess();
  // The vector is a temporary, but the range-based for keeps it alive to the end of the loop,
  // across the pauses. 40 plain letters give pieces of 16, 16 and 8, so three pauses, about 24 ms
  // in all. Empty text gives no pieces, and nothing is typed.
  for (const std::string& piece : Typing::chunks(text)) {
    keys(*services).type(piece);
    co_await sleepFor(Typing::pause, context.cancellation);
  }
  co_return Value::Dict{};
}

asio::awaitable<Value::Dict> moveWindow(SharedServices services, Params params, ActionContext) {
  std::string app = params.string("app");
  // Text that names no layout gives an empty optional, and the step fails before the other app is
  // touched.
  const std::optional<WindowLayout> layout = windowLayoutFromRaw(params.string("layout"));
  if (!layout) throw BrindletError::message("Unknown window position");
  co_await accessibility(*services).moveWindow(std::move(app), *layout);
  co_return Value::Dict{};
}

asio::awaitable<Value::Dict> readWindow(SharedServices services, Params params, ActionContext) {
  std::string app = params.string("app");
  // The dictionary goes out unchanged, so the keys Accessibility::readWindow fills in have to
  // match the output keys listed for Read Window below.
  co_return co_await accessibility(*services).readWindow(std::move(app));
}

// Not marked as required, since an empty field is a valid answer. Press Keys and Type Text leave
// this setting out: they go to whatever has the keyboard.
ParamSpec inApp() {
  return {.key = "app", .label = "In", .kind = ParamKind::app(), .placeholder = frontApp};
}

// The value is what moveWindow later turns back into a layout with windowLayoutFromRaw, so it must
// be the raw name; the label is only for reading.
std::vector<Choice> layoutChoices() {
  std::vector<Choice> choices;
  for (WindowLayout layout : allWindowLayouts) {
    choices.push_back({.value = std::string(rawValue(layout)), .label = std::string(label(layout))});
  }
  return choices;
}

// Every action here works through other apps' user interfaces, which the desktop must allow.
ActionRisk controlling(RiskStatement review) {
  // The other risk helpers here start from this one and add a single mark, so the accessibility
  // permission comes with each of them.
  return {.review = std::move(review), .permissions = {PermissionKind::accessibility}};
}

// A menu item's "path" is the way through the menus, not a place.
ActionRisk choosingAMenuItem() {
  ActionRisk risk = controlling(RiskStatement::row("Chooses a menu item in another app", "path", RiskLevel::changes));
  // Fills the optional with an empty list, which differs from leaving it unset: it states that
  // none of the settings is a place, "path" included.
  risk.placeSettings.emplace();
  return risk;
}

ActionRisk typing(RiskStatement review) {
  ActionRisk risk = controlling(std::move(review));
  // Marks both Press Keys and Type Text, as a shortcut reaches the app in front just as typed text
  // does.
  risk.types = true;
  return risk;
}

ActionRisk reading(RiskStatement review) {
  ActionRisk risk = controlling(std::move(review));
  // A window's text can be a message or a document, so reading it counts as personal even though
  // nothing is changed.
  risk.readsPersonalData = true;
  return risk;
}

}  // namespace

// Ties each descriptor to the function that runs it. The param keys are the very strings the
// functions ask Params for, and the output keys those in the returned dictionary; the compiler
// doesn't notice a mismatch, so rename both sides together.
std::vector<ActionDefinition> accessibilityActions(SharedServices services) {
  const std::string category(controlOtherApps);
  // The default "leftHalf" for Move Window has to stay a raw name that windowLayoutFromRaw knows,
  // or a step left at its default ends in "Unknown window position".
  return {
      {.descriptor = {.type = "menuItem", .name = "Choose Menu Item", .summary = "Pick an item from an app's menus",
                      .icon = "filemenu.and.selection", .category = category, .namePrefix = "menu",
                      .params = {{.key = "path", .label = "Menu item", .kind = ParamKind::text(),
                                  .placeholder = "File > Export\u2026",
                                  .help = "The menus to go through, separated by >", .required = true},
                                 inApp()},
                      .risk = choosingAMenuItem()},
       .run = bound(services, menuItem)},
      {.descriptor = {.type = "pressButton", .name = "Press Button",
                      .summary = "Click a button in an app's front window, by its name", .icon = "cursorarrow.click",
                      .category = category, .namePrefix = "button",
                      .params = {{.key = "title", .label = "Button", .kind = ParamKind::text(), .placeholder = "Save",
                                  .required = true},
                                 inApp()},
                      .risk = controlling(
                          RiskStatement::row("Presses a button in another app", "title", RiskLevel::changes))},
       .run = bound(services, pressButton)},
      {.descriptor = {.type = "pressKeys", .name = "Press Keys",
                      .summary = "Press a keyboard shortcut, as if you'd typed it", .icon = "command",
                      .category = category, .namePrefix = "keys",
                      .params = {{.key = "keys", .label = "Keys", .kind = ParamKind::text(),
                                  .placeholder = "cmd+alt+t",
                                  .help = "Modifiers (cmd for Ctrl, shift, opt for Alt, ctrl for Super) then one key: a "
                                          "letter, a number, or "
                                          "return, space, tab, escape, delete, left, right, up, down, f1\u2013f12",
                                  .required = true,
                                  .isKeyCombination = true}},
                      .risk = typing(RiskStatement::row("Presses keys", "keys", RiskLevel::changes))},
       .run = bound(services, pressKeys)},
      {.descriptor = {.type = "typeText", .name = "Type Text",
                      .summary = "Type into whatever has the keyboard's attention", .icon = "keyboard",
                      .category = category, .namePrefix = "type",
                      .params = {{.key = "text", .label = "Text", .kind = ParamKind::multiline(), .required = true}},
                      .risk = typing(RiskStatement::row("Types into whatever is in front", "text", RiskLevel::changes))},
       .run = bound(services, typeText)},
      {.descriptor = {.type = "moveWindow", .name = "Move Window",
                      .summary = "Snap an app's front window to part of the screen", .icon = "rectangle.split.2x1",
                      .category = category, .namePrefix = "window",
                      .params = {{.key = "layout", .label = "Move to", .kind = ParamKind::choice(layoutChoices()),
                                  .defaultValue = "leftHalf"},
                                 inApp()},
                      .risk = controlling(RiskStatement::none())},
       .run = bound(services, moveWindow)},
      {.descriptor = {.type = "readWindow", .name = "Read Window",
                      .summary = "Get the title and text of an app's front window", .icon = "text.viewfinder",
                      .category = category, .namePrefix = "window", .params = {inApp()},
                      .outputs = {{.key = "title", .label = "Window title"},
                                  {.key = "text", .label = "Text in the window"},
                                  {.key = "app", .label = "App name"},
                                  {.key = "bundleID", .label = "App ID"}},
                      .readOnly = true,
                      .risk = reading(RiskStatement::row("Reads the text of a window", "", RiskLevel::reaches))},
       .run = bound(services, readWindow)},
  };
}

}  // namespace brindlet::SystemItems
