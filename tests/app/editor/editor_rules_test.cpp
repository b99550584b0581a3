// The macro editor's rules: texts of the sections, header and stepping bar, what the cards show,
// the edits the cards make, the inspector's figures, the test values and the flow layout.
#include <gtest/gtest.h>

#include <limits>

#include "core/editor/card_facts.h"
#include "core/editor/editor_texts.h"
#include "core/editor/inspector_rules.h"
#include "core/editor/macro_edits.h"
#include "core/editor/step_form_rules.h"
#include "core/editor/test_values.h"
#include "app/fields/fake_apps.h"
#include "logic/step_list.h"
#include "templates/macro_building.h"
#include "core/linux_wording.h"
#include "core/application/topics/suspension.h"

namespace brindlet {
namespace {

using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::seconds;
using MacroBuilding::step;

// The label stays unset, as the tests look at keys and default values.
ParamSpec setting(std::string key, Value fallback) {
  return ParamSpec{.key = std::move(key), .kind = ParamKind::text(), .defaultValue = std::move(fallback)};
}

StepLog logOf(const Uuid& stepID, RunStatus status, std::optional<std::string> message, Value::Dict outputs = {}) {
  StepLog log;
  log.stepID = stepID;
  log.status = status;
  log.message = std::move(message);
  log.outputs = std::move(outputs);
  return log;
}

// A small catalogue for the rules to look things up in. The shortcut trigger has two settings with
// the same key, to show which default wins, and "if" is the one action with branches. Types such
// as "gone" or "nope" are left out on purpose, as the tests use them for items the catalogue
// doesn't know.
Registry catalogue() {
  Registry registry;
  registry.add(TriggerDefinition{.descriptor = {.type = "manual", .name = "Manual", .icon = "hand.tap"}});
  registry.add(TriggerDefinition{
      .descriptor = {.type = "hotkey", .name = "Keyboard Shortcut", .icon = "keyboard",
                     .params = {setting("hotkey", Value("a")), setting("hotkey", Value("b"))},
                     .outputs = {{.key = "title", .label = "Title (Report)"}}}});
  registry.add(ConditionDefinition{.descriptor = {.type = "online", .name = "Online", .icon = "wifi"}});
  registry.add(ActionDefinition{.descriptor = {.type = "wait", .name = "Wait", .icon = "timer", .category = "Flow",
                                               .namePrefix = "wait"}});
  registry.add(ActionDefinition{.descriptor = {.type = "if", .name = "If", .icon = "arrow.triangle.branch",
                                               .category = "Flow", .namePrefix = "if", .hasChildren = true,
                                               .hasElse = true}});
  return registry;
}

// The macro's id isn't set here; tests that look runs up by macro have to set it themselves.
RunRecord record(RunStatus status, Timestamp at, std::optional<std::string> error = std::nullopt) {
  RunRecord run;
  run.status = status;
  run.startedAt = at;
  run.error = std::move(error);
  return run;
}

// GoogleTest makes a new fixture for each test, so a test may change the catalogue, macro or
// environment without affecting the next.
class EditorRules : public ::testing::Test {
 protected:
  // Built anew at each call, so it follows the changes a test has made to the macro and the
  // catalogue.
  Scope::Places scope() const { return Scope::Places(macro, registry, {}); }
  // Works from the fixture's present state: a test changes the environment or the step and calls
  // again to see the new card.
  CardFacts stepFacts(const Step& shown) {
    return CardRules::step(macro, shown, {registry, macros, scope(), environment, conflicts, {}});
  }

