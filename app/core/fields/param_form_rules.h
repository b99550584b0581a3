#pragma once
// The parameter form's rules: which settings show for the current values, what each one reads
// when it was never set, and how an edit is written.
#include <string_view>
#include <vector>

#include "catalogue/param_description.h"
#include "model/value.h"

namespace brindlet::ParamFormRules {

// The settings that apply to the current values, in their given order. A hidden setting keeps
// whatever value it holds.
std::vector<ParamSpec> visible(const std::vector<ParamSpec>& specs, const Value::Dict& params);

// The stored value, else the setting's default.
Value read(const ParamSpec& spec, const Value::Dict& params);

// The settings with the value stored under the setting's key: always written, also when it
// equals the default or is null; no key is ever removed.
Value::Dict written(Value::Dict params, const ParamSpec& spec, Value value);

// What a text edit stores: for a number setting the number the whole text spells when it is a
// finite one, for every other kind (and any other text) the text.
Value fromText(const ParamSpec& spec, std::string_view text);

}  // namespace brindlet::ParamFormRules
