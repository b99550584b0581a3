#include "model/macro_index.h"

#include "text/text.h"

namespace brindlet {

namespace {

// Equal for two names exactly when findMacro takes them as the same: folded, then in NFC.
std::string nameKey(std::string_view name) { return text::nfc(text::caseFolded(name)); }

}  // namespace

MacroIndex::MacroIndex(const std::vector<Macro>& macros) : macros_(&macros) {
  byID_.reserve(macros.size());
  byName_.reserve(macros.size());
  for (std::size_t i = 0; i < macros.size(); ++i) {
    byID_.try_emplace(macros[i].id, i);
    byName_.try_emplace(nameKey(macros[i].name), i);
    ids_->insert(macros[i].id.string());
  }
}

const Macro* MacroIndex::find(std::string_view idOrName) const {
  if (const std::optional<Uuid> id = Uuid::parse(idOrName)) {
    const auto found = byID_.find(*id);
    if (found != byID_.end()) return &(*macros_)[found->second];
  }
  const auto named = byName_.find(nameKey(idOrName));
  return named == byName_.end() ? nullptr : &(*macros_)[named->second];
}

}  // namespace brindlet