  Registry registry = catalogue();
  Macro macro;
  std::vector<Macro> macros;
  EditorEnvironment environment;
  std::set<Uuid> conflicts;
};

TEST_F(EditorRules, SectionAndHeaderTexts) {
  // The argument says whether the macro is shown in the tray's menu, which decides if the text
  // suggests doing so.
  EXPECT_EQ(EditorTexts::noTriggers(false),
            "Nothing starts this yet. Add a trigger, or show it in the tray's menu to run it from there.");
  EXPECT_EQ(EditorTexts::noTriggers(true),
            "Nothing starts this by itself. It runs when you pick it from the tray's menu.");
  const std::vector<std::pair<RunStatus, std::string>> words = {
      {RunStatus::running, "Running\u2026"}, {RunStatus::success, "Succeeded"}, {RunStatus::failed, "Failed"},
      {RunStatus::cancelled, "Stopped"},     {RunStatus::skipped, "Would run"}, {RunStatus::dropped, "Ignored"},
      {RunStatus::rateLimited, "Suspended"}, {RunStatus::held, "Didn't run"}};
  for (const auto& [status, word] : words) EXPECT_EQ(EditorTexts::statusWord(status), word);
}

TEST_F(EditorRules, LastRunAreaFollowsTheRecords) {
  using Kind = EditorTexts::RunLine::Kind;
  // A fixed present that the runs are dated back from, so their ages are known.
  const Timestamp now = Timestamp{} + hours(24 * 365 * 30);
  // Never ran: enabled or disabled.
  auto lines = EditorTexts::runLines(macro, std::nullopt, std::nullopt, now);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].text, "Hasn't run yet");
  // The macro stays disabled for the rest of the test, and the runs recorded below still get their
  // lines.
  macro.isEnabled = false;
  EXPECT_EQ(EditorTexts::runLines(macro, std::nullopt, std::nullopt, now)[0].text, "Disabled");
  // An older success and a newer held run: two lines, the reason lower-cased.
  lines = EditorTexts::runLines(macro, record(RunStatus::success, now - minutes(5)),
                                record(RunStatus::held, now - minutes(1), "All triggers are paused."), now);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].kind, Kind::lastRun);
  // Searching backwards from position 0 tests for a prefix; what follows is the age of the run,
  // whose wording isn't checked here.
  EXPECT_EQ(lines[0].text.rfind("Succeeded ", 0), 0u);
  EXPECT_EQ(lines[1].kind, Kind::held);
  EXPECT_EQ(lines[1].text.find("Didn't run "), 0u);
  // The reason was given as "All triggers are paused." and loses its capital because it continues
  // the sentence after the colon.
  EXPECT_NE(lines[1].text.find(": all triggers are paused."), std::string::npos);
  // Only held records: just the held line.
  lines = EditorTexts::runLines(macro, std::nullopt, record(RunStatus::held, now), now);
  // A held record alone doesn't bring back the "Hasn't run yet" line.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].kind, Kind::held);
  // A failure carries its error and is red; a running one reads "Running…" alone.
  lines = EditorTexts::runLines(macro, record(RunStatus::failed, now, "Disk full"), std::nullopt, now);
  EXPECT_TRUE(lines[0].failed);
  EXPECT_EQ(lines[0].error, "Disk full");
  EXPECT_EQ(EditorTexts::runLines(macro, record(RunStatus::running, now), std::nullopt, now)[0].text, "Running\u2026");
  macro.origin = "Claude";
  // The origin comes after the line about the runs, hence back().
  EXPECT_EQ(EditorTexts::runLines(macro, std::nullopt, std::nullopt, now).back().text, "Written or changed by Claude");
}

