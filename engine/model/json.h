#pragma once
// JSON in the house styles, read and written by our own code. Reading builds Value in one pass
// over the bytes (depth-limited, non-finite numbers refused, refusals naming the byte where
// nlohmann-json's reader would have stopped); writing prints whole doubles as integers in the
// layout of the files other programs already read.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "async/cancellation.h"
#include "model/value.h"

namespace brindlet::json {

struct WriteOptions {
  bool pretty = false;          // "key" : value, two-space indent, one entry a line
  bool sortedKeys = true;       // Value's dictionaries always iterate sorted; kept for clarity
  bool escapeSlashes = false;   // "/" written as "\/"
  bool nonFiniteAsNull = false; // stores whose later saves must never fail write NaN/inf as null
  bool tooDeepAsNull = false;   // ... and arrays and objects nested deeper than maxDepth as null
};

// Whole doubles from -2^63 up to (not including) 2^63 are written as integers, every other
// number in floating-point form. Text that is not valid UTF-8 is written with each invalid
// sequence replaced by U+FFFD, so the output is always valid JSON.
// Never writes what parse() would refuse: throws BrindletError::message when a number is not
// finite (unless nonFiniteAsNull) or arrays and objects nest deeper than maxDepth (unless
// tooDeepAsNull).
std::string write(const Value& value, const WriteOptions& options = {});
// The same handed to the sink in pieces of some 64 KB, so that large values are never held
// twice; what was handed on before a failure stays handed on.
using Sink = std::function<void(std::string_view piece)>;
void write(const Value& value, const WriteOptions& options, const Sink& sink);

// Reads exactly one JSON value (a bare scalar too). Every number becomes a double; an object
// that names a key twice keeps the later value. Invalid UTF-8 is read leniently: each invalid
// sequence becomes U+FFFD. Failures throw BrindletError::message with a short sentence: a
// syntax error, nesting deeper than maxDepth arrays and objects, or a number out of the range
// of a double ("Unsupported value"). Throws CancelledError once `cancellation` is cancelled, so
// that a long text read for a request nobody waits for any more stops being read.
inline constexpr int maxDepth = 512;
Value parse(std::string_view text, const CancellationToken& cancellation = {});
// The members of the object the text holds; nothing when parse() refuses the text or it holds
// no object.
std::optional<Value::Dict> parseObject(std::string_view text);

}  // namespace brindlet::json
