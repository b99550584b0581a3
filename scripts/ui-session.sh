# shellcheck shell=bash
# What the checks that drive the running application share: a private X server, a private
# session bus and folders of their own, the checks' helpers, and the application started as a
# person starts it, with its tray item. Sourced by a check that has set `build` and `here`.
# shellcheck disable=SC2154

# Re-runs the sourcing script on a private X server, under the given runner of a private session
# bus (its command and options), with HOME and the XDG folders in a temporary folder, and exits
# with its status. In that run it only sets `scratch`, the temporary folder.
# shellcheck source=scripts/stop-processes.sh
source "$here/scripts/stop-processes.sh"

ui_session_begin() {
  if [ -n "${BRINDLET_CHECK_SCRATCH:-}" ]; then
    scratch="$BRINDLET_CHECK_SCRATCH"
    trap 'stop_processes $(jobs -p)' EXIT
    return 0
  fi
  scratch="$(mktemp -d)"
  trap 'stop_processes $(jobs -p); rm -rf "$scratch"' EXIT
  # Set before the bus starts: the services it starts (the accessibility bus) inherit them.
  export HOME="$scratch/home" XDG_DATA_HOME="$scratch/data" XDG_CONFIG_HOME="$scratch/config"
  export XDG_CACHE_HOME="$scratch/cache" XDG_RUNTIME_DIR="$scratch/run" TZ=UTC LANG=C.UTF-8
  mkdir -p "$HOME" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  unset WAYLAND_DISPLAY
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$scratch/display" >/dev/null 2>&1 &
  for _ in $(seq 50); do [ -s "$scratch/display" ] && break; sleep 0.1; done
  export DISPLAY=":$(head -1 "$scratch/display")"
  local status=0
  BRINDLET_CHECK_SCRATCH="$scratch" "$@" "$0" "$build" >"$scratch/out" 2>"$scratch/errors" || status=$?
  grep -v "^SpiRegistry daemon" "$scratch/out" || true
  if [ "$status" -ne 0 ]; then
    grep -v -e "Failed to set fd limit" -e "Activating service name" -e "Successfully activated service" \
      "$scratch/errors" >&2 || true
  fi
  exit "$status"
}

failures=0

check() {  # description, then a command that must succeed
  local what=$1
  shift
  if "$@"; then
    echo "ok: $what"
  else
    echo "FAILED: $what"
    failures=$((failures + 1))
    # An application that has ended leaves every later check waiting in vain: stop with why.
    if [ -n "${app_pid:-}" ] && ! kill -0 "$app_pid" 2>/dev/null; then
      echo "the application has ended; the last of what it wrote:"
      grep -v "QAccessibleTable::child" "$scratch/app.err" | tail -n 20 | sed 's/^/  /'
      exit 1
    fi
  fi
}

eventually() {  # waits up to 10 s for the command to succeed
  for _ in $(seq 100); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

walk() { /usr/bin/python3 "$here/scripts/ui_walk.py" "$@"; }

# The stand-in tray watcher: the application's tray item registers with it.
# shellcheck source=scripts/status-notifier-watcher.sh
source "$here/scripts/status-notifier-watcher.sh"
has_item() { test -n "$(registered_item)"; }

# Starts the application as a person would, with the accessibility bus on; `app_pid` is its id.
start_app() {
  QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$build/app/brindlet" \
    >>"$scratch/app.out" 2>>"$scratch/app.err" &
  app_pid=$!
}

# The registered tray item and its menu, for `click`.
find_tray_menu() {
  item=$(registered_item)
  menu_path=$(gdbus call --session -d "$item" -o /StatusNotifierItem -m org.freedesktop.DBus.Properties.Get \
    org.kde.StatusNotifierItem Menu | grep -o "/[A-Za-z0-9_/]*")
}
layout() { gdbus call --session -d "$item" -o "$menu_path" -m com.canonical.dbusmenu.GetLayout 0 -- -1 '@as []'; }
item_id() {
  layout | grep -oE "\(([0-9]+), \{[^{}]*'label': <['\"]$1['\"]>" | head -1 | grep -oE "^\([0-9]+" | tr -d '('
}
click() {  # chooses the tray menu's item of that label
  gdbus call --session -d "$item" -o "$menu_path" -m com.canonical.dbusmenu.Event "$(item_id "$1")" clicked '<0>' 0 \
    >/dev/null
}
