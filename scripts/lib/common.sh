# Shared by the scripts of scripts/: paths and the log, with the X server
# (display.sh) and the Wine prefixes (prefixes.sh). Sourced, not run; the
# package lists (packages.sh) and the build (build.sh) are sourced by the
# scripts that install or build.
#
# The environment a caller may set:
#   TABDOCK_BUILD        the build folder (build/ in the clone by default),
#                        which holds the X server's files and the prefixes
#   TABDOCK_WINE_ROOT,   another Wine's root file system and the folder of
#   TABDOCK_WINE_PREFIXES   its prefixes: set by use_wine_root (prefixes.sh)
#                        and inherited by the programs such a run starts

TABDOCK_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
TABDOCK_BUILD=${TABDOCK_BUILD:-$TABDOCK_ROOT/build}

log() { printf '[tabdock] %s\n' "$*" >&2; }

source "$TABDOCK_ROOT/scripts/lib/display.sh"
source "$TABDOCK_ROOT/scripts/lib/prefixes.sh"
