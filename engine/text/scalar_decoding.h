#pragma once
// Step-by-step UTF-8 decoding for loops that walk text a scalar at a time (the text toolkit's
// own, the JSON reader's strings).
#include <cstddef>
#include <string_view>

namespace brindlet::text {

// Decodes the scalar at offset i of s (i < s.size()) and moves i past it. An ill-formed
// sequence decodes as U+FFFD with valid set to false; i then moves past its maximal subpart.
char32_t decodeScalar(std::string_view s, std::size_t& i, bool& valid);
char32_t decodeScalar(std::string_view s, std::size_t& i);

}  // namespace brindlet::text
