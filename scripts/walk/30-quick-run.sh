# shellcheck shell=bash
# A part of the walk-through, sourced by scripts/check-ui in its name's order.
# --- The quick-run palette: its shortcut opens it over everything, a typed name runs that macro.
palette_shown() { xdotool search --onlyvisible --name '^Quick Run$' >/dev/null; }
palette_gone() { ! palette_shown; }
# The stored default, Control-Option-Space, is Super+Alt+Space here.
xdotool key super+alt+space
check "the Quick Run shortcut opens the palette" eventually palette_shown
xdotool type --delay 30 "disk spc"
xdotool key Return
check "Return runs the selected macro and closes the palette" eventually palette_gone
check "the palette ran the macro named by what was typed" eventually ran "Disk Space Check"
xdotool key super+alt+space
check "the shortcut opens the palette again" eventually palette_shown
xdotool key super+alt+space
check "and closes it when pressed again" eventually palette_gone
