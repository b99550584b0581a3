// Run records, coding agents' waiting sessions, agents' run requests on the bus, and the links
// the application is asked to open.
#include <gtest/gtest.h>

#include <QTest>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "agents/agent_run.h"
#include "app_fixture.h"
#include "base/app_info.h"
#include "held_write.h"
#include "plugins/plugin_protocol.h"
#include "stores/activity_log.h"
#include "templates/macro_building.h"

namespace brindlet {
namespace {

namespace fs = std::filesystem;
using testing::AppFixture;
using testing::HeldWrite;

// A step under the name the editor gives the first step of its type.
Step firstStepOf(std::string type, Value::Dict params) {
  std::string name = type + "1";
  return MacroBuilding::step(std::move(type), std::move(name), std::move(params));
}

Macro macroForAgents(std::string name, std::vector<Step> steps) {
  Macro macro;
  macro.name = std::move(name);
  macro.allowsAgents = true;
  macro.allowsLinks = true;
  macro.actions = std::move(steps);
  return macro;
}

RunRecord recordOf(const Uuid& macro, RunStatus status, std::optional<std::string> error = {}) {
  RunRecord record;
  record.id = Uuid::random();
  record.macroID = macro;
  record.macroName = "M";
  record.trigger = "Manual";
  record.startedAt = std::chrono::system_clock::now();
  if (status != RunStatus::running) record.endedAt = record.startedAt + std::chrono::seconds(2);
  record.status = status;
  record.error = std::move(error);
  return record;
}

class Running : public AppFixture {
 protected:
  // Starts over these macros, with one that starts with the application, and waits for its run:
  // by then the start-up is done.
  AppModel& startWith(std::vector<Macro> macros) {
    MacroStore store(files().macros);
    Macro started = macroForAgents("Started", {firstStepOf("stop", {})});
    TriggerConfig startup;
    startup.type = "startup";
    started.triggers = {startup};
    macros.push_back(started);
    for (const Macro& macro : macros) store.save(macro);
    AppModel& app = start();
    EXPECT_TRUE(until([&] { return ranTo(started.id, RunStatus::success); }));
    return app;
  }

