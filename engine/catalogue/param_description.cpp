/*
 * Answers two questions about a setting: whether its field takes references, and whether it
 * applies under the item's current settings. The second depends on another setting, whose value is
 * the stored one, else its described default, else empty text.
 */
#include "catalogue/param_description.h"

#include <algorithm>

#include "text/text.h"

namespace brindlet {

bool ParamSpec::supportsVariables() const {
  switch (kind.kindCase()) {
    case ParamKind::Case::text:
    case ParamKind::Case::multiline:
    case ParamKind::Case::code:
    case ParamKind::Case::number:
    case ParamKind::Case::file:
      return true;
    case ParamKind::Case::choice:
    case ParamKind::Case::device:
    case ParamKind::Case::boolean:
    case ParamKind::Case::app:
    case ParamKind::Case::time:
    case ParamKind::Case::weekdays:
    case ParamKind::Case::hotkey:
    case ParamKind::Case::macro:
    case ParamKind::Case::coordinates:
    case ParamKind::Case::variableName:
    case ParamKind::Case::paymentAccount:
      return false;
  }
  return false;
}

bool ParamSpec::applies(const Value::Dict& values, const std::vector<ParamSpec>& paramSpecs) const {
  if (!onlyWhen) return true;
  Value governing("");
  // An entry that is present decides even when it is null or empty; the default stands in only for
  // a missing key.
  if (auto found = values.find(onlyWhen->key); found != values.end()) {
    governing = found->second;
  } else {
    auto setting = std::find_if(paramSpecs.begin(), paramSpecs.end(), [&](const ParamSpec& s) {
      return text::canonicallyEqual(s.key, onlyWhen->key);
    });
    if (setting != paramSpecs.end()) governing = setting->defaultValue;
  }
  const std::string current = governing.stringValue();
  // One equal value is enough; with an empty list of values the setting does not apply.
  return std::any_of(onlyWhen->values.begin(), onlyWhen->values.end(),
                     [&](const std::string& v) { return text::canonicallyEqual(v, current); });
}

}  // namespace brindlet
