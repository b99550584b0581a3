#pragma once
// The editor's edits of one macro, as plain functions on a copy of it: the caller takes the
// macro from its binding, applies one, and writes it back. An edit whose item has vanished
// changes nothing.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/registry.h"
#include "logic/known_values.h"
#include "model/macro.h"

namespace brindlet::MacroEdits {

// A trigger or condition of the picked type with its settings' defaults (a later setting with
// the same key wins), appended. Nothing when the catalogue lacks the type.
struct Added {
  Uuid id;
  bool opens = false;  // whether its card starts open
};
std::optional<Added> addTrigger(Macro& macro, const std::string& type, const Registry& registry);
std::optional<Added> addCondition(Macro& macro, const std::string& type, const Registry& registry);

void setTriggerParams(Macro& macro, const Uuid& id, const Value::Dict& params);
void setConditionParams(Macro& macro, const Uuid& id, const Value::Dict& params);
void setNegate(Macro& macro, const Uuid& id, bool negate);
void removeTrigger(Macro& macro, const Uuid& id);
void removeCondition(Macro& macro, const Uuid& id);

// The If steps of a known-value source: appended to the top-level steps (trigger menu), or
// placed directly after the step, in the order given (step menu).
void appendIfSteps(Macro& macro, const KnownValues::Source& source, const Registry& registry);
void insertIfStepsAfter(Macro& macro, const Uuid& stepID, const KnownValues::Source& source,
                        const Registry& registry);

void setStepParams(Macro& macro, const Uuid& id, const Value::Dict& params);
// The label trimmed of white space and line breaks; empty clears it.
void setLabel(Macro& macro, const Uuid& id, const std::string& draft);
void toggleEnabled(Macro& macro, const Uuid& id);
void toggleContinueOnError(Macro& macro, const Uuid& id);

// Applies the step-name field: gives the name the field shows afterwards. Empty or unchanged
// text changes nothing and gives the step's name.
std::string commitName(Macro& macro, const Uuid& id, const std::string& draft);

// The values the parameter form offers per setting: "right" of an If step that tests one exact
// value of a reference whose values are known.
std::map<std::string, std::vector<Choice>> knownValues(const Step& step, const Macro& macro, const Registry& registry);

// The macro a "Run Macro" step runs, by its "macro" setting.
const Macro* runTarget(const Value::Dict& params, const std::vector<Macro>& macros);
// A "Run Macro" step's setting for one input: typed text stored as text, empty text removes it.
void setInput(Value::Dict& params, const std::string& inputName, const std::string& text);
std::string inputPlaceholder(const MacroInput& input);

}  // namespace brindlet::MacroEdits
