// Macros offered from shared files and agents' proposals: the review queue, the decisions and
// what they leave in the macro list and the proposals folder; and exporting a macro.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app_fixture.h"
#include "held_write.h"
#include "base/atomic_file.h"
#include "exchange/agent_safety.h"
#include "exchange/macro_exchange.h"
#include "exchange/proposals.h"

namespace brindlet {
namespace {

namespace fs = std::filesystem;
using testing::AppFixture;

// Builds a macro with one step per entry of stepTypes, so {"shell"} gives a single step named
// "shell1" of type "shell". With no types the macro has no steps at all, which is enough for tests
// that look only at names.
Macro macroWithSteps(std::string name, std::vector<std::string> stepTypes = {}) {
  Macro macro;
  macro.name = std::move(name);
  for (std::string& type : stepTypes) {
    Step step;
    // The name has to be built before the next line moves the text out of type; after that move
    // only step.type may be read, as the check for "shell" does.
    step.name = type + "1";
    step.type = std::move(type);
    if (step.type == "shell") step.params = {{"script", Value("echo hi")}};
    macro.actions.push_back(std::move(step));
  }
  return macro;
}

std::vector<std::string> offeredNames(const std::vector<PendingImport>& offers) {
  std::vector<std::string> result;
  for (const PendingImport& offer : offers) result.push_back(offer.macro.name);
  return result;
}

// Answers as the windows' chooser does: after the question has returned, from the event loop.
class FakeChooser : public FileChooser {
 public:
  // Both questions end in ask(), so asked holds import messages and suggested export names in one
  // list, in the order they were put.
  void fileToImport(const std::string& message, Answer later) override { ask(message, std::move(later)); }
  void placeToExport(const std::string& suggestedName, Answer later) override { ask(suggestedName, std::move(later)); }
  // Left empty, this stands for a cancel. A test sets it before the question is asked, because
  // ask() copies it at that moment.
  std::optional<fs::path> answer;
  std::vector<std::string> asked;
  // Counts the answers delivered, not the questions asked: between asking and the next turn of the
  // event loop it is one behind asked.size().
  int answered = 0;

 private:
  void ask(const std::string& question, Answer later) {
    asked.push_back(question);
    // The queued call runs from the event loop even though the caller is on the same thread, so
    // later is never called from inside the question. It holds a copy of the answer but only a
    // plain pointer to this chooser, which therefore must still exist when the loop gets to it.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [this, later = std::move(later), chosen = answer] {
          // The count rises in the same event that calls later, so a test that waits on the event
          // loop for the count finds the callback already run.
          ++answered;
          later(chosen);
        },
        Qt::QueuedConnection);
  }
};

// A test sets writer and any files it needs first, then calls startWith() or start(), because the
// application takes these up as it starts. Offers then go in through offer(), and the results are
// read from the application's queue, its load errors and the proposals folder on disk.
class Imports : public AppFixture {
 protected:
  // Starts over these macros and waits until the start-up is done.
  AppModel& startWith(std::vector<Macro> macros) {
    // The macros are stored before the application exists, so it loads them as it would after an
    // earlier session.
    MacroStore store(files().macros);
    // This extra macro is the signal that the start-up is over: it is the one with a startup
    // trigger, and its successful run is what the wait below looks for. It stays in the macro
    // list, so tests compare against a copy of the list or look at its end instead of expecting an
    // exact total.
    Macro started = macroWithSteps("Started", {"stop"});
    started.triggers = {TriggerConfig{.type = "startup"}};
    store.save(started);
    for (const Macro& macro : macros) store.save(macro);
    AppModel& app = start();
    // EXPECT and not ASSERT, since a fatal assertion can only stand in a function that returns
    // void.
    EXPECT_TRUE(until([&] { return !app.runs().empty() && app.runs().front().status == RunStatus::success; }));
    // Connected after the start-up, so editorRequests counts just the requests that the test's own
    // actions cause.
    QObject::connect(&app, &AppModel::editorRequested, [this] { ++editorRequests; });
    app.setFileChooser(chooser);
    return app;
  }

  // A shared exchange file in the test's folder.
  fs::path sharedFile(const Macro& macro, const std::string& name) {
    // Written at once on the test's thread and not by the saver, so the file is complete when its
    // path is returned, even while the saver is held up.
    const fs::path file = support / name;
    AtomicFile::write(file, MacroExchange::exportMacro(macro));
    return file;
  }

