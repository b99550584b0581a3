# shellcheck shell=bash
# A part of the walk-through, sourced by scripts/check-ui in its name's order.
# --- The first start shows the first-run guide; going through it saves the first macro. -----
check "the first start shows the first-run guide" walk window "Welcome Guide"
kept_open() { walk close "Welcome Guide" && sleep 1 && guide_shown; }
check "the window manager's close button leaves the guide open" kept_open
for button in "Make My First Macro" "Continue" "Create It" "Done"; do
  check "the guide's \"$button\"" walk press "$button"
done
check "Done closes the guide" eventually guide_gone
check "the guide's macro is saved" eventually saved "My First Macro"
