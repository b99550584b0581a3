#pragma once
// A macro that holds only its name and these steps: for the tests that care about nothing else.
#include <string>
#include <utility>
#include <vector>

#include "model/macro.h"

namespace brindlet::testing {

inline Macro macroWith(std::string name, std::vector<Step> steps) {
  Macro macro;
  macro.name = std::move(name);
  macro.actions = std::move(steps);
  return macro;
}

}  // namespace brindlet::testing
