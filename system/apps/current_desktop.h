#pragma once
// The desktop this session runs, as XDG_CURRENT_DESKTOP names it: a colon-separated list, most
// specific first ("ubuntu:GNOME", "KDE", "XFCE").
#include <string>
#include <string_view>
#include <vector>

namespace brindlet::CurrentDesktop {

// XDG_CURRENT_DESKTOP's value; empty when it isn't set.
std::string ofThisSession();

// The desktops of the colon-separated list, in its order, empty ones left out.
std::vector<std::string> each(std::string_view desktops);

// Whether the colon-separated list names the desktop.
bool names(std::string_view desktops, std::string_view desktop);

// The desktops whose own settings Brindlet knows how to change.
enum class Known { none, gnome, kde, xfce };

// The first desktop of the list that is one of those; none when no desktop of it is.
Known known(std::string_view desktops);

}  // namespace brindlet::CurrentDesktop
