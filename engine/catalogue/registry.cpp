#include "catalogue/registry.h"

#include <algorithm>

#include "text/text.h"

namespace brindlet {

namespace {

// Types are compared as texts are: canonically equivalent ids are the same id.
std::string indexKey(std::string_view type) {
  return text::isAscii(type) ? std::string(type) : text::nfc(type);
}

}  // namespace

template <class Definition>
void Registry::Entries<Definition>::add(Definition definition) {
  const std::string key = indexKey(definition.descriptor.type);
  std::erase_if(entries_, [&](const Definition& d) { return indexKey(d.descriptor.type) == key; });
  entries_.push_back(std::move(definition));
  positions_.clear();
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    positions_.emplace(indexKey(entries_[i].descriptor.type), i);
  }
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
