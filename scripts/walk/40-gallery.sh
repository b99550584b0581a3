# shellcheck shell=bash
# A part of the walk-through, sourced by scripts/check-ui in its name's order.
# --- The New Macro gallery: searched, an example picked, its macro saved. ---------------------
click "Open Editor…"
editor=$(xdotool search --onlyvisible --name '^Brindlet$' | head -1)
xdotool windowactivate --sync "$editor" 2>/dev/null || xdotool windowfocus --sync "$editor"
xdotool key --window "$editor" ctrl+n
check "New Macro opens the gallery" walk window "New Macro"
check "the gallery's search takes what is typed" walk type "Search examples" downloads
# The cards are made anew as the search narrows: a press on one being replaced is tried again.
picked() { sleep 1 && { walk press "Sort Downloads" || walk press "Sort Downloads"; }; }
check "searching and picking an example closes the gallery" picked
check "the example's macro is saved with the others" eventually saved "Sort Downloads"
