# Building the presets. Sourced by the scripts that build, after common.sh.

# Configures a preset of CMakePresets.json (win32 or win64) in
# $TABDOCK_BUILD/<preset> and builds it, or just the targets named after it:
# the scripts build where they then run the programs from, wherever
# TABDOCK_BUILD points.
build_preset() {
  local preset=$1
  shift
  cmake --preset "$preset" -B "$TABDOCK_BUILD/$preset" >/dev/null
  cmake --build "$TABDOCK_BUILD/$preset" ${1:+--target "$@"}
}

# The project's version, as the build of a preset ($1) took it from
# CMakeLists.txt: the installer and the archive carry it in their names.
project_version() {
  sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$TABDOCK_BUILD/$1/CMakeCache.txt"
}
