// The host's conversation with plugin apps, on the in-process bus and on a session bus of the
// test's own.
// The plugin app is written here: a connection of its own that owns its bus name, answers
// requests and posts announcements and events.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <asio/co_spawn.hpp>
#include <asio/io_context.hpp>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bus/fake_bus.h"
#include "bus/session_bus.h"
#include "model/json.h"
#include "base/brindlet_error.h"
#include "plugin_host/plugin_host.h"
#include "support/temp_dir.h"
#include "system/support/bus_test_support.h"

namespace brindlet {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using testing::awaitOn;
using testing::runUntil;

// Plays both sides of the plugin conversation: the host under test on one bus connection, and a
// small app on another that records requests, answers them and posts announcements and events.
// Each test of the fixture runs over an in-process bus and over a private session bus. Requests
// are started without waiting and note their end under a name, while the loop runs only inside the
// waiting helpers. Tests often post an event last: once it arrives, the messages before it have
// been handled.
constexpr const char* appName = "org.brindlet.Test.App";

// The bundleID equals appName, so a request passes only after a test has called own(appName). The
// action keys match the branches of answer().
const std::string installed = R"({"id":"tester","name":"Test App","bundleID":"org.brindlet.Test.App",
  "events":[{"key":"done"}],
  "actions":[{"key":"ask","params":[{"key":"q"}]},{"key":"fail"},{"key":"both"},{"key":"none"},
             {"key":"slow","timeout":2.5}]})";

// How a request ended, for the tests to compare.
struct Ended {
  // Empty when the request failed. This tells a failure with an empty text from a success, as both
  // have "" as failure.
  std::optional<Value::Dict> outputs;
  std::string failure;
  friend bool operator==(const Ended&, const Ended&) = default;
};

