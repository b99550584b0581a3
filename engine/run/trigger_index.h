#pragma once
// The enabled macros as trigger intake looks at them. For each trigger type: every macro with a
// trigger of it, once, with its triggers of that type prepared (their settings read once) where
// the type's match is a PreparedMatch (catalogue/prepared_trigger.h), and, where the type gives
// its triggers keys (an app, a folder, a minute), the macros found by key, so that an event
// visits only the macros that could take it.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/time.h"
#include "catalogue/prepared_trigger.h"
#include "catalogue/registry.h"
#include "model/macro.h"

namespace brindlet {

class TriggerIndex {
 public:
  using Match = std::function<bool(const Value::Dict& payload, const TriggerEventView* view)>;
  struct Candidate {
    std::shared_ptr<const Macro> macro;
    std::vector<Match> matches;  // the macro's triggers of the type, in its order
    std::optional<Timestamp> snoozedUntil;
  };

  TriggerIndex() = default;
  // Macros whose type has no definition in the registry get triggers that never match.
  TriggerIndex(const std::vector<std::shared_ptr<const Macro>>& macros, const Registry& registry);

  // The candidates an event of the type may fire: those with a trigger without a key, and those
  // whose key is the event's; in the order the macros were handed in.
  std::vector<const Candidate*> candidates(std::string_view type, const Value::Dict& payload,
                                           const TriggerDefinition& definition) const;
  // What the candidates' matches are to be given beside the event's payload: the type's view of
  // it, made once for all of them, or nothing when they read the payload alone.
  static std::unique_ptr<const TriggerEventView> viewOf(const Value::Dict& payload, const TriggerDefinition& definition);

 private:
  struct OfType {
    std::vector<Candidate> candidates;
    std::vector<std::size_t> anyKey;  // indexes into candidates, ascending
    std::unordered_map<std::string, std::vector<std::size_t>> byKey;
  };
  std::unordered_map<std::string, OfType> byType_;
};

}  // namespace brindlet
