# Shared by the scripts in this folder: paths, packages, the X server and the
# Wine prefixes. Sourced, not run.

TABDOCK_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
TABDOCK_BUILD=${TABDOCK_BUILD:-$TABDOCK_ROOT/build}
WINE64=/usr/lib/wine/wine64
WINE32=/usr/lib/wine/wine
WINESERVER=/usr/lib/wine/wineserver

# Which Wine runs the programs: Debian's own, or, with TABDOCK_WINE_ROOT set,
# the Wine installed in that root file system (scripts/test-wine10 sets it
# up, mounts the X server's sockets and the build folder into it, and sets
# TABDOCK_WINE_PREFIXES so that its prefixes stay apart from ours). Every
# Wine command goes through WINE_ENTER, which is empty for Debian's Wine.
WINE_PREFIXES=${TABDOCK_WINE_PREFIXES:-$TABDOCK_BUILD/wine}
WINE_ENTER=()
if [ -n "${TABDOCK_WINE_ROOT:-}" ]; then
  WINE_ENTER=("$TABDOCK_ROOT/scripts/wine-root")
  WINE32=""
fi

# Everything the build, the tests and the run need from Debian. The end-to-end
# tests recognise the pointer's shape by the X cursor theme, which
# adwaita-icon-theme provides; the 32-bit guest of scripts/test-i686 is built
# with mmdebstrap and mkfs.ext4 and runs in QEMU; wixl builds the installer,
# and msitools reads it back for its checks.
TABDOCK_PACKAGES=(
  cmake ninja-build python3 git
  g++-mingw-w64-i686-win32 g++-mingw-w64-x86-64-win32 googletest
  wine64 fonts-wine libxrender1 libxrandr2 libxcursor1 libxi6 libxinerama1 libxcomposite1 libxfixes3
  xvfb xdotool x11-utils imagemagick fonts-wqy-microhei
  adwaita-icon-theme qemu-system-x86 mmdebstrap e2fsprogs wixl msitools
)

log() { printf '[tabdock] %s\n' "$*" >&2; }

# Installs the packages that are missing; does nothing when all are there.
ensure_packages() {
  local missing=() p
  for p in "${TABDOCK_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  log "installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq </dev/null
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null >/dev/null
}

# --- the X server -----------------------------------------------------------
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

# --- Wine prefixes ------------------------------------------------------------
# One prefix per screen density, all inside the build tree: dpi96 for normal
# runs, dpi144 and dpi192 for the scaling tests. A variant (a second
# argument) is a prefix of its own at that density, with a Wine server of its
# own: dpi96-plain serves scripts/run and the benchmark's timed run, and
# dpi96-plain-trace the benchmark's request trace.
prefix_dir() { printf '%s/dpi%s%s\n' "$WINE_PREFIXES" "$1" "${2:+-$2}"; }

# The prefixes of the tests check the heap: Wine's heap then fills every
# freed block with 0xfeeefeee and checks each block's tail, so that code that
# reads through a dangling pointer reads garbage and fails at once instead of
# finding the old contents. The plain ones do not: the checks would distort
# the benchmark's times and memory figures.
prefix_checks_heap() { case "$1" in plain*) return 1 ;; *) return 0 ;; esac; }

# The Wine desktop is as large as the main window needs at that density.
desktop_size() {
  case "$1" in
    96) echo 1280x800 ;;
    144) echo 1920x1200 ;;
    *) echo 2560x1600 ;;
  esac
}

# The registry settings of a prefix at a density ($1), for a variant ($2).
# GlobalFlag is what Windows' gflags sets: 0x70 enables the heap's tail and
# free checks and the checking of its parameters; "-" deletes the value, which
# a variant copied from the base prefix has.
prefix_settings() {
  local dpi=$1 heap_flag='"GlobalFlag"=-'
  prefix_checks_heap "${2:-}" && heap_flag='"GlobalFlag"=dword:00000070'
  printf '%s\n' \
    'REGEDIT4' '' \
    '[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink]' \
    '"Tahoma"="wqy-microhei.ttc,WenQuanYi Micro Hei"' \
    '"MS Sans Serif"="wqy-microhei.ttc,WenQuanYi Micro Hei"' '' \
    '[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\AeDebug]' \
    '"Auto"="1"' '"Debugger"=""' '' \
    '[HKEY_CURRENT_USER\Software\Wine\WineDbg]' \
    '"ShowCrashDialog"=dword:00000000' '' \
    '[HKEY_LOCAL_MACHINE\System\CurrentControlSet\Control\Session Manager]' \
    "$heap_flag" '' \
    '[HKEY_CURRENT_USER\Software\Wine\Explorer]' \
    '"Desktop"="Default"' '' \
    '[HKEY_CURRENT_USER\Software\Wine\Explorer\Desktops]' \
    "\"Default\"=\"$(desktop_size "$dpi")\"" '' \
    '[HKEY_CURRENT_USER\Control Panel\Desktop]' \
    "\"LogPixels\"=dword:$(printf '%08x' "$dpi")"
}

