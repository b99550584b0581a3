// The static checks of a macro: references, required settings, reserved names, run targets.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "authoring/lint.h"
#include "engine/authoring/authoring_registry.h"
#include "logic/step_list.h"

namespace brindlet {
namespace {

using WarningsByItem = std::vector<std::pair<std::string, std::vector<std::string>>>;

// The warnings by item, in item order: triggers as "trigger N", conditions as "condition N",
// steps by name.
WarningsByItem lint(std::string_view json, std::optional<std::set<std::string>> macroIDs = std::nullopt) {
  // The JSON built in these tests carries no ids, so an item can only be matched to its warnings
  // through the Macro parsed here. Parsing the text a second time for the lookup could give other
  // ids and find nothing.
  const Macro macro = Macro::fromJson(json);
  const auto issues = Lint::issues(macro, testing::authoringRegistry(), macroIDs);
  WarningsByItem found;
  // An item without an entry in the issues is skipped, so a macro without warnings gives an empty
  // list and an expected value names just the items that are warned about.
  auto take = [&](const Uuid& id, std::string label) {
    auto entry = issues.find(id);
    if (entry != issues.end()) found.emplace_back(std::move(label), entry->second);
  };
  // Labels count from 1 while the index starts at 0, so the first trigger is "trigger 1".
  for (std::size_t i = 0; i < macro.triggers.size(); ++i) take(macro.triggers[i].id, "trigger " + std::to_string(i + 1));
  for (std::size_t i = 0; i < macro.conditions.size(); ++i) take(macro.conditions[i].id, "condition " + std::to_string(i + 1));
  for (const Step& step : StepList::flattened(macro.actions)) take(step.id, step.name);
  return found;
}

// Everything is pasted in unescaped: params has to be a complete JSON value, and nested has to
// start with its own comma, as in ,"children":[...], because it lands directly after params and
// before the closing brace.
std::string stepJson(std::string_view name, std::string_view type, std::string_view params,
                     std::string_view nested = {}) {
  return R"({"type":")" + std::string(type) + R"(","name":")" + std::string(name) + R"(","params":)" +
         std::string(params) + std::string(nested) + "}";
}

// The rest goes in front of "actions", so it must end with a comma when it isn't empty, as
// "inputs":[...], does.
std::string macroWith(std::string_view steps, std::string_view rest = {}) {
  return R"({"name":"M",)" + std::string(rest) + R"("actions":[)" + std::string(steps) + "]}";
}

// Each case compares the whole list of warnings, texts and order included, so a surplus warning
// fails it just as a missing one does. An empty list states that the references in that macro are
// all accepted.
TEST(Lint, References) {
  struct Case {
    const char* what;
    std::string macro;
    WarningsByItem found;
  };
  // The warning about an unknown {{now...}} value spells out these eleven names in this order.
  // Adding or reordering a built-in now value changes that text and has to be matched here.
  const std::string now =
      "{{now.date}}, {{now.time}}, {{now.year}}, {{now.month}}, {{now.day}}, {{now.monthName}}, "
      "{{now.weekday}}, {{now.hour}}, {{now.minute}}, {{now.stamp}}, {{now.iso}}";
  // Some rows pin down finer rules. A step's own output counts as coming later. {{ now.season }}
  // is reported without its spaces, yet a variable set as "total " doesn't define {{total}}.
  // {{Ask.nope}} written twice in one step gives one warning, while the step Again gets its own.
  // Outputs of a step of unknown type aren't questioned, nor is {{Ask.anything}} once a variable
  // is called Ask. A condition of unknown type gets that one warning and none for its reference.
  for (const Case& c : std::vector<Case>{
           {"own output", macroWith(stepJson("Ask", "ask", R"({"prompt":"{{Ask.text}}"})")),
            {{"Ask", {"{{Ask.text}} comes from a step that runs later, so it won't have a value yet"}}}},
           {"a later step",
            macroWith(stepJson("Use", "setVariable", R"({"name":"x","value":"{{Ask.text}}"})") + "," +
                      stepJson("Ask", "ask", R"({"prompt":"Hi"})")),
            {{"Use", {"{{Ask.text}} comes from a step that runs later, so it won't have a value yet"}}}},
           {"the main branch from the otherwise branch",
            macroWith(stepJson("if1", "if", R"({"left":"a","operator":"equals","right":"b"})",
                           R"(,"children":[)" + stepJson("Pick", "ask", R"({"prompt":"Hi"})") +
                               R"(],"elseChildren":[)" +
                               stepJson("Use", "setVariable", R"({"name":"x","value":"{{Pick.text}}"})") + "]")),
            {}},
           {"trigger, input and global values",
            macroWith(stepJson("Use", "setVariable",
                           R"({"name":"x","value":"{{trigger}} {{input}} {{trigger.name}} {{trigger.type}} )"
                           R"({{trigger.firedAt}} {{global.anything}} {{input.size}} {{trigger.seconds}} {{input.colour}}"})"),
                      R"("inputs":[{"name":"size","defaultValue":""}],)"),
            {{"Use", {"{{trigger.seconds}} isn't provided by this macro's triggers",
                      "{{input.colour}} isn't one of this macro's inputs"}}}},
           {"built-in values",
            macroWith(stepJson("Use", "setVariable",
                           R"({"name":"x","value":"{{now}} {{now.weekday}} {{ now.season }} {{mac.name}} {{macro}}"})")),
            {{"Use", {"{{now}} needs to say which, such as {{now.date}}",
                      "{{now.season}} isn't a built-in value. There's " + now,
                      "{{macro}} needs to say which, such as {{macro.name}}"}}}},
           {"what a step produces",
            macroWith(stepJson("Ask", "ask", R"({"prompt":"Hi"})") + "," +
                      stepJson("Use", "setVariable",
                           R"({"name":"x","value":"{{Ask}} {{Ask.error}} {{Ask.text.length}} {{Ask.nope}} {{Ask.nope}}"})") +
                      "," + stepJson("Again", "setVariable", R"({"name":"y","value":"{{Ask.nope}}"})")),
            {{"Use", {"{{Ask.nope}}: that step has no value called \u201Cnope\u201D"}},
             {"Again", {"{{Ask.nope}}: that step has no value called \u201Cnope\u201D"}}}},
           {"variables",
            macroWith(stepJson("Set", "setVariable", R"({"name":"total ","value":"1"})") + "," +
                      stepJson("Set2", "setVariable", R"({"name":"count","value":"1"})") + "," +
                      stepJson("Use", "setVariable", R"({"name":"x","value":"{{total}} {{count}} {{nothing}}"})")),
            {{"Use", {"{{total}} isn't a known variable", "{{nothing}} isn't a known variable"}}}},
           {"a variable named like a step", 
            macroWith(stepJson("Ask", "ask", R"({"prompt":"Hi"})") + "," +
                      stepJson("Set", "setVariable", R"({"name":"Ask","value":"1"})") + "," +
                      stepJson("Use", "setVariable", R"({"name":"x","value":"{{Ask.anything}}"})")),
            {}},
           {"a step of an unknown type",
            macroWith(stepJson("Odd", "plugin:gone.thing", "{}") + "," +
                      stepJson("Use", "setVariable", R"({"name":"x","value":"{{Odd.out}} {{Odd.err}}"})")),
            {{"Odd", {"This action isn't available. The plugin or app that provides it may be missing."}}}},
           {"conditions",
            macroWith(stepJson("Ask", "ask", R"({"prompt":"Hi"})"),
                      R"("conditions":[{"type":"variable","params":{"left":"{{Ask.text}}","operator":"isEmpty"}},)"
                      R"({"type":"gone","params":{"left":"{{Ask.text}}"}}],)"),
            {{"condition 1", {"{{Ask.text}} can't be used in a condition: conditions are checked before any step runs"}},
             {"condition 2", {"This condition isn't available in this version"}}}},
       }) {
    // The trace adds the case's description to a failure, since the line number of the comparison
    // is the same for every row.
    SCOPED_TRACE(c.what);
    EXPECT_EQ(lint(c.macro), c.found);
  }
}

