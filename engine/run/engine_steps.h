#pragma once
// The catalogue entries of the step types the engine carries out itself: If, Repeat, For Each,
// Stop & Return, Start Timer, Stop Timer, Run Macro, Set Variable and Set Global Variable. Each
// is marked as an engine step and has no run operation; its behaviour sits beside its entry in
// the engine's own files.
#include <string_view>

#include "catalogue/definition.h"

namespace brindlet::EngineSteps {

// The entry of the engine's own step type `type`; std::out_of_range for any other type.
const ActionDefinition& definition(std::string_view type);
// Whether the engine carries out steps of `type` itself.
bool carriesOut(std::string_view type);

}  // namespace brindlet::EngineSteps
