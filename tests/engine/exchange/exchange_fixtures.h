#pragma once
// Small macros for the exchange, review and safety tests (steps come from makeStep).
#include <string>
#include <utility>
#include <vector>

#include "builtins/standard_registry.h"
#include "catalogue/registry.h"
#include "engine/run/engine_fixture.h"
#include "model/macro.h"

namespace brindlet::testing {

inline Macro macroOf(std::vector<Step> steps) {
  Macro macro;
  macro.name = "Tidy";
  macro.actions = std::move(steps);
  return macro;
}

inline Uuid fixedId(int n) {
  return *Uuid::parse("00000000-0000-4000-8000-" + std::string(12 - std::to_string(n).size(), '0') +
                      std::to_string(n));
}

// The built-in catalogue with stand-ins for the system actions that read the person's data,
// type or open a link, stating only that (the system catalogue's own statements are tested
// beside it).
inline Registry reviewedCatalogue() {
  Registry registry = Builtins::standardRegistry();
  for (const char* type : {"getClipboard", "readWindow"}) {
    registry.add(ActionDefinition{.descriptor = {.type = type, .risk = {.readsPersonalData = true}}});
  }
  for (const char* type : {"typeText", "pressKeys"}) {
    registry.add(ActionDefinition{.descriptor = {.type = type, .risk = {.types = true}}});
  }
  registry.add(ActionDefinition{.descriptor = {.type = "openURL", .risk = {.placeSettings = std::vector<std::string>{"url"}}}});
  return registry;
}

}  // namespace brindlet::testing
