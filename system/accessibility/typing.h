#pragma once
// Text typed into another app goes out in short pieces with a pause after each, so that the app
// keeps up.
#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace brindlet::Typing {

// The most UTF-16 code units in one piece.
inline constexpr std::size_t chunkUnits = 16;
// The pause after each piece.
inline constexpr std::chrono::milliseconds pause{8};

// The text cut into pieces of at most `chunkUnits` UTF-16 code units, from the start; a
// character written with two units (a surrogate pair) is never split: it starts the next
// piece. Bytes that aren't UTF-8 count as U+FFFD.
std::vector<std::string> chunks(std::string_view text);

}  // namespace brindlet::Typing
