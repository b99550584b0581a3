#pragma once
// The catalogue entries of the steps that keep and reshape values: Set Variable, Set Global
// Variable, Calculate, Change Text and Format Date. Built once on first use and shared. The
// engine carries out the two Set steps itself; the other three only compute from their
// settings.
#include <vector>

#include "catalogue/definition.h"

namespace brindlet::Builtins {

const std::vector<ActionDefinition>& variables();

}  // namespace brindlet::Builtins
