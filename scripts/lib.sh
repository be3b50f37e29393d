# Shared by the scripts in this folder: paths and the log, with the
# packages (packages.sh), the X server (display.sh) and the Wine prefixes
# (prefixes.sh). Sourced, not run.
#
# The environment a caller may set:
#   TABDOCK_BUILD        the build folder (build/ in the clone by default),
#                        which holds the X server's files and the prefixes
#   TABDOCK_WINE_ROOT,   another Wine's root file system and the folder of
#   TABDOCK_WINE_PREFIXES   its prefixes: set by use_wine_root (prefixes.sh)
#                        and inherited by the programs such a run starts

TABDOCK_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
TABDOCK_BUILD=${TABDOCK_BUILD:-$TABDOCK_ROOT/build}

log() { printf '[tabdock] %s\n' "$*" >&2; }

source "$TABDOCK_ROOT/scripts/packages.sh"
source "$TABDOCK_ROOT/scripts/display.sh"
source "$TABDOCK_ROOT/scripts/prefixes.sh"
