# shellcheck shell=bash
# A part of the walk-through, sourced by scripts/check-ui in its name's order.
# --- The mouse wheel over a macro's settings in the editor: three notches over the time field
# and over the sound picker, neither of them focused, scroll the page and leave the macro's file
# byte for byte as it was. The macro is deleted at the end. -------------------------------------
wheel_macro="Walk Wheel"
wheel_draft="$scratch/wheel-proposal.json"
cat >"$wheel_draft" <<JSON
{ "name" : "$wheel_macro",
  "triggers" : [ { "type" : "time", "params" : { "time" : "08:30", "weekdays" : [2, 3] } } ],
  "actions" : [ { "type" : "playSound", "name" : "sound1", "params" : { "sound" : "Glass" } },
                { "type" : "wait", "name" : "wait1", "params" : { "seconds" : 5 } },
                { "type" : "wait", "name" : "wait2", "params" : { "seconds" : 5 } },
                { "type" : "wait", "name" : "wait3", "params" : { "seconds" : 5 } },
                { "type" : "wait", "name" : "wait4", "params" : { "seconds" : 5 } },
                { "type" : "wait", "name" : "wait5", "params" : { "seconds" : 5 } },
                { "type" : "wait", "name" : "wait6", "params" : { "seconds" : 5 } },
                { "type" : "wait", "name" : "wait7", "params" : { "seconds" : 5 } },
                { "type" : "wait", "name" : "wait8", "params" : { "seconds" : 5 } } ] }
JSON
# The offer is reviewed in the editor's window, which an earlier part may have closed.
click "Open Editor…"
wheel_added() { offered_and_added "$wheel_macro" "$wheel_draft"; }
check "a macro with a time and a sound is proposed and added" wheel_added
wheel_opened() { walk select "$wheel_macro" && walk press Brindlet "Time of Day" && walk press Brindlet "Play Sound"; }
check "its editor opens the time's and the sound's cards" wheel_opened
# Written by now: the proposal was saved before the editor showed it.
wheel_file=$(macro_file "$wheel_macro")
cp "$wheel_file" "$scratch/wheel-before.json"
wheel_unchanged() { sleep 1 && cmp -s "$wheel_file" "$scratch/wheel-before.json"; }
check "three notches over the time field scroll the page" walk wheel Time 3
check "and leave the macro's file as it was" wheel_unchanged
# On this desktop a picker is named by its current choice.
check "three notches over the sound picker scroll the page" walk wheel Glass 3
check "and leave the macro's file as it was" wheel_unchanged
wheel_removed() { walk menu "$wheel_macro" "Delete…" && walk press Delete && eventually no_macro "$wheel_macro"; }
check "the macro is deleted" wheel_removed
