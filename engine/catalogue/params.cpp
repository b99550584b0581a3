/*
 * Reads a step's settings by key in the type the step needs. The typed accessors start from
 * value(), and integer() builds on number(), so both refuse a missing setting in the same way.
 */
#include "catalogue/params.h"

#include <cmath>

#include "base/brindlet_error.h"
#include "text/text.h"

namespace brindlet {

Params::Params(Value::Dict raw, const std::vector<ParamSpec>& paramSpecs) : values(std::move(raw)) {
  // emplace leaves an existing entry alone, so stored settings win over defaults.
  for (const ParamSpec& param : paramSpecs) values.emplace(param.key, param.defaultValue);
}

Value Params::value(std::string_view key) const {
  auto found = values.find(key);
  return found == values.end() ? Value() : found->second;
}

std::string Params::string(std::string_view key) const { return value(key).stringValue(); }

std::string Params::requiredString(std::string_view key) const {
  std::string trimmed(text::trimmedWhitespaceAndNewlines(string(key)));
  if (trimmed.empty()) throw BrindletError::missingParameter(std::string(key));
  return trimmed;
}

double Params::number(std::string_view key) const {
  Value v = value(key);
  if (v.isEmpty()) throw BrindletError::missingParameter(std::string(key));
  return v.asNumber();
}

std::int64_t Params::integer(std::string_view key) const {
  const double x = number(key);
  // Checked before the cast, because converting a double outside the integer's range is undefined.
  // After it, -2.5 becomes -3.
  if (!std::isfinite(x) || std::fabs(x) >= 1e12) {
    throw BrindletError::conversion(Value::format(x), "a whole number");
  }
  return static_cast<std::int64_t>(std::round(x));
}

bool Params::boolean(std::string_view key) const { return value(key).asBool(); }

}  // namespace brindlet
