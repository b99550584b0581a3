// The saves' ledger: which macros a pass looks at, and how the saver's reports put back what
// failed to be written.
#include <gtest/gtest.h>

#include "core/application/saves_ledger.h"
#include "support/named_macro.h"

namespace brindlet {
namespace {

using testing::named;
using namespace std::chrono_literals;

const Timestamp loadedAt = Timestamp{} + 1000h;

// The outcome as the saver would report it when the write failed: the presence of a failure text
// is what sets it apart from a success.
SaveOutcome failed(SaveOutcome outcome, std::string why = "the disk is full") {
  outcome.failure = std::move(why);
  return outcome;
}

TEST(SavesLedger, APassLooksAtTheChangedMacrosAndAWholeOneAtEverySavedOneToo) {
  const Macro a = named("A"), b = named("B"), gone = named("Gone");
  SavesLedger ledger;
  ledger.load({a, b, gone}, {a.id, b.id, gone.id});
  // Loading marks nothing as changed, so a partial pass right after it has nothing to look at.
  EXPECT_TRUE(ledger.startPass({a, b}, false).looked.empty());

  ledger.edited(a.id, loadedAt);
  // A removal and a move in one diff: only the removed macro is due in the next pass, because a
  // move alters the order and not the macro's own contents.
  ledger.changed(MacroListDiff{.inserted = {}, .removed = {gone.id}, .moved = {b.id}, .changed = {}}, loadedAt);
  const SavesLedger::Pass next = ledger.startPass({a, b}, false);
  EXPECT_EQ(next.looked, (std::set<Uuid>{a.id, gone.id}));
  EXPECT_TRUE(ledger.startPass({a, b}, false).looked.empty()) << "a pass takes what it looks at";
  // A whole pass looks at the saved macro no longer in the list, so its file goes.
  const SavesLedger::Pass whole = ledger.startPass({a, b}, true);
  EXPECT_EQ(whole.looked, (std::set<Uuid>{a.id, b.id, gone.id}));
  // Pass numbers grow, which is what lets a later report be told from an earlier one.
  EXPECT_GT(whole.number, next.number);

  EXPECT_EQ(ledger.changedAt(a.id), loadedAt);
  EXPECT_EQ(ledger.changedAt(b.id), std::nullopt) << "a move changes no macro";
  ledger.changed(MacroListDiff{.inserted = {}, .removed = {a.id}, .moved = {}, .changed = {}}, loadedAt + 1s);
  // Removing a macro forgets its time of change, even though an earlier edit had set one.
  EXPECT_EQ(ledger.changedAt(a.id), std::nullopt);
}

TEST(SavesLedger, AFailedSaveOrDeletePutsBackWhatIsOnDiskUnlessALaterPassAskedAgain) {
  Macro a = named("A");
  const Macro b = named("B"), c = named("C");
  SavesLedger ledger;
  ledger.load({a, b, c}, {});
  // Held from before the edit, so the test can tell that a failure brings this reference back.
  const MacroRef onDisk = ledger.saved(a.id);

  a.name = "A edited";
  const SaveOutcome firstSave = ledger.save(a, 1);
  EXPECT_EQ(firstSave.previous, onDisk);
  // The ledger takes a save as done when it is asked for, before any report; the outcome carries
  // the previous copy for the case that it fails.
  EXPECT_EQ(ledger.saved(a.id)->name, "A edited");
  const std::optional<SaveOutcome> removal = ledger.remove(b.id, 1);
  ASSERT_TRUE(removal);
  EXPECT_EQ(ledger.saved(b.id), nullptr);
  EXPECT_EQ(ledger.remove(b.id, 1), std::nullopt) << "nothing saved is left to delete";
  Macro later = c;
  later.name = "C once";
  // The first of two saves of the same macro, in passes 1 and 2. Its failure arrives after the
  // second was asked for, so putting back "C" would lose track of "C twice".
  const SaveOutcome superseded = ledger.save(later, 1);
  later.name = "C twice";
  ledger.save(later, 2);

  // All three failures belong to pass 1, and all three are reported as problems, including the
  // superseded one. Only the first two change what the ledger holds as saved.
  SavesLedger::Report report = ledger.apply({failed(firstSave), failed(*removal), failed(superseded)});
  EXPECT_EQ(ledger.saved(a.id), onDisk);
  EXPECT_EQ(ledger.saved(b.id)->name, "B");
  EXPECT_EQ(ledger.saved(c.id)->name, "C twice") << "the later pass's save stands";
  EXPECT_EQ(report.problems, (std::vector<std::string>{"Couldn't save \u201cA edited\u201d: the disk is full",
                                                       "Couldn't delete \u201cB\u201d: the disk is full",
                                                       "Couldn't save \u201cC once\u201d: the disk is full"}));
  EXPECT_TRUE(report.replacesShown);
  // The next pass tries the two put back again.
  EXPECT_EQ(ledger.startPass({}, false).looked, (std::set<Uuid>{a.id, b.id}));
}

TEST(SavesLedger, ReportsShowTheLatestFailingPassAndNameTheMacrosWritten) {
  const Macro a = named("A"), b = named("B"), c = named("C");
  SavesLedger ledger;
  const SaveOutcome first = ledger.save(a, 1);
  const SaveOutcome second = ledger.save(b, 2);
  const SaveOutcome written = ledger.save(c, 2);
  // Failures of passes 1 and 2 arrive in one report: only the pass 2 problem is shown, and the
  // save without a failure is listed as written.
  SavesLedger::Report report = ledger.apply({failed(first), failed(second, "no room"), written});
  EXPECT_EQ(report.problems, (std::vector<std::string>{"Couldn't save \u201cB\u201d: no room"}));
  EXPECT_TRUE(report.replacesShown);
  EXPECT_EQ(report.written, (std::vector<Uuid>{c.id}));

  // An older pass's failure reported later joins those shown instead of replacing them.
  report = ledger.apply({failed(SaveOutcome{.pass = 1, .id = a.id, .written = nullptr, .previous = nullptr,
                                            .what = "Couldn't delete \u201cA\u201d: ", .failure = std::nullopt})});
  // Pass 2 has already shown a failure, so this one from pass 1 must not clear it away.
  EXPECT_FALSE(report.replacesShown);
  EXPECT_EQ(report.problems.size(), 1u);
}

// A macro's failures are news once a run of them: the first, and the first after a save of it
// worked; the others of the run are not.
TEST(SavesLedger, AFailureIsRenewedOnlyWhenItStartsARunOfFailuresOfItsMacro) {
  // The rounds are fail, fail, succeed, fail, in passes 1 to 4. The first failure is news, the
  // second continues the run, the success ends it, and the fourth round's failure starts a new
  // one. Each outcome is applied before the next save, so no later pass supersedes it.
  const Macro a = named("A");
  SavesLedger ledger;
  const std::set<std::string> news = {"Couldn't save \u201cA\u201d: the disk is full"};
  std::uint64_t pass = 0;
  for (const auto& [fails, renewed] : std::vector<std::pair<bool, std::set<std::string>>>{
           {true, news}, {true, {}}, {false, {}}, {true, news}}) {
    SaveOutcome outcome = ledger.save(a, ++pass);
    if (fails) outcome = failed(std::move(outcome));
    // The macro and the message are the same in every failing round, so only the history of
    // outcomes can make the difference.
    EXPECT_EQ(ledger.apply({outcome}).renewed, renewed) << "pass " << pass;
  }
}

TEST(SavesLedger, TheEngineSharesTheSavedCopyOnlyOfAMacroSavedAsItIs) {
  Macro a = named("A");
  const Macro b = named("B");
  SavesLedger ledger;
  ledger.load({a, b}, {a.id, b.id});
  a.name = "A edited";
  const std::vector<MacroRef> shared = ledger.sharedWithSaved({a, b});
  // The edit hasn't been saved, so the ledger's copy is out of date for this macro and the engine
  // gets a separate one with the new name. The unedited macro reuses the saved copy.
  EXPECT_NE(shared[0], ledger.saved(a.id));
  EXPECT_EQ(shared[0]->name, "A edited");
  EXPECT_EQ(shared[1], ledger.saved(b.id));

  // The answer says whether the order differs from the last one known: the loaded order is no
  // change, swapping the two is, and giving the swapped order again is not, because the ledger has
  // remembered it.
  EXPECT_FALSE(ledger.reorder({a.id, b.id}));
  EXPECT_TRUE(ledger.reorder({b.id, a.id}));
  EXPECT_FALSE(ledger.reorder({b.id, a.id}));
}

}  // namespace
}  // namespace brindlet
