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
  static const std::vector<ActionDefinition> definitions = [] {
    std::vector<ActionDefinition> list = {EngineSteps::definition("setVariable"), EngineSteps::definition("setGlobal")};
    for (ActionDefinition& step : valueSteps()) list.push_back(std::move(step));
    return list;
  }();
  return definitions;
}

}  // namespace brindlet::Builtins
