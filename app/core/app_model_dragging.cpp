// Dragging macros in the sidebar and steps in the editor: which item is dragged, the end of a
// drag (by its own drag item, a drop or any click), and the throttle that keeps live
// rearranging from flickering back and forth.
#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>

#include <algorithm>
#include <chrono>

#include "core/app_model.h"
#include "model/macro_order.h"

namespace brindlet {

namespace {

// A live move this soon after the last one is refused.
constexpr auto liveMoveSpacing = std::chrono::milliseconds(50);
// A move back onto the item just displaced is refused this long.
constexpr auto displacedRest = std::chrono::milliseconds(450);

// Ends a drag left over when the person clicks anywhere in the application's windows.
class ClickEndsDrag final : public QObject {
 public:
  explicit ClickEndsDrag(AppModel* model) : QObject(model), model_(model) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && model_) {
      model_->endDrag();
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QPointer<AppModel> model_;
};

std::vector<Uuid> idsOf(const std::vector<Macro>& macros) {
  std::vector<Uuid> ids;
  for (const Macro& macro : macros) ids.push_back(macro.id);
  return ids;
}

std::string folderOf(const std::vector<Macro>& macros, const Uuid& id) {
  const auto found = std::find_if(macros.begin(), macros.end(), [&](const Macro& macro) { return macro.id == id; });
  return found == macros.end() ? std::string() : found->folder;
}

}  // namespace

AppModel::DragItem AppModel::beginDrag(std::optional<Uuid> macro, std::optional<Uuid> step) {
  if (draggingMacro_ != macro) setDraggingMacro(macro);
  if (draggingStep_ != step) setDraggingStep(step);
  dragToken_ = Uuid::random();
  lastLiveMove_ = Timestamp::min();
  lastDisplaced_.reset();
  if (!clickWatcher_ && QCoreApplication::instance() != nullptr) {
    clickWatcher_ = new ClickEndsDrag(this);
    QCoreApplication::instance()->installEventFilter(clickWatcher_);
  }
  QPointer<AppModel> self(this);
  return DragItem{.text = (macro ? *macro : *step).string(),
                  .onEnd = [self, token = dragToken_] {
                    if (self && self->dragToken_ == token) self->endDrag();
                  }};
}

AppModel::DragItem AppModel::beginDrag(const Uuid& macroID) { return beginDrag(macroID, std::nullopt); }

AppModel::DragItem AppModel::beginStepDrag(const Uuid& stepID) { return beginDrag(std::nullopt, stepID); }

void AppModel::endDrag() {
  if (draggingMacro_) setDraggingMacro(std::nullopt);
  if (draggingStep_) setDraggingStep(std::nullopt);
}

bool AppModel::mayRearrange(const std::optional<Uuid>& target) {
  const Timestamp now = services_.now();
  // The first move of a drag: the last one lies in the distant past.
  const bool longAgo = lastLiveMove_ == Timestamp::min();
  if (!longAgo && now - lastLiveMove_ <= liveMoveSpacing) return false;
  if (!longAgo && target && target == lastDisplaced_ && now - lastLiveMove_ < displacedRest) return false;
  lastLiveMove_ = now;
  lastDisplaced_ = target;
  return true;
}

void AppModel::move(const Uuid& dragged, const Uuid& target) {
  std::vector<Macro> moved = MacroOrder::movedOnto(macros_, dragged, target);
  if (idsOf(moved) == idsOf(macros_) && folderOf(moved, dragged) == folderOf(macros_, dragged)) return;
  setMacros(std::move(moved));
}

void AppModel::move(const Uuid& macroID, const std::string& toStartOf) {
  if (std::none_of(macros_.begin(), macros_.end(), [&](const Macro& macro) { return macro.id == macroID; })) return;
  setMacros(MacroOrder::movedToStartOf(macros_, macroID, toStartOf));
}

}  // namespace brindlet
