# shellcheck shell=bash
# A part of the walk-through, sourced by scripts/check-ui in its name's order.
# --- A setting with known values: an If step compares the trigger's device, so the value it is
# compared to is chosen from a menu. The menu's button sits just after the setting's name, the
# menu opens against the button as the X server shows them, and the value picked is the one
# stored. The macro is deleted at the end; the main window stays open where it was. -----------
choose_macro="Walk Choose"
choose_draft="$scratch/choose-proposal.json"
cat >"$choose_draft" <<JSON
{ "name" : "$choose_macro",
  "triggers" : [ { "type" : "media", "params" : { "device" : "any", "event" : "any" } } ],
  "actions" : [ { "type" : "if", "name" : "if1", "params" : { "left" : "{{trigger.device}}", "operator" : "equals" } } ] }
JSON
choose_added() { offered_and_added "$choose_macro" "$choose_draft"; }
check "a macro whose If step compares the trigger's device is proposed and added" choose_added
click "Open Editor…"
choose_opened() { walk select "$choose_macro" && walk press Brindlet If; }
check "its editor opens the If step's card" choose_opened
# Away from the screen's corner, where a place taken from the wrong origin would still look right.
choose_window=$(xdotool search --onlyvisible --name '^Brindlet$' | head -1)
choose_place=$(xdotool getwindowgeometry "$choose_window" | sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p')
xdotool windowmove --sync "$choose_window" 120 90
check "Choose opens its menu under itself, just after the setting's name" walk menu-beside Choose "Compare to"
choose_picked() {
  xdotool key --delay 80 Down Down Return && eventually has_field "$choose_macro" '"right" : "microphone"'
}
check "the second value picked from the menu is the one the macro file keeps" choose_picked
check "and the button shows it" walk click Microphone
xdotool key Escape
# shellcheck disable=SC2086
xdotool windowmove --sync "$choose_window" $choose_place
choose_removed() { walk menu "$choose_macro" "Delete…" && walk press Delete && eventually no_macro "$choose_macro"; }
check "the macro is deleted" choose_removed
