/*
 * Judges the display from environment variables alone, treating an unset one like an empty one.
 */
#include "desktop/desktop_module.h"

#include <cstdlib>
#include <string_view>

namespace brindlet {

namespace {

std::string_view variable(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string_view() : std::string_view(value);
}

}  // namespace

bool hasX11Display() { return !variable("DISPLAY").empty(); }

bool isWaylandSession() {
  const std::string_view type = variable("XDG_SESSION_TYPE");
  // The session type wins over WAYLAND_DISPLAY: "x11" gives false even when that is set, while
  // "tty" leaves the decision to it.
  if (type == "wayland") return true;
  if (type == "x11") return false;
  return !variable("WAYLAND_DISPLAY").empty();
}

}  // namespace brindlet
