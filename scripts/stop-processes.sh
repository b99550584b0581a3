# shellcheck shell=bash
# Ends the given processes before a check removes the folders they write in: each is asked to
# end (TERM), given up to five seconds to save and quit, then killed. Without the wait, an
# application still saving its files at exit makes `rm -rf` of its home fail.

running() {  # true while the process exists and hasn't ended (a zombie has)
  local state
  state=$(sed -E 's/.*\) (.).*/\1/' "/proc/$1/stat" 2>/dev/null) || return 1
  [ -n "$state" ] && [ "$state" != Z ]
}

stop_processes() {
  local pid
  for pid in "$@"; do kill "$pid" 2>/dev/null || true; done
  for pid in "$@"; do
    for _ in $(seq 50); do
      running "$pid" || break
      sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
}
