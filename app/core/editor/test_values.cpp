/*
 * Prepares the texts of the test values sheet and picks those a run receives. `initial` lets
 * stored texts win over examples, `fill` overwrites the outputs' fields from an event, and `sent`
 * filters at the end.
 */
#include "core/editor/test_values.h"

#include <algorithm>

namespace brindlet::TestValues {

Values examples(const std::vector<OutputSpec>& outputs) {
  Values values;
  for (const OutputSpec& output : outputs) values.emplace(output.key, output.example().value_or(""));
  return values;
}

Values initial(const std::vector<OutputSpec>& outputs, const Values& stored) {
  Values values = examples(outputs);
  for (const auto& [key, text] : stored) values.insert_or_assign(key, text);
  return values;
}

void fill(Values& values, const std::vector<OutputSpec>& outputs, const Value::Dict& event) {
  for (const OutputSpec& output : outputs) {
    const auto found = event.find(output.key);
    // A field the event lacks is blanked, so no text from an earlier fill or example remains.
    values.insert_or_assign(output.key, found != event.end() ? found->second.stringValue() : std::string());
  }
}

Values sent(const Values& values, const std::vector<OutputSpec>& outputs) {
  Values result;
  for (const auto& entry : values) {
    const std::string& key = entry.first;
    // Stored keys that match no output pass through `initial` and `fill` untouched; here they are
    // left out.
    if (std::any_of(outputs.begin(), outputs.end(), [&key](const OutputSpec& output) { return output.key == key; })) {
      result.emplace(entry);
    }
  }
  return result;
}

}  // namespace brindlet::TestValues
