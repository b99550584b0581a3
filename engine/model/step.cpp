/*
 * Chooses a step's displayed title and compares steps, with names and texts matched by canonical
 * equivalence instead of byte by byte.
 */
#include "model/step.h"

#include <algorithm>

#include "text/text.h"

namespace brindlet {

std::string Step::title(std::string_view kindName) const {
  std::string_view trimmed = text::trimmedWhitespaceAndNewlines(label);
  return std::string(trimmed.empty() ? kindName : trimmed);
}

bool sameParams(const Value::Dict& a, const Value::Dict& b) {
  // Walks both dictionaries in step; given both ends, std::equal also fails when the sizes differ.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
    return text::canonicallyEqual(x.first, y.first) && x.second == y.second;
  });
}

bool operator==(const Step& a, const Step& b) {
  // The child lists compare through this same operator, down the whole tree.
  return a.id == b.id && text::canonicallyEqual(a.type, b.type) && text::canonicallyEqual(a.name, b.name) &&
         sameParams(a.params, b.params) && a.isEnabled == b.isEnabled && a.continueOnError == b.continueOnError &&
         a.children == b.children && a.elseChildren == b.elseChildren && text::canonicallyEqual(a.label, b.label);
}

}  // namespace brindlet
