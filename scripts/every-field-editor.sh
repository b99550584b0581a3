# shellcheck shell=bash
# What the editor's benchmarks on the running application share, sourced after ui-session.sh on
# the private display: a macro with a card of each kind of field (text with values in it,
# choices, times, weekdays, a shortcut, numbers, switches, apps, files, places, devices, macros,
# accounts, variable names, scripts), the application started as a person starts it (the
# first-run guide gone through before) with that macro selected in the editor and each of its
# cards opened, the Show Notification step's title field focused, a bare Qt window with a
# focused QTextEdit (bench/brindlet-bare-text-field) beside it, and the processes' CPU time.
# shellcheck disable=SC2154,SC2034

# Writes the macro and opens it in the editor with each card open.
open_every_field_editor() {
  local macros="$XDG_DATA_HOME/Brindlet/Macros"
  mkdir -p "$macros" "$XDG_CONFIG_HOME/Brindlet"
  echo '{ "hasOnboarded" : true }' >"$XDG_CONFIG_HOME/Brindlet/defaults.json"
  item() {  # type, name, params (JSON): one trigger, condition or step
    printf '{ "id" : "%s", "type" : "%s", "name" : "%s", "params" : %s, "children" : [], "elseChildren" : [] }' \
      "$(tr "[:lower:]" "[:upper:]" </proc/sys/kernel/random/uuid)" "$1" "$2" "$3"
  }
  cat >"$macros/every-field.json" <<JSON
{
  "id" : "0E1D0E1D-0000-4000-8000-00000000F1E1",
  "name" : "Every Field",
  "isEnabled" : false,
  "triggers" : [
    $(item hotkey hotkey '{ "hotkey" : { "keyCode" : 38, "modifiers" : 1572864, "display" : "⌥⌘J" } }'),
    $(item time time '{ "time" : "08:30", "weekdays" : [2, 3, 4, 5, 6] }'),
    $(item wifi wifi '{ "ssid" : "Home" }'),
    $(item location location '{ "place" : "52.37000, 4.89000" }'),
    $(item payment payment '{}'),
    $(item macro macro '{}')
  ],
  "conditions" : [
    $(item battery battery '{ "comparison" : "below", "level" : 20 }')
  ],
  "actions" : [
    $(item notification notify1 '{ "title" : "Hello {{trigger.key}}", "body" : "Two lines\nof {{trigger.key}}" }'),
    $(item playSound sound1 '{ "sound" : "Glass" }'),
    $(item openApp open1 '{ "app" : "org.gnome.TextEditor" }'),
    $(item openFile file1 '{ "path" : "~/notes.txt" }'),
    $(item shell shell1 '{ "script" : "echo hi" }'),
    $(item wait wait1 '{ "seconds" : 2 }'),
    $(item setVariable variable1 '{ "name" : "count", "value" : "{{trigger.key}}" }')
  ]
}
JSON
  start_watcher "$scratch/watcher.log"
  start_app
  check "the tray's item registers" eventually has_item
  find_tray_menu
  click "Open Editor…"
  check "the editor opens" walk window Brindlet
  check "the macro is selected" walk select "Every Field"
  local opened=0 card
  for card in "Keyboard Shortcut" "Time of Day" "Wi-Fi" "Arrive or Leave" "Payment Activity" "Another Macro Finishes" \
    "Battery Level" "Show Notification" "Play Sound" "Open App" "Open File or Folder" "Run Shell Script" "Wait" \
    "Set Variable"; do
    if walk press Brindlet "$card"; then opened=$((opened + 1)); else echo "no card named $card"; fi
  done
  echo "cards opened: $opened of 14"
  editor_window=$(xdotool search --onlyvisible --name '^Brindlet$' | head -1)
}

# Gives the Show Notification step's title field the keyboard focus, scrolled into view as Tab
# brings it there.
focus_title_field() {
  check "the title field takes the focus" walk focus Title
  xdotool key --window "$editor_window" shift+Tab Tab
  check "the title field has the focus" walk focused Title
}

# Starts the bare window as the application is started, with the accessibility bus on;
# `bare_pid` and `bare_window` are its process and window.
start_bare_text_field() {
  QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$build/bench/brindlet-bare-text-field" >/dev/null 2>&1 &
  bare_pid=$!
  bare_window=$(xdotool search --sync --onlyvisible --name '^Bare text field$' | head -1)
}

# The process's CPU time (user and system) in clock ticks.
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)
# The CPU ticks of the process over the given seconds.
ticks_over() {
  local before
  before=$(ticks "$1")
  sleep "$2"
  echo $(($(ticks "$1") - before))
}
