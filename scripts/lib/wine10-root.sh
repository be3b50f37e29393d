# The recipe of the root file system that scripts/test-wine10 runs Wine 10
# in: Debian 13's Wine (wine64) with the libraries and fonts it loads, made
# with mmdebstrap from the same package archive as this machine's Debian.
# Run by scripts/test-wine10 (through run_recipe), and sourced by
# wine-headers.sh for the archive's address; the cache is keyed by this
# file's contents, so a change to it makes a new root.
#
# The X server, the tests and the tools that drive them stay outside: the
# root holds only what Wine's own processes load. The cursor theme is this
# machine's, mounted in by scripts/wine10/inside: Wine draws the pointer from
# the theme's images, and the tests recognise its shape by comparing it with
# the images of the theme they read here.
WINE10_PACKAGES=(
  wine64 fonts-wine fonts-wqy-microhei libfreetype6 libfontconfig1
  libxrender1 libxrandr2 libxcursor1 libxi6 libxinerama1 libxcomposite1 libxfixes3 libxext6
)

# Builds the root into folder $1 (which must not exist yet). Needs root and
# mmdebstrap, and Debian's package archive as this machine's apt knows it.
build_wine10_root() {
  local out=$1 uri include
  uri=$(debian_archive_uri) || { echo "no Debian package archive in /etc/apt" >&2; return 1; }
  include=$(IFS=,; echo "${WINE10_PACKAGES[*]}")
  mmdebstrap --mode=root --variant=minbase --include="$include" \
    --customize-hook='rm -rf "$1"/var/cache/apt/archives/*.deb "$1"/var/lib/apt/lists/*' \
    trixie "$out" "deb $uri trixie main"
}

# The address of the Debian archive this machine installs from (not its
# security archive), from apt's sources in either format.
debian_archive_uri() {
  local f uri
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    uri=$(sed -n -e 's/^URIs:[[:space:]]*\([^[:space:]]*\).*/\1/p' \
      -e 's/^deb[[:space:]]\+\(\[[^]]*\][[:space:]]\+\)\{0,1\}\([^[:space:]]*\).*/\2/p' "$f" |
      grep -E '/debian/?$' | head -n 1)
    if [ -n "$uri" ]; then
      printf '%s\n' "${uri%/}"
      return 0
    fi
  done
  return 1
}
