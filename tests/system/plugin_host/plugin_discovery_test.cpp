// Which plugins a host finds, in temporary folders.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <asio/io_context.hpp>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "plugin_host/plugin_host.h"
#include "support/run_coroutine.h"
#include "support/temp_dir.h"

namespace brindlet {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using Source = PluginHost::Installed::Source;

// Writes small plugin manifests into temporary folders and checks which plugins a host lists,
// which copy of an id wins, and which problems it reports. A test first puts files in place and
// adjusts the places, then creates the host, reloads it and reads the list; without a reload or a
// remove the host has not looked at the disk. The helper here builds a manifest with one event,
// and its extra text is inserted as it stands, so it must begin with a comma.
std::string manifest(const std::string& id, const std::string& name, const std::string& extra = "") {
  return R"({"id":")" + id + R"(","name":")" + name + R"(","events":[{"key":"e"}])" + extra + "}";
}

// The constructor only names folders below the temporary root and creates none of them; a folder
// comes into being when a test writes a file into it.
class PluginDiscoveryTest : public ::testing::Test {
 protected:
  PluginDiscoveryTest() {
    places.directory = root / "Plugins";
    places.builtInDirectory = root / "prefix/share/brindlet/plugins";
    places.ownBundle = root / "prefix";
    places.applicationFolders = {root / "Apps"};
    places.appManifestFolders = {root / "home/plugin-apps", root / "usr/plugin-apps"};
  }

  // Creates the parent folders first, as an ofstream does not. The stream is a temporary, so the
  // file is complete and closed when the statement ends.
  static void write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }

  std::shared_ptr<PluginHost> host() {
    // The bus is null: finding plugins needs only the folders. The places are handed over at this
    // call, so a test must change them before it.
    return PluginHost::create(io.get_executor(), nullptr, places,
                              {.onChange = [this](const auto&, const auto&) { ++changes; }});
  }

  // Reads the folders again before asking for the list, so each call shows what is on disk now.
  std::vector<PluginHost::Installed> reload(PluginHost& host) {
    testing::runCoroutine(io, host.reload());
    return testing::runCoroutine(io, host.plugins());
  }

  // Does not reload, so it reports what the last reload or remove found.
  std::vector<std::string> problems(PluginHost& host) { return testing::runCoroutine(io, host.problems()); }

  testing::TempDir root;
  PluginHost::Places places;
  asio::io_context io;
  int changes = 0;
};

// Four manifests share the id "tools" and differ in name. Removing the winner each time uncovers
// the next source, down to the built-in one.
TEST_F(PluginDiscoveryTest, ForOneIdAFileBeatsAnAnnouncementBeatsAnAppBeatsTheBuiltIn) {
  write(*places.builtInDirectory / "tools.json", manifest("tools", "built-in"));
  write(root / "Apps/Tools.app/Contents/Resources/brindlet-plugin.json", manifest("tools", "app"));
  write(places.directory / "Announced/tools.json", manifest("tools", "announced"));
  write(places.directory / "tools.json", manifest("tools", "file"));
  auto h = host();
  const auto expect = [&](const char* name, Source source) {
    // Reloads at every call, so the removal just before it counts. The size of 1 shows that the
    // copies that lost are not listed beside the winner.
    const auto plugins = reload(*h);
    ASSERT_EQ(plugins.size(), 1u);
    EXPECT_EQ(plugins[0].manifest.name, name);
    EXPECT_EQ(plugins[0].source, source);
  };
  expect("file", Source::file);
  fs::remove(places.directory / "tools.json");
  expect("announced", Source::announced);
  fs::remove(places.directory / "Announced/tools.json");
  expect("app", Source::bundle);
  EXPECT_EQ(reload(*h)[0].manifest.bundlePath, (root / "Apps/Tools.app").string());
  fs::remove_all(root / "Apps/Tools.app");
  expect("built-in", Source::builtIn);
  // A built-in plugin gets the host's own bundle as its path, where one from an app gets that
  // app's folder.
  EXPECT_EQ(reload(*h)[0].manifest.bundlePath, (root / "prefix").string());
}

