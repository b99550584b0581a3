# shellcheck shell=bash
# A part of the walk-through, sourced by scripts/check-ui in its name's order.
# --- A macro started by a keyboard shortcut, duplicated: the shortcut (pressed as X key events)
# still runs the original, the copy's card says whose shortcut it is, and once the copy is
# deleted the shortcut runs the original at once. Both macros are deleted at the end. ----------
dup_macro="Walk Shortcut"
dup_draft="$scratch/shortcut-proposal.json"
cat >"$dup_draft" <<JSON
{ "name" : "$dup_macro",
  "triggers" : [ { "type" : "hotkey",
                   "params" : { "hotkey" : { "keyCode" : 38, "modifiers" : 1572864, "display" : "⌥⌘J" } } } ],
  "actions" : [ { "type" : "wait", "name" : "wait1", "params" : { "seconds" : 0 } } ] }
JSON
# How many runs of the macro named exactly $1 the activity file holds.
dup_runs() { grep -o "\"macroName\" *: *\"$1\"" "$XDG_DATA_HOME/Brindlet/activity.json" 2>/dev/null | wc -l; }
dup_ran() { [ "$(dup_runs "$1")" -eq "$2" ]; }
# Within 3 s: the run is saved to the activity file a second after it ends.
dup_soon() {
  for _ in $(seq 30); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}
# The offer is reviewed in the editor's window, which an earlier part may have closed.
click "Open Editor…"
dup_added() { offered_and_added "$dup_macro" "$dup_draft"; }
check "a macro started by Ctrl+Alt+J is proposed and added" dup_added
dup_on() { walk select "$dup_macro" && walk press Brindlet Enabled && eventually has_field "$dup_macro" '"isEnabled" : true'; }
check "it is switched on in its editor" dup_on
dup_pressed() { sleep 1 && xdotool key ctrl+alt+j && eventually dup_ran "$dup_macro" "$1"; }
check "Ctrl+Alt+J runs it" dup_pressed 1
dup_copied() { walk menu "$dup_macro" Duplicate && eventually macro_file "$dup_macro Copy" >/dev/null; }
check "its row's Duplicate makes a copy, switched on as it is" dup_copied
check "after Duplicate, Ctrl+Alt+J still runs the original" dup_pressed 2
check "and not the copy" dup_ran "$dup_macro Copy" 0
dup_told() {
  walk press Brindlet "Keyboard Shortcut" &&
    walk text "This shortcut is already used by your macro “$dup_macro”, which keeps it. Pick a different one."
}
check "the copy's shortcut card names the macro that keeps the shortcut" dup_told
dup_copy_removed() {
  walk menu "$dup_macro Copy" "Delete…" && walk press Delete && eventually no_macro "$dup_macro Copy"
}
check "the copy is deleted" dup_copy_removed
dup_at_once() { xdotool key ctrl+alt+j && dup_soon dup_ran "$dup_macro" 3; }
check "then Ctrl+Alt+J runs the original at once" dup_at_once
dup_removed() { walk menu "$dup_macro" "Delete…" && walk press Delete && eventually no_macro "$dup_macro"; }
check "the macro is deleted" dup_removed
