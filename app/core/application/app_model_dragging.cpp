// Moving macros by drag in the sidebar: onto another macro (into its folder) or to the start
// of a folder.
#include <algorithm>

#include "core/application/app_model.h"
#include "model/macro_order.h"

namespace brindlet {

namespace {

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
