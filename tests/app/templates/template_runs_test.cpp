// The templates against the real catalogue: every type and setting they name exists, each passes
// the draft check but for what it leaves to the person, each macro
// goes through a dry run, and the link cleaner's script cleans links through the real shell step.
#include <gtest/gtest.h>

#include <algorithm>
#include <asio/io_context.hpp>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "actions/installed_plugins.h"
#include "actions/system_items.h"
#include "authoring/draft_check.h"
#include "templates/macro_template.h"
#include "templates/samples.h"
#include "plugins/plugin_catalogue.h"
#include "root/composition.h"
#include "run/engine.h"
#include "support/run_coroutine.h"

namespace brindlet {
namespace {

// Reads a plugin's description from the build directory, so the plugin files must be in place
// there before these tests run. If the file can't be opened, nothing is copied and load is given
// an empty text.
PluginManifest builtInPlugin(const std::string& id) {
  std::ifstream file(std::string(BRINDLET_BINARY_DIR) + "/share/brindlet/plugins/" + id + ".json");
  std::stringstream bytes;
  bytes << file.rdbuf();
  return PluginManifest::load(bytes.str());
}

// The speed-test app's plugin, as its app would declare it.
const char* const speedTestPlugin = R"({
  "format": 1, "id": "surfowl", "name": "Surfowl",
  "events": [{"key": "speedTestFinished", "name": "Speed Test Finished",
              "outputs": [{"key": "network"}, {"key": "downMbps"}, {"key": "upMbps"}, {"key": "pingMs"}]}]
})";

// Stands in for carrying out a plugin's action in a registry where that must not happen. The
// co_return after the throw is never reached, but it makes this a coroutine: the exception then
// comes when the result is awaited, not at the call itself.
asio::awaitable<Value::Dict> neverCarried(PluginManifest, PluginManifest::Action, Value::Dict, CancellationToken) {
  throw std::logic_error("a plugin action was carried out");
  co_return Value::Dict{};
}

// The application's catalogue with the built-in plugins and the speed-test app's.
Registry fullRegistry() {
  // Templates name types such as plugin:claude-code.needsYou, plugin:codex.finished and
  // plugin:surfowl.speedTestFinished. The plugins are added on top of the system items so that
  // these can be found too; a template for another plugin needs that plugin added here.
  Registry registry = SystemItems::withSystem(std::make_shared<const SystemServices>());
  for (const char* id : {"claude-code", "codex"}) {
    SystemItems::addInstalledPlugin(registry, {builtInPlugin(id), PluginHost::Installed::Source::builtIn},
                                    neverCarried);
  }
  addPlugin(registry, PluginManifest::load(speedTestPlugin), neverCarried);
  return registry;
}

// Each call builds the macros afresh, with new ids. A test that looks a macro up by its id must
// therefore keep the list it got and not call this again.
std::vector<Macro> everyMacro() {
  std::vector<Macro> macros;
  for (const MacroTemplate& item : MacroTemplate::all()) macros.push_back(item.build());
  macros.push_back(MacroTemplate::blank().build());
  macros.push_back(Samples::hello());
  macros.push_back(Samples::diskSpace());
  return macros;
}

// Each setting key the item sets that its description lacks.
std::vector<std::string> unknownSettings(const Value::Dict& params, const std::vector<ParamSpec>& specs) {
  std::vector<std::string> unknown;
  for (const auto& [key, value] : params) {
    // Looks only for keys that are set but not described. With a description of "sound" alone,
    // {"sound": "Ping", "volume": 1} gives "volume", while a described key that isn't set goes
    // unreported.
    if (std::none_of(specs.begin(), specs.end(), [&](const ParamSpec& spec) { return spec.key == key; })) {
      unknown.push_back(key);
    }
  }
  return unknown;
}

// Checks a list of steps and, through itself, both branches of each. A failed ASSERT leaves only
// the current call, so an unknown type skips the rest of its own list while the callers carry on
// with theirs.
void expectKnownSteps(const Registry& registry, const std::vector<Step>& steps, const std::string& macro) {
  for (const Step& step : steps) {
    const ActionDefinition* action = registry.action(step.type);
    ASSERT_NE(action, nullptr) << macro << ": step type " << step.type;
    // Compared with an empty list rather than tested for emptiness, so that a failure prints the
    // unknown keys.
    EXPECT_EQ(unknownSettings(step.params, action->descriptor.params), std::vector<std::string>{})
        << macro << ": " << step.type;
    // Else steps are allowed only on a type whose description has an else branch, as the if step
    // of docked needs for its quitApp.
    EXPECT_TRUE(step.elseChildren.empty() || action->descriptor.hasElse) << macro << ": " << step.type;
    expectKnownSteps(registry, step.children, macro);
    expectKnownSteps(registry, step.elseChildren, macro);
  }
}

