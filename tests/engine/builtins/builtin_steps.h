#pragma once
// Running built-in steps in tests: a definition picked from its list and its operation carried
// out on a test's io_context; engine/base/failure_text.h gives the sentence a failure gives.
#include <asio/io_context.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/definition.h"
#include "engine/base/failure_text.h"
#include "support/run_coroutine.h"
#include "root/composition.h"

namespace brindlet::testing {

inline const ActionDefinition& definitionOf(const std::vector<ActionDefinition>& list, std::string_view type) {
  for (const ActionDefinition& definition : list) {
    if (definition.descriptor.type == type) return definition;
  }
  throw std::logic_error("no such action: " + std::string(type));
}

// The step's outputs for the settings, with the defaults of its descriptor filled in.
inline Value::Dict runStep(asio::io_context& context, const ActionDefinition& definition, Value::Dict settings) {
  return runCoroutine(context, definition.run(Params(std::move(settings), definition.descriptor.params),
                                                   ActionContext{.services = Composition::systemServices()}));
}

}  // namespace brindlet::testing
