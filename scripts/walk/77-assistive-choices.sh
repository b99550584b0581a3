# shellcheck shell=bash
# A part of the walk-through, sourced by scripts/check-ui in its name's order.
# --- Choices made as a screen reader makes them, by the Toggle action, which clicks nothing: the
# gallery's audience, stored at once and followed by the list, and the add-account sheet's
# provider, followed by the form. Leaves the gallery closed and the settings window open on its
# General tab. ------------------------------------------------------------------------------------
choices_editor=$(xdotool search --onlyvisible --name '^Brindlet$' | head -1)
xdotool windowraise "$choices_editor" && xdotool windowfocus --sync "$choices_editor"
xdotool key --window "$choices_editor" ctrl+n
check "New Macro shows the gallery" walk window "New Macro"
stored_audience() { grep -Eq "\"GalleryAudience\" *: *\"$1\"" "$XDG_CONFIG_HOME/Brindlet/defaults.json"; }
audience() { walk toggle "New Macro" "$1" && eventually stored_audience "$2"; }
check "Toggle on “Freelancers and sellers” stores that audience" audience "Freelancers and sellers" sellers
check "and the list shows the sellers' examples only" walk gone "Stretch reminder"
check "Toggle on Everyone stores it again" audience Everyone everyone
check "and the list shows every example" walk shows "New Macro" "Stretch reminder"
check "Cancel closes the gallery" walk press "New Macro" Cancel

click "Settings…"
check "the Accounts tab comes to the front" walk tab Settings Accounts
check "Connect an Account… opens the sheet" walk press Settings "Connect an Account…"
check "the sheet starts with Stripe" walk shows "Connect an Account" "Open Stripe"
provider() { walk toggle "Connect an Account" "$1" && walk shows "Connect an Account" "In $1, go to"; }
check "Toggle on Polar makes the form Polar's" provider Polar
check "its dashboard button opens Polar's" walk shows "Connect an Account" "Open Polar"
check "Toggle on Paddle makes it Paddle's" provider Paddle
check "Cancel closes the sheet" walk press "Connect an Account" Cancel
check "the General tab comes back to the front" walk tab Settings General
