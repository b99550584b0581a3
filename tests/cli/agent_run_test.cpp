// Asking the running application to run a macro for an agent, with a stand-in application on a
// fake bus that answers as the test says.
#include <gtest/gtest.h>

#include <asio/io_context.hpp>
#include <functional>
#include <optional>
#include <string>

#include "agents/agent_run.h"
#include "base/app_info.h"
#include "bus/fake_bus.h"
#include "cli/authoring/agent_run.h"
#include "support/run_coroutine.h"

namespace brindlet {
namespace {

using AuthoringCLI::Outcome;

// Agents are allowed here because runMacro turns down a macro without that permission before it
// posts anything. The name is the one quoted in the expected sentences.
Macro agentMacro() {
  Macro macro;
  macro.name = "Backup";
  macro.allowsAgents = true;
  return macro;
}

// The application's side: answers each request with what `answer` makes of it.
struct StandIn {
  std::shared_ptr<FakeBus> bus = std::make_shared<FakeBus>();
  BusSubscription requests;
  std::vector<AgentRun::Request> seen;

  // Owning the bus name is what makes the application count as running, so it is set before a test
  // asks for anything. The subscription's handler keeps `this`, so a StandIn has to stay where it
  // was built for as long as it is subscribed.
  StandIn(asio::io_context& io, std::function<std::vector<std::string>(const AgentRun::Request&)> answer) {
    bus->setOwner(std::string(AppInfo::bundleID), true);
    requests = bus->observe(std::string(AppInfo::agentRunRequest), io.get_executor(),
                            [this, answer](std::string object) {
                              auto request = AgentRun::Request::decode(object);
                              // Withdrawals are posted under the same name as requests. They don't
                              // decode as a request and are passed over here, so `seen` counts
                              // requests alone.
                              if (!request) return;
                              // The request is noted before it is answered, so it is on record
                              // even when the answer cancels the run or takes the application off
                              // the bus.
                              seen.push_back(*request);
                              for (auto& reply : answer(*request)) {
                                bus->post(std::string(AppInfo::agentRunResponse), reply);
                              }
                            });
  }
};

// A status says how a run ended; std::nullopt there means that it never started, and `refused` may
// then give the reason. The id has to be the request's own, or the waiting side passes the answer
// over.
std::string answer(const std::string& id, std::optional<std::string> status,
                   std::optional<std::string> error = {}, std::optional<std::string> returned = {},
                   std::optional<std::string> name = {}, std::optional<std::string> refused = {}) {
  return AgentRun::Answer{id, std::move(status), std::move(error), std::move(returned), std::move(name),
                          std::move(refused)}
      .encode();
}

// Exit code 0 goes with a run that succeeded and fills the text; the other answers give code 1 and
// fill the error. The application's words are made to end as a sentence: "Disk full." is kept as
// it is, while "exit status 1" gains a full stop. A dropped run gets a sentence of its own instead
// of the application's.
TEST(AgentRunCommand, TurnsEachAnswerIntoItsOutcome) {
  struct Case {
    const char* what;
    std::function<std::vector<std::string>(const std::string& id)> replies;
    Outcome expected;
  };
  const Case cases[] = {
      {"returned text", [](auto& id) { return std::vector{answer(id, "success", {}, "ok")}; },
       {"\u201CBackup\u201D ran to the end. It returned: ok\n", "", 0}},
      {"returned nothing", [](auto& id) { return std::vector{answer(id, "success")}; },
       {"\u201CBackup\u201D ran to the end.\n", "", 0}},
      {"refused", [](auto& id) { return std::vector{answer(id, std::nullopt)}; },
       {"", "\u201CBackup\u201D wasn't run: it's switched off, or all triggers are paused.", 1}},
      {"dropped",
       [](auto& id) { return std::vector{answer(id, "dropped", "Already running, so this trigger was ignored.")}; },
       {"", "\u201CBackup\u201D is already running, so this was ignored.", 1}},
      {"failed with its sentence",
       [](auto& id) { return std::vector{answer(id, "failed", "Disk full.")}; },
       {"", "\u201CBackup\u201D didn't finish: Disk full.", 1}},
      {"failed with words that end no sentence",
       [](auto& id) { return std::vector{answer(id, "failed", "\u201Ccopy\u201D failed: exit status 1")}; },
       {"", "\u201CBackup\u201D didn't finish: \u201Ccopy\u201D failed: exit status 1.", 1}},
      {"ended by the quit",
       [](auto& id) { return std::vector{answer(id, "cancelled", "Brindlet quit before the macro finished.")}; },
       {"", "\u201CBackup\u201D didn't finish: Brindlet quit before the macro finished.", 1}},
      {"cancelled without one", [](auto& id) { return std::vector{answer(id, "cancelled")}; },
       {"", "\u201CBackup\u201D didn't finish: cancelled.", 1}},
      {"another request's answer first, then its own",
       [](auto& id) {
         // Answers to all requesters share one bus name, so another id or an unreadable object
         // must leave the wait going until the matching one arrives.
         return std::vector{answer("someone else", "failed", "no"), std::string("not json"),
                            answer(id, "success", {}, "late")};
       },
       {"\u201CBackup\u201D ran to the end. It returned: late\n", "", 0}},
      {"the application doesn't know it",
       [](auto& id) { return std::vector{answer(id, std::nullopt, {}, {}, {}, "noSuchMacro")}; },
       {"", "\u201CBackup\u201D wasn't run: it's switched off, or all triggers are paused.", 1}},
      {"its own answer twice: the first counts",
       [](auto& id) { return std::vector{answer(id, "success"), answer(id, "failed", "again")}; },
       {"\u201CBackup\u201D ran to the end.\n", "", 0}},
  };
  // Each case gets its own io_context and bus, so a spare answer, such as the second one in the
  // last case, can't reach the next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    asio::io_context io;
    StandIn app(io, [&](const AgentRun::Request& request) { return c.replies(request.request); });
    const Macro macro = agentMacro();
    Outcome outcome = testing::runCoroutine(
        io, AuthoringCLI::runMacro(app.bus, macro, Value::Dict{{"size", Value(3)}}, 5));
    EXPECT_EQ(outcome, c.expected);
    ASSERT_EQ(app.seen.size(), 1u);
    // A macro already at hand is asked for by its id, not its name, and one call posts one
    // request.
    EXPECT_EQ(app.seen[0].macro, macro.id.string());
    EXPECT_EQ(app.seen[0].inputs, (Value::Dict{{"size", Value(3)}}));
  }
}

// `brindlet run NAME`: the application looks the text up and its answer names the macro.
TEST(AgentRunCommand, ByNameTheApplicationsAnswerNamesTheMacro) {
  // An empty `expected` stands for a name that the application doesn't know: runNamed then returns
  // no outcome at all, unlike runMacro, which gives a sentence for the same answer.
  struct Case {
    const char* what;
    std::function<std::vector<std::string>(const std::string& id)> replies;
    std::optional<Outcome> expected;
  };
  // The sentences quote "Backup" once an answer has supplied the name. With no answer, the typed
  // "backup" is all there is to quote.
  const Case cases[] = {
      {"ran", [](auto& id) { return std::vector{answer(id, "success", {}, {}, "Backup")}; },
       Outcome{"\u201CBackup\u201D ran to the end.\n", "", 0}},
      {"not for agents",
       [](auto& id) { return std::vector{answer(id, std::nullopt, {}, {}, "Backup", "notForAgents")}; },
       Outcome{"",
               "\u201CBackup\u201D isn't one agents can run. The person can allow it in the macro's "
               "settings: \u201CAgents can run this macro\u201D.",
               1}},
      {"no such macro", [](auto& id) { return std::vector{answer(id, std::nullopt, {}, {}, {}, "noSuchMacro")}; },
       std::nullopt},
      {"no answer in time", [](auto&) { return std::vector<std::string>{}; },
       Outcome{"\u201Cbackup\u201D was asked to run and hasn't finished after 0 seconds. It may still be running.\n",
               "", 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    asio::io_context io;
    StandIn app(io, [&](const AgentRun::Request& request) { return c.replies(request.request); });
    // The short timeout of 0.05 seconds serves the case without an answer and shows as "0 seconds"
    // in its text. The other cases have to be answered within it.
    std::optional<Outcome> outcome = testing::runCoroutine(
        io, AuthoringCLI::runNamed(app.bus, "backup", Value::Dict{{"size", Value(3)}}, 0.05));
    EXPECT_EQ(outcome, c.expected);
    ASSERT_EQ(app.seen.size(), 1u);
    EXPECT_EQ(app.seen[0].macro, "backup");
    EXPECT_EQ(app.seen[0].inputs, (Value::Dict{{"size", Value(3)}}));
  }
}

// Cancelling from inside the answer makes sure that the request has gone out and the command is
// waiting. The command then has to post a Stop carrying that request's id, so that the application
// can tell which run to end.
TEST(AgentRunCommand, ACancelledRunIsWithdrawnUnderItsRequest) {
  asio::io_context io;
  CancellationSource cancel;
  StandIn app(io, [&](const AgentRun::Request&) {
    cancel.cancel();
    return std::vector<std::string>{};
  });
  std::vector<AgentRun::Stop> stops;
  // This second observer listens on the name that requests use too. It sees the request as well,
  // and the exact comparison at the end holds only if Stop::decode turns that down.
  BusSubscription withdrawals = app.bus->observe(std::string(AppInfo::agentRunRequest), io.get_executor(),
                                                 [&stops](std::string object) {
                                                   if (auto stop = AgentRun::Stop::decode(object)) stops.push_back(*stop);
                                                 });
  const Outcome outcome =
      testing::runCoroutine(io, AuthoringCLI::runMacro(app.bus, agentMacro(), Value::Dict{}, 5, cancel.token()));
  EXPECT_EQ(outcome, (Outcome{"", "\u201CBackup\u201D was stopped.", 1}));
  // An io_context that has stopped or run out of work does nothing until it is restarted.
  // Restarting and polling once runs handlers still queued, so a withdrawal posted as the
  // coroutine ended reaches `stops` before the check.
  io.restart();
  io.poll();
  ASSERT_EQ(app.seen.size(), 1u);
  EXPECT_EQ(stops, (std::vector<AgentRun::Stop>{{app.seen[0].request}}));
}

// The application quits (or crashes) after the request: the wait ends then, not at the timeout,
// by id (an MCP run_ tool) and by name (`brindlet run` through the full client).
TEST(AgentRunCommand, TheApplicationLeavingTheBusEndsTheWait) {
  // Giving up the bus name inside the answer puts the loss after the request. The answer that
  // follows belongs to another request, so it can't be what ends the wait, and the 60 second
  // timeout would make a missed loss plain.
  asio::io_context io;
  StandIn app(io, [&](const AgentRun::Request&) {
    app.bus->setOwner(std::string(AppInfo::bundleID), false);
    return std::vector<std::string>{answer("someone else", "success")};
  });
  EXPECT_EQ(testing::runCoroutine(io, AuthoringCLI::runMacro(app.bus, agentMacro(), {}, 60)),
            (Outcome{"", "Brindlet quit before \u201CBackup\u201D finished.", 1}));
  // The first request took the name off the bus. It has to be back, or the second call would
  // report that Brindlet isn't running instead of waiting.
  app.bus->setOwner(std::string(AppInfo::bundleID), true);
  EXPECT_EQ(testing::runCoroutine(io, AuthoringCLI::runNamed(app.bus, "backup", {}, 60)),
            (Outcome{"", "Brindlet quit before \u201Cbackup\u201D finished.", 1}));
  EXPECT_EQ(app.seen.size(), 2u);
}

// Running out of time isn't a failure, since the macro may still finish: the message goes into the
// text and the code is 0. The 0.05 seconds waited are shown as a whole number, 0.
TEST(AgentRunCommand, NoAnswerWithinTheTimeoutMayStillBeRunning) {
  asio::io_context io;
  StandIn app(io, [](const AgentRun::Request&) { return std::vector<std::string>{}; });
  Outcome outcome = testing::runCoroutine(io, AuthoringCLI::runMacro(app.bus, agentMacro(), {}, 0.05));
  EXPECT_EQ(outcome.text,
            "\u201CBackup\u201D was asked to run and hasn't finished after 0 seconds. It may "
            "still be running.\n");
  EXPECT_EQ(outcome.code, 0);
}

// The two refusals are told apart by the name's owner: the first call finds none, and the second
// has one, so only the macro's own setting can stop it. Both must be settled before anything is
// posted, which the empty list at the end checks for the two together.
TEST(AgentRunCommand, AsksNothingOfAnAbsentApplicationOrForAMacroAgentsMayNotRun) {
  asio::io_context io;
  auto bus = std::make_shared<FakeBus>();
  Outcome absent = testing::runCoroutine(io, AuthoringCLI::runMacro(bus, agentMacro(), {}, 5));
  EXPECT_EQ(absent, (Outcome{"", "Brindlet isn't running, so nothing can be run.", 1}));

  bus->setOwner(std::string(AppInfo::bundleID), true);
  Macro closed = agentMacro();
  closed.allowsAgents = false;
  Outcome refused = testing::runCoroutine(io, AuthoringCLI::runMacro(bus, closed, {}, 5));
  EXPECT_EQ(refused.code, 1);
  EXPECT_EQ(refused.error,
            "\u201CBackup\u201D isn't one agents can run. The person can allow it in the macro's "
            "settings: \u201CAgents can run this macro\u201D.");
  EXPECT_TRUE(bus->posted().empty());
}

}  // namespace
}  // namespace brindlet
