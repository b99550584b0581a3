#include "run/trigger_index.h"

#include <algorithm>

namespace brindlet {

namespace {

// The trigger prepared by its definition; asked through the plain match where the definition
// has no preparation, and never matching where there is no definition.
PreparedTrigger prepared(const TriggerConfig& trigger, const TriggerDefinition* definition) {
  if (definition == nullptr) {
    return {.key = std::nullopt, .matches = [](const Value::Dict&, const TriggerEventView*) { return false; }};
  }
  if (const PreparedMatch* preparable = definition->matches.target<PreparedMatch>()) {
    PreparedTrigger ready = preparable->prepare(trigger);
    if (!preparable->eventKey) ready.key.reset();
    return ready;
  }
  // The macro, and with it the trigger, lives as long as the index.
  return {.key = std::nullopt,
          .matches = [matches = definition->matches, trigger = &trigger](const Value::Dict& payload, const TriggerEventView*) {
            return matches(*trigger, payload);
          }};
}

}  // namespace

TriggerIndex::TriggerIndex(const std::vector<std::shared_ptr<const Macro>>& macros,
                           const Registry& registry) {
  for (const std::shared_ptr<const Macro>& macro : macros) {
    if (!macro->isEnabled) continue;  // a disabled macro takes no event
    // Its triggers by type, each type's in order, with their keys; a macro found by key only
    // when every trigger of the type has one.
    std::unordered_map<std::string_view, std::pair<Candidate, std::vector<std::optional<std::string>>>> types;
    std::vector<std::string_view> order;
    for (const TriggerConfig& trigger : macro->triggers) {
      auto [place, isNew] = types.try_emplace(trigger.type);
      if (isNew) {
        order.push_back(trigger.type);
        place->second.first.macro = macro;
        place->second.first.snoozedUntil = macro->snoozedUntil;
      }
      PreparedTrigger ready = prepared(trigger, registry.trigger(trigger.type));
      place->second.first.matches.push_back(std::move(ready.matches));
      place->second.second.push_back(std::move(ready.key));
    }
    for (std::string_view type : order) {
      auto& [candidate, keys] = types.at(type);
      OfType& ofType = byType_[std::string(type)];
      const std::size_t index = ofType.candidates.size();
      ofType.candidates.push_back(std::move(candidate));
      if (std::any_of(keys.begin(), keys.end(), [](const auto& key) { return !key; })) {
        ofType.anyKey.push_back(index);
        continue;
      }
      std::sort(keys.begin(), keys.end());
      keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
      for (const auto& key : keys) ofType.byKey[*key].push_back(index);
    }
  }
}

std::vector<const TriggerIndex::Candidate*> TriggerIndex::candidates(
    std::string_view type, const Value::Dict& payload, const TriggerDefinition& definition) const {
  std::vector<const Candidate*> found;
  const auto ofType = byType_.find(std::string(type));
  if (ofType == byType_.end()) return found;
  const OfType& all = ofType->second;
  static const std::vector<std::size_t> none;
  const std::vector<std::size_t>* keyed = &none;
  const PreparedMatch* preparable = definition.matches.target<PreparedMatch>();
  if (preparable != nullptr && preparable->eventKey && !all.byKey.empty()) {
    if (const std::optional<std::string> key = preparable->eventKey(payload)) {
      const auto entry = all.byKey.find(*key);
      if (entry != all.byKey.end()) keyed = &entry->second;
    }
  }
  // Both lists ascend and share no index: merged, they keep the order the macros came in.
  std::vector<std::size_t> indexes;
  indexes.reserve(all.anyKey.size() + keyed->size());
  std::merge(all.anyKey.begin(), all.anyKey.end(), keyed->begin(), keyed->end(), std::back_inserter(indexes));
  found.reserve(indexes.size());
  for (std::size_t index : indexes) found.push_back(&all.candidates[index]);
  return found;
}

std::unique_ptr<const TriggerEventView> TriggerIndex::viewOf(const Value::Dict& payload,
                                                            const TriggerDefinition& definition) {
  const PreparedMatch* preparable = definition.matches.target<PreparedMatch>();
  if (preparable == nullptr || !preparable->eventView) return nullptr;
  return preparable->eventView(payload);
}

}  // namespace brindlet
