#pragma once
// What a dry run says a step would do, from the action's descriptor and the step's resolved
// settings: the action's name and the first three settings that have something to show, each
// as its label and its value's first line, "Notify (Title: Done; Message: Copied)". On/off
// settings are never listed; a line longer than 80 characters is cut and ends in "…".
#include <string>

#include "catalogue/descriptor.h"
#include "catalogue/params.h"

namespace brindlet {

std::string dryRunDescription(const ActionDescriptor& descriptor, const Params& params);

}  // namespace brindlet
