#pragma once
// The values an output can take, worked out without running anything: fixed choices of the
// catalogue, the items a person listed in another setting of the same step, or the choices of
// a setting with the output's key. Used for the If step's right-hand choices, ready-made If
// steps per value, a sanity check of If steps, and If steps that follow renamed list items.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/uuid.h"
#include "catalogue/registry.h"
#include "model/macro.h"

namespace brindlet::KnownValues {

struct Source {
  std::string reference;  // "{{owner.key}}"
  std::string owner;      // the step's title, the trigger's name, "the trigger" or "the triggers"
  std::string output;     // the output's short name
  std::vector<Choice> choices;
  std::optional<Uuid> step;  // the providing step; nothing for trigger values

  friend bool operator==(const Source&, const Source&) = default;
};

// The comparison operators that test one exact value.
inline constexpr std::array<std::string_view, 2> exact = {"equals", "notEquals"};

// The known values of an output of a step or trigger with these settings; nothing when open.
std::optional<std::vector<Choice>> values(const OutputSpec& output, const Value::Dict& params,
                                          const std::vector<ParamSpec>& paramSpecs);
// The comma-separated items of a text, trimmed of blanks and tabs, empty ones dropped.
std::vector<std::string> list(std::string_view text);
// The known values behind a text holding exactly one two-part reference, such as
// "{{pick1.colour}}" or "{{trigger.event}}".
std::optional<Source> source(std::string_view text, const Macro& macro, const Registry& registry);
// The outputs of a step (or, without one, of the triggers) with at least two known values.
std::vector<Source> sources(const Step* from, const Macro& macro, const Registry& registry);
// A sentence when an If step compares a known output with a value it can never have.
std::optional<std::string> problem(const Value::Dict& ifParams, const Macro& macro,
                                   const Registry& registry);
// One new If step per known value, named uniquely in the macro; the macro is not changed.
std::vector<Step> ifs(const Source& source, const Macro& macro, const Registry& registry);
// The edited macro with If steps that compare an output with a list item following that
// item's new text, where a step's list was edited in place.
Macro followingRenames(const Macro& from, Macro to, const Registry& registry);

}  // namespace brindlet::KnownValues