// The parameter is true for a real session bus and false for the in-process one.
class PluginHostTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    if (realBus()) {
      // Comes before the two connections below, which are meant to reach this private bus.
      privateBus.emplace();
      bus = openSessionBus(io.get_executor());
      appBus = openSessionBus(io.get_executor());
    } else {
      fake = std::make_shared<FakeBus>();
      // Both sides share one fake bus, so what one posts the other observes.
      bus = appBus = fake;
    }
    places.directory = root / "Plugins";
    places.appManifestFolders = {root / "plugin-apps"};
    // Written before the host starts, so its first look at the folders finds the plugin; that
    // first reading makes `changes` 1.
    write(places.directory / "tester.json", installed);
    app.push_back(appBus->observe(PluginProtocol::request("tester"), io.get_executor(),
                                  [this](std::string object) { answer(object); }));
    // Subscribed before the host starts, or its greeting would be missed.
    app.push_back(appBus->observe(std::string(PluginProtocol::hello), io.get_executor(),
                                  [this](std::string) { ++hellos; }));
    settle();
    host = PluginHost::create(io.get_executor(), bus, places,
                              {.onChange = [this](const auto&, const auto&) { ++changes; },
                               .onEvent = [this](TriggerEvent event) { events.push_back(event); }});
    awaitOn(io, host->start());
    settle();
  }

  bool realBus() const { return GetParam(); }

  static void write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }

  // Waits until both connections' earlier subscriptions are in place at the bus.
  void settle() {
    // The bus handles the messages of one connection in order, so the reply to this question shows
    // that the subscriptions sent before it have arrived.
    awaitOn(io, bus->nameHasOwner("org.freedesktop.DBus"));
    awaitOn(io, appBus->nameHasOwner("org.freedesktop.DBus"));
    runUntil(io, [] { return true; });
  }

  void own(const std::string& name) {
    if (fake) {
      fake->setOwner(name, true);
    } else {
      // Kept in the fixture, so that the name stays owned until the test ends.
      owners.push_back(std::make_unique<testing::NameOwner>(name));
    }
  }

  // The app: answers each request by its action, unless told to hold the answers back.
  void answer(const std::string& object) {
    const auto request = PluginRequest::decode(object);
    ASSERT_TRUE(request);
    // Noted before the check for held answers, so a test can take the id from here and reply
    // later.
    requests.push_back(*request);
    if (holdAnswers) return;
    PluginResponse response{request->id};
    // Reads "q", so an ask without it must not get this far; the tests that start one hold the
    // answers back or have no running app.
    if (request->action == "ask") response.outputs = Value::Dict{{"echo", request->params.at("q")}};
    if (request->action == "fail") response.error = "Disk full";
    if (request->action == "both") {
      // An empty error next to outputs: the request must still count as failed.
      response.error = "";
      response.outputs = Value::Dict{{"x", Value(1)}};
    }
    // Leaves the request without an answer, so that its time-out of 2.5 seconds ends it.
    if (request->action == "slow") return;
    reply(response);
  }

  void reply(const PluginResponse& response) {
    appBus->post(std::string(PluginProtocol::response), response.json());
  }

  // Starts a request; its end is noted in `ended` under `name`.
  void start(const std::string& name, const std::string& action, Value::Dict params = {},
             CancellationToken cancellation = {}, std::optional<PluginManifest> manifest = std::nullopt) {
    const PluginManifest m = manifest.value_or(PluginManifest::load(installed));
    // The action must be one the manifest declares, as the result is dereferenced without a check.
    const auto found = std::find_if(m.actions.begin(), m.actions.end(),
                                    [&](const auto& a) { return a.key == action; });
    // Only queues the request; it makes progress when a later call runs the loop.
    asio::co_spawn(io, host->transport()(m, *found, std::move(params), cancellation),
                   [this, name](std::exception_ptr error, Value::Dict outputs) {
                     Ended end;
                     if (!error) {
                       end.outputs = std::move(outputs);
                     } else {
                       try {
                         std::rethrow_exception(error);
                       } catch (const std::exception& e) {
                         end.failure = e.what();
                       }
                     }
                     // emplace keeps the first entry, so each name may be used only once in a
                     // test.
                     ended.emplace(name, std::move(end));
                   });
  }

  // If the request doesn't end in time, the failure is recorded with its name and an empty Ended
  // is returned, so the test goes on.
  Ended await(const std::string& name) {
    EXPECT_TRUE(runUntil(io, [&] { return ended.contains(name); })) << name;
    return ended[name];
  }

  std::vector<PluginHost::Installed> plugins() { return awaitOn(io, host->plugins()); }

  testing::TempDir root;
  // Declared before the context and the connections, so the private bus is still there while they
  // are destroyed.
  std::optional<testing::PrivateSessionBus> privateBus;
  asio::io_context io;
  // Null on the real bus; own() uses this to choose its way.
  std::shared_ptr<FakeBus> fake;
  std::shared_ptr<Bus> bus;
  std::shared_ptr<Bus> appBus;
  PluginHost::Places places;
  std::shared_ptr<PluginHost> host;
  std::vector<BusSubscription> app;
  std::vector<std::unique_ptr<testing::NameOwner>> owners;
  std::vector<PluginRequest> requests;
  bool holdAnswers = false;
  int hellos = 0;
  // Counts the host's change reports. SetUp leaves it at 1, and the tests count on from there.
  int changes = 0;
  std::vector<TriggerEvent> events;
  std::map<std::string, Ended> ended;
};

TEST_P(PluginHostTest, StartsOnceAndGreetsTheRunningApps) {
  // The second start after the one in SetUp: it must neither greet again nor read the folders
  // again.
  awaitOn(io, host->start());
  settle();
  EXPECT_EQ(hellos, 1);
  EXPECT_EQ(changes, 1);
}

TEST_P(PluginHostTest, KeepsAnAnnouncementAsSentAndInstallsItWithoutItsCommands) {
  // "future" is a field the host doesn't know, and "run" has a command. Both must survive in the
  // stored file, though the command is not installed.
  const std::string sent = R"({"id":"notes","name":"Notes","future":{"x":1},"events":[{"key":"saved"}],)"
                           R"("actions":[{"key":"run","command":["/bin/true"]},{"key":"go","open":"notes://go"},)"
                           R"({"key":"ask"}]})";
  appBus->post(std::string(PluginProtocol::announce), sent);
  // 1 from SetUp and 1 for this announcement.
  ASSERT_TRUE(runUntil(io, [&] { return changes == 2; }));
  std::ifstream stored(places.directory / "Announced/notes.json", std::ios::binary);
  // Compares byte for byte: the host keeps the text it received and does not write the manifest
  // anew.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(stored), {}), sent);
  // The list is sorted by name, so Notes comes before Test App.
  const auto notes = plugins()[0];
  EXPECT_EQ(notes.source, PluginHost::Installed::Source::announced);
  std::vector<std::string> actions;
  for (const auto& action : notes.manifest.actions) actions.push_back(action.key);
  EXPECT_THAT(actions, ElementsAre("go", "ask"));

  // The same again changes nothing; an announcement for an id installed from a file is
  // ignored. The event after them shows they were handled.
  appBus->post(std::string(PluginProtocol::announce), sent);
  appBus->post(std::string(PluginProtocol::announce), R"({"id":"tester","name":"Other","events":[{"key":"x"}]})");
  appBus->post(std::string(PluginProtocol::event), R"({"plugin":"notes","event":"saved"})");
  ASSERT_TRUE(runUntil(io, [&] { return events.size() == 1; }));
  EXPECT_EQ(changes, 2);
  EXPECT_FALSE(fs::exists(places.directory / "Announced/tester.json"));
}

