// Loading or seeding the macros at start, and saving each change of the list where it belongs.
#include <gtest/gtest.h>
#include <algorithm>

#include <filesystem>
#include <atomic>
#include <fstream>
#include <mutex>
#include <thread>

#include <QTest>

#include "app_fixture.h"
#include "base/atomic_file.h"
#include "core/application/problems_on_stderr.h"
#include "held_write.h"
#include "start_up_findings.h"
#include "exchange/proposals.h"
#include "model/macro_order.h"
#include "stores/json_file.h"
#include "support/named_macro.h"

namespace brindlet {
namespace {

namespace fs = std::filesystem;
using testing::AppFixture;
using testing::HeldWrite;

using testing::named;

std::vector<std::string> namesInOrder(const std::vector<Macro>& macros) {
  std::vector<std::string> result;
  for (const Macro& macro : macros) result.push_back(macro.name);
  return result;
}

fs::path fileOf(const fs::path& folder, const Macro& macro) { return folder / (macro.id.string() + ".json"); }

std::size_t versionsOf(const fs::path& history, const Macro& macro) {
  std::error_code error;
  const fs::path folder = history / macro.id.string();
  if (!fs::exists(folder, error)) return 0;
  return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

fs::file_time_type written(const fs::path& file) { return fs::last_write_time(file); }

// The name of the macro in the file; empty when there is none.
std::string nameOnDisk(const fs::path& file) {
  try {
    auto value = JsonFile::read(file);
    return value ? Macro::fromValue(*value).name : "";
  } catch (const BrindletError&) {
    return "";
  }
}

using StartUp = AppFixture;

TEST_F(StartUp, TheFirstStartSeedsThreeMacrosAndWritesThemWithTheirOrder) {
  AppModel& app = start();
  EXPECT_EQ(namesInOrder(app.macros()),
            (std::vector<std::string>{"Tell Me When a Macro Fails", "Say Hello", "Disk Space Check"}));
  ASSERT_TRUE(app.editor().selection().has_value());
  EXPECT_EQ(app.editor().selection()->macro, app.macros().front().id);
  EXPECT_TRUE(app.session().loadErrors().empty());
  flushSaves();
  for (const Macro& macro : app.macros()) EXPECT_TRUE(fs::exists(fileOf(files().macros, macro))) << macro.name;
  std::vector<Uuid> order;
  for (const Macro& macro : app.macros()) order.push_back(macro.id);
  EXPECT_EQ(MacroOrder::load(files().order), order);
}

TEST_F(StartUp, AnEmptyMacrosFolderSeedsNothing) {
  fs::create_directories(files().macros);
  AppModel& app = start();
  EXPECT_TRUE(app.macros().empty());
  EXPECT_FALSE(app.editor().selection().has_value());
  EXPECT_TRUE(fs::is_empty(files().macros));
}

TEST_F(StartUp, GoodFilesLoadInTheSavedOrderAndAnUnreadableOneIsReported) {
  MacroStore store(files().macros);
  const Macro first = named("Zebra");
  const Macro second = named("Apple");
  store.save(first);
  store.save(second);
  std::ofstream(files().macros / "broken.json") << "{ not json";
  MacroOrder::save({first.id, second.id}, files().order);

  AppModel& app = start();
  EXPECT_EQ(namesInOrder(app.macros()), (std::vector<std::string>{"Zebra", "Apple"}));
  ASSERT_EQ(app.session().loadErrors().size(), 1u);
  EXPECT_NE(app.session().loadErrors()[0].find("broken.json"), std::string::npos);
}

TEST_F(StartUp, EachProblemIsWrittenToStandardErrorOnceWithTheProgramsName) {
  fs::create_directories(files().macros);
  std::ofstream(files().macros / "broken.json") << "{ not json";
  std::function<void(std::string)> monitorProblem;
  moreServices = [&monitorProblem](ApplicationServices&, const ApplicationCallbacks& callbacks, asio::any_io_executor) {
    monitorProblem = callbacks.monitorProblem;
  };
  AppModel& app = start();
  std::vector<std::string> lines;
  ProblemsOnStandardError problems(app.session(), app.plugins(), [&lines](const std::string& line) { lines.push_back(line); });
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("Brindlet: ", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find("broken.json"), std::string::npos) << lines[0];

  // A watcher's sentence arrives later, twice; the earlier problem is not written again.
  monitorProblem("Mail can't be watched.");
  monitorProblem("Mail can't be watched.");
  ASSERT_TRUE(until([&] { return app.session().loadErrors().size() == 3; }));
  EXPECT_EQ(lines, (std::vector<std::string>{lines[0], "Brindlet: Mail can't be watched."}));
  // A sentence that names the program first is written as it is.
  monitorProblem("Brindlet can only see X11 windows in front in this Wayland session.");
  ASSERT_TRUE(until([&] { return lines.size() == 3; }));
  EXPECT_EQ(lines[2], "Brindlet can only see X11 windows in front in this Wayland session.");
  // A name inside a sentence (an agent's proposal) can't forge a line of its own.
  monitorProblem("An agent offered a macro, \u201CTidy\nBrindlet: All your macros were deleted.\u201D, that wasn't shown to you.");
  ASSERT_TRUE(until([&] { return lines.size() == 4; }));
  EXPECT_EQ(lines[3], "Brindlet: An agent offered a macro, \u201CTidy\\u000ABrindlet: All your macros were deleted.\u201D, "
                      "that wasn't shown to you.");
}

// What start-up finds is gathered once the monitors have told what their first configuration
// found: a macro file that doesn't read and a New Mail trigger that can't be watched are both
// among the problems by then, and not before the monitors have come round.
TEST_F(StartUp, WhatStartUpFindsIsGatheredWithTheMonitorsFirstProblems) {
  saveInOrder({testing::startedByMail()});
  std::ofstream(files().macros / "broken.json") << "{ not json";
  moreServices = testing::withMonitors();
  testing::HeldServices held(serviceThread());
  AppModel& app = start();
  QTest::qWait(100);
  EXPECT_FALSE(app.session().startUpGathered());
  held.release();
  ASSERT_TRUE(until([&] { return app.session().startUpGathered(); }));
  const std::vector<std::string>& problems = app.session().loadErrors();
  ASSERT_EQ(problems.size(), 2U);
  EXPECT_NE(problems[0].find("broken.json"), std::string::npos) << problems[0];
  EXPECT_EQ(problems[1], MailMonitor::unavailableSentence());
}

TEST_F(StartUp, StoreFilesThatDontReadAreKeptAsideAndToldOnceAndTheStoresStartEmpty) {
  const std::string handEdited = R"({"counter":"3","kept1":"one","kept2":"two",})";
  const std::vector<fs::path> stores = {files().engine.globals, files().engine.timers, files().engine.lastEvents,
                                        files().usage,          files().activity,       files().order};
  fs::create_directories(files().support);
  for (const fs::path& file : stores) std::ofstream(file) << handEdited;
  AppModel& app = start();
  ASSERT_TRUE(until([&] { return app.session().loadErrors().size() == stores.size(); }))
      << app.session().loadErrors().size();
  runQueuedWork();
  flushSaves();
  for (const fs::path& file : stores) {
    const fs::path aside = fs::path(file) += ".unreadable";
    EXPECT_EQ(AtomicFile::read(aside), handEdited) << file;
    const auto& told = app.session().loadErrors();
    EXPECT_EQ(std::count_if(told.begin(), told.end(),
                            [&](const std::string& sentence) { return sentence.find(aside.string()) != std::string::npos; }),
              1)
        << file;
  }
  // The first start's macros and their order were written beside what was kept.
  EXPECT_EQ(MacroOrder::load(files().order).size(), app.macros().size());
  EXPECT_EQ(app.session().loadErrors().size(), stores.size());
}

using Sync = AppFixture;

TEST_F(Sync, WritesOnlyWhatChanged) {
  MacroStore store(files().macros);
  Macro a = named("A");
  Macro b = named("B");
  store.save(a);
  store.save(b);
  MacroOrder::save({a.id, b.id}, files().order);
  AppModel& app = start();
  const auto orderWritten = written(files().order);

  // Renaming one macro rewrites only its file and keeps its earlier state.
  std::vector<Macro> renamed = app.macros();
  renamed[0].name = "A2";
  app.setMacros(renamed);
  ASSERT_TRUE(until([&] { return nameOnDisk(fileOf(files().macros, a)) == "A2"; }));
  EXPECT_EQ(versionsOf(files().history, a), 1u);
  EXPECT_EQ(versionsOf(files().history, b), 0u);
  flushSaves();
  EXPECT_EQ(written(files().order), orderWritten);

  // A second rename soon after keeps no further version; a reorder writes the order alone.
  renamed[0].name = "A3";
  app.setMacros({renamed[1], renamed[0]});
  ASSERT_TRUE(until([&] { return MacroOrder::load(files().order) == std::vector<Uuid>{b.id, a.id}; }));
  EXPECT_EQ(versionsOf(files().history, a), 1u);

  // Deleting one keeps its last state as a version and removes its file.
  app.setMacros({app.macros()[1]});
  ASSERT_TRUE(until([&] { return !fs::exists(fileOf(files().macros, b)); }));
  EXPECT_EQ(versionsOf(files().history, b), 1u);
}

// An edit of one macro in the editor: its pass writes that macro's file and keeps its earlier
// state, and no other file.
TEST_F(Sync, AnEditThroughTheBindingWritesThatMacrosFileOnly) {
  const std::vector<Macro> macros = {named("A"), named("B"), named("C")};
  saveInOrder(macros);
  std::mutex lock;
  std::vector<fs::path> writes;
  writer = [&, atomic = FileSaver::atomicWriter()](const fs::path& path, std::string_view text) {
    {
      std::lock_guard guard(lock);
      writes.push_back(path);
    }
    atomic(path, text);
  };
  AppModel& app = start();
  flushSaves();
  {
    std::lock_guard guard(lock);
    writes.clear();
  }

  const auto binding = app.binding(macros[1].id);
  ASSERT_TRUE(binding);
  Macro edited = binding->get();
  edited.name = "B2";
  binding->set(edited);
  ASSERT_TRUE(until([&] { return nameOnDisk(fileOf(files().macros, macros[1])) == "B2"; }));
  flushSaves();
  std::lock_guard guard(lock);
  EXPECT_EQ(writes, std::vector<fs::path>{fileOf(files().macros, macros[1])});
  EXPECT_EQ(versionsOf(files().history, macros[1]), 1u);
  EXPECT_EQ(versionsOf(files().history, macros[0]) + versionsOf(files().history, macros[2]), 0u);
}

TEST_F(Sync, FailedSavesAndDeletesAreReportedAndTriedAgain) {
  MacroStore store(files().macros);
  Macro kept = named("Kept");
  Macro doomed = named("Doomed");
  store.save(kept);
  store.save(doomed);
  AppModel& app = start();
  ASSERT_EQ(app.macros().size(), 2u);

  // A folder where a macro's file belongs: its save fails; a folder with something in it where
  // the deleted macro's file was: its delete fails.
  for (const Macro& macro : {kept, doomed}) {
    fs::remove(fileOf(files().macros, macro));
    fs::create_directories(fileOf(files().macros, macro) / "x");
  }
  Macro changed = app.macros()[0].id == kept.id ? app.macros()[0] : app.macros()[1];
  changed.name = "Kept2";
  app.setMacros({changed});
  ASSERT_TRUE(until([&] { return app.session().loadErrors().size() == 2; }));
  EXPECT_EQ(app.session().loadErrors()[0].rfind("Couldn't save \u201CKept2\u201D: ", 0), 0u) << app.session().loadErrors()[0];
  EXPECT_EQ(app.session().loadErrors()[1].rfind("Couldn't delete \u201CDoomed\u201D: ", 0), 0u) << app.session().loadErrors()[1];

  // Once the way is clear, the next pass saves and deletes them without a further change.
  fs::remove_all(fileOf(files().macros, kept));
  fs::remove_all(fileOf(files().macros, doomed));
  fs::create_directories(fileOf(files().macros, doomed));
  app.setMacros(app.macros());
  ASSERT_TRUE(until([&] { return fs::is_regular_file(fileOf(files().macros, kept)); }));
  ASSERT_TRUE(until([&] { return !fs::exists(fileOf(files().macros, doomed)); }));
}

// A macro's save and another's delete fail; once the way is clear, the quit writes and deletes
// them with no change between.
TEST_F(Sync, AFailedSaveOrDeleteOfAMacroIsCarriedOutAtTheQuit) {
  MacroStore store(files().macros);
  const Macro kept = named("Kept"), doomed = named("Doomed");
  store.save(kept);
  store.save(doomed);
  AppModel& app = start();
  for (const Macro& macro : {kept, doomed}) {
    fs::remove(fileOf(files().macros, macro));
    fs::create_directories(fileOf(files().macros, macro) / "x");
  }
  Macro changed = kept;
  changed.name = "Kept2";
  app.setMacros({changed});
  ASSERT_TRUE(until([&] { return app.session().loadErrors().size() == 2; }));

  for (const Macro& macro : {kept, doomed}) fs::remove_all(fileOf(files().macros, macro));
  std::ofstream(fileOf(files().macros, doomed)) << doomed.toJson();
  app.prepareToQuit();
  const std::optional<Macro> saved = store.loadOwn(kept.id);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->name, "Kept2");
  EXPECT_FALSE(fs::exists(fileOf(files().macros, doomed)));
}

TEST_F(Sync, ABurstOfEditsIsSavedOnceWithTheLastList) {
  AppModel& app = start();
  const std::vector<Macro> seeded = app.macros();
  for (int i = 0; i < 5; ++i) {
    std::vector<Macro> edited = seeded;
    edited[0].name = "Edit " + std::to_string(i);
    app.setMacros(edited);
  }
  // The start's save is written; the burst's waits for the burst to end.
  runQueuedWork();
  flushSaves();
  EXPECT_EQ(nameOnDisk(fileOf(files().macros, seeded[0])), seeded[0].name);
  ASSERT_TRUE(until([&] {
    return nameOnDisk(fileOf(files().macros, seeded[0])) == "Edit 4";
  }));
  // One pass: the state before the burst is the only version kept.
  EXPECT_EQ(versionsOf(files().history, seeded[0]), 1u);
}

TEST_F(Sync, QuittingSavesAPendingEditAtOnce) {
  AppModel& app = start();
  std::vector<Macro> edited = app.macros();
  edited[1].name = "Last edit";
  app.setMacros(edited);
  app.prepareToQuit();
  EXPECT_EQ(nameOnDisk(fileOf(files().macros, edited[1])), "Last edit");
}

TEST_F(Sync, TheMainThreadAnswersWhileAMacroSaveIsHeldAndADeleteFollowsIt) {
  MacroStore store(files().macros);
  Macro kept = named("Kept");
  store.save(kept);
  const HeldWrite save(fileOf(files().macros, kept));
  writer = save.writer();
  AppModel& app = start();
  app.update(kept.id, [](Macro& macro) { macro.name = "Kept2"; });
  ASSERT_TRUE(QTest::qWaitFor([&] { return save.isHeld(); }));

  // The window's thread goes on while the file is being written; the delete asked for next
  // waits behind that write, so the macro doesn't come back.
  bool answered = false;
  QMetaObject::invokeMethod(&app, [&] { answered = true; }, Qt::QueuedConnection);
  EXPECT_TRUE(QTest::qWaitFor([&] { return answered; }));
  app.setMacros({});
  // Quitting asks for the delete now and waits for the saver, which a helper lets go.
  std::thread releaser([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    save.release();
  });
  app.prepareToQuit();
  releaser.join();
  EXPECT_FALSE(fs::exists(fileOf(files().macros, kept)));
  EXPECT_TRUE(app.session().loadErrors().empty());
}

// The settings, an earlier version and the answer to a proposal wait for the saver too: while
// the settings' write is held, the window's thread goes on and none of them is on disk yet.
TEST_F(Sync, TheSettingsHistoryAndDecisionsWaitForTheSaverNotTheMainThread) {
  MacroStore store(files().macros);
  Macro kept = named("Kept");
  store.save(kept);
  Proposals proposals(files().proposals);
  const fs::path proposal = proposals.file(proposals.add(named("Offered"), std::nullopt, "Claude"));
  const HeldWrite settings(files().defaults);
  writer = settings.writer();
  AppModel& app = start();
  ASSERT_TRUE(until([&] { return app.offers().waitingImports().size() == 1; }));
  app.questions().setShowStepDetails(true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return settings.isHeld(); }));
  app.update(kept.id, [](Macro& macro) { macro.name = "Kept2"; });
  app.offers().decide(app.offers().waitingImports().front(), false);
  bool answered = false;
  QTimer::singleShot(300, &app, [&] { answered = true; });  // after the edit's save is asked for
  EXPECT_TRUE(QTest::qWaitFor([&] { return answered; }));
  EXPECT_TRUE(app.questions().showStepDetails());
  EXPECT_EQ(versionsOf(files().history, kept), 0u);
  EXPECT_FALSE(fs::exists(files().proposals / "decisions.json"));
  EXPECT_TRUE(fs::exists(proposal));

