// Undo of every change of the macro list: each change becomes one step of the editor window's
// undo stack, named after what it did, and quick edits of the same macro fold into one step.
// Undo and redo put the whole list back without being recorded again.
#include <QUndoStack>

#include <algorithm>
#include <chrono>

#include "core/app_model_kept.h"
#include "core/macro_list_change.h"

namespace brindlet {

namespace {

// Changes of the same macro closer together than this are one undo step.
constexpr auto foldWithin = std::chrono::seconds(1);
constexpr int listChangeID = 0x4d4c;

// The one macro the change touched: changed, added or removed; nothing when it touched none
// (a reorder) or several.
std::optional<Uuid> singleTouched(const MacroListDiff& diff) {
  const std::size_t touched = diff.inserted.size() + diff.removed.size() + diff.changed.size();
  if (touched != 1) return std::nullopt;
  for (const auto* ids : {&diff.inserted, &diff.removed, &diff.changed}) {
    if (!ids->empty()) return ids->front();
  }
  return std::nullopt;
}

}  // namespace

MacroListChange::MacroListChange(QPointer<AppModel> model, std::vector<Macro> before, std::vector<Macro> after,
                                 const QString& name, bool folds)
    : QUndoCommand(name), model_(std::move(model)), before_(std::move(before)), after_(std::move(after)),
      folds_(folds) {}

void MacroListChange::undo() {
  if (model_) model_->restore(before_);
}

void MacroListChange::redo() {
  // Pushed once the change had happened.
  if (!std::exchange(pushed_, true)) return;
  if (model_) model_->restore(after_);
}

int MacroListChange::id() const { return listChangeID; }

bool MacroListChange::mergeWith(const QUndoCommand* other) {
  const auto* next = dynamic_cast<const MacroListChange*>(other);
  if (next == nullptr || !next->folds_ || next->model_ != model_) return false;
  after_ = next->after_;
  return true;
}

void AppModel::setUndoStack(QUndoStack* stack) { kept_->undoStack = stack; }

void AppModel::noteChange(const std::vector<Macro>& next, const MacroListDiff& diff) {
  if (kept_->isRestoring || !kept_->undoStack || diff.empty()) return;
  const std::vector<Macro>& old = macros_;
  const std::optional<Uuid> single = singleTouched(diff);
  const Timestamp now = services_.now();
  const bool folds = single && single == kept_->lastChangedMacro && now < kept_->lastUndoPoint + foldWithin;
  kept_->lastUndoPoint = now;
  if (!folds) kept_->lastChangedMacro = single;
  const QString name = next.size() == old.size() ? QStringLiteral("Edit Macro")
                       : next.size() > old.size() ? QStringLiteral("Add Macro")
                                                  : QStringLiteral("Delete Macro");
  kept_->undoStack->push(new MacroListChange(QPointer<AppModel>(this), old, next, name, folds));
}

void AppModel::restore(std::vector<Macro> macros) {
  kept_->isRestoring = true;
  setMacros(std::move(macros));
  kept_->isRestoring = false;
  kept_->lastChangedMacro.reset();
  const std::optional<SidebarItem>& selection = editor_.selection();
  if (selection && selection->kind == SidebarItem::Kind::macro &&
      std::none_of(macros_.begin(), macros_.end(), [&](const Macro& macro) { return macro.id == selection->macro; })) {
    editor_.setSelection(macros_.empty() ? std::nullopt
                                 : std::optional(SidebarItem{SidebarItem::Kind::macro, macros_.front().id}));
  }
}

void AppModel::restore(const MacroHistory::Version& version) {
  const auto found = std::find_if(macros_.begin(), macros_.end(),
                                  [&](const Macro& macro) { return macro.id == version.macro.id; });
  if (found == macros_.end()) return;
  std::vector<Macro> macros = macros_;
  macros[static_cast<std::size_t>(found - macros_.begin())] = version.macro;
  setMacros(std::move(macros));
}

}  // namespace brindlet
