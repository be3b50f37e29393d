# The caches that the tests keep outside the clone, each a folder of entries
# named by the key of the recipe that made them: the 32-bit guest's images
# (scripts/test-i686) and the root file system of Wine 10
# (scripts/test-wine10). Sourced, not run.

# The key of a recipe: the names and contents of the files ($@) that make
# an entry, hashed. A change to any of them makes a new entry.
cache_key() {
  local f
  for f; do
    printf '%s\n' "${f#"$TABDOCK_ROOT"/}"
    cat "$f"
  done | sha256sum | cut -c1-16
}

# Marks folder $1 as an entry of kind $2 (before anything is put in it), so
# that only entries are ever removed from a cache the user may have moved
# anywhere.
cache_mark() { printf '%s\n' "$2" >"$1/.tabdock-cache"; }

# Notes that entry $1 is in use; the entries last used are kept longest.
cache_touch() { touch "$1/.tabdock-cache"; }

# Whether folder $1 is an entry of kind $2. The guest's images made before
# entries carried a mark are recognised by their files.
cache_is_entry() {
  [[ "$(basename "$1")" =~ ^[0-9a-f]{16}$ ]] || return 1
  if [ -f "$1/.tabdock-cache" ]; then
    [ "$(cat "$1/.tabdock-cache")" = "$2" ]
  else
    [ "$2" = "guest image" ] && [ -f "$1/rootfs.img" ] && [ -f "$1/vmlinuz" ] && [ -f "$1/initrd.img" ]
  fi
}

# Removes the entries of kind $2 in cache $1 but the one named $3 and the one
# other entry used last: two clones with different recipes on one machine
# (a branch and its main) then do not rebuild each other's entry at every
# switch. Nothing else in the folder is touched. Call it under the cache's lock.
cache_prune() {
  local cache=$1 kind=$2 keep=$3 entry kept_other=0
  while IFS= read -r entry; do
    entry=${entry#* }
    entry=${entry%/}
    [ "$(basename "$entry")" = "$keep" ] && continue
    cache_is_entry "$entry" "$kind" || continue
    if [ "$kept_other" = 0 ]; then
      kept_other=1
      continue
    fi
    log "removing $entry, made by an older recipe"
    rm -rf "$entry"
  done < <(
    for entry in "$cache"/*/; do
      [ -d "$entry" ] || continue
      printf '%s %s\n' "$(stat -c %Y "$entry/.tabdock-cache" 2>/dev/null || stat -c %Y "$entry")" "$entry"
    done | sort -rn
  )
}
