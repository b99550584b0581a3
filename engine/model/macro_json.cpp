// The macro document's JSON form: every record an object keyed by its field names. Reading is
// lenient about missing keys and strict about types; writing writes every key.
#include "base/time.h"
#include "model/json.h"
#include "base/brindlet_error.h"
#include "model/macro.h"

namespace brindlet {

namespace {

// For a required key that is absent or null; a value of the wrong type goes to failFormat()
// instead.
[[noreturn]] void failMissing() {
  throw BrindletError::message("The data couldn't be read because it is missing.");
}

[[noreturn]] void failFormat() {
  throw BrindletError::message("The data couldn't be read because it isn't in the correct format.");
}

// The members of one object of the document. Each reader leaves its target unchanged when the
// key is absent or null, and fails the whole reading on a value of another JSON type.
class ObjectReader {
 public:
  // Keeps a reference, so the Value must outlive the reader. A null list element ends up here
  // through Record::fromValue and fails, whereas a null member merely counts as missing.
  explicit ObjectReader(const Value& json) : json_(json) {
    if (!json.isDict()) failFormat();
  }

  void text(std::string_view key, std::string& out) const {
    if (const Value* v = member(key)) out = stringOf(*v);
  }
  // A text that is present sets the optional even when it is empty; only an absent or null key
  // leaves it unset.
  void text(std::string_view key, std::optional<std::string>& out) const {
    if (const Value* v = member(key)) out = stringOf(*v);
  }
  std::string requiredText(std::string_view key) const {
    const Value* v = member(key);
    if (v == nullptr) failMissing();
    return stringOf(*v);
  }
  // Nothing is converted: 1 or "true" in place of a boolean fails the reading.
  void flag(std::string_view key, bool& out) const {
    if (const Value* v = member(key)) {
      if (!v->isBool()) failFormat();
      out = *v->boolPayload();
    }
  }
  // A missing key keeps the random id that the record was constructed with, so reading such a text
  // twice gives records that compare unequal. Text that doesn't parse as a UUID is refused rather
  // than replaced by a new id.
  void id(std::string_view key, Uuid& out) const {
    if (const Value* v = member(key)) {
      auto parsed = Uuid::parse(stringOf(*v));
      if (!parsed) failFormat();
      out = *parsed;
    }
  }
  void dict(std::string_view key, Value::Dict& out) const {
    if (const Value* v = member(key)) {
      if (!v->isDict()) failFormat();
      out = *v->dictPayload();
    }
  }
  // Takes a value of any JSON type except null, which leaves the target's default in place.
  void value(std::string_view key, Value& out) const {
    if (const Value* v = member(key)) out = *v;
  }
  void date(std::string_view key, std::optional<Timestamp>& out) const {
    if (const Value* v = member(key)) {
      if (!v->isNumber()) failFormat();
      // The conversion may give nothing for a number; that fails the reading rather than leaving
      // the date unset.
      auto date = fromSecondsSince2001(*v->numberPayload());
      if (!date) failFormat();
      out = *date;
    }
  }
  void policy(std::string_view key, ConcurrencyPolicy& out) const {
    if (const Value* v = member(key)) {
      auto parsed = concurrencyPolicyFromRaw(stringOf(*v));
      if (!parsed) failFormat();
      out = *parsed;
    }
  }
  // Replaces the target's elements with those of the list, in the same order; an empty list
  // empties the target. If an element fails, the target is left partly filled, which does no harm
  // here because the exception also abandons the local record that owns it.
  template <class Record>
  void list(std::string_view key, std::vector<Record>& out) const {
    if (const Value* v = member(key)) {
      if (!v->isList()) failFormat();
      out.clear();
      out.reserve(v->listPayload()->size());
      for (const Value& element : *v->listPayload()) out.push_back(Record::fromValue(element));
    }
  }

 private:
  // The member's value; nothing when it is absent or null.
  const Value* member(std::string_view key) const {
    // Treating null as absent here gives all the typed readers the same rule, and makes
    // requiredText() report a null as missing.
    const Value* v = json_.find(key);
    return v == nullptr || v->isNull() ? nullptr : v;
  }
  static const std::string& stringOf(const Value& v) {
    if (!v.isString()) failFormat();
    return *v.stringPayload();
  }

