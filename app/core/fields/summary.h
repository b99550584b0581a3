#pragma once
// The one-line summary of a configured trigger, condition or step: up to three parts from its
// visible settings, joined by "  ·  ". References show by their readable names between
// private-use marks (U+E000/U+E001 for trigger values and unknown references, U+E002/U+E003 for
// the rest); `styled` turns the marks into tinted runs, `plain` drops them.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/param_description.h"
#include "logic/scope.h"
#include "model/macro.h"

namespace brindlet::Summary {

// Which of the two mark pairs a run came from: the theme gives each its colour.
enum class Tint { trigger, value };

struct Run {
  std::string text;
  std::optional<Tint> tint;  // nothing for unmarked text
  friend bool operator==(const Run&, const Run&) = default;
};

// An app's display name for its desktop-file id.
using AppName = std::function<std::string(std::string_view id)>;

// How a reference (its path without braces) shows where the setting is.
using Describe = std::function<ReferenceDisplay(std::string_view reference)>;

std::string text(const Value::Dict& params, const std::vector<ParamSpec>& specs, const std::vector<Macro>& macros,
                 const std::vector<VariableOption>& variables, const AppName& appName);
std::string text(const Value::Dict& params, const std::vector<ParamSpec>& specs, const std::vector<Macro>& macros,
                 const Describe& describe, const AppName& appName);

// The line as runs: each marked run as a no-break space, its text and a no-break space, with
// its tint; the text between them unmarked, stray marks removed.
std::vector<Run> styled(std::string_view line);

// The line with every mark removed.
std::string plain(std::string_view line);

// The days of a weekday setting, Monday first: "Mon Sat Sun".
std::string weekdays(const Value& value);

}  // namespace brindlet::Summary
