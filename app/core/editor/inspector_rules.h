#pragma once
// The macro inspector's rules: input names, the usage figures and the agents' warning.
#include <optional>
#include <string>
#include <vector>

#include "base/time.h"
#include "model/macro.h"
#include "stores/usage_store.h"

namespace brindlet {

namespace InputNames {
// Every character that is no letter or number (in the Unicode sense) becomes "_", one for
// one; nothing is trimmed or added.
std::string sanitize(std::string_view text);
// "input" and the first number from the count of inputs plus one that no input has.
std::string next(const std::vector<MacroInput>& inputs);
}  // namespace InputNames

namespace InspectorRules {

struct Row {
  std::string label;
  std::string value;
  bool red = false;
  bool operator==(const Row&) const = default;
};
// The "Use" section's rows; none when the macro never ran.
std::vector<Row> usageRows(const MacroUsage& usage, Timestamp now);
std::string notRunYet(const Macro& macro);
// "250 ms" below a second, else "12.3 s".
std::string averageDuration(double seconds);
// The warning under "Agents can run this macro"; nothing when no input reaches a script.
std::optional<std::string> agentsWarning(const std::vector<std::string>& inputNames);
// The line under an earlier version's date: its step count, and its name when it differs.
std::string versionDetail(const Macro& version, const std::string& currentName);
inline constexpr std::size_t versionsShown = 8;

}  // namespace InspectorRules

}  // namespace brindlet
