# Wine 10's own declarations of the Windows headers, for the test that
# checks the COM interfaces this project declares itself against them
# (tests/declarations): the headers of Debian 13's libwine-dev, fetched once
# by apt from the archive this machine installs from (apt checks the
# archive's signature against Debian's keyring, and the package's checksum
# against the signed index) and unpacked into $TABDOCK_WINE_HEADERS_CACHE
# (/var/cache/tabdock-wine-headers by default), a folder per version. Only
# headers are taken: nothing of the package runs. Sourced by scripts/test,
# not run; needs root, as the other caches do. The archive's address comes
# from the recipe of Wine 10's root, which installs from the same one.
source "$(dirname "${BASH_SOURCE[0]}")/wine10-root.sh"

WINE_HEADERS_CACHE=${TABDOCK_WINE_HEADERS_CACHE:-/var/cache/tabdock-wine-headers}

ensure_wine_headers() {
  local have uri work deb version
  # compgen fails when nothing matches: on a new machine, that is the
  # usual case, not an error.
  have=$(compgen -G "$WINE_HEADERS_CACHE/*/usr/include/wine/wine/windows/uiautomationcore.h" | head -n 1) || true
  [ -n "$have" ] && return 0
  uri=$(debian_archive_uri) || { log "no Debian package archive in /etc/apt"; return 1; }
  log "fetching Wine 10's headers (libwine-dev of Debian 13) into $WINE_HEADERS_CACHE"
  mkdir -p "$WINE_HEADERS_CACHE"
  work=$(mktemp -d "$WINE_HEADERS_CACHE/.fetch.XXXXXX")
  mkdir -p "$work/sources" "$work/lists/partial" "$work/cache/archives/partial"
  printf 'Types: deb\nURIs: %s\nSuites: trixie\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    "$uri" >"$work/sources/trixie.sources"
  local apt_options=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$work/sources"
    -o "Dir::State::Lists=$work/lists" -o "Dir::Cache=$work/cache" -o Debug::NoLocking=1 -o APT::Sandbox::User=root -qq)
  if ! apt-get "${apt_options[@]}" update </dev/null >/dev/null ||
    ! (cd "$work" && apt-get "${apt_options[@]}" download libwine-dev </dev/null >/dev/null 2>&1); then
    rm -rf "$work"
    log "could not fetch libwine-dev from $uri"
    return 1
  fi
  deb=$(compgen -G "$work/libwine-dev_*.deb" | head -n 1)
  version=$(dpkg-deb -f "$deb" Version | tr -c 'A-Za-z0-9.+\n-' '_')
  dpkg-deb -x "$deb" "$work/unpacked"
  # The headers alone; the package's libraries stay out.
  mkdir -p "$work/$version/usr"
  mv "$work/unpacked/usr/include" "$work/$version/usr/include"
  rm -rf "${WINE_HEADERS_CACHE:?}/$version"
  mv "$work/$version" "$WINE_HEADERS_CACHE/$version"
  rm -rf "$work"
}
