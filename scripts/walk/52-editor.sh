# shellcheck shell=bash
# A part of the walk-through, sourced by scripts/check-ui in its name's order.
# --- The macro editor: a macro built from an empty one as a person would, then run, dry-run and
# stepped through; after each, its file says what the editor shows. The macro is deleted at the
# end; the editor window stays open at its size. ----------------------------------------------
walked="Walked Macro"
# The macro file in brief: its triggers and conditions, then each step's type and settings, in order.
in_brief() {
  local file
  file=$(macro_file "$1") || return 1
  /usr/bin/python3 - "$file" <<'PY'
import json, sys
macro = json.load(open(sys.argv[1]))
print(" ".join(t["type"] + ("+" if t["params"].get("hotkey") else "") for t in macro["triggers"]))
print(" ".join(("not " if c["negate"] else "") + c["type"] for c in macro["conditions"]))
for step in macro["actions"]:
    settings = {key: step["params"][key] for key in ("script", "expression") if key in step["params"]}
    print(step["type"], json.dumps(settings, sort_keys=True))
PY
}
says() { [ "$(in_brief "$walked")" = "$1" ]; }
editor=$(xdotool search --onlyvisible --name '^Brindlet$' | head -1)
focus_editor() { xdotool windowactivate --sync "$editor" 2>/dev/null || xdotool windowfocus --sync "$editor"; }

# Taller for the walk, so that the steps show below the trigger and the condition; as it was after.
size=$(xdotool getwindowgeometry "$editor" | grep -o "[0-9]*x[0-9]*" | tr x ' ')
xdotool windowsize --sync "$editor" "${size% *}" 1000
focus_editor
xdotool key --window "$editor" ctrl+n
# Ctrl+N sent as the resized window takes the focus is now and then lost with the machine busy:
# sent once more then.
new_macro_sheet() {
  walk window "New Macro" || { focus_editor && xdotool key --window "$editor" ctrl+n && walk window "New Macro"; }
}
blank() { new_macro_sheet && walk press "Start from Blank" && eventually saved "New Macro"; }
check "New Macro and Start from Blank make an empty macro" blank
named_it() { walk type "Macro name" "$walked" && xdotool key Return && eventually saved "$walked"; }
check "the empty macro is named in its header" named_it

one_trigger="hotkey+"
hotkey() {
  walk pick "Add Trigger" "Keyboard Shortcut" && walk press Brindlet "Record Shortcut" &&
    walk shows Brindlet "Press keys" && xdotool key ctrl+alt+shift+w && eventually says "$one_trigger"
}
check "a keyboard shortcut trigger is added through the item picker and its keys recorded" hotkey
one_condition="$one_trigger
not timeRange"
condition() {
  walk pick "Add Condition" "Time Range" &&
    walk press Brindlet "Invert: continue only when this is NOT true" && eventually says "$one_condition"
}
check "a time range condition is added and inverted" condition

as_added="$one_condition
shell {\"script\": \"echo walked\"}
calculate {\"expression\": \"6 * 7\"}"
steps() {
  walk pick "Add Action" "Run Shell Script" && walk type Script "echo walked" &&
    walk pick "Add Action" "Calculate" && walk type Expression "6 * 7" && eventually says "$as_added"
}
check "two steps are added through the item picker and set up" steps
reordered="$one_condition
calculate {\"expression\": \"6 * 7\"}
shell {\"script\": \"echo walked\"}"
# With every card closed (a press on a card's header opens or closes it), both steps show.
closed() {
  for card in "Keyboard Shortcut" "Time Range" "Run Shell Script" Calculate; do walk press Brindlet "$card" || return 1; done
}
dragged() { closed && walk drag Calculate "Run Shell Script" && eventually says "$reordered"; }
check "dragging a step by its handle reorders the steps" dragged

run() {
  walk press Brindlet Calculate && walk press Brindlet "Run Shell Script" && focus_editor && xdotool key ctrl+r &&
    eventually ran "$walked" && walk text 42 && walk text walked && says "$reordered"
}
check "Ctrl+R runs the macro and the open cards' last-run boxes show what its steps produced" run
dry_run() {
  walk click "More ways to run" && xdotool key --delay 80 Down Return &&
    walk text "Would: Run Shell Script (Script: echo walked; Timeout (s): 60)" && says "$reordered"
}
check "a dry run only describes what the shell step would do" dry_run
stepped() {
  walk click "More ways to run" && xdotool key --delay 80 Down Down Return &&
    walk text "Paused before Calculate. It hasn't happened yet." && walk press Brindlet "Next Step" &&
    walk text "Paused before Run Shell Script. It hasn't happened yet." && walk press-beside "Next Step" Stop &&
    walk gone "Next Step" && says "$reordered"
}
check "stepping through carries out one step, then Stop ends the run" stepped

removed() { walk menu "$walked" "Delete…" && walk press Delete && eventually no_macro "$walked"; }
check "the walked macro is deleted" removed
# shellcheck disable=SC2086
xdotool windowsize --sync "$editor" $size
