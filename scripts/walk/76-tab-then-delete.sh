# shellcheck shell=bash
# A part of the walk-through, sourced by scripts/check-ui in its name's order.
# --- A search that hides the selected macro, then cleared; one Tab (a real X key event) from the
# search field reaches the list, and Delete there asks about the selected macro, which Delete in
# the box deletes. Leaves the main window open, the search empty. ------------------------------
tab_macro="Tab Then Delete"
tab_draft="$scratch/tab-delete-proposal.json"
cat >"$tab_draft" <<JSON
{ "name" : "$tab_macro", "actions" : [ { "type" : "wait", "name" : "wait1", "params" : { "seconds" : 0 } } ] }
JSON
click "Open Editor…"
tab_added() { offered_and_added "$tab_macro" "$tab_draft"; }
check "a macro to delete by the keys is proposed and added" tab_added
tab_hidden_and_back() {
  walk select "$tab_macro" && walk search "no macro is named so" && walk no-row "$tab_macro" &&
    walk search "" && walk row "$tab_macro"
}
check "the search hides the selected macro, and shows it again once cleared" tab_hidden_and_back
tab_deleted() {
  xdotool search --onlyvisible --name '^Brindlet$' windowfocus --sync >/dev/null 2>&1
  walk focus "Search macros" && sleep 0.3 && xdotool key Tab && sleep 0.3 && xdotool key Delete &&
    walk window "Delete Macro" && walk press Delete && eventually no_macro "$tab_macro"
}
check "Tab from the search field, then Delete, asks about the selected macro and deletes it" tab_deleted
