/*
 * Works out the theme to show and the memory to keep from its arguments alone; applying and
 * storing both is left to the caller.
 */
#include "actions/theme_switch.h"

namespace brindlet::ThemeSwitch {

std::optional<Switch> next(Look wanted, const Shown& shown, const Memory& memory, const Themes& fallback) {
  // Look::other equals neither look and so always goes on; from here the target is the opposite of
  // the shown look.
  if (wanted == (shown.dark ? Look::dark : Look::light)) return std::nullopt;
  const bool toDark = !shown.dark;
  const std::string& own = toDark ? memory.own.dark : memory.own.light;
  Switch result{.show = !own.empty()                 ? own
                        : !shown.otherForm.empty() ? shown.otherForm
                                                   : (toDark ? fallback.dark : fallback.light),
                .memory = memory};
  // Compared with the old memory, before `shown` is overwritten below: a theme the last switch
  // showed must not replace the person's own.
  if (shown.theme != memory.shown) (toDark ? result.memory.own.light : result.memory.own.dark) = shown.theme;
  result.memory.shown = result.show;
  return result;
}

}  // namespace brindlet::ThemeSwitch