TEST(Lint, RequiredSettingsAndReservedNames) {
  // A prompt of spaces and a line break, an empty list, a null and a missing key all count as no
  // value. Step d leaves its value empty as well but is warned only about its name, so not every
  // empty setting is a required one.
  const WarningsByItem found = lint(macroWith(
      stepJson("now", "ask", R"({"prompt":" \n"})") + "," + stepJson("a", "ask", R"({"prompt":[]})") + "," +
          stepJson("b", "ask", R"({"prompt":null})") + "," + stepJson("c", "ask", "{}") + "," +
          stepJson("d", "setVariable", R"({"name":"global","value":""})") + "," +
          stepJson("e", "wait", "{}"),
      R"("triggers":[{"type":"hotkey","params":{}},{"type":"nowhere"}],)"));
  // Triggers come before steps because lint() collects them first. The step called "now" has two
  // warnings, the missing setting ahead of the reserved name, and step e is absent because a wait
  // without settings brings no warning.
  EXPECT_EQ(found, (WarningsByItem{{"trigger 1", {"\u201CShortcut\u201D needs a value"}},
                          {"trigger 2", {"This trigger isn't available. The plugin or app that provides it may be missing."}},
                          {"now",
                           {"\u201CQuestion\u201D needs a value",
                            "A step can't be called \u201Cnow\u201D: that's the name of values Brindlet provides"}},
                          {"a", {"\u201CQuestion\u201D needs a value"}},
                          {"b", {"\u201CQuestion\u201D needs a value"}},
                          {"c", {"\u201CQuestion\u201D needs a value"}},
                          {"d", {"\u201Cglobal\u201D is the name of values Brindlet provides. Give the variable another name"}}}));
}