// While the rate limit rests a macro's triggers, the runs it let through keep their line and the
// suspension says when the triggers resume, in place of the refusal it comes from.
TEST_F(EditorRules, ASuspendedMacroSaysWhenItsTriggersResume) {
  using Kind = EditorTexts::RunLine::Kind;
  const Timestamp now = Timestamp{} + hours(24 * 365 * 30);
  const std::string reason = "Triggered too many times in a row. Its triggers are suspended for 60 seconds.";
  // 13 of the 60 seconds have passed, which leaves the 47 that the texts below count down.
  RunRecord refusal = record(RunStatus::rateLimited, now - seconds(13), reason);
  refusal.macroID = macro.id;
  // The same refusal under another macro's id, to show that the id decides and not the reason or
  // the time.
  RunRecord other = refusal;
  other.macroID = Uuid::random();
  RunRecord success = record(RunStatus::success, now - seconds(2));
  success.macroID = macro.id;

  EXPECT_EQ(suspensionOf({success}, macro.id, now), std::nullopt);
  EXPECT_EQ(suspensionOf({other}, macro.id, now), std::nullopt) << "another macro's";
  // The success is 11 seconds newer than the refusal and still doesn't end the suspension.
  const std::optional<Suspension> suspension = suspensionOf({success, refusal}, macro.id, now);
  ASSERT_EQ(suspension, (Suspension{.since = now - seconds(13), .until = now + seconds(47), .reason = reason}));
  // The end itself no longer counts as suspended: at exactly 47 seconds there is nothing left to
  // wait for.
  EXPECT_EQ(suspensionOf({refusal}, macro.id, now + seconds(47)), std::nullopt) << "resumed";

  // The refusal is passed as the last run and the suspension comes from it, so they share one line
  // instead of saying the same thing twice.
  auto lines = EditorTexts::runLines(macro, refusal, std::nullopt, now, suspension);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].kind, Kind::suspended);
  EXPECT_EQ(lines[0].status, RunStatus::rateLimited);
  EXPECT_EQ(lines[0].text, "Suspended: its triggers resume in 47 seconds");
  EXPECT_EQ(lines[0].error, reason);
  // With a run that was let through as the last one, its line stays first and the suspension
  // follows.
  lines = EditorTexts::runLines(macro, success, std::nullopt, now, suspension);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].text.rfind("Succeeded ", 0), 0u);
  EXPECT_EQ(lines[1].kind, Kind::suspended);
  // Once it is over the refusal is the last run again.
  EXPECT_EQ(EditorTexts::runLines(macro, refusal, std::nullopt, now + minutes(2))[0].kind, Kind::lastRun);
}

TEST_F(EditorRules, SteppingTextNamesTheWaitingStepByItsAction) {
  Step outer = step("if", "if1");
  Step inner = step("wait", "wait7");
  Step unknown = step("gone", "mine");
  outer.children = {inner};
  macro.actions = {outer, unknown};
  // The waiting step lies inside another one, so the search has to go into children. The text uses
  // the action's name "Wait" from the catalogue and not the step's own "wait7".
  EXPECT_EQ(EditorTexts::steppingText(macro, inner.id, registry).plain(), "Paused before Wait. It hasn't happened yet.");
  // The catalogue has no action of this type, so the step's own name stands in.
  EXPECT_EQ(EditorTexts::steppingText(macro, unknown.id, registry).stepName, "mine");
  // An id that no step has reads the same as no waiting step at all.
  EXPECT_EQ(EditorTexts::steppingText(macro, Uuid::random(), registry).plain(), "Running\u2026");
  EXPECT_EQ(EditorTexts::steppingText(macro, std::nullopt, registry).plain(), "Running\u2026");
  // A step name is free text, so the html form has to escape it; the bold around it is the
  // sentence's own markup.
  macro.actions = {step("gone", "<b>x</b>")};
  EXPECT_EQ(EditorTexts::steppingText(macro, macro.actions[0].id, registry).html(),
            "Paused before <b>&lt;b&gt;x&lt;/b&gt;</b>. It hasn't happened yet.");
}

TEST_F(EditorRules, CardsOfUnknownItemsStayAndSayWhatTheyAre) {
  const TriggerConfig trigger{.type = "fromTheFuture"};
  const ConditionConfig condition{.type = "removedPlugin", .negate = true};
  const CardContext context{registry, macros, scope(), environment, conflicts, {}};
  const CardFacts t = CardRules::trigger(macro, trigger, context);
  EXPECT_EQ(t.title, "Unknown trigger (fromTheFuture)");
  EXPECT_EQ(t.icon, "questionmark");
  EXPECT_FALSE(t.help);
  const CardFacts c = CardRules::condition(macro, condition, context);
  EXPECT_EQ(c.title, "Unknown condition (removedPlugin)");
  // The negation belongs to the condition itself, so its badge shows even when the type is
  // unknown.
  EXPECT_EQ(c.badge, "NOT");
  EXPECT_EQ(stepFacts(step("nope", "x")).title, "Unknown action (nope)");
}

