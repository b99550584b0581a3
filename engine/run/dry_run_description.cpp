/*
 * Turns an action's settings, in descriptor order, into short "label: line" parts and joins them
 * in parentheses after the action's name.
 */
#include "run/dry_run_description.h"

#include <string_view>
#include <vector>

#include "text/text.h"

namespace brindlet {

namespace {

constexpr std::size_t longestLine = 80;
constexpr std::size_t mostSettings = 3;

// The first line of a setting's text that is not empty, cut to its first 80 characters.
std::string firstLine(std::string_view text) {
  for (std::string_view line : text::splitLines(text)) {
    if (!line.empty()) return text::truncated(line, longestLine);
  }
  return "";
}

}  // namespace

std::string dryRunDescription(const ActionDescriptor& descriptor, const Params& params) {
  std::vector<std::string> parts;
  for (const ParamSpec& param : descriptor.params) {
    // Only parts that were kept count towards the limit: with an on/off setting and an empty one
    // before three filled texts, all three texts are shown.
    if (parts.size() == mostSettings) break;
    if (param.kind.kindCase() == ParamKind::Case::boolean) continue;
    const std::string value = params.string(param.key);
    const std::string line = firstLine(text::trimmedWhitespaceAndNewlines(value));
    if (line.empty()) continue;
    parts.push_back(param.label + ": " + line);
  }
  // With nothing to show, the name stands alone, without empty parentheses.
  if (parts.empty()) return descriptor.name;
  std::string description = descriptor.name + " (";
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) description += "; ";
    description += parts[i];
  }
  return description + ")";
}

}  // namespace brindlet
