#pragma once
// The catalogue: every action, trigger and condition type a macro can be built from, by type
// id, in registration order. A plain value: the owner fills it before handing it on by copy.
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "catalogue/definition.h"

namespace brindlet {

class Registry {
 public:
  Registry() = default;

  // Registering a type again replaces the earlier entry and moves it to the end of its list;
  // the other entries keep their order.
  void add(ActionDefinition definition);
  void add(TriggerDefinition definition);
  void add(ConditionDefinition definition);

  // The entry whose type equals the given id exactly (case matters), or nothing. The pointer
  // stays valid until the registry changes.
  const ActionDefinition* action(std::string_view type) const;
  const TriggerDefinition* trigger(std::string_view type) const;
  const ConditionDefinition* condition(std::string_view type) const;

  // The entries in registration order.
  const std::vector<ActionDefinition>& actions() const { return actions_.entries(); }
  const std::vector<TriggerDefinition>& triggers() const { return triggers_.entries(); }
  const std::vector<ConditionDefinition>& conditions() const { return conditions_.entries(); }

 private:
  // One list in registration order with an index by type.
  template <class Definition>
  class Entries {
   public:
    void add(Definition definition);
    const Definition* find(std::string_view type) const;
    const std::vector<Definition>& entries() const { return entries_; }

   private:
    std::vector<Definition> entries_;
    std::unordered_map<std::string, std::size_t> positions_;
  };

  Entries<ActionDefinition> actions_;
  Entries<TriggerDefinition> triggers_;
  Entries<ConditionDefinition> conditions_;
};

}  // namespace brindlet