// Pictures and owning apps: the app a setting names, else an app the item works with; the owner
// before the summary, whose references keep their marks for the tinted runs.
TEST_F(EditorRules, CardsShowTheirAppsPictureAndNameTheAppBeforeTheSummary) {
  // Fakes supply the installed and running apps, so the result doesn't depend on the machine
  // running the test.
  auto installed = std::make_shared<testing::FakeInstalledApps>(std::vector<InstalledApp>{
      {"org.gnome.TextEditor", "Text Editor", "org.gnome.TextEditor", true}, {"firefox", "Firefox", "firefox", true}});
  AppCatalog apps(installed, std::make_shared<testing::FakeRunningApps>());
  registry.add(ActionDefinition{
      .descriptor = {.type = "typeText", .name = "Type Text", .icon = "keyboard", .category = "Apps",
                     .params = {setting("text", Value(""))}, .apps = {"org.gnome.TextEditor"}}});
  registry.add(ConditionDefinition{.descriptor = {
      .type = "appOpen", .name = "App Is Open", .icon = "app",
      .params = {{.key = "app", .label = "App", .kind = ParamKind::app()}}, .apps = {"firefox"}}});
  CardContext context{registry, macros, scope(), environment, conflicts, {}};
  context.apps = &apps;
  // This action has no setting that names an app, so its picture comes from the apps its
  // descriptor lists.
  Step typing = step("typeText", "typeText1");
  typing.params = {{"text", Value("Hi {{trigger.title}}")}};
  const CardFacts typed = CardRules::step(macro, typing, context);
  EXPECT_EQ(typed.picture, (ItemPicture::Source{ItemPicture::Source::Kind::appArtwork, "org.gnome.TextEditor"}));
  // plain() turns the reference into readable text. The app's name comes first, then a middle dot
  // and the summary.
  EXPECT_EQ(Summary::plain(typed.subtitle), "Text Editor \u00B7 Hi trigger.title");
  // The subtitle itself still holds a mark, U+E000, which plain() takes out.
  EXPECT_NE(typed.subtitle.find("\uE000"), std::string::npos);

  // The app setting decides, even for an app that isn't installed; a set one is named by the summary.
  ConditionConfig open{.type = "appOpen", .params = {{"app", Value("gone.app")}}};
  // The setting names an app that isn't installed. The card gets no picture and doesn't fall back
  // to Firefox, which would show the wrong app.
  EXPECT_EQ(CardRules::condition(macro, open, context).picture, ItemPicture::Source{});
  // Without the setting, the app listed in the descriptor is used.
  open.params = {};
  EXPECT_EQ(CardRules::condition(macro, open, context).picture,
            (ItemPicture::Source{ItemPicture::Source::Kind::appArtwork, "firefox"}));
  // The summary is empty here, so the app's name stands alone without the dot.
  EXPECT_EQ(CardRules::condition(macro, open, context).subtitle, "Firefox");

  // Without the catalogue a card keeps its symbol and names no app.
  context.apps = nullptr;
  EXPECT_EQ(CardRules::step(macro, typing, context).picture, ItemPicture::Source{});
  EXPECT_EQ(Summary::plain(CardRules::step(macro, typing, context).subtitle), "Hi trigger.title");
}

TEST_F(EditorRules, AHotkeyConflictComesAfterTheTriggersOtherIssues) {
  const TriggerConfig trigger{.type = "hotkey"};
  // Issues are found by the trigger's id, while conflicts come in a set of their own; the card
  // joins the two, and this order is what the test fixes.
  environment.macroIssues[trigger.id] = {"No key chosen"};
  conflicts.insert(trigger.id);
  const CardFacts card = CardRules::trigger(macro, trigger, {registry, macros, scope(), environment, conflicts, {}});
  EXPECT_EQ(card.issues, (std::vector<std::string>{"No key chosen", std::string(LinuxWording::hotkeyConflict)}));
}

