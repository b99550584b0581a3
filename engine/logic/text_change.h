#pragma once
// The text-editing core of the change-text step: replace (literally or by regular
// expression), take the part before, after or between markers, split, trim, change case, or
// encode for a web address. Searches find the first occurrence, exactly and case-sensitively.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/choice.h"
#include "logic/regex.h"

namespace brindlet::TextChange {

// The ten changes, as the step's operation setting offers them.
std::vector<Choice> operations();

struct Result {
  std::string text;
  // Whether what was looked for was there; true for changes that look for nothing.
  bool found = true;
  // The characters of text, or for "split" the number of pieces.
  std::size_t count = 0;

  friend bool operator==(const Result&, const Result&) = default;
};

// operation: "replace", "before", "after", "between", "split", "trim", "uppercase",
// "lowercase", "titleCase" or "urlEncode". find is what to look for (the separator for
// "split"); other is the replacement (a "$1" template when regex is true) or the end marker
// for "between". Throws BrindletError::message for a missing marker, an expression that does
// not compile or runs past the time limit, and an unknown operation.
Result apply(std::string_view operation, std::string_view text, std::string_view find,
             std::string_view other, bool regex, MatchTimeLimit limit = {});

}  // namespace brindlet::TextChange
