// The first-run guide's answers: whether the action is complete, the sentence, and the first
// macro each start and action build.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/extras/onboarding_draft.h"
#include "model/json.h"

namespace brindlet {
namespace {

using Action = OnboardingDraft::Action;
using Start = OnboardingDraft::Start;

// Stands in for the app-name lookup that sentence() is given. It knows one id and hands any other
// back unchanged, so the case for com.example.Unknown expects the bare id in its sentence.
std::string appNameKnowingCalendar(const std::string& id) { return id == "org.gnome.Calendar" ? "Calendar" : id; }

// Command-K as the shortcut field records it.
Value commandK() {
  // The recorded display text shows the Command sign, yet the sentences below expect "Ctrl+K" for
  // this same value, so the wording is not this text copied as it stands.
  return Value(Value::Dict{{"keyCode", Value(40)}, {"modifiers", Value(0x100000)}, {"display", Value("\u2318K")}});
}

TEST(OnboardingDraft, JudgesTheActionAndTheStart) {
  // A change is applied to a fresh default draft, and the two flags are judged apart: a blank
  // message leaves the start complete, and a missing shortcut leaves the action complete.
  struct Case {
    std::function<void(OnboardingDraft&)> change;
    bool actionComplete, startComplete;
  };
  // The message and the spoken text need something besides white space, while an app only has to
  // be non-empty, so " " passes. A shortcut left unset, given as blank text or given as an empty
  // dictionary counts as not recorded. The time start asks for nothing, so even an empty time is
  // complete.
  const std::vector<Case> cases{
      {[](OnboardingDraft&) {}, true, true},
      {[](OnboardingDraft& d) { d.message = " \t "; }, false, true},
      {[](OnboardingDraft& d) { d.message = " hi"; }, true, true},
      {[](OnboardingDraft& d) { d.action = Action::speak; d.spoken = "  "; }, false, true},
      {[](OnboardingDraft& d) { d.action = Action::openApp; }, false, true},
      {[](OnboardingDraft& d) { d.action = Action::openApp; d.app = " "; }, true, true},  // not trimmed
      {[](OnboardingDraft& d) { d.start = Start::hotkey; }, true, false},
      {[](OnboardingDraft& d) { d.start = Start::hotkey; d.hotkey = Value(" \n"); }, true, false},
      {[](OnboardingDraft& d) { d.start = Start::hotkey; d.hotkey = Value(Value::Dict{}); }, true, false},
      {[](OnboardingDraft& d) { d.start = Start::hotkey; d.hotkey = commandK(); }, true, true},
      {[](OnboardingDraft& d) { d.start = Start::time; d.time = ""; }, true, true},
      {[](OnboardingDraft& d) { d.start = Start::appOpens; }, true, false},
      {[](OnboardingDraft& d) { d.start = Start::appOpens; d.triggerApp = "org.gnome.Calendar"; }, true, true},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    OnboardingDraft draft;
    cases[i].change(draft);
    // The cases carry no names, so the index is printed to tell which one failed.
    EXPECT_EQ(draft.actionIsComplete(), cases[i].actionComplete) << i;
    EXPECT_EQ(draft.startIsComplete(), cases[i].startComplete) << i;
  }
}

TEST(OnboardingDraft, ReadsAsOneSentence) {
  // The shortcutHeld flag is not part of the draft: it goes to sentence() as an argument of its
  // own, and a case that leaves it out means the shortcut is free.
  struct Case {
    std::function<void(OnboardingDraft&)> change;
    std::string sentence;
    bool shortcutHeld = false;
  };
  // The tray's menu appears in every sentence because a macro can be picked there whatever its
  // start. A hotkey start with nothing recorded reads "your shortcut", or "Its shortcut" once it
  // is held. Texts are quoted untrimmed, so " hi" keeps its space. A held shortcut removes the
  // hotkey from the opening and adds a second sentence on what to do; with a time start the same
  // flag changes nothing.
  const std::vector<Case> cases{
      {[](OnboardingDraft&) {},
       "When you pick it from the tray's menu, show a notification saying \u201CHello from Brindlet!\u201D."},
      {[](OnboardingDraft& d) { d.start = Start::time; d.time = "07:30"; d.action = Action::speak; d.spoken = "Good morning"; },
       "Every day at 07:30, or when you pick it from the tray's menu, say \u201CGood morning\u201D out loud."},
      {[](OnboardingDraft& d) { d.start = Start::hotkey; d.message = " hi"; },
       "When you press your shortcut, or pick it from the tray's menu, show a notification saying \u201C hi\u201D."},
      {[](OnboardingDraft& d) { d.start = Start::hotkey; d.hotkey = commandK(); d.action = Action::openApp; d.app = "org.gnome.Calendar"; },
       "When you press Ctrl+K, or pick it from the tray's menu, open Calendar."},
      {[](OnboardingDraft& d) { d.start = Start::appOpens; d.triggerApp = "com.example.Unknown"; },
       "When you open com.example.Unknown, or pick it from the tray's menu, show a notification saying \u201CHello from Brindlet!\u201D."},
      // A shortcut the desktop or another app holds is promised nowhere; where to pick another is.
      {[](OnboardingDraft& d) { d.start = Start::hotkey; d.hotkey = commandK(); },
       "When you pick it from the tray's menu, show a notification saying \u201CHello from Brindlet!\u201D. Ctrl+K is "
       "already used by the desktop or another app, so it won't start this macro: press Done and pick a different "
       "one in the editor.",
       true},
      {[](OnboardingDraft& d) { d.start = Start::hotkey; d.action = Action::speak; d.spoken = "Hi"; },
       "When you pick it from the tray's menu, say \u201CHi\u201D out loud. Its shortcut is already used by the desktop or "
       "another app, so it won't start this macro: press Done and pick a different one in the editor.",
       true},
      // Only a shortcut is ever held.
      {[](OnboardingDraft& d) { d.start = Start::time; d.time = "07:30"; d.hotkey = commandK(); },
       "Every day at 07:30, or when you pick it from the tray's menu, show a notification saying \u201CHello from "
       "Brindlet!\u201D.",
       true},
  };
  for (const Case& c : cases) {
    OnboardingDraft draft;
    c.change(draft);
    EXPECT_EQ(draft.sentence(appNameKnowingCalendar, c.shortcutHeld), c.sentence);
  }
}

// The macro as JSON without its ids, so the test compares every field.
std::string jsonWithoutIDs(Macro macro) {
  // The macro is a copy, so the caller's ids stay as they are. Two builds of one draft differ in
  // their ids, and setting them all to the same default value lets the rest be compared as text.
  macro.id = Uuid();
  for (auto& trigger : macro.triggers) trigger.id = Uuid();
  for (auto& step : macro.actions) step.id = Uuid();
  return json::write(macro.toValue());
}

TEST(OnboardingDraft, BuildsTheFirstMacro) {
  OnboardingDraft initial;
  const Macro first = initial.build();
  EXPECT_EQ(first.name, "My First Macro");
  EXPECT_TRUE(first.triggers.empty());
  EXPECT_TRUE(first.showInMenuBar);
  EXPECT_TRUE(first.isEnabled);
  EXPECT_EQ(first.concurrency, ConcurrencyPolicy::drop);
  // This has to stop the test when it fails, because the lines below read actions[0].
  ASSERT_EQ(first.actions.size(), 1U);
  EXPECT_EQ(first.actions[0].type, "notification");
  EXPECT_EQ(first.actions[0].name, "notify1");
  // Both sides go through the same JSON writer, so the order in which the expected keys are listed
  // here doesn't matter.
  EXPECT_EQ(json::write(Value(first.actions[0].params)),
            json::write(Value(Value::Dict{{"title", Value("My First Macro")}, {"body", Value("Hello from Brindlet!")},
                                          {"sound", Value(false)}})));
  // Building leaves the draft reusable: a second build gives the macro and its step new ids but
  // the same content, so two macros made from one draft don't clash.
  const Macro again = initial.build();
  EXPECT_NE(again.id, first.id);
  EXPECT_NE(again.actions[0].id, first.actions[0].id);
  EXPECT_EQ(jsonWithoutIDs(again), jsonWithoutIDs(first));

  // An empty triggerType stands for a macro without triggers. The params are compared as exact
  // JSON text, so the expected strings must list their keys as the writer puts them out: "body",
  // "sound", "title".
  struct Case {
    std::function<void(OnboardingDraft&)> change;
    std::string name, triggerType, triggerParams, stepType, stepName, stepParams;
  };
  // The macro's name is trimmed and falls back when blank: "  Wake " gives "Wake" and " \t" gives
  // "My First Macro". The notification's title takes the draft's name untrimmed, so there " \t"
  // stays. build() doesn't ask whether the draft is complete: a time of "25:99" is passed on
  // unchanged, and a hotkey start with nothing recorded gives a trigger whose hotkey is null.
  const std::vector<Case> cases{
      {[](OnboardingDraft& d) { d.name = " \t"; }, "My First Macro", "", "", "notification", "notify1",
       R"({"body":"Hello from Brindlet!","sound":false,"title":" \t"})"},
      {[](OnboardingDraft& d) { d.name = "  Wake "; d.start = Start::time; d.time = "25:99"; d.action = Action::speak; },
       "Wake", "time", R"({"time":"25:99","weekdays":[]})", "speak", "speak1",
       R"({"text":"Hello! Your first macro works.","wait":false})"},
      {[](OnboardingDraft& d) { d.start = Start::hotkey; d.action = Action::openApp; d.app = "org.gnome.Calendar"; },
       "My First Macro", "hotkey", R"({"hotkey":null})", "openApp", "open1",
       R"({"activate":true,"app":"org.gnome.Calendar"})"},
      {[](OnboardingDraft& d) { d.start = Start::appOpens; d.triggerApp = "org.gnome.Calendar"; }, "My First Macro", "app",
       R"({"app":"org.gnome.Calendar","event":"launched"})", "notification", "notify1",
       R"({"body":"Hello from Brindlet!","sound":false,"title":"My First Macro"})"},
  };
  for (const Case& c : cases) {
    OnboardingDraft draft;
    c.change(draft);
    const Macro macro = draft.build();
    EXPECT_EQ(macro.name, c.name);
    if (c.triggerType.empty()) {
      EXPECT_TRUE(macro.triggers.empty());
    } else {
      // Stops the test before triggers[0] is read from an empty list.
      ASSERT_EQ(macro.triggers.size(), 1U);
      EXPECT_EQ(macro.triggers[0].type, c.triggerType);
      EXPECT_EQ(json::write(Value(macro.triggers[0].params)), c.triggerParams);
    }
    ASSERT_EQ(macro.actions.size(), 1U);
    EXPECT_EQ(macro.actions[0].type, c.stepType);
    EXPECT_EQ(macro.actions[0].name, c.stepName);
    EXPECT_EQ(json::write(Value(macro.actions[0].params)), c.stepParams);
  }
}

TEST(OnboardingDraft, ReadsChoicesOnlyFromTheirExactRawTexts) {
  // The loops take their values from allActions() and allStarts(), so a choice added to those
  // lists is checked here without a change to the test.
  for (const Action action : OnboardingDraft::allActions()) {
    EXPECT_EQ(OnboardingDraft::actionFromRaw(OnboardingDraft::choice(action).raw), action);
  }
  for (const Start start : OnboardingDraft::allStarts()) {
    EXPECT_EQ(OnboardingDraft::startFromRaw(OnboardingDraft::choice(start).raw), start);
  }
  // Each text goes to both readers, so one that is valid for either can't be listed here. They are
  // near misses in capitals, a missing letter or a trailing space, plus the empty text; the
  // readers neither trim nor fold case, and answer nullopt instead of a default.
  for (const char* raw : {"Notify", "notif", "", "menubar", "appopens", "time "}) {
    EXPECT_EQ(OnboardingDraft::actionFromRaw(raw), std::nullopt) << raw;
    EXPECT_EQ(OnboardingDraft::startFromRaw(raw), std::nullopt) << raw;
  }
}

}  // namespace
}  // namespace brindlet
