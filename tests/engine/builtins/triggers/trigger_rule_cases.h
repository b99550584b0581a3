#pragma once
// Checking a trigger type's match rule against a table of settings and payloads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/definition.h"

namespace brindlet::testing {

struct MatchCase {
  Value::Dict settings;
  Value::Dict payload;
  bool fires;
  std::string why{};
};

// The id every case's trigger carries.
inline const Uuid triggerID = *Uuid::parse("6F1C2A3B-4D5E-4F60-8172-93A4B5C6D7E8");

inline void expectRule(const TriggerDefinition& definition, const std::vector<MatchCase>& cases) {
  const std::string& type = definition.descriptor.type;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const MatchCase& c = cases[i];
    const TriggerConfig config{.id = triggerID, .type = type, .params = c.settings};
    EXPECT_EQ(definition.matches(config, c.payload), c.fires) << type << " case " << i << ": " << c.why;
  }
}

}  // namespace brindlet::testing
