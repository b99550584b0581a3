// What every action of the catalogue states about itself, and what the review of a macro, the
// agents' safety review and the permissions make of the system actions' statements.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "actions/installed_plugins.h"
#include "actions/system_items.h"
#include "engine/model/macro_builders.h"
#include "exchange/agent_safety.h"
#include "exchange/macro_exchange.h"
#include "plugins/plugin_catalogue.h"

namespace brindlet {
namespace {

using Level = MacroExchange::Risk::Level;
using MacroExchange::Risk;
using testing::makeStep;

Macro macroOf(std::vector<Step> steps) {
  Macro macro;
  macro.actions = std::move(steps);
  return macro;
}

// The program's own plugins, as they are shipped.
std::vector<PluginManifest> shippedPlugins() {
  std::vector<PluginManifest> manifests;
  const auto folder = std::filesystem::path(BRINDLET_FIXTURES).parent_path().parent_path() / "app" / "builtin-plugins";
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::ifstream file(entry.path());
    manifests.push_back(PluginManifest::load(std::string(std::istreambuf_iterator<char>(file), {})));
  }
  return manifests;
}

// The whole catalogue: the built-in and system actions, the program's own plugins and one
// installed from elsewhere.
Registry wholeCatalogue() {
  Registry registry = SystemItems::withSystem(std::make_shared<const SystemServices>());
  for (PluginManifest& manifest : shippedPlugins()) {
    SystemItems::addInstalledPlugin(registry, {std::move(manifest), PluginHost::Installed::Source::builtIn}, nullptr);
  }
  PluginManifest acme;
  acme.id = "acme";
  acme.name = "Acme";
  acme.actions = {{.key = "send", .name = "Send to Acme"}};
  SystemItems::addInstalledPlugin(registry, {acme, PluginHost::Installed::Source::file}, nullptr);
  return registry;
}

// The types of the actions that leave their risk unstated.
std::vector<std::string> unstated(const Registry& registry) {
  std::vector<std::string> types;
  for (const ActionDefinition& action : registry.actions()) {
    if (!action.descriptor.risk.review.isStated()) types.push_back(action.descriptor.type);
  }
  return types;
}

TEST(ActionRisks, EveryActionOfTheCatalogueStatesItsRiskNoneIncluded) {
  const Registry catalogue = wholeCatalogue();
  ASSERT_GT(catalogue.actions().size(), 50u);
  ASSERT_NE(catalogue.action("plugin:acme.send"), nullptr);
  EXPECT_EQ(unstated(catalogue), std::vector<std::string>{});

  Registry planted = catalogue;
  planted.add(ActionDefinition{.descriptor = {.type = "teleport", .name = "Teleport"}});
  planted.add(ActionDefinition{.descriptor = {.type = "nap", .name = "Nap", .risk = ActionRisk::none()}});
  EXPECT_EQ(unstated(planted), std::vector<std::string>{"teleport"}) << "none is a statement; nothing is not";
}

// Each row with the step id left out.
std::vector<Risk> risksOf(const Step& step, const Registry& registry) {
  std::vector<Risk> rows = MacroExchange::risks(macroOf({step}), registry);
  for (Risk& row : rows) row.stepID = {};
  return rows;
}

TEST(ActionRisks, TheSystemActionsRowsInTheReview) {
  const Registry catalogue = wholeCatalogue();
  struct Case {
    Step step;
    std::vector<Risk> rows;
  };
  const std::vector<Case> cases = {
      {makeStep("convertImage", "f", {{"destination", "replace"}, {"file", "p.png"}}),
       {{"f", "Replaces a picture with a converted copy, putting the original in the Bin", "p.png", Level::changes}}},
      {makeStep("convertImage", "f", {}), {{"f", "Makes a converted copy of a picture", "", Level::changes}}},
      {makeStep("setClipboard", "g", {{"text", "x"}}), {{"g", "Replaces what's on the clipboard", "", Level::changes}}},
      {makeStep("notification", "i", {{"onClick", "link"}, {"openLink", "https://x.org"}}),
       {{"i", "Opens a link when its notification is clicked", "https://x.org", Level::reaches}}},
      {makeStep("notification", "n", {{"onClick", "macro"}}), {}},
      {makeStep("readWindow", "j"), {{"j", "Reads the text of a window", "", Level::reaches}}},
      {makeStep("typeText", "t", {{"text", "hi"}}), {{"t", "Types into whatever is in front", "hi", Level::changes}}},
      {makeStep("quitApp", "q", {{"app", "gedit"}}), {{"q", "Quits an app", "gedit", Level::changes}}},
      {makeStep("composePost", "p", {{"text", "Sold out"}}),
       {{"p", "Opens a post, written and ready to send", "Sold out", Level::reaches}}},
      {makeStep("openApp", "m"), {}},
      {makeStep("plugin:acme.send", "k"), {{"k", "Asks another app's plugin to do something", "Send to Acme", Level::changes}}},
  };
  for (const Case& c : cases) EXPECT_EQ(risksOf(c.step, catalogue), c.rows) << c.step.type << " " << c.step.name;
}

TEST(ActionRisks, WhatTheSystemActionsReadAndType) {
  const Registry catalogue = wholeCatalogue();
  std::vector<std::string> readers;
  std::vector<std::string> typists;
  for (const ActionDefinition& action : catalogue.actions()) {
    if (action.descriptor.risk.readsPersonalData) readers.push_back(action.descriptor.type);
    if (action.descriptor.risk.types) typists.push_back(action.descriptor.type);
  }
  EXPECT_EQ(readers, (std::vector<std::string>{"listFolder", "readFile", "getClipboard", "readWindow"}));
  EXPECT_EQ(typists, (std::vector<std::string>{"pressKeys", "typeText"}));

  // The safety review reads them: a clipboard read beside a web request is pointed out, and
  // typing into a terminal the macro opens is refused.
  const Macro sending = macroOf({makeStep("getClipboard", "Clip"), makeStep("http", "Send", {{"url", "https://a"}})});
  EXPECT_EQ(AgentSafety::concerns(sending, catalogue, false).size(), 1u);
  const Macro typing = macroOf({makeStep("openApp", "Open", {{"app", "kitty"}}), makeStep("typeText", "Type")});
  EXPECT_EQ(AgentSafety::refusals(typing, catalogue, false).size(), 1u);
}

}  // namespace
}  // namespace brindlet
