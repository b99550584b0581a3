#pragma once
// The computer's power state as the power and battery sources read it.
#include <optional>

namespace brindlet::SystemState {

struct Power {
  bool onAC = true;                 // runs on the power adapter or anything but its battery
  std::optional<int> batteryLevel;  // percent; nothing when no battery reports a charge

  friend bool operator==(const Power&, const Power&) = default;
};

}  // namespace brindlet::SystemState