class TemplateRuns : public ::testing::Test {
 protected:
  // The assembly is kept in the fixture and the engine handed out from it. A second call within
  // one test replaces the stored assembly, which the link cleaner's test does for each of its
  // cases.
  std::shared_ptr<Engine> engineWith(Registry registry) {
    assembly = Composition::assembleEngine(io.get_executor(), std::move(registry), Composition::systemServices());
    return assembly.engine;
  }

  // Declared before the assembly, which is built on its executor. Members are destroyed in reverse
  // order, so the assembly goes first and the context outlives it.
  asio::io_context io;
  EngineAssembly assembly;
};

TEST_F(TemplateRuns, EveryTypeAndSettingIsInTheCatalogue) {
  const Registry registry = fullRegistry();
  for (const Macro& macro : everyMacro()) {
    for (const TriggerConfig& trigger : macro.triggers) {
      const TriggerDefinition* definition = registry.trigger(trigger.type);
      // Stops the whole test at an unknown type, since the next line reads the definition through
      // this pointer.
      ASSERT_NE(definition, nullptr) << macro.name << ": trigger type " << trigger.type;
      EXPECT_EQ(unknownSettings(trigger.params, definition->descriptor.params), std::vector<std::string>{})
          << macro.name << ": " << trigger.type;
    }
    for (const ConditionConfig& condition : macro.conditions) {
      const ConditionDefinition* definition = registry.condition(condition.type);
      ASSERT_NE(definition, nullptr) << macro.name << ": condition type " << condition.type;
      EXPECT_EQ(unknownSettings(condition.params, definition->descriptor.params), std::vector<std::string>{})
          << macro.name << ": " << condition.type;
    }
    expectKnownSteps(registry, macro.actions, macro.name);
  }
}

// Runs each macro by hand on one engine that holds them all. The registry's plugin actions throw
// if they are carried out, so the last step of claudeNeeds has to get through without its action
// being called.
TEST_F(TemplateRuns, EveryMacroGoesThroughADryRun) {
  const std::shared_ptr<Engine> engine = engineWith(fullRegistry());
  // Kept in a variable because the engine is given these macros and then asked for them by id; a
  // second everyMacro() would have other ids.
  const std::vector<Macro> macros = everyMacro();
  testing::runCoroutine(io, engine->setMacros(macros));
  for (const Macro& macro : macros) {
    RunOptions options(true, nullptr, {}, std::nullopt);
    options.bothBranches = true;
    options.readsNothing = true;
    const std::optional<RunRecord> record = testing::runCoroutine(io, engine->runManually(macro.id, {}, options));
    ASSERT_TRUE(record) << macro.name;
    EXPECT_EQ(record->status, RunStatus::success) << macro.name << ": " << record->error.value_or("");
    EXPECT_TRUE(record->isDryRun);
  }
}

// Takes its text by value so that the coroutine owns it: an awaitable starts only when awaited, by
// which time a caller's string could be gone.
asio::awaitable<Value::Dict> giveText(std::string text) { co_return Value::Dict{{"text", Value(std::move(text))}}; }

// Notes the "text" setting in a list shared with the test and gives no outputs. A step that keeps
// its text under another name has to be repacked first, as the notification's "body" is below.
asio::awaitable<Value::Dict> keepText(Params params, std::shared_ptr<std::vector<std::string>> kept) {
  kept->push_back(params.string("text"));
  co_return Value::Dict{};
}

// Its own ids given to the copy's macro, triggers and steps, in order.
void takeIDs(Macro& copy, const Macro& made) {
  // Covers the top level only, which is enough for Claude Needs Me with its one trigger and three
  // flat steps. Ids of conditions and nested steps are left alone. Each loop stops at the shorter
  // list, so lists of different length are not read past their end and show up in the comparison
  // afterwards.
  copy.id = made.id;
  for (std::size_t at = 0; at < copy.triggers.size() && at < made.triggers.size(); ++at) {
    copy.triggers[at].id = made.triggers[at].id;
  }
  for (std::size_t at = 0; at < copy.actions.size() && at < made.actions.size(); ++at) {
    copy.actions[at].id = made.actions[at].id;
  }
}

