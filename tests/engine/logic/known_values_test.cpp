/*
 * Checks what can be known in advance about the values an output may take, and what is built on
 * that knowledge. A reference in a text is traced to the step or triggers that produce it, and the
 * possible values come from the producer's settings. These values then serve to warn about If
 * steps that can't vary, to make one If per value, and to carry renamed items over into existing
 * If steps. The fixture supplies the registry that describes the actions and triggers.
 */
#include "logic/known_values.h"

#include <gtest/gtest.h>

#include "engine/logic/logic_registry.h"
#include "engine/model/macro_builders.h"
#include "logic/step_list.h"

namespace brindlet {
namespace {

using Values = std::vector<std::string>;

using testing::makeStep;
using testing::makeTrigger;

// Each step made here is named "if", so tests tell them apart by their place and not by name.
Step ifStep(std::string left, std::string right, std::string op = "equals") {
  return makeStep("if", "if", {{"left", left}, {"operator", op}, {"right", right}});
}


// Keeps "nothing known" apart from a list of values, so a table can expect either.
std::optional<Values> valuesOf(const std::optional<std::vector<Choice>>& choices) {
  if (!choices) return std::nullopt;
  Values out;
  for (const Choice& c : *choices) out.push_back(c.value);
  return out;
}

class KnownValuesTest : public ::testing::Test {
 protected:
  Registry registry = testing::logicRegistry();
  // Refers into the registry, which must therefore be declared first and live as long.
  const ActionDescriptor& pick = registry.action("pick")->descriptor;

  // A key that doesn't exist throws. Returning no values instead would let a misspelled key pass
  // in rows that expect none.
  std::optional<Values> pickValues(const std::string& key, Value::Dict params) {
    for (const OutputSpec& output : pick.outputs) {
      if (output.key == key) return valuesOf(KnownValues::values(output, params, pick.params));
    }
    throw std::logic_error("no output " + key);
  }

