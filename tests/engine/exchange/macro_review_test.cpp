// The review outline of an incoming macro against the one it would replace.
#include <gtest/gtest.h>

#include "engine/exchange/exchange_fixtures.h"
#include "exchange/macro_review.h"

namespace brindlet {
namespace {

using MacroReview::Change;
using MacroReview::Row;
using testing::macroOf;
using testing::makeStep;

// Compares an incoming macro with the one it would replace and checks the rows a person would
// review. MacroReview::outline takes the incoming macro and an optional pointer to the old one,
// and returns separate lists of rows for triggers, conditions and steps. Each row carries a change
// mark and, where settings differ, the previous settings. changesOf strips rows down to their
// marks, so a test can state the expected result as a short list and look at single rows only for
// details.
std::vector<Change> changesOf(const std::vector<Row>& rows) {
  std::vector<Change> changes;
  for (const Row& row : rows) changes.push_back(row.change);
  return changes;
}

Macro withTriggers(std::vector<Value::Dict> settings) {
  Macro macro;
  // Every trigger gets the same type, so settings alone decide how an incoming one pairs with an
  // old one.
  for (Value::Dict& params : settings) macro.triggers.push_back({.type = "hotkey", .params = params});
  return macro;
}

TEST(MacroReview, WithoutAMacroToReplaceEveryRowIsTheSameAndStepsReadDepthFirst) {
  Macro macro = macroOf({makeStep("if", "If", {}, {makeStep("a", "A")}, {makeStep("b", "B"), makeStep("c", "C")}),
                         makeStep("d", "D")});
  macro.conditions.push_back({.type = "variable", .negate = true});
  const MacroReview::Outline outline = MacroReview::outline(macro);
  EXPECT_EQ(outline.changes(), 0u);
  ASSERT_EQ(outline.steps.size(), 5u);
  // The expected shape follows a depth-first walk: If, its child A, then the otherwise branch B
  // and C, then D. Only B, the first step of that branch, has startsOtherwise set; C follows it at
  // the same depth without the mark.
  std::vector<std::tuple<std::string, int, bool>> shape;
  for (const Row& row : outline.steps) shape.emplace_back(row.name, row.depth, row.startsOtherwise);
  EXPECT_EQ(shape, (std::vector<std::tuple<std::string, int, bool>>{
                       {"If", 0, false}, {"A", 1, false}, {"B", 1, true}, {"C", 1, false}, {"D", 0, false}}));
  EXPECT_TRUE(outline.conditions[0].negated);
  // Five steps and one condition make six rows.
  EXPECT_EQ(outline.all().size(), 6u);
  // Comparing a macro with itself gives the same count of changes as having nothing to replace.
  EXPECT_EQ(MacroReview::outline(macro, &macro).changes(), 0u);
}

TEST(MacroReview, TriggersAndConditionsMatchTheFirstFittingOldRow) {
  // Key "a" pairs with its equal. "B!" has no equal, so it takes the first old hotkey still free,
  // "b", and counts as changed. The startup trigger finds no old one of its type and is added.
  // "gone" is left over and comes last as removed, showing its old settings. That makes three
  // changes.
  const Macro old = withTriggers({{{"key", "a"}}, {{"key", "b"}}, {{"key", "gone"}}});
  Macro incoming = withTriggers({{{"key", "a"}}, {{"key", "B!"}}});
  incoming.triggers.push_back({.type = "startup"});
  const MacroReview::Outline triggers = MacroReview::outline(incoming, &old);
  EXPECT_EQ(changesOf(triggers.triggers),
            (std::vector<Change>{Change::same, Change::changed, Change::added, Change::removed}));
  EXPECT_EQ(triggers.triggers[1].previous, (Value::Dict{{"key", "b"}}));
  EXPECT_EQ(triggers.triggers[3].params, (Value::Dict{{"key", "gone"}}));
  EXPECT_EQ(triggers.changes(), 3u);

  Macro oldCondition;
  oldCondition.conditions.push_back({.type = "variable", .params = {{"value", 1}}});
  Macro negated = oldCondition;
  negated.conditions[0].negate = true;
  // Only the negation differs, yet the row is changed and still carries the old settings, although
  // they equal the new ones.
  const Row row = MacroReview::outline(negated, &oldCondition).conditions.at(0);
  EXPECT_EQ(row.change, Change::changed);
  EXPECT_EQ(row.previous, (Value::Dict{{"value", 1}}));
  Macro asText = oldCondition;
  asText.conditions[0].params = {{"value", "1"}};
  EXPECT_EQ(MacroReview::outline(asText, &oldCondition).conditions.at(0).change, Change::changed)
      << "the number 1 and the text 1 differ";
}

TEST(MacroReview, StepsMatchByNameThenByTypeAndSettings) {
  struct Case {
    std::string what;
    std::vector<Step> before;
    std::vector<Step> after;
    std::vector<Change> changes;
    // Previous settings appear only when the settings themselves differ. A changed label, type or
    // place marks the row as changed without them.
    bool hasPrevious;  // on the first row
  };
  Step switchedOff = makeStep("shell", "Run", {{"script", "ls"}});
  switchedOff.isEnabled = false;
  switchedOff.continueOnError = true;
  Step labelled = makeStep("shell", "Run", {{"script", "ls"}});
  labelled.label = "List";
  // A step that keeps its name is paired with its old self even if its type, settings or place
  // differ: Run moves from depth 0 to 1 and is changed, while the If that now holds it stays the
  // same. A new name is tolerated if type and settings still agree. When both differ, nothing
  // links the two, so one is added and the other removed. Switching a step off or letting it
  // continue on error doesn't count as a change.
  const std::vector<Case> cases = {
      {"moved into a branch", {makeStep("if", "If"), makeStep("shell", "Run")},
       {makeStep("if", "If", {}, {makeStep("shell", "Run")})}, {Change::same, Change::changed}, false},
      {"type changed", {makeStep("shell", "Run")}, {makeStep("appleScript", "Run")}, {Change::changed}, false},
      {"settings changed", {makeStep("shell", "Run", {{"script", "ls"}})},
       {makeStep("shell", "Run", {{"script", "pwd"}})}, {Change::changed}, true},
      {"label changed", {makeStep("shell", "Run", {{"script", "ls"}})}, {labelled}, {Change::changed}, false},
      {"renamed", {makeStep("shell", "Run", {{"script", "ls"}})}, {makeStep("shell", "List", {{"script", "ls"}})},
       {Change::same}, false},
      {"renamed and changed", {makeStep("shell", "Run", {{"script", "ls"}})},
       {makeStep("shell", "List", {{"script", "pwd"}})}, {Change::added, Change::removed}, false},
      {"switched off", {makeStep("shell", "Run", {{"script", "ls"}})}, {switchedOff}, {Change::same}, false},
  };
  for (const Case& c : cases) {
    const Macro before = macroOf(c.before);
    const MacroReview::Outline outline = MacroReview::outline(macroOf(c.after), &before);
    EXPECT_EQ(changesOf(outline.steps), c.changes) << c.what;
    EXPECT_EQ(outline.steps.at(0).previous.has_value(), c.hasPrevious) << c.what;
  }
}

TEST(MacroReview, RemovedStepsComeLastAtTheTopLevel) {
  // The old steps are nested four deep, at depths 0 to 3. Their parents have no place in the new
  // outline, so each removed row is reported at depth 0, in the old depth-first order and after
  // all incoming rows.
  const Macro old = macroOf({makeStep("if", "A", {}, {makeStep("if", "B", {}, {makeStep("if", "C", {}, {makeStep("x", "Deep")})})}),
                             makeStep("y", "Kept")});
  // Kept moves from second to first place and is still the same, so a shift in order alone is no
  // change.
  const Macro incoming = macroOf({makeStep("y", "Kept"), makeStep("z", "New")});
  const MacroReview::Outline outline = MacroReview::outline(incoming, &old);
  std::vector<std::pair<std::string, int>> removed;
  for (const Row& row : outline.steps) {
    if (row.change == Change::removed) removed.emplace_back(row.name, row.depth);
  }
  EXPECT_EQ(changesOf(outline.steps),
            (std::vector<Change>{Change::same, Change::added, Change::removed, Change::removed,
                                 Change::removed, Change::removed}));
  EXPECT_EQ(removed, (std::vector<std::pair<std::string, int>>{{"A", 0}, {"B", 0}, {"C", 0}, {"Deep", 0}}));
}

}  // namespace
}  // namespace brindlet
