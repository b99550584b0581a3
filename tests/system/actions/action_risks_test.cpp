// What every action of the catalogue states about itself, and what the review of a macro, the
// agents' safety review and the permissions make of the system actions' statements.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "actions/installed_plugins.h"
#include "actions/system_items.h"
#include "engine/model/macro_builders.h"
#include "system/actions/shipped_catalogue.h"
#include "exchange/agent_safety.h"
#include "exchange/macro_exchange.h"
#include "plugins/plugin_catalogue.h"
#include "text/text.h"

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

// The whole catalogue: the one the program ships and a plugin installed from elsewhere.
Registry wholeCatalogue() {
  Registry registry = testing::shippedCatalogue();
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

// The settings the agents' safety review reads as naming a place, as "type.key": a value made
// of references there could reach a protected place ("{{folder}}h/id_ed25519" reaches ~/.ssh),
// elsewhere it is only text.
std::vector<std::string> settingsNamingAPlace(const Registry& registry) {
  std::vector<std::string> found;
  for (const ActionDefinition& action : registry.actions()) {
    for (const ParamSpec& setting : action.descriptor.params) {
      const Macro macro = macroOf({makeStep(action.descriptor.type, "S", {{setting.key, "{{input.a}}h/id_ed25519"}})});
      if (!AgentSafety::refusals(macro, registry, true).empty()) found.push_back(action.descriptor.type + "." + setting.key);
    }
  }
  return found;
}

// The actions the safety review takes to send data: beside a read, each is pointed out.
std::vector<std::string> sendersOf(const Registry& registry) {
  std::vector<std::string> found;
  for (const ActionDefinition& action : registry.actions()) {
    const Macro macro = macroOf({makeStep("getClipboard", "Clip"), makeStep(action.descriptor.type, "S")});
    for (const AgentSafety::Concern& concern : AgentSafety::concerns(macro, registry, true)) {
      if (concern.stepName == "S" && concern.message.starts_with("It contacts ")) found.push_back(action.descriptor.type);
    }
  }
  return found;
}

TEST(ActionRisks, WhatTheSafetyReviewTakesToSendDataOrNameAPlace) {
  const Registry catalogue = wholeCatalogue();
  // Every file setting, and the one text setting that holds a link to open.
  std::vector<std::string> expected = {"openURL.url"};
  for (const ActionDefinition& action : catalogue.actions()) {
    for (const ParamSpec& setting : action.descriptor.params) {
      if (setting.kind.kindCase() == ParamKind::Case::file) expected.push_back(action.descriptor.type + "." + setting.key);
    }
  }
  std::vector<std::string> places = settingsNamingAPlace(catalogue);
  std::sort(expected.begin(), expected.end());
  std::sort(places.begin(), places.end());
  EXPECT_GT(places.size(), 10u);
  EXPECT_EQ(places, expected);
  EXPECT_EQ(sendersOf(catalogue), std::vector<std::string>{"http"});
}

// Whether a text setting's key or label holds one of the words, capitals aside.
bool speaksOf(const ParamSpec& setting, std::initializer_list<std::string_view> words) {
  const ParamKind::Case kind = setting.kind.kindCase();
  if (kind != ParamKind::Case::text && kind != ParamKind::Case::multiline) return false;
  const std::string said = text::lowercased(setting.key + " " + setting.label);
  return std::any_of(words.begin(), words.end(), [&](std::string_view word) { return said.find(word) != std::string::npos; });
}

// What the actions leave unstated where their settings suggest it: whether they send data out
// (a setting for a web address), which text settings name a place (one for a web address or a
// path); and the settings stated as naming a place that are no text setting of theirs.
std::vector<std::string> unstatedReach(const Registry& registry) {
  std::vector<std::string> found;
  for (const ActionDefinition& action : registry.actions()) {
    const ActionDescriptor& descriptor = action.descriptor;
    const auto any = [&](std::initializer_list<std::string_view> words) {
      return std::any_of(descriptor.params.begin(), descriptor.params.end(),
                         [&](const ParamSpec& setting) { return speaksOf(setting, words); });
    };
    const bool address = any({"url", "link", "address", "server", "host", "email"});
    const bool path = any({"path", "folder", "file", "directory"});
    if (address && !descriptor.risk.sendsData) found.push_back(descriptor.type + ": sends data out");
    if ((address || path) && !descriptor.risk.placeSettings) found.push_back(descriptor.type + ": names a place");
    for (const std::string& key : descriptor.risk.placeSettings.value_or(std::vector<std::string>())) {
      const auto setting = std::find_if(descriptor.params.begin(), descriptor.params.end(),
                                     [&](const ParamSpec& setting) { return setting.key == key; });
      if (setting == descriptor.params.end() || !speaksOf(*setting, {""})) found.push_back(descriptor.type + ": " + key);
    }
  }
  return found;
}

TEST(ActionRisks, ActionsWithAddressOrPathSettingsStateWhatTheySendAndWhatNamesAPlace) {
  const Registry catalogue = wholeCatalogue();
  EXPECT_EQ(unstatedReach(catalogue), std::vector<std::string>{});

  Registry planted = catalogue;
  const ParamSpec url{.key = "url", .label = "URL", .kind = ParamKind::text()};
  const ParamSpec target{.key = "target", .label = "Into folder", .kind = ParamKind::text()};
  planted.add(ActionDefinition{.descriptor = {.type = "ping", .params = {url}, .risk = ActionRisk::none()}});
  planted.add(ActionDefinition{.descriptor = {.type = "save", .params = {target}, .risk = ActionRisk::none()}});
  planted.add(ActionDefinition{
      .descriptor = {.type = "fetch",
                     .params = {url},
                     .risk = {.review = RiskStatement::none(),
                              .sendsData = true,
                              .placeSettings = std::vector<std::string>{"link"}}}});
  EXPECT_EQ(unstatedReach(planted), (std::vector<std::string>{"ping: sends data out", "ping: names a place",
                                                              "save: names a place", "fetch: link"}));
}

// The actions with a setting for a script, or for a command or a program to run, whose review
// row for a step with that setting filled in doesn't say it runs code: the agents' safety review
// would let them through as it lets through what changes something.
std::vector<std::string> unstatedCode(const Registry& registry) {
  std::vector<std::string> found;
  for (const ActionDefinition& action : registry.actions()) {
    for (const ParamSpec& setting : action.descriptor.params) {
      if (setting.kind.kindCase() != ParamKind::Case::code && !speaksOf(setting, {"script", "command", "program"})) {
        continue;
      }
      const Step step = makeStep(action.descriptor.type, "S", {{setting.key, "x"}});
      const std::optional<RiskRow> row = action.descriptor.risk.review.rowFor(step);
      if (!row || row->level != RiskLevel::code) found.push_back(action.descriptor.type + "." + setting.key);
    }
  }
  return found;
}

TEST(ActionRisks, ActionsThatRunAScriptOrAProgramStateThatTheyRunCode) {
  const Registry catalogue = wholeCatalogue();
  EXPECT_EQ(unstatedCode(catalogue), std::vector<std::string>{});

  Registry planted = catalogue;
  const ParamSpec script{.key = "source", .label = "Source", .kind = ParamKind::code()};
  const ParamSpec program{.key = "tool", .label = "Program to run", .kind = ParamKind::text()};
  const RiskStatement changes = RiskStatement::row("Changes something", "", RiskLevel::changes);
  planted.add(ActionDefinition{.descriptor = {.type = "lua", .params = {script}, .risk = {.review = changes}}});
  planted.add(ActionDefinition{.descriptor = {.type = "launch", .params = {program}, .risk = ActionRisk::none()}});
  planted.add(ActionDefinition{
      .descriptor = {.type = "python",
                     .params = {script},
                     .risk = {.review = RiskStatement::row("Runs Python", "source", RiskLevel::code)}}});
  EXPECT_EQ(unstatedCode(planted), (std::vector<std::string>{"lua.source", "launch.tool"}));

  // What states it is refused for agents unless the person allows code, as a shell script is.
  const Macro python = macroOf({makeStep("python", "Py", {{"source", "print(1)"}})});
  EXPECT_EQ(AgentSafety::refusals(python, planted, false).size(), 1u);
  EXPECT_TRUE(AgentSafety::refusals(python, planted, true).empty());
}

}  // namespace
}  // namespace brindlet
