#pragma once
// A registry's actions by type, in the order it lists them.
#include <string>
#include <vector>

#include "catalogue/registry.h"

namespace brindlet::testing {

inline std::vector<std::string> actionTypes(const Registry& registry) {
  std::vector<std::string> types;
  for (const ActionDefinition& definition : registry.actions()) types.push_back(definition.descriptor.type);
  return types;
}

}  // namespace brindlet::testing
