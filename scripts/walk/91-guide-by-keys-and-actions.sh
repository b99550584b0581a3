# shellcheck shell=bash
# A part of the walk-through, sourced by scripts/check-ui in its name's order.
# --- The first-run guide again from Help › Welcome Guide: a file opened meanwhile is reviewed (the
# guide takes keys again after), then the guide is finished by X key events alone; once more by
# assistive technology's actions alone (Toggle, Press, the fields' text). Each makes the macro
# chosen, checked on disk.
# Leaves the editor window open with "Guide Import", "Said by Keys" and "Timed by Actions" added.
# Keys typed into the guide, the keyboard given to it first.
guide_keys() { xdotool windowfocus --sync "$(guide_window)" && sleep 0.3 && xdotool key --delay 150 "$@"; }
guide_type() { sleep 0.3 && xdotool type --delay 60 "$1"; }
guide_page() { walk shows "Welcome Guide" "$1"; }

check "Help › Welcome Guide shows the guide again" reopen_guide
check "the welcome page opens with the focus on “Make My First Macro”" walk focused "Make My First Macro"
exchange_file "Guide Import" "$scratch/Guide Import.brindlet"
timeout 20 "$brindlet" "$scratch/Guide Import.brindlet" >/dev/null 2>&1 || true
check "a file opened meanwhile is reviewed while the guide shows" walk window "Add “Guide Import”?"
check "the review is answered" accepted "Guide Import"

# By the keyboard: Return on the welcome page goes on; on the next page Shift+Tab goes back past
# Back and the chosen answer's field to the chosen answer, Down chooses the next one, Tab goes to
# its field, Return goes on from there; on the last page Shift+Tab reaches the name past "Try It
# Now", and Return is Done. Where the focus is, is read over the accessibility bus.
# Shift+Tab until the control named $1 has the keyboard focus (at most six times).
back_to() {
  local step
  for step in 1 2 3 4 5 6; do
    guide_keys shift+Tab && walk focused "$1" && return 0
  done
  return 1
}
check "Return on the welcome page makes a macro rather than skipping" eval 'guide_keys Return && guide_page "What should it do?"'
check "the next page opens with the focus on Continue" walk focused Continue
check "Shift+Tab goes back to the chosen answer" back_to "Show a notification"
chose_by_keys() {
  guide_keys Down Tab && walk focused "What to say" && guide_type "Hello by keys" && guide_keys Return &&
    guide_page "When should it happen?"
}
check "Down chooses “Say something out loud”, Tab reaches its text" chose_by_keys
check "Return creates it" eval 'guide_keys Return && eventually guide_page "Try It Now"'
check "Shift+Tab goes back to the name" back_to Name
check "the name is typed over, and Return is Done" eval 'guide_type "Said by Keys" && guide_keys Return'
check "the guide closes" eventually guide_gone
check "the macro is saved under the typed name" eventually saved "Said by Keys"
check "it says what was typed" has_field "Said by Keys" '"text" : "Hello by keys"'

# By assistive technology's actions alone.
check "Help › Welcome Guide shows the guide once more" reopen_guide
check "Press on “Make My First Macro”" walk press "Make My First Macro"
check "Toggle on “Say something out loud” checks it" walk toggle "Welcome Guide" "Say something out loud"
check "its text is set" walk fill "What to say" "Hello by actions"
check "Press on Continue" walk press "Continue"
check "Toggle on “At a time of day” checks it" walk toggle "Welcome Guide" "At a time of day"
check "Press on “Create It”" walk press "Create It"
check "the name is set" walk fill Name "Timed by Actions"
check "Press on Done" walk press "Done"
check "the guide closes again" eventually guide_gone
check "the macro is saved under the set name" eventually saved "Timed by Actions"
check "it runs at a time of day" has_field "Timed by Actions" '"type" : "time"'
check "it says what was set" has_field "Timed by Actions" '"text" : "Hello by actions"'
