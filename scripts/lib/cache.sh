# The caches that the tests keep outside the clone, each a folder of entries
# named by the key of the recipe that made them: the 32-bit guest's images
# (scripts/test-i686) and the root file system of Wine 10
# (scripts/test-wine10). Sourced after common.sh, not run.

# The key of a recipe: the contents of the files ($@) that make an entry,
# in the order given, hashed. A change to any of them makes a new entry; a
# file moved or renamed with the same contents does not.
cache_key() {
  local f
  for f; do sha256sum <"$f"; done | sha256sum | cut -c1-16
}

# Prints the entry of kind $2 named $3 in cache folder $1, made first when
# it is not ready: under the cache's lock, so that two runs never make one
# entry twice, the entries of older recipes are pruned, the new folder is
# marked, and the command after the key runs with the folder as its last
# argument. An entry is ready once that command has succeeded; one that
# failed is made anew by the next run.
cached_entry() {
  local cache=$1 kind=$2 key=$3
  shift 3
  local entry="$cache/$key"
  mkdir -p "$cache"
  (
    flock 9
    if [ -f "$entry/ready" ]; then
      cache_touch "$entry"
      exit 0
    fi
    log "making the $kind in $entry (a few minutes, once)"
    cache_prune "$cache" "$kind" "$key"
    rm -rf "$entry"
    mkdir -p "$entry"
    cache_mark "$entry" "$kind"
    local started=$SECONDS
    "$@" "$entry" || { log "making the $kind failed"; exit 1; }
    log "$kind made in $((SECONDS - started)) s"
    touch "$entry/ready"
  ) 9>"$cache/lock" || return 1
  printf '%s\n' "$entry"
}

# Runs function $4 of recipe $3 (a file of scripts/lib) with the arguments
# after it, in a bash of its own, its output into log file $2, for $1
# seconds at most: bounded like every other wait here, so that a stalled
# download ends the run.
run_recipe() {
  local limit=$1 log_file=$2 recipe=$3
  shift 3
  timeout -k 10 "$limit" bash -c 'set -euo pipefail; source "$1"; shift; "$@"' _ \
    "$TABDOCK_ROOT/scripts/lib/$recipe" "$@" >"$log_file" 2>&1 ||
    { log "$recipe failed; see $log_file"; tail -n 20 "$log_file" >&2; return 1; }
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
