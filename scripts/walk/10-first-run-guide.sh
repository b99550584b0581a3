# shellcheck shell=bash
# A part of the walk-through, sourced by scripts/check-ui in its name's order.
# --- The first start shows the first-run guide; going through it saves the first macro. -----
check "the first start shows the first-run guide" walk window "Welcome Guide"
kept_open() { walk close "Welcome Guide" && sleep 1 && guide_shown; }
# The Motif hints a window manager reads for the buttons it draws: the functions it may offer
# are given (flag 1), and closing (function 32) isn't among them (with "all" (1) the functions
# listed are the ones left out).
offers_no_close() {
  local hints flags functions
  hints=$(xprop -id "$(xdotool search --onlyvisible --name '^Welcome Guide$' | head -n 1)" _MOTIF_WM_HINTS) || return 1
  read -r flags functions _ <<<"$(echo "${hints#*= }" | tr -d ',')"
  (( flags & 1 )) || return 1
  if (( functions & 1 )); then (( functions & 32 )); else (( !(functions & 32) )); fi
}
check "the guide's window offers the window manager no close button" offers_no_close
check "the window manager's close button leaves the guide open" kept_open
for button in "Make My First Macro" "Continue" "Create It" "Done"; do
  check "the guide's \"$button\"" walk press "$button"
done
check "Done closes the guide" eventually guide_gone
check "the guide's macro is saved" eventually saved "My First Macro"
