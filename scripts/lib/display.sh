# The X server the programs show on, and the pid files that keep track of
# it. Sourced by common.sh.

# When no display is set, one Xvfb serves the whole build tree. Its display
# number and pid are kept in build/x so that every Wine process of a run (and
# the Wine desktop process, which outlives them) talks to the same server.
XDIR="$TABDOCK_BUILD/x"

# A pid file holds a process id and the time the process started, in clock
# ticks after boot (/proc/PID/stat, field 22). A process id is reused once its
# process has ended; with the start time, a stale file never names another
# process.
process_start() {
  local stat fields
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
  # The name in parentheses may hold spaces: count the fields after it, the
  # first of which is field 3.
  read -r -a fields <<<"${stat##*) }"
  printf '%s\n' "${fields[19]}"
}

write_pid_file() {
  local start
  start=$(process_start "$2") || return 1
  printf '%s %s\n' "$2" "$start" >"$1"
}

# Prints the process id of a pid file whose process is still the one it names.
pid_file_process() {
  local pid start
  read -r pid start 2>/dev/null <"$1" || return 1
  [ -n "$pid" ] && [ -n "$start" ] && [ "$(process_start "$pid")" = "$start" ] || return 1
  printf '%s\n' "$pid"
}

x_alive() {
  pid_file_process "$XDIR/pid" >/dev/null
}

# Prints a usable display, starting the shared Xvfb when none is set.
ensure_display() {
  if [ -n "${DISPLAY:-}" ]; then printf '%s\n' "$DISPLAY"; return; fi
  mkdir -p "$XDIR"
  (
    flock 9
    if ! x_alive || [ ! -s "$XDIR/display" ]; then
      rm -f "$XDIR/display" "$XDIR/pid" "$XDIR/display.tmp"
      setsid Xvfb -displayfd 8 -screen 0 2560x1600x24 -nolisten tcp -noreset \
        8>"$XDIR/display.tmp" 9>&- </dev/null >"$XDIR/xvfb.log" 2>&1 &
      write_pid_file "$XDIR/pid" $! || { log "Xvfb did not start: $(cat "$XDIR/xvfb.log")"; exit 1; }
      for _ in $(seq 100); do
        [ -s "$XDIR/display.tmp" ] && break
        sleep 0.1
      done
      [ -s "$XDIR/display.tmp" ] || { log "Xvfb did not start: $(cat "$XDIR/xvfb.log")"; exit 1; }
      echo ":$(tr -d '\n' <"$XDIR/display.tmp")" >"$XDIR/display"
    fi
  ) 9>"$XDIR/lock" || return 1
  cat "$XDIR/display"
}

stop_display() {
  local pid
  if pid=$(pid_file_process "$XDIR/pid"); then kill "$pid" 2>/dev/null || true; fi
  rm -f "$XDIR/pid" "$XDIR/display" "$XDIR/display.tmp"
}


# For a script that runs Wine programs and must leave nothing behind: sets
# DISPLAY to the caller's display or the shared Xvfb, noting whether this
# script started that Xvfb. Call release_display on the way out, from the
# script's EXIT trap.
take_display() {
  DISPLAY_STARTED_HERE=0
  if [ -z "${DISPLAY:-}" ]; then
    x_alive || DISPLAY_STARTED_HERE=1
    DISPLAY=$(ensure_display) || return 1
    export DISPLAY
  fi
}

# Ends the Wine servers of the prefixes, and with them every Wine process,
# and the Xvfb if take_display started it: one that was running already
# serves someone else too.
release_display() {
  stop_wine
  if [ "${DISPLAY_STARTED_HERE:-0}" = 1 ]; then stop_display; fi
}
