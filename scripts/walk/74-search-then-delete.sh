# shellcheck shell=bash
# A part of the walk-through, sourced by scripts/check-ui in its name's order.
# --- A search that hides the selected row, then Delete: the selection stays on that macro, so
# the deletion asks about it and deletes it, and the macro the search shows stays. Leaves the
# main window open, the search empty. ----------------------------------------------------------
# A proposal of a macro named $1, added.
added_as_proposed() {
  test -n "$(proposed "$1")" && walk window "Add “$1”?" && walk press "Add, Switched Off" &&
    eventually macro_file "$1" >/dev/null
}
check "a macro to hide is proposed and added" added_as_proposed "Search Hidden"
check "a macro to keep is proposed and added after it" added_as_proposed "Search Kept"
hidden_deleted() {
  walk select "Search Hidden" && walk search "Search Kept" && walk no-row "Search Hidden" &&
    walk key Macros Delete && walk window "Delete Macro" && walk press Delete &&
    eventually no_macro "Search Hidden" && macro_file "Search Kept" >/dev/null
}
check "Delete deletes the selected macro the search hides, not the one it shows" hidden_deleted
walk search "" >/dev/null
