# shellcheck shell=bash
# A part of the walk-through, sourced by scripts/check-ui in its name's order.
# --- Painted parts reached over the accessibility bus and the keyboard: a running timer is
# stopped with its row's stop button (its own element, named after the timer, next after the list
# for Tab), and a plugin card opens and closes from its header. Leaves the settings window open on its General tab. -------------------------------
timer_macro="Walk Timer"
timer_name="Walk Tea"
timers_file="$XDG_DATA_HOME/Brindlet/timers.json"
timer_kept() { grep -qs "\"$timer_name\"" "$timers_file"; }
timer_dropped() { ! timer_kept; }
timer_draft="$scratch/timer-proposal.json"
cat >"$timer_draft" <<JSON
{ "name" : "$timer_macro", "actions" : [ { "type" : "startTimer", "name" : "timer1",
  "params" : { "name" : "$timer_name", "amount" : 10, "unit" : "minutes" } } ] }
JSON
timer_added() {
  "$brindlet" propose "$timer_draft" >/dev/null 2>&1
  walk window "Add “$timer_macro”?" && walk press "Add, Switched Off" && eventually macro_file "$timer_macro" >/dev/null
}
check "a macro that starts a timer is proposed and added" timer_added
timer_started() { walk menu "$timer_macro" Run && walk row "$timer_name" && eventually timer_kept; }
check "its run starts the timer: the sidebar lists it and timers.json keeps it" timer_started
timer_stopped() {
  walk press "Stop the timer $timer_name" && walk no-row "$timer_name" && eventually timer_dropped
}
check "Stop the timer, pressed over the accessibility bus, stops it and timers.json lets it go" timer_stopped
check "a second run starts it again" timer_started
# From the list, Tab reaches the stop button and Space presses it.
timer_stopped_by_keys() {
  walk shows Brindlet "Stop the timer $timer_name" && walk key Macros Tab && xdotool key space &&
    walk no-row "$timer_name" && eventually timer_dropped
}
check "Tab from the list, then Space, stops it too" timer_stopped_by_keys
timer_deleted() {
  walk menu "$timer_macro" "Delete…" && walk press Delete && eventually no_macro "$timer_macro"
}
check "the macro is deleted" timer_deleted

check "the Plugins tab comes to the front" walk tab Settings Plugins
check "Claude Code's card opens from its header" walk disclose Settings "Claude Code" expanded
check "the open card lists its triggers" walk text TRIGGERS
check "and closes from it" walk disclose Settings "Claude Code" collapsed
check "the closed card lists none" walk gone TRIGGERS
check "the General tab comes back to the front" walk tab Settings General