# Wine starts winemenubuilder whenever a program saves a shortcut (an
# installer's Start menu entry): it would copy the entry into this machine's
# own menus and icons, outside the prefix. It stays off.
wine_env() {
  export WINEPREFIX=$1
  export WINEDEBUG=${WINEDEBUG:--all}
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
}

# The Wine loader for a program ($1): the 32-bit one, where it is installed,
# for a 32-bit executable; the 64-bit one for everything else. Started with a
# 32-bit program, the 64-bit loader hands it to a second process, and for a
# moment another process goes by the program's name.
wine_loader_for() {
  local offset machine
  if [ -x "$WINE32" ] && [ -f "$1" ] && [ "$(head -c 2 "$1")" = MZ ]; then
    offset=$(od -An -tu4 -j60 -N4 "$1" | tr -d ' ')
    machine=$(od -An -tx2 -j$((offset + 4)) -N2 "$1" | tr -d ' ')
    if [ "$machine" = 014c ]; then
      printf '%s\n' "$WINE32"
      return
    fi
  fi
  printf '%s\n' "$WINE64"
}

# Wine maps the Unix root to drive Z:.
winepath_of() { printf 'Z:%s\n' "${1//\//\\}"; }

# The prefixes carry a stamp of the code that makes them: when it changes,
# every prefix takes the new settings on its next use.
prefix_stamp() {
  declare -f desktop_size prefix_checks_heap prefix_settings ensure_prefix | sha256sum | cut -c1-16
}

# Makes sure the prefix for a density (and variant) exists and carries our
# settings; prints its path.
ensure_prefix() {
  local dpi=${1:-96} variant=${2:-} dir stamp
  dir=$(prefix_dir "$dpi" "$variant")
  stamp=$(prefix_stamp)
  if [ "$(cat "$dir/.stamp" 2>/dev/null)" = "$stamp" ]; then printf '%s\n' "$dir"; return; fi
  mkdir -p "$WINE_PREFIXES"
  if [ "$dpi" != 96 ] || [ -n "$variant" ]; then ensure_prefix 96 >/dev/null || return 1; fi
  (
    flock 9
    [ "$(cat "$dir/.stamp" 2>/dev/null)" = "$stamp" ] && exit 0
    DISPLAY=$(ensure_display) || exit 1
    export DISPLAY
    base=$(prefix_dir 96)
    if { [ "$dpi" != 96 ] || [ -n "$variant" ]; } && [ ! -f "$dir/system.reg" ]; then
      # The prefix files are large and never written to: share them with the
      # base prefix, and give this one registry files of its own.
      log "creating Wine prefix $dir from $base"
      rm -rf "$dir"
      cp -al "$base" "$dir"
      rm -f "$dir"/*.reg "$dir/.stamp"
      cp "$base"/*.reg "$dir"/
    elif [ ! -f "$dir/system.reg" ]; then
      log "creating Wine prefix $dir (about half a minute, once)"
      wine_env "$dir"
      "${WINE_ENTER[@]}" "$WINE64" wineboot -i >/dev/null 2>&1 || true
      "${WINE_ENTER[@]}" "$WINESERVER" -w
    fi
    wine_env "$dir"
    # Debian's Wine looks for its own fonts beside its data folder, where they
    # are not. Marlett draws the title-bar buttons: link it into the prefix's
    # Fonts folder, which is always searched. Wine's Tahoma and MS Sans Serif
    # stay out: without them, those names fall back to fonts that the
    # FontLink settings below complete with Chinese glyphs.
    mkdir -p "$dir/drive_c/windows/Fonts"
    find "$dir/drive_c/windows/Fonts" -maxdepth 1 -type l -delete
    ln -sf /usr/share/wine/fonts/marlett.ttf "$dir/drive_c/windows/Fonts/marlett.ttf"
    prefix_settings "$dpi" "$variant" >"$dir/tabdock.reg"
    "${WINE_ENTER[@]}" "$WINE64" regedit /S "$(winepath_of "$dir/tabdock.reg")" >/dev/null 2>&1
    "${WINE_ENTER[@]}" "$WINESERVER" -w
    echo "$stamp" >"$dir/.stamp"
  ) 9>"$WINE_PREFIXES/lock.$dpi$variant" || return 1
  printf '%s\n' "$dir"
}

# Makes the prefix of a variant ($2) at a density ($1) anew, as ensure_prefix
# makes it from the base, and prints its path: for a test that installs
# programs, which starts from a prefix where nothing is installed.
remake_prefix() {
  local dir
  dir=$(prefix_dir "$1" "$2")
  if [ -d "$dir" ]; then
    WINEPREFIX=$dir "${WINE_ENTER[@]}" "$WINESERVER" -k 2>/dev/null || true
    rm -rf "$dir"
  fi
  ensure_prefix "$1" "$2"
}

# Ends the Wine servers of every prefix, and with them their processes.
stop_wine() {
  local d
  for d in "$WINE_PREFIXES"/dpi*; do
    [ -d "$d" ] || continue
    WINEPREFIX=$d "${WINE_ENTER[@]}" "$WINESERVER" -k 2>/dev/null || true
  done
}
