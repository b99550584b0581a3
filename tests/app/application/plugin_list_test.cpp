// The plugin list over a macro list of its own: the macros that use a plugin, read as the
// list is now, and each list of the host's report published when it changed.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include <asio/io_context.hpp>

#include "app/core_application.h"
#include "core/application/topics/plugin_list.h"
#include "support/named_macro.h"

namespace brindlet {
namespace {

using testing::named;
using testing::triggeredBy;

// A macro whose plugin step sits inside a Repeat.
Macro withNestedStep(std::string name, std::string type) {
  Macro macro = named(std::move(name));
  Step repeat;
  repeat.type = "repeat";
  Step inner;
  inner.type = std::move(type);
  repeat.children.push_back(std::move(inner));
  macro.actions.push_back(std::move(repeat));
  return macro;
}

class PluginListTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testing::ensureCoreApplication(); }

  asio::io_context io;
  std::vector<Macro> macros;
  MacroSource source{macros};
  PluginList plugins{io.get_executor(), nullptr, source};
};

TEST_F(PluginListTest, TheMacrosUsingAPluginAreThoseWithItsTriggerOrStepAtAnyDepth) {
  macros = {triggeredBy("Trigger", "plugin:com.example.mail.received"), named("Plain"),
            withNestedStep("Nested", "plugin:com.example.mail.send"),
            triggeredBy("Other plugin", "plugin:com.example.mailer.received")};
  std::vector<std::string> names;
  for (const Macro& macro : plugins.macrosUsing("com.example.mail")) names.push_back(macro.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Trigger", "Nested"}));

  // Read as the list is at the call.
  macros.erase(macros.begin());
  EXPECT_EQ(plugins.macrosUsing("com.example.mail").size(), 1u);
}

TEST_F(PluginListTest, WithoutAHostTheOperationsDoNothingAndAReportIsPublished) {
  plugins.reload();
  plugins.remove("com.example.mail");
  EXPECT_EQ(plugins.folder(), std::filesystem::path());
  bool answered = false;
  plugins.askIfRunning(PluginManifest{}, [&](std::optional<bool>) { answered = true; });
  io.poll();
  EXPECT_FALSE(answered);

  QSignalSpy installed(&plugins, &PluginList::installedChanged);
  QSignalSpy problems(&plugins, &PluginList::problemsChanged);
  plugins.show({}, {"mail.json: not a manifest"});
  EXPECT_EQ(installed.count(), 0) << "the same plugins as before";
  EXPECT_EQ(problems.count(), 1);
  EXPECT_EQ(plugins.problems(), (std::vector<std::string>{"mail.json: not a manifest"}));

  const PluginHost::Installed mail{PluginManifest{.id = "mail", .name = "Mail"}, PluginHost::Installed::Source::announced};
  plugins.show({mail}, {"mail.json: not a manifest"});
  EXPECT_EQ(installed.count(), 1);
  EXPECT_EQ(problems.count(), 1) << "the same problems as before";
}

}  // namespace
}  // namespace brindlet
