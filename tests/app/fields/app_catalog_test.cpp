// The app catalogue's names, icons and lists, where they are read, and the rules that choose a
// card's picture and subtitle.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/core_application.h"
#include "core/fields/app_catalog.h"
#include "core/fields/item_picture.h"
#include "stores/file_saver.h"
#include "builtins/helpers/post_channels.h"
#include "payments/payment_provider.h"
#include "app/fields/fake_apps.h"

namespace brindlet {
namespace {

using testing::FakeInstalledApps;
using testing::FakeRunningApps;
using Kind = ItemPicture::Source::Kind;

// Exercises an AppCatalog over hand-set lists of installed and running apps, then hands that
// catalogue to ItemPicture to check which owner, site and picture an item gets. The tests that
// need a catalogue build a fresh Apps, whose catalogue and test share the same two fakes. A test
// therefore edits a list in place and calls refresh() to have it read. Without a saver the lists
// are known once construction ends; with one they arrive later, announced by the changed signal.
struct Apps {
  std::shared_ptr<FakeInstalledApps> installed = std::make_shared<FakeInstalledApps>(std::vector<InstalledApp>{
      {"org.gnome.TextEditor", "Text Editor", "org.gnome.TextEditor", true},
      {"firefox", "Firefox", "/opt/firefox/icon.png", true},
      {"zed", "Zed", "", true},
      {"atom", "atom", "atom", true},
      {"tray-agent", "Tray Agent", "agent", false},
  });
  std::shared_ptr<FakeRunningApps> running = std::make_shared<FakeRunningApps>();
  // Must stay below both fakes: members are initialised in the order they are declared, and this
  // one uses the two pointers.
  AppCatalog catalog{installed, running};
};

TEST(AppCatalog, AnswersComeFromTheLastListsAndAnAppInstalledLaterIsKnownAfterARefresh) {
  Apps apps;
  EXPECT_EQ(apps.catalog.name("firefox"), "Firefox");
  EXPECT_EQ(apps.catalog.icon("firefox"), "/opt/firefox/icon.png");
  EXPECT_EQ(apps.catalog.icon("zed"), "");  // installed, without an icon of its own
  EXPECT_EQ(apps.catalog.name("tray-agent"), "Tray Agent") << "unlisted, yet installed";
  // An id the catalogue doesn't know is its own name, so a caller gets text to show.
  EXPECT_EQ(apps.catalog.name("com.example.Later"), "com.example.Later");
  EXPECT_FALSE(apps.catalog.isInstalled("com.example.Later"));

  // This changes only the fake's list. The catalogue goes on answering from what it last read
  // until refresh() runs.
  apps.installed->apps.push_back({"com.example.Later", "Later", "later", true});
  EXPECT_EQ(apps.catalog.name("com.example.Later"), "com.example.Later") << "not read yet";
  int changes = 0;
  QObject::connect(&apps.catalog, &AppCatalog::changed, [&] { ++changes; });
  apps.catalog.refresh();
  // No event loop runs here, so without a saver the signal has to come from inside refresh()
  // itself.
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(apps.catalog.name("com.example.Later"), "Later");
  EXPECT_EQ(apps.catalog.icon("com.example.Later"), "later");
  apps.catalog.refresh();
  EXPECT_EQ(changes, 1) << "the same lists again change nothing";

  // A remembered app keeps its name and icon whatever the desktop lists.
  apps.catalog.remember("firefox", "Web", std::string("web.png"));
  apps.catalog.remember("com.example.Demo", "Demo", std::nullopt);
  // The desktop's list still says "Firefox", so this reread would bring the old name back if
  // remembered entries didn't outrank it.
  apps.catalog.refresh();
  EXPECT_EQ(apps.catalog.name("firefox"), "Web");
  EXPECT_EQ(apps.catalog.icon("firefox"), "web.png");
  EXPECT_EQ(apps.catalog.name("com.example.Demo"), "Demo");
  // Remembering gives an id a name but doesn't make it count as installed.
  EXPECT_FALSE(apps.catalog.isInstalled("com.example.Demo"));
}

// The application's catalogue reads on the saver's thread and publishes on the Qt thread: until
// then an app is named by its id.
TEST(AppCatalog, ASaversCatalogueReadsOnItsThreadAndPublishesOnTheQtThread) {
  // The wait on the signal below runs an event loop, which needs a QCoreApplication.
  testing::ensureCoreApplication();
  Apps apps;
  // The catalogue inside Apps has already read both fakes on this thread. Clearing the records
  // leaves just the reads of the second catalogue for the counts below.
  apps.installed->readOn.clear();
  apps.running->readOn.clear();
  // Set before the second catalogue exists, because the saver's thread may read this list from
  // then on and the fake has no lock.
  apps.running->apps = {{"zed", "Zed", {10}}};
  const auto saver = std::make_shared<FileSaver>();
  AppCatalog catalog(apps.installed, apps.running, saver);
  // Publishing waits for this thread's event loop, which hasn't run yet, so the id is the answer
  // even if the reading is already done.
  EXPECT_EQ(catalog.name("firefox"), "firefox");
  EXPECT_TRUE(catalog.running().empty());
  std::thread::id publishedOn;
  // A connection without a context object calls the lambda on the thread that emits, so the id it
  // stores is that of the publishing thread.
  QObject::connect(&catalog, &AppCatalog::changed, [&] { publishedOn = std::this_thread::get_id(); });
  QSignalSpy published(&catalog, &AppCatalog::changed);
  ASSERT_TRUE(published.wait(5000));
  EXPECT_EQ(catalog.name("firefox"), "Firefox");
  EXPECT_EQ(catalog.running(), (std::vector<AppCatalog::Entry>{{"zed", "Zed"}}));
  EXPECT_EQ(publishedOn, std::this_thread::get_id());
  // One read each shows that construction alone starts the reading, once. The assertion also
  // guards front() below against an empty vector.
  ASSERT_EQ(apps.installed->readOn.size(), 1u);
  ASSERT_EQ(apps.running->readOn.size(), 1u);
  EXPECT_NE(apps.installed->readOn.front(), std::this_thread::get_id());
  EXPECT_NE(apps.running->readOn.front(), std::this_thread::get_id());
}

TEST(AppCatalog, RunningAppsAreListedOnesSortedByCodePoints) {
  Apps apps;
  // "tray-agent" is installed but unlisted and "not-installed" isn't in the installed list, so
  // both drop out of the result.
  apps.running->apps = {{"atom", "atom", {10}},
                        {"tray-agent", "Tray Agent", {11}},
                        {"zed", "Zed", {12}},
                        {"not-installed", "Gone", {13}},
                        {"firefox", "Firefox", {14}}};
  apps.catalog.refresh();
  // Upper-case letters come before lower-case ones by code point: F is 0x46, Z is 0x5A and a is
  // 0x61, which puts "atom" last.
  const std::vector<AppCatalog::Entry> expected{{"firefox", "Firefox"}, {"zed", "Zed"}, {"atom", "atom"}};
  EXPECT_EQ(apps.catalog.running(), expected);
}

TEST(AppCatalog, InstalledAppsLeaveOutUnlistedOnesAndSortIgnoringCase) {
  Apps apps;
  // With case ignored "atom" comes first, unlike in running(), where it follows "Zed".
  const std::vector<AppCatalog::Entry> expected{
      {"atom", "atom"}, {"firefox", "Firefox"}, {"org.gnome.TextEditor", "Text Editor"}, {"zed", "Zed"}};
  EXPECT_EQ(apps.catalog.installed(), expected);
}

TEST(ItemPicture, OwnerAndSubtitle) {
  Apps apps;
  auto& c = apps.catalog;
  // For a plugin's item the third argument is the owner and the app list is ignored: with that
  // text empty the answer is none, not Firefox.
  EXPECT_EQ(ItemPicture::owner("plugin:notes.add", "Add", "Notes", {"firefox"}, c), "Notes");
  EXPECT_EQ(ItemPicture::owner("plugin:notes.add", "Add", "", {"firefox"}, c), std::nullopt);
  // Apps are tried in order and unknown ones skipped, so "gone" gives way to Firefox and "zed" is
  // not reached.
  EXPECT_EQ(ItemPicture::owner("openTab", "Open Tab", "Web", {"gone", "firefox", "zed"}, c), "Firefox");
  // The title already contains the app's name, whatever its case, so naming the owner would repeat
  // it.
  EXPECT_EQ(ItemPicture::owner("quitFirefox", "Quit FIREFOX", "Web", {"firefox"}, c), std::nullopt);
  EXPECT_EQ(ItemPicture::owner("x", "X", "", {"gone"}, c), std::nullopt);

  EXPECT_EQ(ItemPicture::subtitle("Opens a tab", std::string("Firefox")), "Firefox \u00B7 Opens a tab");
  EXPECT_EQ(ItemPicture::subtitle("", std::string("Firefox")), "Firefox");
  EXPECT_EQ(ItemPicture::subtitle("", std::nullopt), "");
  EXPECT_EQ(ItemPicture::subtitle("Opens a tab", std::nullopt), "Opens a tab");
}

TEST(ItemPicture, SiteOfPaymentTriggersAndPostSteps) {
  // The id and label differ on purpose, so the cases below can tell which of them is matched.
  const std::vector<PaymentAccount> accounts{{.id = "a1", .provider = PaymentProvider::paddle, .label = "Shop", .testMode = false, .keyHint = ""}};
  // The account picker stores the account's label, and the trigger matches it as the engine does.
  const std::string paddle(site(PaymentProvider::paddle));
  EXPECT_EQ(ItemPicture::site("payment", {{"account", Value("Shop")}}, accounts), paddle);
  // Spaces around the label and its case don't matter, but the id "a1" further down finds nothing.
  EXPECT_EQ(ItemPicture::site("payment", {{"account", Value(" shop ")}}, accounts), paddle);
  EXPECT_EQ(ItemPicture::site("payment", {{"account", Value("provider:stripe")}}, accounts),
            std::string(site(PaymentProvider::stripe)));
  EXPECT_EQ(ItemPicture::site("payment", {{"account", Value("a1")}}, accounts), std::nullopt);
  EXPECT_EQ(ItemPicture::site("payment", {{"account", Value("other")}}, accounts), std::nullopt);
  EXPECT_EQ(ItemPicture::site("payment", {{"account", Value("")}}, accounts), std::nullopt);
  EXPECT_EQ(ItemPicture::site("payment", {}, accounts), std::nullopt);
  const std::string x = site(PostChannel::x, "");
  EXPECT_EQ(ItemPicture::site("composePost", {}, {}), x);
  // A channel that isn't known falls back to the same site as a missing one.
  EXPECT_EQ(ItemPicture::site("composePost", {{"channel", Value("myspace")}}, {}), x);
  EXPECT_EQ(ItemPicture::site("composePost", {{"channel", Value("mastodon")}, {"server", Value("social.example.org")}}, {}),
            "social.example.org");
  EXPECT_EQ(ItemPicture::site("openURL", {}, {}), std::nullopt);
}

TEST(ItemPicture, TheFirstRuleThatAppliesDecides) {
  Apps apps;
  // Both settings are of the app kind, so that a case can set the second and show that it is
  // passed over.
  const std::vector<ParamSpec> twoApps{{.key = "app", .label = "", .kind = ParamKind::app()},
                                       {.key = "other", .label = "", .kind = ParamKind::app()}};
  const std::vector<ParamSpec> none;
  struct Case {
    const char* what;
    std::string type;
    Value::Dict params;
    std::vector<ParamSpec> specs;
    std::vector<std::string> apps;
    ItemPicture::Source expected;
  };
  // The order is app setting, link, the item's website, then its apps. An app setting naming a
  // missing app ends the search with no picture, while an empty one lets the link decide. A link
  // holding a reference can't name a site yet, so it is skipped and Firefox is used; "localhost"
  // still decides, though it comes before no app's artwork.
  const std::vector<Case> cases{
      {"app setting", "openURL", {{"app", Value("zed")}, {"url", Value("https://a.org")}}, twoApps, {"firefox"},
       {Kind::appArtwork, "zed"}},
      {"app setting naming a missing app", "openURL", {{"app", Value("gone")}, {"url", Value("https://a.org")}},
       twoApps, {"firefox"}, {}},
      {"only the first app setting counts", "x", {{"other", Value("zed")}}, twoApps, {"firefox"},
       {Kind::appArtwork, "firefox"}},
      {"link", "openURL", {{"app", Value("")}, {"url", Value("https://a.org/x")}}, twoApps, {"firefox"},
       {Kind::siteIcon, "https://a.org/x"}},
      {"link with a reference", "openURL", {{"url", Value("https://{{trigger.host}}")}}, none, {"gone", "firefox"},
       {Kind::appArtwork, "firefox"}},
      {"link without a host still decides", "openURL", {{"url", Value("localhost")}}, none, {"firefox"},
       {Kind::siteIcon, "localhost"}},
      {"website of the item", "composePost", {{"channel", Value("bluesky")}}, none, {"gone"},
       {Kind::siteIcon, "https://" + site(PostChannel::bluesky, "")}},
      {"nothing", "x", {}, none, {"gone"}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ItemPicture::source(c.type, c.params, c.specs, c.apps, {}, apps.catalog), c.expected) << c.what;
  }
}

}  // namespace
}  // namespace brindlet