  // Offers the file and waits until it has been read and queued, or refused.
  void offer(AppModel& app, const fs::path& file) {
    // Takes three steps in this order: the request gives the reading to the saver, the flush waits
    // until the saver has done it, and sending the posted events delivers the result to the main
    // thread. The pause before a next offer opens is not waited for here, so after a decision a
    // test must wait for pendingImport() itself.
    app.offers().offerImport(file);
    flushSaves();
    QCoreApplication::sendPostedEvents();
  }

  // Made anew for each call, so no object kept from before a decision is asked about it
  // afterwards.
  Proposals proposals() const { return Proposals(files().proposals); }
  // An agent's proposal in the proposals folder.
  fs::path proposal(const Macro& macro, std::optional<Uuid> replacing = {}) {
    // The file's stem is the proposal's id, so the returned path still serves to look up the
    // answer once the file itself has been removed.
    return proposals().file(proposals().add(macro, replacing, "Claude"));
  }

  // The answer recorded for the proposal, once the saver has written what was asked before.
  std::optional<Proposals::Outcome> outcomeOf(const fs::path& file) const {
    // Flushing first matters for both kinds of check: an answer just asked for is found, and a
    // missing one is really missing and not merely still on its way to the disk.
    if (saver) flushSaves();
    const auto decisions = proposals().decisions();
    const auto found = decisions.find(file.stem().string());
    if (found == decisions.end()) return std::nullopt;
    return found->second.outcome;
  }

  // Shared with the application, so a test can change the answer between two questions after the
  // chooser has been handed over.
  std::shared_ptr<FakeChooser> chooser = std::make_shared<FakeChooser>();
  int editorRequests = 0;
};

TEST_F(Imports, OffersQueueInOrderAndTheNextIsShownHalfASecondAfterADecision) {
  AppModel& app = startWith({});
  offer(app, sharedFile(macroWithSteps("First"), "first.brindlet"));
  offer(app, sharedFile(macroWithSteps("Second"), "second.brindlet"));
  // The offer being shown still counts as waiting: two are in the queue while the first of them is
  // also the pending one.
  ASSERT_EQ(app.offers().waitingImports().size(), 2u);
  ASSERT_TRUE(app.offers().pendingImport());
  EXPECT_EQ(app.offers().pendingImport()->macro.name, "First");
  EXPECT_EQ(app.offers().pendingImport()->source, "first.brindlet");
  EXPECT_FALSE(app.offers().pendingImport()->fromAgent);
  EXPECT_EQ(editorRequests, 2);

  app.offers().decide(*app.offers().pendingImport(), true);
  // The decision clears the pending offer at once and takes it out of the queue, while "Second"
  // waits there without being shown.
  EXPECT_FALSE(app.offers().pendingImport());
  EXPECT_EQ(offeredNames(app.offers().waitingImports()), std::vector<std::string>{"Second"});
  EXPECT_EQ(app.macros().back().name, "First");
  EXPECT_EQ(app.editor().selection(), (SidebarItem{SidebarItem::Kind::macro, app.macros().back().id}));
  runQueuedWork();
  EXPECT_FALSE(app.offers().pendingImport()) << "the review closes before the next offer opens";
  // The limit of two seconds leaves ample room for the pause of half a second.
  ASSERT_TRUE(until([&] { return app.offers().pendingImport().has_value(); }, std::chrono::seconds(2)));
  EXPECT_EQ(app.offers().pendingImport()->macro.name, "Second");

  // Declining a shared file changes nothing and writes nothing.
  const auto before = app.macros();
  app.offers().decide(*app.offers().pendingImport(), false);
  EXPECT_EQ(app.macros(), before);
  EXPECT_TRUE(app.offers().waitingImports().empty());
  // A shared file has no proposal behind it, so there is no agent to answer and no decisions file
  // comes into being.
  EXPECT_FALSE(fs::exists(files().proposals / "decisions.json"));
}

