#pragma once
// The application's own catalogue entries. Each list is built once, on first use, and then
// shared unchanged; its operations keep no state and may run in many runs at once.
// Builtins::standardRegistry() registers them in this order: flow, variables, scripts, files and web,
// then the variable condition.
#include <vector>

#include "builtins/standard_registry.h"
#include "catalogue/definition.h"
#include "process/process_runner.h"

namespace brindlet::Builtins {

// Run Shell Script, Run AppleScript, Run Shortcut.
const std::vector<ActionDefinition>& scripts();
// The web request, then Move or Copy File, Check File, List Folder, Read File, Write File.
const std::vector<ActionDefinition>& filesAndWeb();
// "variable": compares a value with another value or a test.
const ConditionDefinition& variableCondition();

// A finished shell script's outputs: "stdout", "stderr" (each without trailing line breaks)
// and "exitCode". With failOnError, a non-zero exit fails instead: "Exited with code 3" and
// ": " with the error output when there is one.
Value::Dict scriptOutputs(ProcessResult result, bool failOnError);

}  // namespace brindlet::Builtins
