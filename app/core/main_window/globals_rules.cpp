#include "core/main_window/globals_rules.h"

#include <algorithm>

#include "model/template.h"

namespace brindlet::GlobalsRules {

std::vector<std::string> sortedNames(const Value::Dict& globals) {
  std::vector<std::string> names;
  names.reserve(globals.size());
  for (const auto& entry : globals) names.push_back(entry.first);
  // UTF-8's byte order is the characters' code order.
  std::sort(names.begin(), names.end());
  return names;
}

bool canAdd(const std::string& name, const Value::Dict& globals) {
  // The store keys its globals as the dictionary does, so a name it would take for an existing
  // one (the same characters, composed another way) is taken too.
  return Template::isIdentifier(name) && !globals.contains(name);
}

std::optional<Value> committed(std::string_view draft, const Value& current) {
  Value value = Value::inferred(draft);
  if (value == current && value.kind() == current.kind()) return std::nullopt;
  return value;
}

std::string reference(const std::string& name) { return "{{global." + name + "}}"; }

}  // namespace brindlet::GlobalsRules