// Offered files are read on the saver's thread, after the writes asked for before, and queued in
// the order they were offered.
TEST_F(Imports, OfferedFilesAreReadByTheSaverAndQueuedInTheirOrder) {
  // The write to hold is that of the defaults file, and the writer must be in place before the
  // application starts.
  const testing::HeldWrite settings(files().defaults);
  writer = settings.writer();
  AppModel& app = startWith({});
  // Changing a setting causes a write of the defaults file. That write blocks the saver's thread,
  // so everything asked for from here on lines up behind it.
  app.questions().setShowStepDetails(true);
  // Without this wait the files could be offered before the saver is stuck, and the check that
  // nothing has been read yet would prove nothing.
  ASSERT_TRUE(until([&] { return settings.isHeld(); }));
  app.offers().offerImport(sharedFile(macroWithSteps("First"), "first.brindlet"));
  app.offers().offerImport(support / "missing.brindlet");
  app.offers().offerImport(sharedFile(macroWithSteps("Second"), "second.brindlet"));
  runQueuedWork();
  EXPECT_TRUE(app.offers().waitingImports().empty()) << "read only once the saver comes to them";
  EXPECT_TRUE(app.session().loadErrors().empty());

  settings.release();
  // Waits for both results, since the two good files and the error for the missing one reach
  // different lists. The missing file lies between the others, which shows that a failure doesn't
  // stop the files after it.
  ASSERT_TRUE(until([&] { return app.offers().waitingImports().size() == 2 && !app.session().loadErrors().empty(); }));
  EXPECT_EQ(offeredNames(app.offers().waitingImports()), (std::vector<std::string>{"First", "Second"}));
  ASSERT_EQ(app.session().loadErrors().size(), 1u);
  EXPECT_TRUE(app.session().loadErrors()[0].starts_with("Couldn't open missing.brindlet: ")) << app.session().loadErrors()[0];
}

TEST_F(Imports, AProposalOpenedTwiceIsQueuedOnceAndUnreadableFilesAreReported) {
  AppModel& app = startWith({});
  const fs::path file = proposal(macroWithSteps("Tidy"));
  offer(app, file);
  offer(app, file);
  EXPECT_EQ(app.offers().waitingImports().size(), 1u);
  // The second opening adds nothing to the queue, yet it asks for the editor again, so the person
  // is still taken to the waiting offer.
  EXPECT_EQ(editorRequests, 2);
  EXPECT_EQ(app.offers().waitingImports().front().proposalID, file.stem().string());

  // This is valid JSON but not a macro, so it is refused for its content, while the missing file
  // below is refused because it can't be opened.
  std::ofstream(support / "notes.brindlet") << "{\"hello\": 1}";
  offer(app, support / "notes.brindlet");
  offer(app, support / "missing.brindlet");
  ASSERT_EQ(app.session().loadErrors().size(), 2u);
  EXPECT_TRUE(app.session().loadErrors()[0].starts_with("Couldn't open notes.brindlet: ")) << app.session().loadErrors()[0];
  // The message must be longer than its prefix, which means a reason follows the colon.
  EXPECT_GT(app.session().loadErrors()[0].size(), std::string("Couldn't open notes.brindlet: ").size());
  EXPECT_TRUE(app.session().loadErrors()[1].starts_with("Couldn't open missing.brindlet: ")) << app.session().loadErrors()[1];
  EXPECT_EQ(app.offers().waitingImports().size(), 1u);
}

TEST_F(Imports, AnAgentsScriptIsDeclinedUnseenUnlessThePersonAllowsScripts) {
  AppModel& app = startWith({});
  const fs::path refused = proposal(macroWithSteps("Clean Up", {"shell"}));
  offer(app, refused);
  // The refusal happens as the file is read: the offer never enters the queue, the decline is
  // recorded for the agent, the proposal's file goes, and the person gets one message naming the
  // macro.
  EXPECT_TRUE(app.offers().waitingImports().empty());
  EXPECT_FALSE(app.offers().pendingImport());
  EXPECT_EQ(outcomeOf(refused), Proposals::Outcome::declined);
  EXPECT_FALSE(fs::exists(refused));
  ASSERT_EQ(app.session().loadErrors().size(), 1u);
  EXPECT_EQ(app.session().loadErrors()[0],
            "An agent offered a macro, \u201CClean Up\u201D, that wasn't shown to you. It runs a shell script. "
            "Agents may not propose steps that run code unless the person allows it in Settings.");

  // Set while the application runs, and the next offer already follows it, so the permission is
  // looked up for each offer and not only at the start.
  app.defaults()->set(AgentSafety::scriptsKey, Value(true));
  const fs::path allowed = proposal(macroWithSteps("Clean Up", {"shell"}));
  offer(app, allowed);
  ASSERT_TRUE(app.offers().pendingImport());
  EXPECT_TRUE(app.offers().pendingImport()->fromAgent);
  EXPECT_EQ(app.offers().pendingImport()->source, "Claude");
  // Being shown is not an answer: nothing is recorded until the person decides.
  EXPECT_FALSE(outcomeOf(allowed));

  app.offers().decide(*app.offers().pendingImport(), true);
  // Answered once the macro's file is written.
  ASSERT_TRUE(until([&] { return outcomeOf(allowed).has_value(); }));
  EXPECT_EQ(outcomeOf(allowed), Proposals::Outcome::accepted);
  EXPECT_FALSE(fs::exists(allowed));
  EXPECT_EQ(app.macros().back().origin, std::optional<std::string>("Claude"));
  EXPECT_FALSE(app.macros().back().isEnabled) << "an offered macro arrives switched off";
}

