#pragma once
// Whether a value counts as empty for the agent texts and checks: like Value::isEmpty, but a
// text of nothing but white space and line breaks is blank too.
#include "model/value.h"
#include "text/text.h"

namespace brindlet::Authoring {

inline bool isBlank(const Value& value) {
  if (const std::string* text = value.stringPayload()) {
    return text::trimmedWhitespaceAndNewlines(*text).empty();
  }
  return value.isEmpty();
}

}  // namespace brindlet::Authoring
