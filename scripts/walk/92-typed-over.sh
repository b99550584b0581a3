# shellcheck shell=bash
# A part of the walk-through, sourced by scripts/check-ui in its name's order.
# --- Typing as a person types, with X key events: Start from Blank and then a name typed at once
# names the macro ("Hello Key", not "New MacroHello Key"); a time typed into a Time of Day field
# after a click on it ("1753") is 17:53; a problem found while the person types the name (a file
# opened that isn't a macro) leaves the keys in the field and comes up once the keyboard leaves it.
# Each checked on disk; the macro is deleted at the end. Leaves the editor window open. -------
click "Open Editor…"
typed_gallery() { editor_in_front && xdotool key --window "$(editor_window)" ctrl+n && walk window "New Macro"; }
# Once the gallery has gone the window takes the keyboard back, as a window manager gives it.
named_at_once() {
  { typed_gallery || typed_gallery; } && walk press "Start from Blank" && sleep 0.5 && editor_in_front &&
    walk focused "Macro name" && xdotool type --delay 80 "Hello Key" && eventually saved "Hello Key"
}
check "Start from Blank, then typing at once names the macro “Hello Key”" named_at_once
check "and nothing else" no_macro "New MacroHello Key"

timed_by_typing() {
  walk pick "Add Trigger" "Time of Day" && walk click Time && xdotool type --delay 100 1753 && xdotool key Tab &&
    eventually has_field "Hello Key" '"time" : "17:53"'
}
check "1753 typed into the time field after a click on it is 17:53" timed_by_typing

echo "not a macro" >"$scratch/not-a-macro.brindlet"
alert_shown() { xdotool search --onlyvisible --name '^Some things need attention$' >/dev/null; }
typed_through() {
  editor_in_front && walk press Brindlet Rename && walk focused "Macro name" && xdotool type --delay 80 "Typed " &&
    { "$brindlet" "$scratch/not-a-macro.brindlet" >/dev/null 2>&1 || true; } && sleep 2 &&
    xdotool type --delay 80 "Through" && eventually saved "Typed Through"
}
check "a problem found while the name is typed leaves every key in the field" typed_through
check "and no alert over it while the keyboard is there" eval '! alert_shown'
alert_after() { editor_in_front && xdotool key Tab && walk window "Some things need attention" && walk press OK; }
check "the alert comes up once the keyboard leaves the field" alert_after

typed_removed() { walk menu "Typed Through" "Delete…" && walk press Delete && eventually no_macro "Typed Through"; }
check "the macro is deleted" typed_removed
