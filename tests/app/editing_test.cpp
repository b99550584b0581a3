// What the editor, the sidebar and the gallery change: a macro through its binding, new,
// copied and deleted macros with the selection that follows, small edits, open cards and the
// inspector; and when a snooze until tomorrow morning ends.
#include <gtest/gtest.h>

#include "app_fixture.h"
#include "core/main_window/snooze.h"
#include "engine/logic/logic_registry.h"
#include "support/named_macro.h"

namespace brindlet {
namespace {

using testing::AppFixture;
using namespace std::chrono_literals;

using testing::named;

class Editing : public AppFixture {
 protected:
  AppModel& startWith(const std::vector<Macro>& macros) {
    saveInOrder(macros);
    return start();
  }

  std::vector<std::string> names() const {
    std::vector<std::string> result;
    for (const Macro& macro : model->macros()) result.push_back(macro.name);
    return result;
  }

  SidebarItem selected(const Uuid& id) const { return SidebarItem{SidebarItem::Kind::macro, id}; }
};

TEST_F(Editing, CreatingFromATemplateNamesColoursSelectsAndOpensWhatNeedsAttention) {
  AppModel& app = startWith({named("Backup"), named("Backup 2")});
  // A calculation without parameters, so each macro built below has a step with a setting missing,
  // whose card should open.
  Step unfinished;
  unfinished.type = "calculate";
  unfinished.name = "calc1";
  // Makes the function a template calls to build its macro. The inner function copies what it
  // uses, because the name, icon and colour passed in are gone by the time it runs.
  const auto build = [&](std::string name, std::string icon, std::string color) {
    return [=] {
      Macro macro = named(name);
      macro.icon = icon;
      macro.color = color;
      macro.actions = {unfinished};
      return macro;
    };
  };
  struct Case {
    MacroTemplate from;
    std::string name;
    std::string color;
  };
  // "Backup" and "Backup 2" are taken, which gives "Backup 3". The template's tint fills in a
  // missing colour, as with "green", but doesn't replace the macro's own "blue". The macro without
  // an icon and the one from the "blank" template stay uncoloured.
  for (const Case& c : {Case{{.id = "backup", .tint = "green", .build = build("Backup", "archivebox", "")}, "Backup 3", "green"},
                        Case{{.id = "blank", .tint = "gray", .build = build("Untitled", "bolt", "")}, "Untitled", ""},
                        Case{{.id = "alert", .tint = "red", .build = build("Alert", "bell", "blue")}, "Alert", "blue"},
                        Case{{.id = "plain", .tint = "red", .build = build("Plain", "", "")}, "Plain", ""}}) {
    app.create(c.from);
    EXPECT_EQ(app.macros().back().name, c.name);
    EXPECT_EQ(app.macros().back().color, c.color) << c.name;
    EXPECT_EQ(app.editor().selection(), selected(app.macros().back().id));
    EXPECT_TRUE(app.editor().expanded().contains(app.macros().back().actions[0].id)) << "its missing setting";
  }
}

TEST_F(Editing, DuplicatingRenewsEveryIdButTheInputsAndSelectsTheCopyAtTheEnd) {
  Macro source = named("Tidy");
  source.triggers = {TriggerConfig{.type = "startup"}};
  source.conditions = {ConditionConfig{.type = "variable"}};
  source.inputs = {MacroInput{.name = "folder"}};
  Step inner;
  inner.type = "stop";
  Step branch;
  branch.type = "if";
  branch.children = {inner};
  branch.elseChildren = {inner};
  // Both branches hold a copy of the same step, so the second gets its own id to keep the ids in
  // the source distinct.
  branch.elseChildren[0].id = Uuid::random();
  source.actions = {branch};
  source.folder = "Work";
  AppModel& app = startWith({named("First"), source, named("Last")});
  app.duplicate(source.id);
  // An id that isn't in the list copies nothing, so the names below hold a single copy.
  app.duplicate(Uuid::random());
  ASSERT_EQ(names(), (std::vector<std::string>{"First", "Tidy", "Last", "Tidy Copy"}));
  const Macro& copy = app.macros().back();
  EXPECT_EQ(app.editor().selection(), selected(copy.id));
  EXPECT_NE(copy.id, source.id);
  // The ids must be new at each depth, in both branches of the step as well: the editor keeps open
  // cards by id, so a shared id would open the cards of both macros together.
  EXPECT_NE(copy.triggers[0].id, source.triggers[0].id);
  EXPECT_NE(copy.conditions[0].id, source.conditions[0].id);
  EXPECT_NE(copy.actions[0].id, branch.id);
  EXPECT_NE(copy.actions[0].children[0].id, inner.id);
  EXPECT_NE(copy.actions[0].elseChildren[0].id, branch.elseChildren[0].id);
  EXPECT_EQ(copy.inputs, source.inputs);
  EXPECT_EQ(copy.folder, "Work");
  // Copying a copy adds the word again and doesn't count up to "Tidy Copy 2".
  app.duplicate(copy.id);
  EXPECT_EQ(app.macros().back().name, "Tidy Copy Copy");
}

TEST_F(Editing, DeletingTheSelectedMacroSelectsTheOneInItsPlace) {
  struct Case {
    std::size_t deleted;
    std::optional<std::size_t> selectedBefore;  // nothing: the activity view
    std::size_t count;
    std::optional<std::size_t> selectedAfter;   // index in the original list
  };
  // With three macros, deleting the middle one selects the one that moves up into its place, and
  // deleting the last selects the one before it. Deleting the sole macro leaves no selection.
  // Deleting a macro that isn't selected keeps the selection, be it another macro or the activity
  // view.
  for (const Case& c : {Case{2, 2, 3, 1}, Case{1, 1, 3, 2}, Case{0, 0, 1, std::nullopt}, Case{0, 1, 3, 1},
                        Case{1, std::nullopt, 3, std::nullopt}}) {
    std::vector<Macro> macros;
    for (std::size_t i = 0; i < c.count; ++i) macros.push_back(named("M" + std::to_string(i)));
    // The previous case's model goes away before the macros of this case are saved and a new one
    // starts.
    model.reset();
    AppModel& app = startWith(macros);
    app.editor().setSelection(c.selectedBefore ? std::optional(selected(macros[*c.selectedBefore].id))
                                      : std::optional(SidebarItem{SidebarItem::Kind::activity, {}}));
    app.deleteMacro(macros[c.deleted].id);
    EXPECT_EQ(app.macros().size(), c.count - 1);
    if (c.selectedAfter) {
      EXPECT_EQ(app.editor().selection(), selected(macros[*c.selectedAfter].id)) << c.deleted;
    } else if (c.selectedBefore) {
      EXPECT_FALSE(app.editor().selection()) << c.deleted;
    } else {
      EXPECT_EQ(app.editor().selection(), (SidebarItem{SidebarItem::Kind::activity, {}}));
    }
    // Clears the saved macros, which would otherwise add to the next case's list and upset its
    // count.
    std::filesystem::remove_all(files().macros);
  }
}

TEST_F(Editing, UpdatesAndBindingWritesThatChangeNothingPublishNothing) {
  Macro work = named("Work");
  AppModel& app = startWith({work});
  int changes = 0;
  QObject::connect(&app, &AppModel::macrosChanged, [&] { ++changes; });
  // The edit does run, but leaves the macro equal to what it was, so nothing is published.
  app.update(work.id, [](Macro& macro) { macro.snoozedUntil.reset(); });  // "Wake Now", not snoozed
  app.update(Uuid::random(), [](Macro& macro) { macro.name = "x"; });
  auto binding = app.binding(work.id);
  ASSERT_TRUE(binding);
  // Writes back exactly what was read.
  binding->set(binding->get());
  EXPECT_EQ(changes, 0);

  app.update(work.id, [](Macro& macro) { macro.isPinned = !macro.isPinned; });
  EXPECT_TRUE(app.macros()[0].isPinned);
  // Read again after the pin was toggled, so writing it back changes the name and keeps the pin.
  Macro renamed = binding->get();
  renamed.name = "Work Renamed";
  binding->set(renamed);
  EXPECT_EQ(app.macros()[0].name, "Work Renamed");
  // The pin and the rename; the three attempts before them added nothing.
  EXPECT_EQ(changes, 2);

  // Gone: reading gives the macro as the binding found it, writing is ignored.
  app.deleteMacro(work.id);
  EXPECT_EQ(binding->get().name, "Work");
  binding->set(renamed);
  EXPECT_TRUE(app.macros().empty());
  // A new binding can't be made for a deleted macro, while the one made earlier can still be
  // called.
  EXPECT_FALSE(app.binding(work.id));
}

TEST_F(Editing, ABindingWriteKeepsComparisonsWithARenamedListItemInStep) {
  catalogue = testing::logicRegistry;
  Step pick;
  pick.type = "pick";
  pick.name = "pick1";
  pick.params = {{"colours", Value("Red, Green")}};
  Step compare;
  compare.type = "if";
  compare.name = "if1";
  // The right side repeats an item of the first step's list as plain text, so renaming that item
  // alone would leave the comparison waiting for a value that no longer occurs.
  compare.params = {{"left", Value("{{pick1.colour}}")}, {"operator", Value("equals")}, {"right", Value("Green")}};
  Macro paint = named("Paint");
  paint.actions = {pick, compare};
  AppModel& app = startWith({paint});
  auto binding = app.binding(paint.id);
  ASSERT_TRUE(binding);
  Macro edited = binding->get();
  // The second of two items changes from "Green" to "Lime" while the first stays, which reads as a
  // rename of that item.
  edited.actions[0].params["colours"] = Value("Red, Lime");
  binding->set(edited);
  EXPECT_EQ(app.macros()[0].actions[1].params.at("right"), Value("Lime"));
}

TEST_F(Editing, CardsOpenThroughTheirBindingAndTheInspectorFirstOpensWithoutAnimation) {
  AppModel& app = startWith({});
  const Uuid card = Uuid::random();
  // The binding holds no copy of the state: it reads and writes the editor's set of open cards.
  Binding<bool> open = app.editor().expandedBinding(card);
  EXPECT_FALSE(open.get());
  open.set(true);
  EXPECT_TRUE(app.editor().expanded().contains(card));
  open.set(false);
  EXPECT_FALSE(open.get());

  std::vector<std::pair<bool, bool>> seen;  // shown, animated
  // Three toggles are needed: the first shows the inspector without animation, the second hides it
  // with animation, and the third proves that showing it again is animated too.
  for (int i = 0; i < 3; ++i) {
    app.editor().toggleInspector();
    seen.emplace_back(app.editor().showInspector(), app.editor().inspectorAnimates());
  }
  EXPECT_EQ(seen, (std::vector<std::pair<bool, bool>>{{true, false}, {false, true}, {true, true}}));
}

TEST(Snooze, TomorrowMorningIsEightOClockOfTheNextDay) {
  const TimeZone berlin = *TimeZone::named("Europe/Berlin");
  struct Case {
    LocalTime now;
    LocalTime until;
  };
  // The next calendar day counts, not the next eight o'clock: from 23:59 the snooze lasts 8 hours
  // and 1 minute, from 0:01 on the same date 31 hours and 59 minutes. The last case crosses the
  // end of the year.
  for (const Case& c : {Case{{2026, 11, 28, 23, 59}, {2026, 11, 29, 8, 0}}, Case{{2026, 11, 28, 0, 1}, {2026, 11, 29, 8, 0}},
                        Case{{2026, 12, 31, 15, 0}, {2027, 1, 1, 8, 0}}}) {
    // The times of a case are wall-clock times in Berlin, so they are turned into an instant for
    // the call and back again to compare.
    const LocalTime until = berlin.local(Snooze::tomorrowMorning(berlin.instant(c.now), berlin));
    EXPECT_EQ(std::tie(until.year, until.month, until.day, until.hour, until.minute),
              std::tie(c.until.year, c.until.month, c.until.day, c.until.hour, c.until.minute))
        << c.now.day << " " << c.now.hour;
  }
}

}  // namespace
}  // namespace brindlet
