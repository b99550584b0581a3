#pragma once
// Trigger types whose settings can be read once, when macros are handed to the engine, rather
// than at every event. Such a type's `matches` (catalogue/definition.h) is a `PreparedMatch`:
// asked plainly it prepares the trigger for each question; trigger intake finds it with
// `TriggerMatch::target<PreparedMatch>()` and prepares every trigger once.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "model/macro.h"
#include "model/value.h"

namespace brindlet {

// What the type's prepared triggers read of an event, worked out once for the event rather than
// by each trigger (a title folded for searching): a struct of the type's own, made by its
// `eventView` and read by its prepared matches, which alone know what it is.
struct TriggerEventView {
  virtual ~TriggerEventView() = default;
};

// A trigger's settings worked out once: `matches` says what the plain match says for that
// trigger, given the event's payload and, where the type makes one, its view (else nothing);
// `key`, where the type has one, is the text that an event's key must equal for the trigger to
// fire.
struct PreparedTrigger {
  std::optional<std::string> key{};  // nothing: an event of the type with any key may fire it
  std::function<bool(const Value::Dict& payload, const TriggerEventView* view)> matches{};
};
using TriggerPreparation = std::function<PreparedTrigger(const TriggerConfig&)>;
// The key of an event's payload; nothing when it has none (then no trigger with a key fires).
using TriggerEventKey = std::function<std::optional<std::string>(const Value::Dict& payload)>;
// The event's view, made once and handed to every prepared trigger of the type.
using MakeTriggerEventView = std::function<std::unique_ptr<const TriggerEventView>(const Value::Dict& payload)>;

struct PreparedMatch {
  TriggerPreparation prepare;
  TriggerEventKey eventKey;          // empty when the type's triggers have no keys
  MakeTriggerEventView eventView{};  // empty when they read the payload alone

  bool operator()(const TriggerConfig& trigger, const Value::Dict& payload) const {
    const PreparedTrigger prepared = prepare(trigger);
    const std::unique_ptr<const TriggerEventView> view = eventView ? eventView(payload) : nullptr;
    return prepared.matches(payload, view.get());
  }
};

}  // namespace brindlet
