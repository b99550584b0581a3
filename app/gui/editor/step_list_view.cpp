#include "gui/editor/step_list_view.h"

#include <QEvent>

#include "core/theme/theme_rules.h"
#include "gui/editor/editor_context.h"
#include "gui/editor/step_card.h"
#include "gui/kit/item_picker.h"
#include "gui/kit/reordering.h"
#include "gui/theme/metrics.h"
#include "logic/macro_editing.h"

namespace brindlet {

namespace Space = Theme::Metrics::Space;

namespace {

std::vector<PickerItem> actionItems(const Registry& registry) {
  std::vector<PickerItem> items;
  for (const ActionDefinition& action : registry.actions()) {
    const ActionDescriptor& d = action.descriptor;
    items.push_back({.id = d.type, .name = d.name, .summary = d.summary, .icon = d.icon, .category = d.category,
                     .tint = Theme::tint(d.category)});
  }
  return items;
}

}  // namespace

StepListView::StepListView(EditorContext& context, std::optional<Uuid> parent, Branch branch, QWidget* parentWidget)
    : QWidget(parentWidget), context_(context), parent_(parent), branch_(branch),
      column_(new QVBoxLayout(this)), cards_(*column_) {
  setObjectName(QStringLiteral("stepList"));
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(Space::medium);
  add_ = new AddButton("Add Action", [&app = context_.app] { return actionItems(app.registry()); },
                       [this](const std::string& type) { added(type); }, this);
  add_->setObjectName(QStringLiteral("addAction"));
  add_->setAcceptDrops(true);
  add_->installEventFilter(this);
  column_->addWidget(add_, 0, Qt::AlignLeft);
}

void StepListView::refresh(const std::vector<Step>& steps) {
  std::vector<Uuid> ids;
  ids.reserve(steps.size());
  for (const Step& step : steps) ids.push_back(step.id);
  last_ = ids.empty() ? std::nullopt : std::optional<Uuid>(ids.back());
  cards_.reconcile(ids, [this](const Uuid& id) { return new StepCard(context_, id, this); });
  for (const Step& step : steps) static_cast<StepCard*>(cards_.view(step.id))->refresh(step);
}

StepCard* StepListView::card(const Uuid& id) const { return static_cast<StepCard*>(cards_.view(id)); }

void StepListView::added(const std::string& type) {
  std::optional<Step> made;
  context_.edit([&](Macro& m) { made = addStep(m, type, context_.app.registry(), parent_, branch_); });
  if (made) context_.app.editor().expand({made->id});
}

void StepListView::entered() {
  const auto dragged = context_.app.editor().draggingStep();
  if (!dragged || dragged == last_) return;
  if (!context_.app.editor().mayRearrange(std::nullopt)) return;
  Reordering::moveLive(*window(), QStringLiteral("stepCard"),
                       [&] { context_.edit([&](Macro& m) { moveStepToEnd(m, *dragged, parent_, branch_); }); });
}

bool StepListView::eventFilter(QObject* watched, QEvent* event) {
  if (watched != add_ || !Reordering::isDragEvent(event)) return false;
  const Reordering::Target target{.accepts = context_.app.editor().draggingStep().has_value(),
                                  .entered = [this] { entered(); },
                                  .dropped = [this] { context_.app.editor().endDrag(); }};
  return target.handle(event);
}

}  // namespace brindlet
