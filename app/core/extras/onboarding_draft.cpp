/*
 * Holds the answers of the first-run guide and turns them into a completeness check, a readable
 * sentence and a finished macro. Two constant tables pair each choice with its stored text, title
 * and icon, and the lookups in both directions go through them. The check, the sentence and the
 * macro all switch on the same two choices and read just the fields that belong to them, so
 * answers typed for another choice stay in the draft without effect. A new choice therefore needs
 * its enumerator, table row, list entry and a case in each switch.
 */
#include "core/extras/onboarding_draft.h"

#include <array>

#include "base/app_info.h"
#include "base/enum_table.h"
#include "catalogue/hotkey.h"
#include "templates/macro_building.h"
#include "text/text.h"
#include "core/linux_wording.h"

namespace brindlet {

namespace {

using MacroBuilding::step;
using MacroBuilding::trigger;
using Action = OnboardingDraft::Action;
using Start = OnboardingDraft::Start;

template <class Enum>
struct ChoiceRow {
  Enum value;
  std::string_view raw;
  std::string_view title;
  std::string_view icon;
};

// Rows must follow the order of the enumerators, because choice() copies them into a vector and
// indexes it by the enumerator's number: openApp is 2, so it has to be the third row.
constexpr EnumTable actions{std::to_array<ChoiceRow<Action>>({
    {Action::notify, "notify", "Show a notification", "bell.badge.fill"},
    {Action::speak, "speak", "Say something out loud", "speaker.wave.2.fill"},
    {Action::openApp, "openApp", "Open an app", "macwindow.badge.plus"},
})};

// The same order rule holds here: appOpens is 3 and must stay the fourth row.
constexpr EnumTable starts{std::to_array<ChoiceRow<Start>>({
    {Start::menuBar, "menuBar", LinuxWording::onlyWhenIPick, "menubar.rectangle"},
    {Start::hotkey, "hotkey", "When I press a keyboard shortcut", "keyboard"},
    {Start::time, "time", "At a time of day", "clock.fill"},
    {Start::appOpens, "appOpens", "When I open an app", "app.badge.fill"},
})};

// Null, text of only white space and line breaks, an empty list or dictionary.
bool isBlank(const Value& value) {
  if (value.isNull()) return true;
  if (const std::string* text = value.stringPayload()) return text::trimmedWhitespaceAndNewlines(*text).empty();
  if (value.isList() || value.isDict()) return value.isEmpty();
  // Any other kind of value counts as filled in.
  return false;
}

}  // namespace

const OnboardingDraft::Choice& OnboardingDraft::choice(Action action) {
  // Filled on the first call and kept until the program ends, so the returned reference stays
  // valid for callers that hold on to it.
  static const std::vector<Choice> table = [] {
    std::vector<Choice> rows;
    for (const auto& row : actions) rows.push_back({row.raw, row.title, row.icon});
    return rows;
  }();
  return table[static_cast<std::size_t>(action)];
}

const OnboardingDraft::Choice& OnboardingDraft::choice(Start start) {
  static const std::vector<Choice> table = [] {
    std::vector<Choice> rows;
    for (const auto& row : starts) rows.push_back({row.raw, row.title, row.icon});
    return rows;
  }();
  return table[static_cast<std::size_t>(start)];
}

std::optional<Action> OnboardingDraft::actionFromRaw(std::string_view raw) { return actions.fromRaw(raw); }
std::optional<Start> OnboardingDraft::startFromRaw(std::string_view raw) { return starts.fromRaw(raw); }

const std::vector<Action>& OnboardingDraft::allActions() {
  static const std::vector<Action> all{Action::notify, Action::speak, Action::openApp};
  return all;
}

const std::vector<Start>& OnboardingDraft::allStarts() {
  static const std::vector<Start> all{Start::menuBar, Start::hotkey, Start::time, Start::appOpens};
  return all;
}

std::string OnboardingDraft::defaultMessage() { return "Hello from " + std::string(AppInfo::name) + "!"; }

// Judges the chosen action alone: with speak chosen, an empty notification message doesn't matter.
bool OnboardingDraft::actionIsComplete() const {
  switch (action) {
    case Action::notify:
      return !text::trimmedSpacesAndTabs(message).empty();
    case Action::speak:
      return !text::trimmedSpacesAndTabs(spoken).empty();
    case Action::openApp:
      return !app.empty();
  }
  return false;
}

bool OnboardingDraft::startIsComplete() const {
  switch (start) {
    case Start::hotkey:
      // This asks just whether something was recorded, not whether it reads as a hotkey;
      // sentence() has a fallback wording for a value that doesn't.
      return !isBlank(hotkey);
    case Start::appOpens:
      return !triggerApp.empty();
    case Start::menuBar:
    // Neither start can hold the guide up: the menu needs no answer, and the time is accepted as
    // it stands.
    case Start::time:
      return true;
  }
  return false;
}

std::string OnboardingDraft::sentence(const std::function<std::string(const std::string&)>& appName,
                                      bool shortcutHeld) const {
  // A held shortcut matters only while the shortcut is the chosen start, so a stale flag can't
  // change the sentence for the other starts.
  const bool held = shortcutHeld && start == Start::hotkey;
  std::string when;
  // When the shortcut is held, the first half is worded as for the menu, which keeps the shortcut
  // out of it; the shortcut is named in the second sentence instead.
  switch (held ? Start::menuBar : start) {
    case Start::menuBar:
      when = LinuxWording::whenYouPick;
      break;
    case Start::hotkey: {
      std::string shortcut = "your shortcut";
      // A value that doesn't parse leaves the general words "your shortcut" in place.
      if (const std::optional<Hotkey> chosen = Hotkey::fromValue(hotkey)) shortcut = chosen->shown();
      when = "When you press " + shortcut + std::string(LinuxWording::orPick);
      break;
    }
    case Start::time:
      when = "Every day at " + time + std::string(LinuxWording::orWhenYouPick);
      break;
    case Start::appOpens:
      when = "When you open " + appName(triggerApp) + std::string(LinuxWording::orPick);
      break;
  }
  std::string what;
  switch (action) {
    case Action::notify:
      what = "show a notification saying \u201C" + message + "\u201D";
      break;
    case Action::speak:
      what = "say \u201C" + spoken + "\u201D out loud";
      break;
    case Action::openApp:
      what = "open " + appName(app);
      break;
  }
  if (!held) return when + ", " + what + ".";
  std::string shortcut = "Its shortcut";
  if (const std::optional<Hotkey> chosen = Hotkey::fromValue(hotkey)) shortcut = chosen->shown();
  return when + ", " + what + ". " + shortcut +
         " is already used by the desktop or another app, so it won't start this macro: press Done and pick a "
         "different one in the editor.";
}

// Doesn't check that the answers are complete, so callers ask actionIsComplete() and
// startIsComplete() first. An empty app or text would go into the macro as it is.
Macro OnboardingDraft::build() const {
  Macro macro;
  const std::string_view trimmed = text::trimmedSpacesAndTabs(name);
  // A name of only spaces and tabs falls back to the default; otherwise the outer blanks are
  // dropped, so "  Tea  " becomes "Tea".
  macro.name = trimmed.empty() ? "My First Macro" : std::string(trimmed);
  macro.concurrency = ConcurrencyPolicy::drop;
  switch (start) {
    case Start::menuBar:
      // No trigger is added: this macro starts only when it is run by hand.
      break;
    case Start::hotkey:
      macro.triggers.push_back(trigger("hotkey", {{"hotkey", hotkey}}));
      break;
    case Start::time:
      // The weekday list is left empty for the start that sentence() reads as "Every day at
      // 09:00".
      macro.triggers.push_back(trigger("time", {{"time", Value(time)}, {"weekdays", Value(Value::List{})}}));
      break;
    case Start::appOpens:
      // The app that starts the macro is kept apart from the app the macro opens, so launching one
      // app can open another.
      macro.triggers.push_back(trigger("app", {{"event", Value("launched")}, {"app", Value(triggerApp)}}));
      break;
  }
  switch (action) {
    case Action::notify:
      macro.actions.push_back(MacroBuilding::notification("notify1", name, message, false));
      break;
    case Action::speak:
      macro.actions.push_back(step("speak", "speak1", {{"text", Value(spoken)}, {"wait", Value(false)}}));
      break;
    case Action::openApp:
      macro.actions.push_back(step("openApp", "open1", {{"app", Value(app)}, {"activate", Value(true)}}));
      break;
  }
  return macro;
}

}  // namespace brindlet
