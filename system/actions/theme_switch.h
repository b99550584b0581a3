#pragma once
// Which theme Set Appearance shows where the desktop's light and dark looks are themes (XFCE's
// GTK theme, KDE Plasma's colour scheme), and which of the person's own themes it remembers: the
// theme it switches away from is kept for its look and given back when that look is asked for
// again, so a macro that goes dark at night gives the person's own light theme back in the
// morning. A theme it showed itself is never taken for one of the person's.
#include <optional>
#include <string>

namespace brindlet::ThemeSwitch {

// "other": the look that isn't shown now.
enum class Look { light, dark, other };

// A theme for each look; empty where there is none.
struct Themes {
  std::string light{};
  std::string dark{};
  friend bool operator==(const Themes&, const Themes&) = default;
};

// What is remembered on one desktop: the person's own themes, and the theme the last switch
// showed.
struct Memory {
  Themes own{};
  std::string shown{};
  friend bool operator==(const Memory&, const Memory&) = default;
};

// The theme shown now, as the desktop names it (empty when it names none), whether it is a dark
// one, and its installed form of the other look ("Greybird-dark" beside "Greybird"), if any.
struct Shown {
  std::string theme{};
  bool dark = false;
  std::string otherForm{};
};

struct Switch {
  std::string show{};
  Memory memory{};
  friend bool operator==(const Switch&, const Switch&) = default;
};

// Nothing when the look asked for is shown already: then nothing changes and nothing new is
// remembered. Else the theme to show is the first of the person's own for that look, the shown
// theme's other form and the desktop's own theme for that look (`fallback`). The shown theme is
// remembered as the person's own for its look (an empty one forgets that look's) unless the last
// switch showed it.
std::optional<Switch> next(Look wanted, const Shown& shown, const Memory& memory, const Themes& fallback);

}  // namespace brindlet::ThemeSwitch
