#pragma once
// A macro's triggers rest for a while after the rate limit refused one of them (the engine's
// "rateLimited" record): until when, and the record's reason.
#include <optional>
#include <string>
#include <vector>

#include "base/time.h"
#include "base/uuid.h"
#include "model/run_record.h"

namespace brindlet {

struct Suspension {
  Timestamp since;  // the refusal's date
  Timestamp until;
  std::string reason;
  bool operator==(const Suspension&) const = default;
};

// The suspension of the macro the newest "rateLimited" record among `runs` (newest first) gives,
// while it lasts at `now`.
std::optional<Suspension> suspensionOf(const std::vector<RunRecord>& runs, const Uuid& macroID, Timestamp now);

}  // namespace brindlet
