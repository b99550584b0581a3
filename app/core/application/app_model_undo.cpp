// Undo of every change of the macro list: each change becomes one step of the editor window's
// undo stack, named after what it did, and quick edits of the same macro fold into one step.
// An edit of one macro is recorded as that macro before and after; undo and redo put the macro
// or the whole list back without being recorded again.
#include <QUndoStack>

#include <algorithm>

#include "core/application/app_model.h"
#include "core/application/macro_list_change.h"

namespace brindlet {

namespace {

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

// The list with `macro` in place of the macro with its id.
std::vector<Macro> withInPlace(std::vector<Macro> macros, const Macro& macro) {
  const auto found = std::find_if(macros.begin(), macros.end(), [&](const Macro& m) { return m.id == macro.id; });
  if (found != macros.end()) *found = macro;
  return macros;
}

}  // namespace

MacroListChange::MacroListChange(QPointer<AppModel> model, std::vector<Macro> before, std::vector<Macro> after,
                                 const QString& name, bool folds)
    : QUndoCommand(name), model_(std::move(model)), change_(WholeList{std::move(before), std::move(after)}),
      folds_(folds) {}

MacroListChange::MacroListChange(QPointer<AppModel> model, Macro before, Macro after, bool folds)
    : QUndoCommand(QStringLiteral("Edit Macro")), model_(std::move(model)),
      change_(OneMacro{std::move(before), std::make_shared<const Macro>(std::move(after))}), folds_(folds) {}

void MacroListChange::undo() {
  if (!model_) return;
  if (const auto* one = std::get_if<OneMacro>(&change_)) return model_->restoreOne(one->before);
  model_->restore(std::get<WholeList>(change_).before);
}

void MacroListChange::redo() {
  // Pushed once the change had happened.
  if (!std::exchange(pushed_, true)) return;
  if (!model_) return;
  if (const auto* one = std::get_if<OneMacro>(&change_)) return model_->restoreOne(*one->after);
  model_->restore(std::get<WholeList>(change_).after);
}

int MacroListChange::id() const { return listChangeID; }

// A folding change touched the macro this step last touched: the step now ends where it ends.
bool MacroListChange::mergeWith(const QUndoCommand* other) {
  const auto* next = dynamic_cast<const MacroListChange*>(other);
  if (next == nullptr || !next->folds_ || next->model_ != model_) return false;
  const auto* nextOne = std::get_if<OneMacro>(&next->change_);
  if (auto* one = std::get_if<OneMacro>(&change_)) {
    if (nextOne != nullptr) {
      one->after = nextOne->after;
    } else {
      // The list before the folding change holds this edit's outcome; before the step it held
      // the edited macro as it was.
      const WholeList& whole = std::get<WholeList>(next->change_);
      change_ = WholeList{withInPlace(whole.before, one->before), whole.after};
    }
    return true;
  }
  WholeList& whole = std::get<WholeList>(change_);
  whole.after = nextOne != nullptr ? withInPlace(std::move(whole.after), *nextOne->after)
                                   : std::get<WholeList>(next->change_).after;
  return true;
}

void AppModel::setUndoStack(QUndoStack* stack) { undo_.setStack(stack); }

void AppModel::noteChange(const std::vector<Macro>& next, const MacroListDiff& diff) {
  if (!undo_.records() || diff.empty()) return;
  const std::vector<Macro>& old = macros_;
  const bool folds = undo_.folds(singleTouched(diff), services_.now());
  const QString name = next.size() == old.size() ? QStringLiteral("Edit Macro")
                       : next.size() > old.size() ? QStringLiteral("Add Macro")
                                                  : QStringLiteral("Delete Macro");
  undo_.push(new MacroListChange(QPointer<AppModel>(this), old, next, name, folds));
}

void AppModel::noteEdit(const Macro& before, const Macro& after) {
  if (!undo_.records()) return;
  const bool folds = undo_.folds(before.id, services_.now());
  undo_.push(new MacroListChange(QPointer<AppModel>(this), before, after, folds));
}

void AppModel::restore(std::vector<Macro> macros) {
  undo_.restoring([&] { setMacros(std::move(macros)); });
  const std::optional<SidebarItem>& selection = editor_.selection();
  if (selection && selection->kind == SidebarItem::Kind::macro && find(macros_, selection->macro) == macros_.cend()) {
    editor_.setSelection(macros_.empty() ? std::nullopt
                                 : std::optional(SidebarItem{SidebarItem::Kind::macro, macros_.front().id}));
  }
}

void AppModel::restoreOne(Macro macro) {
  undo_.restoring([&] { setMacro(std::move(macro)); });
}

void AppModel::restore(const MacroHistory::Version& version) { setMacro(version.macro); }

}  // namespace brindlet
