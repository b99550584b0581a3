#pragma once
// A look-up table over a list of macros that doesn't change: each macro by its id and by its
// case-folded name, and the ids as upper-case texts, made once for the list, so that finding
// one macro costs a search instead of folding every name. The list must outlive the table and
// stay as it was; whoever changes it makes a new table.
#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/macro.h"

namespace brindlet {

class MacroIndex {
 public:
  explicit MacroIndex(const std::vector<Macro>& macros);

  // What findMacro(idOrName, macros) gives.
  const Macro* find(std::string_view idOrName) const;
  // The upper-case id texts of every macro, in the form the draft check and the lint take them,
  // so that handing them over copies nothing.
  const std::optional<std::set<std::string>>& ids() const { return ids_; }
  const std::vector<Macro>& macros() const { return *macros_; }

 private:
  const std::vector<Macro>* macros_;
  std::unordered_map<Uuid, std::size_t> byID_;           // the first macro of each id
  std::unordered_map<std::string, std::size_t> byName_;  // the first of each folded name, in NFC
  std::optional<std::set<std::string>> ids_{std::in_place};
};

}  // namespace brindlet
