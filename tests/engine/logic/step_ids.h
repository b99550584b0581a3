#pragma once
// Finding a test macro's steps by the names the test gave them.
#include <stdexcept>
#include <string>

#include "logic/step_list.h"
#include "model/macro.h"

namespace brindlet::testing {

// The id of the macro's step of that name, at any depth.
inline Uuid idOf(const Macro& macro, const std::string& name) {
  for (const Step& s : StepList::flattened(macro.actions)) {
    if (s.name == name) return s.id;
  }
  throw std::logic_error("no step " + name);
}

}  // namespace brindlet::testing
