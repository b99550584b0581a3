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

}  // namespace
}  // namespace brindlet
