#pragma once
// JSON in the house styles. Reading goes through nlohmann-json into Value (depth-limited,
// non-finite numbers refused); writing is our own, so whole doubles print as integers and the
// layout matches the files other programs already read.
#include <string>
#include <string_view>

#include "model/value.h"

namespace brindlet::json {

struct WriteOptions {
  bool pretty = false;         // "key" : value, two-space indent, one entry a line
  bool sortedKeys = true;      // Value's dictionaries always iterate sorted; kept for clarity
  bool escapeSlashes = false;  // "/" written as "\/"
  bool nonFiniteAsNull = false; // stores whose later saves must never fail write NaN/inf as null
};

// Throws BrindletError::message when a number is not finite.
std::string write(const Value& value, const WriteOptions& options = {});

// Reading failures (syntax, nesting deeper than 512, a non-finite number, invalid UTF-8 when
// not sanitised) throw BrindletError::message with a short description.
inline constexpr int maxDepth = 512;
Value parse(std::string_view text);

}  // namespace brindlet::json
