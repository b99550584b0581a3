#pragma once
// What the plugins page and its cards say: a plugin's contents and use, where it came from, its
// app's running state, the references of its triggers and actions, and the removal question.
#include <optional>
#include <string>
#include <vector>

#include "agents/agent_installer.h"
#include "plugin_host/plugin_host.h"

namespace brindlet::PluginTexts {

using Source = PluginHost::Installed::Source;

// "2 triggers · 1 action", "3 actions", or nothing.
std::string contents(const PluginManifest& manifest);
// The contents and "Used by 4 macros", joined by " · ".
std::string summary(const PluginManifest& manifest, std::size_t macrosUsing);

std::string origin(Source source);
// Whether the card offers Remove, and the note beside it.
bool removable(Source source);
std::string removalNote(Source source);

// The running state for every source but built-in: "Running", "Not running", or, for a plugin
// naming no app, "Runs commands" / "No app to check".
std::string runningState(const PluginManifest& manifest, std::optional<bool> running);

// "{{trigger.speed}}" for an event's output, "{{….result}}" for an action's.
std::vector<std::string> eventReferences(const PluginManifest::Event& event);
std::vector<std::string> actionReferences(const PluginManifest::Action& action);

std::string removalTitle(const PluginManifest& manifest);
std::string removalMessage(std::size_t macrosUsing);

// The built-in plugins of the coding agents carry their setup row.
std::optional<AgentInstaller::Agent> agentOf(const PluginHost::Installed& plugin);

}  // namespace brindlet::PluginTexts
