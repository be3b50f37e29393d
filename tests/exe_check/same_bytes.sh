#!/usr/bin/env bash
# Builds the shipped executable once more, from a copy of the source in
# another folder, and checks that it comes out byte for byte the same. So the
# file's hash names its source, whatever folder and hour it was built in.
#
#   tests/exe_check/same_bytes.sh SOURCE_DIR PRESET EXE
set -euo pipefail
src=$1 preset=$2 exe=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/tabdock-rebuild.XXXXXX")
trap 'rm -rf "$work"' EXIT

mkdir "$work/src"
tar -C "$src" --exclude=./build --exclude=./.git -cf - . | tar -C "$work/src" -xf -
(
  cd "$work/src"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" --target tabdock >/dev/null
)
again=$(find "$work/src/build/$preset" -name "$(basename "$exe")" -path '*/src/*' | head -n 1)
first=$(sha256sum "$exe" | cut -d' ' -f1)
second=$(sha256sum "$again" | cut -d' ' -f1)
echo "built here:          $first  $exe"
echo "built from a copy:   $second  $again"
if ! cmp -l "$exe" "$again" >"$work/diff"; then
  echo "FAIL  the two builds differ in $(wc -l <"$work/diff") bytes; the first differences (offset, byte, byte):"
  head -n 10 "$work/diff"
  exit 1
fi
echo "PASS  the two builds are identical"
