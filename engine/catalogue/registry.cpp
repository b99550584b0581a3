/*
 * Keeps the action, trigger and condition definitions in three lists, each with an index from type
 * id to position. Adding and finding both go through indexKey(), so they agree on which ids are
 * the same.
 */
#include "catalogue/registry.h"

#include <cstddef>

#include "text/text.h"

namespace brindlet {

namespace {

// Types are compared as texts are: canonically equivalent ids are the same id.
std::string indexKey(std::string_view type) {
  // ASCII text is already in normal form, so it needs no conversion.
  return text::isAscii(type) ? std::string(type) : text::nfc(type);
}

}  // namespace

template <class Definition>
void Registry::Entries<Definition>::add(Definition definition) {
  // Taken before the definition is moved into the list.
  std::string key = indexKey(definition.descriptor.type);
  if (auto earlier = positions_.find(key); earlier != positions_.end()) {
    // Replacing moves the entry to the end: the entries after it move up one place.
    const std::size_t removed = earlier->second;
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(removed));
    positions_.erase(earlier);
    // With A, B, C at 0, 1, 2, adding B again moves C to 1 and puts the new B at 2. A position
    // left as it was would make find() return the wrong entry.
    for (auto& [type, position] : positions_) {
      if (position > removed) --position;
    }
  }
  positions_.emplace(std::move(key), entries_.size());
  entries_.push_back(std::move(definition));
}

template <class Definition>
const Definition* Registry::Entries<Definition>::find(std::string_view type) const {
  auto found = positions_.find(indexKey(type));
  return found == positions_.end() ? nullptr : &entries_[found->second];
}

void Registry::add(ActionDefinition definition) { actions_.add(std::move(definition)); }
void Registry::add(TriggerDefinition definition) { triggers_.add(std::move(definition)); }
void Registry::add(ConditionDefinition definition) { conditions_.add(std::move(definition)); }

const ActionDefinition* Registry::action(std::string_view type) const { return actions_.find(type); }
const TriggerDefinition* Registry::trigger(std::string_view type) const { return triggers_.find(type); }
const ConditionDefinition* Registry::condition(std::string_view type) const { return conditions_.find(type); }

}  // namespace brindlet
