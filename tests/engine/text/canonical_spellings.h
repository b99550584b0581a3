#pragma once
// One word in its two canonically equivalent spellings: "é" as one code point, and as "e"
// followed by a combining acute accent.

namespace brindlet::testing {

inline constexpr const char* kPrecomposed = "caf\u00E9";
inline constexpr const char* kDecomposed = "cafe\u0301";

}  // namespace brindlet::testing
