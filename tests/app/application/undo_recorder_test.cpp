// The undo recorder: when changes are recorded and when one folds into the step on top.
#include <gtest/gtest.h>

#include "core/application/undo_recorder.h"

namespace brindlet {
namespace {

using namespace std::chrono_literals;

// A fixed time 1000 hours past the default Timestamp; the tests pass their times in, so folding
// doesn't depend on when they run.
const Timestamp editedAt = Timestamp{} + 1000h;

TEST(UndoRecorder, ChangesOfOneMacroLessThanASecondApartFold) {
  const Uuid a = Uuid::random(), b = Uuid::random();
  struct Case {
    const char* what;
    std::optional<Uuid> next;
    std::chrono::milliseconds later;
    bool folds;
  };
  // The cases sit on both sides of the limit: 999 ms after the last change still folds, while
  // exactly 1000 ms starts a new step.
  const Case cases[] = {
      {"the same macro at once", a, 0ms, true},
      {"the same macro just within the second", a, 999ms, true},
      {"the same macro a second later", a, 1000ms, false},
      {"another macro", b, 10ms, false},
      {"a change of no one macro", std::nullopt, 10ms, false},
  };
  // A new recorder for each case, because folds() also remembers the change it is asked about. The
  // first call is both a check and the change the second is measured from.
  for (const Case& c : cases) {
    UndoRecorder recorder;
    EXPECT_FALSE(recorder.folds(a, editedAt)) << "the first change starts a step";
    EXPECT_EQ(recorder.folds(c.next, editedAt + c.later), c.folds) << c.what;
  }

  // Folding measures from the last change, and a change of nothing folds into nothing.
  UndoRecorder recorder;
  // Called for its effect: it sets the change that the next line is measured from.
  recorder.folds(a, editedAt);
  EXPECT_TRUE(recorder.folds(a, editedAt + 800ms));
  // This is 1600 ms after the first change but 800 ms after the previous one, so it folds.
  EXPECT_TRUE(recorder.folds(a, editedAt + 1600ms));
  EXPECT_FALSE(recorder.folds(std::nullopt, editedAt + 1700ms));
  // Two changes without a macro, 100 ms apart, don't count as the same macro.
  EXPECT_FALSE(recorder.folds(std::nullopt, editedAt + 1800ms));
}

TEST(UndoRecorder, RecordsOnceAStackIsHandedOverExceptWhilePuttingBack) {
  UndoRecorder recorder;
  EXPECT_FALSE(recorder.records());
  QUndoStack stack;
  recorder.setStack(&stack);
  EXPECT_TRUE(recorder.records());

  const Uuid a = Uuid::random();
  recorder.folds(a, editedAt);
  // Starts as true, so the check below also fails if restoring() never calls the function.
  bool recordedWhileRestoring = true;
  recorder.restoring([&] { recordedWhileRestoring = recorder.records(); });
  EXPECT_FALSE(recordedWhileRestoring);
  EXPECT_TRUE(recorder.records());
  // 10 ms after a change of the same macro would fold if restoring() had not come between.
  EXPECT_FALSE(recorder.folds(a, editedAt + 10ms)) << "after an undo the next change is a step of its own";

  {
    // The inner block destroys this stack while the recorder still has it set.
    QUndoStack gone;
    recorder.setStack(&gone);
  }
  EXPECT_FALSE(recorder.records()) << "a stack destroyed records nothing";
}

}  // namespace
}  // namespace brindlet
