#pragma once
// One named countdown. Timers are identified by their key: the name trimmed and lower-cased, in
// NFC so that canonically equivalent names are one timer.
#include <string>
#include <string_view>

#include "base/time.h"

namespace brindlet {

struct RunningTimer {
  std::string name;  // trimmed, letter case kept
  Timestamp startedAt;
  Timestamp endsAt;
  std::string startedBy;  // the macro whose step started it

  // The name without surrounding white space and line breaks, lower-cased.
  static std::string key(std::string_view name);
  std::string id() const { return key(name); }
  // Seconds from start to end.
  double length() const;
  // Seconds left at that moment, never below 0.
  double remaining(Timestamp at) const;

  friend bool operator==(const RunningTimer&, const RunningTimer&) = default;
};

}  // namespace brindlet
