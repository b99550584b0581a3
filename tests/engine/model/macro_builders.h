#pragma once
// A macro's parts for tests: a step and a trigger made of the members a test cares about.
#include <string>
#include <utility>
#include <vector>

#include "model/macro.h"

namespace brindlet::testing {

inline Step makeStep(std::string type, std::string name, Value::Dict params = {},
                     std::vector<Step> children = {}, std::vector<Step> elseChildren = {}) {
  Step step;
  step.type = std::move(type);
  step.name = std::move(name);
  step.params = std::move(params);
  step.children = std::move(children);
  step.elseChildren = std::move(elseChildren);
  return step;
}

inline TriggerConfig makeTrigger(std::string type, Value::Dict params = {}) {
  TriggerConfig trigger;
  trigger.type = std::move(type);
  trigger.params = std::move(params);
  return trigger;
}

}  // namespace brindlet::testing
