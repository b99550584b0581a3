#pragma once
// Trigger types whose settings can be read once, when macros are handed to the engine, rather
// than at every event. Such a type's `matches` (catalogue/definition.h) is a `PreparedMatch`:
// asked plainly it prepares the trigger for each question; trigger intake finds it with
// `TriggerMatch::target<PreparedMatch>()` and prepares every trigger once.
#include <functional>
#include <optional>
#include <string>

#include "model/macro.h"
#include "model/value.h"

namespace brindlet {

// A trigger's settings worked out once: `matches` says what the plain match says for that
// trigger, and `key`, where the type has one, is the text that an event's key must equal for the
// trigger to fire.
struct PreparedTrigger {
  std::optional<std::string> key{};  // nothing: an event of the type with any key may fire it
  std::function<bool(const Value::Dict& payload)> matches{};
};
using TriggerPreparation = std::function<PreparedTrigger(const TriggerConfig&)>;
// The key of an event's payload; nothing when it has none (then no trigger with a key fires).
using TriggerEventKey = std::function<std::optional<std::string>(const Value::Dict& payload)>;
// What the type's prepared triggers read of an event, worked out once for the event rather than
// by each trigger (a title folded for searching): intake hands `matches` this in place of the
// payload.
using TriggerEventView = std::function<Value::Dict(const Value::Dict& payload)>;

struct PreparedMatch {
  TriggerPreparation prepare;
  TriggerEventKey eventKey;    // empty when the type's triggers have no keys
  TriggerEventView eventView{};  // empty when they read the payload as it is

  bool operator()(const TriggerConfig& trigger, const Value::Dict& payload) const {
    const PreparedTrigger prepared = prepare(trigger);
    return eventView ? prepared.matches(eventView(payload)) : prepared.matches(payload);
  }
};

}  // namespace brindlet
