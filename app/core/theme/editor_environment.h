#pragma once
// What the macro editor hands down to each of its cards: the problems found per item, the last
// run's step logs, and the step a step-through run waits before. A card looks up its own id.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/uuid.h"
#include "model/run_record.h"

namespace brindlet {

struct EditorEnvironment {
  std::map<Uuid, std::vector<std::string>> macroIssues{};  // per trigger, condition or step id
  std::map<Uuid, StepLog> lastRunSteps{};                   // by StepLog::stepID
  std::optional<Uuid> pausedStep{};
};

}  // namespace brindlet
