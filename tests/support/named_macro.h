#pragma once
// A macro that has only a name, and a folder where one is given, or a trigger of a type: for the
// tests that care about nothing else.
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

inline Macro triggeredBy(std::string name, std::string triggerType) {
  Macro macro = named(std::move(name));
  macro.triggers.push_back({.type = std::move(triggerType)});
  return macro;
}

}  // namespace brindlet::testing
