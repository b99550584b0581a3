// What the plugins page says of a plugin: its contents and use, its origin and running state,
// its references, and the removal question.
#include "core/settings/plugin_texts.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/linux_wording.h"

namespace brindlet {
namespace {

using Source = PluginHost::Installed::Source;

// Each output's key doubles as its label, so a test names only the keys it will look for.
PluginManifest::Event event(std::string key, std::vector<std::string> outputs = {}) {
  PluginManifest::Event made;
  made.key = std::move(key);
  for (std::string& output : outputs) made.outputs.push_back({.key = output, .label = output});
  return made;
}

PluginManifest::Action action(std::string key, std::vector<std::string> outputs = {}) {
  PluginManifest::Action made;
  made.key = std::move(key);
  for (std::string& output : outputs) made.outputs.push_back({.key = output, .label = output});
  return made;
}

// Only the counts matter: manifestWith(2, 1) has events "e0" and "e1" and action "a0", none with
// outputs, a link or a command.
PluginManifest manifestWith(int events, int actions) {
  PluginManifest manifest;
  manifest.id = "example";
  manifest.name = "Example";
  for (int i = 0; i < events; ++i) manifest.events.push_back(event("e" + std::to_string(i)));
  for (int i = 0; i < actions; ++i) manifest.actions.push_back(action("a" + std::to_string(i)));
  return manifest;
}

TEST(PluginTexts, ContentsAndUse) {
  const struct {
    int events, actions;
    std::size_t used;
    const char* summary;
  } cases[] = {
      {2, 1, 0, "2 triggers \u00b7 1 action"}, {0, 3, 0, "3 actions"}, {0, 0, 0, ""},
      {1, 0, 1, "1 trigger \u00b7 Used by 1 macro"}, {0, 2, 4, "2 actions \u00b7 Used by 4 macros"},
      {0, 0, 2, "Used by 2 macros"},
  };
  for (const auto& c : cases) EXPECT_EQ(PluginTexts::summary(manifestWith(c.events, c.actions), c.used), c.summary);
}

TEST(PluginTexts, OriginRunningStateAndRemoval) {
  EXPECT_EQ(PluginTexts::origin(Source::bundle), "Comes with the app");
  EXPECT_FALSE(PluginTexts::removable(Source::bundle));
  EXPECT_FALSE(PluginTexts::removable(Source::builtIn));
  EXPECT_TRUE(PluginTexts::removable(Source::announced));
  EXPECT_EQ(PluginTexts::removalNote(Source::file), "Removing it deletes its file from the Plugins folder.");

  PluginManifest opens = manifestWith(0, 1);
  opens.actions[0].open = "https://example.com";
  EXPECT_EQ(PluginTexts::runningState(opens, std::nullopt), "No app to check");
  // The copy keeps the link action, so a single command among the actions is enough to turn "No
  // app to check" into "Runs commands". Once the state is known, as in the two checks after it,
  // that state is what is shown.
  PluginManifest runs = opens;
  runs.actions.push_back(action("run"));
  runs.actions.back().command = std::vector<std::string>{"/bin/true"};
  EXPECT_EQ(PluginTexts::runningState(runs, std::nullopt), "Runs commands");
  EXPECT_EQ(PluginTexts::runningState(runs, true), "Running");
  EXPECT_EQ(PluginTexts::runningState(runs, false), "Not running");

  // The title quotes the manifest's name, "Example", and not its id, "example".
  EXPECT_EQ(PluginTexts::removalTitle(opens), "Remove \u201cExample\u201d?");
  EXPECT_EQ(PluginTexts::removalMessage(0), "If its app is running it will reappear the next time the app starts.");
  // Only the openings are compared, so each length must match its literal: 14 characters for "1
  // macro uses i", 15 for "3 macros use it".
  EXPECT_EQ(PluginTexts::removalMessage(1).substr(0, 14), "1 macro uses i");
  EXPECT_EQ(PluginTexts::removalMessage(3).substr(0, 15), "3 macros use it");

  // References come one for each output, in order, and don't contain the event's own key, "fast".
  // For an action, an ellipsis stands where an event has "trigger".
  EXPECT_EQ(PluginTexts::eventReferences(event("fast", {"speed", "server"})),
            (std::vector<std::string>{"{{trigger.speed}}", "{{trigger.server}}"}));
  EXPECT_EQ(PluginTexts::actionReferences(action("go", {"result"})), (std::vector<std::string>{"{{\u2026.result}}"}));

  // The id alone doesn't make a plugin an agent's: the same "codex" manifest counts when built in
  // and not when it comes from a file.
  PluginManifest codex = manifestWith(1, 0);
  codex.id = "codex";
  EXPECT_EQ(PluginTexts::agentOf({codex, Source::builtIn}), AgentInstaller::Agent::codex);
  EXPECT_EQ(PluginTexts::agentOf({codex, Source::file}), std::nullopt);
}

TEST(PluginTexts, TheGuideTheFooterNamesIsInTheProject) {
  const std::string_view guide = LinuxWording::pluginGuide;
  const std::size_t end = guide.find(".md ");
  ASSERT_NE(end, std::string_view::npos) << guide;
  // Steps back from the dot to the space before the file's name. With no space there, rfind gives
  // npos and adding 1 wraps to 0, the start of the text.
  const std::size_t start = guide.rfind(' ', end) + 1;
  const std::filesystem::path project = std::filesystem::path(BRINDLET_FIXTURES).parent_path().parent_path();
  // The 3 takes in ".md": in "See guide.md for", start is 4 and end is 9, so 8 characters,
  // "guide.md", are cut out.
  EXPECT_TRUE(std::filesystem::is_regular_file(project / guide.substr(start, end + 3 - start))) << guide;
}

}  // namespace
}  // namespace brindlet
