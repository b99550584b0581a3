# shellcheck shell=bash
# A part of the walk-through, sourced by scripts/check-ui in its name's order.
# --- The keyboard: Ctrl+R runs the selected macro (an empty one of its own, deleted after) with
# the focus in the sidebar's search; the Quick Run shortcut field records a shifted key by its own
# key and a keypad key as the keypad's (checked in the settings file), is cleared and recorded
# back; Escape and Ctrl+W close the settings window. Leaves the settings window open on its
# General tab, the shortcut as before. ----------------------------------------------------------
keys_editor=$(xdotool search --onlyvisible --name '^Brindlet$' | head -1)
keys_front() { xdotool windowraise "$1" && xdotool windowfocus --sync "$1"; }
# An empty macro of this part's own, run from the search field, then deleted.
keys_macro="New Macro"
runs_of() { { grep -o "\"macroName\" *: *\"$keys_macro\"" "$XDG_DATA_HOME/Brindlet/activity.json" 2>/dev/null || true; } | wc -l; }
keys_runs=$(runs_of)
ran_again() { [ "$(runs_of)" -gt "$keys_runs" ]; }
# Ctrl+N right after the part before may reach the window before it has the focus back: asked
# once more if the gallery doesn't show.
open_gallery() { keys_front "$keys_editor" && xdotool key --window "$keys_editor" ctrl+n && walk window "New Macro"; }
keys_blank() { { open_gallery || open_gallery; } && walk press "Start from Blank" && eventually saved "$keys_macro"; }
check "New Macro and Start from Blank make an empty macro" keys_blank
run_from_search() {
  keys_front "$keys_editor" && walk select "$keys_macro" && walk focus "Search macros" &&
    xdotool key ctrl+r && eventually ran_again
}
check "Ctrl+R runs the selected macro with the focus in Search macros" run_from_search
keys_delete() {
  keys_front "$keys_editor" && walk menu "$keys_macro" "Delete…" && walk press Delete && eventually no_macro "$keys_macro"
}
check "the macro is deleted" keys_delete

click "Settings…"
check "Settings… shows the settings window" walk window Settings
check "its General tab comes to the front" walk tab Settings General
# The Quick Run shortcut as the settings file holds it: its key code and modifiers, else its JSON.
stored_shortcut() {
  /usr/bin/python3 - "$XDG_CONFIG_HOME/Brindlet/defaults.json" <<'PY'
import json, sys
shortcut = json.load(open(sys.argv[1])).get("QuickRunHotkey")
if isinstance(shortcut, dict) and "keyCode" in shortcut:
    print(shortcut["keyCode"], shortcut["modifiers"])
else:
    print(json.dumps(shortcut))
PY
}
stored_as() { [ "$(stored_shortcut)" = "$1" ]; }
# Presses the field's button named $1 and, once it listens, the keys $2; the file then holds $3.
record() { walk press Settings "$1" && walk shows Settings "Press keys" && xdotool key "$2" && eventually stored_as "$3"; }
# Command is Ctrl (1048576), Shift 131072, Control is Super (262144), Option is Alt (524288).
check "Ctrl+Shift+1 is recorded as Shift and Command with the 1 key" record "Super+Alt+Space" ctrl+shift+1 "18 1179648"
check "Ctrl+Shift+/ is recorded with the / key" record "Ctrl+Shift+1" ctrl+shift+slash "44 1179648"
check "the keypad's + is recorded as the keypad's own key" record "Ctrl+Shift+/" ctrl+KP_Add "69 1048576"
xdotool key Num_Lock
check "with Num Lock on, so is the keypad's 1" record "Ctrl+Num++" ctrl+KP_1 "83 1048576"
xdotool key Num_Lock
cleared() { walk press Settings Clear && eventually stored_as '{"off": true}' && walk shows Settings "Record Shortcut"; }
check "Clear stores that there is no shortcut, and the field offers to record one" cleared
check "the default is recorded back: Super+Alt+Space" record "Record Shortcut" super+alt+space "49 786432"

settings_window() { xdotool search --onlyvisible --name '^Settings$' | head -1; }
settings_gone() { [ -z "$(settings_window)" ]; }
closes_with() { keys_front "$(settings_window)" && xdotool key "$1" && eventually settings_gone; }
check "Escape closes the settings window" closes_with Escape
click "Settings…"
check "Settings… shows it again" walk window Settings
check "Ctrl+W closes it too" closes_with ctrl+w
click "Settings…"
check "and Settings… brings it back" walk window Settings
