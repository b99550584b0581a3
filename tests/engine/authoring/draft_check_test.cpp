// The check of a draft macro: the report an agent reads, problem by problem.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "authoring/draft_check.h"
#include "base/brindlet_error.h"
#include "engine/authoring/authoring_registry.h"

namespace brindlet {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Builds a registry for each call. By default it passes an empty function for the installed apps
// and no value for scripts, so a test states only what it depends on.
Authoring::Report checked(std::string_view draft, Authoring::AppInstalled installed = {},
                          std::optional<bool> scripts = std::nullopt) {
  return Authoring::check(draft, testing::authoringRegistry(), std::set<std::string>{}, installed, scripts);
}

// Flattens each problem to its place and message in one string, so the tests compare the wording,
// the number and the order of problems at once.
std::vector<std::string> lines(const Authoring::Report& report) {
  std::vector<std::string> out;
  for (const Authoring::Problem& problem : report.problems) out.push_back(problem.line());
  return out;
}

// A draft with one working step besides the ones given.
std::string draft(std::string_view steps, std::string_view rest = {}) {
  // The rest is pasted between the name and the triggers, so unless it is empty it must end with a
  // comma, as in "steps":[],"then":1, below. Several steps are passed with commas between them and
  // without the brackets. The timer trigger avoids the note that a macro without triggers gets.
  return R"({"name":"Draft",)" + std::string(rest) +
         R"("triggers":[{"type":"timer","params":{}}],"actions":[)" + std::string(steps) + "]}";
}

// An agent that no longer wants the answer: the check stops instead of reporting.
TEST(DraftCheck, ACancelledCheckStops) {
  CancellationSource cancel;
  // Cancelled before the check begins, so the outcome doesn't depend on timing.
  cancel.cancel();
  const std::string text = draft(R"({"type":"setVariable","name":"set1","params":{"name":"a","value":"1"}})");
  EXPECT_THROW(Authoring::check(text, testing::authoringRegistry(), std::set<std::string>{}, {}, false, cancel.token()),
               CancelledError);
}

TEST(DraftCheck, WholeDraftsThatCannotBeRead) {
  struct Case {
    std::string input;
    std::vector<std::string> problems;
  };
  // Expected for input that parses as a list. Empty or broken text gets the message about JSON
  // instead, and so do a bare number, a string and null.
  const std::string object = "the file: A macro is one JSON object, with \"name\", \"triggers\" and \"actions\".";
  for (const Case& c : std::vector<Case>{
           {"", {"the file: It isn't valid JSON."}},
           {"5", {"the file: It isn't valid JSON."}},
           {"\"macro\"", {"the file: It isn't valid JSON."}},
           {"null", {"the file: It isn't valid JSON."}},
           {"{\"name\":", {"the file: It isn't valid JSON."}},
           {"[]", {object}},
           {"[{\"name\":\"x\"}]", {object}},
       }) {
    SCOPED_TRACE(c.input);
    const Authoring::Report report = checked(c.input);
    EXPECT_EQ(lines(report), c.problems);
    EXPECT_THAT(report.notes, IsEmpty());
    // A draft that can't be read gives no macro, only the problem.
    EXPECT_FALSE(report.macro);
  }
  EXPECT_EQ(checked("").text(), "1 problem to fix:\n- the file: It isn't valid JSON.\n");
}

TEST(DraftCheck, ShapeAndKeys) {
  struct Case {
    const char* what;
    std::string draft;
    std::vector<std::string> problems;
  };
  // The message offers the keys in alphabetical order. "isEnabled" isn't among them, yet a draft
  // that has it isn't told that the key doesn't belong, as a later test shows.
  const std::string macroKeys =
      " What can: \"actions\", \"color\", \"concurrency\", \"conditions\", \"icon\", \"inputs\", \"name\", "
      "\"showInMenuBar\", \"triggers\".";
  const std::string stepKeys =
      " What can: \"children\", \"continueOnError\", \"elseChildren\", \"label\", \"name\", \"params\", \"type\".";
  const std::string wait = R"({"type":"wait","name":"wait1"})";
  // A step with a name is reported by it, one without by its position and type, nested as in "step
  // 1 in step 4 in the macro (if)". The suggested name uses the action's prefix, or "step" when
  // the type is unknown. An unknown step's children aren't walked, while those of a step that
  // can't hold any are: the second "x" inside "stop" is counted. An empty "children" or
  // "elseChildren" list passes where a filled one is refused.
  for (const Case& c : std::vector<Case>{
           {"a mistaken key", draft(wait, R"("steps":[],"then":1,)"),
            {"the macro: \"steps\" isn't something that goes here. Did you mean \"actions\"?" + macroKeys,
             "the macro: \"then\" isn't something that goes here." + macroKeys}},
           {"a mistaken key in a step", draft(R"({"type":"wait","name":"w","then":[],"label":5})"),
            {"step \u201Cw\u201D: \"then\" isn't something that goes here. Did you mean \"children\"?" + stepKeys,
             "step \u201Cw\u201D: \"label\" must be text."}},
           {"keys of triggers and conditions",
            R"({"name":"D","triggers":[{"type":"timer","when":1}],"conditions":[{"type":"variable","if":1}],"actions":[)" +
                wait + "]}",
            {"trigger 1 (timer): \"when\" isn't something that goes here. What can: \"params\", \"type\".",
             "condition 1 (variable): \"if\" isn't something that goes here. What can: \"negate\", \"params\", \"type\"."}},
           {"no name and no steps", R"({"name":" \t","actions":[]})",
            {"the macro: It needs a \"name\".", "the macro: It has no steps. Put at least one in \"actions\"."}},
           {"lists of the wrong shape",
            R"({"name":"D","triggers":{},"conditions":[5,{"params":{}},{"type":"nope"}],"actions":"x"})",
            {"the macro: \"triggers\" must be a list.",
             "the macro: Item 1 in \"conditions\" must be an object with a \"type\".",
             "condition 2: It needs a \"type\".",
             "condition 3 (nope): There's no condition of that type. Use a type from the list of conditions.",
             "the macro: \"actions\" must be a list.",
             "the macro: It has no steps. Put at least one in \"actions\"."}},
           {"steps without names",
            draft(R"({"type":"wait"},{"type":"gone"},{"type":"wait","name":"2x"},{"name":"","type":"if","params":)"
                  R"({"left":"a","operator":"isEmpty"},"children":[{"type":"ask","params":{"prompt":"Hi"}}]})"),
            {"step 1 in the macro (wait): It needs a \"name\" of its own, such as \"wait1\".",
             "step 2 in the macro (gone): It needs a \"name\" of its own, such as \"step1\".",
             "step 2 in the macro (gone): There's no action of that type. Use a type from the list of actions.",
             "step \u201C2x\u201D: Its name must be made of letters and digits, starting with a letter, so later "
             "steps can refer to it.",
             "step 4 in the macro (if): It needs a \"name\" of its own, such as \"if1\".",
             "step 1 in step 4 in the macro (if) (ask): It needs a \"name\" of its own, such as \"ask1\"."}},
           {"an unknown step is not walked into",
            draft(R"({"type":"gone","name":"g","children":[{"type":"wait"}]})"),
            {"step \u201Cg\u201D: There's no action of that type. Use a type from the list of actions."}},
           {"steps in places that hold none",
            draft(R"({"type":"wait","name":"w","children":[],"elseChildren":[{"type":"wait","name":"x"}]},)"
                  R"({"type":"repeat","name":"r","params":{"count":2},"elseChildren":[]},)"
                  R"({"type":"stop","name":"s","children":[{"type":"wait","name":"x"}]})"),
            {"step \u201Cw\u201D: Wait has no otherwise branch, so it can't have \"elseChildren\".",
             "step \u201Cs\u201D: Stop & Return can't contain steps, so it can't have \"children\".",
             "step \u201Cx\u201D: 2 steps share this name. Give each step a name of its own."}},
       }) {
    SCOPED_TRACE(c.what);
    // Compares the whole list, so a problem too many or in another order fails as well as a
    // missing one.
    EXPECT_EQ(lines(checked(c.draft)), c.problems);
  }
}

TEST(DraftCheck, AnExchangeFileIsCheckedAsItsMacro) {
  // The outer object has keys a macro doesn't know, such as "format" and "exportedAt". None is
  // reported, because the check goes on with the object under "macro".
  const Authoring::Report report =
      checked(R"({"format":1,"exportedAt":0,"macro":)" + draft(R"({"type":"wait","name":"w"})") + "}");
  EXPECT_THAT(lines(report), IsEmpty());
  // Stops the test before the macro is dereferenced.
  ASSERT_TRUE(report.macro);
  EXPECT_EQ(report.macro->name, "Draft");
}

TEST(DraftCheck, SecondStageFindingsKeepTheMacro) {
  // The draft has a sound shape, and only its references are wrong: "use" runs before "Ask", and
  // the timer trigger provides no "nope". The step is reported by its name, not by its label "Use
  // it".
  const Authoring::Report report = checked(draft(
      R"({"type":"setVariable","name":"use","label":"Use it","params":{"name":"x","value":"{{Ask.text}} {{trigger.nope}}"}},)"
      R"({"type":"ask","name":"Ask","params":{"prompt":"Hi"}})"));
  EXPECT_EQ(lines(report),
            (std::vector<std::string>{
                "step \u201Cuse\u201D: {{Ask.text}} comes from a step that runs later, so it won't have a value yet.",
                "step \u201Cuse\u201D: {{trigger.nope}} isn't provided by this macro's triggers."}));
  // Such findings come from a draft that could be decoded, so the report carries both the problems
  // and the macro.
  EXPECT_TRUE(report.macro);
}

TEST(DraftCheck, ProblemsWithTheShapeHideTheDecodingFailure) {
  // "isEnabled" should be a boolean, so decoding this draft would fail too. Only the wrong setting
  // is reported, since it tells the agent more than the general message.
  EXPECT_EQ(lines(checked(R"({"name":"D","actions":[{"type":"wait","name":"w","params":{"seconds":true}}],"isEnabled":"yes"})")),
            (std::vector<std::string>{"step \u201Cw\u201D: \"seconds\" should be a number, not true."}));
  // The same draft without the wrong setting: now the decoding failure is all there is to say, and
  // it is reported.
  EXPECT_EQ(lines(checked(R"({"name":"D","actions":[{"type":"wait","name":"w"}],"isEnabled":"yes"})")),
            (std::vector<std::string>{"the file: It couldn't be read as a macro."}));
}

TEST(DraftCheck, NotesAlone) {
  // Two steps name "gone.app" and one names "here", which the function reports as installed. The
  // missing app is noted once, not once per step.
  const Authoring::Report report = checked(
      R"({"name":"D","triggers":[{"type":"hotkey"}],"actions":[{"type":"ask","name":"a","params":{"prompt":"Hi","app":"gone.app"}},)"
      R"({"type":"ask","name":"b","params":{"prompt":"Hi","app":"gone.app"}},{"type":"ask","name":"c","params":{"prompt":"Hi","app":"here"}}]})",
      [](std::string_view id) { return id == "here"; });
  EXPECT_THAT(lines(report), IsEmpty());
  // Notes don't count as problems, so the text still opens with "No problems found."
  EXPECT_EQ(report.text(),
            "No problems found.\n"
            "\n"
            "Worth knowing:\n"
            "- Keyboard Shortcut: the person will need to record the keyboard shortcut in the editor before it works.\n"
            "- No app with the identifier \"gone.app\" is on this computer, so check it's the right one.\n");
}

TEST(DraftCheck, AMacroWithoutTriggersIsNoted) {
  // Leaving "triggers" out altogether is allowed, and so is leaving out the step's "params". Only
  // a note says what the missing triggers mean for the person.
  const Authoring::Report report = checked(R"({"name":"D","actions":[{"type":"wait","name":"w"}]})");
  EXPECT_THAT(report.notes, ElementsAre("It has no triggers, so it only runs when picked from the tray's menu or run "
                                        "from another macro."));
}

TEST(DraftSettings, ValuesByKind) {
  struct Case {
    std::string params;
    std::vector<std::string> problems;
  };
  const std::string at = "trigger 1 (time): ";
  const std::string timeKeys = "It has no setting called \"nope\". Its settings are: ";
  // A time needs two digits for the hour and ends at 23:59, so "8:30" and "24:00" are refused.
  // Weekdays are whole numbers from 1 to 7: 0, 1.5 and the text "1" fail, while an empty list
  // passes. The message repeats the refused value as JSON, so that "1" in quotes can be told from
  // the number.
  for (const Case& c : std::vector<Case>{
           {R"({"time":"08:30","weekdays":[1,7]})", {}},
           {R"({"time":"23:59","weekdays":[]})", {}},
           {R"({"time":"8:30"})", {at + "\"time\" should be a time such as \"08:30\", not \"8:30\"."}},
           {R"({"time":"24:00"})", {at + "\"time\" should be a time such as \"08:30\", not \"24:00\"."}},
           {R"({"weekdays":[0]})", {at + "\"weekdays\" should be a list of numbers from 1 (Sunday) to 7 (Saturday), not [0]."}},
           {R"({"weekdays":[1.5]})", {at + "\"weekdays\" should be a list of numbers from 1 (Sunday) to 7 (Saturday), not [1.5]."}},
           {R"({"weekdays":["1"]})", {at + "\"weekdays\" should be a list of numbers from 1 (Sunday) to 7 (Saturday), not [\"1\"]."}},
       }) {
    SCOPED_TRACE(c.params);
    // The params are the only part that varies. The cases that give only weekdays also show that a
    // missing "time" isn't reported.
    EXPECT_EQ(lines(checked(R"({"name":"D","triggers":[{"type":"time","params":)" + c.params +
                            R"(}],"actions":[{"type":"wait","name":"w"}]})")),
              c.problems);
  }
}

TEST(DraftSettings, StepSettings) {
  struct Case {
    std::string step;
    std::vector<std::string> problems;
  };
  // Steps named w are the waits, and those named s cover the other actions, so each expected line
  // starts with the place it was found.
  const std::string w = "step \u201Cw\u201D: ";
  const std::string s = "step \u201Cs\u201D: ";
  // A number may come as text with spaces around it, or as a reference whose value isn't known
  // yet; null and blank text count as not set. Unknown settings are reported alphabetically:
  // "alpha" before "zeta", though the draft has them the other way round. A choice takes no
  // reference. Without "onClick" its default "nothing" applies, so both "link" and "runMacro" are
  // unused; with "open" the message points to "link" instead, and a blank "runMacro" passes.
  for (const Case& c : std::vector<Case>{
           {R"({"type":"wait","name":"w","params":{"seconds":"12","unit":"minutes"}})", {}},
           {R"({"type":"wait","name":"w","params":{"seconds":" 12 "}})", {}},
           {R"({"type":"wait","name":"w","params":{"seconds":"{{trigger.name}}"}})", {}},
           {R"({"type":"wait","name":"w","params":{"seconds":"twelve"}})", {w + "\"seconds\" should be a number, not \"twelve\"."}},
           {R"({"type":"wait","name":"w","params":{"seconds":true}})", {w + "\"seconds\" should be a number, not true."}},
           {R"({"type":"wait","name":"w","params":{"seconds":null,"zeta":1,"alpha":2}})",
            {w + "It has no setting called \"alpha\". Its settings are: \"seconds\", \"unit\".",
             w + "It has no setting called \"zeta\". Its settings are: \"seconds\", \"unit\"."}},
           {R"({"type":"wait","name":"w","params":[]})", {w + "\"params\" must be an object of settings."}},
           {R"({"type":"wait","name":"w","params":{}})", {}},
           {R"({"type":"choose","name":"s","params":{"x":1}})", {s + "It has no setting called \"x\". It has no settings at all."}},
           {R"({"type":"setVariable","name":"s","params":{"name":"a b","value":[1]}})",
            {s + "\"name\" should be a name made of letters and digits, not \"a b\".",
             s + "\"value\" should be text, not [1]."}},
           {R"({"type":"notification","name":"s","params":{"onClick":"{{trigger.name}}"}})",
            {s + "\"onClick\" is a choice, so it can't be a value in braces. Write one of \"nothing\", \"open\", "
                 "\"macro\"; to choose by a value, use an \"if\" for each case."}},
           {R"({"type":"notification","name":"s","params":{"onClick":"later"}})",
            {s + "\"onClick\" should be one of \"nothing\", \"open\", \"macro\", not \"later\"."}},
           {R"({"type":"notification","name":"s","params":{"link":"https://x","runMacro":"M"}})",
            {s + "\"link\" isn't used when \"onClick\" is \"nothing\". Leave it out.",
             s + "\"runMacro\" isn't used when \"onClick\" is \"nothing\". Leave it out."}},
           {R"({"type":"notification","name":"s","params":{"onClick":"open","runMacro":"M"}})",
            {s + "\"runMacro\" isn't used when \"onClick\" is \"open\". Use \"link\" instead."}},
           {R"({"type":"notification","name":"s","params":{"onClick":"open","runMacro":" "}})", {}},
           // An empty number sets none, as the engine reads it.
           {R"({"type":"wait","name":"w","params":{"unit":"hours","seconds":""}})", {}},
           {R"({"type":"wait","name":"w","params":{"seconds":" \n"}})", {}},
       }) {
    SCOPED_TRACE(c.step);
    // The wrapper adds a valid name and trigger, so the problems in the report come from the step
    // alone.
    EXPECT_EQ(lines(checked(draft(c.step))), c.problems);
  }
}

}  // namespace
}  // namespace brindlet
