// The macro list's change feed: what each change inserted, removed, moved and changed, by id.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "app_fixture.h"
#include "engine/logic/logic_registry.h"

namespace brindlet {
namespace {

using testing::AppFixture;

// Macros named by the letters, each letter's id the same across lists.
struct Letters {
  // The first use of a letter creates its macro and later uses find it again, which keeps its id.
  // The lists hold copies, so a test can edit one without altering the macros kept here.
  std::map<char, Macro> macros;
  std::vector<Macro> operator()(std::string_view letters) {
    std::vector<Macro> list;
    for (char letter : letters) {
      Macro& macro = macros[letter];
      macro.name = std::string(1, letter);
      list.push_back(macro);
    }
    return list;
  }
  // The ids come in the order of the letters, so an expected string such as "DC" also fixes the
  // order in which the diff must name them.
  std::vector<Uuid> ids(std::string_view letters) {
    std::vector<Uuid> list;
    for (const Macro& macro : (*this)(letters)) list.push_back(macro.id);
    return list;
  }
};

// Leaves the other lists as a new diff has them.
MacroListDiff changedOnly(std::vector<Uuid> ids) {
  MacroListDiff diff;
  diff.changed = std::move(ids);
  return diff;
}

TEST(MacroListDiff, NamesTheFewestMovesAndEveryInsertionRemovalAndChange) {
  Letters l;
  struct Case {
    std::string old, next;
    std::string inserted, removed, moved;
  };
  // Macros that keep their relative order don't count as moved. From "ABCD" to "BCDA", B, C and D
  // stay in order and A is the one move. In "EDCB" the remaining D, C and B are fully reversed, so
  // one can stay: B does, and D and C are named in the order of the new list.
  for (const Case& c : {Case{"ABC", "ABC", "", "", ""}, Case{"ABC", "ABCD", "D", "", ""}, Case{"ABC", "AC", "", "B", ""},
                        Case{"ABCD", "BCDA", "", "", "A"}, Case{"ABCD", "DABC", "", "", "D"},
                        Case{"ABCD", "BADC", "", "", "BD"}, Case{"ABCD", "EDCB", "E", "A", "DC"},
                        Case{"", "AB", "AB", "", ""}, Case{"AB", "", "", "AB", ""}}) {
    SCOPED_TRACE(c.old + " -> " + c.next);
    const MacroListDiff diff = MacroListDiff::between(l(c.old), l(c.next));
    EXPECT_EQ(diff.inserted, l.ids(c.inserted));
    EXPECT_EQ(diff.removed, l.ids(c.removed));
    EXPECT_EQ(diff.moved, l.ids(c.moved));
    EXPECT_TRUE(diff.changed.empty());
  }
  std::vector<Macro> renamed = l("ABC");
  // The macro keeps its id under the new name, so it counts as changed and not as one removed and
  // another inserted.
  renamed[1].name = "B2";
  EXPECT_EQ(MacroListDiff::between(l("ABC"), renamed), changedOnly(l.ids("B")));
}

class ChangeFeed : public AppFixture {};

TEST_F(ChangeFeed, EditingOneStepsSettingIsOneChangeOfThatMacro) {
  catalogue = testing::logicRegistry;
  Step pick;
  pick.type = "pick";
  pick.name = "pick1";
  pick.params = {{"colours", Value("Red, Green")}};
  Macro paint, other;
  paint.name = "Paint";
  paint.actions = {pick};
  other.name = "Other";
  saveInOrder({other, paint});
  AppModel& app = start();
  // Attached after saving and starting, so the spy counts just what the binding writes.
  QSignalSpy feed(&app, &AppModel::macroListChanged);

  auto binding = app.binding(paint.id);
  ASSERT_TRUE(binding);
  Macro edited = binding->get();
  // The difference lies in one parameter inside a step, yet the diff names the id of the macro
  // that holds it.
  edited.actions[0].params["colours"] = Value("Red, Lime");
  binding->set(edited);

  ASSERT_EQ(feed.count(), 1);
  EXPECT_EQ(feed.at(0).at(0).value<MacroListDiff>(), changedOnly({paint.id}));
  // Writes the same value a second time, so the count has to stay at 1.
  binding->set(edited);
  EXPECT_EQ(feed.count(), 1) << "a write that changes nothing publishes nothing";
}

}  // namespace
}  // namespace brindlet