  // Gives nothing both when there is no source and when a source has no choices, so it can't tell
  // the two apart.
  std::optional<Values> sourceValues(const std::string& text, const Macro& macro) {
    const auto source = KnownValues::source(text, macro, registry);
    if (!source) return std::nullopt;
    return valuesOf(source->choices);
  }
};

TEST_F(KnownValuesTest, WorksOutTheValuesOfAnOutput) {
  // A list setting is split at commas, trimmed and freed of blanks, so " a ,, b\t," gives a and b.
  // A reference in it makes the values unknown, as does a list with nothing left. For a choice
  // setting such as mode, a plain value leaves that one, and a reference leaves the full set of
  // choices.
  const struct {
    const char* key;
    Value::Dict params;
    std::optional<Values> values;
  } cases[] = {
      {"colour", {}, Values{"Red", "Green"}},
      {"colour", {{"colours", " a ,, b\t,"}}, Values{"a", "b"}},
      {"colour", {{"colours", "{{list}}"}}, std::nullopt},
      {"colour", {{"colours", " , "}}, std::nullopt},
      {"size", {}, Values{"S", "M", "L"}},
      {"mode", {}, Values{"fast", "slow"}},
      {"mode", {{"mode", "slow"}}, Values{"slow"}},
      {"mode", {{"mode", "{{x}}"}}, Values{"fast", "slow"}},
      {"free", {}, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(pickValues(c.key, c.params), c.values) << c.key;
  EXPECT_EQ(KnownValues::list(" a, b ,\tc ,,"), (Values{"a", "b", "c"}));
  // Trimming removes spaces and tabs but not line breaks.
  EXPECT_EQ(KnownValues::list("a\n, b"), (Values{"a\n", "b"}));
}

TEST_F(KnownValuesTest, FindsTheSourceOfAReference) {
  Macro macro;
  macro.actions = {makeStep("pick", "pick1"), makeStep("echo", "echo1")};
  macro.actions[0].label = " Choose ";
  const auto source = KnownValues::source("  {{ pick1.colour }}\t", macro, registry);
  ASSERT_TRUE(source);
  // The reference comes back without its inner and outer spaces, and the owner is the step's
  // label, trimmed. The step's id tells a step from a trigger, which has none.
  EXPECT_EQ(*source, (KnownValues::Source{"{{pick1.colour}}", "Choose", "Colour",
                                          {{"Red", "Red", std::nullopt},
                                           {"Green", "Green", std::nullopt}},
                                          macro.actions[0].id}));
  // A source needs the text to be exactly one reference to an output with known values. Text
  // around it, a second reference, a longer path, an unknown step or an open output each rule it
  // out.
  for (const char* open : {"x {{pick1.colour}}", "{{pick1.colour}}{{pick1.size}}",
                           "{{pick1.colour.count}}", "{{pick1}}", "{{echo1.text}}",
                           "{{nobody.colour}}", "{{pick1.free}}", "pick1.colour"}) {
    EXPECT_EQ(KnownValues::source(open, macro, registry), std::nullopt) << open;
  }
}

TEST_F(KnownValuesTest, GathersTriggerValues) {
  Macro macro;
  macro.triggers = {makeTrigger("event", {{"event", "started"}})};
  auto source = KnownValues::source("{{trigger.event}}", macro, registry);
  ASSERT_TRUE(source);
  EXPECT_EQ(source->owner, "Calendar Event");
  EXPECT_EQ(source->output, "Event");
  EXPECT_EQ(valuesOf(source->choices), (Values{"started"}));
  EXPECT_EQ(source->step, std::nullopt);

  // With more than one trigger supplying the value, the owner is named "the triggers" and their
  // values are joined in trigger order. The ping in the middle adds nothing.
  macro.triggers = {makeTrigger("event"), makeTrigger("ping"), makeTrigger("alarm")};
  source = KnownValues::source("{{trigger.event}}", macro, registry);
  ASSERT_TRUE(source);
  EXPECT_EQ(source->owner, "the triggers");
  EXPECT_EQ(valuesOf(source->choices), (Values{"started", "ended", "rang"}));
  // A trigger whose value is open leaves the reference without a source.
  macro.triggers = {makeTrigger("alarm"), makeTrigger("event", {{"event", "{{x}}"}})};
  // A reference as the setting counts as all the choices, so the second trigger adds started and
  // ended after rang.
  EXPECT_EQ(sourceValues("{{trigger.event}}", macro), (Values{"rang", "started", "ended"}));
  macro.triggers = {makeTrigger("alarm"), makeTrigger("ping")};
  EXPECT_EQ(sourceValues("{{trigger.title}}", macro), std::nullopt);
  EXPECT_EQ(sourceValues("{{trigger.name}}", macro), std::nullopt);
}

TEST_F(KnownValuesTest, ListsSourcesWithSeveralValues) {
  Macro macro;
  macro.triggers = {makeTrigger("event"), makeTrigger("alarm")};
  macro.actions = {makeStep("pick", "pick1", {{"mode", "fast"}})};
  const auto names = [](const std::vector<KnownValues::Source>& sources) {
    Values out;
    for (const auto& s : sources) out.push_back(s.reference);
    return out;
  };
  // Passing a step asks for that step's own outputs. Its mode is set to fast and so has a single
  // value, which leaves nothing to tell apart, and the output is left out. Passing null asks for
  // the triggers.
  EXPECT_EQ(names(KnownValues::sources(&macro.actions[0], macro, registry)),
            (Values{"{{pick1.colour}}", "{{pick1.size}}"}));
  EXPECT_EQ(names(KnownValues::sources(nullptr, macro, registry)), (Values{"{{trigger.event}}"}));
}

TEST_F(KnownValuesTest, ChecksIfSteps) {
  Macro macro;
  macro.actions = {makeStep("pick", "pick1"), makeStep("pick", "pick2")};
  macro.actions[0].label = "Pick Colour";
  const auto check = [&](Value::Dict params) { return KnownValues::problem(params, macro, registry); };
  EXPECT_EQ(check({{"left", "{{pick1.colour}}"}, {"operator", "equals"}, {"right", "Blue"}}),
            "Pick Colour's \u201CColour\u201D is always one of Red, Green, never \u201CBlue\u201D, so "
            "this is never true");
  EXPECT_EQ(check({{"left", "{{pick2.colour}}"}, {"operator", "notEquals"}, {"right", "Blue"}}),
            "Pick Colour's \u201CColour\u201D is always one of Red, Green, never \u201CBlue\u201D, so "
            "this is always true");
  // A missing operator is taken as equals here.
  EXPECT_EQ(check({{"left", "{{pick1.colour}}"}, {"right", "Blue"}}).has_value(), true);
  EXPECT_EQ(check({{"left", "{{pick1.colour}}"}, {"right", "Red"}}), std::nullopt);
  // Capitals count: "red" is not among the values although "Red" is.
  EXPECT_EQ(check({{"left", "{{pick1.colour}}"}, {"right", "red"}}).has_value(), true);
  // Only a plain comparison with a fixed text can be judged. Another operator such as contains, a
  // reference or a blank on the right, or an output with unknown values gives no warning.
  EXPECT_EQ(check({{"left", "{{pick1.colour}}"}, {"operator", "contains"}, {"right", "Blue"}}),
            std::nullopt);
  EXPECT_EQ(check({{"left", "{{pick1.colour}}"}, {"right", "{{x}}"}}), std::nullopt);
  EXPECT_EQ(check({{"left", "{{pick1.colour}}"}, {"right", ""}}), std::nullopt);
  EXPECT_EQ(check({{"left", "{{pick1.free}}"}, {"right", "Blue"}}), std::nullopt);

  // Two alarms offer the same values, and each is listed once.
  macro.triggers = {makeTrigger("alarm"), makeTrigger("alarm")};
  EXPECT_EQ(check({{"left", "{{trigger.event}}"}, {"right", "x"}}),
            "the triggers's \u201CWhat happened\u201D is always one of rang, started, never "
            "\u201Cx\u201D, so this is never true");
}

TEST_F(KnownValuesTest, MakesOneIfPerValue) {
  Macro macro;
  // The second step takes the name if1 although it is an echo, so the new steps must start at if2.
  macro.actions = {makeStep("pick", "pick1", {{"colours", "Red, Green, Blue"}}), makeStep("echo", "if1")};
  const auto source = KnownValues::source("{{pick1.colour}}", macro, registry);
  const Macro before = macro;
  const auto steps = KnownValues::ifs(*source, macro, registry);
  // The new steps are returned for the caller to insert; the macro itself stays as it was.
  EXPECT_EQ(macro, before);
  ASSERT_EQ(steps.size(), 3u);
  Values names;
  for (const Step& s : steps) names.push_back(s.name);
  EXPECT_EQ(names, (Values{"if2", "if3", "if4"}));
  // The settings are complete: kind gets its default even though equals makes no use of it.
  EXPECT_EQ(steps[2].params, (Value::Dict{{"left", "{{pick1.colour}}"},
                                          {"operator", "equals"},
                                          {"right", "Blue"},
                                          {"kind", "picture"}}));
  EXPECT_EQ(steps[0].type, "if");
  // The same source with the other registry gives an empty list and not an error, so callers must
  // allow for no steps.
  EXPECT_TRUE(KnownValues::ifs(*source, macro, testing::fixtureRegistry()).empty());
}

TEST_F(KnownValuesTest, IfStepsFollowRenamedItems) {
  Macro stored;
  // The If steps stand for the cases that matter: a plain reference, one with spaces around it,
  // one with spaces inside the braces, and one whose value was not in the list. Only the first two
  // are followed, and the nested step added below must be followed as well.
  stored.actions = {makeStep("pick", "pick1", {{"colours", "Red, Green"}}),
                    ifStep("{{pick1.colour}}", "Green"), ifStep(" {{pick1.colour}} ", "Red", "notEquals"),
                    ifStep("{{ pick1.colour }}", "Green"), ifStep("{{pick1.colour}}", "Blue")};
  stored.actions[1].children = {ifStep("{{pick1.colour}}", "Green")};

  const auto rights = [](const Macro& macro) {
    Values out;
    // Flattening puts a nested step right after its parent, so the values before an edit read
    // Green, Green, Red, Green, Blue.
    for (const Step& s : StepList::flattened(macro.actions)) {
      if (s.type == "if") out.push_back(s.params.at("right").stringValue());
    }
    return out;
  };
  const auto edited = [&](std::string colours) {
    Macro macro = stored;
    macro.actions[0].params["colours"] = Value(std::move(colours));
    return KnownValues::followingRenames(stored, macro, registry);
  };
  // Items are matched by position: Green was second and Lime now is, so Green becomes Lime.
  EXPECT_EQ(rights(edited("Red, Lime")), (Values{"Lime", "Lime", "Red", "Green", "Blue"}));
  // A swap has to be worked out from the stored values in one go. Renaming one after the other
  // would turn Red into Green and then back again.
  EXPECT_EQ(rights(edited("Green,Red")), (Values{"Red", "Red", "Green", "Green", "Blue"}));
  // When the number of items changes, positions no longer say which item became which, so the
  // steps stay as they are. The blank after the comma two lines down counts as no item.
  EXPECT_EQ(rights(edited("Red, Green, Blue")), (Values{"Green", "Green", "Red", "Green", "Blue"}));
  EXPECT_EQ(rights(edited("Red")), (Values{"Green", "Green", "Red", "Green", "Blue"}));
  EXPECT_EQ(rights(edited("Red, ")), (Values{"Green", "Green", "Red", "Green", "Blue"}));
  EXPECT_EQ(KnownValues::followingRenames(stored, stored, registry), stored);
}

TEST_F(KnownValuesTest, RenamedItemsMatchHoweverTheirAccentsAreWritten) {
  Macro stored;
  // The list holds è as one code point and the If step as e with a combining accent. The two must
  // count as the same item, or the rename to Ivory would miss the step.
  stored.actions = {makeStep("pick", "pick1", {{"colours", "Red, Cr\u00E8me"}}), ifStep("{{pick1.colour}}", "Cre\u0300me")};
  const auto rightAfter = [&](std::string colours) {
    Macro macro = stored;
    macro.actions[0].params["colours"] = Value(std::move(colours));
    // The text is copied out before the temporary macro that holds it is gone.
    return *KnownValues::followingRenames(stored, macro, registry).actions[1].params.at("right").stringPayload();
  };
  EXPECT_EQ(rightAfter("Red, Ivory"), "Ivory");
  EXPECT_EQ(rightAfter("Red, Cre\u0300me"), "Cre\u0300me");
}

}  // namespace
}  // namespace brindlet
