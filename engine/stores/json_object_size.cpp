#include "stores/json_object_size.h"

namespace brindlet {

// A pretty object of n entries is "{", then for each entry a comma after the first, a line
// break and the indent before it, then a line break and "}": the entry's text plus 4, plus 2
// for the whole. An object of that entry alone is its share plus 2.
void JsonObjectSize::put(const std::string& name, const Value& value) {
  std::size_t alone = 0;
  json::write(Value::Dict{{name, value}}, options_, [&alone](std::string_view piece) { alone += piece.size(); });
  const std::size_t share = alone - 2;
  auto [entry, added] = entries_.try_emplace(name, share);
  if (!added) {
    bytes_ -= entry->second;
    entry->second = share;
  }
  bytes_ += share;
}

void JsonObjectSize::erase(const std::string& name) {
  const auto entry = entries_.find(name);
  if (entry == entries_.end()) return;
  bytes_ -= entry->second;
  entries_.erase(entry);
}

void JsonObjectSize::reset(const Value::Dict& values) {
  entries_.clear();
  bytes_ = 2;
  for (const auto& [name, value] : values) put(name, value);
}

}  // namespace brindlet