  const Value& json_;
};

// The counterpart of ObjectReader::list(): an empty vector becomes an empty list, so the key is
// still written.
template <class Record>
Value listValue(const std::vector<Record>& records) {
  Value::List list;
  list.reserve(records.size());
  for (const Record& r : records) list.push_back(r.toValue());
  return Value(std::move(list));
}

}  // namespace

// Recurses through list() for the two child lists. For parsed text the depth is bounded, since the
// parser refuses nesting beyond maxDepth.
Step Step::fromValue(const Value& json) {
  ObjectReader reader(json);
  Step step;
  reader.id("id", step.id);
  step.type = reader.requiredText("type");
  // The type stands in for a missing name, so this must come after the type is read and before the
  // name is: {"type": "x"} gives a step named "x", and so does an explicit null name.
  step.name = step.type;
  reader.text("name", step.name);
  reader.dict("params", step.params);
  reader.flag("isEnabled", step.isEnabled);
  reader.flag("continueOnError", step.continueOnError);
  reader.list("children", step.children);
  reader.list("elseChildren", step.elseChildren);
  reader.text("label", step.label);
  return step;
}

// Each level of child steps adds two levels of JSON, a list and an object, which count towards the
// writer's maxDepth.
Value Step::toValue() const {
  return Value(Value::Dict{
      {"id", id.string()},
      {"type", type},
      {"name", name},
      {"params", params},
      {"isEnabled", isEnabled},
      {"continueOnError", continueOnError},
      {"children", listValue(children)},
      {"elseChildren", listValue(elseChildren)},
      {"label", label},
  });
}

TriggerConfig TriggerConfig::fromValue(const Value& json) {
  ObjectReader reader(json);
  TriggerConfig trigger;
  reader.id("id", trigger.id);
  trigger.type = reader.requiredText("type");
  reader.dict("params", trigger.params);
  return trigger;
}

Value TriggerConfig::toValue() const {
  return Value(Value::Dict{{"id", id.string()}, {"type", type}, {"params", params}});
}

ConditionConfig ConditionConfig::fromValue(const Value& json) {
  ObjectReader reader(json);
  ConditionConfig condition;
  reader.id("id", condition.id);
  condition.type = reader.requiredText("type");
  reader.dict("params", condition.params);
  reader.flag("negate", condition.negate);
  return condition;
}

Value ConditionConfig::toValue() const {
  return Value(Value::Dict{{"id", id.string()}, {"type", type}, {"params", params}, {"negate", negate}});
}

MacroInput MacroInput::fromValue(const Value& json) {
  ObjectReader reader(json);
  MacroInput input;
  reader.id("id", input.id);
  // Required, unlike a macro's own name, which falls back to the record's default.
  input.name = reader.requiredText("name");
  reader.value("defaultValue", input.defaultValue);
  return input;
}

Value MacroInput::toValue() const {
  return Value(Value::Dict{{"id", id.string()}, {"name", name}, {"defaultValue", defaultValue}});
}

// Starts from a default Macro and overwrites only what the object holds. Keys that no reader asks
// for are ignored, so they are gone once the macro is written again.
Macro Macro::fromValue(const Value& json) {
  ObjectReader reader(json);
  Macro macro;
  reader.id("id", macro.id);
  reader.text("name", macro.name);
  reader.text("icon", macro.icon);
  reader.text("color", macro.color);
  reader.flag("isEnabled", macro.isEnabled);
  reader.flag("showInMenuBar", macro.showInMenuBar);
  reader.policy("concurrency", macro.concurrency);
  reader.list("inputs", macro.inputs);
  reader.list("triggers", macro.triggers);
  reader.list("conditions", macro.conditions);
  reader.list("actions", macro.actions);
  reader.text("folder", macro.folder);
  reader.flag("isPinned", macro.isPinned);
  reader.date("snoozedUntil", macro.snoozedUntil);
  reader.flag("allowsLinks", macro.allowsLinks);
  reader.flag("allowsAgents", macro.allowsAgents);
  reader.text("origin", macro.origin);
  return macro;
}

Macro Macro::fromJson(std::string_view text) {
  Value json;
  // Only the parsing is inside the try: its message with the byte position gives way to the
  // general format one, while errors from fromValue() below pass unchanged, so a missing key is
  // still reported as missing.
  try {
    json = json::parse(text);
  } catch (const BrindletError&) {
    failFormat();
  }
  return fromValue(json);
}

Value Macro::toValue() const {
  Value::Dict dict{
      {"id", id.string()},
      {"name", name},
      {"icon", icon},
      {"color", color},
      {"isEnabled", isEnabled},
      {"showInMenuBar", showInMenuBar},
      {"concurrency", std::string(rawValue(concurrency))},
      {"inputs", listValue(inputs)},
      {"triggers", listValue(triggers)},
      {"conditions", listValue(conditions)},
      {"actions", listValue(actions)},
      {"folder", folder},
      {"isPinned", isPinned},
      {"allowsLinks", allowsLinks},
      {"allowsAgents", allowsAgents},
  };
  // The two optional members are left out when unset instead of being written as null; reading
  // takes both forms as unset.
  if (snoozedUntil) dict.emplace("snoozedUntil", secondsSince2001(*snoozedUntil));
  if (origin) dict.emplace("origin", *origin);
  return Value(std::move(dict));
}

// The options not named here, among them those for numbers that are not finite and for nesting too
// deep, keep the defaults of WriteOptions, so changing those defaults changes the file form as
// well.
std::string Macro::toJson() const { return json::write(toValue(), {.pretty = true, .escapeSlashes = false}); }

}  // namespace brindlet