TEST(Lint, MacrosThatHaveGone) {
  const std::string kept = "0A0A0A0A-0000-4000-8000-000000000001";
  const std::string gone = "0B0B0B0B-0000-4000-8000-000000000002";
  // r3 names the kept macro in lower case, so it passes only if ids are compared without regard to
  // case. n1 and n2 both point to the macro that has gone, but n2 opens something else when
  // clicked, so its leftover runMacro setting mustn't count. r4 tests an empty id, which is a
  // missing setting and not a deleted macro.
  const std::string macro = macroWith(
      stepJson("r1", "runMacro", R"({"macro":")" + kept + R"("})") + "," +
      stepJson("r2", "runMacro", R"({"macro":")" + gone + R"("})") + "," +
      stepJson("r3", "runMacro", R"({"macro":"0a0a0a0a-0000-4000-8000-000000000001"})") + "," +
      stepJson("r4", "runMacro", R"({"macro":""})") + "," +
      stepJson("n1", "notification", R"({"title":"Hi","onClick":"macro","runMacro":")" + gone + R"("})") + "," +
      stepJson("n2", "notification", R"({"title":"Hi","onClick":"open","runMacro":")" + gone + R"("})"));
  // Only the kept id is in the set, so r2 and n1 are reported, and r1 and r3 are not.
  EXPECT_EQ(lint(macro, std::set<std::string>{kept}),
            (WarningsByItem{{"r2", {"The macro this runs has been deleted"}},
                   {"r4", {"\u201CMacro\u201D needs a value"}},
                   {"n1", {"The macro this runs when clicked has been deleted"}}}));
  // Without a set of known macros there is nothing to compare against, so the warnings for r2 and
  // n1 disappear. The one for r4 stays, as it needs no such knowledge.
  EXPECT_EQ(lint(macro), (WarningsByItem{{"r4", {"\u201CMacro\u201D needs a value"}}}));
}

