#pragma once
// One entry of the New Macro gallery: what create(from:) makes a macro from.
#include <functional>
#include <string>

#include "model/macro.h"

namespace brindlet {

struct MacroTemplate {
  std::string id;    // "blank" for Start from Blank
  std::string tint;  // the name of a palette colour
  std::function<Macro()> build;
};

}  // namespace brindlet
