# shellcheck shell=bash
# A part of the walk-through, sourced by scripts/check-ui in its name's order.
# --- On XFCE the text takes the font its settings daemon announces (xfsettingsd, over xfconf),
# as it starts and as the font changes: set to 8, 10 and 14 points as a person sets it
# (xfconf-query, as XFCE's Appearance settings do), the sidebar's and a card's words grow with
# it, the sidebar grows with them so that a long name is cut no more than at 10 points, and no
# words run into their row's or card's edges. And the first-run guide's shortcut page, with
# Ctrl+Alt+F recorded while XFCE's settings daemon holds it (its file manager's), opened at
# 14 points, then at 10 and 14 as the font changes while it shows: the sentence that says so
# and "Record Another" grow with the font and lie inside their card and the window; it
# is left with Back, Back, Skip the Guide. Measured on screen: the words' pixels in the window's
# own picture, the controls' places over AT-SPI. Starts the application again as XFCE's, and
# leaves it started as before, its editor closed.
click "Quit Brindlet"
wait "$app_pid" || true

long_name="Tell Me When the Photos Folder Grows Again"
cat >"$macros/F0A70000-0000-4000-8000-000000000001.json" <<JSON
{
  "actions" : [ { "id" : "F0A70000-0000-4000-8000-000000000002", "name" : "notify1", "type" : "notification",
                  "params" : { "title" : "Grown" } } ],
  "conditions" : [],
  "id" : "F0A70000-0000-4000-8000-000000000001",
  "isEnabled" : true,
  "name" : "$long_name",
  "triggers" : []
}
JSON
desktop_font() { xfconf-query -c xsettings -p /Gtk/FontName -n -t string -s "$1"; }
desktop_font "Sans 8"
xfsettingsd --disable-wm-check >"$scratch/xfsettingsd.log" 2>&1 &
xfsettingsd_pid=$!
forget_items
XDG_CURRENT_DESKTOP=XFCE start_app
check "on XFCE the tray's item registers" eventually has_item
find_tray_menu
click "Open Editor…"
check "on XFCE the editor window shows" walk window Brindlet
check "the long name's row shows" walk select "$long_name"
# Tall enough that its step's card shows whole at 14 points (the words are judged on screen).
xdotool windowsize "$(xdotool search --onlyvisible --name '^Brindlet$' | head -1)" 1120 1000

# The words of the long name's row (past its picture, 34 pixels) and of its step's card header
# (past its handle and badge, 54): "height width above below lines", above and below being the
# free rows between them and their box's edges, lines the runs of rows they make (a part of a
# letter that a faint row parts from it, as a small font's descender tail, is no line).
row_words() { walk ink "$long_name" 34; }
card_words() { walk ink "Show Notification" 54; }
sidebar_words() { echo "$(row_words) $(card_words)"; }
# What the command $2… prints once the desktop's font is $1 and the words it measures are drawn in
# it (nothing more is waited for once it fails).
drawn_at() {
  local font=$1 before now
  shift
  before=$("$@")
  desktop_font "$font"
  for _ in $(seq 50); do
    now=$("$@") || break
    [ -n "$now" ] && [ "$now" != "$before" ] && break
    sleep 0.2
  done
  sleep 1
  "$@"
}
# Whether the first number is at least the second times the ratio.
at_least() { awk -v a="$1" -v b="$2" -v r="$3" 'BEGIN { exit !(a >= b * r) }'; }
# Whether the row's words are one line clear of its edges, and the card's its title and summary
# apart.
apart() { [ $# -eq 10 ] && [ "$3" -gt 0 ] && [ "$4" -gt 0 ] && [ "$5" -eq 1 ] && [ "${10}" -eq 2 ]; }

read -r -a at8 <<<"$(sidebar_words)"
read -r -a at10 <<<"$(drawn_at "Sans 10" sidebar_words)"
read -r -a at14 <<<"$(drawn_at "Sans 14" sidebar_words)"
echo "the words' height width above below lines, the row's then the card's: at 8 pt ${at8[*]}, at 10 ${at10[*]}, at 14 ${at14[*]}"
check "at 14 points the sidebar's words are at least 1.4 times as tall as at 8" at_least "${at14[0]:-0}" "${at8[0]:-1}" 1.4
check "at 14 points a card's words are at least 1.4 times as tall as at 8" at_least "${at14[5]:-0}" "${at8[5]:-1}" 1.4
check "at 14 points the long name is cut no more than at 10 (its words as much wider as they are taller)" \
  at_least "${at14[1]:-0}" "${at10[1]:-1}" 1.3
check "at 8 points the row's words stand clear of its edges, the card's title and summary apart" apart "${at8[@]}"
check "at 10 points the row's words stand clear of its edges, the card's title and summary apart" apart "${at10[@]}"
check "at 14 points the row's words stand clear of its edges, the card's title and summary apart" apart "${at14[@]}"

# The guide's shortcut page with Ctrl+Alt+F held by XFCE's settings daemon, opened at 14 points,
# then drawn again as the font changes to 10 and back to 14: the sentence that says so, then
# "Record Another", each "height width above below lines inside", inside being 1 when its box
# lies inside every box around it (the shortcut's card, the page, the window).
check "at 14 points, the guide's shortcut page with Ctrl+Alt+F held" held_again ctrl+alt+f
guide_words() {
  local sentence button
  sentence=$(walk words "Welcome Guide" "$held_sentence") && button=$(walk words "Welcome Guide" "Record Another") &&
    echo "$sentence $button"
}
read -r -a guide14 <<<"$(guide_words)"
read -r -a guide10 <<<"$(drawn_at "Sans 10" guide_words)"
read -r -a guide14again <<<"$(drawn_at "Sans 14" guide_words)"
echo "the held sentence's words, then Record Another's: at 14 pt ${guide14[*]}, at 10 ${guide10[*]}, at 14 again ${guide14again[*]}"
# Whether each lies inside every box around it, the sentence's words clear of its box's top (a
# text squeezed in the middle of its box loses both ends) and Record Another's of its frame.
inside() { [ $# -eq 12 ] && [ "$3" -gt 0 ] && [ "$6" -eq 1 ] && [ "$9" -gt 0 ] && [ "${10}" -gt 0 ] && [ "${12}" -eq 1 ]; }
check "at 14 points the held sentence and Record Another lie inside their card and the window" inside "${guide14[@]}"
check "at 10 points the held sentence and Record Another lie inside their card and the window" inside "${guide10[@]}"
check "grown back to 14 points, the held sentence and Record Another lie inside their card and the window" \
  inside "${guide14again[@]}"
check "opened at 14 points, the held sentence is at least 1.25 times as tall as at 10" \
  at_least "${guide14[0]:-0}" "${guide10[0]:-1}" 1.25
check "opened at 14 points, Record Another's words are at least 1.25 times as tall as at 10" \
  at_least "${guide14[6]:-0}" "${guide10[6]:-1}" 1.25
check "grown back to 14 points, the held sentence is again at least 1.25 times as tall as at 10" \
  at_least "${guide14again[0]:-0}" "${guide10[0]:-1}" 1.25
check "grown back to 14 points, Record Another's words are again at least 1.25 times as tall as at 10" \
  at_least "${guide14again[6]:-0}" "${guide10[6]:-1}" 1.25
check "Back, Back, Skip the Guide" left_by_skipping
check "Skip the Guide closes the guide" eventually guide_gone

click "Quit Brindlet"
wait "$app_pid" || true
kill "$xfsettingsd_pid"
wait "$xfsettingsd_pid" || true
forget_items
start_app
check "the application starts again after XFCE's part" eventually has_item
find_tray_menu
