// A plugin's manifest as catalogue items.
#include "plugins/plugin_catalogue.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <asio/io_context.hpp>
#include <string>
#include <vector>

#include "base/brindlet_error.h"
#include "support/run_coroutine.h"
#include "root/composition.h"

namespace brindlet {
namespace {

using ::testing::ElementsAre;

// Checks how a plugin manifest turns into triggers and actions in a Registry, and what happens
// when those actions run. addPlugin receives the registry, the manifest and a transport. An action
// with a command runs it locally, and one without goes to the transport, which here records each
// call as a Carried and returns a fixed output. Since adding a plugin again replaces its items, a
// test can register a changed manifest and look the action up anew.
struct Carried {
  std::string action;
  Value::Dict params;
};

// A transport that notes what it was handed and answers with one output.
PluginTransport recording(std::shared_ptr<std::vector<Carried>> carried) {
  // The vector is shared, so the test can read it after handing the transport over. The lambda is
  // a coroutine and reads its capture through the closure, so the closure has to live until the
  // call has finished.
  return [carried](PluginManifest, PluginManifest::Action action, Value::Dict params,
                   CancellationToken) -> asio::awaitable<Value::Dict> {
    carried->push_back({action.key, params});
    co_return Value::Dict{{"done", Value(true)}};
  };
}

// The gaps are what the tests rely on: "finished" has no icon and an empty list of values,
// "failed" has no name, and only "echo" has a command. The id mixes upper case with a hyphen to
// show where it is kept and where it is changed.
const PluginManifest backup = PluginManifest::load(R"({
  "id": "My-Tools", "name": "My Tools", "icon": "wrench", "bundleID": "org.example.Tools",
  "iconApps": ["org.example.Other"],
  "events": [{"key": "finished", "name": "Backup Finished", "outputs": [{"key": "files", "values": []}]},
             {"key": "failed", "icon": "xmark", "outputs": [{"key": "why", "values": ["disk", "net"]}]}],
  "actions": [{"key": "start", "name": "Start Backup", "params": [{"key": "where"}, {"key": "how"}]},
              {"key": "echo", "command": ["/bin/echo", "{{bundle}}"]}]
})");

TEST(PluginCatalogue, RegistersTriggersThenActionsAndReplacesThemWhenRegisteredAgain) {
  Registry registry;
  addPlugin(registry, backup, recording(std::make_shared<std::vector<Carried>>()));
  // Added a second time with the same id: the list below must still hold four types and not eight.
  addPlugin(registry, backup, recording(std::make_shared<std::vector<Carried>>()));
  std::vector<std::string> types;
  for (const auto& trigger : registry.triggers()) types.push_back(trigger.descriptor.type);
  for (const auto& action : registry.actions()) types.push_back(action.descriptor.type);
  EXPECT_THAT(types, ElementsAre("plugin:My-Tools.finished", "plugin:My-Tools.failed",
                                 "plugin:My-Tools.start", "plugin:My-Tools.echo"));

  const TriggerDefinition& finished = registry.triggers()[0];
  EXPECT_EQ(finished.descriptor.name, "Backup Finished");
  // The event declares no icon and takes the plugin's, while "failed" below keeps its own.
  EXPECT_EQ(finished.descriptor.icon, "wrench");
  EXPECT_EQ(finished.descriptor.category, "My Tools");
  // The plugin's own bundle id comes first, then the apps listed for icons.
  EXPECT_THAT(finished.descriptor.apps, ElementsAre("org.example.Tools", "org.example.Other"));
  EXPECT_EQ(finished.descriptor.outputs[0].values, std::nullopt) << "an empty list knows no values";
  // A plugin's trigger doesn't filter on its payload, so even a key the manifest never declared is
  // accepted.
  EXPECT_TRUE(finished.matches(TriggerConfig{}, Value::Dict{{"anything", Value(1)}}));
  const TriggerDefinition& failed = registry.triggers()[1];
  EXPECT_EQ(failed.descriptor.icon, "xmark");
  // The manifest gives bare values, so each one also serves as its own label.
  EXPECT_EQ(failed.descriptor.outputs[0].values,
            OutputValues::fixed({{.value = "disk", .label = "disk"}, {.value = "net", .label = "net"}}));
  // The prefix is the id in lower case with the hyphen turned into an underscore. The types above
  // keep the id as written.
  EXPECT_EQ(registry.actions()[0].descriptor.namePrefix, "my_tools");
}

TEST(PluginCatalogue, ParameterKindsAndDefaults) {
  // Kind names are matched exactly: "Number" with a capital is not a number, and like the unknown
  // "date" it becomes plain text. The default follows the kind: 0, false or empty text.
  const struct {
    const char* kind;
    ParamKind expected;
    Value defaultValue;
  } cases[] = {
      {"multiline", ParamKind::multiline(), Value("")},
      {"code", ParamKind::code(), Value("")},
      {"number", ParamKind::number(), Value(0)},
      {"bool", ParamKind::boolean(), Value(false)},
      {"file", ParamKind::file(), Value("")},
      {"app", ParamKind::app(), Value("")},
      {"date", ParamKind::text(), Value("")},
      {"Number", ParamKind::text(), Value("")},
  };
  for (const auto& c : cases) {
    const ParamSpec spec = paramSpec({.key = "k", .label = "K", .kind = c.kind});
    EXPECT_EQ(spec.kind, c.expected) << c.kind;
    EXPECT_EQ(spec.defaultValue, c.defaultValue) << c.kind;
  }
  // Without a declared default, the first choice's value is used. With no choices there is none to
  // take, so the default is empty text.
  const ParamSpec choice = paramSpec(
      {.key = "k", .label = "K", .kind = "choice", .choices = {{"a", "A"}, {"b", "B"}}});
  EXPECT_EQ(choice.kind, ParamKind::choice({{.value = "a", .label = "A"}, {.value = "b", .label = "B"}}));
  EXPECT_EQ(choice.defaultValue, Value("a"));
  EXPECT_EQ(paramSpec({.key = "k", .label = "K", .kind = "choice"}).defaultValue, Value(""));
  // A declared default is kept as it came: the text "7" is not turned into a number although the
  // kind is number.
  EXPECT_EQ(paramSpec({.key = "k", .label = "K", .kind = "number", .defaultValue = Value("7")}).defaultValue,
            Value("7"));
}

TEST(PluginCatalogue, RequestActionsGoToTheTransportWithTheirDeclaredSettingsOnly) {
  auto carried = std::make_shared<std::vector<Carried>>();
  Registry registry;
  addPlugin(registry, backup, recording(carried));
  asio::io_context io;
  const ActionDefinition* start = registry.action("plugin:My-Tools.start");
  const Value::Dict outputs = testing::runCoroutine(
      io, start->run(Params(Value::Dict{{"where", Value("/tmp")}, {"extra", Value(1)}}),
                     ActionContext{.services = Composition::systemServices()}));
  EXPECT_EQ(outputs, (Value::Dict{{"done", Value(true)}}));
  ASSERT_EQ(carried->size(), 1u);
  EXPECT_EQ(carried->front().action, "start");
  // "extra" isn't declared by the action and is dropped, while "how" is declared but wasn't set
  // and is sent as null. The transport can therefore count on finding exactly the declared keys.
  EXPECT_EQ(carried->front().params, (Value::Dict{{"where", Value("/tmp")}, {"how", Value()}}));
}

TEST(PluginCatalogue, ACommandSeesTheBundleOnlyWhenTheManifestCameWithOne) {
  asio::io_context io;
  // A copy is changed, so the shared manifest stays without a bundle path for the second half and
  // for other tests.
  PluginManifest bundled = backup;
  bundled.bundlePath = "/opt/My Tools";
  Registry registry;
  addPlugin(registry, bundled, recording(std::make_shared<std::vector<Carried>>()));
  // {{bundle}} is replaced by the path before the command runs, and the line break that echo
  // writes at the end is not part of the output.
  EXPECT_EQ(testing::runCoroutine(io, registry.action("plugin:My-Tools.echo")->run(Params(), ActionContext{.services = Composition::systemServices()})),
            (Value::Dict{{"stdout", Value("/opt/My Tools")}}));

  // Registering the manifest without a bundle replaces the earlier action, so the lookup below
  // finds the new one. Running it throws instead of passing the placeholder on to the command.
  addPlugin(registry, backup, recording(std::make_shared<std::vector<Carried>>()));
  EXPECT_THROW(testing::runCoroutine(io, registry.action("plugin:My-Tools.echo")->run(Params(), ActionContext{.services = Composition::systemServices()})),
               BrindletError);
}

}  // namespace
}  // namespace brindlet
