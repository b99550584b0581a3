/*
 * Assembles the catalogue lists for flow, variable and value steps. Entries come from EngineSteps
 * by type name, except the wait step and the value steps, which this namespace defines. Each list
 * is a local static, built on first call and returned by reference, so callers share one copy.
 */
#include "builtins/flow_and_variable_steps.h"

#include "run/engine_steps.h"

namespace brindlet::Builtins {

const std::vector<ActionDefinition>& flow() {
  static const std::vector<ActionDefinition> definitions = {
      EngineSteps::definition("if"),         EngineSteps::definition("repeat"),
      EngineSteps::definition("forEach"),    waitStep(),
      EngineSteps::definition("startTimer"), EngineSteps::definition("stopTimer"),
      EngineSteps::definition("runMacro"),   EngineSteps::definition("stop"),
  };
  return definitions;
}

const std::vector<ActionDefinition>& variables() {
  static const std::vector<ActionDefinition> definitions = {EngineSteps::definition("setVariable"),
                                                            EngineSteps::definition("setGlobal")};
  return definitions;
}

const std::vector<ActionDefinition>& values() {
  static const std::vector<ActionDefinition> definitions = valueSteps();
  return definitions;
}

}  // namespace brindlet::Builtins
