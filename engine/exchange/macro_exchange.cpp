/*
 * Turns a macro into JSON text and back. The writers fill an Envelope and hand it to
 * envelopeText(); reading parses the bytes, tries readEnvelope() and, when that gives nothing,
 * reads the whole document as a bare macro. Both reading routes end in fresh(), so the ids and
 * switches in a file don't carry over, and replacing() can then put back those of the stored
 * macro. draft() uses no envelope.
 */
#include "exchange/macro_exchange.h"

#include <cmath>
#include <cstdint>

#include "logic/step_list.h"
#include "base/app_info.h"
#include "model/json.h"
#include "base/brindlet_error.h"

namespace brindlet::MacroExchange {
namespace {

constexpr std::string_view notAMacro = "That isn't a Brindlet macro.";
constexpr std::string_view tooNew =
    "This macro was made by a newer version of Brindlet. Update, then try again.";

struct Envelope {
  std::int64_t format = formatVersion;
  Macro macro;
  std::optional<std::string> replaces;
  std::optional<std::string> proposedBy;
};

// Null means the key is absent, while a JSON null comes back as a pointer to a null Value. The
// pointer leads into object and holds only while that entry stays.
const Value* member(const Value::Dict& object, std::string_view key) {
  auto found = object.find(key);
  return found == object.end() ? nullptr : &found->second;
}

// An optional text member: absent or null is none; any other type is no envelope.
bool readOptionalTextMember(const Value::Dict& object, std::string_view key,
                      std::optional<std::string>& out) {
  const Value* v = member(object, key);
  if (v == nullptr || v->isNull()) return true;
  if (!v->isString()) return false;
  out = *v->stringPayload();
  return true;
}

// The document read as an envelope: "format" a whole number, "app" text, "macro" a macro, and
// "replaces" and "proposedBy" text when present. Nothing when it is not one.
std::optional<Envelope> readEnvelope(const Value& json) {
  const Value::Dict* object = json.dictPayload();
  if (object == nullptr) return std::nullopt;
  const Value* format = member(*object, "format");
  const Value* app = member(*object, "app");
  const Value* macro = member(*object, "macro");
  if (format == nullptr || !format->isNumber() || app == nullptr || !app->isString() ||
      macro == nullptr) {
    return std::nullopt;
  }
  // A whole number that a 64-bit integer holds, as the format is read.
  const double number = *format->numberPayload();
  // Guards the cast below, which is undefined for values outside the 64-bit range. 1.5 and NaN
  // fail the comparison with trunc; infinity equals its own trunc and fails the size test.
  if (number != std::trunc(number) || std::fabs(number) >= 0x1p63) return std::nullopt;
  Envelope envelope;
  envelope.format = static_cast<std::int64_t>(number);
  if (!readOptionalTextMember(*object, "replaces", envelope.replaces) ||
      !readOptionalTextMember(*object, "proposedBy", envelope.proposedBy)) {
    return std::nullopt;
  }
  try {
    envelope.macro = Macro::fromValue(*macro);
  } catch (const BrindletError&) {
    return std::nullopt;
  }
  return envelope;
}

std::optional<Value> parsed(std::string_view bytes) {
  try {
    return json::parse(bytes);
  } catch (const BrindletError&) {
    return std::nullopt;
  }
}

std::string envelopeText(const Envelope& envelope) {
  Value::Dict document{{"format", envelope.format},
                       {"app", std::string(AppInfo::name)},
                       {"macro", envelope.macro.toValue()}};
  if (envelope.replaces) document.emplace("replaces", *envelope.replaces);
  if (envelope.proposedBy) document.emplace("proposedBy", *envelope.proposedBy);
  return json::write(Value(std::move(document)), {.pretty = true});
}

// propose() writes the sharing switches as they are, so they are cleared here whatever the writer
// did. The new ids let one file be imported twice without the two macros sharing an id.
Macro fresh(Macro macro) {
  macro.id = Uuid::random();
  macro.isEnabled = false;
  macro.allowsLinks = false;
  macro.allowsAgents = false;
  macro.isPinned = false;
  macro.origin.reset();
  macro.folder.clear();
  macro.snoozedUntil.reset();
  for (TriggerConfig& trigger : macro.triggers) trigger.id = Uuid::random();
  for (ConditionConfig& condition : macro.conditions) condition.id = Uuid::random();
  StepList::renewIds(macro.actions);
  return macro;
}

// A list of objects loses each object's "id", and the nested step lists of each are stripped
// the same way, or dropped when empty. Any other value stays as it is.
Value strip(const Value& value) {
  const Value::List* items = value.listPayload();
  if (items == nullptr) return value;
  // One item that isn't an object leaves the whole list untouched, so this check runs before
  // anything is copied.
  for (const Value& item : *items) {
    if (!item.isDict()) return value;
  }
  Value::List stripped;
  stripped.reserve(items->size());
  for (const Value& item : *items) {
    Value::Dict object = *item.dictPayload();
    object.erase(std::string("id"));
    // Only these two keys are followed, so an "id" deeper inside another member, such as a step's
    // settings, stays.
    for (std::string_view nested : {"children", "elseChildren"}) {
      auto found = object.find(nested);
      if (found == object.end()) continue;
      const Value::List* inner = found->second.listPayload();
      const bool emptyListOfObjects = inner != nullptr && inner->empty();
      if (emptyListOfObjects) {
        object.erase(found);
      } else {
        found->second = strip(found->second);
      }
    }
    stripped.push_back(Value(std::move(object)));
  }
  return Value(std::move(stripped));
}

}  // namespace

// The macro's id, its step ids and isEnabled are still written; fresh() replaces them when the
// file is read.
std::string exportMacro(const Macro& macro) {
  Envelope envelope;
  envelope.macro = macro;
  envelope.macro.folder.clear();
  envelope.macro.isPinned = false;
  envelope.macro.snoozedUntil.reset();
  envelope.macro.allowsLinks = false;
  envelope.macro.allowsAgents = false;
  envelope.macro.origin.reset();
  return envelopeText(envelope);
}

Macro import(std::string_view bytes, const CancellationToken& cancellation) {
  cancellation.checkCancelled();
  const std::optional<Value> json = parsed(bytes);
  if (!json) throw Problem(std::string(notAMacro));
  return importDocument(*json, cancellation);
}

Macro importDocument(const Value& document, const CancellationToken& cancellation) {
  cancellation.checkCancelled();
  if (std::optional<Envelope> envelope = readEnvelope(document)) {
    // A format of 2 stops here with the update message instead of falling through to the bare
    // reading.
    if (envelope->format > formatVersion) throw Problem(std::string(tooNew));
    cancellation.checkCancelled();
    return fresh(std::move(envelope->macro));
  }
  cancellation.checkCancelled();
  Macro bare;
  try {
    bare = Macro::fromValue(document);
  } catch (const BrindletError&) {
    throw Problem(std::string(notAMacro));
  }
  // A bare document has no format or app member to mark it, so it needs at least one step or
  // trigger; conditions alone don't count. A macro from an envelope isn't put to this test.
  if (bare.actions.empty() && bare.triggers.empty()) throw Problem(std::string(notAMacro));
  cancellation.checkCancelled();
  return fresh(std::move(bare));
}

// Clears nothing, unlike exportMacro(); the ids and switches written here are dropped when
// proposal() reads the file through import().
std::string propose(const Macro& macro, const std::optional<Uuid>& replacing,
                    std::string_view proposedBy) {
  Envelope envelope;
  envelope.macro = macro;
  if (replacing) envelope.replaces = replacing->string();
  envelope.proposedBy = std::string(proposedBy);
  return envelopeText(envelope);
}

Proposal proposal(std::string_view bytes) {
  Proposal result{.macro = import(bytes), .replaces = std::nullopt, .proposedBy = std::nullopt};
  // The dereference relies on import() having thrown already for bytes that don't parse, so that
  // call must stay first. A bare macro gives no envelope and leaves both fields empty.
  if (std::optional<Envelope> envelope = readEnvelope(*parsed(bytes))) {
    if (envelope->replaces) result.replaces = Uuid::parse(*envelope->replaces);
    result.proposedBy = std::move(envelope->proposedBy);
  }
  return result;
}

Macro replacing(const Macro& existing, const Macro& incoming) {
  // Whatever isn't set below, such as the steps, triggers and origin, comes from incoming. Since
  // import() hands over a macro that is switched off and unshared, dropping one of these lines
  // would lose that setting of existing.
  Macro kept = incoming;
  kept.id = existing.id;
  kept.isEnabled = existing.isEnabled;
  kept.folder = existing.folder;
  kept.isPinned = existing.isPinned;
  kept.snoozedUntil = existing.snoozedUntil;
  kept.allowsLinks = existing.allowsLinks;
  kept.allowsAgents = existing.allowsAgents;
  if (kept.icon.empty()) kept.icon = existing.icon;
  if (kept.color.empty()) kept.color = existing.color;
  return kept;
}

std::string draft(const Macro& macro) {
  Value::Dict object = *macro.toValue().dictPayload();
  for (std::string_view key : {"id", "isEnabled", "folder", "isPinned", "snoozedUntil",
                               "allowsLinks", "allowsAgents", "origin"}) {
    object.erase(std::string(key));
  }
  for (std::string_view key : {"triggers", "conditions", "actions", "inputs"}) {
    auto found = object.find(key);
    if (found != object.end()) found->second = strip(found->second);
  }
  return json::write(Value(std::move(object)), {.pretty = true});
}

}  // namespace brindlet::MacroExchange
