#pragma once
// A step's settings as handed to an action's run operation or a condition's test, with typed
// accessors that fail with the sentences a person reads.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/param_description.h"
#include "model/value.h"

namespace brindlet {

struct Params {
  Value::Dict values;

  Params() = default;
  // The given settings, unchanged.
  explicit Params(Value::Dict values) : values(std::move(values)) {}
  // The raw settings with each setting's default added where its key has no entry (an entry that
  // is present stays, even null or empty; of two settings with one key the first one's default).
  Params(Value::Dict raw, const std::vector<ParamSpec>& paramSpecs);

  // The value under the key; null when there is none.
  Value value(std::string_view key) const;
  // Its text; empty text when there is none.
  std::string string(std::string_view key) const;
  // Its text trimmed of white space and line breaks; throws missingParameter when empty.
  std::string requiredString(std::string_view key) const;
  // Throws missingParameter for a missing or empty value, conversion when it is no number.
  double number(std::string_view key) const;
  // number() rounded, halves away from zero; throws conversion to "a whole number" when it is
  // not finite or its magnitude is 1e12 or more.
  std::int64_t integer(std::string_view key) const;
  // The value as a truth value; a missing key is false. Throws conversion for other texts.
  bool boolean(std::string_view key) const;

  friend bool operator==(const Params&, const Params&) = default;
};

}  // namespace brindlet
