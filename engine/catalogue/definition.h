#pragma once
// Catalogue entries: a descriptor paired with the code that carries out, matches or tests the
// item. Every operation must be safe to call from any thread and from many runs at once.
#include <asio/awaitable.hpp>
#include <functional>
#include <string>

#include "catalogue/descriptor.h"
#include "catalogue/params.h"
#include "model/macro.h"
#include "model/value.h"

namespace brindlet {

// What an action's run operation is told about the step being carried out.
struct ActionContext {
  std::string macroName{};
  std::string stepName{};
  friend bool operator==(const ActionContext&, const ActionContext&) = default;
};

// Carries out a step with its resolved settings; returns its outputs keyed by output key.
// A thrown error ends the step with that error.
using ActionRun = std::function<asio::awaitable<Value::Dict>(Params, ActionContext)>;
// Says at once whether a trigger configuration fires for an event's payload of the same type.
using TriggerMatch = std::function<bool(const TriggerConfig&, const Value::Dict& payload)>;
// Says whether a condition holds for its resolved settings (negation is the engine's job).
using ConditionEvaluate = std::function<asio::awaitable<bool>(Params)>;

struct ActionDefinition {
  ActionDescriptor descriptor{};
  ActionRun run{};  // empty for the step types the engine carries out itself
};

struct TriggerDefinition {
  TriggerDescriptor descriptor{};
  TriggerMatch matches{};
};

struct ConditionDefinition {
  ConditionDescriptor descriptor{};
  ConditionEvaluate evaluate{};
};

}  // namespace brindlet
