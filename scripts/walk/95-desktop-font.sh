# shellcheck shell=bash
# A part of the walk-through, sourced by scripts/check-ui in its name's order.
# --- On XFCE the text takes the font its settings daemon announces (xfsettingsd, over xfconf),
# as it starts and as the font changes: set to 8, 10 and 14 points as a person sets it
# (xfconf-query, as XFCE's Appearance settings do), the sidebar's and a card's words grow with
# it, the sidebar grows with them so that a long name is cut no more than at 10 points, and no
# words run into their row's or card's edges. Measured on screen: the words' pixels.
# Starts the application again as XFCE's, and leaves it started as before, its editor closed.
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
# The row's words, then the card's, once the desktop's font is $1 and they are drawn in it.
words_at() {
  local before now
  before=$(row_words)
  desktop_font "$1"
  for _ in $(seq 50); do
    now=$(row_words)
    [ -n "$now" ] && [ "$now" != "$before" ] && break
    sleep 0.2
  done
  sleep 1
  echo "$(row_words) $(card_words)"
}
# Whether the first number is at least the second times the ratio.
at_least() { awk -v a="$1" -v b="$2" -v r="$3" 'BEGIN { exit !(a >= b * r) }'; }
# Whether the row's words are one line clear of its edges, and the card's its title and summary
# apart.
apart() { [ $# -eq 10 ] && [ "$3" -gt 0 ] && [ "$4" -gt 0 ] && [ "$5" -eq 1 ] && [ "${10}" -eq 2 ]; }

read -r -a at8 <<<"$(row_words) $(card_words)"
read -r -a at10 <<<"$(words_at "Sans 10")"
read -r -a at14 <<<"$(words_at "Sans 14")"
echo "the words' height width above below lines, the row's then the card's: at 8 pt ${at8[*]}, at 10 ${at10[*]}, at 14 ${at14[*]}"
check "at 14 points the sidebar's words are at least 1.4 times as tall as at 8" at_least "${at14[0]:-0}" "${at8[0]:-1}" 1.4
check "at 14 points a card's words are at least 1.4 times as tall as at 8" at_least "${at14[5]:-0}" "${at8[5]:-1}" 1.4
check "at 14 points the long name is cut no more than at 10 (its words as much wider as they are taller)" \
  at_least "${at14[1]:-0}" "${at10[1]:-1}" 1.3
check "at 8 points the row's words stand clear of its edges, the card's title and summary apart" apart "${at8[@]}"
check "at 10 points the row's words stand clear of its edges, the card's title and summary apart" apart "${at10[@]}"
check "at 14 points the row's words stand clear of its edges, the card's title and summary apart" apart "${at14[@]}"

click "Quit Brindlet"
wait "$app_pid" || true
kill "$xfsettingsd_pid"
wait "$xfsettingsd_pid" || true
forget_items
start_app
check "the application starts again after XFCE's part" eventually has_item
find_tray_menu
