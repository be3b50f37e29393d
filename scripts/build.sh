# Sourced by the scripts that build, after lib.sh.

# The cross compilers of the win32 thread model (cmake/mingw-common.cmake),
# installed with the rest by ensure_packages.
TABDOCK_PACKAGES+=(g++-mingw-w64-i686-win32 g++-mingw-w64-x86-64-win32)

source "$(dirname "${BASH_SOURCE[0]}")/wine10/headers.sh"

# Configures a preset of CMakePresets.json (win32 or win64) in
# $TABDOCK_BUILD/<preset> and builds it, or just the targets named after it:
# the scripts build where they then run the programs from, wherever
# TABDOCK_BUILD points.
build_preset() {
  local preset=$1
  shift
  # The tests of the x86-64 build check declarations against Wine's.
  if [ "$preset" = win64 ]; then ensure_wine_headers; fi
  cmake --preset "$preset" -B "$TABDOCK_BUILD/$preset" >/dev/null
  cmake --build "$TABDOCK_BUILD/$preset" ${1:+--target "$@"}
}

# The project's version, as the build of a preset ($1) took it from
# CMakeLists.txt: the installer and the archive carry it in their names.
project_version() {
  sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$TABDOCK_BUILD/$1/CMakeCache.txt"
}
