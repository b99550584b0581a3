#pragma once
// Probes of this computer that actions and conditions ask at the moment they need an answer:
// the app in front, whether an app runs, and the desktop file an app is known by. They keep no
// state and never throw: what can't be read is empty or nothing.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace brindlet::SystemState {

struct FrontApp {
  std::string name;      // empty when unknown
  std::string bundleID;  // the app's desktop entry id; empty when unknown
  friend bool operator==(const FrontApp&, const FrontApp&) = default;
};

// The app of the X11 active window; both texts empty without a display or a window in front.
FrontApp frontmostApp();

// Whether some process of this user belongs to the app with that desktop id (exact match).
bool isRunning(std::string_view bundleID);

// The file an app is known by, from text trimmed of white space: with a "/", that path (a
// leading "~" is the home folder) when something exists there, and nothing else is tried; else
// the desktop entry with that id; else the first entry with that Name=. The folders are looked
// at in their order, $XDG_DATA_HOME's first.
std::optional<std::filesystem::path> appURL(std::string_view text);

}  // namespace brindlet::SystemState