TEST_P(PluginHostTest, BadAnnouncementsBecomeProblemsOnceEachAndTheLast20AreKept) {
  appBus->post(std::string(PluginProtocol::announce), R"({"id":"9","name":"Foo","events":[{"key":"e"}]})");
  // The same announcement again gives the same line, which is neither added nor reported a second
  // time.
  appBus->post(std::string(PluginProtocol::announce), R"({"id":"9","name":"Foo","events":[{"key":"e"}]})");
  appBus->post(std::string(PluginProtocol::announce), "not json");
  // 1 from SetUp and 1 for each of the two different problems. The first is named after its
  // plugin; the second has no readable name.
  ASSERT_TRUE(runUntil(io, [&] { return changes == 3; }));
  EXPECT_THAT(awaitOn(io, host->problems()),
              ElementsAre("Foo announced an invalid manifest: id \u201C9\u201D must start with a letter and "
                          "use only letters, numbers, - and _",
                          "A plugin announced an invalid manifest: Not valid JSON"));
  for (int i = 0; i < 21; ++i) {
    appBus->post(std::string(PluginProtocol::announce), R"({"name":"N)" + std::to_string(i) + R"("})");
  }
  // 3 so far and 21 new problems, N0 to N20, make 24.
  ASSERT_TRUE(runUntil(io, [&] { return changes == 24; }));
  const auto problems = awaitOn(io, host->problems());
  ASSERT_EQ(problems.size(), 20u);
  // 23 different problems were reported and 20 are kept. The oldest three, Foo, the nameless one
  // and N0, are gone, so N1 is first.
  EXPECT_EQ(problems.front(), "N1 announced an invalid manifest: \u201Cid\u201D is missing");
}

TEST_P(PluginHostTest, ABurstOfAnnouncementsIsReadOnceAndTheAnnouncedPluginsAreBounded) {
  const auto announcement = [](std::size_t number, const std::string& name) {
    return R"({"id":"p)" + std::to_string(number) + R"(","name":")" + name + R"(","events":[{"key":"e"}]})";
  };
  for (std::size_t i = 0; i < PluginHost::maxAnnounced; ++i) {
    appBus->post(std::string(PluginProtocol::announce), announcement(i, "P" + std::to_string(i)));
  }
  // An event right after the burst already finds the last plugin of it.
  appBus->post(std::string(PluginProtocol::event), R"({"plugin":"p99","event":"e"})");
  ASSERT_TRUE(runUntil(io, [&] { return events.size() == 1; }));
  // Only the in-process bus is held to an exact count; on a session bus the burst may arrive in
  // several parts.
  if (!realBus()) {
    EXPECT_EQ(changes, 2) << "one reload for the whole burst";
  }
  // The extra one is the tester plugin, which comes from a file and doesn't count towards the
  // bound.
  EXPECT_EQ(plugins().size(), PluginHost::maxAnnounced + 1);

  // One more is turned away; one already kept may still change.
  const int before = changes;
  appBus->post(std::string(PluginProtocol::announce), announcement(PluginHost::maxAnnounced, "Late"));
  ASSERT_TRUE(runUntil(io, [&] { return changes == before + 1; }));
  EXPECT_THAT(awaitOn(io, host->problems()),
              ElementsAre("Late wasn't added: no more than 100 plugins can announce themselves. Remove one on "
                          "the Plugins page first."));
  EXPECT_FALSE(fs::exists(places.directory / "Announced/p100.json"));
  // p0 is already kept, so its new manifest replaces the old one and the number of plugins stays
  // the same.
  appBus->post(std::string(PluginProtocol::announce), announcement(0, "Renamed"));
  appBus->post(std::string(PluginProtocol::event), R"({"plugin":"p0","event":"e"})");
  ASSERT_TRUE(runUntil(io, [&] { return events.size() == 2; }));
  const auto all = plugins();
  EXPECT_TRUE(std::any_of(all.begin(), all.end(), [](const auto& p) { return p.manifest.name == "Renamed"; }));
}

