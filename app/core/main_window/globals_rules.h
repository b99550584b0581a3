#pragma once
// The global variables page's rules: the order of the names, which names may be added, and
// what committing a typed value stores.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/value.h"

namespace brindlet::GlobalsRules {

// The names by their characters' codes, case-sensitive: "B" before "a".
std::vector<std::string> sortedNames(const Value::Dict& globals);

// Whether the name as typed may become a new global: an identifier, and no global of that
// name yet.
bool canAdd(const std::string& name, const Value::Dict& globals);

// A typed value is `Value::inferred`: "true" or "false" exactly as booleans, a finite number
// when the whole text spells one ("42", "-0.5", "1e3", "007"; not "nan", "inf" or "1e400",
// which stay texts), else the text itself, untrimmed, the empty one too. Its kind is
// `Value::typeName`.

// What committing the typed text stores: nothing when it gives back the value already held.
std::optional<Value> committed(std::string_view draft, const Value& current);

// The reference a macro uses: "{{global.<name>}}".
std::string reference(const std::string& name);

}  // namespace brindlet::GlobalsRules
