# What each purpose needs from Debian, one list a purpose, and their
# installation. Sourced after common.sh.

# Building: the cross compilers of the win32 thread model
# (cmake/mingw-common.cmake), CMake and Ninja. Configuring either preset
# also finds wixl and python3 (packaging/), and the win64 preset, which
# holds the tests, builds googletest from Debian's source.
PACKAGES_BUILD=(
  cmake ninja-build g++-mingw-w64-i686-win32 g++-mingw-w64-x86-64-win32
  python3 wixl googletest
)

# Running the x86-64 build (scripts/run): the build, Wine with the X
# libraries it loads and its fonts, a Chinese font for the pages' captions,
# Xvfb, and xdotool and ImageMagick for the screenshot of a run without a
# display.
PACKAGES_RUN=(
  "${PACKAGES_BUILD[@]}"
  wine64 fonts-wine libxrender1 libxrandr2 libxcursor1 libxi6 libxinerama1 libxcomposite1 libxfixes3
  fonts-wqy-microhei xvfb xdotool imagemagick
)

# Testing: what running needs, and x11-utils (the driver finds Wine's
# desktop with xwininfo), the X cursor theme by which the end-to-end tests
# recognise the pointer's shape (adwaita-icon-theme), msitools to read the
# installer back, QEMU, mmdebstrap and mkfs.ext4 for the 32-bit guest of
# scripts/test-i686 and Wine 10's root of scripts/test-wine10, and Clang 16
# with its linker for the clang preset (cmake/toolchain-x86_64-w64-mingw32-clang.cmake),
# which builds the tree with a second compiler.
PACKAGES_TEST=(
  "${PACKAGES_RUN[@]}"
  x11-utils adwaita-icon-theme msitools qemu-system-x86 mmdebstrap e2fsprogs
  clang-16 lld-16
)

# Formatting (scripts/format; git lists the sources), and clang-tidy
# (scripts/tidy, which also builds).
PACKAGES_FORMAT=(clang-format git)
PACKAGES_TIDY=("${PACKAGES_BUILD[@]}" clang-tidy-14)

# Installs the missing packages of a purpose ($1: build, run, test, format
# or tidy); does nothing when all are there.
ensure_packages() {
  local -n wanted="PACKAGES_${1^^}"
  local missing=() p
  for p in "${wanted[@]}"; do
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