  bool ranTo(const Uuid& macro, RunStatus status) const {
    for (const RunRecord& run : model->runs()) {
      if (run.macroID == macro && run.status == status) return true;
    }
    return false;
  }
};

TEST_F(Running, ARunIsListedOnceCountedOnceAndLoggedASecondLater) {
  AppModel& app = startWith({});
  const std::size_t listed = app.runs().size();
  const Uuid macro = Uuid::random();
  RunRecord run = recordOf(macro, RunStatus::running);
  app.record(run);
  run.status = RunStatus::failed;
  run.endedAt = run.startedAt + std::chrono::seconds(3);
  app.record(run);
  app.record(run);
  ASSERT_EQ(app.runs().size(), listed + 1);
  EXPECT_EQ(app.runs().front().status, RunStatus::failed);
  EXPECT_EQ(app.usage().at(macro).runs, 1);
  EXPECT_EQ(app.usage().at(macro).failures, 1);
  ASSERT_TRUE(until([&] {
    const auto entries = ActivityLog::load(files().activity).entries();
    return std::any_of(entries.begin(), entries.end(), [&](const auto& entry) { return entry.id == run.id; });
  }));
}

TEST_F(Running, HeldRunsOfOneMacroFoldAndTheListKeepsThreeHundred) {
  AppModel& app = startWith({});
  const Uuid macro = Uuid::random();
  app.record(recordOf(macro, RunStatus::success));
  for (int i = 0; i < 3; ++i) app.record(recordOf(macro, RunStatus::held, "All triggers are paused."));
  app.record(recordOf(macro, RunStatus::held, "Snoozed."));
  std::vector<RunStatus> statuses;
  for (const RunRecord& run : app.runs()) {
    if (run.macroID == macro) statuses.push_back(run.status);
  }
  EXPECT_EQ(statuses, (std::vector<RunStatus>{RunStatus::held, RunStatus::held, RunStatus::success}));

  for (int i = 0; i < 301; ++i) app.record(recordOf(Uuid::random(), RunStatus::running));
  EXPECT_EQ(app.runs().size(), 300u);
}

// The files are written on the saver's thread: while one save takes seconds, the main thread
// goes on answering, and the file ends with the last counts.
TEST_F(Running, TheMainThreadAnswersWhileAUsageSaveIsHeld) {
  const HeldWrite usage(files().usage);
  writer = usage.writer();
  AppModel& app = start();
  const Uuid macro = Uuid::random();
  app.record(recordOf(macro, RunStatus::success));
  ASSERT_TRUE(QTest::qWaitFor([&] { return usage.isHeld(); }));

  bool answered = false;
  QMetaObject::invokeMethod(&app, [&] { answered = true; }, Qt::QueuedConnection);
  app.record(recordOf(macro, RunStatus::failed));
  EXPECT_TRUE(QTest::qWaitFor([&] { return answered; }));
  EXPECT_FALSE(fs::exists(files().usage));

  usage.release();
  const auto savedCounts = [&] {
    flushSaves();
    const auto all = UsageStore(SavedFile{files().usage, saver}).load();
    const auto found = all.find(macro);
    return found == all.end() ? std::pair(std::int64_t{0}, std::int64_t{0})
                              : std::pair(found->second.runs, found->second.failures);
  };
  EXPECT_TRUE(until([&] { return savedCounts() == std::pair(std::int64_t{2}, std::int64_t{1}); }));
}

// The counts are written once for a burst of runs, a second after the first of them, and at a
// quit whatever is left; a record that comes again is counted once however many runs came since.
TEST_F(Running, UsageIsWrittenOnceForABurstOfRunsAndAtTheQuit) {
  AppModel& app = startWith({});
  flushSaves();
  const auto writes = [&] { return fs::exists(files().usage) ? fs::last_write_time(files().usage) : fs::file_time_type{}; };
  const auto before = writes();
  const Uuid macro = Uuid::random();
  const RunRecord first = recordOf(macro, RunStatus::success);
  for (int i = 0; i < 50; ++i) app.record(i == 0 ? first : recordOf(macro, RunStatus::success));
  app.record(first);
  EXPECT_EQ(app.usage().at(macro).runs, 50);
  flushSaves();
  EXPECT_EQ(writes(), before);  // nothing yet: the burst is still coming
  ASSERT_TRUE(until([&] {
    flushSaves();
    const auto all = UsageStore(SavedFile{files().usage, saver}).load();
    return all.contains(macro) && all.at(macro).runs == 50;
  }));

  app.record(recordOf(macro, RunStatus::failed));
  app.prepareToQuit();
  flushSaves();
  EXPECT_EQ(UsageStore(SavedFile{files().usage, saver}).load().at(macro).failures, 1);
}

TEST_F(Running, QuittingWritesTheActivityLogAtOnceWithTheRunsStillOnTheirWay) {
  AppModel& app = startWith({});
  const RunRecord run = recordOf(Uuid::random(), RunStatus::success);
  app.record(run);
  // A run that ended just before the quit: its record is queued, as the engine hands it over.
  const RunRecord last = recordOf(Uuid::random(), RunStatus::success);
  asio::post(mainThread(), [&app, last] { app.record(last); });
  app.prepareToQuit();
  const auto entries = ActivityLog::load(files().activity).entries();
  ASSERT_GE(entries.size(), 2u);
  EXPECT_EQ(entries[0].id, last.id);
  EXPECT_EQ(entries[1].id, run.id);
}

// After a restart the recent runs are the logged ones, so the editor's header, the inspector's
// counts and the activity view say the same of a macro's past runs.
TEST_F(Running, AfterARestartTheRecentRunsStartWithTheLoggedOnesNewestFirst) {
  AppModel& first = start();
  const Uuid macro = Uuid::random();
  const Timestamp started = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
  RunRecord failed = recordOf(macro, RunStatus::failed, "Broken");
  failed.startedAt = started;
  failed.endedAt = started + std::chrono::milliseconds(1500);
  StepLog step;
  step.name = "shell1";
  step.type = "shell";
  step.label = "Check the disk";
  step.status = RunStatus::failed;
  step.message = "exit 1";
  failed.steps.push_back(step);
  first.record(failed);
  RunRecord held = recordOf(macro, RunStatus::held, "Snoozed.");
  held.startedAt = started + std::chrono::seconds(5);
  held.endedAt = std::nullopt;
  first.record(held);
  // Still running at the quit, which ends it: logged as cancelled, after the others.
  const RunRecord underWay = recordOf(Uuid::random(), RunStatus::running);
  first.record(underWay);
  first.prepareToQuit();
  model.reset();

  AppModel& again = start();
  ASSERT_EQ(again.runs().size(), 3u);
  EXPECT_EQ(again.runs()[0].id, underWay.id);
  EXPECT_EQ(again.runs()[0].status, RunStatus::cancelled);
  const RunRecord& newest = again.runs()[1];
  EXPECT_EQ(newest.id, held.id);
  EXPECT_EQ(newest.status, RunStatus::held);
  EXPECT_EQ(newest.error, "Snoozed.");
  EXPECT_EQ(newest.endedAt, std::nullopt);
  const std::optional<RunRecord> last = again.lastRun(macro);
  ASSERT_TRUE(last.has_value());
  EXPECT_EQ(last->id, failed.id);
  EXPECT_EQ(last->macroName, "M");
  EXPECT_EQ(last->trigger, "Manual");
  EXPECT_EQ(last->startedAt, started);
  EXPECT_EQ(last->duration(), 1.5);
  EXPECT_EQ(last->error, "Broken");
  ASSERT_EQ(last->steps.size(), 1u);
  EXPECT_EQ(last->steps[0].label, "Check the disk");
  EXPECT_EQ(last->steps[0].status, RunStatus::failed);
  EXPECT_EQ(last->steps[0].message, "exit 1");

  // New runs go in front of them.
  const RunRecord next = recordOf(macro, RunStatus::success);
  again.record(next);
  EXPECT_EQ(again.runs().front().id, next.id);
  EXPECT_EQ(again.runs().size(), 4u);
}

// The notifier that runs a notification's macro is among the services the engine's actions
// hold: what it is handed holds the engine weakly, so the two don't keep each other alive
// once the application has gone, and a click after that runs nothing.
TEST_F(Running, TheNotificationsRunDoesntKeepTheEngineAlive) {
  std::function<void(Uuid)> runMacro;
  std::weak_ptr<Engine> engine;
  moreServices = [&](ApplicationServices& services, const ApplicationCallbacks&, asio::any_io_executor) {
    services.setOnRunMacro = [&runMacro](std::function<void(Uuid)> run) { runMacro = std::move(run); };
    engine = services.engine.engine;
  };
  startWith({});
  ASSERT_TRUE(runMacro);
  model.reset();
  pressed = nullptr;  // the shortcut service's callback, which holds the engine's trigger route
  EXPECT_TRUE(until([&] {
    runQueuedWork();
    return engine.expired();
  }, std::chrono::seconds(5)));
  runMacro(Uuid::random());
  runQueuedWork();
}

TEST_F(Running, WaitingAgentSessionsComeGoAndExpire) {
  AppModel& app = startWith({});
  const Value::Dict payload{{"session", Value("s1")}, {"project", Value("site")}, {"appBundleID", Value("org.gnome.Terminal")}};
  app.agents().note(TriggerEvent("plugin:claude-code.needsYou", payload, now));
  ASSERT_EQ(app.agents().activity().waiting.size(), 1u);
  flushSaves();
  const auto heard = UserDefaults(support / "defaults.json").value(AgentActivity::lastHeardKey);
  ASSERT_TRUE(heard && heard->isDict());
  EXPECT_TRUE(heard->dictPayload()->contains("claude-code"));

  app.agents().note(TriggerEvent("plugin:claude-code.finished", payload, now));
  EXPECT_TRUE(app.agents().activity().waiting.empty());
  app.agents().note(TriggerEvent("plugin:backup.needsYou", payload, now));
  // One expiry for each event an agent sent, none for the other.
  ASSERT_TRUE(until([&] { return sleeps.size() >= 2; }));
  runQueuedWork();
  EXPECT_EQ(sleeps.size(), 2u);

  // Left waiting: gone once the 1801 s wait has passed, with no further event.
  now += std::chrono::seconds(10);
  app.agents().note(TriggerEvent("plugin:claude-code.needsYou", payload, now));
  now += std::chrono::seconds(1801);
  ASSERT_TRUE(until([&] { return sleeps.size() == 3; }));
  EXPECT_EQ(sleeps.back(), std::chrono::seconds(1801));
  ASSERT_TRUE(until([&] { return app.agents().activity().waiting.empty(); }));
}

// A wait for a session to go stale ends with the application object, not half an hour later.
TEST_F(Running, TheWaitsForSessionsToGoStaleEndWithTheApplicationObject) {
  shortening = 1;
  AppModel& app = startWith({});
  app.agents().note(TriggerEvent("plugin:claude-code.needsYou", {{"session", Value("s1")}}, now));
  ASSERT_TRUE(until([&] { return *sleeping == 1; }));
  model.reset();
  runQueuedWork();
  EXPECT_EQ(*sleeping, 0);
}

TEST_F(Running, AttendingASessionBringsForwardOnlyADesktopFileID) {
  AppModel& app = startWith({});
  for (const char* app_id : {"org.gnome.Terminal", "../evil", ".hidden", "a/b", ""}) {
    app.agents().note(TriggerEvent("plugin:codex.needsYou", {{"session", Value(app_id)}, {"appBundleID", Value(app_id)}}, now));
    ASSERT_FALSE(app.agents().activity().waiting.empty());
    app.agents().attend(app.agents().activity().waiting.back());
  }
  EXPECT_TRUE(app.agents().activity().waiting.empty());
  EXPECT_EQ(broughtForward, std::vector<std::string>{"org.gnome.Terminal"});
}

class AgentRuns : public Running {
 protected:
  void SetUp() override {
    answers = bus->observe(std::string(AppInfo::agentRunResponse), mainThread(),
                           [this](std::string object) { answered.push_back(*AgentRun::Answer::decode(object)); });
  }
  void ask(const std::string& id, const Macro& macro) { ask(id, macro.id.string()); }
  void ask(const std::string& id, const std::string& idOrName) {
    bus->post(std::string(AppInfo::agentRunRequest), AgentRun::Request{id, idOrName, {}}.encode());
  }
  const AgentRun::Answer* answerTo(const std::string& id) const {
    for (const auto& answer : answered) {
      if (answer.request == id) return &answer;
    }
    return nullptr;
  }

