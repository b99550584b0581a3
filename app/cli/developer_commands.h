#pragma once
// The developer commands that draw the application: `icon`, `demo` and `snapshot`. Their
// drawing needs Qt, which they load with the application module only when they run. Every
// message goes to standard output.
#include <string>
#include <vector>

namespace brindlet::cli {

// Each takes the arguments after its own word and gives the exit status.
// `icon out.iconset`: 0, 1, or 64 for bad usage.
int icon(const std::vector<std::string>& arguments);
// `demo <folder of app icons> [dark]`: 64 for bad usage; 70 while the demo's window isn't built.
int demo(const std::vector<std::string>& arguments);
// `snapshot <scene> … out.png`: 0, 1, or 64 for bad usage and unknown scenes.
int snapshot(const std::vector<std::string>& arguments);

}  // namespace brindlet::cli