TEST_F(Imports, AcceptingAChangeKeepsTheMacrosIdentityOrAddsItWhenTheMacroWasDeleted) {
  Macro mine = macroWithSteps("Backup", {"stop"});
  mine.folder = "Work";
  mine.isPinned = true;
  // Whole seconds, because the time goes through the macro's file at the start and is compared for
  // equality at the end.
  mine.snoozedUntil = std::chrono::floor<std::chrono::seconds>(now) + std::chrono::hours(1);
  Macro other = macroWithSteps("Other");
  AppModel& app = startWith({mine, other});
  // A copy of the list as loaded, against which the position of the changed macro is compared
  // further down.
  std::vector<Macro> arranged = app.macros();

  Macro changed = macroWithSteps("Backup Nightly", {"stop", "stop"});
  offer(app, proposal(changed, mine.id));
  ASSERT_TRUE(app.offers().pendingImport() && app.offers().pendingImport()->replaces);
  EXPECT_EQ(app.offers().pendingImport()->replaces->id, mine.id);
  // The selection is moved away first, so finding it on the macro afterwards shows that accepting
  // put it there.
  app.editor().setSelection(SidebarItem{SidebarItem::Kind::activity, {}});
  app.offers().decide(*app.offers().pendingImport(), true);
  ASSERT_EQ(app.macros().size(), arranged.size());
  const auto kept = std::find_if(app.macros().begin(), app.macros().end(),
                                 [&](const Macro& macro) { return macro.id == mine.id; });
  ASSERT_NE(kept, app.macros().end());
  // Compares the index in the new list with the one in the old: the change is made in place and
  // not by removing the macro and appending another.
  EXPECT_EQ(kept - app.macros().begin(),
            std::find_if(arranged.begin(), arranged.end(), [&](const Macro& m) { return m.id == mine.id; }) -
                arranged.begin());
  // Name and steps come from the proposal, while folder, pin and snooze stay those of the person's
  // own macro. It is also still on, unlike an offered macro that is added as new, which arrives
  // off.
  EXPECT_EQ(kept->name, "Backup Nightly");
  EXPECT_EQ(kept->actions.size(), 2u);
  EXPECT_EQ(kept->folder, "Work");
  EXPECT_TRUE(kept->isPinned);
  EXPECT_EQ(kept->snoozedUntil, mine.snoozedUntil);
  EXPECT_TRUE(kept->isEnabled);
  EXPECT_EQ(app.editor().selection(), (SidebarItem{SidebarItem::Kind::macro, mine.id}));

  // The macro a change was meant for is deleted while the offer waits: accepting adds it.
  const fs::path late = proposal(macroWithSteps("Other v2"), other.id);
  // Offered right after a decision, so it is still in its pause when its macro is deleted.
  offer(app, late);
  std::vector<Macro> without = app.macros();
  std::erase_if(without, [&](const Macro& macro) { return macro.id == other.id; });
  app.setMacros(without);
  ASSERT_TRUE(until([&] { return app.offers().pendingImport().has_value(); }));
  runQueuedWork();
  ASSERT_TRUE(app.offers().pendingImport());
  app.offers().decide(*app.offers().pendingImport(), true);
  ASSERT_EQ(app.macros().size(), without.size() + 1);
  EXPECT_EQ(app.macros().back().name, "Other v2");
  // The added macro gets an id of its own and doesn't take over that of the deleted one.
  EXPECT_NE(app.macros().back().id, other.id);
  EXPECT_EQ(app.editor().selection(), (SidebarItem{SidebarItem::Kind::macro, app.macros().back().id}));
  ASSERT_TRUE(until([&] { return outcomeOf(late).has_value(); }));
  EXPECT_EQ(outcomeOf(late), Proposals::Outcome::accepted);
}

