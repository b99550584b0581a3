/*
 * Filters a form's settings by the current values and reads or writes a single setting by its key,
 * leaving the caller's dictionary unchanged.
 */
#include "core/fields/param_form_rules.h"

#include <string>
#include <utility>

#include "core/fields/number_entry.h"

namespace brindlet::ParamFormRules {

std::vector<ParamSpec> visible(const std::vector<ParamSpec>& specs, const Value::Dict& params) {
  std::vector<ParamSpec> shown;
  for (const ParamSpec& spec : specs) {
    // The condition is given the full list of specs, not the ones shown so far.
    if (spec.applies(params, specs)) shown.push_back(spec);
  }
  return shown;
}

Value read(const ParamSpec& spec, const Value::Dict& params) {
  const auto stored = params.find(spec.key);
  // A stored null is returned as it is; a missing key alone gives the default.
  return stored != params.end() ? stored->second : spec.defaultValue;
}

Value::Dict written(Value::Dict params, const ParamSpec& spec, Value value) {
  params.insert_or_assign(spec.key, std::move(value));
  return params;
}

Value fromText(const ParamSpec& spec, std::string_view text) {
  if (spec.kind.kindCase() == ParamKind::Case::number) return NumberEntry::stored(text);
  return Value(std::string(text));
}

}  // namespace brindlet::ParamFormRules