TEST_F(PluginDiscoveryTest, WithinOneSourceTheLastFileWinsAndAnnouncedCopiesRunNoCode) {
  write(places.directory / "a.json", manifest("same", "from a"));
  // Both files hold the id "same"; b.json comes after a.json by name, so its manifest replaces the
  // first one.
  write(places.directory / "b.json", manifest("same", "from b"));
  // The extension is matched with its case, so .JSON is not picked up.
  write(places.directory / "c.JSON", manifest("upper", "never read"));
  write(places.directory / "Announced/loud.json",
        manifest("loud", "Loud", R"(,"actions":[{"key":"run","command":["/bin/true"]},{"key":"link","open":"x://y"}])"));
  auto h = host();
  const auto plugins = reload(*h);
  ASSERT_EQ(plugins.size(), 2u);
  EXPECT_EQ(plugins[0].manifest.name, "from b");
  // Of the two announced actions, the one with a command is dropped and the one that opens a link
  // stays.
  ASSERT_EQ(plugins[1].manifest.actions.size(), 1u);
  EXPECT_EQ(plugins[1].manifest.actions[0].key, "link");
}

TEST_F(PluginDiscoveryTest, ReadingAnnouncementsRemovesOldTemporaryFilesOfInterruptedSaves) {
  const fs::path stale = places.directory / "Announced/.loud.json.a1B2c3";
  const fs::path fresh = places.directory / "Announced/.loud.json.q1w2e3";
  write(places.directory / "Announced/loud.json", manifest("loud", "Loud"));
  write(stale, "{\"id\":");
  write(fresh, "{\"id\":");
  // Only the age separates the two leftovers: both hold the same cut-off JSON, and this one is
  // made an hour old.
  fs::last_write_time(stale, fs::file_time_type::clock::now() - std::chrono::hours(1));
  auto h = host();
  // Neither leftover is listed as a plugin, whether it is removed or kept.
  EXPECT_EQ(reload(*h).size(), 1u);
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_TRUE(fs::exists(fresh)) << "another process may still be writing it";
}

TEST_F(PluginDiscoveryTest, PluginAppsFromAppFoldersAndInstalledAppManifests) {
  // An app in a subfolder is not found; the own prefix never counts as a plugin app.
  write(root / "Apps/Deep/Sub.app/Contents/Resources/brindlet-plugin.json", manifest("sub", "Sub"));
  // Makes prefix.app a direct child of a searched folder, so that only its being the own bundle
  // keeps it out of the list.
  places.applicationFolders.push_back(root.path());
  write(root / "prefix.app/Contents/Resources/brindlet-plugin.json", manifest("own", "Own"));
  places.ownBundle = root / "prefix.app";
  // Installed apps: the desktop id is the app's bus name unless the manifest names one, and
  // the more important folder hides the same desktop id further down.
  write(root / "home/plugin-apps/org.example.Notes.json", manifest("notes", "Notes"));
  write(root / "usr/plugin-apps/org.example.Notes.json", manifest("notes", "Shadowed"));
  write(root / "usr/plugin-apps/org.example.Mail.json",
        manifest("mail", "Mail", R"(,"bundleID":"org.example.MailApp")"));
  auto h = host();
  const auto plugins = reload(*h);
  ASSERT_EQ(plugins.size(), 2u);
  // The list is sorted by name, so Mail comes before Notes although its folder is the less
  // important one.
  EXPECT_EQ(plugins[0].manifest.name, "Mail");
  EXPECT_EQ(plugins[0].manifest.bundleID, "org.example.MailApp");
  EXPECT_EQ(plugins[1].manifest.name, "Notes");
  EXPECT_EQ(plugins[1].manifest.bundleID, "org.example.Notes");
  // An installed app manifest counts as a bundle but has no .app folder to point to.
  EXPECT_EQ(plugins[1].manifest.bundlePath, std::nullopt);
  EXPECT_EQ(plugins[1].source, Source::bundle);
}

TEST_F(PluginDiscoveryTest, ProblemLinesAndOrder) {
  // Each broken file fails at a different check: a missing id, invalid JSON, an id without events
  // or actions, and an id that is a number. The three good plugins are listed all the same.
  write(places.directory / "x.json", "{}");
  write(*places.builtInDirectory / "y.json", "nope");
  write(root / "Apps/Foo.app/Contents/Resources/brindlet-plugin.json", R"({"id":"foo"})");
  write(root / "home/plugin-apps/org.example.Bar.json", R"({"id":1})");
  for (const char* name : {"beta", "Alpha", "gamma"}) {
    write(places.directory / (std::string(name) + ".json"), manifest(name, name));
  }
  auto h = host();
  std::vector<std::string> names;
  for (const auto& installed : reload(*h)) names.push_back(installed.manifest.name);
  EXPECT_THAT(names, ElementsAre("Alpha", "beta", "gamma"));
  // The lines come in alphabetical order, not in the order the files were written. Each begins
  // with where the manifest came from.
  EXPECT_THAT(problems(*h),
              ElementsAre("Built-in y.json: Not valid JSON",
                          "Foo's bundled manifest: it declares no events or actions",
                          "org.example.Bar's bundled manifest: \u201Cid\u201D has the wrong kind of value",
                          "x.json: \u201Cid\u201D is missing"));
}

TEST_F(PluginDiscoveryTest, NoFoldersAtAllIsNormal) {
  auto h = host();
  EXPECT_TRUE(reload(*h).empty());
  EXPECT_TRUE(problems(*h).empty());
  // A reload that finds nothing still reports a change once.
  EXPECT_EQ(changes, 1);
}

TEST_F(PluginDiscoveryTest, RemoveDeletesTheFilesThatInstallThePluginAndNothingElse) {
  write(places.directory / "tools.json", manifest("tools", "Tools"));
  write(places.directory / "my-tools.json", manifest("tools", "Tools"));
  write(places.directory / "Announced/tools.json", manifest("tools", "Tools"));
  write(places.directory / "other.json", manifest("other", "Other"));
  write(places.directory / "broken.json", "{");
  write(root / "Apps/Tools.app/Contents/Resources/brindlet-plugin.json", manifest("tools", "App"));
  write(root / "x.json", manifest("x", "Outside"));
  auto h = host();
  // The id is not taken as a path: x.json lies outside the plugin folder and must survive.
  testing::runCoroutine(io, h->remove("../x"));
  EXPECT_TRUE(fs::exists(root / "x.json"));
  // Files are matched by the id inside them, so my-tools.json goes as well. The host finds them
  // without an earlier reload.
  testing::runCoroutine(io, h->remove("tools"));
  EXPECT_FALSE(fs::exists(places.directory / "tools.json"));
  EXPECT_FALSE(fs::exists(places.directory / "my-tools.json"));
  EXPECT_FALSE(fs::exists(places.directory / "Announced/tools.json"));
  EXPECT_TRUE(fs::exists(places.directory / "other.json"));
  // Its JSON is cut off, so it can't be tied to the id and stays.
  EXPECT_TRUE(fs::exists(places.directory / "broken.json"));
  std::vector<std::string> left;
  // There is no reload here: remove has already refreshed the list, and the app's manifest for
  // "tools", which was hidden before, now appears.
  for (const auto& installed : testing::runCoroutine(io, h->plugins())) left.push_back(installed.manifest.name);
  EXPECT_THAT(left, ElementsAre("App", "Other"));
}

}  // namespace
}  // namespace brindlet
