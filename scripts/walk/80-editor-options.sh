# shellcheck shell=bash
# A part of the walk-through, sourced by scripts/check-ui in its name's order.
# --- The editor's toolbar: "Options" shows and hides the inspector column beside the macro. It
# makes its own macro and deletes it at the end; the inspector is hidden again, as it was. ------
options_macro="New Macro"
options_editor=$(xdotool search --onlyvisible --name '^Brindlet$' | head -1)
# The editor window over the settings window an earlier part may have left open, with the keyboard.
options_front() { xdotool windowraise "$options_editor" && xdotool windowfocus --sync "$options_editor"; }
options_front
xdotool key --window "$options_editor" ctrl+n
check "New Macro shows its sheet" walk window "New Macro"
check "Start from Blank makes an empty macro" walk press "Start from Blank"
check "which is saved" eventually saved "$options_macro"
# The inspector, by its button for a new input.
inspector_shown() { walk shows Brindlet "Add Input"; }
inspector_hidden() { walk gone "Add Input"; }
check "the inspector column starts hidden" inspector_hidden
options_shows() { walk press Brindlet Options && inspector_shown; }
check "Options in the editor's toolbar shows the inspector" options_shows
options_hides() { walk press Brindlet Options && inspector_hidden; }
check "Options again hides it" options_hides
options_delete() { walk menu "$options_macro" "Delete…" && walk press Delete && eventually no_macro "$options_macro"; }
# Once more when the row's menu missed (the settings window an earlier part left open can take
# the right click before the editor is raised over it): Escape closes whatever opened instead.
options_deleted() { options_front && { options_delete || { xdotool key Escape && options_front && options_delete; }; }; }
check "the toolbar's macro is deleted" options_deleted
