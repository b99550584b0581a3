/*
 * Exercises the editing of a macro's step tree, from the StepList primitives up to adding, moving,
 * duplicating and renaming whole steps. Steps are found by id, so most tests build a small named
 * tree, look up ids by name with idOf, edit the macro in place and compare the resulting names.
 * Many checks run in sequence on the same macro, so an expectation depends on the edits before it.
 * Edits with an unknown id are expected to leave the macro as it was.
 */
#include "logic/macro_editing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/catalogue/fixture_registry.h"
#include "engine/logic/step_ids.h"
#include "logic/step_list.h"

namespace brindlet {
namespace {

// Names are stored as given, without sanitizing or a uniqueness check, so a test can set up names
// freely. They should be unique within a macro where idOf is used to find a step.
Step namedStep(std::string name, std::vector<Step> children = {}, std::vector<Step> elseChildren = {},
               std::string type = "echo") {
  Step s;
  s.type = std::move(type);
  s.name = std::move(name);
  s.children = std::move(children);
  s.elseChildren = std::move(elseChildren);
  return s;
}

// Reads one level only; for the whole tree, pass the result of StepList::flattened.
std::vector<std::string> names(const std::vector<Step>& steps) {
  std::vector<std::string> out;
  for (const Step& s : steps) out.push_back(s.name);
  return out;
}

using Names = std::vector<std::string>;

// The macro [A holding B (main) and C (otherwise), D].
Macro nestedMacro() {
  Macro macro;
  macro.actions = {namedStep("A", {namedStep("B")}, {namedStep("C")}, "group"), namedStep("D")};
  return macro;
}

using testing::idOf;

TEST(StepList, WalksAndEditsTheTree) {
  Macro macro = nestedMacro();
  // Flattening goes depth first: the parent, then its main branch, then its otherwise branch, then
  // the next sibling.
  EXPECT_EQ(names(StepList::flattened(macro.actions)), (Names{"A", "B", "C", "D"}));
  EXPECT_EQ(StepList::find(macro.actions, idOf(macro, "C"))->name, "C");
  EXPECT_EQ(StepList::find(macro.actions, Uuid::random()), nullptr);

  // The last argument picks the side: true inserts after the target and false before it. The new
  // step joins the list that holds the target, so E lands beside B inside A, while F lands at the
  // top level.
  EXPECT_TRUE(StepList::insert(macro.actions, namedStep("E"), idOf(macro, "B"), true));
  EXPECT_TRUE(StepList::insert(macro.actions, namedStep("F"), idOf(macro, "A"), false));
  EXPECT_FALSE(StepList::insert(macro.actions, namedStep("G"), Uuid::random(), false));
  EXPECT_EQ(names(StepList::flattened(macro.actions)), (Names{"F", "A", "B", "E", "C", "D"}));

  // Removing a step takes its branches along, and the returned step still holds them, including
  // the E inserted above.
  const auto removed = StepList::remove(macro.actions, idOf(macro, "A"));
  ASSERT_TRUE(removed);
  EXPECT_EQ(names(StepList::flattened({*removed})), (Names{"A", "B", "E", "C"}));
  EXPECT_EQ(names(macro.actions), (Names{"F", "D"}));
  EXPECT_FALSE(StepList::remove(macro.actions, Uuid::random()));

  EXPECT_TRUE(StepList::update(macro.actions, idOf(macro, "D"), [](Step& s) { s.label = "x"; }));
  EXPECT_EQ(macro.actions[1].label, "x");
  EXPECT_FALSE(StepList::update(macro.actions, Uuid::random(), [](Step&) {}));
}

TEST(StepList, Shifts) {
  Macro macro;
  macro.actions = {namedStep("A"), namedStep("B"), namedStep("C")};
  // Shifting past the start leaves the order alone but still returns true; false is reserved for
  // an id that is not found.
  EXPECT_TRUE(StepList::shift(macro.actions, idOf(macro, "A"), -1));
  EXPECT_EQ(names(macro.actions), (Names{"A", "B", "C"}));
  // A shift by 2 exchanges A with the step two places on, giving C, B, A. Taking A out and
  // inserting it at the end would have given B, C, A.
  EXPECT_TRUE(StepList::shift(macro.actions, idOf(macro, "A"), 2));
  EXPECT_EQ(names(macro.actions), (Names{"C", "B", "A"}));
  shiftStep(macro, idOf(macro, "B"), 1);
  EXPECT_EQ(names(macro.actions), (Names{"C", "A", "B"}));
  EXPECT_FALSE(StepList::shift(macro.actions, Uuid::random(), 1));
}

TEST(StepList, MapsEverySetting) {
  Macro macro = nestedMacro();
  macro.actions[0].children[0].params = {{"a", 1}, {"b", "x"}};
  macro.actions[1].params = {{"c", 2}};
  // The function receives values, not keys, at every depth of the tree. The mapped steps come back
  // as a new list, with numbers turned into text here: 1 becomes "1!".
  const auto mapped = StepList::mapParams(macro.actions, [](const Value& v) {
    return Value(v.stringValue() + "!");
  });
  EXPECT_EQ(mapped[0].children[0].params, (Value::Dict{{"a", "1!"}, {"b", "x!"}}));
  EXPECT_EQ(mapped[1].params, (Value::Dict{{"c", "2!"}}));
  EXPECT_EQ(names(StepList::flattened(mapped)), (Names{"A", "B", "C", "D"}));
}

TEST(MacroEditing, SanitizesNames) {
  // Characters other than letters, digits and underscores become "_", with accented letters kept.
  // Spaces and tabs at the start are trimmed but a newline is not, so "\nname" gives "_name", and
  // "\r\n" counts as one character. A leading digit gets "_" in front, even a non-ASCII one, and
  // an empty result becomes "step". The names trigger, input and global get "_" behind, but only
  // in that exact case.
  const struct {
    const char* wanted;
    const char* name;
  } cases[] = {
      {"my step!", "my_step_"},     {"", "step"},           {"   ", "step"},
      {"1st", "_1st"},              {"trigger", "trigger_"}, {"input", "input_"},
      {"global", "global_"},        {"Trigger", "Trigger"}, {"caf\u00E9", "caf\u00E9"},
      {"\tname", "name"},           {"\nname", "_name"},    {"a-b", "a_b"},
      {"_x", "_x"},                 {"\u0663x", "_\u0663x"}, {"line\r\nbreak", "line_break"},
  };
  for (const auto& c : cases) EXPECT_EQ(sanitizeName(c.wanted), c.name) << c.wanted;
}

TEST(MacroEditing, ChoosesUniqueNames) {
  Macro macro;
  EXPECT_EQ(uniqueStepName(macro, "P"), "P1");
  // P1 at the top and P3 inside a branch are both taken, so the lowest free number is 2. Numbering
  // from the count of steps or from the highest number would give a different result.
  macro.actions = {namedStep("P1"), namedStep("x", {namedStep("P3")})};
  EXPECT_EQ(uniqueStepName(macro, "P"), "P2");
  Macro single;
  single.actions = {namedStep("P1")};
  // Passing a step's own id leaves that step out of the search, so it can keep the name it already
  // has.
  EXPECT_EQ(uniqueStepName(single, "P", single.actions[0].id), "P1");
}

TEST(MacroEditing, AddsSteps) {
  const Registry registry = testing::fixtureRegistry();
  Macro macro;
  const auto first = addStep(macro, "echo", registry);
  const auto second = addStep(macro, "echo", registry);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->name, "echo1");
  EXPECT_EQ(second->name, "echo2");
  // A new step starts with the default values of its type's settings.
  EXPECT_EQ(first->params, (Value::Dict{{"text", ""}, {"times", 1}}));
  EXPECT_TRUE(first->isEnabled);
  EXPECT_NE(first->id, second->id);
  EXPECT_EQ(macro.actions.size(), 2u);