TEST_F(EditorRules, StepCardNotesLabelsAndRunResults) {
  Step wait = step("wait", "wait1");
  // A label of nothing but spaces counts as none, so the title is the action's name and no
  // separate kind is needed.
  wait.label = "   ";
  EXPECT_EQ(stepFacts(wait).title, "Wait");
  EXPECT_FALSE(stepFacts(wait).kind);
  wait.label = " Breathe ";
  EXPECT_EQ(stepFacts(wait).title, "Breathe");
  // Once a label takes the title, the action's name moves to the kind, so the card still tells
  // what the step does.
  EXPECT_EQ(stepFacts(wait).kind, "Wait");
  // The notes are tested by piling up reasons without clearing earlier ones: "next" replaces
  // "ignores errors", and "off" replaces both.
  wait.continueOnError = true;
  EXPECT_EQ(stepFacts(wait).note, "ignores errors");
  environment.pausedStep = wait.id;
  EXPECT_EQ(stepFacts(wait).note, "next");
  EXPECT_TRUE(stepFacts(wait).isNext);
  // The issue is set together with switching the step off, to show that a disabled step keeps its
  // issues to itself.
  environment.macroIssues[wait.id] = {"Too long"};
  wait.isEnabled = false;
  const CardFacts off = stepFacts(wait);
  EXPECT_EQ(off.note, "off");
  EXPECT_TRUE(off.dimmed);
  EXPECT_TRUE(off.issues.empty());
  // The step is still recorded as the paused one, but being off wins.
  EXPECT_FALSE(off.isNext);
  wait.isEnabled = true;
  // The message stays "Boom" from here on and the status alone decides where it shows: as an error
  // after a failure, as a note after a skipped step, and nowhere after a success.
  environment.lastRunSteps[wait.id] = logOf(wait.id, RunStatus::failed, "Boom");
  EXPECT_EQ(stepFacts(wait).runError, "Boom");
  EXPECT_FALSE(stepFacts(wait).runNote);
  environment.lastRunSteps[wait.id].status = RunStatus::skipped;
  EXPECT_EQ(stepFacts(wait).runNote, "Boom");
  EXPECT_FALSE(stepFacts(wait).runError);
  environment.lastRunSteps[wait.id].status = RunStatus::success;
  EXPECT_FALSE(stepFacts(wait).runNote);
  // The text a drag carries is the step's id.
  EXPECT_EQ(stepFacts(wait).dragID, wait.id.string());
}

TEST_F(EditorRules, AddingTriggersAndConditions) {
  // Settings sharing a key: the later default wins; a trigger with settings opens.
  const auto hotkey = MacroEdits::addTrigger(macro, "hotkey", registry);
  ASSERT_TRUE(hotkey);
  EXPECT_TRUE(hotkey->opens);
  // Both settings write to the same key in turn, "a" first and then "b".
  EXPECT_EQ(macro.triggers.back().params.at("hotkey"), Value("b"));
  const auto manual = MacroEdits::addTrigger(macro, "manual", registry);
  // This trigger has no settings, so there is nothing to open its card for.
  EXPECT_FALSE(manual->opens);
  // The same type again is simply appended; a condition always opens.
  EXPECT_TRUE(MacroEdits::addTrigger(macro, "manual", registry));
  EXPECT_EQ(macro.triggers.size(), 3u);
  const auto online = MacroEdits::addCondition(macro, "online", registry);
  // This condition has no settings either, yet its card opens, unlike that of the trigger above.
  EXPECT_TRUE(online->opens);
  EXPECT_FALSE(macro.conditions.back().negate);
  // A type that left the catalogue adds nothing.
  const Macro before = macro;
  EXPECT_FALSE(MacroEdits::addTrigger(macro, "gone", registry));
  EXPECT_FALSE(MacroEdits::addCondition(macro, "gone", registry));
  EXPECT_EQ(macro, before);
  // Edits of an item that vanished change nothing.
  MacroEdits::setNegate(macro, Uuid::random(), true);
  MacroEdits::setTriggerParams(macro, Uuid::random(), {});
  EXPECT_EQ(macro, before);
}

