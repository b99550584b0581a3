// The first-run guide's state over the application object: skipping, going through the pages,
// the macro it adds and renames, and what ending it writes.
#include <gtest/gtest.h>

#include "app/app_fixture.h"
#include "core/extras/onboarding_guide.h"

namespace brindlet {
namespace {

using testing::AppFixture;
using Start = OnboardingDraft::Start;

class Guide : public AppFixture {
 protected:
  std::shared_ptr<UserDefaults> defaults = std::make_shared<UserDefaults>(support / "defaults.json");
};

TEST_F(Guide, SkippingAddsNothingAndWritesOnlyThatTheGuideWasSeen) {
  AppModel& app = start();
  ASSERT_TRUE(app.session().showOnboarding());
  const std::size_t before = app.macros().size();
  OnboardingGuide guide(app, defaults);
  EXPECT_EQ(guide.page(), 0);
  guide.goOn();
  guide.back();
  EXPECT_EQ(guide.page(), 0);
  guide.skip();
  EXPECT_EQ(app.macros().size(), before);
  EXPECT_TRUE(defaults->boolValue("hasOnboarded"));
  EXPECT_FALSE(defaults->value("showEditorTip").has_value());
  EXPECT_FALSE(app.session().showOnboarding());
}

TEST_F(Guide, GoingThroughAddsTheMacroRenamesItAndOpensItWithTheTip) {
  AppModel& app = start();
  app.add(OnboardingDraft().build());  // an earlier "My First Macro"
  OnboardingGuide guide(app, defaults);
  guide.goOn();
  OnboardingDraft draft = guide.draft();
  draft.message = "  ";
  guide.setDraft(draft);
  EXPECT_FALSE(guide.canGoOn());
  guide.goOn();
  EXPECT_EQ(guide.page(), 1);
  draft.message = "Hi";
  draft.start = Start::hotkey;
  guide.setDraft(draft);
  guide.goOn();
  EXPECT_EQ(guide.page(), 2);
  EXPECT_FALSE(guide.canGoOn());  // no shortcut recorded
  draft.start = Start::time;
  draft.time = "";
  guide.setDraft(draft);
  guide.goOn();
  EXPECT_EQ(guide.page(), 3);
  ASSERT_TRUE(guide.macroID());
  EXPECT_EQ(app.macros().back().name, "My First Macro 2");
  EXPECT_EQ(guide.draft().name, "My First Macro");
  guide.back();
  EXPECT_EQ(guide.page(), 3);

  guide.setName(" \t");
  EXPECT_EQ(app.macros().back().name, "My First Macro");
  EXPECT_EQ(guide.draft().name, " \t");
  guide.setName(" Wake up");
  EXPECT_EQ(app.macros().back().name, " Wake up");
  EXPECT_EQ(app.macros().back().actions[0].params.at("title").stringValue(), "My First Macro");

  RunRecord failed;  // without an error of its own
  failed.id = Uuid::random();
  failed.macroID = *guide.macroID();
  failed.status = RunStatus::failed;
  app.record(failed);
  EXPECT_EQ(guide.runResult().text, "It didn't work");

  guide.goOn();
  EXPECT_EQ(app.editor().selection(), (SidebarItem{.kind = SidebarItem::Kind::macro, .macro = *guide.macroID()}));
  EXPECT_TRUE(defaults->boolValue("showEditorTip"));
  EXPECT_TRUE(defaults->boolValue("hasOnboarded"));
  EXPECT_FALSE(app.session().showOnboarding());
}

// The shortcut chosen on the shortcut page is tried out with the desktop before the macro is
// made: held by another app, the page says so in the editor's words, and a free one recorded
// after it says nothing. Another start, the macro made or the guide gone takes it back; a press of
// it meanwhile starts nothing.
TEST_F(Guide, TheShortcutPageTellsOfAShortcutTheDesktopHoldsBeforeTheMacroIsMade) {
  AppModel& app = start();
  OnboardingGuide guide(app, defaults);
  const Hotkey held{17, 0x100000 | 0x80000, "taken"};
  const Hotkey free{38, 0x100000 | 0x80000, "\u2325\u2318J"};
  const auto triedOut = [&]() -> std::optional<Hotkey> {
    for (const auto& [id, hotkey] : registrations.back()) {
      if (hotkey == held || hotkey == free) return hotkey;
    }
    return std::nullopt;
  };
  guide.goOn();
  guide.goOn();
  ASSERT_EQ(guide.page(), 2);
  OnboardingDraft draft = guide.draft();
  draft.start = Start::hotkey;
  draft.hotkey = held.value();
  guide.setDraft(draft);
  EXPECT_EQ(triedOut(), held);
  ASSERT_TRUE(guide.shortcutProblem().has_value());
  EXPECT_EQ(*guide.shortcutProblem(), "This shortcut is already used by the desktop or another app. Pick a different one.");
  EXPECT_TRUE(guide.canGoOn());  // it may still be made, to run from the tray's menu

  draft.start = Start::time;
  guide.setDraft(draft);
  EXPECT_EQ(triedOut(), std::nullopt);
  EXPECT_FALSE(guide.shortcutProblem().has_value());
  draft.start = Start::hotkey;
  draft.hotkey = free.value();
  guide.setDraft(draft);
  EXPECT_EQ(triedOut(), free);
  EXPECT_FALSE(guide.shortcutProblem().has_value());
  for (const auto& [id, hotkey] : registrations.back()) {
    if (hotkey == free) pressShortcut(id, hotkey);
  }
  runQueuedWork();
  EXPECT_TRUE(app.runs().empty());

  // One of the application's own (Quick Run's) is not grabbed a second time.
  const Hotkey quickRun{49, 0xC0000, "\u2303\u2325Space"};
  draft.hotkey = quickRun.value();
  guide.setDraft(draft);
  std::size_t quickRunGrabs = 0;
  for (const auto& [id, hotkey] : registrations.back()) quickRunGrabs += hotkey == quickRun ? 1 : 0;
  EXPECT_EQ(quickRunGrabs, 1U);
  draft.hotkey = free.value();
  guide.setDraft(draft);

  guide.goOn();
  ASSERT_TRUE(guide.macroID());
  ASSERT_TRUE(until([&] { return registrations.back().contains(app.macros().back().triggers.at(0).id); }));
  EXPECT_EQ(registrations.back().at(app.macros().back().triggers.at(0).id), free);
  std::size_t grabs = 0;
  for (const auto& [id, hotkey] : registrations.back()) grabs += hotkey == free ? 1 : 0;
  EXPECT_EQ(grabs, 1U);
}

// Made with a shortcut the desktop holds ("Create It" stays allowed), the macro's own trigger is
// refused it, which the guide tells so its last page promises the shortcut nowhere; a free one
// isn't held.
TEST_F(Guide, TheMadeMacrosShortcutIsToldHeldWhileTheDesktopHoldsIt) {
  AppModel& app = start();
  for (const bool taken : {true, false}) {
    SCOPED_TRACE(taken ? "held" : "free");
    OnboardingGuide guide(app, defaults);
    guide.goOn();
    guide.goOn();
    OnboardingDraft draft = guide.draft();
    draft.start = Start::hotkey;
    draft.hotkey = Hotkey{taken ? 17U : 38U, 0x100000 | 0x80000, taken ? "taken" : "\u2325\u2318J"}.value();
    guide.setDraft(draft);
    EXPECT_FALSE(guide.madeShortcutHeld()) << "nothing is made yet";
    guide.goOn();
    ASSERT_TRUE(guide.macroID());
    const Uuid trigger = app.macros().back().triggers.at(0).id;
    ASSERT_TRUE(until([&] { return registrations.back().contains(trigger); }));
    EXPECT_EQ(guide.madeShortcutHeld(), taken);
    app.deleteMacro(*guide.macroID());
  }
}

// Leaving the guide with a shortcut chosen takes it back.
TEST_F(Guide, ClosingTheGuideTakesTheShortcutItTriedBack) {
  AppModel& app = start();
  const Hotkey chosen{38, 0x100000 | 0x80000, "\u2325\u2318J"};
  const auto registered = [&] {
    for (const auto& [id, hotkey] : registrations.back()) {
      if (hotkey == chosen) return true;
    }
    return false;
  };
  {
    OnboardingGuide guide(app, defaults);
    OnboardingDraft draft = guide.draft();
    draft.start = Start::hotkey;
    draft.hotkey = chosen.value();
    guide.setDraft(draft);
    EXPECT_TRUE(registered());
  }
  EXPECT_FALSE(registered());
}

}  // namespace
}  // namespace brindlet