  const auto group = addStep(macro, "group", registry);
  // Numbers are unique across the whole macro, not per branch: the echo in the otherwise branch
  // becomes echo3 because echo1 and echo2 exist at the top level.
  addStep(macro, "echo", registry, group->id, Branch::otherwise);
  addStep(macro, "fail", registry, group->id, Branch::main);
  EXPECT_EQ(names(macro.actions[2].elseChildren), (Names{"echo3"}));
  EXPECT_EQ(names(macro.actions[2].children), (Names{"fail1"}));

  const Macro before = macro;
  // The two failures differ. An unknown type gives no step at all, while an unknown parent still
  // returns a finished step, named echo4, that was not put into the macro. A result alone
  // therefore does not prove that the macro changed.
  EXPECT_FALSE(addStep(macro, "nothing", registry));
  const auto orphan = addStep(macro, "echo", registry, Uuid::random());
  ASSERT_TRUE(orphan);
  EXPECT_EQ(orphan->name, "echo4");
  EXPECT_EQ(macro, before);
}

TEST(MacroEditing, MovesSteps) {
  Macro macro;
  macro.actions = {namedStep("A"), namedStep("B"), namedStep("C")};
  // The moved step takes the place the target had, so the side depends on the direction: moving A
  // down onto C puts it after C, and moving C up onto A puts it before A.
  moveStepOnto(macro, idOf(macro, "A"), idOf(macro, "C"));
  EXPECT_EQ(names(macro.actions), (Names{"B", "C", "A"}));
  macro.actions = {namedStep("A"), namedStep("B"), namedStep("C")};
  moveStepOnto(macro, idOf(macro, "C"), idOf(macro, "A"));
  EXPECT_EQ(names(macro.actions), (Names{"C", "A", "B"}));

  macro = nestedMacro();
  const Macro original = macro;
  // None of these moves may change anything: A cannot go into its own branches, D cannot go before
  // itself, and unknown steps, targets and parents are ignored. Comparing the whole macro
  // afterwards also shows that no step was taken out and then lost.
  moveStepOnto(macro, idOf(macro, "A"), idOf(macro, "B"));
  moveStepBefore(macro, idOf(macro, "A"), idOf(macro, "C"));
  moveStepBefore(macro, idOf(macro, "D"), Uuid::random());
  moveStepBefore(macro, idOf(macro, "D"), idOf(macro, "D"));
  moveStepToEnd(macro, idOf(macro, "A"), idOf(macro, "B"), Branch::main);
  moveStepToEnd(macro, idOf(macro, "D"), Uuid::random(), Branch::main);
  moveStepToEnd(macro, Uuid::random(), std::nullopt, Branch::main);
  EXPECT_EQ(macro, original);

  moveStepBefore(macro, idOf(macro, "D"), idOf(macro, "C"));
  EXPECT_EQ(names(macro.actions[0].elseChildren), (Names{"D", "C"}));
  // Without a parent id the step goes to the end of the top level. D already moved into A, so only
  // A and C are left there.
  moveStepToEnd(macro, idOf(macro, "C"), std::nullopt, Branch::main);
  EXPECT_EQ(names(macro.actions), (Names{"A", "C"}));
  moveStepToEnd(macro, idOf(macro, "C"), idOf(macro, "A"), Branch::otherwise);
  EXPECT_EQ(names(macro.actions[0].elseChildren), (Names{"D", "C"}));
  // B comes from the main branch, which precedes the otherwise branch in flattened order, and
  // lands after C as in a downward move.
  moveStepOnto(macro, idOf(macro, "B"), idOf(macro, "C"));
  EXPECT_EQ(names(macro.actions[0].elseChildren), (Names{"D", "C", "B"}));
  EXPECT_TRUE(macro.actions[0].children.empty());

  removeStep(macro, idOf(macro, "C"));
  removeStep(macro, Uuid::random());
  EXPECT_EQ(names(StepList::flattened(macro.actions)), (Names{"A", "D", "B"}));
}

TEST(MacroEditing, DuplicatesWholeBranches) {
  const Registry registry = testing::fixtureRegistry();
  Macro macro = nestedMacro();
  // A type the registry does not know, to see which name prefix its copy gets.
  macro.actions.push_back(namedStep("odd", {}, {}, "unknownType"));
  macro.actions[0].label = "Group label";
  // C lies inside the branch about to be copied, which shows what happens to references between
  // copied steps.
  macro.actions[0].children[0].params = {{"text", "{{C.text}}"}};
  const auto copy = duplicateStep(macro, idOf(macro, "A"), registry);
  ASSERT_TRUE(copy);
  // The copy goes directly after the original. Copied steps are named afresh from their type's
  // prefix, not from the old name, so A, B and C become group1, echo1 and echo2.
  EXPECT_EQ(names(macro.actions), (Names{"A", "group1", "D", "odd"}));
  EXPECT_EQ(names(StepList::flattened({macro.actions[1]})), (Names{"group1", "echo1", "echo2"}));
  EXPECT_EQ(macro.actions[1].label, "Group label");
  // References are not redirected to the copies: the copied step still reads from C, not from
  // echo2.
  EXPECT_EQ(macro.actions[1].children[0].params, (Value::Dict{{"text", "{{C.text}}"}}));
  EXPECT_EQ(*copy, macro.actions[1]);
  // Ids must be new at every level, not just on the top step, since the editing functions find
  // steps by id alone.
  for (const Step& s : StepList::flattened({macro.actions[1]})) {
    EXPECT_EQ(StepList::find({macro.actions[0]}, s.id), nullptr) << s.name << " kept its id";
  }
  const auto oddCopy = duplicateStep(macro, idOf(macro, "odd"), registry);
  // With no descriptor to supply a prefix, the copy falls back to "step" plus a number.
  EXPECT_EQ(oddCopy->name, "step1");
  EXPECT_FALSE(duplicateStep(macro, Uuid::random(), registry));
}

TEST(MacroEditing, RenamesStepsAndTheirReferences) {
  Macro macro;
  macro.actions = {namedStep("A"), namedStep("shell1"), namedStep("user", {namedStep("inner")})};
  // The text mixes references that must change with ones that must not: an escaped reference, the
  // longer name AB and another step's name. The list nests a reference in a dictionary to test
  // depth, and the last entry has braces that never close.
  macro.actions[2].params = {
      {"text", "{{A.x}} and {{ A }} and \\{{A.x}} and {{AB.x}} and {{ other.y }}"},
      {"list", Value::list({"{{A.lines.0}}", 3, Value::dict({{"{{A}}", "{{A.y}}"}})})},
      {"plain", "A  {{ no"},
  };
  macro.actions[2].children[0].params = {{"self", "{{A}}"}};
  macro.triggers.push_back(TriggerConfig{.type = "ping", .params = {{"name", "{{A.x}}"}}});

  EXPECT_EQ(renameStep(macro, idOf(macro, "A"), "B"), "B");
  // Rewriting also drops the spaces inside braces, even for the untouched reference to other.
  // Dictionary values are rewritten but keys are not, so the key "{{A}}" survives beside the value
  // "{{B.y}}". Text without a complete reference keeps its double space.
  const Value::Dict& params = macro.actions[2].params;
  EXPECT_EQ(params.at("text"),
            Value("{{B.x}} and {{B}} and \\{{A.x}} and {{AB.x}} and {{other.y}}"));
  EXPECT_EQ(params.at("list"),
            Value::list({"{{B.lines.0}}", 3, Value::dict({{"{{A}}", "{{B.y}}"}})}));
  EXPECT_EQ(params.at("plain"), Value("A  {{ no"));
  EXPECT_EQ(macro.actions[2].children[0].params.at("self"), Value("{{B}}"));
  // Trigger settings keep the old name; only the settings of steps are rewritten.
  EXPECT_EQ(macro.triggers[0].params.at("name"), Value("{{A.x}}"));

  // A taken name gets a number starting at 2 placed directly behind it, so "shell1" becomes
  // "shell12". The step's own name does not count as taken, as the next line shows.
  EXPECT_EQ(renameStep(macro, idOf(macro, "B"), "shell1"), "shell12");
  EXPECT_EQ(renameStep(macro, idOf(macro, "shell1"), "shell1"), "shell1");
  EXPECT_EQ(renameStep(macro, idOf(macro, "user"), "my step"), "my_step");
  EXPECT_EQ(names(StepList::flattened(macro.actions)),
            (Names{"shell12", "shell1", "my_step", "inner"}));
  const Macro before = macro;
  // For an unknown id the wanted text comes back unchanged, without even being sanitized.
  EXPECT_EQ(renameStep(macro, Uuid::random(), "any thing"), "any thing");
  EXPECT_EQ(macro, before);
}

// A name is the same name however its accents are encoded; the stored text stays as written.
TEST(MacroEditing, NamesMatchUnderCanonicalEquivalence) {
  const std::string composed = "\u00E9t\u00E9", decomposed = "e\u0301te\u0301";
  Macro macro;
  macro.actions = {namedStep(decomposed), namedStep("user"), namedStep("caf\u00E9")};
  macro.actions[1].params = {{"text", "{{" + composed + ".out}} and {{" + decomposed + "}}"}};
  // The id is kept because the step's name changes below.
  const Uuid summer = macro.actions[0].id;

  // The wanted name equals the present one apart from its encoding, so the stored spelling is
  // returned and neither the step nor the references are rewritten.
  EXPECT_EQ(renameStep(macro, summer, composed), decomposed);
  EXPECT_EQ(macro.actions[0].name, decomposed) << "renaming to the same name changes nothing";
  EXPECT_EQ(*macro.actions[1].params.at("text").stringPayload(),
            "{{" + composed + ".out}} and {{" + decomposed + "}}");

  EXPECT_EQ(renameStep(macro, summer, "summer"), "summer");
  // A real rename finds references in both spellings.
  EXPECT_EQ(*macro.actions[1].params.at("text").stringPayload(), "{{summer.out}} and {{summer}}");

  EXPECT_EQ(renameStep(macro, macro.actions[1].id, "cafe\u0301"), "cafe\u03012") << "the name is taken";
  EXPECT_EQ(uniqueStepName(macro, "cafe\u0301"), "cafe\u03011");
  // Number 1 is now taken in composed form and 2 by the step renamed above, so 3 is the first one
  // free in either spelling.
  macro.actions.push_back(namedStep("caf\u00E91"));
  EXPECT_EQ(uniqueStepName(macro, "cafe\u0301"), "cafe\u03013");
}

}  // namespace
}  // namespace brindlet