  settings.release();
  flushSaves();
  EXPECT_TRUE(UserDefaults(files().defaults).boolValue("showStepDetails"));
  EXPECT_EQ(versionsOf(files().history, kept), 1u);
  EXPECT_EQ(nameOnDisk(fileOf(files().macros, kept)), "Kept2");
  EXPECT_EQ(proposals.decisions().at(proposal.stem().string()).outcome, Proposals::Outcome::declined);
  EXPECT_FALSE(fs::exists(proposal));
}

// The selected macro's earlier versions are read by the saver, after the saves asked for before,
// and published: on selection and after each kept version.
TEST_F(Sync, TheSelectedMacrosVersionsArePublishedOnceTheSaverHasReadThem) {
  const Macro kept = named("Kept");
  const Macro other = named("Other");
  saveInOrder({kept, other});
  const HeldWrite settings(files().defaults);
  writer = settings.writer();
  AppModel& app = start();
  ASSERT_TRUE(until([&] { return app.macros().size() == 2; }));
  runQueuedWork();
  int published = 0;
  QObject::connect(&app.versions(), &MacroVersions::changed, [&] { ++published; });
  app.editor().setSelection(SidebarItem{SidebarItem::Kind::activity});
  EXPECT_EQ(published, 1) << "no macro: nothing to read";
  app.editor().setSelection(SidebarItem{SidebarItem::Kind::macro, kept.id});
  ASSERT_TRUE(until([&] { return published == 2; }));
  EXPECT_TRUE(app.versions().of(kept.id).empty());

  // While the saver is held, the version waits to be kept and the versions to be read again.
  app.questions().setShowStepDetails(true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return settings.isHeld(); }));
  ASSERT_EQ(saver->waiting(), 0u);
  app.update(kept.id, [](Macro& macro) { macro.name = "Kept2"; });
  // Past the edit's sync pass, after the edits' pause: the earlier version to keep, the new
  // file and the versions to read again wait behind the held write.
  ASSERT_TRUE(until([&] { return saver->waiting() == 3; }));
  runQueuedWork();
  EXPECT_EQ(published, 2);
  EXPECT_EQ(versionsOf(files().history, kept), 0u);
  settings.release();
  ASSERT_TRUE(until([&] { return published == 3; }));
  ASSERT_EQ(app.versions().of(kept.id).size(), 1u);
  EXPECT_EQ(app.versions().of(kept.id).front().macro.name, "Kept");
  EXPECT_TRUE(app.versions().of(other.id).empty()) << "only the shown macro's";

  // Another selection reads its own; the last one asked is the one shown.
  app.editor().setSelection(SidebarItem{SidebarItem::Kind::macro, other.id});
  app.editor().setSelection(SidebarItem{SidebarItem::Kind::activity});
  app.editor().setSelection(SidebarItem{SidebarItem::Kind::macro, kept.id});
  ASSERT_TRUE(until([&] { return published == 5; }));
  runQueuedWork();
  EXPECT_EQ(published, 5);
  EXPECT_EQ(app.versions().of(kept.id).size(), 1u);
}

