/*
 * Derives the key a timer is known by from its name, and its full and remaining length in seconds
 * from its two moments.
 */
#include "stores/running_timer.h"

#include <algorithm>
#include <chrono>

#include "text/text.h"

namespace brindlet {

std::string RunningTimer::key(std::string_view name) {
  return text::nfc(text::lowercased(text::trimmedWhitespaceAndNewlines(name)));
}

double RunningTimer::length() const {
  return secondsBetween(startedAt, endsAt);
}

double RunningTimer::remaining(Timestamp at) const {
  return std::max(0.0, secondsBetween(at, endsAt));
}

}  // namespace brindlet
