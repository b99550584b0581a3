/*
 * Words the plugins page: what a plugin offers, where it came from, whether it runs and what
 * removing it means. The lines are built from small parts, with `dotSeparated` leaving out the
 * empty ones, so callers pass an empty string for anything that doesn't apply. `agentOf` links a
 * built-in plugin to its coding agent.
 */
#include "core/settings/plugin_texts.h"

#include <algorithm>

namespace brindlet::PluginTexts {

namespace {

// Adds a plain "s" for every count but 1, zero included, so it suits only words with a regular
// plural.
std::string counted(std::size_t n, std::string_view word) {
  return std::to_string(n) + " " + std::string(word) + (n == 1 ? "" : "s");
}

std::string dotSeparated(const std::vector<std::string>& parts) {
  std::string text;
  for (const std::string& part : parts) {
    if (part.empty()) continue;
    text += (text.empty() ? "" : " \u00b7 ") + part;
  }
  return text;
}

}  // namespace

std::string contents(const PluginManifest& manifest) {
  return dotSeparated({manifest.events.empty() ? "" : counted(manifest.events.size(), "trigger"),
                       manifest.actions.empty() ? "" : counted(manifest.actions.size(), "action")});
}

std::string summary(const PluginManifest& manifest, std::size_t macrosUsing) {
  return dotSeparated({contents(manifest), macrosUsing == 0 ? "" : "Used by " + counted(macrosUsing, "macro")});
}

std::string origin(Source source) {
  switch (source) {
    case Source::builtIn: return "Built in";
    case Source::bundle: return "Comes with the app";
    case Source::announced: return "Provided by the running app";
    case Source::file: return "Installed from a file";
  }
  return {};
}

bool removable(Source source) { return source == Source::announced || source == Source::file; }

std::string removalNote(Source source) {
  if (source == Source::announced) return "Removed, it comes back the next time its app starts.";
  if (source == Source::file) return "Removing it deletes its file from the Plugins folder.";
  return {};
}

std::string runningState(const PluginManifest& manifest, std::optional<bool> running) {
  // An empty `running` means there is no answer about an app, which differs from false; only then
  // do the actions decide the words.
  if (running) return *running ? "Running" : "Not running";
  const bool runsCode = std::any_of(manifest.actions.begin(), manifest.actions.end(),
                                    [](const PluginManifest::Action& action) { return action.runsCode(); });
  return runsCode ? "Runs commands" : "No app to check";
}

std::vector<std::string> eventReferences(const PluginManifest::Event& event) {
  std::vector<std::string> references;
  for (const auto& output : event.outputs) references.push_back("{{trigger." + output.key + "}}");
  return references;
}

std::vector<std::string> actionReferences(const PluginManifest::Action& action) {
  std::vector<std::string> references;
  for (const auto& output : action.outputs) references.push_back("{{\u2026." + output.key + "}}");
  return references;
}

std::string removalTitle(const PluginManifest& manifest) { return "Remove \u201c" + manifest.name + "\u201d?"; }

std::string removalMessage(std::size_t macrosUsing) {
  std::string text;
  if (macrosUsing > 0) {
    // The noun and verb change together: "1 macro uses", "3 macros use".
    text = std::to_string(macrosUsing) + " macro" + (macrosUsing == 1 ? " uses" : "s use") +
           " it and will stop working until it's back. ";
  }
  return text + "If its app is running it will reappear the next time the app starts.";
}

std::optional<AgentInstaller::Agent> agentOf(const PluginHost::Installed& plugin) {
  // The source is tested before the id, so a plugin from a file or a running app isn't taken for
  // an agent even if it carries the same id.
  if (plugin.source != Source::builtIn) return std::nullopt;
  for (const auto agent : {AgentInstaller::Agent::claude, AgentInstaller::Agent::codex}) {
    if (plugin.id() == AgentInstaller::id(agent)) return agent;
  }
  return std::nullopt;
}

}  // namespace brindlet::PluginTexts
