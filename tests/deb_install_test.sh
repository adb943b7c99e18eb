#!/usr/bin/env bash
# deb_install_test.sh: builds the Debian package, installs it for real, starts /usr/bin/drennik from /tmp, removes it.
set -uo pipefail

# shellcheck source=tests/packaging_test.sh
source "$(dirname "${BASH_SOURCE[0]}")/packaging_test.sh" --source-only

skip() {
  echo "skip: $*"
  exit 0
}

if ! command -v dpkg >/dev/null || ! command -v cpack >/dev/null; then skip "no dpkg or cpack here: not a Debian system"; fi
if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif sudo -n true 2>/dev/null; then
  sudo=(sudo -n)
else
  skip "installing a package needs root or passwordless sudo"
fi
# Several build trees on one machine may run this test at once: one at a time installs the package.
exec 9>/tmp/drennik-deb-install-test.lock
flock -w 600 9 || skip "another run of this test held the package lock for ten minutes"
if dpkg-query -W -f='${Status}' drennik 2>/dev/null | grep -q 'install ok installed'; then
  skip "a drennik package is installed already; this test will not replace it"
fi
# A copy under /usr/local would be found first and hide the package's data.
if [ -e /usr/local/share/drennik ]; then
  skip "/usr/local/share/drennik exists; the installed game would read that instead of the package's data"
fi

work=$(mktemp -d /tmp/drennik-deb.XXXXXX)
installed=0
cleanup() {
  if [ $installed -eq 1 ]; then "${sudo[@]}" dpkg -r drennik >/dev/null 2>&1; fi
  rm -rf "$work"
}
trap cleanup EXIT

if ! (cd "$work" && cpack -G DEB --config "$bin/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1); then
  fail "cpack -G DEB: $(tail -5 "$work/cpack.log")"
  exit 1
fi
deb=$(find "$work" -maxdepth 1 -name 'drennik_*.deb' | head -1)
[ -n "$deb" ] || {
  fail "cpack made no drennik_*.deb: $(ls "$work")"
  exit 1
}
pass "cpack made $(basename "$deb")"

# The control fields a packager and apt look at.
[ "$(dpkg-deb -f "$deb" Package)" = drennik ] || fail "package name is '$(dpkg-deb -f "$deb" Package)'"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "section is '$(dpkg-deb -f "$deb" Section)'"
[ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || fail "no maintainer"
[ -n "$(dpkg-deb -f "$deb" Description)" ] || fail "no description"
depends=$(dpkg-deb -f "$deb" Depends)
for runtime in libsdl1.2debian libsdl-mixer1.2 libgl1 libglu1-mesa; do
  tr ' ,|' '\n\n\n' <<<"$depends" | grep -qxF -- "$runtime" || fail "Depends lacks $runtime: $depends"
done
echo "Depends: $depends"
contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for path in ./usr/bin/drennik ./usr/bin/drennik-edit ./usr/share/applications/drennik.desktop \
  ./usr/share/man/man6/drennik.6.gz ./usr/share/icons/hicolor/48x48/apps/drennik.png; do
  grep -qx -- "$path" <<<"$contents" || fail "package lacks $path"
done
for f in "${data_files[@]}"; do
  grep -qx -- "./usr/share/drennik/$f" <<<"$contents" || fail "package lacks /usr/share/drennik/$f"
done
grep -q '^\./usr/local' <<<"$contents" && fail "package puts files under /usr/local"

if ! "${sudo[@]}" dpkg -i "$deb" >"$work/dpkg.log" 2>&1; then
  fail "dpkg -i: $(tail -5 "$work/dpkg.log")"
  installed=1
  exit 1
fi
installed=1
pass "dpkg -i installed the package"

# Every library the installed binaries link comes from a package that Depends names.
for exe in /usr/bin/drennik /usr/bin/drennik-edit; do
  libraries=$(ldd "$exe")
  for soname in $(readelf -d "$exe" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    path=$(awk -v so="$soname" '$1 == so && $2 == "=>" { print $3 }' <<<"$libraries")
    owner=$(dpkg -S "$(readlink -f "$path")" 2>/dev/null | head -1 | cut -d: -f1)
    [ -n "$owner" ] || owner=$(dpkg -S "$path" 2>/dev/null | head -1 | cut -d: -f1)
    if [ -z "$owner" ]; then
      fail "$exe needs $soname ($path), which no package provides"
    elif ! tr ' ,|' '\n\n\n' <<<"$depends" | grep -qxF -- "$owner"; then
      fail "$exe needs $soname from $owner, which Depends does not name"
    fi
  done
done

check_installed_game_runs /usr/bin/drennik /usr/share/drennik/

# The manual is found where man looks, without being told the file.
warnings=$(MANWIDTH=80 man --warnings drennik 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "man drennik after install: $warnings"
[ "$(man -w drennik 2>/dev/null)" = /usr/share/man/man6/drennik.6.gz ] ||
  fail "man -w drennik gives '$(man -w drennik 2>&1)'"

if "${sudo[@]}" dpkg -r drennik >"$work/dpkg.log" 2>&1; then
  installed=0
  pass "dpkg -r removed the package"
else
  fail "dpkg -r: $(tail -5 "$work/dpkg.log")"
fi
for path in /usr/bin/drennik /usr/bin/drennik-edit /usr/share/drennik /usr/share/applications/drennik.desktop; do
  [ -e "$path" ] && fail "$path is still there after dpkg -r"
done

if [ $failures -ne 0 ]; then
  echo "$failures package check(s) failed"
  exit 1
fi
echo "the package builds, installs, runs from /tmp and removes cleanly"
