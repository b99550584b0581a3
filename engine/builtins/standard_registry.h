#pragma once
// The application's own catalogue.
#include <string_view>

#include "catalogue/registry.h"

namespace brindlet::Builtins {

// New on every call: the built-in actions (flow, variables, scripts, files and web), the
// built-in triggers and the variable condition, in that order.
Registry standardRegistry();

// The built-in action of that type, compared as the registry compares types, or nothing. Builds
// no more of the catalogue than the lists up to the one that holds it.
const ActionDefinition* standardAction(std::string_view type);

}  // namespace brindlet::Builtins