// scripts/check-desktop runs this copy on a desktop, where the template itself can't be picked.
TEST(TemplateChecks, TheDesktopChecksCopyOfClaudeNeedsMeIsWhatTheGalleryMakes) {
  std::ifstream file(std::string(BRINDLET_FIXTURES) + "/templates/claude-needs-me.json");
  std::stringstream bytes;
  bytes << file.rdbuf();
  Macro copy = Macro::fromJson(bytes.str());
  const auto& all = MacroTemplate::all();
  const auto claude = std::find_if(all.begin(), all.end(), [](const MacroTemplate& t) { return t.id == "claudeNeeds"; });
  ASSERT_NE(claude, all.end());
  const Macro made = claude->build();
  // Must come before the comparison: build() gives new ids each time, so the stored copy could
  // never equal the macro otherwise.
  takeIDs(copy, made);
  EXPECT_EQ(copy, made) << made.toJson();
}

// The templates whose settings are all filled in, from the empty payment minimum to the
// agent's own step, pass the check an agent runs on its drafts, safety review included.
TEST(TemplateChecks, FilledInTemplatesPassTheDraftCheck) {
  const Registry registry = fullRegistry();
  for (const MacroTemplate& item : MacroTemplate::all()) {
    // The other templates are covered by the next test, which excuses some problems; for these
    // four the report must be empty.
    if (item.id != "paid" && item.id != "salesLog" && item.id != "postSale" && item.id != "claudeNeeds") continue;
    const Authoring::Report report = Authoring::check(item.build().toJson(), registry, std::nullopt, {}, false);
    std::string problems;
    for (const Authoring::Problem& problem : report.problems) problems += problem.line() + "\n";
    EXPECT_EQ(problems, "") << item.id;
  }
}

// Every template passes the draft check as a macro of the person's own (steps that run code
// allowed), but for what it leaves to the person: settings to fill in, and settings kept for
// when another choice is made ("level" 50 beside "mode" "mute").
TEST(TemplateChecks, EveryTemplatePassesTheDraftCheckButForWhatItLeavesToThePerson) {
  const Registry registry = fullRegistry();
  for (const MacroTemplate& item : MacroTemplate::all()) {
    const Authoring::Report report = Authoring::check(item.build().toJson(), registry, std::nullopt, {}, true);
    std::string problems;
    for (const Authoring::Problem& problem : report.problems) {
      // The excused problems are known by the wording of their messages, one by its ending and one
      // by a phrase inside. If the check words them differently, they will be reported here as
      // failures.
      const bool leftToThePerson = problem.message.ends_with(" needs a value.") ||
                                   problem.message.find(" isn't used when ") != std::string::npos;
      if (!leftToThePerson) problems += problem.line() + "\n";
    }
    EXPECT_EQ(problems, "") << item.id;
  }
}

// Runs the plugin's focus step for real with openApp replaced by a recorder. As the plugin's own
// carrier throws, the run can succeed only if the step goes by way of openApp.
TEST_F(TemplateRuns, ClaudeNeedsMeBringsTheAgentsAppForwardAsOpenAppDoes) {
  const auto opened = std::make_shared<std::vector<std::string>>();
  Registry registry = SystemItems::withSystem(std::make_shared<const SystemServices>());
  ActionDefinition openApp = *registry.action("openApp");
  openApp.run = [opened](Params params, ActionContext) {
    // Joins both settings in one text, so the expected "org.gnome.Terminal forward" shows the
    // app's id and that activate was on; without it the text would be the id alone.
    params = Params(Value::Dict{{"text", Value(params.string("app") + (params.boolean("activate") ? " forward" : ""))}});
    return keepText(std::move(params), opened);
  };
  registry.add(openApp);
  SystemItems::addInstalledPlugin(registry, {builtInPlugin("claude-code"), PluginHost::Installed::Source::builtIn},
                                  neverCarried);
  const std::shared_ptr<Engine> engine = engineWith(registry);
  // Picked by its place in the gallery, the third. The name check on the next line catches a
  // changed order before anything is run.
  Macro macro = MacroTemplate::all()[2].build();
  ASSERT_EQ(macro.name, "Claude Needs Me");
  // This is not a dry run, so the sound and the notification that come first in the template are
  // removed.
  macro.actions.erase(macro.actions.begin(), macro.actions.end() - 1);  // only the step that brings it forward
  testing::runCoroutine(io, engine->setMacros({macro}));
  // The event carries only the field the remaining step reads, {{trigger.appBundleID}}. The engine
  // returns the runs it started, and the test waits for the single one it expects.
  std::vector<Engine::RunTask> runs = testing::runCoroutine(
      io, engine->handle(TriggerEvent("plugin:claude-code.needsYou", {{"appBundleID", Value("org.gnome.Terminal")}},
                                      std::chrono::system_clock::now())));
  ASSERT_EQ(runs.size(), 1u);
  const std::optional<RunRecord> record = testing::runCoroutine(io, runs.front().wait());
  ASSERT_TRUE(record);
  EXPECT_EQ(record->status, RunStatus::success) << record->error.value_or("");
  EXPECT_EQ(*opened, std::vector<std::string>{"org.gnome.Terminal forward"});
}

