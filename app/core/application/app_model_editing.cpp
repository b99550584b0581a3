// What the editor, the sidebar and the New Macro gallery change: one macro through a binding,
// new, copied and deleted macros with the selection that follows, and small edits. Every change
// goes through the macro list, so saving, undo and the engine follow from it; an edit of one
// macro is put in place without the rest of the list being copied.
#include <algorithm>

#include "core/application/app_model.h"
#include "logic/known_values.h"
#include "logic/step_list.h"

namespace brindlet {

std::optional<Binding<Macro>> AppModel::binding(const Uuid& macroID) {
  const auto found = find(macros_, macroID);
  if (found == macros_.end()) return std::nullopt;
  QPointer<AppModel> self(this);
  return Binding<Macro>(
      [self, snapshot = *found] {
        if (self) {
          if (auto now = find(self->macros_, snapshot.id); now != self->macros_.end()) return *now;
        }
        return snapshot;
      },
      [self, macroID](Macro value) {
        if (!self) return;
        const auto current = find(self->macros_, macroID);
        if (current == self->macros_.end() || *current == value) return;
        self->setMacro(KnownValues::followingRenames(*current, std::move(value), self->registry_));
      });
}

void AppModel::create(const MacroTemplate& from) {
  Macro macro = from.build();
  if (!macro.icon.empty() && macro.color.empty() && from.id != "blank") macro.color = from.tint;
  macro.name = unusedName(macros_, macro.name);
  const Uuid id = macro.id;
  std::vector<Macro> macros = macros_;
  macros.push_back(macro);
  setMacros(std::move(macros));
  editor_.setSelection(SidebarItem{SidebarItem::Kind::macro, id});
  std::set<Uuid> open;
  for (const auto& [item, warnings] : questions_.issues(macro)) {
    if (!warnings.empty()) open.insert(item);
  }
  editor_.expand(open);
}

void AppModel::duplicate(const Uuid& macroID) {
  const auto found = find(macros_, macroID);
  if (found == macros_.end()) return;
  Macro copy = *found;
  copy.id = Uuid::random();
  copy.name += " Copy";
  for (TriggerConfig& trigger : copy.triggers) trigger.id = Uuid::random();
  for (ConditionConfig& condition : copy.conditions) condition.id = Uuid::random();
  StepList::renewIds(copy.actions);
  const Uuid id = copy.id;
  std::vector<Macro> macros = macros_;
  macros.push_back(std::move(copy));
  setMacros(std::move(macros));
  editor_.setSelection(SidebarItem{SidebarItem::Kind::macro, id});
}

void AppModel::deleteMacro(const Uuid& macroID) {
  const auto found = find(macros_, macroID);
  if (found == macros_.end()) return;
  const auto index = static_cast<std::size_t>(found - macros_.begin());
  std::vector<Macro> macros = macros_;
  macros.erase(macros.begin() + static_cast<std::ptrdiff_t>(index));
  setMacros(std::move(macros));
  if (editor_.selection() != SidebarItem{SidebarItem::Kind::macro, macroID}) return;
  if (macros_.empty()) return editor_.setSelection(std::nullopt);
  editor_.setSelection(SidebarItem{SidebarItem::Kind::macro, macros_[std::min(index, macros_.size() - 1)].id});
}

void AppModel::update(const Uuid& macroID, const std::function<void(Macro&)>& edit) {
  const auto found = find(macros_, macroID);
  if (found == macros_.end()) return;
  Macro edited = *found;
  edit(edited);
  setMacro(std::move(edited));
}

}  // namespace brindlet
