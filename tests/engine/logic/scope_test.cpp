/*
 * Checks which variables a macro step can refer to and how references to them are worded. The
 * fixture cuts the two trigger values and the built-in values off a listing, so tests compare just
 * what the macro adds. Steps are looked up by the name the test gave them. Scope::variables lists
 * one place, while Scope::Places is built for a whole macro and then asked about many places; the
 * later tests hold the two against each other and compare the numbers from seenBy.
 */
#include "logic/scope.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/logic/logic_registry.h"
#include "engine/model/macro_builders.h"
#include "engine/logic/step_ids.h"
#include "logic/step_list.h"
#include "catalogue/builtin_values.h"

namespace brindlet {
namespace {

using Kind = VariableOption::Kind;
using Tokens = std::vector<std::string>;

using testing::makeStep;

// Reads the tokens from the catalogue, root by root and in the order of each root's specs, which
// is also the order a listing must have. The specs are dereferenced unchecked, so a root in the
// list needs specs.
Tokens builtinTokens() {
  Tokens out;
  for (std::string_view root : BuiltinValues::roots) {
    for (const OutputSpec& value : *BuiltinValues::specs(root)) {
      out.push_back(std::string(root) + "." + value.key);
    }
  }
  return out;
}

// The loop adds skipBack to the index because subtracting it from the unsigned size would wrap on
// a short list. With 8 options, skipFront 2 and skipBack 10, the first test is 12 < 8 and the
// result is empty.
Tokens tokensBetween(const std::vector<VariableOption>& options, std::size_t skipFront,
                     std::size_t skipBack) {
  Tokens out;
  for (std::size_t i = skipFront; i + skipBack < options.size(); ++i) {
    out.push_back(options[i].token);
  }
  return out;
}

using testing::idOf;

class ScopeTest : public ::testing::Test {
 protected:
  Registry registry = testing::logicRegistry();

