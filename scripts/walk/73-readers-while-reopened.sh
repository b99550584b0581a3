# shellcheck shell=bash
# A part of the walk-through, sourced by scripts/check-ui in its name's order.
# --- Screen readers read on while the editor window closes and comes back: two of them walk the
# whole tree over and over (asking the application each time) while the window closes and
# reopens from the tray's menu 25 times, and the application runs on through all of it. Leaves
# the main window open. ------------------------------------------------------------------------
click "Open Editor…"
check "the editor window is open for the readers" eventually editor_shown
readers=()
for reader in 1 2; do
  /usr/bin/python3 "$here/scripts/ui_walk.py" read >"$scratch/reader-$reader.log" 2>&1 &
  readers+=($!)
done
sleep 2  # the readers are deep in the tree
closes_and_comes_back() {
  local round
  for round in $(seq 25); do
    if ! { walk close Brindlet && eventually editor_closed && click "Open Editor…" && eventually editor_shown; }; then
      echo "round $round: the window didn't close and come back"
      return 1
    fi
  done
}
check "the editor window closes and comes back 25 times while two readers walk the tree" closes_and_comes_back
kill "${readers[@]}" 2>/dev/null || true
wait "${readers[@]}" 2>/dev/null || true
check "the application runs on after the readers have read through it" kill -0 "$app_pid"
