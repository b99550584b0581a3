/*
 * Shows a list of steps as cards, making them in blocks so that a long list doesn't have to be
 * built at once. refresh() takes over the step ids and decides how many cards, counted from the
 * top, must exist; showCards() makes and updates those, and a blank stands in for the rest.
 * FillInReach then calls addBlock() for more. The cards made are always the first made_ entries of
 * ids_, and the other methods rely on that.
 */
#include "gui/editor/step_list_view.h"

#include <QEvent>

#include "core/theme/theme_rules.h"
#include "gui/editor/editor_context.h"
#include "gui/editor/step_card.h"
#include "gui/kit/fill_in_reach.h"
#include "gui/kit/item_picker.h"
#include "gui/kit/reordering.h"
#include "gui/theme/metrics.h"
#include "logic/macro_editing.h"
#include "logic/step_list.h"

namespace brindlet {

namespace Space = Theme::Metrics::Space;

namespace {

// The cards made on one turn of the event loop; the first block is made at once.
constexpr std::size_t cardsPerBlock = 20;
// A closed card's height with the gap below it, until the list's cards are measured.
constexpr int estimatedPerCard = 56 + Space::medium;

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

// The blank sits between the cards and the add button, so its top edge is also where the finished
// cards end. That is what builtEnd reports.
StepListView::StepListView(EditorContext& context, std::optional<Uuid> parent, Branch branch, QWidget* parentWidget)
    : QWidget(parentWidget), context_(context), parent_(parent), branch_(branch),
      column_(new QVBoxLayout(this)), cards_(*column_), perCard_(estimatedPerCard), rest_(new QWidget(this)) {
  setObjectName(QStringLiteral("stepList"));
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(Space::medium);
  rest_->setObjectName(QStringLiteral("stepsBelow"));
  rest_->hide();
  column_->addWidget(rest_);
  add_ = new AddButton("Add Action", [&app = context_.app] { return actionItems(app.registry()); },
                       [this](const std::string& type) { added(type); }, this);
  add_->setObjectName(QStringLiteral("addAction"));
  add_->setAcceptDrops(true);
  add_->installEventFilter(this);
  column_->addWidget(add_, 0, Qt::AlignLeft);
  filling_ = new FillInReach(*this, {.complete = [this] { return isComplete(); },
                                     .addBlock = [this] { addBlock(); },
                                     .builtEnd = [this] { return rest_->y(); }});
}

void StepListView::refresh(const std::vector<Step>& steps) {
  // Must be read before ids_ is replaced. An empty list also counts as complete (0 of 0), so it is
  // left out here; otherwise the first refresh of a long list would make every card at once.
  const bool wasComplete = !ids_.empty() && isComplete();
  ids_.clear();
  ids_.reserve(steps.size());
  for (const Step& step : steps) ids_.push_back(step.id);
  last_ = ids_.empty() ? std::nullopt : std::optional<Uuid>(ids_.back());
  // Every card made so far stays (one may hold the focus), and so does a list made whole.
  std::size_t made = wasComplete ? ids_.size() : std::min(ids_.size(), std::max(made_, cardsPerBlock));
  // A step that has a card may have moved down past the cut. With 20 cards made and one of their
  // steps now at index 34, made grows to 35, so the cards still form an unbroken run from the top.
  for (std::size_t i = made; i < ids_.size(); ++i) {
    if (cards_.view(ids_[i]) != nullptr) made = i + 1;
  }
  made_ = made;
  showCards(steps);
  filling_->fillSoon();
}

void StepListView::addBlock() {
  const std::vector<Step>* shown = steps();
  // The macro may have changed since the last refresh(). Cards and steps are paired by index, so a
  // differing count means waiting for the next refresh().
  if (shown == nullptr || shown->size() != ids_.size()) return;
  // The cards made so far are laid out by now: they tell the height of the rest.
  if (made_ > 0 && rest_->isVisible() && rest_->y() > 0) perCard_ = std::max(1, rest_->y() / static_cast<int>(made_));
  // For 50 steps the count goes 20, 40, 50. If the blank starts at 1360 with 20 cards above it,
  // each remaining card is taken to need 68.
  made_ = std::min(ids_.size(), made_ + cardsPerBlock);
  showCards(*shown);
}

// Expects steps in the same order as ids_ and at least made_ of them, as card i is refreshed with
// step i.
void StepListView::showCards(const std::vector<Step>& steps) {
  const std::vector<Uuid> made(ids_.begin(), ids_.begin() + static_cast<std::ptrdiff_t>(made_));
  cards_.reconcile(made, [this](const Uuid& id) { return new StepCard(context_, id, this); });
  for (std::size_t i = 0; i < made_; ++i) card(ids_[i])->refresh(steps[i]);
  sizeRest();
}

void StepListView::sizeRest() {
  const auto missing = static_cast<int>(ids_.size() - made_);
  rest_->setVisible(missing > 0);
  // The last missing card's gap is taken off, because the column's own spacing already separates
  // the blank from the add button.
  if (missing > 0) rest_->setFixedHeight(missing * perCard_ - Space::medium);
}

// No parent means the macro's top level. Returns null when the parent step is no longer in the
// macro; the pointer leads into the macro, so it shouldn't be kept across an edit.
const std::vector<Step>* StepListView::steps() const {
  const Macro& macro = context_.current();
  if (!parent_) return &macro.actions;
  const Step* flow = StepList::find(macro.actions, *parent_);
  if (flow == nullptr) return nullptr;
  return branch_ == Branch::main ? &flow->children : &flow->elseChildren;
}

// The cast holds because showCards() puts nothing but StepCards into the column.
StepCard* StepListView::card(const Uuid& id) const { return static_cast<StepCard*>(cards_.view(id)); }

void StepListView::added(const std::string& type) {
  std::optional<Step> made;
  context_.edit([&](Macro& m) { made = addStep(m, type, context_.app.registry(), parent_, branch_); });
  // Opens the new step's card, so its settings show right away; if no step was made, nothing is
  // expanded.
  if (made) context_.editor.expand({made->id});
}

void StepListView::entered() {
  const auto dragged = context_.editor.draggingStep();
  // Nothing to do when the dragged step is already last here. An empty list has no last step, so a
  // step can be dragged into it.
  if (!dragged || dragged == last_) return;
  if (!context_.editor.mayRearrange(std::nullopt)) return;
  Reordering::moveLive(*window(), QStringLiteral("stepCard"),
                       [&] { context_.edit([&](Macro& m) { moveStepToEnd(m, *dragged, parent_, branch_); }); });
}

bool StepListView::eventFilter(QObject* watched, QEvent* event) {
  // Only drags over the add button are handled here; the cards handle their own.
  if (watched != add_ || !Reordering::isDragEvent(event)) return false;
  const Reordering::Target target{.accepts = context_.editor.draggingStep().has_value(),
                                  .entered = [this] { entered(); },
                                  .dropped = [this] { context_.editor.endDrag(); }};
  return target.handle(event);
}

}  // namespace brindlet
