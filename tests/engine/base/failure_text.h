#pragma once
// The sentence a failing call gives, for tests that compare what the person would read.
#include <functional>
#include <string>

#include "base/brindlet_error.h"

namespace brindlet::testing {

// The sentence of the BrindletError that `action` throws, or "(no error)".
inline std::string failureOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const BrindletError& error) {
    return error.description();
  }
  return "(no error)";
}

}  // namespace brindlet::testing