// An announcement of the plugin `number` whose JSON takes exactly `bytes`.
std::string announcementOfSize(std::size_t number, std::size_t bytes) {
  // The size is made up with x in the summary. For plugin 0 and 100 bytes the head takes 55 and
  // the tail 4, which leaves 41. `bytes` must be at least head and tail together, as the
  // subtraction is unsigned and would wrap.
  const std::string head = R"({"id":"p)" + std::to_string(number) + R"(","name":"P)" + std::to_string(number) +
                           R"(","events":[{"key":"e","summary":")";
  const std::string tail = R"("}]})";
  return head + std::string(bytes - head.size() - tail.size(), 'x') + tail;
}

// Sums the file sizes of one folder, without its subfolders, and sets `files` to their number. The
// folder must exist, or the iterator throws.
std::uintmax_t bytesIn(const fs::path& folder, std::size_t& files) {
  std::uintmax_t bytes = 0;
  files = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    bytes += entry.file_size();
    ++files;
  }
  return bytes;
}

TEST_P(PluginHostTest, AnAnnouncementLargerThanAManifestIsRefusedBeforeItIsWritten) {
  for (std::size_t i = 0; i <= PluginHost::maxAnnounced; ++i) {
    // One byte over the limit, and sent once more often than there are places for announced
    // plugins.
    appBus->post(std::string(PluginProtocol::announce), announcementOfSize(i, PluginManifest::largestFile + 1));
  }
  appBus->post(std::string(PluginProtocol::event), R"({"plugin":"tester","event":"done"})");
  ASSERT_TRUE(runUntil(io, [&] { return events.size() == 1; }));
  // The line doesn't carry the plugin's name, so all these refusals read the same and are kept as
  // one problem.
  EXPECT_THAT(awaitOn(io, host->problems()),
              ElementsAre("A plugin wasn't added: its announcement is larger than 1 MB, the most a manifest may be."));
  // Not even the folder was created, so the size is checked before anything is written.
  EXPECT_FALSE(fs::exists(places.directory / "Announced"));
  EXPECT_EQ(plugins().size(), 1u);
}

TEST_P(PluginHostTest, TheAnnouncedPluginsTogetherTakeNoMoreThanTheirBoundWrittenOrRead) {
  const std::size_t large = PluginManifest::largestFile - 100;
  // With the 1 MB and 4 MB of the messages this is 4: four such files stay 400 bytes under the
  // bound, and a fifth would pass it.
  const std::size_t fit = PluginHost::maxAnnouncedBytes / large;
  for (std::size_t i = 0; i < fit; ++i) appBus->post(std::string(PluginProtocol::announce), announcementOfSize(i, large));
  appBus->post(std::string(PluginProtocol::event), R"({"plugin":"p0","event":"e"})");
  ASSERT_TRUE(runUntil(io, [&] { return events.size() == 1; }));
  // The announcement that no longer fits; the event after it shows that it was handled.
  appBus->post(std::string(PluginProtocol::announce), announcementOfSize(fit, large));
  appBus->post(std::string(PluginProtocol::event), R"({"plugin":"tester","event":"done"})");
  ASSERT_TRUE(runUntil(io, [&] { return events.size() == 2; }));
  EXPECT_THAT(awaitOn(io, host->problems()),
              ElementsAre("P" + std::to_string(fit) + " wasn't added: the announced plugins can take no more than 4 MB "
                          "together. Remove one on the Plugins page first."));
  std::size_t files = 0;
  EXPECT_LE(bytesIn(places.directory / "Announced", files), PluginHost::maxAnnouncedBytes);
  EXPECT_EQ(files, fit);

  // One already kept may shrink, and then another fits.
  appBus->post(std::string(PluginProtocol::announce), announcementOfSize(0, 100));
  appBus->post(std::string(PluginProtocol::announce), announcementOfSize(fit, large));
  appBus->post(std::string(PluginProtocol::event), R"({"plugin":"p)" + std::to_string(fit) + R"(","event":"e"})");
  // The host accepts events only from installed plugins, so this event shows that p4 was added.
  ASSERT_TRUE(runUntil(io, [&] { return events.size() == 3; }));

  // Files past the bound (left by an older version) stay where they are, unread, and are counted.
  for (std::size_t i = fit + 1; i < fit + 3; ++i) write(places.directory / "Announced" / ("p" + std::to_string(i) + ".json"), announcementOfSize(i, large));
  awaitOn(io, host->reload());
  // With `fit` at 4 this is 6: tester and p0 to p4.
  EXPECT_EQ(plugins().size(), fit + 2) << "the file's plugin and those within the bound";
  EXPECT_EQ(awaitOn(io, host->problems()).back(),
            "2 announced plugins weren't read: the announced plugins can take no more than 4 MB together. Their files are in " +
                (places.directory / "Announced").string() + ".");
  // p0 would grow by only 100 bytes, which the plugins that were read leave room for. It is
  // refused because the two unread files count as well.
  appBus->post(std::string(PluginProtocol::announce), announcementOfSize(0, 200));
  appBus->post(std::string(PluginProtocol::event), R"({"plugin":"tester","event":"done"})");
  ASSERT_TRUE(runUntil(io, [&] { return events.size() == 4; }));
  EXPECT_THAT(awaitOn(io, host->problems()).back(), ::testing::StartsWith("P0 wasn't added: the announced plugins"));
}