  // The tokens between the two fixed trigger values and the built-in values.
  Tokens middle(const Macro& macro, std::optional<Uuid> before, Tokens globals = {}) {
    const auto options = Scope::variables(macro, before, registry, globals);
    return tokensBetween(options, 2, builtinTokens().size());
  }
};

TEST_F(ScopeTest, AnEmptyMacroListsTriggerAndBuiltinValues) {
  const auto options = Scope::variables(Macro{}, std::nullopt, registry, {});
  Tokens expected = {"trigger.name", "trigger.firedAt"};
  for (const std::string& token : builtinTokens()) expected.push_back(token);
  EXPECT_EQ(tokensBetween(options, 0, 0), expected);
  EXPECT_EQ(options[0].pillText(), "Name");
  EXPECT_EQ(options[2], (VariableOption{.token = "now.date", .label = "Date (2026-11-28)",
                                         .group = "Date and Time", .kind = Kind::builtin,
                                         .source = "Now", .shortLabel = "Date", .title = {}}));
  EXPECT_EQ(options[2].pillText(), "Now \u203A Date");
  EXPECT_EQ(options[2].reference(), "{{now.date}}");
  const auto computer = std::find_if(options.begin(), options.end(),
                                     [](const VariableOption& option) { return option.token == "mac.name"; });
  ASSERT_NE(computer, options.end());
  EXPECT_EQ(computer->group, "This Computer");
  EXPECT_EQ(computer->pillText(), "Computer \u203A Computer name");
}

TEST_F(ScopeTest, ListsTriggersInputsAndGlobals) {
  Macro macro;
  macro.triggers = {TriggerConfig{.type = "event"}, TriggerConfig{.type = "alarm"},
                    TriggerConfig{.type = "nothing"}};
  macro.inputs = {MacroInput{.name = "city"}, MacroInput{.name = "2nd"}};
  // The input 2nd and the global a-b must be left out because of their names, and the globals come
  // back sorted, not in the order given.
  const auto options = Scope::variables(macro, std::nullopt, registry, {"zeta", "Alpha", "a-b", "beta"});
  EXPECT_EQ(tokensBetween(options, 2, builtinTokens().size()),
            (Tokens{"trigger.event", "trigger.title", "input.city", "global.Alpha", "global.beta",
                    "global.zeta"}));
  EXPECT_EQ(options[2].label, "Event (started)");  // the first trigger's label wins
  EXPECT_EQ(options[2].pillText(), "Event");
  EXPECT_EQ(options[4].pillText(), "Input \u203A city");
  EXPECT_EQ(options[5].pillText(), "Global \u203A Alpha");
}

TEST_F(ScopeTest, ListsWhatComesBeforeTheStep) {
  Macro macro;
  macro.actions = {
      makeStep("setVariable", "set1", {{"name", "count"}}),
      makeStep("group", "group1", {},
           {makeStep("echo", "echo1"), makeStep("echo", "inMain")},
           {makeStep("echo", "inElse")}),
      makeStep("setVariable", "set2", {{"name", "count"}}),
      makeStep("setVariable", "set3", {{"name", "bad name"}}),
      makeStep("setGlobal", "global1", {{"name", "shared"}}),
      makeStep("pick", "pick1"),
      makeStep("unknown", "odd"),
      makeStep("echo", "last"),
  };
  // A step sees what stands before it in flattened order, not itself. inElse therefore also sees
  // inMain, although the two sit in different branches of the group.
  EXPECT_EQ(middle(macro, idOf(macro, "inMain")), (Tokens{"count", "echo1.text", "echo1.step",
                                                         "echo1.macro"}));
  EXPECT_EQ(middle(macro, idOf(macro, "inElse")),
            (Tokens{"count", "echo1.text", "echo1.step", "echo1.macro", "inMain.text",
                    "inMain.step", "inMain.macro"}));
  // An id that no step has lists the whole macro: what last sees plus the values of last itself.
  // No id at all, checked at the end, lists no step values.
  Tokens everything = middle(macro, idOf(macro, "last"));
  everything.insert(everything.end(), {"last.text", "last.step", "last.macro"});
  EXPECT_EQ(middle(macro, Uuid::random()), everything);
  // count is listed once, at its first place, though set2 sets it again. The name given in set3
  // cannot be a variable, so its value is offered under the step's own name. The setGlobal step
  // and the step of unknown type add nothing.
  EXPECT_EQ(middle(macro, idOf(macro, "last")),
            (Tokens{"count", "echo1.text", "echo1.step", "echo1.macro", "inMain.text",
                    "inMain.step", "inMain.macro", "inElse.text", "inElse.step", "inElse.macro",
                    "set3.value", "pick1.colour", "pick1.mode", "pick1.size", "pick1.free"}));
  EXPECT_EQ(middle(macro, std::nullopt), Tokens{});
}

TEST_F(ScopeTest, DescribesStepValues) {
  Macro macro;
  macro.actions = {makeStep("echo", "first"), makeStep("echo", "second"), makeStep("pick", "pick1"),
                   makeStep("echo", "labelled"), makeStep("echo", "after")};
  macro.actions[3].label = "  My echo \n";
  const auto options = Scope::variables(macro, idOf(macro, "after"), registry, {});
  const auto option = [&](const std::string& token) {
    for (const VariableOption& o : options) {
      if (o.token == token) return o;
    }
    throw std::logic_error("no option " + token);
  };
  // Two unlabelled echo steps would read alike, so the title numbers them, while the group shows
  // the step's name. The single pick step gets no number.
  EXPECT_EQ(option("second.text"),
            (VariableOption{.token = "second.text", .label = "Text (hello)",
                            .group = "Echo \u2013 second", .kind = Kind::step, .source = "second",
                            .shortLabel = "Text", .title = "Echo 2"}));
  EXPECT_EQ(option("first.text").pillText(), "Echo 1 \u203A Text");
  EXPECT_EQ(option("pick1.colour").pillText(), "Pick Colour \u203A Colour");
  EXPECT_EQ(option("labelled.step").pillText(), "My echo \u203A Step name");

  const auto describe = [&](std::string_view reference) {
    return ReferenceDisplay::describe(reference, options);
  };
  EXPECT_EQ(describe("first.text"), (ReferenceDisplay{"Echo 1 \u203A Text", Kind::step}));
  EXPECT_EQ(describe("first.text.count"),
            (ReferenceDisplay{"Echo 1 \u203A Text \u203A count", Kind::step}));
  EXPECT_EQ(describe("trigger.name.0"), (ReferenceDisplay{"Name \u203A 0", Kind::trigger}));
  // A global missing from the options still gets its kind and wording, whereas the bare root and
  // an unlisted input come back as written, without a kind.
  EXPECT_EQ(describe("global.gone.deep"),
            (ReferenceDisplay{"Global \u203A gone \u203A deep", Kind::global}));
  EXPECT_EQ(describe("global"), (ReferenceDisplay{"global", std::nullopt}));
  // error is not among the values listed for a step, yet it is worded for a step that has options
  // here. nobody has none, so its reference stays unchanged.
  EXPECT_EQ(describe("first.error"), (ReferenceDisplay{"Echo 1 \u203A Error", Kind::step}));
  EXPECT_EQ(describe("nobody.error"), (ReferenceDisplay{"nobody.error", std::nullopt}));
  EXPECT_EQ(describe("input.x"), (ReferenceDisplay{"input.x", std::nullopt}));
}

// The one pass over a macro answers at every place as listing that place's variables does,
// also where tokens repeat, a step takes the name of a root, and names differ only in their
// normalisation.
TEST_F(ScopeTest, PlacesDescribeAsEachPlacesVariables) {
  Macro macro;
  macro.inputs = {MacroInput{.name = "city"}};
  macro.triggers = {TriggerConfig{.type = "event"}};
  // Steps named trigger, global and now collide with fixed roots, echo1 occurs twice, and count is
  // both a step's variable and a global. The accented name is composed here but decomposed in one
  // of the references.
  macro.actions = {
      makeStep("echo", "trigger"),
      makeStep("setVariable", "set1", {{"name", "count"}}),
      makeStep("group", "group1", {}, {makeStep("echo", "echo1"), makeStep("echo", "global")}, {makeStep("echo", "echo1")}),
      makeStep("setVariable", "set2", {{"name", "count"}}),
      makeStep("echo", "caf\u00E9"),
      makeStep("pick", "now"),
      makeStep("echo", "last"),
  };
  const Tokens globals = {"count", "shared"};
  const Tokens references = {"trigger.name", "trigger.text", "trigger.event.deep", "input.city", "count",
                             "count.0", "echo1.text", "echo1.error", "global.text", "global.shared",
                             "global.gone", "cafe\u0301.text", "caf\u00E9.error", "now.colour", "now.date",
                             "last.text", "last.error", "trigger.error", "nobody.error", "x"};
  const Scope::Places places(macro, registry, globals);
  std::vector<std::optional<Uuid>> befores = {std::nullopt, Uuid::random()};
  for (const Step& each : StepList::flattened(macro.actions)) befores.push_back(each.id);
  for (const std::optional<Uuid>& before : befores) {
    const auto options = Scope::variables(macro, before, registry, globals);
    for (const std::string& reference : references) {
      EXPECT_EQ(places.describe(reference, before), ReferenceDisplay::describe(reference, options))
          << reference << " before " << (before ? before->string() : "nothing");
    }
  }
  // Two steps that share the number of what they see list the same variables.
  const std::vector<Step> steps = StepList::flattened(macro.actions);
  std::size_t sharing = 0;
  for (const Step& one : steps) {
    for (const Step& other : steps) {
      // Ids are compared, not names, since two steps are called echo1. A pair is met in both
      // orders, so it counts twice in sharing.
      if (one.id == other.id || places.seenBy(one.id) != places.seenBy(other.id)) continue;
      ++sharing;
      EXPECT_EQ(Scope::variables(macro, one.id, registry, globals), Scope::variables(macro, other.id, registry, globals))
          << one.name << " and " << other.name;
    }
  }
  // If no two steps shared a number, the comparison above would pass without having checked
  // anything.
  EXPECT_GT(sharing, 0U);
}

// What a step sees stays the same number across changes that leave it seeing the same: a step
// without outputs put in front, or an edit further down; renaming an earlier step's value
// changes it for the steps after that step only.
TEST_F(ScopeTest, APlacesNumberChangesOnlyWithWhatItSees) {
  Macro macro;
  macro.actions = {makeStep("setGlobal", "global1"), makeStep("echo", "echo1"), makeStep("setGlobal", "global2"),
                   makeStep("setGlobal", "global3")};
  // A new Places is built for each call, so numbers are compared across separate objects. They
  // must come from what is seen: a plain running count would give labelled and macro the same
  // number at index 2.
  const auto seen = [&](const Macro& m, std::size_t i) { return Scope::Places(m, registry, {}).seenBy(m.actions[i].id); };
  // setGlobal adds no step values, so the step after it sees the same as it does. echo1 adds some,
  // so the number changes behind it.
  EXPECT_EQ(seen(macro, 0), seen(macro, 1));
  EXPECT_EQ(seen(macro, 2), seen(macro, 3));
  EXPECT_NE(seen(macro, 1), seen(macro, 2));

  Macro labelled = macro;
  labelled.actions[1].label = "Greeting";
  // A step does not see itself, so the new label of echo1 matters only from index 2 on.
  EXPECT_EQ(seen(labelled, 1), seen(macro, 1));
  EXPECT_NE(seen(labelled, 2), seen(macro, 2));

  Macro longer = macro;
  longer.actions.insert(longer.actions.begin(), makeStep("setGlobal", "global0"));
  longer.actions.back().label = "Last";
  // The step put in front moves the others up by one: index 3 here is index 2 in macro. The last
  // step's new label does not count at its own place.
  EXPECT_EQ(seen(longer, 3), seen(macro, 2));
  EXPECT_EQ(seen(longer, 4), seen(macro, 3));
}

TEST(VariableOptionKind, HasTextForms) {
  EXPECT_EQ(rawValue(Kind::builtin), "builtin");
  EXPECT_EQ(variableOptionKindFromRaw("local"), Kind::local);
  EXPECT_EQ(variableOptionKindFromRaw("Local"), std::nullopt);
}

}  // namespace
}  // namespace brindlet
