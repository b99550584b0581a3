/*
 * Works out names, figures and sentences for the macro inspector from the values passed in,
 * without changing any of them. The input helpers turn typed text into a name and find a free one.
 * The remaining functions format usage, warnings and version details, with `usageRows` relying on
 * `averageDuration` for its last row.
 */
#include "core/editor/inspector_rules.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "base/relative_time.h"
#include "logic/step_list.h"
#include "text/text.h"

namespace brindlet {

namespace InputNames {

// "my city!" becomes "my_city_". A multi-byte letter is kept whole, and empty text stays empty, so
// a caller that needs a name must check for that itself.
std::string sanitize(std::string_view text) {
  std::string out;
  for (std::string_view character : text::characters(text)) {
    const bool keeps = text::startsWithLetter(character) || text::startsWithNumber(character);
    out += keeps ? std::string(character) : "_";
  }
  return out;
}

std::string next(const std::vector<MacroInput>& inputs) {
  // Starting past the count usually hits a free number at once. Gaps below it are not reused: with
  // the single input "input2" the search starts at 2, finds it taken and gives "input3". It ends
  // because the list is finite.
  for (std::size_t number = inputs.size() + 1;; ++number) {
    const std::string name = "input" + std::to_string(number);
    if (std::none_of(inputs.begin(), inputs.end(), [&](const MacroInput& input) { return input.name == name; })) {
      return name;
    }
  }
}

}  // namespace InputNames

namespace InspectorRules {

std::string averageDuration(double seconds) {
  // The cast cuts off rather than rounds, so 0.9996 gives "999 ms". From one second on the unit
  // stays seconds: 90 gives "90.0 s".
  if (seconds < 1) return std::to_string(static_cast<long long>(seconds * 1000)) + " ms";
  // One decimal, rounded as "%.1f" does, written without the locale.
  char buffer[32];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, seconds, std::chars_format::fixed, 1).ptr;
  return std::string(buffer, end) + " s";
}

std::vector<Row> usageRows(const MacroUsage& usage, Timestamp now) {
  std::vector<Row> rows;
  // Leaving here for zero runs also keeps the average below from dividing by zero. With 4 runs and
  // 10 seconds in total, that row reads "2.5 s".
  if (usage.runs == 0) return rows;
  rows.push_back({"Times run", std::to_string(usage.runs)});
  if (usage.failures >= 1) rows.push_back({"Of which failed", std::to_string(usage.failures), true});
  if (usage.lastRun) rows.push_back({"Last run", relativeTime(*usage.lastRun, now, RelativeStyle::named)});
  if (usage.runs >= 1) rows.push_back({"Usually takes", averageDuration(usage.totalSeconds / static_cast<double>(usage.runs))});
  return rows;
}

std::string notRunYet(const Macro& macro) {
  return macro.triggers.empty()
             ? "Not run yet."
             : "Not run yet. If you expected it to have fired, check its triggers and Settings \u203A Permissions.";
}

std::optional<std::string> agentsWarning(const std::vector<std::string>& inputNames) {
  if (inputNames.empty()) return std::nullopt;
  std::string names;
  // `names` is empty only before the first name, so the comma goes between names and not in front:
  // “a”, “b”. The verb after the list then follows the count.
  for (const std::string& name : inputNames) names += (names.empty() ? "" : ", ") + ("\u201C" + name + "\u201D");
  return names + (inputNames.size() == 1 ? " writes" : " write") +
         " an input into a script, so an agent running this could make the script do anything. Pass the input to "
         "the script as its Input (stdin) instead.";
}

std::string versionDetail(const Macro& version, const std::string& currentName) {
  // The count is taken from the flattened steps, not from the size of `actions`.
  std::string detail = std::to_string(StepList::flattened(version.actions).size()) + " steps";
  if (version.name != currentName) detail += " \u00B7 \u201C" + version.name + "\u201D";
  return detail;
}

}  // namespace InspectorRules

}  // namespace brindlet