// A file larger than an announcement may be (kept by an older version) is never read; it is
// named with its folder, where the person can remove it, and it still takes its room.
TEST_P(PluginHostTest, AnOversizedAnnouncedFileIsNamedWithItsFolderAndStillTakesItsRoom) {
  const fs::path folder = places.directory / "Announced";
  // With a bound of 4 MB and a largest file of 1 MB this is 3.5 MB, far more than one manifest may
  // be but still under the bound for them together.
  const std::size_t oversized = PluginHost::maxAnnouncedBytes - PluginManifest::largestFile / 2;
  write(folder / "p0.json", announcementOfSize(0, oversized));
  write(folder / "p1.json", announcementOfSize(1, PluginManifest::largestFile - 100));
  awaitOn(io, host->reload());
  // p1 is read although both files together pass the bound, so the oversized one doesn't keep a
  // valid neighbour out.
  EXPECT_EQ(plugins().size(), 2u) << "the file's plugin and p1";
  EXPECT_THAT(awaitOn(io, host->problems()),
              ElementsAre("The announced plugin in p0.json wasn't read: its file is larger than 1 MB, the most a "
                          "manifest may be. It is in " + folder.string() + "."));
  // Half a megabyte and 200 bytes: next to p1 alone it would fit, but with the 3.5 MB of p0 it is
  // over the bound.
  appBus->post(std::string(PluginProtocol::announce), announcementOfSize(2, PluginManifest::largestFile / 2 + 200));
  appBus->post(std::string(PluginProtocol::event), R"({"plugin":"tester","event":"done"})");
  ASSERT_TRUE(runUntil(io, [&] { return events.size() == 1; }));
  EXPECT_THAT(awaitOn(io, host->problems()).back(), ::testing::StartsWith("P2 wasn't added: the announced plugins"));
}

TEST_P(PluginHostTest, AcceptsOnlyTheEventsAnInstalledPluginDeclares) {
  // Five messages, of which two count: an unknown plugin, an undeclared event and a message
  // without an event are dropped. The good ones come last, so the rest has been handled when both
  // are in.
  for (const char* message : {R"({"plugin":"nobody","event":"done"})", R"({"plugin":"tester","event":"other"})",
                              R"({"plugin":"tester"})", R"({"plugin":"tester","event":"done"})",
                              R"({"plugin":"tester","event":"done","payload":{"n":2}})"}) {
    appBus->post(std::string(PluginProtocol::event), message);
  }
  ASSERT_TRUE(runUntil(io, [&] { return events.size() == 2; }));
  EXPECT_EQ(events[0].type(), "plugin:tester.done");
  // An event sent without a payload arrives with an empty one.
  EXPECT_EQ(events[0].payload(), Value::Dict{});
  EXPECT_EQ(events[1].payload(), (Value::Dict{{"n", Value(2)}}));
  // Hands the event to the host without the bus; the result tells whether it was accepted.
  EXPECT_FALSE(awaitOn(io, host->receive({"tester", "other"})));
  EXPECT_TRUE(awaitOn(io, host->receive({"tester", "done"})));
}

TEST_P(PluginHostTest, ARequestToAnAppThatIsNotRunningFailsAtOncePostingNothing) {
  // Nothing owns the app's name yet, so the request fails without waiting for its time-out.
  start("ask", "ask");
  EXPECT_EQ(await("ask").failure, "Test App isn't running");
  PluginManifest appless = PluginManifest::load(installed);
  // Without a bundleID there is no name to look up, so the request goes out to whoever listens.
  appless.bundleID.reset();
  start("appless", "none", {}, {}, appless);
  // Exactly one request arrived, the second, so the failed ask before it was not posted.
  ASSERT_TRUE(runUntil(io, [&] { return requests.size() == 1; })) << "a manifest without an app is posted";
  EXPECT_EQ(requests[0].action, "none");
}

