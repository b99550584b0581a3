// Global shortcuts of the switched-on macros and of Quick Run, and the service state that the
// views read and change.
#include <gtest/gtest.h>

#include <algorithm>
#include <asio/co_spawn.hpp>
#include <asio/use_future.hpp>
#include <atomic>
#include <thread>

#include "app_fixture.h"
#include "core/editor/card_facts.h"
#include "core/main_window/sidebar_model.h"
#include "logic/scope.h"
#include "core/application/problems_on_stderr.h"
#include "core/application/topics/quick_run.h"
#include "model/macro_order.h"
#include "plugins/plugin_protocol.h"
#include "base/brindlet_error.h"
#include "stores/activity_log.h"
#include "stores/json_file.h"
#include "stores/usage_store.h"
#include "stores/user_defaults.h"
#include "support/named_macro.h"

namespace brindlet {
namespace {

namespace fs = std::filesystem;
using testing::AppFixture;
using testing::named;

TriggerConfig hotkeyTrigger(std::optional<Value> stored) {
  TriggerConfig trigger;
  trigger.type = "hotkey";
  if (stored) trigger.params["hotkey"] = *stored;
  return trigger;
}

Value shortcut(std::uint32_t keyCode, const std::string& display) {
  return Hotkey{keyCode, 0x100000, display}.value();
}

TEST(QuickRunShortcut, ReadsTheStoredFormOrTheDefault) {
  struct Case {
    const char* what;
    std::optional<Value> stored;
    std::optional<Hotkey> expected;
  };
  const Hotkey fallback{49, 0xC0000, "\u2303\u2325Space"};
  const Case cases[] = {
      {"nothing stored", std::nullopt, fallback},
      {"not a dictionary", Value("x"), fallback},
      {"removed", Value(Value::Dict{{"off", Value(true)}}), std::nullopt},
      {"stored", shortcut(12, "\u2318Q"), Hotkey{12, 0x100000, "\u2318Q"}},
      {"without a display", Value(Value::Dict{{"keyCode", Value(12)}, {"modifiers", Value(0)}}), Hotkey{12, 0, ""}},
      {"a key code that is no whole number", Value(Value::Dict{{"keyCode", Value(1.5)}, {"modifiers", Value(0)}}),
       std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ::brindlet::testing::TempDir folder;
    UserDefaults defaults(folder / "defaults.json");
    if (c.stored) defaults.set(QuickRun::hotkeyKey, *c.stored);
    EXPECT_EQ(QuickRun::hotkey(defaults), c.expected);
  }
}

using Shortcuts = AppFixture;

TEST_F(Shortcuts, OnlySwitchedOnMacrosRegisterTheirValidShortcutsBesideQuickRun) {
  Macro on;
  on.triggers = {hotkeyTrigger(shortcut(1, "\u2318A")), hotkeyTrigger(std::nullopt),
                 hotkeyTrigger(Value("not a shortcut")), hotkeyTrigger(shortcut(2, "taken"))};
  Macro off;
  off.isEnabled = false;
  off.triggers = {hotkeyTrigger(shortcut(3, "\u2318C"))};
  MacroStore store(files().macros);
  store.save(on);
  store.save(off);
  AppModel& app = start();
  ASSERT_EQ(registrations.size(), 1u);
  EXPECT_EQ(registrations[0], (std::map<Uuid, Hotkey>{{on.triggers[0].id, Hotkey{1, 0x100000, "\u2318A"}},
                                                       {on.triggers[3].id, Hotkey{2, 0x100000, "taken"}},
                                                       {QuickRun::id(), Hotkey{49, 0xC0000, "\u2303\u2325Space"}}}));
  EXPECT_EQ(app.shortcuts().conflicts(), std::set<Uuid>{on.triggers[3].id});

  // An unchanged set registers nothing again and keeps its conflicts; switching the other
  // macro on adds its shortcut.
  std::vector<Macro> macros = app.macros();
  app.setMacros(macros);
  for (Macro& macro : macros) macro.isEnabled = true;
  app.setMacros(macros);
  ASSERT_TRUE(until([&] { return registrations.size() == 2; }));
  EXPECT_TRUE(registrations[1].contains(off.triggers[0].id));
  EXPECT_EQ(app.shortcuts().conflicts(), std::set<Uuid>{on.triggers[3].id});
}

TEST_F(Shortcuts, APressRunsTheMacroOfThatTriggerOnlyAndQuickRunIsNoEvent) {
  Macro first;
  first.triggers = {hotkeyTrigger(shortcut(1, "\u2318A"))};
  Macro second;
  second.triggers = {hotkeyTrigger(shortcut(2, "\u2318B"))};
  for (Macro* macro : {&first, &second}) {
    Step stop;
    stop.type = "stop";
    stop.name = "stop1";
    macro->actions = {stop};
  }
  MacroStore store(files().macros);
  store.save(first);
  store.save(second);
  AppModel& app = start();
  ASSERT_TRUE(until([&] { return app.macros().size() == 2; }));
  runQueuedWork();
  int toggled = 0;
  QObject::connect(&app.shortcuts(), &brindlet::Shortcuts::quickRunToggled, [&toggled] { ++toggled; });
  pressShortcut(QuickRun::id(), Hotkey{49, 0xC0000, "\u2303\u2325Space"});
  pressShortcut(second.triggers[0].id, Hotkey{2, 0x100000, "\u2318B"});
  ASSERT_TRUE(until([&] { return toggled == 1; })) << "the Quick Run press toggles the palette";
  ASSERT_TRUE(until([&] { return !app.runs().empty() && app.runs().front().endedAt.has_value(); }));
  runQueuedWork();
  ASSERT_EQ(app.runs().size(), 1u);
  EXPECT_EQ(app.runs().front().macroID, second.id);
}

// The desktop grabs a map's shortcuts in its order and refuses a combination grabbed already:
// a press of the combination reaches the id that grabbed it first.
std::optional<Uuid> grabbedFirst(const std::map<Uuid, Hotkey>& registered, const Hotkey& pressed) {
  for (const auto& [id, hotkey] : registered) {
    if (hotkey.keyCode == pressed.keyCode && hotkey.modifiers == pressed.modifiers) return id;
  }
  return std::nullopt;
}

TEST_F(Shortcuts, ADuplicatedMacroLeavesItsShortcutWithTheOriginal) {
  const Hotkey keys{38, 0x100000 | 0x80000, "\u2325\u2318J"};
  Macro original;
  original.name = "Say Hello";
  original.triggers = {hotkeyTrigger(keys.value())};
  Step stop;
  stop.type = "stop";
  stop.name = "stop1";
  original.actions = {stop};
  MacroStore(files().macros).save(original);
  AppModel& app = start();
  ASSERT_TRUE(until([&] { return !registrations.empty(); }));
  const auto press = [&]() -> std::optional<Uuid> {
    const std::size_t before = app.runs().size();
    const std::optional<Uuid> trigger = grabbedFirst(registrations.back(), keys);
    if (!trigger) return std::nullopt;
    pressShortcut(*trigger, keys);
    if (!until([&] { return app.runs().size() > before && app.runs().front().endedAt.has_value(); })) return std::nullopt;
    return app.runs().front().macroID;
  };
  const auto cardIssues = [&](const Macro& macro) {
    const EditorEnvironment environment;
    const Scope::Places scope(macro, app.registry(), {});
    const CardContext context{.registry = app.registry(), .macros = app.macros(), .scope = scope,
                              .environment = environment,
                              .hotkeyConflicts = app.shortcuts().conflicts(),
                              .hotkeysHeldByMacro = &app.shortcuts().heldByMacro()};
    return CardRules::trigger(macro, macro.triggers.at(0), context).issues;
  };

  // The sidebar marks the copy's row as it marks other trigger problems, redrawn once the
  // shortcut is found held.
  SidebarModel sidebar(app);
  const auto markOf = [&](const Macro& macro) { return RowState::mark(macro, sidebar.facts(macro), app.now()); };
  bool redrawnHeld = false;
  QObject::connect(&sidebar, &QAbstractItemModel::dataChanged, [&](const QModelIndex& first, const QModelIndex& last) {
    const QModelIndex copyRow = sidebar.indexOf({.kind = SidebarItem::Kind::macro, .macro = app.macros().back().id});
    redrawnHeld = redrawnHeld || (!app.shortcuts().heldByMacro().empty() && copyRow.parent() == first.parent() &&
                                  first.row() <= copyRow.row() && copyRow.row() <= last.row());
  });
  app.duplicate(original.id);
  ASSERT_TRUE(until([&] { return !app.shortcuts().heldByMacro().empty(); }));
  const Macro copy = app.macros().back();
  EXPECT_TRUE(redrawnHeld);
  EXPECT_EQ(markOf(copy), RowState::Mark::needsSetup);
  EXPECT_EQ(markOf(app.macros().front()), RowState::Mark::none);
  EXPECT_EQ(app.shortcuts().heldByMacro(), (std::map<Uuid, Uuid>{{copy.triggers[0].id, original.id}}));
  EXPECT_FALSE(registrations.back().contains(copy.triggers[0].id));
  EXPECT_EQ(press(), original.id);
  EXPECT_TRUE(cardIssues(app.macros().front()).empty());
  EXPECT_EQ(cardIssues(copy), std::vector<std::string>{
      "This shortcut is already used by your macro \u201CSay Hello\u201D, which keeps it. Pick a different one."});

  // Deleting the copy leaves the registration as it was; deleting the original hands the
  // shortcut to the copy.
  const std::size_t registered = registrations.size();
  app.deleteMacro(copy.id);
  ASSERT_TRUE(until([&] { return app.shortcuts().heldByMacro().empty(); }));
  EXPECT_EQ(registrations.size(), registered);
  EXPECT_EQ(press(), original.id);
  app.duplicate(original.id);
  ASSERT_TRUE(until([&] { return !app.shortcuts().heldByMacro().empty(); }));
  const Uuid second = app.macros().back().id;
  app.deleteMacro(original.id);
  ASSERT_TRUE(until([&] { return app.shortcuts().heldByMacro().empty(); }));
  EXPECT_EQ(press(), second);
}

using ServiceState = AppFixture;

// A refusal by the rate limit suspends the macro's triggers for the minute after it, unless the
// macro is changed: the engine then forgets the suspension, and so do the views.
TEST_F(ServiceState, ARateLimitedMacroIsSuspendedUntilTheMinuteEndsOrItChanges) {
  const Macro busy = named("Busy");
  saveInOrder({busy});
  AppModel& app = start();
  const auto refuse = [&] {
    RunRecord refusal;
    refusal.id = Uuid::random();
    refusal.macroID = busy.id;
    refusal.macroName = busy.name;
    refusal.status = RunStatus::rateLimited;
    refusal.startedAt = now;
    refusal.endedAt = now;
    refusal.error = "Triggered too many times in a row. Its triggers are suspended for 60 seconds.";
    app.record(refusal);
  };
  refuse();
  ASSERT_TRUE(until([&] { return app.suspension(busy.id).has_value(); }));
  EXPECT_EQ(app.suspension(busy.id)->until, now + std::chrono::seconds(60));
  now += std::chrono::seconds(60);
  EXPECT_EQ(app.suspension(busy.id), std::nullopt) << "the minute is over";

  now -= std::chrono::seconds(30);
  ASSERT_TRUE(app.suspension(busy.id).has_value());
  app.update(busy.id, [](Macro& macro) { macro.name = "Busy Too"; });
  EXPECT_EQ(app.suspension(busy.id), std::nullopt) << "changed since the refusal";
  now += std::chrono::seconds(1);
  refuse();
  EXPECT_TRUE(until([&] { return app.suspension(busy.id).has_value(); })) << "refused again after the change";
}

TEST_F(ServiceState, MacrosUsingAPluginLookIntoNestedStepsAndNotAtLongerIds) {
  Step nested;
  nested.type = "plugin:backup.start";
  Step branch;
  branch.type = "if";
  branch.children = {nested};
  Macro deep;
  deep.actions = {branch};
  Macro other;
  TriggerConfig longer;
  longer.type = "plugin:backups.finished";
  other.triggers = {longer};
  Macro paid;
  TriggerConfig payment;
  payment.type = "payment";
  paid.triggers = {payment};
  paid.isEnabled = false;
  fs::create_directories(files().macros);
  AppModel& app = start();
  app.setMacros({deep, other, paid});
  ASSERT_EQ(app.plugins().macrosUsing("backup").size(), 1u);
  EXPECT_EQ(app.plugins().macrosUsing("backup")[0].id, deep.id);
  ASSERT_EQ(app.payments().macrosUsing().size(), 1u);
  EXPECT_EQ(app.payments().macrosUsing()[0].id, paid.id);
}

TEST_F(ServiceState, EveryAssignmentOfAViewPropertyIsAnnouncedEvenWithoutAChange) {
  AppModel& app = start();
  int announced = 0;
  QObject::connect(&app.session(), &SessionState::isPausedChanged, [&announced] { ++announced; });
  for (auto signal : {&EditorState::showInspectorChanged, &EditorState::expandedChanged,
                      &EditorState::draggingStepChanged, &EditorState::selectionChanged}) {
    QObject::connect(&app.editor(), signal, [&announced] { ++announced; });
  }
  app.session().setPaused(false);
  app.session().setPaused(false);
  app.editor().setShowInspector(app.editor().showInspector());
  app.editor().setExpanded({Uuid::random()});
  app.editor().setDraggingStep(std::nullopt);
  app.editor().setSelection(app.editor().selection());
  EXPECT_EQ(announced, 6);
  EXPECT_EQ(app.editor().expanded().size(), 1u);
}

// Every window holds the one settings store: a change made through it is read back at once by
// the object and announced once with its key, from this thread or another.
TEST_F(ServiceState, ASettingChangedAnywhereIsAnnouncedWithItsKey) {
  AppModel& app = start();
  std::vector<std::string> keys;
  QObject::connect(&app, &AppModel::defaultChanged, [&keys](const std::string& key) { keys.push_back(key); });
  const Uuid id = Uuid::random();
  app.defaults()->set("TestValues." + id.string(), Value(Value::Dict{{"path", Value("/tmp")}}));
  EXPECT_EQ(app.questions().testValues(id), (std::map<std::string, std::string>{{"path", "/tmp"}}));
  app.questions().setShowStepDetails(true);
  app.defaults()->remove("never set");
  std::thread([&app] { app.defaults()->set("Appearance", Value("dark")); }).join();
  ASSERT_TRUE(until([&] { return keys.size() == 3; }));
  EXPECT_EQ(keys, (std::vector<std::string>{"TestValues." + id.string(), "showStepDetails", "Appearance"}));
}

TEST_F(ServiceState, GlobalsSetAndRemovedComeBackThroughTheStore) {
  AppModel& app = start();
  app.globals().set("count", Value(3));
  ASSERT_TRUE(until([&] { return app.globals().values().contains("count"); }));
  app.globals().remove("count");
  ASSERT_TRUE(until([&] { return !app.globals().values().contains("count"); }));
}

// A run may set globals faster than the Qt thread shows them: what reaches that thread is the
// last of a burst, once, rather than one delivery for each change filling its queue (which held
// a quit up until the run had ended).
TEST_F(ServiceState, ABurstOfGlobalsChangesIsShownOnceAsItsLast) {
  std::shared_ptr<GlobalStore> store;
  moreServices = [&store](ApplicationServices& services, const ApplicationCallbacks&, asio::any_io_executor) {
    store = services.engine.globals;
  };
  AppModel& app = start();
  app.globals().set("ready", Value(true));
  ASSERT_TRUE(until([&] { return app.globals().values().contains("ready"); }));
  QSignalSpy shown(&app.globals(), &GlobalVariables::valuesChanged);
  // 1,000 changes, while this thread runs nothing.
  asio::co_spawn(serviceThread(), [](std::shared_ptr<GlobalStore> globals) -> asio::awaitable<void> {
    for (int count = 1; count <= 1000; ++count) co_await globals->set("count", Value(count));
  }(store), asio::use_future).get();
  runQueuedWork();
  EXPECT_EQ(shown.count(), 1);
  EXPECT_EQ(app.globals().values().at("count"), Value(1000));
}

// The globals' file follows a change a moment later; a quit writes what is still waiting.
TEST_F(ServiceState, AGlobalSetJustBeforeAQuitIsInItsFile) {
  AppModel& app = start();
  app.globals().set("count", Value(3));
  ASSERT_TRUE(until([&] { return app.globals().values().contains("count"); }));
  app.prepareToQuit();
  const std::optional<Value> saved = JsonFile::read(files().engine.globals);
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(*saved, Value::dict({{"count", 3}}));
}

// Writes the application's files, but fails as a full disk does while `full` holds.
FileSaver::Writer fullWhile(const std::atomic<bool>& full) {
  return [&full](const fs::path& path, std::string_view text) {
    if (full) throw BrindletError::message("No space left on device");
    FileSaver::atomicWriter()(path, text);
  };
}

// A macro, "Brew", that starts a timer of five minutes and sets a global.
Macro brewing(const std::string& timerName, const std::string& globalName, const std::string& globalValue) {
  Step timer;
  timer.type = "startTimer";
  timer.name = "timer1";
  timer.params = {{"name", Value(timerName)}, {"amount", Value(5)}, {"unit", Value("minutes")}};
  Step global;
  global.type = "setGlobal";
  global.name = "global1";
  global.params = {{"name", Value(globalName)}, {"value", Value(globalValue)}};
  Macro brew = named("Brew");
  brew.actions = {timer, global};
  return brew;
}

// A run on a full disk: the timer it starts, the global it sets, its activity entry and its
// count can't be written, each file's failure is shown once, and once there is room again the
// quit writes them all.
TEST_F(ServiceState, WhatARunKeptOnAFullDiskIsWrittenAtTheQuitOnceThereIsRoom) {
  std::atomic<bool> full = false;
  writer = fullWhile(full);
  Macro brew = brewing("Tea", "brewed", "yes");
  MacroStore(files().macros).save(brew);
  AppModel& app = start();
  flushSaves();
  full = true;
  app.run(brew.id);
  const std::vector<std::string> expected = {"Couldn't save the activity log: No space left on device",
                                             "Couldn't save the global variables: No space left on device",
                                             "Couldn't save the run counts: No space left on device",
                                             "Couldn't save the timers: No space left on device"};
  ASSERT_TRUE(until([&] { return app.session().loadErrors().size() >= expected.size(); }))
      << app.session().loadErrors().size();
  flushSaves();
  runQueuedWork();
  std::vector<std::string> shown = app.session().loadErrors();
  std::sort(shown.begin(), shown.end());
  EXPECT_EQ(shown, expected);

  full = false;
  app.prepareToQuit();
  EXPECT_EQ(JsonFile::read(files().engine.globals), Value::dict({{"brewed", "yes"}}));
  const std::optional<Value> timers = JsonFile::read(files().engine.timers);
  ASSERT_TRUE(timers && timers->listPayload() && timers->listPayload()->size() == 1u);
  EXPECT_EQ(*timers->listPayload()->front().find("name"), Value("Tea"));
  const auto entries = ActivityLog::load(files().activity).entries();
  EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [&](const auto& entry) { return entry.macroID == brew.id; }));
  EXPECT_EQ(UsageStore(SavedFile{files().usage, saver}).load()[brew.id].runs, 1);
}

// Two spells of a full disk with room between: in each, every store whose save fails (the
// timers, the globals, the run counts, the activity log, the settings, the macros' order, a
// macro's file) is told once on standard error, and what changed in the second spell is written
// at the quit.
TEST_F(ServiceState, EachSpellOfAFullDiskIsToldOnceAndTheSecondSpellIsWrittenAtTheQuit) {
  std::atomic<bool> full = false;
  writer = fullWhile(full);
  Macro brew = brewing("Tea {{input.round}}", "round", "{{input.round}}");
  brew.allowsLinks = true;
  brew.inputs = {MacroInput{.name = "round"}};
  saveInOrder({brew, named("Other")});
  AppModel& app = start();
  std::vector<std::string> lines;
  ProblemsOnStandardError problems(app.session(), app.plugins(), [&lines](const std::string& line) { lines.push_back(line); });
  const std::vector<std::string> stores = {"the activity log", "the global variables", "the macros' order",
                                           "the run counts", "the settings", "the timers", "\u201COther\u201D"};
  const auto toldTimes = [&lines](const std::string& store) {
    return std::count(lines.begin(), lines.end(), "Brindlet: Couldn't save " + store + ": No space left on device");
  };
  const auto activityEntries = [&] {
    const auto entries = ActivityLog::load(files().activity).entries();
    return std::count_if(entries.begin(), entries.end(), [&](const auto& entry) { return entry.macroID == brew.id; });
  };
  // Changes every store: a run of the macro, a setting, the order and the other macro.
  const auto changeEach = [&](int round) {
    app.open({PluginProtocol::runLink(brew) + "?round=" + std::to_string(round)});
    app.questions().setShowStepDetails(round % 2 == 1);
    std::vector<Macro> macros = app.macros();
    std::swap(macros[0], macros[1]);
    macros[macros[0].id == brew.id ? 1 : 0].allowsAgents = round % 2 == 1;
    app.setMacros(macros);
  };
  flushSaves();

  for (const int spell : {1, 2}) {
    SCOPED_TRACE("spell " + std::to_string(spell));
    const int round = spell == 1 ? 1 : 4;
    full = true;
    changeEach(round);
    ASSERT_TRUE(until([&] {
      return std::all_of(stores.begin(), stores.end(), [&](const std::string& store) { return toldTimes(store) >= spell; });
    })) << ::testing::PrintToString(lines);
    // Its later failures, up to the end of the spell, are not told.
    changeEach(round + 1);
    ASSERT_TRUE(until([&] {
      const auto set = app.globals().values().find("round");
      return set != app.globals().values().end() && set->second.stringValue() == std::to_string(round + 1);
    }));
    flushSaves();
    runQueuedWork();
    for (const std::string& store : stores) EXPECT_EQ(toldTimes(store), spell) << store;
    full = false;
    if (spell == 1) {  // room, and a change that works
      changeEach(3);
      ASSERT_TRUE(until([&] { return activityEntries() == 3; }));
      flushSaves();
    }
  }
  // Room again, and no change before the quit.
  app.prepareToQuit();
  const std::optional<Value> globals = JsonFile::read(files().engine.globals);
  ASSERT_TRUE(globals && globals->find("round"));
  EXPECT_EQ(globals->find("round")->stringValue(), "5");
  const std::optional<Value> timers = JsonFile::read(files().engine.timers);
  ASSERT_TRUE(timers && timers->listPayload());
  EXPECT_TRUE(std::any_of(timers->listPayload()->begin(), timers->listPayload()->end(),
                          [](const Value& timer) { return *timer.find("name") == Value("Tea 5"); }));
  EXPECT_EQ(activityEntries(), 5);
  EXPECT_EQ(UsageStore(SavedFile{files().usage, saver}).load()[brew.id].runs, 5);
  EXPECT_EQ(MacroOrder::load(files().order), (std::vector<Uuid>{app.macros()[0].id, brew.id}));
  const std::optional<Macro> other = MacroStore(files().macros).loadOwn(app.macros()[0].id);
  ASSERT_TRUE(other);
  EXPECT_TRUE(other->allowsAgents);
  EXPECT_EQ(UserDefaults(files().defaults).value("showStepDetails"), Value(true));
}

TEST_F(ServiceState, ARunningTimerShowsItsCountdownUntilItIsStopped) {
  Step timer;
  timer.type = "startTimer";
  timer.name = "timer1";
  timer.params = {{"name", Value("Tea")}, {"amount", Value(5)}, {"unit", Value("minutes")}};
  Macro brew;
  brew.allowsLinks = true;
  brew.actions = {timer};
  MacroStore(files().macros).save(brew);
  AppModel& app = start();
  app.open({PluginProtocol::runLink(brew)});
  ASSERT_TRUE(until([&] { return app.timers().running().size() == 1; }));
  EXPECT_TRUE(app.timers().countdown().has_value());
  app.timers().stop("Tea");
  ASSERT_TRUE(until([&] { return app.timers().running().empty(); }));
  EXPECT_FALSE(app.timers().countdown().has_value());
}

}  // namespace
}  // namespace brindlet
