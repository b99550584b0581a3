# shellcheck shell=bash
# A part of the walk-through, sourced by scripts/check-ui in its name's order.
# --- The first-run guide with Ctrl+Alt+T held by another X client, as XFCE's shortcut daemon
# holds it: recorded on the shortcut page, the page says the desktop or another app holds it
# before "Create It", and "Record Another" records Ctrl+Alt+K, which nobody holds, and which the
# macro then has, checked on disk. Made with Ctrl+Alt+T held ("Held Kept"), the last page
# promises no shortcut, and standard error says once that another program holds it. The page
# left with Back, Back, Skip the Guide leaves the application running; left with the tray's Quit,
# the application ends with status 0. Starts the application again and leaves its editor open,
# with "Held Elsewhere" and "Held Kept" added. ------------------------------------------------
held_out="$scratch/held-shortcut.out"
/usr/bin/python3 "$here/scripts/x_client.py" grab ctrl+alt+t >"$held_out" 2>&1 &
held_pid=$!
check "another X client holds Ctrl+Alt+T" eventually grep -q ready "$held_out"
check "Help › Welcome Guide shows the guide" reopen_guide
check "its shortcut page records a shortcut" held_page
xdotool key ctrl+alt+t
check "recorded, Ctrl+Alt+T shows in its field" walk shows "Welcome Guide" "Ctrl+Alt+T"
check "the page says the desktop or another app holds it" walk shows "Welcome Guide" "$held_sentence"
check "before the macro is made" eval 'walk shows "Welcome Guide" "Create It" && no_macro "Held Elsewhere"'
check "Record Another listens again" eval 'walk press "Welcome Guide" "Record Another" && walk shows "Welcome Guide" "Press keys"'
xdotool key ctrl+alt+k
check "a shortcut nobody holds says nothing" eval 'walk shows "Welcome Guide" "Ctrl+Alt+K" && walk gone "Record Another"'
check "Create It makes the macro" eval 'walk press "Create It" && walk fill Name "Held Elsewhere" && walk press "Done"'
check "the guide closes" eventually guide_gone
# K is key code 40; Ctrl and Alt are Command and Option (1048576 + 524288).
check "the macro has Ctrl+Alt+K" eval 'eventually saved "Held Elsewhere" && has_field "Held Elsewhere" "\"keyCode\" : 40"'

# The page with Ctrl+Alt+T held, again.
check "the guide's shortcut page again, with Ctrl+Alt+T held" held_again ctrl+alt+t
check "Back, Back, Skip the Guide" left_by_skipping
check "Skip the Guide closes the guide" eventually guide_gone
sleep 1
check "the application is still running after the guide is skipped" kill -0 "$app_pid"
check "the guide's shortcut page once more, with Ctrl+Alt+T held" held_again ctrl+alt+t
click "Quit Brindlet"
quit_status=0
wait "$app_pid" || quit_status=$?
check "the tray's Quit from that page ends the application with status 0" test "$quit_status" -eq 0
errors_before=$(wc -l <"$scratch/app.err")
forget_items
start_app
check "the application starts again after the guide's held shortcut" eventually has_item
find_tray_menu

# Made with the shortcut held: the macro's trigger is refused it as the guide's try-out was.
click "Open Editor…"
check "the editor window shows after the start" walk window Brindlet
check "the guide's shortcut page, with Ctrl+Alt+T held, after the start" held_again ctrl+alt+t
check "Create It with the held shortcut makes the macro" walk press "Create It"
check "its last page says the shortcut is used elsewhere and where to pick another" \
  walk shows "Welcome Guide" "When you pick it from the tray's menu, show a notification" \
  "Ctrl+Alt+T is already used by the desktop or another app, so it won't start this macro"
check "its last page names no key that will run the macro" eval '! walk shows "Welcome Guide" "When you press"'
check "Done closes the guide" eval 'walk fill Name "Held Kept" && walk press "Done" && eventually guide_gone'
check "the macro keeps Ctrl+Alt+T" eval 'eventually saved "Held Kept" && has_field "Held Kept" "\"keyCode\" : 17"'
said_held() {
  tail -n +"$((errors_before + 1))" "$scratch/app.err" | grep -c "The keyboard shortcut Ctrl+Alt+T is already taken by another program"
}
check "this run's standard error says once that another program holds Ctrl+Alt+T" test "$(said_held)" -eq 1
kill "$held_pid" 2>/dev/null || true
