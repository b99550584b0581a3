# Sourced by the tray's check and benchmark: a stand-in StatusNotifierWatcher on the session bus,
# with a host registered, as a panel would run it. Defines:
#   start_watcher LOG   starts it (its pid in $watcher_pid) and waits until it answers
#   registered_item     the bus name of the last item registered with it (empty when none): a
#                       well-known name or, as Qt registers, the connection's unique name
#   forget_items        forgets the items registered so far
watcher=org.kde.StatusNotifierWatcher

start_watcher() {
  # The Debian package's module, whatever python3 the PATH finds first.
  /usr/bin/python3 -m dbusmock --session "$watcher" /StatusNotifierWatcher "$watcher" >"$1" 2>&1 &
  watcher_pid=$!
  local _
  for _ in $(seq 100); do
    gdbus call --session -d "$watcher" -o /StatusNotifierWatcher \
      -m org.freedesktop.DBus.Properties.GetAll "$watcher" >/dev/null 2>&1 && break
    sleep 0.1
  done
  _mock AddProperty "$watcher" IsStatusNotifierHostRegistered '<true>'
  _mock AddProperty "$watcher" ProtocolVersion '<0>'
  _mock AddProperty "$watcher" RegisteredStatusNotifierItems '<@as []>'
  _mock AddMethod "$watcher" RegisterStatusNotifierItem s '' ''
  _mock AddMethod "$watcher" RegisterStatusNotifierHost s '' ''
}

_mock() {
  gdbus call --session -d "$watcher" -o /StatusNotifierWatcher -m "org.freedesktop.DBus.Mock.$1" "${@:2}" >/dev/null
}

registered_item() {
  gdbus call --session -d "$watcher" -o /StatusNotifierWatcher \
    -m org.freedesktop.DBus.Mock.GetMethodCalls RegisterStatusNotifierItem |
    grep -o "<'[^']*'>" | tail -1 | tr -d "<'>"
}

forget_items() { _mock ClearCalls; }
