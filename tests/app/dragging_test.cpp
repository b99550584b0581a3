// Dragging macros and steps: the drag state, its end by the drag's own item, a drop or any
// click, the throttle of live moves, and the moves of the macro list.
#include <gtest/gtest.h>

#include <QMouseEvent>

#include "app_fixture.h"
#include "support/named_macro.h"

namespace brindlet {
namespace {

using testing::AppFixture;
using namespace std::chrono_literals;

using testing::named;

class Dragging : public AppFixture {
 protected:
  AppModel& startWith(const std::vector<Macro>& macros) {
    saveInOrder(macros);
    return start();
  }
};

TEST_F(Dragging, LiveMovesAreThrottled) {
  AppModel& app = startWith({});
  const Uuid b = Uuid::random();
  const Uuid c = Uuid::random();
  // A different target is refused 30 ms after the last allowed move and accepted after 55 ms (30 +
  // 25); the refused call in between doesn't restart the wait. The same target waits longer:
  // refused after 200 ms, accepted after 500 ms. Moves without a target don't have that longer
  // wait, as two of them 100 ms apart both pass.
  struct Move {
    std::chrono::milliseconds later;
    std::optional<Uuid> target;
    bool allowed;
  };
  // Each list starts with a new drag; times are from the previous call.
  const std::vector<std::vector<Move>> drags = {
      {{0ms, b, true}, {30ms, c, false}},
      {{0ms, b, true}, {30ms, std::nullopt, false}, {25ms, c, true}},
      {{0ms, b, true}, {200ms, b, false}, {300ms, b, true}},
      {{0ms, b, true}, {100ms, c, true}},
      {{0ms, std::nullopt, true}, {100ms, std::nullopt, true}},
  };
  for (const auto& drag : drags) {
    // The clock isn't advanced between lists, so the first move at 0 ms passes because a new drag
    // clears the throttle.
    app.editor().beginDrag(Uuid::random());
    for (const Move& move : drag) {
      now += move.later;
      EXPECT_EQ(app.editor().mayRearrange(move.target), move.allowed) << move.later.count();
    }
  }
}

TEST_F(Dragging, AnEarlierDragsLateEndLeavesTheNewerDragAloneAndAnyClickEndsIt) {
  AppModel& app = startWith({});
  const Uuid first = Uuid::random();
  const Uuid step = Uuid::random();
  EditorState::DragItem earlier = app.editor().beginDrag(first);
  EXPECT_EQ(earlier.text, first.string());
  EXPECT_EQ(app.editor().draggingMacro(), first);
  // A step drag replaces the macro drag, so the two are not set together.
  EditorState::DragItem later = app.editor().beginStepDrag(step);
  EXPECT_FALSE(app.editor().draggingMacro());
  EXPECT_EQ(app.editor().draggingStep(), step);
  // The end of the replaced drag arrives late and must not clear the step drag that followed it.
  earlier.onEnd();
  EXPECT_EQ(app.editor().draggingStep(), step);
  later.onEnd();
  EXPECT_FALSE(app.editor().draggingStep());

  app.editor().beginDrag(first);
  // An object the editor knows nothing of: a press sent anywhere in the application has to end the
  // drag.
  QObject somewhere;
  QMouseEvent click(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(&somewhere, &click);
  EXPECT_FALSE(app.editor().draggingMacro());
}

TEST_F(Dragging, MovesOntoARowOrIntoAFolderRearrangeTheList) {
  Macro a = named("A"), b = named("B"), c = named("C", "Work");
  AppModel& app = startWith({a, b, c});
  int changes = 0;
  QObject::connect(&app, &AppModel::macrosChanged, [&] { ++changes; });
  // A macro dropped on itself, or on an id that isn't in the list, publishes no change.
  app.move(a.id, a.id);
  app.move(a.id, Uuid::random());
  EXPECT_EQ(changes, 0);
  // The dragged macro takes the target's place: A moving down lands after B, while C moving up,
  // next, lands before it.
  app.move(a.id, b.id);
  EXPECT_EQ(macroNames(), "B A C");
  app.move(c.id, b.id);
  EXPECT_EQ(macroNames(), "C B A");
  // C began in "Work" and takes on the folder of the row it was dropped on, here none.
  EXPECT_EQ(app.macros()[0].folder, "");
  app.move(b.id, c.id);
  EXPECT_EQ(macroNames(), "B C A");
  // A move into a folder sets the folder and leaves the order alone.
  app.move(a.id, std::string("Home"));
  EXPECT_EQ(macroNames(), "B C A");
  EXPECT_EQ(app.macros()[2].folder, "Home");
  const int before = changes;
  app.move(Uuid::random(), std::string("Home"));
  EXPECT_EQ(changes, before);
}

}  // namespace
}  // namespace brindlet
