// Patterns against texts: regular expressions, name patterns, every comparison and the text
// changes, all under a short time limit. The first line is the pattern, the rest the text.
#include <chrono>

#include "base/brindlet_error.h"
#include "fuzz_input.h"
#include "logic/comparison_op.h"
#include "logic/name_pattern.h"
#include "logic/regex.h"
#include "logic/text_change.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace brindlet;
  const auto parts = fuzz::fields(data, size, 2);
  const std::string_view pattern = parts[0];
  const std::string_view text = parts[1];
  const MatchTimeLimit limit{std::chrono::milliseconds(20)};
  try {
    if (const auto regex = Regex::compile(pattern)) {
      regex->findsMatch(text, limit);
      regex->replacingMatches(text, "<$1>", limit);
    }
  } catch (const BrindletError&) {
  }
  NamePattern::fits(text, pattern, limit);
  for (const ComparisonOp op : allComparisonOps) {
    try {
      evaluate(op, Value(std::string(text)), Value(std::string(pattern)), limit);
    } catch (const BrindletError&) {
    }
  }
  for (const bool regex : {false, true}) {
    try {
      TextChange::apply("replace", text, pattern, "$0", regex, limit);
    } catch (const BrindletError&) {
    }
  }
  for (const auto& operation : TextChange::operations()) {
    try {
      TextChange::apply(operation.value, text, pattern, pattern, false, limit);
    } catch (const BrindletError&) {
    }
  }
  return 0;
}
