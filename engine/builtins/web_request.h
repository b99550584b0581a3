#pragma once
// The "http" step: one web request through the shared HttpClient; later steps read the status
// code, the answer as text and the answer parsed as JSON.
#include "catalogue/definition.h"

namespace brindlet::Builtins {

// Built on every call; its run operation keeps no state, so any number of requests may be in
// flight at once.
ActionDefinition webRequest();

}  // namespace brindlet::Builtins
