// The rows of what a macro does that the person should look at.
#include <gtest/gtest.h>

#include <algorithm>

#include "catalogue/registry.h"
#include "engine/exchange/exchange_fixtures.h"
#include "exchange/macro_exchange.h"
#include "logic/step_list.h"
#include "plugins/plugin_catalogue.h"
#include "builtins/standard_registry.h"

namespace brindlet {
namespace {

using Level = MacroExchange::Risk::Level;
using MacroExchange::Risk;
using testing::macroOf;
using testing::makeStep;

// The rows as the person reads them; each row's step id is checked to be its step's, then left out.
std::vector<Risk> risksOf(std::vector<Step> steps, const Registry& registry = Builtins::standardRegistry()) {
  // The steps are copied into the macro here, ids included, so the local list can still be
  // searched for the step behind each row.
  std::vector<Risk> rows = MacroExchange::risks(macroOf(steps), registry);
  // Rows also come from steps inside branches, so the list is flattened first; otherwise a nested
  // step would not be found by its id.
  steps = StepList::flattened(steps);
  for (Risk& row : rows) {
    const auto step = std::find_if(steps.begin(), steps.end(), [&](const Step& s) { return s.id == row.stepID; });
    // The end check has to come first, as it keeps the name from being read through an end
    // iterator. An unknown id is recorded as a failure and the loop goes on.
    EXPECT_TRUE(step != steps.end() && step->name == row.stepName) << row.stepName;
    // The expected rows in the tests name no step id, so it is cleared to let whole rows be
    // compared.
    row.stepID = {};
  }
  return rows;
}

TEST(MacroRisks, EachStepTypeGetsItsRow) {
  struct Case {
    Step step;
    Risk row;
  };
  // Details are built from whatever the step holds. Numbers are written as text (3 gives "3"), and
  // absent settings leave gaps, as in "POST " with no address or a bare arrow with neither path.
  // An empty language reads as AppleScript. The operation is matched exactly, so "Copy" with a
  // capital counts as a move. A type the registry doesn't know still gets a row, at the level of
  // changes, with a plugin's type shown without its "plugin:" prefix.
  const std::vector<Case> cases = {
      {makeStep("shell", "a", {{"script", "ls"}}), {"a", "Runs a shell script", "ls", Level::code}},
      {makeStep("appleScript", "b", {{"language", "JavaScript"}, {"script", "x"}}),
       {"b", "Runs JavaScript", "x", Level::code}},
      {makeStep("appleScript", "b", {{"language", ""}}), {"b", "Runs AppleScript", "", Level::code}},
      {makeStep("shortcut", "c", {{"name", "Resize"}}),
       {"c", "Runs one of your Shortcuts", "Resize", Level::code}},
      {makeStep("writeFile", "d", {{"path", 3}}), {"d", "Writes to a file", "3", Level::changes}},
      {makeStep("writeFile", "d", {{"path", 2.5}}), {"d", "Writes to a file", "2.5", Level::changes}},
      {makeStep("moveFile", "e", {{"operation", "copy"}, {"from", "~/a.txt"}, {"to", "~/Desktop"}}),
       {"e", "Copies a file", "~/a.txt \u2192 ~/Desktop", Level::changes}},
      {makeStep("moveFile", "e", {{"operation", "Copy"}}),
       {"e", "Moves a file", " \u2192 ", Level::changes}},
      {makeStep("http", "h", {{"method", "POST"}}), {"h", "Contacts a web address", "POST ", Level::reaches}},
      {makeStep("plugin:acme.send", "k"),
       {"k", "Needs a plugin this computer doesn't have", "acme.send", Level::changes}},
      {makeStep("teleport", "l"), {"l", "Uses something this version doesn't have", "teleport", Level::changes}},
      {makeStep("openApp", "m"), {"m", "Uses something this version doesn't have", "openApp", Level::changes}},
      {makeStep("notification", "n", {{"onClick", "macro"}}),
       {"n", "Uses something this version doesn't have", "notification", Level::changes}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(risksOf({c.step}), std::vector<Risk>{c.row}) << c.step.type << " " << c.step.name;
  }
}

TEST(MacroRisks, KnownStepsOutsideTheTableGetNoRow) {
  EXPECT_TRUE(risksOf({makeStep("if", "a"), makeStep("wait", "b"), makeStep("setVariable", "c")}).empty());

  // This registry starts empty and holds only the plugin's action and a bare notification. The
  // same two steps get "doesn't have" rows from the standard registry. Here the plugin step is
  // described by its name, "Send to Acme", and the notification, known and stating no risk, gets
  // no row.
  Registry withPlugin;
  PluginManifest acme;
  acme.id = "acme";
  acme.actions = {{.key = "send", .name = "Send to Acme"}};
  addPlugin(withPlugin, acme, nullptr);
  ActionDefinition notification;
  notification.descriptor.type = "notification";
  withPlugin.add(notification);
  EXPECT_EQ(risksOf({makeStep("plugin:acme.send", "k"), makeStep("notification", "n")}, withPlugin),
            (std::vector<Risk>{
                {"k", "Asks another app's plugin to do something", "Send to Acme", Level::changes}}));
}

TEST(MacroRisks, RowsAreOrderedByLevelThenByStepDepthFirst) {
  // A switched-off step is still listed, since it could be switched on later.
  Step off = makeStep("shell", "Off", {{"script", "b"}});
  off.isEnabled = false;
  const std::vector<Risk> rows = risksOf({
      makeStep("http", "Fetch", {{"method", "GET"}, {"url", "https://a"}}),
      makeStep("writeFile", "W1", {{"path", "/a"}}),
      makeStep("typeText", "Type", {{"text", "hi"}}),
      makeStep("if", "If", {}, {makeStep("writeFile", "W2", {{"path", "/b"}})},
           {makeStep("shell", "Inner", {{"script", "a"}}), off}),
  });
  std::vector<std::string> order;
  for (const Risk& row : rows) order.push_back(row.stepName);
  // Code comes first, then changes, then reaches, so Fetch drops from first to last. Within a
  // level the depth-first order holds: Inner before Off, and W1, Type, W2 even though W2 sits
  // inside a branch.
  EXPECT_EQ(order, (std::vector<std::string>{"Inner", "Off", "W1", "Type", "W2", "Fetch"}));
  EXPECT_TRUE(MacroExchange::risks(Macro{}, Builtins::standardRegistry()).empty());
  // The two rows differ in detail and level and still share an id, so neither is part of it.
  EXPECT_EQ((Risk{"a", "b", "", Level::code}).id(), (Risk{"a", "b", "x", Level::reaches}).id());
}

TEST(MacroRisks, StepsOfOneNameEachGetTheirOwnRow) {
  const Step shown = makeStep("shell", "run", {{"script", "echo shown"}});
  const Step hidden = makeStep("shell", "run", {{"script", "echo hidden"}});
  // This calls risks directly because risksOf clears the step ids checked below. Both steps are
  // called "run"; merging rows by name would leave the second script out of what the person sees.
  const std::vector<Risk> rows = MacroExchange::risks(macroOf({shown, hidden}), Builtins::standardRegistry());
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].stepID, shown.id);
  EXPECT_EQ(rows[0].detail, "echo shown");
  EXPECT_EQ(rows[1].stepID, hidden.id);
  EXPECT_EQ(rows[1].detail, "echo hidden");
}

}  // namespace
}  // namespace brindlet