TEST_F(Imports, AddedMacrosTakeTheFirstFreeNumberedName) {
  AppModel& app = startWith({macroWithSteps("Report"), macroWithSteps("Report 2"), macroWithSteps("Notes")});
  struct Case {
    std::string name;
    std::string added;
  };
  // The cases share one list, so each addition counts for those after it. "Report" and "Report 2"
  // are taken, which gives "Report 3", and the later "Report" then gives "Report 4". "report"
  // stays as it is because case matters, and the empty name stays because no other macro has it.
  for (const Case& c : {Case{"Report", "Report 3"}, Case{"report", "report"}, Case{"Notes", "Notes 2"},
                        Case{"Report", "Report 4"}, Case{"", ""}}) {
    const Uuid id = app.add(macroWithSteps(c.name));
    EXPECT_EQ(app.macros().back().id, id);
    EXPECT_EQ(app.macros().back().name, c.added) << c.name;
  }
}

TEST_F(Imports, ExportAsksWhereWritesTheFileAndReportsAFailure) {
  AppModel& app = startWith({});
  Macro unnamed = macroWithSteps("", {"stop"});
  app.exportMacro(unnamed);
  // The question is recorded as soon as it is put, so this can be checked before the event loop
  // has turned. An empty name is replaced by "Macro" in the suggestion.
  EXPECT_EQ(chooser->asked, std::vector<std::string>{"Macro.brindlet"});
  ASSERT_TRUE(until([&] { return chooser->answered == 1; }));
  // Lets a write or an error that the cancel might have caused come through before the check that
  // there is none.
  flushSaves();
  runQueuedWork();
  EXPECT_TRUE(app.session().loadErrors().empty()) << "a cancel does nothing";

  // The test doesn't create the folder "out", so the export has to make it on the way to the file.
  chooser->answer = support / "out" / "Shared.brindlet";
  app.exportMacro(macroWithSteps("Shared", {"stop"}));
  EXPECT_EQ(chooser->asked.back(), "Shared.brindlet");
  ASSERT_TRUE(until([&] { return fs::exists(*chooser->answer); }));
  EXPECT_EQ(MacroExchange::import(AtomicFile::readWhole(*chooser->answer)).name, "Shared");

  // A regular file stands where the next path needs a folder, so that write must fail.
  std::ofstream(support / "a file") << "not a folder";
  chooser->answer = support / "a file" / "x.brindlet";
  app.exportMacro(unnamed);
  ASSERT_TRUE(until([&] { return !app.session().loadErrors().empty(); }));
  ASSERT_EQ(app.session().loadErrors().size(), 1u);
  EXPECT_TRUE(app.session().loadErrors()[0].starts_with("Couldn't export \u201C\u201D: ")) << app.session().loadErrors()[0];

  // Choosing a file to import offers it; a cancel offers nothing.
  chooser->answer.reset();
  app.chooseFileToImport();
  EXPECT_EQ(chooser->asked.back(), "Choose a macro someone shared with you");
  // Three exports have been answered before, so the answer to this question is the fourth.
  ASSERT_TRUE(until([&] { return chooser->answered == 4; }));
  EXPECT_TRUE(app.offers().waitingImports().empty());
  chooser->answer = sharedFile(macroWithSteps("Picked"), "picked.brindlet");
  app.chooseFileToImport();
  ASSERT_TRUE(until([&] { return !app.offers().waitingImports().empty(); }));
  ASSERT_EQ(app.offers().waitingImports().size(), 1u);
  EXPECT_EQ(app.offers().waitingImports()[0].macro.name, "Picked");
}

TEST_F(Imports, AnExportIsWrittenByTheSaverWhileTheEventLoopGoesOn) {
  const fs::path place = support / "Shared.brindlet";
  testing::HeldWrite held(place);
  writer = held.writer();
  AppModel& app = startWith({});
  chooser->answer = place;
  // The event loop must turn once for the chooser's answer before the write is asked for, which is
  // why the test waits for isHeld() and doesn't check it straight away.
  app.exportMacro(macroWithSteps("Shared", {"stop"}));
  // The write waits on the saver's thread while the main thread keeps turning.
  ASSERT_TRUE(until([&] { return held.isHeld(); }));
  EXPECT_EQ(chooser->answered, 1);
  EXPECT_FALSE(fs::exists(place));
  held.release();
  ASSERT_TRUE(until([&] { return fs::exists(place); }));
  EXPECT_EQ(MacroExchange::import(AtomicFile::readWhole(place)).name, "Shared");
  EXPECT_TRUE(app.session().loadErrors().empty());
}

