/*
 * Runs small macros through the engine to check what the double-brace references in step
 * parameters turn into. In most tests, earlier steps, trigger test values or stored globals supply
 * the data, and a closing echo step shows the resolved text. A run that fails gives back its error
 * text instead, so one string comparison covers both outcomes. Globals have to be stored before
 * the macro starts, and an altered registry has to be installed before its new action is used.
 */
#include <gtest/gtest.h>

#include "engine/run/engine_fixture.h"

namespace brindlet::testing {
namespace {

class SettingsResolverTest : public EngineTest {
 protected:
  // What an "echo" step's text resolves to after the given steps, or the run's error.
  std::string echoed(const std::string& text, std::vector<Step> before = {}, Value::Dict testValues = {}) {
    // The echo goes last, so on success it owns the final log entry read below. Its name, "said",
    // is the one quoted in the expected error texts.
    before.push_back(makeStep("echo", "said", {{"text", text}}));
    Macro macro = makeMacro("Resolver", std::move(before));
    setMacros({macro});
    RunRecord record = *runManually(macro, RunOptions(false, nullptr, std::move(testValues), "Test values"));
    // An error comes back as ordinary text, and a failed run without one gives an empty string.
    if (record.status != RunStatus::success) return record.error.value_or("");
    return record.steps.back().outputs.at("text").stringValue();
  }

