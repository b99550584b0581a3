/*
 * Works out from the run history whether a macro's triggers rest now: the refusal's start plus the
 * engine's suspension gives the end, which counts only while it lies ahead.
 */
#include "core/application/topics/suspension.h"

#include <algorithm>
#include <chrono>

#include "run/engine.h"

namespace brindlet {

std::optional<Suspension> suspensionOf(const std::vector<RunRecord>& runs, const Uuid& macroID, Timestamp now) {
  // The first match is the newest refusal only because the records come newest first; older ones
  // are not looked at.
  const auto refused = std::find_if(runs.begin(), runs.end(), [&](const RunRecord& run) {
    return run.macroID == macroID && run.status == RunStatus::rateLimited;
  });
  if (refused == runs.end()) return std::nullopt;
  const auto rest = std::chrono::duration_cast<Timestamp::duration>(std::chrono::duration<double>(Engine::rateLimit.suspension));
  const Timestamp until = refused->startedAt + rest;
  // At exactly the end the rest is over.
  if (until <= now) return std::nullopt;
  return Suspension{.since = refused->startedAt, .until = until, .reason = refused->error.value_or("")};
}

}  // namespace brindlet
