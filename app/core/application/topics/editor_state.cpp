// The windows' state, and dragging: which item is dragged, the end of a drag (by its own drag
// item, a drop or any click), and the throttle that keeps live rearranging from flickering
// back and forth.
#include "core/application/topics/editor_state.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPointer>

#include <chrono>

namespace brindlet {

namespace {

// A live move this soon after the last one is refused.
constexpr auto liveMoveSpacing = std::chrono::milliseconds(50);
// A move back onto the item just displaced is refused this long.
constexpr auto displacedRest = std::chrono::milliseconds(450);

// Ends a drag left over when the person clicks anywhere in the application's windows.
class ClickEndsDrag final : public QObject {
 public:
  explicit ClickEndsDrag(EditorState* state) : QObject(state), state_(state) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && state_) {
      state_->endDrag();
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QPointer<EditorState> state_;
};

}  // namespace

EditorState::EditorState(std::function<Timestamp()> now, QObject* parent) : QObject(parent), now_(std::move(now)) {}

void EditorState::expand(const std::set<Uuid>& ids) {
  std::set<Uuid> open = expanded_;
  open.insert(ids.begin(), ids.end());
  setExpanded(std::move(open));
}

Binding<bool> EditorState::expandedBinding(const Uuid& cardID) {
  QPointer<EditorState> self(this);
  return Binding<bool>([self, cardID] { return self && self->expanded_.contains(cardID); },
                       [self, cardID](const bool& open) {
                         if (!self) return;
                         std::set<Uuid> ids = self->expanded_;
                         if (open) {
                           ids.insert(cardID);
                         } else {
                           ids.erase(cardID);
                         }
                         self->setExpanded(std::move(ids));
                       });
}

void EditorState::toggleInspector() {
  const bool first = !showInspector_ && !inspectorOpenedBefore_;
  if (first) inspectorOpenedBefore_ = true;
  inspectorAnimates_ = !first;
  setShowInspector(!showInspector_);
}

EditorState::DragItem EditorState::beginDrag(std::optional<Uuid> macro, std::optional<Uuid> step) {
  if (draggingMacro_ != macro) setDraggingMacro(macro);
  if (draggingStep_ != step) setDraggingStep(step);
  dragToken_ = Uuid::random();
  lastLiveMove_ = Timestamp::min();
  lastDisplaced_.reset();
  if (!clickWatcher_ && QCoreApplication::instance() != nullptr) {
    clickWatcher_ = new ClickEndsDrag(this);
    QCoreApplication::instance()->installEventFilter(clickWatcher_);
  }
  QPointer<EditorState> self(this);
  return DragItem{.text = (macro ? *macro : *step).string(),
                  .onEnd = [self, token = dragToken_] {
                    if (self && self->dragToken_ == token) self->endDrag();
                  }};
}

EditorState::DragItem EditorState::beginDrag(const Uuid& macroID) { return beginDrag(macroID, std::nullopt); }

EditorState::DragItem EditorState::beginStepDrag(const Uuid& stepID) { return beginDrag(std::nullopt, stepID); }

void EditorState::endDrag() {
  if (draggingMacro_) setDraggingMacro(std::nullopt);
  if (draggingStep_) setDraggingStep(std::nullopt);
}

bool EditorState::mayRearrange(const std::optional<Uuid>& target) {
  const Timestamp now = now_();
  // The first move of a drag: the last one lies in the distant past.
  const bool longAgo = lastLiveMove_ == Timestamp::min();
  if (!longAgo && now - lastLiveMove_ <= liveMoveSpacing) return false;
  if (!longAgo && target && target == lastDisplaced_ && now - lastLiveMove_ < displacedRest) return false;
  lastLiveMove_ = now;
  lastDisplaced_ = target;
  return true;
}

}  // namespace brindlet