  BusSubscription answers;
  std::vector<AgentRun::Answer> answered;
};

TEST_F(AgentRuns, EachRequestIsAnsweredWithHowItsRunWent) {
  Macro returns = macroForAgents("Returns", {firstStepOf("stop", {{"value", Value("ok")}})});
  Macro silent = macroForAgents("Silent", {firstStepOf("stop", {})});
  Macro failing = macroForAgents("Failing", {firstStepOf("calculate", {{"expression", Value("1/")}})});
  Macro off = macroForAgents("Off", {firstStepOf("stop", {})});
  off.isEnabled = false;
  Macro closed = macroForAgents("Closed", {firstStepOf("stop", {})});
  closed.allowsAgents = false;
  startWith({returns, silent, failing, off, closed});

  ask("r", returns);
  ask("s", "silent");  // by name, ignoring case
  ask("f", failing);
  ask("o", off);
  ask("c", "Closed");
  ask("u", "Unknown");
  // Without "inputs" the request can't be read: no answer.
  bus->post(std::string(AppInfo::agentRunRequest),
            "{\"request\":\"n\",\"macro\":\"" + returns.id.string() + "\"}");
  bus->post(std::string(AppInfo::agentRunRequest), "not json");
  ASSERT_TRUE(until([&] { return answered.size() >= 6; }));
  runQueuedWork();
  EXPECT_EQ(answered.size(), 6u);
  const std::nullopt_t none = std::nullopt;
  EXPECT_EQ(*answerTo("r"), (AgentRun::Answer{"r", "success", none, "ok", "Returns", none}));
  EXPECT_EQ(*answerTo("s"), (AgentRun::Answer{"s", "success", none, none, "Silent", none}));
  ASSERT_NE(answerTo("f"), nullptr);
  EXPECT_EQ(answerTo("f")->status, "failed");
  EXPECT_TRUE(answerTo("f")->error.has_value());
  EXPECT_EQ(*answerTo("o"), (AgentRun::Answer{"o", none, none, none, "Off", none}));
  EXPECT_EQ(*answerTo("c"), (AgentRun::Answer{"c", none, none, none, "Closed", "notForAgents"}));
  EXPECT_EQ(*answerTo("u"), (AgentRun::Answer{"u", none, none, none, none, "noSuchMacro"}));
}

TEST_F(AgentRuns, RequestsHandedInAreAnsweredAndTheBusIsNotListenedToTwice) {
  moreServices = [](ApplicationServices& services, const ApplicationCallbacks&, asio::any_io_executor) {
    services.runRequestsHeld = true;
  };
  Macro returns = macroForAgents("Returns", {firstStepOf("stop", {{"value", Value("ok")}})});
  MacroStore(files().macros).save(returns);
  AppModel& app = start();
  // Handed in before the start has finished (its steps run on this thread's loop), and after.
  app.runRequested(AgentRun::Request{"early", returns.id.string(), {}}.encode());
  ASSERT_TRUE(until([&] { return answered.size() == 1; }));
  app.runRequested(AgentRun::Request{"later", "returns", {}}.encode());
  ask("posted", returns);  // the bus is not listened to for them
  ASSERT_TRUE(until([&] { return answered.size() >= 2; }));
  runQueuedWork();
  ASSERT_EQ(answered.size(), 2u);
  EXPECT_EQ(*answerTo("early"), (AgentRun::Answer{"early", "success", std::nullopt, "ok", "Returns", std::nullopt}));
  EXPECT_NE(answerTo("later"), nullptr);
}

TEST_F(AgentRuns, ASecondRequestWhileADropMacroRunsIsDropped) {
  Macro slow = macroForAgents("Slow", {firstStepOf("wait", {{"seconds", Value(0.5)}})});
  startWith({slow});
  ask("first", slow);
  ASSERT_TRUE(until([&] { return model->isRunning(slow.id); }));
  ask("second", slow);
  ASSERT_TRUE(until([&] { return answered.size() == 2; }));
  EXPECT_EQ(answered[0].request, "second");
  EXPECT_EQ(answered[0].status, "dropped");
  EXPECT_EQ(answered[1], (AgentRun::Answer{"first", "success", std::nullopt, std::nullopt, "Slow", std::nullopt}));
}

// The asker's withdrawal stops its own run as the person's Stop does: recorded as cancelled.
TEST_F(AgentRuns, AWithdrawnRequestStopsItsRunAndTheLogSaysSo) {
  Macro slow = macroForAgents("Slow", {firstStepOf("wait", {{"seconds", Value(60)}})});
  startWith({slow});
  ask("first", slow);
  ASSERT_TRUE(until([&] { return model->isRunning(slow.id); }));
  bus->post(std::string(AppInfo::agentRunRequest), AgentRun::Stop{"someone else's"}.encode());
  bus->post(std::string(AppInfo::agentRunRequest), AgentRun::Stop{"first"}.encode());
  ASSERT_TRUE(until([&] { return answered.size() == 1; }));
  EXPECT_EQ(answered[0].request, "first");
  EXPECT_EQ(answered[0].status, "cancelled");
  ASSERT_TRUE(until([&] {
    const auto entries = ActivityLog::load(files().activity).entries();
    return std::any_of(entries.begin(), entries.end(), [&](const auto& entry) {
      return entry.macroID == slow.id && entry.status == "cancelled";
    });
  }));
}

// A withdrawal names one request: the person's run of the same macro and another asker's go on
// and write their lines, beside the withdrawn run ("parallel") or ahead of and behind it in the
// queue, where the withdrawn one leaves without its turn. Gives the lines written, in order.
class Withdrawals : public AgentRuns {
 protected:
  std::string withdrawOneBeside(ConcurrencyPolicy policy) {
    const fs::path written = support / "written";
    Macro slow = macroForAgents("Slow", {firstStepOf("wait", {{"seconds", Value(0.5)}}),
                                         firstStepOf("writeFile", {{"path", Value(written.string())},
                                                                   {"contents", Value("{{trigger.type}}\n")},
                                                                   {"append", Value(true)}})});
    slow.concurrency = policy;
    AppModel& app = startWith({slow});
    app.run(slow.id);
    EXPECT_TRUE(until([&] { return app.isRunning(slow.id); }));
    ask("withdrawn", slow);
    ask("other", slow);
    const auto running = [&] {
      return std::count_if(app.runs().begin(), app.runs().end(), [&](const RunRecord& run) {
        return run.macroID == slow.id && run.status == RunStatus::running;
      });
    };
    EXPECT_TRUE(until([&] { return running() == (policy == ConcurrencyPolicy::parallel ? 3 : 1); }));
    bus->post(std::string(AppInfo::agentRunRequest), AgentRun::Stop{"withdrawn"}.encode());
    EXPECT_TRUE(until([&] { return answerTo("withdrawn") != nullptr; }));
    EXPECT_EQ(answerTo("withdrawn") ? answerTo("withdrawn")->status : std::nullopt, "cancelled");
    // In the queue it leaves before the person's run, ahead of it, has ended.
    if (policy == ConcurrencyPolicy::queue) {
      EXPECT_FALSE(ranTo(slow.id, RunStatus::success));
    }

    EXPECT_TRUE(until([&] { return answerTo("other") != nullptr && !app.isRunning(slow.id); }));
    EXPECT_EQ(answerTo("other") ? answerTo("other")->status : std::nullopt, "success");
    std::vector<std::string> ends;
    for (const RunRecord& run : app.runs()) {
      if (run.macroID == slow.id) ends.push_back(run.trigger + " " + std::string(rawValue(run.status)));
    }
    std::sort(ends.begin(), ends.end());
    EXPECT_EQ(ends, (std::vector<std::string>{"AI agent cancelled", "AI agent success", "Manual success"}));
    std::ifstream file(written);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  }
};

TEST_F(Withdrawals, BesideOtherRunsOnlyTheWithdrawnOneStops) {
  const std::string lines = withdrawOneBeside(ConcurrencyPolicy::parallel);
  EXPECT_TRUE(lines == "manual\nagent\n" || lines == "agent\nmanual\n") << lines;
}

TEST_F(Withdrawals, AWithdrawnRunLeavesTheQueueAndTheOthersKeepTheirTurns) {
  EXPECT_EQ(withdrawOneBeside(ConcurrencyPolicy::queue), "manual\nagent\n");
}

// Names are looked up in the list as it is now: after a macro is added, renamed and removed.
TEST_F(AgentRuns, LookUpsFollowTheListAsItChanges) {
  AppModel& app = startWith({});
  Macro late = macroForAgents("Late", {firstStepOf("stop", {})});
  const std::nullopt_t none = std::nullopt;
  const AgentRun::Answer unknown{"", none, none, none, none, "noSuchMacro"};
  const AgentRun::Answer ran{"", "success", none, none, "", none};
  // Once the list is saved as it now is, the engine has been handed it too.
  const auto storedAs = [&](std::optional<std::string> name) {
    EXPECT_TRUE(until([&] {
      const std::optional<Macro> stored = MacroStore(files().macros).loadOwn(late.id);
      return (stored ? std::optional(stored->name) : std::nullopt) == name;
    }));
    runQueuedWork();
  };
  const auto answerFor = [&](const std::string& request, const std::string& name) {
    ask(request, name);
    EXPECT_TRUE(until([&] { return answerTo(request) != nullptr; })) << request;
    AgentRun::Answer answer = answerTo(request) ? *answerTo(request) : AgentRun::Answer{};
    answer.request.clear();
    return answer;
  };
  EXPECT_EQ(answerFor("before", "late"), unknown);
  std::vector<Macro> added = app.macros();
  added.push_back(late);
  app.setMacros(added);
  storedAs("Late");
  AgentRun::Answer named = ran;
  named.name = "Late";
  EXPECT_EQ(answerFor("added", "late"), named);
  app.update(late.id, [](Macro& macro) { macro.name = "Later"; });
  storedAs("Later");
  EXPECT_EQ(answerFor("renamed", "late"), unknown);
  named.name = "Later";
  EXPECT_EQ(answerFor("new name", "later"), named);
  app.deleteMacro(late.id);
  storedAs(std::nullopt);
  EXPECT_EQ(answerFor("removed", "later"), unknown);
}

TEST_F(Running, LinksOpenedBeforeTheStartRunOnceItIsDone) {
  Macro linked = macroForAgents("Linked", {firstStepOf("stop", {})});
  Macro closed = macroForAgents("Closed", {firstStepOf("stop", {})});
  closed.allowsLinks = false;
  MacroStore store(files().macros);
  store.save(linked);
  store.save(closed);
  AppModel& app = start();
  app.open({PluginProtocol::runLink(linked), PluginProtocol::runLink(closed), "https://example.com",
            "file:///tmp/x.BRINDLET"});
  ASSERT_TRUE(until([&] { return ranTo(linked.id, RunStatus::success); }));
  runQueuedWork();
  EXPECT_FALSE(ranTo(closed.id, RunStatus::success));
}

TEST_F(Running, FoldersAreListedOnceIgnoringCaseAndTestValuesMustAllBeTexts) {
  AppModel& app = startWith({});
  std::vector<Macro> macros;
  for (const char* folder : {"beta", "Alpha", "", "gamma", "beta"}) {
    Macro macro;
    macro.folder = folder;
    macros.push_back(macro);
  }
  app.setMacros(macros);
  EXPECT_EQ(app.questions().folders(), (std::vector<std::string>{"Alpha", "beta", "gamma"}));

  UserDefaults& defaults = *app.defaults();
  defaults.set("TestValues." + macros[0].id.string(), Value(Value::Dict{{"path", Value("/tmp")}}));
  defaults.set("TestValues." + macros[1].id.string(), Value(Value::Dict{{"path", Value("/tmp")}, {"n", Value(3)}}));
  EXPECT_EQ(app.questions().testValues(macros[0].id), (std::map<std::string, std::string>{{"path", "/tmp"}}));
  EXPECT_TRUE(app.questions().testValues(macros[1].id).empty());
  EXPECT_TRUE(app.questions().testValues(macros[2].id).empty());
}

}  // namespace
}  // namespace brindlet
