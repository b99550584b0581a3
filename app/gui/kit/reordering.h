#pragma once
// Putting lists in order by dragging (macros in the sidebar, steps in the editor): what a drag
// carries, a drag session whose end is reported exactly once however the drag ends, a drop
// target that turns Qt's drag events into three plain inputs, and the slide of a live move. The
// lists decide what a move means; the application object keeps the drag's bookkeeping.
#include <QObject>
#include <QStringList>

#include <functional>

#include "core/application/topics/editor_state.h"

class QEvent;
class QVariantAnimation;
class QWidget;

namespace brindlet::Reordering {

// The plain-text types a drop target accepts, in order.
const QStringList& types();

// Lives exactly as long as its drag; once destroyed (dropped, cancelled, or torn down with the
// window), `onEnd` runs once, on the main thread, shortly after and never during destruction.
class Session final : public QObject {
 public:
  explicit Session(QObject* owner = nullptr) : QObject(owner) {}
  ~Session() override;

  std::function<void()> onEnd{};
};

// Drags the item's text from `source` until the drop or the cancellation; the item's end
// callback runs once after either, also when `source` is gone by then.
void drag(QWidget& source, EditorState::DragItem item);

// Whether the event is one of those a Target answers.
bool isDragEvent(const QEvent* event);

// A list's drop place. `handle` answers the drag events (enter, move, drop) a widget receives
// and tells whether the event was one of them.
struct Target {
  bool accepts = false;
  std::function<void()> entered{};
  std::function<void()> dropped{};

  bool handle(QEvent* event) const;
};

// The ease of a live move (fast out, settling without a bounce), given to an animation.
void ease(QVariantAnimation& animation);

// Makes `move` (which rearranges views under `root`), lays `root` out at once, and slides each
// view named `name` that now stands elsewhere in its parent from where it was to where its
// layout put it; with motion reduced, or `root` hidden, they are there at once. A view still
// sliding from an earlier move goes on from where it is. Each slide is a child of its view named
// "liveMove".
void moveLive(QWidget& root, const QString& name, const std::function<void()>& move);

}  // namespace brindlet::Reordering