TEST_F(EditorRules, CommittingAStepName) {
  macro.actions = {step("wait", "tidy"), step("wait", "fetch"), step("wait", "other")};
  const Uuid tidy = macro.actions[0].id;
  const Uuid other = macro.actions[2].id;
  // The spaces are trimmed and the step's own name doesn't count as taken, or it would come back
  // with a number.
  EXPECT_EQ(MacroEdits::commitName(macro, tidy, "  tidy  "), "tidy");
  // An empty name is refused and the step keeps the one it has.
  EXPECT_EQ(MacroEdits::commitName(macro, tidy, "   "), "tidy");
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"2nd", "_2nd"}, {"input", "input_"}, {"fetch", "fetch2"}, {"my step", "my_step"}};
  // A name can't begin with a digit, and "input" isn't available to a step, so each gets an
  // underscore. A name held by another step gets the first free number from 2, and a space becomes
  // an underscore.
  for (const auto& [typed, given] : cases) EXPECT_EQ(MacroEdits::commitName(macro, other, typed), given) << typed;
  // Now both "fetch" and "fetch2" are taken, which pushes the next step asking for "fetch" to 3.
  macro.actions.push_back(step("wait", "fetch2"));
  EXPECT_EQ(MacroEdits::commitName(macro, tidy, "fetch"), "fetch3");
}

TEST_F(EditorRules, LabelsAndTogglesFindTheStepAnywhere) {
  Step outer = step("if", "if1");
  outer.children = {step("wait", "wait1")};
  // The macro gets a copy of the step, so the edits don't reach the local one; the results have to
  // be read back through the macro.
  macro.actions = {outer};
  const Uuid inner = outer.children[0].id;
  // The line break at the end is trimmed along with the spaces.
  MacroEdits::setLabel(macro, inner, "  Pause \n");
  EXPECT_EQ(StepList::find(macro.actions, inner)->label, "Pause");
  // A blank label clears the one set before instead of being ignored, unlike a blank step name.
  MacroEdits::setLabel(macro, inner, "   ");
  EXPECT_EQ(StepList::find(macro.actions, inner)->label, "");
  MacroEdits::toggleEnabled(macro, inner);
  MacroEdits::toggleContinueOnError(macro, inner);
  EXPECT_FALSE(StepList::find(macro.actions, inner)->isEnabled);
  EXPECT_TRUE(StepList::find(macro.actions, inner)->continueOnError);
}

TEST_F(EditorRules, RunMacroInputsAreStoredAsTextAndRemovedWhenEmptied) {
  Value::Dict params;
  MacroEdits::setInput(params, "who", "Ann");
  // Inputs share the dictionary with the step's other settings and are kept apart by the "input."
  // prefix.
  EXPECT_EQ(params.at("input.who"), Value("Ann"));
  MacroEdits::setInput(params, "who", "");
  // Emptying the text removes the key, so no empty text is left behind as a value.
  EXPECT_FALSE(params.contains("input.who"));
  Macro target;
  target.inputs = {MacroInput{.name = "who", .defaultValue = Value("")}, MacroInput{.name = "n", .defaultValue = Value(3.0)}};
  macros = {target};
  // The result points into the list itself and is no copy, so it holds only as long as the list
  // isn't changed.
  EXPECT_EQ(MacroEdits::runTarget({{"macro", Value(target.id.string())}}, macros), &macros[0]);
  EXPECT_EQ(MacroEdits::runTarget({{"macro", Value(Uuid::random().string())}}, macros), nullptr);
  // An empty default says nothing useful, so a general word takes its place; a numeric default of
  // 3.0 is written without decimals.
  EXPECT_EQ(MacroEdits::inputPlaceholder(target.inputs[0]), "value");
  EXPECT_EQ(MacroEdits::inputPlaceholder(target.inputs[1]), "default: 3");
}

TEST(InspectorRules, InputNamesKeepLettersAndNumbersOnly) {
  // Letters and digits of other scripts are kept, and so is an accent written as a separate
  // combining character (U+0301). Other characters turn into underscores. A leading digit stays,
  // unlike in a step's name, where "2nd" becomes "_2nd".
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"my input", "my_input"}, {"a-b.c", "a_b_c"}, {"Gr\u00F6\u00DFe2", "Gr\u00F6\u00DFe2"},
      {"two words", "two_words"}, {"", ""}, {"1st", "1st"}, {"e\u0301t\u00E9", "e\u0301t\u00E9"},
      {"\u0444\u0430\u0439\u043B \u0661", "\u0444\u0430\u0439\u043B_\u0661"}, {"_x", "_x"}};
  for (const auto& [typed, kept] : cases) EXPECT_EQ(InputNames::sanitize(typed), kept) << typed;
  const auto named = [](std::vector<std::string> names) {
    std::vector<MacroInput> inputs;
    for (auto& name : names) inputs.push_back(MacroInput{.name = std::move(name)});
    return inputs;
  };
  EXPECT_EQ(InputNames::next({}), "input1");
  // The next number follows the highest in use and doesn't fill gaps: 1 and 3 give 4, not 2.
  EXPECT_EQ(InputNames::next(named({"input1", "input3"})), "input4");
  // A name without a number plays no part in the count.
  EXPECT_EQ(InputNames::next(named({"input2", "other"})), "input3");
}

