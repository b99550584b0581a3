#include "stores/running_timer.h"

#include <algorithm>
#include <chrono>

#include "text/text.h"

namespace brindlet {

std::string RunningTimer::key(std::string_view name) {
  return text::nfc(text::lowercased(text::trimmedWhitespaceAndNewlines(name)));
}

double RunningTimer::length() const {
  return std::chrono::duration<double>(endsAt - startedAt).count();
}

double RunningTimer::remaining(Timestamp at) const {
  return std::max(0.0, std::chrono::duration<double>(endsAt - at).count());
}

}  // namespace brindlet