TEST_P(PluginHostTest, RequestsGetTheirOwnAnswers) {
  own(appName);
  start("ask", "ask", {{"q", Value("hi")}});
  start("fail", "fail");
  start("both", "both");
  start("none", "none");
  EXPECT_EQ(await("ask"), (Ended{Value::Dict{{"echo", Value("hi")}}, ""}));
  EXPECT_EQ(await("fail"), (Ended{std::nullopt, "Disk full"}));
  // The error wins over the outputs sent with it, even though its text is empty.
  EXPECT_EQ(await("both"), (Ended{std::nullopt, ""}));
  // An answer with neither error nor outputs is a success with empty outputs.
  EXPECT_EQ(await("none"), (Ended{Value::Dict{}, ""}));

  // Two requests at once, answered in the other order.
  holdAnswers = true;
  start("first", "ask", {{"q", Value(1)}});
  start("second", "ask", {{"q", Value(2)}});
  // Four requests were answered above, so the two held ones are requests[4] and requests[5].
  ASSERT_TRUE(runUntil(io, [&] { return requests.size() == 6; }));
  // The second is answered first: an answer finds its request by the id, not by order.
  reply({requests[5].id, Value::Dict{{"echo", Value(2)}}});
  reply({requests[4].id, Value::Dict{{"echo", Value(1)}}});
  EXPECT_EQ(await("first").outputs, (Value::Dict{{"echo", Value(1)}}));
  EXPECT_EQ(await("second").outputs, (Value::Dict{{"echo", Value(2)}}));
  EXPECT_EQ(requests[4].params, (Value::Dict{{"q", Value(1)}}));
}

TEST_P(PluginHostTest, UnansweredAndCancelledRequestsEndOnceAndLateAnswersAreIgnored) {
  own(appName);
  start("slow", "slow");
  EXPECT_EQ(await("slow").failure, "Test App didn't answer within 2.5 seconds");
  // The request has already ended by its time-out, so this answer has nothing left to end.
  reply({requests.at(0).id, Value::Dict{}});

  holdAnswers = true;
  CancellationSource cancel;
  start("cancelled", "ask", {}, cancel.token());
  // Waits until the app has the request, so that the cancellation hits one that is waiting for its
  // answer.
  ASSERT_TRUE(runUntil(io, [&] { return requests.size() == 2; }));
  cancel.cancel();
  EXPECT_EQ(await("cancelled").failure, CancelledError().what());
  reply({requests.at(1).id, Value::Dict{}});
  // Gives the late answers time to arrive before the endings are counted.
  settle();
  EXPECT_EQ(ended.size(), 2u);
}

TEST_P(PluginHostTest, AnAppThatStartsLaterIsReadAgain) {
  write(root / "plugin-apps/org.brindlet.Test.Later.json",
        R"({"id":"later","name":"Later","events":[{"key":"e"}]})");
  // The manifest was written after the host started; this reading tells the host which bus name
  // belongs to the app.
  awaitOn(io, host->reload());
  // Makes sure that what the reload asked of the bus is in place before the name appears, or its
  // arrival could be missed.
  settle();
  const int before = changes;
  own("org.brindlet.Test.Later");
  // The name getting an owner is enough to make the host read again; the test asks for no reload.
  EXPECT_TRUE(runUntil(io, [&] { return changes == before + 1; }));
}

TEST_P(PluginHostTest, TheTransportOfAHostThatIsGoneSaysSo) {
  // Taken while the host exists and used after it is gone: the transport must notice this and fail
  // with a message.
  PluginTransport transport = host->transport();
  host.reset();
  const PluginManifest manifest = PluginManifest::load(installed);
  try {
    awaitOn(io, transport(manifest, manifest.actions[0], {}, {}));
    // Reached only if the call returned without throwing, which would be wrong here.
    ADD_FAILURE();
  } catch (const BrindletError& error) {
    EXPECT_EQ(error.description(), "Plugins aren't available");
  }
}

// Runs each test of the fixture twice and names the runs after their bus, so a failure shows which
// one it was.
INSTANTIATE_TEST_SUITE_P(Bus, PluginHostTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "SessionBus" : "FakeBus"; });

}  // namespace
}  // namespace brindlet