TEST(InspectorRules, UsageFigures) {
  const Timestamp now{};
  EXPECT_TRUE(InspectorRules::usageRows({}, now).empty());
  // Rows without anything to tell are left out, here the failures and the last run. The usual
  // duration is the total over the runs: 1.0 s / 4 = 0.25 s, shown as 250 ms.
  auto rows = InspectorRules::usageRows({.runs = 4, .failures = 0, .lastRun = std::nullopt, .totalSeconds = 1.0}, now);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], (InspectorRules::Row{"Times run", "4"}));
  EXPECT_EQ(rows[1], (InspectorRules::Row{"Usually takes", "250 ms"}));
  // With a failure and a last run there are four rows, and the duration is 37 s / 3 = 12.33 s,
  // rounded to one decimal.
  rows = InspectorRules::usageRows({.runs = 3, .failures = 1, .lastRun = now, .totalSeconds = 37}, now);
  ASSERT_EQ(rows.size(), 4u);
  // The third value sets the row of failures apart from the others.
  EXPECT_EQ(rows[1], (InspectorRules::Row{"Of which failed", "1", true}));
  EXPECT_EQ(rows[3].value, "12.3 s");
  // One second exactly is already written in seconds.
  EXPECT_EQ(InspectorRules::averageDuration(1.0), "1.0 s");
  Macro macro;
  EXPECT_EQ(InspectorRules::notRunYet(macro), "Not run yet.");
  // The advice to check the triggers is given when the macro has one.
  macro.triggers = {TriggerConfig{.type = "manual"}};
  EXPECT_NE(InspectorRules::notRunYet(macro).find("check its triggers"), std::string::npos);
}

TEST(InspectorRules, AgentsWarningAndVersionLine) {
  EXPECT_FALSE(InspectorRules::agentsWarning({}));
  // A find() of 0 means the warning begins with these words. The verb follows the number of
  // inputs: "writes" for one, "write" for two.
  EXPECT_EQ(InspectorRules::agentsWarning({"path"})->find("\u201Cpath\u201D writes an input into a script"), 0u);
  EXPECT_EQ(InspectorRules::agentsWarning({"a", "b"})->find("\u201Ca\u201D, \u201Cb\u201D write an input"), 0u);
  Macro old;
  old.name = "Before";
  Step outer = step("if", "if1");
  outer.children = {step("wait", "w")};
  old.actions = {outer};
  // Steps inside others count as well: the "if" and the "wait" in it make 2. The version's name is
  // left out when it equals the present one.
  EXPECT_EQ(InspectorRules::versionDetail(old, "Before"), "2 steps");
  EXPECT_EQ(InspectorRules::versionDetail(old, "Now"), "2 steps \u00B7 \u201CBefore\u201D");
  EXPECT_EQ(InspectorRules::versionDetail(Macro{}, Macro{}.name), "0 steps");
}