TEST_F(Imports, AtTheStartFilesOpenedEarlyComeBeforeTheWaitingProposalsInTheirOrder) {
  UserDefaults(support / "defaults.json").set(AgentSafety::scriptsKey, Value(false));
  const fs::path first = proposal(macroWithSteps("Proposed First"));
  const fs::path refused = proposal(macroWithSteps("Refused", {"shell"}));
  const fs::path second = proposal(macroWithSteps("Proposed Second"));
  // Already answered before the start, so it must not be offered again: three offers are expected
  // although four proposals were made besides the shared file.
  proposals().decide(proposal(macroWithSteps("Decided")).stem().string(), "Decided", true, now);
  const fs::path shared = sharedFile(macroWithSteps("Shared"), "shared.brindlet");
  // Uses start() and not startWith(), which would wait until the start-up is over; the file has to
  // be opened before that to come ahead of the proposals.
  AppModel& app = start();
  app.open({"file://" + shared.string()});
  ASSERT_TRUE(until([&] { return app.offers().waitingImports().size() == 3; }));
  // Gives a wrongly queued fourth offer the chance to appear before the names are compared.
  runQueuedWork();
  EXPECT_EQ(offeredNames(app.offers().waitingImports()),
            (std::vector<std::string>{"Shared", "Proposed First", "Proposed Second"}));
  EXPECT_EQ(outcomeOf(refused), Proposals::Outcome::declined);
  EXPECT_FALSE(outcomeOf(first));
  EXPECT_TRUE(fs::exists(second));
}

TEST_F(Imports, AnAcceptedProposalIsAnsweredOnlyOnceItsMacroIsStored) {
  Macro mine = macroWithSteps("Backup", {"stop"});
  AppModel& app = startWith({mine});
  const fs::path file = files().macros / (mine.id.string() + ".json");
  // A folder where the macro's file belongs: saving the change fails.
  fs::remove(file);
  // The folder is given content, so it can't be removed like an empty one; clearing it later takes
  // remove_all.
  fs::create_directories(file / "x");

  const fs::path offered = proposal(macroWithSteps("Backup v2", {"stop", "stop"}), mine.id);
  offer(app, offered);
  ASSERT_TRUE(app.offers().pendingImport());
  app.offers().decide(*app.offers().pendingImport(), true);
  ASSERT_TRUE(until([&] { return !app.session().loadErrors().empty(); }));
  EXPECT_EQ(app.session().loadErrors().front().rfind("Couldn't save \u201CBackup v2\u201D: ", 0), 0u) << app.session().loadErrors().front();
  EXPECT_EQ(outcomeOf(offered), std::nullopt) << "not on disk, so not yet accepted";

  // The next pass stores it, and only then the agent hears it was accepted.
  fs::remove_all(file);
  // Pinning has nothing to do with the offer. It only sets off another save of the macro, which
  // now holds the accepted change too.
  app.update(mine.id, [](Macro& macro) { macro.isPinned = true; });
  ASSERT_TRUE(until([&] { return outcomeOf(offered).has_value(); }));
  EXPECT_EQ(outcomeOf(offered), Proposals::Outcome::accepted);
  EXPECT_TRUE(fs::is_regular_file(file));
}

TEST_F(Imports, AnAnswerForAnOfferDecidedAlreadyChangesNothing) {
  // A review sheet closing after its answer declines its own offer once more: the answer given
  // stands, and the next offer under review stays.
  AppModel& app = startWith({});
  const fs::path offered = proposal(macroWithSteps("Tidy"));
  offer(app, offered);
  offer(app, sharedFile(macroWithSteps("Next"), "next.brindlet"));
  // A copy, because the decision takes the offer out of the queue and the same offer is needed
  // again for the second answer.
  const PendingImport first = *app.offers().pendingImport();
  app.offers().decide(first, true);
  ASSERT_TRUE(until([&] { return outcomeOf(offered).has_value(); }));
  ASSERT_TRUE(until([&] { return app.offers().pendingImport().has_value(); }, std::chrono::seconds(2)));

  const auto before = app.macros();
  app.offers().decide(first, false);
  // The lookup flushes the saver first, so a decline written by the second answer would show up
  // here.
  EXPECT_EQ(outcomeOf(offered), Proposals::Outcome::accepted);
  ASSERT_TRUE(app.offers().pendingImport());
  EXPECT_EQ(app.offers().pendingImport()->macro.name, "Next");
  EXPECT_EQ(app.macros(), before);
}

}  // namespace
}  // namespace brindlet
