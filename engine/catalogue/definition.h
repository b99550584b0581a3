#pragma once
// Catalogue entries: a descriptor paired with the code that carries out, matches or tests the
// item. Every operation must be safe to call from any thread and from many runs at once.
#include <asio/awaitable.hpp>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "async/cancellation.h"
#include "catalogue/descriptor.h"
#include "catalogue/params.h"
#include "model/macro.h"
#include "model/value.h"
#include "services/services.h"

namespace brindlet {

// What an action's run operation is told about the step being carried out.
struct ActionContext {
  std::string macroName{};
  std::string stepName{};
  // The run's cancellation: waits and outside programs end at once when it is cancelled.
  CancellationToken cancellation{};
  // The outside services the action may use.
  std::shared_ptr<const Services> services{};
  // Two contexts are equal when they name the same step of the same macro.
  friend bool operator==(const ActionContext& a, const ActionContext& b) {
    return a.macroName == b.macroName && a.stepName == b.stepName;
  }
};

// Carries out a step with its resolved settings; returns its outputs keyed by output key.
// A thrown error ends the step with that error.
using ActionRun = std::function<asio::awaitable<Value::Dict>(Params, ActionContext)>;
// Resolves the {{references}} in a setting's text in a way of its own, in place of plain
// template resolution: a shell script takes the values its references bring as quoted
// literals, so that they can never become code.
using TextResolution = std::function<Value(std::string_view text, const Value::Lookup& lookup)>;
// Says at once whether a trigger configuration fires for an event's payload of the same type.
using TriggerMatch = std::function<bool(const TriggerConfig&, const Value::Dict& payload)>;
// Says whether a condition holds for its resolved settings (negation is the engine's job).
using ConditionEvaluate = std::function<asio::awaitable<bool>(Params)>;

struct ActionDefinition {
  ActionDescriptor descriptor{};
  ActionRun run{};  // empty for the step types the engine carries out itself
  // Carried out by the engine itself, which alone reaches the run's steps, variables and
  // return value and the engine's globals, timers and macros.
  bool isEngineStep = false;
  // A plugin action whose manifest runs a program with the step's values in its words: it runs
  // code as a script does.
  bool runsCommandWithValues = false;
  // By setting key: the settings whose text resolves by its own rule when it is a text; the
  // others resolve as plain templates.
  std::map<std::string, TextResolution> resolutions{};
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