TEST_F(TemplateRuns, TheLinkCleanerDropsTrackingParametersAndKeepsTheRest) {
  struct Case {
    std::string copied;
    std::string cleaned;
  };
  // The script first drops tracking parameters after an &, then one after the ?, then a ? left
  // with nothing behind it. So ?utm_source=x&gclid=2 becomes ?utm_source=x, then ?, then nothing,
  // and ?utm_campaign=x#top ends as #top. Names that only resemble the listed ones stay: utm has
  // no underscore after it, and xfbclid doesn't start with fbclid.
  const std::vector<Case> cases{
      {"https://a.com/p?utm_source=x&id=5", "https://a.com/p?id=5"},
      {"https://a.com/p?id=5&utm_source=x", "https://a.com/p?id=5"},
      {"https://a.com/p?a=1&fbclid=x&b=2", "https://a.com/p?a=1&b=2"},
      {"https://a.com/p?utm_source=x&utm_medium=y&gclid=z&id=5", "https://a.com/p?id=5"},
      {"https://a.com/p?a=1&utm_source=x&utm_medium=y&b=2", "https://a.com/p?a=1&b=2"},
      {"https://a.com/p?id=5&mc_eid=1&igshid=2", "https://a.com/p?id=5"},
      {"https://a.com/p?utm_source=x&gclid=2", "https://a.com/p"},
      {"https://a.com/p?utm_source=x&id=5#top", "https://a.com/p?id=5#top"},
      {"https://a.com/p?id=5&utm_term=a_b#part-2", "https://a.com/p?id=5#part-2"},
      {"https://a.com/p?utm_campaign=x#top", "https://a.com/p#top"},
      {"https://a.com/p?utm=1&xfbclid=2&id=5", "https://a.com/p?utm=1&xfbclid=2&id=5"},
      {"https://a.com/p#utm", "https://a.com/p#utm"},
      {"https://a.com/p", "https://a.com/p"},
  };
  const Registry full = fullRegistry();
  // Both lists are shared by all the cases and never cleared, so the last entry belongs to the
  // current one.
  const auto copied = std::make_shared<std::vector<std::string>>();
  const auto shown = std::make_shared<std::vector<std::string>>();
  Registry registry = full;
  for (const Case& c : cases) {
    // Taken from the untouched catalogue each time, so only run differs from the real definition.
    // The shell step isn't replaced, which is what puts the script itself to the test.
    ActionDefinition clipboard = *full.action("getClipboard");
    clipboard.run = [text = c.copied](Params, ActionContext) { return giveText(text); };
    ActionDefinition setClipboard = *full.action("setClipboard");
    setClipboard.run = [copied](Params params, ActionContext) { return keepText(std::move(params), copied); };
    ActionDefinition notification = *full.action("notification");
    notification.run = [shown](Params params, ActionContext) {
      params = Params(Value::Dict{{"text", Value(params.string("body"))}});
      return keepText(std::move(params), shown);
    };
    registry.add(clipboard);
    registry.add(setClipboard);
    registry.add(notification);
    const std::shared_ptr<Engine> engine = engineWith(registry);
    const Macro macro = MacroTemplate::all()[29].build();
    ASSERT_EQ(macro.name, "Clean Copied Link");
    testing::runCoroutine(io, engine->setMacros({macro}));
    const std::optional<RunRecord> record = testing::runCoroutine(io, engine->runManually(macro.id, {}, RunOptions()));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->status, RunStatus::success) << c.copied << ": " << record->error.value_or("");
    ASSERT_FALSE(copied->empty());
    // The whole text is compared, so a line break left at the end of the script's output would
    // fail too.
    EXPECT_EQ(copied->back(), c.cleaned) << c.copied;
    EXPECT_EQ(shown->back(), c.cleaned) << c.copied;
  }
  // One entry for each case means that each run set the clipboard exactly once.
  EXPECT_EQ(copied->size(), cases.size());
}

}  // namespace
}  // namespace brindlet
