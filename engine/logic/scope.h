#pragma once
// What a step (or a condition) of a macro may reference, in the order the editor's pickers
// list it, and how a reference is shown as a pill.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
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

}  // namespace brindlet::Scope

template <>
struct std::hash<brindlet::VariableOption> {
  std::size_t operator()(const brindlet::VariableOption& o) const { return o.hash(); }
};