TEST(Lint, AnIfThatCanNeverHold) {
  // The condition compares an output of the choose step with a fixed text, "purple". The warning
  // is expected on the if and not on Pick, whose settings are empty here.
  const WarningsByItem found = lint(macroWith(
      stepJson("Pick", "choose", "{}") + "," +
      stepJson("if1", "if", R"({"left":"{{Pick.colour}}","operator":"equals","right":"purple"})")));
  // This has to be an ASSERT: the lines below index found[0], which would be out of range if the
  // lint found nothing.
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].first, "if1");
  // Only the number of warnings is checked, so their wording can change without touching this
  // test.
  EXPECT_EQ(found[0].second.size(), 1u);
}

TEST(Lint, ReservedNames) {
  // The whole set is compared, so a name added to or taken from the reserved ones fails here. The
  // order written doesn't matter, since a std::set sorts its entries.
  EXPECT_EQ(Lint::reservedNames(), (std::set<std::string>{"trigger", "input", "global", "now", "macro", "mac"}));
}

// One memory kept across a macro's edits (as the editor keeps one) finds what a fresh lint
// finds: a text that changed, one that comes back after a lint without it, one that two steps
// share, and texts inside lists and dictionaries.
TEST(Lint, AMemoryOfTheLastLintFindsWhatAFreshLintFinds) {
  // In the first text both steps hold "Hi {{trigger.name}}"; the second changes it in Ask alone,
  // and the third brings it back. The last one swaps the steps: "{{Ask.text}}" is unchanged since
  // the third text, but now refers to a step that runs later. A memory that kept its verdict by
  // text alone, without regard to position, would miss that.
  const std::vector<std::string> edits{
      macroWith(stepJson("Ask", "ask", R"({"prompt":"Hi {{trigger.name}}"})") + "," +
                stepJson("Say", "notification", R"({"title":"Hi {{trigger.name}}","body":"{{Ask.text}} {{x}}"})")),
      macroWith(stepJson("Ask", "ask", R"({"prompt":"Hi {{trigger.nam}}"})") + "," +
                stepJson("Say", "notification", R"({"title":"Hi {{trigger.name}}","body":"{{Ask.txt}}"})")),
      macroWith(stepJson("Ask", "ask", R"({"prompt":"Hi {{trigger.name}}"})") + "," +
                stepJson("Say", "notification", R"({"title":["{{Later.text}}",{"a":"{{now}}"}],"body":"{{Ask.text}}"})") +
                "," + stepJson("Later", "ask", R"({"prompt":"{{Say.nothing}}"})")),
      macroWith(stepJson("Say", "notification", R"({"title":"Hi {{trigger.name}}","body":"{{Ask.text}}"})") + "," +
                stepJson("Ask", "ask", R"({"prompt":"Hi {{trigger.name}}"})")),
  };
  // It lives outside the loop so that each lint starts with what the earlier ones left in it.
  // Created inside, it would be empty every time and the test would prove nothing.
  Lint::ReferenceMemory memory;
  for (std::size_t i = 0; i < edits.size(); ++i) {
    SCOPED_TRACE(i);
    const Macro macro = Macro::fromJson(edits[i]);
    // This lint gets no memory and serves as the reference for the one below. Both work on the
    // same Macro, so the ids that key their results agree.
    const auto fresh = Lint::issues(macro, testing::authoringRegistry(), std::nullopt);
    // Every text contains at least one reference that draws a warning. Without this check, two
    // empty results would compare equal and hide a lint that found nothing.
    EXPECT_FALSE(fresh.empty());
    EXPECT_EQ(Lint::issues(macro, testing::authoringRegistry(), std::nullopt, {}, &memory), fresh);
  }
}

}  // namespace
}  // namespace brindlet