  // A step that sets a variable; its outputs hold the value under "value".
  static Step set(std::string name, Value value, std::string stepName = "") {
    return makeStep("setVariable", stepName.empty() ? "set_" + name : stepName,
                    {{"name", std::move(name)}, {"value", std::move(value)}});
  }
};

TEST_F(SettingsResolverTest, ReferencesReachEveryRoot) {
  // The list is reached through the output of the step named step1, and "hi" through the variable
  // name greeting.
  const std::vector<Step> steps = {set("list", Value::list({"a", "b", "c"}), "step1"), set("greeting", "hi")};
  struct Case {
    std::string text;
    std::string result;
  };
  // List positions count from 0, so step1.value.1 is "b" and position 5 of the three items is an
  // unknown variable. Spaces inside the braces are dropped, as the error text shows. A leading
  // backslash keeps the braces as literal text.
  const std::vector<Case> cases = {
      {"{{trigger.count}}", "4"},
      {"{{input}}", "{}"},
      {"{{macro.name}}", "Resolver"},
      {"{{greeting}} there", "hi there"},
      {"{{step1.value.count}}", "3"},
      {"{{step1.value.1}}", "b"},
      {"Items: {{step1.value}}", "Items: [\"a\",\"b\",\"c\"]"},
      {"{{ step1.value.5 }}", "\u201Csaid\u201D failed: Unknown variable \u201Cstep1.value.5\u201D"},
      {"{{macro.id}}", "\u201Csaid\u201D failed: Unknown variable \u201Cmacro.id\u201D"},
      {"{{nobody}}", "\u201Csaid\u201D failed: Unknown variable \u201Cnobody\u201D"},
      {"{{global}}", "{}"},
      {"{{now.date}} {{now.time}}", "2026-11-28 13:05"},
      {"\\{{trigger}}", "{{trigger}}"},
  };
  // The steps are copied for each case, since echoed appends to its own list. The count of 4 is
  // what trigger.count reads.
  for (const Case& c : cases) EXPECT_EQ(echoed(c.text, steps, {{"count", 4}}), c.result) << c.text;
}

// A parameter that is nothing but one reference passes the value on unconverted, while a reference
// with text around it is written out as text.
TEST_F(SettingsResolverTest, AWholeReferenceKeepsItsKindOfValue) {
  // The list reaches setVariable as a list, so {{copy.value.count}} can count it.
  const std::vector<Step> steps = {set("list", Value::list({1, 2}), "step1"), set("copy", "{{step1.value}}", "copy")};
  EXPECT_EQ(echoed("{{copy.value.count}}", steps), "2");
}

TEST_F(SettingsResolverTest, AStepHidesAVariableOfItsName) {
  // The variable count holds 5, but the step named count wins, so the echo prints that step's
  // outputs, {"value":1}.
  const std::vector<Step> steps = {set("count", 5, "setter"), set("other", 1, "count")};
  EXPECT_EQ(echoed("{{count}}", steps), R"({"value":1})");
}

TEST_F(SettingsResolverTest, NamesMatchHoweverTheirAccentsAreWritten) {
  // Both strings read the same on screen: one uses the single code point U+00E9, the other an e
  // followed by the combining accent U+0301. A plain byte comparison would treat them as different
  // names.
  const std::string composed = "\u00E9t\u00E9", decomposed = "e\u0301te\u0301";
  // This line looks up a step name and the next a variable name, with the two spellings swapped,
  // so both kinds of name are covered in both directions.
  EXPECT_EQ(echoed("{{" + composed + ".value}}", {set("x", "warm", decomposed)}), "warm");
  EXPECT_EQ(echoed("{{" + decomposed + "}}", {set(composed, "hot")}), "hot");
}

TEST_F(SettingsResolverTest, GlobalsAreReadOnceForAStep) {
  run(globals->set("mode", "work"));
  EXPECT_EQ(echoed("{{global.mode}}/{{global.mode}}"), "work/work");
  // A global that was never set fails the step; it does not resolve to empty text.
  EXPECT_EQ(echoed("{{global.missing}}"), "\u201Csaid\u201D failed: Unknown variable \u201Cglobal.missing\u201D");
}

// A step copies only the globals it names out of the store; what it sees is the same.
TEST_F(SettingsResolverTest, AStepSeesTheGlobalsItNamesHoweverItNamesThem) {
  const std::string composed = "\u00E9t\u00E9", decomposed = "e\u0301te\u0301";
  run(globals->set("list", Value::list({"a", "b"})));
  run(globals->set(composed, "warm"));
  run(globals->set("mode", "work"));
  struct Case {
    std::string text;
    std::string result;
  };
  // The fourth case names one global and also asks for the whole set, so the set must still be
  // complete and not just hold mode. Its keys print as list, mode, then the accented name, which
  // is not the order they were set in.
  const std::vector<Case> cases = {
      {"{{global.list.1}} {{global.list.count}}", "b 2"},
      {"{{global." + decomposed + "}}", "warm"},
      {"{{ global.mode }}", "work"},
      {"{{global.mode}} of {{global}}", R"(work of {"list":["a","b"],"mode":"work",")" + composed + R"(":"warm"})"},
      {"{{global.mode}} {{global.gone}}", "\u201Csaid\u201D failed: Unknown variable \u201Cglobal.gone\u201D"},
  };
  for (const Case& c : cases) EXPECT_EQ(echoed(c.text), c.result) << c.text;
}

TEST_F(SettingsResolverTest, ARunThatReadsNothingSeesPlaceholdersForTheComputer) {
  Macro macro = makeMacro("Resolver", {makeStep("calculate", "calc", {{"expression", "{{mac.name}} / {{mac.user}} / {{now.date}}"}})});
  setMacros({macro});
  RunOptions options(true, nullptr, {}, std::nullopt);
  // With this flag the computer and user names become placeholders, while the date still resolves
  // to the fixture's moment.
  options.readsNothing = true;
  EXPECT_EQ(runManually(macro, options)->steps[0].outputs.at("result"),
            Value("\u2039Computer name\u203A / \u2039Your name\u203A / 2026-11-28"));
}

TEST_F(SettingsResolverTest, DefaultsAreFilledInAndResolved) {
  Registry catalogue = registry();
  catalogue.add(ActionDefinition{
      .descriptor = {.type = "greet",
                     .name = "Greet",
                     .params = {{.key = "who", .label = "Who", .kind = ParamKind::text(), .defaultValue = "{{trigger.name}}"}},
                     .readOnly = true},
      .run = [](Params params, ActionContext) -> asio::awaitable<Value::Dict> {
        // Handing the received parameters straight back as an output lets the test see exactly
        // what the action was given.
        co_return Value::Dict{{"text", params.values}};
      }});
  run(engine->setRegistry(catalogue));
  // The step leaves out "who", so its default is filled in and then resolved to "Ann". The
  // undeclared "extra" is resolved and passed on as well, giving "Ann!".
  Macro macro = makeMacro("Greeter", {makeStep("greet", "greet1", {{"extra", "{{trigger.name}}!"}})});
  setMacros({macro});
  RunRecord record = *run(handle("ping", {{"name", "Ann"}}).at(0).wait());
  EXPECT_EQ(record.steps[0].outputs.at("text"), Value::dict({{"who", "Ann"}, {"extra", "Ann!"}}));
}

}  // namespace
}  // namespace brindlet::testing
