#pragma once
// What the adapter tests share: a poll through the fake providers, and the events' ids.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/payments/fake_providers.h"
#include "payments/answer.h"
#include "payments/payment_api.h"
#include "payments/payment_error.h"

namespace brindlet::testing {

// The instant the tests' cursors start from, and the instant of the polls.
inline const Timestamp since = *parseIso8601("2026-03-01T12:00:00Z");
inline const Timestamp pollTime = *parseIso8601("2026-03-01T12:05:00Z");

// A cursor that reports what it hasn't seen.
inline PaymentCursor primedCursor() { return {since, {}, true}; }

inline std::vector<std::string> idsOf(const std::vector<PaymentEvent>& events) {
  std::vector<std::string> ids;
  for (const PaymentEvent& event : events) ids.push_back(event.id);
  return ids;
}

inline std::vector<std::string> targetsOf(const std::vector<SeenRequest>& seen) {
  std::vector<std::string> targets;
  for (const SeenRequest& request : seen) targets.push_back(request.address());
  return targets;
}

// The error a poll ends with.
inline PaymentError pollError(FakeProviders& providers, const PaymentAPI& api, bool testMode = false) {
  try {
    providers.run(api.poll("key", testMode, primedCursor(), pollTime, providers.fetch()));
  } catch (const PaymentError& error) {
    return error;
  }
  ADD_FAILURE() << "the poll succeeded";
  return PaymentError::offline();
}

}  // namespace brindlet::testing