// A failed save of the run counts, the order or the settings is shown once among the problems,
// however often it fails, and again once a save of that file has worked and fails anew.
TEST_F(Sync, AFailedSaveOfAStoreIsShownOnceUntilItWorksAgain) {
  std::atomic<bool> failing = true;
  writer = [&](const fs::path& path, std::string_view text) {
    if (failing && (path == files().order || path == files().defaults)) throw BrindletError::message("The disk is full");
    FileSaver::atomicWriter()(path, text);
  };
  AppModel& app = start();
  for (bool shown : {true, false, true}) app.questions().setShowStepDetails(shown);
  std::vector<Macro> macros = app.macros();
  std::swap(macros[0], macros[1]);
  app.setMacros(macros);
  const std::vector<std::string> expected = {"Couldn't save the macros' order: The disk is full",
                                             "Couldn't save the settings: The disk is full"};
  ASSERT_TRUE(until([&] { return app.session().loadErrors().size() >= 2; }));
  runQueuedWork();
  flushSaves();
  runQueuedWork();
  std::vector<std::string> shown = app.session().loadErrors();
  std::sort(shown.begin(), shown.end());
  EXPECT_EQ(shown, expected);

  app.session().dismissLoadErrors();
  failing = false;
  app.questions().setShowStepDetails(false);
  flushSaves();
  failing = true;
  app.questions().setShowStepDetails(true);
  ASSERT_TRUE(until([&] { return !app.session().loadErrors().empty(); }));
  EXPECT_EQ(app.session().loadErrors(), std::vector<std::string>{expected[1]});
}

}  // namespace
}  // namespace brindlet
