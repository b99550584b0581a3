#pragma once
// A macro that has only a name, and a folder where one is given: for the tests that care about
// nothing else.
#include <string>
#include <utility>

#include "model/macro.h"

namespace brindlet::testing {

inline Macro named(std::string name, std::string folder = {}) {
  Macro macro;
  macro.name = std::move(name);
  macro.folder = std::move(folder);
  return macro;
}

}  // namespace brindlet::testing
