#pragma once
// The ids of a list of templates, in its order: what a test compares a listing by.
#include <string>
#include <vector>

#include "templates/macro_template.h"

namespace brindlet::testing {

inline std::vector<std::string> templateIDs(const std::vector<MacroTemplate>& templates) {
  std::vector<std::string> found;
  for (const MacroTemplate& item : templates) found.push_back(item.id);
  return found;
}

}  // namespace brindlet::testing
