// Undo of changes of the macro list: one step per change, named after it, quick edits of one
// macro folded into one step; undo and redo put the list back; earlier versions come back as
// an ordinary edit.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QUndoStack>

#include "app_fixture.h"

namespace brindlet {
namespace {

using testing::AppFixture;
using namespace std::chrono_literals;

class Undo : public AppFixture {
 protected:
  // Three macros A, B and C, and the window's undo stack.
  AppModel& startWithStack() {
    std::vector<Macro> macros(3);
    macros[0].name = "A";
    macros[1].name = "B";
    macros[2].name = "C";
    saveInOrder(macros);
    AppModel& app = start();
    app.setUndoStack(&stack);
    return app;
  }

  void rename(std::size_t index, std::string name, std::chrono::milliseconds later = 0ms) {
    now += later;
    std::vector<Macro> macros = model->macros();
    macros[index].name = std::move(name);
    model->setMacros(macros);
  }

  // Renames the macro through its binding, as the editor writes.
  void renameThroughBinding(const Uuid& id, std::string name, std::chrono::milliseconds later = 0ms) {
    now += later;
    const auto binding = model->binding(id);
    ASSERT_TRUE(binding);
    Macro macro = binding->get();
    macro.name = std::move(name);
    binding->set(macro);
  }

  QUndoStack stack;
};

TEST_F(Undo, EditsOfOneMacroWithinASecondOfEachOtherAreOneStep) {
  startWithStack();
  rename(0, "A1");
  rename(0, "A2", 500ms);
  rename(0, "A3", 500ms);
  EXPECT_EQ(stack.count(), 1);
  EXPECT_EQ(stack.undoText(), "Edit Macro");
  stack.undo();
  EXPECT_EQ(macroNames(), "A B C");
  stack.redo();
  EXPECT_EQ(macroNames(), "A3 B C") << "redo brings back the last of the folded edits";

  struct Case {
    std::vector<std::pair<std::size_t, std::chrono::milliseconds>> edits;  // which macro, how much later
    int steps;
  };
  for (const Case& c : {Case{{{1, 2000ms}, {1, 1000ms}}, 2}, Case{{{1, 2000ms}, {2, 300ms}, {1, 300ms}}, 3}}) {
    const int before = stack.count();
    int n = 0;
    for (const auto& [index, later] : c.edits) rename(index, "x" + std::to_string(++n), later);
    EXPECT_EQ(stack.count() - before, c.steps);
  }
}

TEST_F(Undo, AnEditThroughTheBindingIsUndoneAndRedoneAsThatMacroAlone) {
  AppModel& app = startWithStack();
  const Uuid a = app.macros()[0].id;
  const Uuid b = app.macros()[1].id;
  renameThroughBinding(b, "B1");
  renameThroughBinding(a, "A1", 2s);
  std::vector<Macro> reordered = app.macros();
  std::swap(reordered[0], reordered[2]);
  now += 2s;
  app.setMacros(reordered);
  ASSERT_EQ(stack.count(), 3);

  QSignalSpy published(&app, &AppModel::macroListChanged);
  stack.undo();
  EXPECT_EQ(macroNames(), "A1 B1 C");
  stack.undo();
  EXPECT_EQ(macroNames(), "A B1 C") << "only the edited macro goes back, in its place";
  ASSERT_EQ(published.count(), 2);
  EXPECT_EQ(published.last()[0].value<MacroListDiff>(), (MacroListDiff{.inserted = {}, .removed = {}, .moved = {}, .changed = {a}}));
  stack.undo();
  EXPECT_EQ(macroNames(), "A B C");
  EXPECT_EQ(stack.index(), 0);
  stack.redo();
  stack.redo();
  EXPECT_EQ(macroNames(), "A1 B1 C");
  stack.redo();
  EXPECT_EQ(macroNames(), "C B1 A1");
  EXPECT_EQ(stack.count(), 3) << "undo and redo record nothing";
}

// Whether a change folds depends on the macro it touched and the time since the last, whichever
// kind of step is on top: a binding's edit folds into the add of its macro, and a delete into
// the edit before it.
TEST_F(Undo, EditsThroughTheBindingFoldByMacroAndTimeWithListChanges) {
  AppModel& app = startWithStack();
  const Uuid a = app.macros()[0].id;
  const Uuid b = app.macros()[1].id;

  renameThroughBinding(a, "A1");
  renameThroughBinding(a, "A2", 600ms);
  renameThroughBinding(b, "B1", 100ms);
  renameThroughBinding(b, "B2", 1000ms);
  EXPECT_EQ(stack.count(), 3) << "another macro, or a second later, starts a step";
  stack.undo();
  EXPECT_EQ(macroNames(), "A2 B1 C");
  stack.undo();
  EXPECT_EQ(macroNames(), "A2 B C");
  stack.undo();
  EXPECT_EQ(macroNames(), "A B C");
  stack.redo();
  EXPECT_EQ(macroNames(), "A2 B C") << "redo brings back the last of the folded edits";

  // Added, then renamed in the editor: one "Add Macro" step, redone with the new name.
  Macro added;
  added.name = "D";
  std::vector<Macro> macros = app.macros();
  macros.push_back(added);
  now += 2s;
  app.setMacros(macros);
  renameThroughBinding(added.id, "D1", 300ms);
  EXPECT_EQ(stack.undoText(), "Add Macro");
  const int afterAdd = stack.index();
  stack.undo();
  EXPECT_EQ(macroNames(), "A2 B C");
  stack.redo();
  EXPECT_EQ(macroNames(), "A2 B C D1");
  EXPECT_EQ(stack.index(), afterAdd);

  // Renamed in the editor, then deleted: one step, whose undo brings back the name before both.
  renameThroughBinding(b, "B3", 2s);
  macros = app.macros();
  macros.erase(macros.begin() + 1);
  now += 300ms;
  app.setMacros(macros);
  EXPECT_EQ(stack.index(), afterAdd + 1);
  stack.undo();
  EXPECT_EQ(macroNames(), "A2 B C D1");
  stack.redo();
  EXPECT_EQ(macroNames(), "A2 C D1");
}

TEST_F(Undo, ChangesOfSeveralMacrosOrOfTheOrderAreStepsOfTheirOwn) {
  AppModel& app = startWithStack();
  rename(0, "A1");
  now += 200ms;
  std::vector<Macro> macros = app.macros();
  macros[0].name = "A2";
  macros[1].name = "B2";
  app.setMacros(macros);
  now += 200ms;
  std::swap(macros[0], macros[2]);
  app.setMacros(macros);
  EXPECT_EQ(stack.count(), 3);
  EXPECT_EQ(stack.undoText(), "Edit Macro");
  stack.undo();
  EXPECT_EQ(macroNames(), "A2 B2 C");
  stack.undo();
  EXPECT_EQ(macroNames(), "A1 B C");

  // The same list again is no change; after an undo, an edit starts a step of its own.
  const int steps = stack.index();
  app.setMacros(app.macros());
  EXPECT_EQ(stack.index(), steps);
  rename(0, "A9", 100ms);
  EXPECT_EQ(stack.index(), steps + 1);
  EXPECT_EQ(stack.count(), steps + 1) << "the undone steps are gone";
}

TEST_F(Undo, AddingAndDeletingAreNamedAndUndoingThemKeepsASelectionThatExists) {
  AppModel& app = startWithStack();
  Macro added;
  added.name = "D";
  std::vector<Macro> macros = app.macros();
  macros.push_back(added);
  app.setMacros(macros);
  app.editor().setSelection(SidebarItem{SidebarItem::Kind::macro, added.id});
  rename(3, "D1", 400ms);
  EXPECT_EQ(stack.count(), 1);
  EXPECT_EQ(stack.undoText(), "Add Macro");
  stack.undo();
  EXPECT_EQ(macroNames(), "A B C");
  EXPECT_EQ(app.editor().selection(), (SidebarItem{SidebarItem::Kind::macro, app.macros().front().id}));

  now += 2s;
  const Uuid b = app.macros()[1].id;
  macros = app.macros();
  macros.erase(macros.begin() + 1);
  app.editor().setSelection(SidebarItem{SidebarItem::Kind::activity, {}});
  app.setMacros(macros);
  EXPECT_EQ(stack.undoText(), "Delete Macro");
  stack.undo();
  EXPECT_EQ(macroNames(), "A B C");
  EXPECT_EQ(app.macros()[1].id, b);
  EXPECT_EQ(app.editor().selection(), (SidebarItem{SidebarItem::Kind::activity, {}}));
  stack.redo();
  EXPECT_EQ(macroNames(), "A C");

  // Everything undone: the list is empty and nothing is selected.
  app.editor().setSelection(SidebarItem{SidebarItem::Kind::macro, app.macros()[0].id});
  now += 2s;
  app.setMacros({});
  stack.undo();
  stack.redo();
  EXPECT_TRUE(app.macros().empty());
  EXPECT_FALSE(app.editor().selection());
}

TEST_F(Undo, NothingIsRecordedBeforeTheStackIsHandedOverOrAfterItIsGone) {
  AppModel& app = start();
  const std::string before = app.macros()[0].name;
  std::vector<Macro> macros = app.macros();
  macros[0].name = "Renamed";
  app.setMacros(macros);
  {
    QUndoStack window;
    app.setUndoStack(&window);
    now += 100ms;
    macros[0].name = "Renamed again";
    app.setMacros(macros);
    EXPECT_EQ(window.count(), 1) << "the edit before the hand-over left no step to fold into";
    window.undo();
    EXPECT_EQ(app.macros()[0].name, "Renamed");
  }
  macros[0].name = "After";
  app.setMacros(macros);
  EXPECT_EQ(app.macros()[0].name, "After");
  EXPECT_NE(before, "After");
}

TEST_F(Undo, AnEarlierVersionComesBackAsAnEditThatCanBeUndone) {
  AppModel& app = startWithStack();
  Macro earlier = app.macros()[1];
  earlier.name = "B from yesterday";
  app.restore(MacroHistory::Version{now - 24h, earlier});
  EXPECT_EQ(macroNames(), "A B from yesterday C");
  EXPECT_EQ(stack.undoText(), "Edit Macro");
  stack.undo();
  EXPECT_EQ(macroNames(), "A B C");

  Macro deleted;
  deleted.name = "Gone";
  app.restore(MacroHistory::Version{now, deleted});
  EXPECT_EQ(macroNames(), "A B C");
  EXPECT_EQ(stack.index(), 0);
}

}  // namespace
}  // namespace brindlet
