#pragma once
// Small macros for the exchange, review and safety tests (steps come from makeStep).
#include <string>
#include <utility>
#include <vector>

#include "engine/run/engine_fixture.h"
#include "model/macro.h"

namespace brindlet::testing {

inline Macro macroOf(std::vector<Step> steps) {
  Macro macro;
  macro.name = "Tidy";
  macro.actions = std::move(steps);
  return macro;
}

inline Uuid fixedId(int n) {
  return *Uuid::parse("00000000-0000-4000-8000-" + std::string(12 - std::to_string(n).size(), '0') +
                      std::to_string(n));
}

}  // namespace brindlet::testing
