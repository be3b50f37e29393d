# The recipe of the 32-bit test guest: a Debian 12 system with 32-bit Wine,
# an X server and the end-to-end tests' tools, booted by QEMU. Run by
# scripts/test-i686 (through run_recipe). The image cache is keyed by the
# contents of this file, the guest's init and prefixes.sh (GUEST_RECIPE), so
# a change to any of them builds a new image.

# amd64 with i386 added: the 32-bit Wine loader runs tabdock.exe, the 64-bit
# one runs the inspection tool, in one 64-bit prefix.
GUEST_PACKAGES=(
  linux-image-amd64 initramfs-tools kmod
  wine wine64 wine32:i386 fonts-wine fonts-wqy-microhei
  libfreetype6 libfreetype6:i386 libfontconfig1 libfontconfig1:i386
  libxrender1 libxrender1:i386 libxrandr2 libxrandr2:i386 libxcursor1 libxcursor1:i386
  libxi6 libxi6:i386 libxinerama1 libxinerama1:i386 libxcomposite1 libxcomposite1:i386
  libxfixes3 libxfixes3:i386 libxext6 libxext6:i386
  xvfb xdotool x11-utils imagemagick adwaita-icon-theme python3 procps
)

# Free space left in the image for the Wine prefixes and the tests' files.
GUEST_SPARE_MIB=2560

# Builds the guest into folder $1: vmlinuz, initrd.img and rootfs.img (raw
# ext4). Needs root, mmdebstrap and mkfs.ext4, and Debian's package archive
# as this machine's apt knows it.
build_guest_image() {
  local out=$1 init=$2 tree="$1/tree" sources=() f
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && grep -q 'debian' "$f" && sources+=("$f")
  done
  [ ${#sources[@]} -gt 0 ] || { echo "no Debian package sources in /etc/apt" >&2; return 1; }
  rm -rf "$tree"
  mkdir -p "$tree"
  # A small initramfs that loads just the disk's modules: it boots in
  # seconds under emulation, where a generic one takes a minute.
  local initramfs_setup='
    mkdir -p "$1/etc/initramfs-tools/conf.d" "$1/etc/initramfs-tools/hooks"
    printf "MODULES=list\nCOMPRESS=gzip\n" >"$1/etc/initramfs-tools/conf.d/tabdock-guest"
    printf "%s\n" "#!/bin/sh" "[ \"\$1\" = prereqs ] && exit 0" \
      ". /usr/share/initramfs-tools/hook-functions" \
      "for m in virtio_pci virtio_blk ext4; do force_load \$m; done" \
      >"$1/etc/initramfs-tools/hooks/tabdock-guest"
    chmod +x "$1/etc/initramfs-tools/hooks/tabdock-guest"'
  local include
  include=$(IFS=,; echo "${GUEST_PACKAGES[*]}")
  mmdebstrap --mode=root --variant=minbase --architectures=amd64,i386 \
    --include="$include" \
    --essential-hook="$initramfs_setup" \
    --customize-hook="install -m 755 '$init' \"\$1/usr/local/sbin/tabdock-guest\"" \
    --customize-hook='rm -rf "$1"/var/cache/apt/archives/*.deb "$1"/var/lib/apt/lists/*' \
    bookworm "$tree" "${sources[@]}"
  cp -L "$tree/vmlinuz" "$out/vmlinuz"
  cp -L "$tree/initrd.img" "$out/initrd.img"
  local used
  used=$(du -sm "$tree" | cut -f1)
  rm -f "$out/rootfs.img"
  truncate -s "$((used + GUEST_SPARE_MIB))M" "$out/rootfs.img"
  mkfs.ext4 -q -F -L tabdock-guest -d "$tree" "$out/rootfs.img"
  rm -rf "$tree"
}
