// The installed plugins as catalogue items: a built-in plugin's own actions run as the
// program's steps, every other plugin's go to its app.
#include <gtest/gtest.h>

#include <asio/io_context.hpp>
#include <memory>
#include <vector>

#include "actions/installed_plugins.h"
#include "support/run_coroutine.h"

namespace brindlet {
namespace {

// Stands in both for the openApp step and for a plugin's transport: it notes the values it was
// handed and answers with an empty dictionary. Both parameters are taken by value so that the
// coroutine's frame owns them once the caller's temporaries are gone.
asio::awaitable<Value::Dict> keep(Value::Dict values, std::shared_ptr<std::vector<Value::Dict>> kept) {
  kept->push_back(std::move(values));
  co_return Value::Dict{};
}

TEST(InstalledPlugins, ABuiltInPluginBringsItsAppForwardAsOpenAppDoes) {
  const auto opened = std::make_shared<std::vector<Value::Dict>>();
  const auto carried = std::make_shared<std::vector<Value::Dict>>();
  Registry registry;
  registry.add(ActionDefinition{
      .descriptor = {.type = "openApp",
                     .params = {{.key = "app", .label = "App", .kind = ParamKind::text()},
                                {.key = "activate", .label = "Bring to front", .kind = ParamKind::boolean(),
                                 .defaultValue = Value(false)}}},
      .run = [opened](Params params, ActionContext) { return keep(std::move(params.values), opened); }});
  // Only the parameters are kept; the manifest, the action and the cancellation token are dropped,
  // so `carried` tells how often and with what the app was asked.
  const PluginTransport transport = [carried](PluginManifest, PluginManifest::Action, Value::Dict params,
                                              CancellationToken) { return keep(std::move(params), carried); };
  PluginManifest manifest;
  manifest.id = "agent";
  manifest.name = "Agent";
  manifest.actions = {{.key = "focus", .name = "Bring Forward", .params = {{.key = "app", .label = "App"}}},
                      {.key = "ask", .name = "Ask", .params = {{.key = "app", .label = "App"}}}};
  const Params settings(Value::Dict{{"app", Value("org.gnome.Terminal")}, {"other", Value(1)}});
  // The type has to be in the catalogue, as the lookup is used without a check for null.
  const auto run = [&](const Registry& catalogue, std::string type) {
    asio::io_context io;
    testing::runCoroutine(io, catalogue.action(type)->run(settings, ActionContext{}));
  };

  // Each half works on its own copy of the registry, but `opened` and `carried` are shared by
  // both, so the counts add up over the whole test.
  Registry own = registry;
  SystemItems::addInstalledPlugin(own, {manifest, PluginHost::Installed::Source::builtIn}, transport);
  run(own, "plugin:agent.focus");
  // "activate" is true although its default is false and the settings don't name it, and "other",
  // which openApp doesn't declare, is gone.
  EXPECT_EQ(*opened, (std::vector<Value::Dict>{{{"app", Value("org.gnome.Terminal")}, {"activate", Value(true)}}}));
  EXPECT_TRUE(carried->empty());
  run(own, "plugin:agent.ask");
  EXPECT_EQ(carried->size(), 1u) << "an action the program has no step for goes to the plugin's app";

  // The same manifest announced by an app is that app's to carry out.
  Registry announced = registry;
  SystemItems::addInstalledPlugin(announced, {manifest, PluginHost::Installed::Source::announced}, transport);
  run(announced, "plugin:agent.focus");
  // Still the one opening from the first half, while `carried` goes from 1 to 2.
  EXPECT_EQ(opened->size(), 1u);
  EXPECT_EQ(carried->size(), 2u);
  std::vector<std::string> types;
  for (const ActionDefinition& action : own.actions()) types.push_back(action.descriptor.type);
  EXPECT_EQ(types, (std::vector<std::string>{"openApp", "plugin:agent.focus", "plugin:agent.ask"}));
}

}  // namespace
}  // namespace brindlet
