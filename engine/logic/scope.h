#pragma once
// What a step (or a condition) of a macro may reference, in the order the editor's pickers
// list it, and how a reference is shown as a pill.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/uuid.h"
#include "catalogue/registry.h"
#include "model/macro.h"

namespace brindlet {

struct VariableOption {
  // Where the value comes from.
  enum class Kind { trigger, input, local, step, global, builtin };

  std::string token;  // the path between the braces, such as "trigger.name"
  std::string label;
  std::string group;   // the heading a picker lists it under
  Kind kind = Kind::trigger;
  std::string source;  // the owner shown before the value in a pill; empty for local variables
  std::optional<std::string> shortLabel;  // the label without its example, for catalogue values
  std::optional<std::string> title;       // the owning step's display title

  const std::string& id() const { return token; }
  std::string reference() const { return "{{" + token + "}}"; }
  // The short label (else the label), after "owner › " unless a trigger value or local.
  std::string pillText() const;

  friend bool operator==(const VariableOption&, const VariableOption&) = default;
  std::size_t hash() const;
};

std::string_view rawValue(VariableOption::Kind kind);
std::optional<VariableOption::Kind> variableOptionKindFromRaw(std::string_view text);

struct ReferenceDisplay {
  std::string text;
  std::optional<VariableOption::Kind> kind;  // nothing when the reference is not recognised

  // The pill of a reference (the path without braces) among the options of its place, also
  // for references that go deeper than a listed value, globals no longer stored and a step's
  // "error".
  static ReferenceDisplay describe(std::string_view reference,
                                   const std::vector<VariableOption>& options);

  friend bool operator==(const ReferenceDisplay&, const ReferenceDisplay&) = default;
};

}  // namespace brindlet

namespace brindlet::Scope {

// Trigger values, inputs, local variables and outputs of the steps before the step `before`
// (none of either without it), global variables and built-in values; each token once.
std::vector<VariableOption> variables(const Macro& macro, const std::optional<Uuid>& before,
                                      const Registry& registry,
                                      const std::vector<std::string>& globalNames);

// The variables of every place of one macro, worked out in one pass over its steps: `describe`
// answers as ReferenceDisplay::describe over variables(macro, before, ...) does, without
// listing them for each place.
class Places {
 public:
  Places(const Macro& macro, const Registry& registry, const std::vector<std::string>& globalNames);

  ReferenceDisplay describe(std::string_view reference, const std::optional<Uuid>& before) const;
  // What the step sees, as one number: places with equal numbers see the same options in the
  // same order, so their references read the same.
  std::size_t seenBy(const Uuid& step) const;

 private:
  struct Placed {
    VariableOption option;
    std::size_t from;  // seen from this many steps on: 0, or one more than its step's place
  };
  // Of one token: the first option seen everywhere that is listed before any step's, the
  // first step's, and the first seen everywhere listed after them.
  struct Firsts {
    std::optional<std::size_t> before;
    std::optional<std::size_t> step;
    std::optional<std::size_t> after;
  };

  std::vector<Placed> options_;
  std::unordered_map<std::string, Firsts> byToken_;           // by the token's NFC form
  std::unordered_map<std::string, std::size_t> stepsByName_;  // a step's first listed output
  std::unordered_map<Uuid, std::size_t> places_;              // a step's place in pre-order
  std::size_t stepCount_ = 0;
  std::vector<std::size_t> seen_;  // by a step's place: what it sees
};

}  // namespace brindlet::Scope

template <>
struct std::hash<brindlet::VariableOption> {
  std::size_t operator()(const brindlet::VariableOption& o) const { return o.hash(); }
};
