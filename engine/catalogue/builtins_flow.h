#pragma once
// The catalogue entries of the flow steps: If, Repeat, For Each, Wait, Start Timer, Stop Timer,
// Run Macro and Stop & Return. Built once on first use and shared. All but Wait have no run
// operation: the engine carries them out itself.
#include <vector>

#include "catalogue/definition.h"

namespace brindlet::Builtins {

const std::vector<ActionDefinition>& flow();

}  // namespace brindlet::Builtins
