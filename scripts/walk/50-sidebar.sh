# shellcheck shell=bash
# A part of the walk-through, sourced by scripts/check-ui in its name's order.
# --- The sidebar, as a person uses it; each change checked in the macro files. ----------------
searched() {
  walk search "disk" && walk row "Disk Space Check" && walk no-row "Say Hello" && walk search "" && walk row "Say Hello"
}
check "the search keeps only the macros whose name matches" searched
filed() {
  walk menu "Say Hello" "New Folder…" && walk fill Name Work && walk press Create &&
    eventually has_field "Say Hello" '"folder" : "Work"' && walk row Work
}
check "a new folder is made and the macro moved into it" filed
pinned() { walk menu "Say Hello" Pin && eventually has_field "Say Hello" '"isPinned" : true'; }
check "a macro is pinned to the top of the menu" pinned
duplicated() { walk menu "Say Hello" Duplicate && eventually macro_file "Say Hello Copy" >/dev/null; }
check "a macro is duplicated" duplicated
# Tomorrow at 08:00 (TZ is UTC here), in seconds since 2001 as the macro file holds it.
morning=$(($(date -u -d "tomorrow 08:00" +%s) - 978307200))
snoozed() {
  walk menu "Say Hello" "Until Tomorrow Morning" && eventually has_field "Say Hello" "\"snoozedUntil\" : $morning"
}
check "a macro is snoozed until tomorrow morning" snoozed
exported() { walk menu "Say Hello" "Export…" && walk press Save && eventually test -s "$HOME/Say Hello.brindlet"; }
check "a macro is exported" exported
deleted() {
  walk menu "Disk Space Check" "Delete…" && walk press Delete && eventually no_macro "Disk Space Check" &&
    walk no-row "Disk Space Check"
}
check "a macro is deleted once the deletion is confirmed" deleted
