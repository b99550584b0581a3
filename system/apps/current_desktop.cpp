/*
 * Reads XDG_CURRENT_DESKTOP and takes apart its colon-separated lists. The three functions that
 * take a list walk it in the same way: find gives npos after the last colon, min turns that into
 * the list's end, and the next item starts one past it.
 */
#include "apps/current_desktop.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>

namespace brindlet::CurrentDesktop {

std::string ofThisSession() {
  const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
  return desktop == nullptr ? std::string() : std::string(desktop);
}

std::vector<std::string> each(std::string_view desktops) {
  std::vector<std::string> list;
  for (std::size_t from = 0, to = 0; from < desktops.size(); from = to + 1) {
    to = std::min(desktops.find(':', from), desktops.size());
    if (to > from) list.emplace_back(desktops.substr(from, to - from));
  }
  return list;
}

bool names(std::string_view desktops, std::string_view desktop) {
  std::size_t from = 0;
  // With <= an empty item at the very end is compared too, so an empty `desktop` matches an empty
  // list.
  while (from <= desktops.size()) {
    const std::size_t to = std::min(desktops.find(':', from), desktops.size());
    if (desktops.substr(from, to - from) == desktop) return true;
    from = to + 1;
  }
  return false;
}

Known known(std::string_view desktops) {
  // The session's order decides, not this table's: "KDE:GNOME" gives kde, and "ubuntu:GNOME"
  // passes over "ubuntu" and gives gnome.
  constexpr std::array<std::pair<std::string_view, Known>, 3> ours{
      {{"GNOME", Known::gnome}, {"KDE", Known::kde}, {"XFCE", Known::xfce}}};
  std::size_t from = 0;
  while (from < desktops.size()) {
    const std::size_t to = std::min(desktops.find(':', from), desktops.size());
    const std::string_view desktop = desktops.substr(from, to - from);
    for (const auto& [name, which] : ours) {
      if (desktop == name) return which;
    }
    from = to + 1;
  }
  return Known::none;
}

}  // namespace brindlet::CurrentDesktop
