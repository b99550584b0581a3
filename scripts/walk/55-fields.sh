# shellcheck shell=bash
# A part of the walk-through, sourced by scripts/check-ui in its name's order.
# --- A step's settings form: a new macro from blank, a notification step added through the
# item picker, its message typed and a value inserted from the variable menu as a pill; the
# macro file keeps the raw reference. The macro is deleted at the end. ------------------------
click "Open Editor…"
fields_editor=$(xdotool search --onlyvisible --name '^Brindlet$' | head -1)
xdotool windowactivate --sync "$fields_editor" 2>/dev/null || xdotool windowfocus --sync "$fields_editor"
xdotool key --window "$fields_editor" ctrl+n
fields_blank() { walk window "New Macro" && walk press "Start from Blank" && eventually saved "New Macro"; }
check "Start from Blank makes a new macro" fields_blank
fields_named() {
  walk type "Macro name" "Fields Walk" && eventually saved "Fields Walk"
}
check "the new macro is renamed in the editor's header" fields_named
fields_step() {
  walk pick "Add Action" "Show Notification" && eventually has_field "Fields Walk" '"type" : "notification"'
}
check "the item picker adds a notification step" fields_step
fields_typed() {
  walk type Message "Backup done at " &&
    eventually has_field "Fields Walk" '"body" : "Backup done at "'
}
check "typing into the step's Message setting stores the text" fields_typed
fields_inserted() {
  walk insert-variable Message && eventually has_field "Fields Walk" '"body" : "Backup done at {{[a-zA-Z0-9_.]*}}"'
}
check "a value from the variable menu is stored as its raw reference after the typed text" fields_inserted
check "and shows as a pill in the field" walk pill Message
fields_removed() { walk menu "Fields Walk" "Delete…" && walk press Delete && eventually no_macro "Fields Walk"; }
check "the fields' macro is deleted" fields_removed
