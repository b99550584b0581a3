#pragma once
// The application's own catalogue.
#include "catalogue/registry.h"

namespace brindlet::Builtins {

// New on every call: the built-in actions (flow, variables, scripts, files and web), the
// built-in triggers and the variable condition, in that order.
Registry standardRegistry();

}  // namespace brindlet::Builtins
