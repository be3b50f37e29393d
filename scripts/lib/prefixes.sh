# The Wine prefixes the programs run in: which Wine, where the prefixes
# are, what each holds, and how a program is started in one. Sourced by
# common.sh. What a prefix holds is said once, in prefix_contents: a prefix
# made from other contents is made again on its next use, and the 32-bit
# guest's image, which keeps its prefixes, is keyed on this file.

WINE64=/usr/lib/wine/wine64
WINE32=/usr/lib/wine/wine
WINESERVER=/usr/lib/wine/wineserver
WINE_PREFIXES=$TABDOCK_BUILD/wine
WINE_ENTER=()

# Runs every Wine command below with the Wine installed in another root file
# system ($1), in prefixes of its own under $2 (scripts/wine10/inside, which
# mounts the X server's sockets and the build folder into that root). The
# choice is exported, so that the programs a test starts from there (through
# scripts/wine-run) make it too.
use_wine_root() {
  export TABDOCK_WINE_ROOT=$1 TABDOCK_WINE_PREFIXES=$2
  WINE_ENTER=("$TABDOCK_ROOT/scripts/wine10/enter")
  WINE32=""
  WINE_PREFIXES=$2
}
if [ -n "${TABDOCK_WINE_ROOT:-}" ]; then use_wine_root "$TABDOCK_WINE_ROOT" "${TABDOCK_WINE_PREFIXES:?}"; fi

# The densities every run prepares a prefix for (and the guest's image keeps).
TABDOCK_DENSITIES=(96 144 192)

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

# What tools/heapprobe prints, on one line, in a prefix that checks the
# heap: a block freed by HeapFree and one freed by free both read
# 0xfeeefeee.
HEAP_PROBE_CHECKED="HeapFree feeefeee free feeefeee"

# Runs heapprobe.exe ($1) in the prefix of a density ($2) and variant ($3),
# and prints what it read on one line.
heap_probe() {
  TABDOCK_DPI=$2 TABDOCK_PREFIX_VARIANT=${3:-} "$TABDOCK_ROOT/scripts/wine-run" "$1" |
    tr -s '\r\n' '  ' | sed 's/ *$//'
}

# The Wine desktop is as large as the main window needs at that density.
desktop_size() {
  case "$1" in
    96) echo 1280x800 ;;
    144) echo 1920x1200 ;;
    *) echo 2560x1600 ;;
  esac
}

# The fonts linked into every prefix: Debian's Wine looks for its own fonts
# beside its data folder, where they are not, and Marlett draws the
# title-bar buttons.
PREFIX_FONTS=(/usr/share/wine/fonts/marlett.ttf)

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

# Everything a prefix at a density ($1), for a variant ($2), is made of: the
# Wine that made it, the fonts linked into it, and its registry settings.
# Its hash is the prefix's stamp.
prefix_contents() {
  "${WINE_ENTER[@]}" "$WINE64" --version
  printf 'font %s\n' "${PREFIX_FONTS[@]}"
  prefix_settings "$1" "${2:-}"
}

prefix_stamp() { prefix_contents "$@" | sha256sum | cut -c1-16; }

# Makes sure the prefix for a density (and variant) exists and carries our
# settings; prints its path.
ensure_prefix() {
  local dpi=${1:-96} variant=${2:-} dir stamp
  dir=$(prefix_dir "$dpi" "$variant")
  stamp=$(prefix_stamp "$dpi" "$variant")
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
    # PREFIX_FONTS go into the prefix's Fonts folder, which is always
    # searched. Wine's Tahoma and MS Sans Serif
    # stay out: without them, those names fall back to fonts that the
    # FontLink settings below complete with Chinese glyphs.
    mkdir -p "$dir/drive_c/windows/Fonts"
    find "$dir/drive_c/windows/Fonts" -maxdepth 1 -type l -delete
    local font
    for font in "${PREFIX_FONTS[@]}"; do ln -sf "$font" "$dir/drive_c/windows/Fonts/$(basename "$font")"; done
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

# Starts the Wine server of each prefix a test run uses (each density's,
# and the plain one), to stay until stop_wine ends it. A server ends a few
# seconds after its last program has, and a program that starts in those
# last moments can connect to it and die at once without a word: a test
# failed so, in 10 ms with no output, just after the heap check had left the
# dpi96 prefix idle. A server that stays has no last moments. Any server
# already running goes first: it may be one that ends by itself.
#
# The first program of a server starts Wine's services (services.exe and
# the processes it starts), which live as long as the server and keep that
# program's output open: ctest, reading a test's output to its end, would
# wait for them. So each server is booted here, with output going nowhere.
keep_wine_servers() {
  local dirs=() dpi dir
  for dpi in "${TABDOCK_DENSITIES[@]}"; do dirs+=("$(prefix_dir "$dpi")"); done
  dirs+=("$(prefix_dir 96 plain)")
  for dir in "${dirs[@]}"; do
    [ -f "$dir/system.reg" ] || continue
    (
      wine_env "$dir"
      "${WINE_ENTER[@]}" "$WINESERVER" -k || true
      "${WINE_ENTER[@]}" "$WINESERVER" -p && "${WINE_ENTER[@]}" "$WINE64" wineboot
    ) </dev/null >/dev/null 2>&1 || { log "the Wine server of $dir did not start"; return 1; }
  done
}

# Makes the prefixes a test run uses, each density's and the plain one, and
# keeps their servers for the run.
ensure_test_prefixes() {
  local dpi
  for dpi in "${TABDOCK_DENSITIES[@]}"; do ensure_prefix "$dpi" >/dev/null || return 1; done
  ensure_prefix 96 plain >/dev/null || return 1
  keep_wine_servers
}

# Ends the Wine servers of every prefix, and with them their processes.
stop_wine() {
  local d
  for d in "$WINE_PREFIXES"/dpi*; do
    [ -d "$d" ] || continue
    WINEPREFIX=$d "${WINE_ENTER[@]}" "$WINESERVER" -k 2>/dev/null || true
  done
}
