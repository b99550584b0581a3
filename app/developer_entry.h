#pragma once
// The developer commands' entry points in the application module: the commands that draw load
// the module (and with it Qt) only when they run.
#include <cstddef>

namespace brindlet {

// Writes the icon set into `folder`. Gives true, or false with a readable sentence in
// `message` (at most `capacity` bytes with its terminating NUL).
using WriteIconSet = bool(const char* folder, char* message, std::size_t capacity);

inline constexpr const char* writeIconSetSymbol = "brindletWriteIconSet";

// Runs `snapshot` with the arguments after its word, off-screen, and gives the exit status.
using DrawSnapshot = int(const char* const* arguments, int count);

inline constexpr const char* snapshotSymbol = "brindletSnapshot";

// Runs `demo` with the arguments after its word: opens its window on the display and gives the
// exit status once the application quits.
using OpenDemo = int(const char* const* arguments, int count);

inline constexpr const char* demoSymbol = "brindletDemo";

}  // namespace brindlet
