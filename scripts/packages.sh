# What the build, the tests and the run need from Debian, and their
# installation. Sourced by lib.sh.

# Everything the build, the tests and the run need from Debian. The end-to-end
# tests recognise the pointer's shape by the X cursor theme, which
# adwaita-icon-theme provides; the 32-bit guest of scripts/test-i686 is built
# with mmdebstrap and mkfs.ext4 and runs in QEMU; wixl builds the installer,
# and msitools reads it back for its checks.
TABDOCK_PACKAGES=(
  cmake ninja-build python3 git
  googletest
  wine64 fonts-wine libxrender1 libxrandr2 libxcursor1 libxi6 libxinerama1 libxcomposite1 libxfixes3
  xvfb xdotool x11-utils imagemagick fonts-wqy-microhei
  adwaita-icon-theme qemu-system-x86 mmdebstrap e2fsprogs wixl msitools
)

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

