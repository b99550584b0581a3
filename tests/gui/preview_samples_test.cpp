// The preview's sample plugins and payment accounts, which the scenes show.
#include <gtest/gtest.h>

#include <QTest>

#include <string>
#include <utility>
#include <vector>

#include "base/atomic_file.h"
#include "gui/snapshot/preview_samples.h"
#include "gui/snapshot/preview_session.h"
#include "gui_application.h"
#include "payments/payment_error.h"
#include "support/temp_dir.h"

namespace brindlet {
namespace {

namespace fs = std::filesystem;

// Checks the sample data the preview shows. The first test writes manifests into a temporary
// folder, has them listed as built-in plugins and compares ids and sources in order. The second
// adds sample payments to a preview session and reads accounts and problems back from its model
// once the event loop has delivered them.
TEST(PreviewSamples, PluginsAreTheBuiltInManifestsInNameOrderThenTheAnnouncedExample) {
  testing::TempDir home;
  const fs::path folder = home / "plugins";
  const auto manifest = [&](const std::string& file, const std::string& id) {
    AtomicFile::write(folder / file, R"({"id":")" + id + R"(","events":[{"key":"ping"}],)" +
                                         R"("actions":[{"key":"go","open":"https://example.org"}]})");
  };
  manifest("b.json", "beta");
  manifest("a.json", "alpha");
  // The file's name decides the order, not the id inside: by id zulu would come last, yet "Z.json"
  // sorts before "a.json" and "b.json".
  manifest("Z.json", "zulu");  // capitals sort first
  // The content is a valid manifest, so its absence from the result comes from the file's
  // extension.
  manifest("notes.txt", "notes");
  AtomicFile::write(folder / "broken.json", "{");

  std::vector<std::pair<std::string, PluginHost::Installed::Source>> plugins;
  // The folder for installed plugins doesn't exist, which must neither fail nor add entries.
  for (const auto& plugin : PreviewSamples::plugins({.directory = home / "none", .builtInDirectory = folder})) {
    plugins.emplace_back(plugin.id(), plugin.source);
    if (plugin.id() == "example") {
      EXPECT_EQ(plugin.manifest.events.size(), 3u);
      EXPECT_EQ(plugin.manifest.actions.size(), 2u);
    }
  }
  using Source = PluginHost::Installed::Source;
  EXPECT_EQ(plugins, (std::vector<std::pair<std::string, Source>>{
                         {"zulu", Source::builtIn}, {"alpha", Source::builtIn}, {"beta", Source::builtIn},
                         {"example", Source::announced}}));
}

TEST(PreviewSamples, PaymentAccountsAreAHealthyOneAndOneWhoseKeyWasRefused) {
  testing::ensureGuiApplication();
  PreviewSession session({});
  session.addSamplePayments();
  const PaymentAccounts& payments = session.model().payments();
  // The accounts arrive over turns of the event loop, and the indexing below needs both.
  QTRY_COMPARE(payments.accounts().size(), 2u);
  EXPECT_EQ(payments.accounts()[0].label, "Surfowl");
  EXPECT_EQ(payments.accounts()[1].label, "Side project");
  EXPECT_TRUE(payments.accounts()[1].testMode);
  EXPECT_EQ(payments.problemCount(), 1);
  EXPECT_EQ(payments.status().at(payments.accounts()[1].id).problem, PaymentError::badKey().description());
  EXPECT_FALSE(payments.status().at(payments.accounts()[0].id).problem);
}

}  // namespace
}  // namespace brindlet