TEST(TestValuesRules, StoredValuesOverExamplesFillingAndSending) {
  const std::vector<OutputSpec> outputs = {{.key = "title", .label = "Title (Standup)"}, {.key = "url", .label = "Link"}};
  // An example is what stands in brackets in the label, so "Title (Standup)" gives "Standup"; a
  // label without brackets gives empty text.
  EXPECT_EQ(TestValues::examples(outputs), (TestValues::Values{{"title", "Standup"}, {"url", ""}}));
  // The stored "Retro" wins over the example "Standup", and a stored key that is no longer an
  // output is kept.
  auto values = TestValues::initial(outputs, {{"title", "Retro"}, {"gone", "x"}});
  EXPECT_EQ(values, (TestValues::Values{{"title", "Retro"}, {"url", ""}, {"gone", "x"}}));
  // Filling replaces the value of each output: the title isn't among the new values and is emptied
  // instead of keeping "Retro". The key that belongs to no output is left alone.
  TestValues::fill(values, outputs, {{"url", Value("https://a.example")}});
  EXPECT_EQ(values.at("title"), "");
  EXPECT_EQ(values.at("url"), "https://a.example");
  EXPECT_EQ(values.at("gone"), "x");
  // Sent: only the outputs' keys, empty text included.
  EXPECT_EQ(TestValues::sent(values, outputs), (TestValues::Values{{"title", ""}, {"url", "https://a.example"}}));
}

TEST(StepFormRules, LastRunBoxLayouts) {
  using LastRunBox::Layout;
  const auto shown = [](RunStatus status, std::optional<std::string> message, Value::Dict outputs) {
    return LastRunBox::shown(logOf(Uuid::random(), status, std::move(message), std::move(outputs)));
  };
  // A failure gets the full box even without a message or outputs.
  EXPECT_EQ(shown(RunStatus::failed, std::nullopt, {}).layout, Layout::full);
  // An output with empty text counts as nothing to show.
  EXPECT_EQ(shown(RunStatus::success, std::nullopt, {{"a", Value("")}}).layout, Layout::none);
  EXPECT_EQ(shown(RunStatus::skipped, std::nullopt, {}).layout, Layout::none);
  EXPECT_EQ(shown(RunStatus::skipped, "Would delete", {}).layout, Layout::skipped);
  // The keys come sorted and not in the order written here, and "c" drops out because its value is
  // empty.
  EXPECT_EQ(shown(RunStatus::success, std::nullopt, {{"b", Value("2")}, {"a", Value("1")}, {"c", Value("")}}),
            (LastRunBox::Shown{Layout::full, {"a", "b"}}));
  Step going = step("wait", "w");
  going.continueOnError = true;
  // A step that goes on after errors offers an "error" output as well, placed before its own.
  EXPECT_EQ(stepOutputs(going, {{.key = "x"}}).front().key, "error");
}

TEST(FlowArrange, WrapsLikeReadingAndReportsTheWidestLine) {
  using FlowArrange::Point;
  using FlowArrange::Size;
  EXPECT_EQ(FlowArrange::arrange(100, {}, 5).size, (Size{0, 0}));
  // The first two fit, as 40 + 5 + 50 = 95. The third would reach 130 and wraps to a new line at
  // 20 + 5 = 25. The size is the widest line, 95, by 25 + 20 = 45.
  auto arranged = FlowArrange::arrange(100, {{40, 20}, {50, 20}, {30, 20}}, 5);
  EXPECT_EQ(arranged.points, (std::vector<Point>{{0, 0}, {45, 0}, {0, 25}}));
  EXPECT_EQ(arranged.size, (Size{95, 45}));
  // A child wider than the line: alone on its line, first or not.
  arranged = FlowArrange::arrange(100, {{150, 10}, {20, 10}}, 5);
  EXPECT_EQ(arranged.points, (std::vector<Point>{{0, 0}, {0, 15}}));
  // The reported width is the child's 150 and exceeds the 100 on offer, so a caller can see that
  // it doesn't fit.
  EXPECT_EQ(arranged.size.width, 150);
  arranged = FlowArrange::arrange(100, {{20, 10}, {150, 10}}, 5);
  // The wide child goes to a line of its own at 10 + 5 = 15, even though the first line still has
  // room.
  EXPECT_EQ(arranged.points[1], (Point{0, 15}));
  // Without a width, one line.
  arranged = FlowArrange::arrange(std::numeric_limits<double>::infinity(), {{40, 20}, {50, 20}, {30, 20}}, 5);
  // The widths and two gaps add up: 40 + 5 + 50 + 5 + 30 = 130.
  EXPECT_EQ(arranged.size, (Size{130, 20}));
}

}  // namespace
}  // namespace brindlet
