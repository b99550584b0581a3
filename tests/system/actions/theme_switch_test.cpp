/*
 * Checks ThemeSwitch::next, which takes the wanted look, the theme shown now, what was remembered
 * and a fallback pair, and gives the theme to show with the new memory, or nothing when that look
 * is shown already. State travels only through arguments and result: the memory returned by one
 * switch is the input of the next, as the rows starting with "..." show. The first test is a table
 * of switches, the second covers the cases without one.
 */
#include "actions/theme_switch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brindlet {
namespace {

using ThemeSwitch::Look;
using ThemeSwitch::Memory;
using ThemeSwitch::Shown;
using ThemeSwitch::Switch;
using ThemeSwitch::Themes;

const Themes gtk{.light = "Adwaita", .dark = "Adwaita-dark"};
const Themes breeze{.light = "BreezeLight", .dark = "BreezeDark"};

// The rows fix an order of choice: the person's remembered theme for the wanted look, then the
// installed other form, then the fallback. With Nordic-dark remembered, Greybird goes to
// Nordic-dark although Greybird-dark is installed.
TEST(ThemeSwitch, GivesThePersonsOwnThemesBackAndTheDesktopsOnlyWhenNoneIsKnown) {
  struct Case {
    const char* what;
    Look wanted;
    Shown shown;
    Memory memory;
    // Held by reference, so it must name something that outlives the table, as gtk and breeze do.
    const Themes& fallback;
    Switch expected;
  };
  // A shown theme that differs from memory.shown counts as the person's choice and replaces the
  // remembered one of its look; one that equals it leaves own alone. So Adwaita-dark, shown by the
  // switch before, is not stored as own.dark, while BreezeDark, shown when BreezeClassic was
  // expected, replaces MidnightDark. Look::other means the opposite of shown.dark, and members
  // left out of a row keep their defaults.
  const std::vector<Case> cases{
      {"XFCE's own theme has no dark form", Look::dark, {.theme = "Xfce"}, {}, gtk,
       {.show = "Adwaita-dark", .memory = {.own = {.light = "Xfce"}, .shown = "Adwaita-dark"}}},
      {"... and comes back at light", Look::light, {.theme = "Adwaita-dark", .dark = true},
       {.own = {.light = "Xfce"}, .shown = "Adwaita-dark"}, gtk,
       {.show = "Xfce", .memory = {.own = {.light = "Xfce"}, .shown = "Xfce"}}},
      {"an installed dark form", Look::dark, {.theme = "Greybird", .otherForm = "Greybird-dark"}, {}, gtk,
       {.show = "Greybird-dark", .memory = {.own = {.light = "Greybird"}, .shown = "Greybird-dark"}}},
      {"an installed light form", Look::other, {.theme = "Greybird-dark", .dark = true, .otherForm = "Greybird"},
       {}, gtk, {.show = "Greybird", .memory = {.own = {.dark = "Greybird-dark"}, .shown = "Greybird"}}},
      {"a light theme chosen since: its own dark form, not the theme shown for the earlier one", Look::dark,
       {.theme = "Greybird", .otherForm = "Greybird-dark"}, {.own = {.light = "Xfce"}, .shown = "Xfce"}, gtk,
       {.show = "Greybird-dark", .memory = {.own = {.light = "Greybird"}, .shown = "Greybird-dark"}}},
      {"the person's own dark theme before the other form", Look::dark,
       {.theme = "Greybird", .otherForm = "Greybird-dark"}, {.own = {.light = "Xfce", .dark = "Nordic-dark"}}, gtk,
       {.show = "Nordic-dark", .memory = {.own = {.light = "Greybird", .dark = "Nordic-dark"}, .shown = "Nordic-dark"}}},
      {"KDE's scheme goes dark", Look::other, {.theme = "BreezeClassic"}, {}, breeze,
       {.show = "BreezeDark", .memory = {.own = {.light = "BreezeClassic"}, .shown = "BreezeDark"}}},
      {"... and comes back at light", Look::light, {.theme = "BreezeDark", .dark = true},
       {.own = {.light = "BreezeClassic"}, .shown = "BreezeDark"}, breeze,
       {.show = "BreezeClassic", .memory = {.own = {.light = "BreezeClassic"}, .shown = "BreezeClassic"}}},
      {"a dark scheme of the person's own, left for light", Look::light, {.theme = "MidnightDark", .dark = true},
       {.own = {.light = "BreezeClassic"}, .shown = "BreezeClassic"}, breeze,
       {.show = "BreezeClassic", .memory = {.own = {.light = "BreezeClassic", .dark = "MidnightDark"}, .shown = "BreezeClassic"}}},
      {"... comes back at dark", Look::dark, {.theme = "BreezeClassic"},
       {.own = {.light = "BreezeClassic", .dark = "MidnightDark"}, .shown = "BreezeClassic"}, breeze,
       {.show = "MidnightDark", .memory = {.own = {.light = "BreezeClassic", .dark = "MidnightDark"}, .shown = "MidnightDark"}}},
      {"Breeze's dark scheme chosen by the person is theirs", Look::light, {.theme = "BreezeDark", .dark = true},
       {.own = {.light = "BreezeClassic", .dark = "MidnightDark"}, .shown = "BreezeClassic"}, breeze,
       {.show = "BreezeClassic", .memory = {.own = {.light = "BreezeClassic", .dark = "BreezeDark"}, .shown = "BreezeClassic"}}},
      {"an unnamed scheme forgets the light one remembered", Look::dark, {.theme = ""},
       {.own = {.light = "BreezeClassic", .dark = "MidnightDark"}, .shown = "BreezeClassic"}, breeze,
       {.show = "MidnightDark", .memory = {.own = {.dark = "MidnightDark"}, .shown = "MidnightDark"}}},
  };
  for (const Case& c : cases) {
    // Compares the theme and the whole memory at once. An empty result never equals a Switch, so a
    // row also fails when no switch is made.
    EXPECT_EQ(ThemeSwitch::next(c.wanted, c.shown, c.memory, c.fallback), c.expected) << c.what;
  }
}

// The look shown already: nothing to show and nothing remembered, whatever was remembered before.
TEST(ThemeSwitch, TheLookShownAlreadyChangesNothing) {
  // Both remembered themes differ from the ones shown below, so a version that updated the memory
  // before comparing looks would return a value here and fail.
  const Memory memory{.own = {.light = "Xfce", .dark = "Nordic-dark"}, .shown = "Xfce"};
  EXPECT_EQ(ThemeSwitch::next(Look::dark, {.theme = "Greybird-dark", .dark = true, .otherForm = "Greybird"},
                              memory, gtk),
            std::nullopt);
  EXPECT_EQ(ThemeSwitch::next(Look::light, {.theme = "Greybird", .otherForm = "Greybird-dark"}, memory, gtk),
            std::nullopt);
  // A theme without a name still counts as light when dark is left out, even with nothing
  // remembered.
  EXPECT_EQ(ThemeSwitch::next(Look::light, {.theme = ""}, {}, breeze), std::nullopt);
}

}  // namespace
}  // namespace brindlet
