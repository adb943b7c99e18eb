#!/usr/bin/env bash
# deb_install_test.sh: builds the Debian package, lints it, installs it with dpkg, starts /usr/games/drennik from /tmp, removes it.
#
# Where the machine allows it (root, mount namespaces, overlayfs), the package is installed by the
# real dpkg into the real system seen through a private copy-on-write layer over /usr and /var: other
# programs running meanwhile, such as tests that expect no installed game, never see it, and nothing
# stays behind even if this test is killed. Otherwise it is installed plainly and removed at the end.
set -uo pipefail

# shellcheck source=tests/e2e/packaging_test.sh
source "$(dirname "${BASH_SOURCE[0]}")/packaging_test.sh" --source-only
deb_script=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/$(basename "${BASH_SOURCE[0]}")

skip() {
  echo "skip: $*"
  exit 0
}

# Builds the package into $1 and checks its control fields and contents; sets deb and depends.
build_and_inspect() {
  local work=$1
  # dpkg-shlibdeps asks the system's packages about the libraries: a test run's own search path
  # (such as the pass on SDL 1.2 over SDL 2) must not hide them.
  if ! (cd "$work" && env -u LD_LIBRARY_PATH cpack -G DEB --config "$bin/CPackConfig.cmake" -B "$work" \
    >"$work/cpack.log" 2>&1); then
    fail "cpack -G DEB: $(tail -5 "$work/cpack.log")"
    return 1
  fi
  deb=$(find "$work" -maxdepth 1 -name 'drennik_*.deb' | head -1)
  if [ -z "$deb" ]; then
    fail "cpack made no drennik_*.deb: $(ls "$work")"
    return 1
  fi
  pass "cpack made $(basename "$deb")"

  [ "$(dpkg-deb -f "$deb" Package)" = drennik ] || fail "package name is '$(dpkg-deb -f "$deb" Package)'"
  [ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "section is '$(dpkg-deb -f "$deb" Section)'"
  [ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || fail "no maintainer"
  [ -n "$(dpkg-deb -f "$deb" Description)" ] || fail "no description"
  depends=$(dpkg-deb -f "$deb" Depends)
  echo "Depends: $depends"
  local runtime
  for runtime in libsdl1.2debian libsdl-mixer1.2 libgl1 libglu1-mesa; do
    names_package "$runtime" || fail "Depends lacks $runtime"
  done
  # The C and C++ runtimes with the versions the binaries' symbols need.
  for runtime in libc6 libstdc++6; do
    [[ ", $depends" == *", $runtime (>= "[0-9]* ]] || fail "Depends names $runtime without a version"
  done
  local contents path f
  contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
  for path in ./usr/games/drennik ./usr/games/drennik-edit ./usr/share/applications/drennik.desktop \
    ./usr/share/man/man6/drennik.6.gz ./usr/share/icons/hicolor/48x48/apps/drennik.png \
    ./usr/share/doc/drennik/copyright ./usr/share/doc/drennik/changelog.Debian.gz; do
    grep -qx -- "$path" <<<"$contents" || fail "package lacks $path"
  done
  for f in "${data_files[@]}"; do
    grep -qx -- "./usr/share/drennik/$f" <<<"$contents" || fail "package lacks /usr/share/drennik/$f"
  done
  if grep -q '^\./usr/local' <<<"$contents"; then fail "package puts files under /usr/local"; fi
  if grep -q '^\./usr/bin/' <<<"$contents"; then fail "package puts programs in /usr/bin, not /usr/games"; fi
  check_debian_files "$deb" "$work"
  check_lintian "$deb"
  return 0
}

# The copyright file in Debian's machine-readable form, naming the holder and saying that no licence
# has been chosen; the changelog's top entry is the package's version.
check_debian_files() {
  local deb=$1 work=$2 root=$2/contents
  dpkg-deb -x "$deb" "$root"
  local copyright=$root/usr/share/doc/drennik/copyright
  head -1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "copyright is not in the machine-readable format: $(head -1 "$copyright")"
  grep -qx 'Copyright: [0-9]* drennik developers' "$copyright" || fail "copyright names no holder"
  grep -q 'No licence has been chosen' "$copyright" || fail "copyright does not say that no licence is chosen"
  local top
  top=$(zcat "$root/usr/share/doc/drennik/changelog.Debian.gz" | head -1)
  [ "$top" = "drennik ($(dpkg-deb -f "$deb" Version)) unstable; urgency=medium" ] ||
    fail "changelog's top entry '$top' is not version $(dpkg-deb -f "$deb" Version)"
  grep -q '@localhost' <<<"$(dpkg-deb -f "$deb" Maintainer)" && fail "maintainer address at localhost"
  # The desktop entry starts a program of the package, found in /usr/games as on a player's PATH.
  local exe
  exe=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$root/usr/share/applications/drennik.desktop")
  [ -x "$root/usr/games/$exe" ] || fail "desktop entry starts '$exe', which is not in the package's /usr/games"
  rm -rf "$root"
}

# lintian on the package: no error and no warning but these, each with its reason in the README.
#   initial-upload-closes-no-bugs: the project makes the package for players itself; it is not
#   uploaded to Debian, so it has no bug asking for it to close.
lintian_allowed=(initial-upload-closes-no-bugs)
check_lintian() {
  if ! command -v lintian >/dev/null; then
    fail "lintian is not installed (tools/deps.sh installs it)"
    return
  fi
  local output status report tags allowed
  output=$(lintian --info --display-info "$1" 2>&1)
  status=$?
  # 0: nothing at error level, 1: something; anything else is lintian failing to run.
  if [ $status -gt 1 ]; then
    fail "lintian did not run (status $status): $(tail -3 <<<"$output")"
    return
  fi
  report=$(grep -E '^[EWI]: ' <<<"$output")
  echo "lintian says:"
  sed 's/^/  /' <<<"$report"
  tags=$(grep -E '^[EW]: ' <<<"$report")
  for allowed in "${lintian_allowed[@]}"; do
    tags=$(grep -v -E "^[EW]: drennik: $allowed( |$)" <<<"$tags")
  done
  if [ -n "$tags" ]; then
    fail "lintian: $tags"
  else
    pass "lintian: no error or warning"
  fi
}

# Whether the Depends field names package $1 (alone or as one of alternatives).
names_package() { tr ' ,|' '\n\n\n' <<<"$depends" | grep -qxF -- "$1"; }

# dpkg -i, the installed game started from /tmp, the manual where man looks, dpkg -r. Run as root.
install_run_remove() {
  local deb=$1 log
  log=$(mktemp /tmp/drennik-dpkg.XXXXXX)
  if ! dpkg -i "$deb" >"$log" 2>&1; then
    fail "dpkg -i: $(tail -5 "$log")"
    dpkg -r drennik >/dev/null 2>&1
    rm -f "$log"
    return
  fi
  pass "dpkg -i installed the package"

  # Every library the installed binaries link comes from a package that Depends names: the libraries
  # the system itself gives them, whatever a test run puts first on the search path.
  local exe libraries soname path owner
  for exe in /usr/games/drennik /usr/games/drennik-edit; do
    libraries=$(env -u LD_LIBRARY_PATH ldd "$exe")
    for soname in $(readelf -d "$exe" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
      path=$(awk -v so="$soname" '$1 == so && $2 == "=>" { print $3 }' <<<"$libraries")
      owner=$(dpkg -S "$(readlink -f "$path")" 2>/dev/null | head -1 | cut -d: -f1)
      [ -n "$owner" ] || owner=$(dpkg -S "$path" 2>/dev/null | head -1 | cut -d: -f1)
      if [ -z "$owner" ]; then
        fail "$exe needs $soname ($path), which no package provides"
      elif ! names_package "$owner"; then
        fail "$exe needs $soname from $owner, which Depends does not name"
      fi
    done
  done

  check_installed_game_runs /usr/games/drennik /usr/share/drennik/
  check_installed_game_runs /usr/games/drennik /usr/share/drennik/ -noaudio

  local warnings
  warnings=$(MANWIDTH=80 man --warnings drennik 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man drennik after install: $warnings"
  [ "$(man -w drennik 2>/dev/null)" = /usr/share/man/man6/drennik.6.gz ] ||
    fail "man -w drennik gives '$(man -w drennik 2>&1)'"

  if dpkg -r drennik >"$log" 2>&1; then
    pass "dpkg -r removed the package"
  else
    fail "dpkg -r: $(tail -5 "$log")"
  fi
  rm -f "$log"
  for path in /usr/games/drennik /usr/games/drennik-edit /usr/share/drennik /usr/share/applications/drennik.desktop; do
    [ -e "$path" ] && fail "$path is still there after dpkg -r"
  done
}

# (Inside a private mount namespace, as root.) A copy-on-write layer over /usr and /var, whatever
# is under /usr/local/share/drennik hidden, then the install.
isolated() {
  local deb=$1 depends_field=$2 layer dir
  depends=$depends_field
  layer=$(dirname "$deb")/layer
  mkdir -p "$layer" || exit 3
  mount -t tmpfs tmpfs "$layer" || exit 3
  for dir in usr var; do
    mkdir -p "$layer/$dir/upper" "$layer/$dir/work"
    mount -t overlay overlay -o "lowerdir=/$dir,upperdir=$layer/$dir/upper,workdir=$layer/$dir/work" "/$dir" || exit 3
  done
  if [ -d /usr/local/share/drennik ]; then mount -t tmpfs tmpfs /usr/local/share/drennik || exit 3; fi
  install_run_remove "$deb"
  exit $((failures > 0 ? 1 : 0))
}

# Whether this machine gives us the private layer: mount namespaces, overlayfs, and no mounts below
# /usr or /var that an overlay would hide.
# $1 is a scratch directory, the rest the command prefix that gives root.
can_isolate() {
  local probe=$1/probe
  shift
  mkdir -p "$probe"
  # shellcheck disable=SC2016 # the inner script gets the directory as its argument
  "$@" unshare -m bash -c 'mount -t tmpfs tmpfs "$1" && mkdir "$1/u" "$1/w" &&
    mount -t overlay overlay -o "lowerdir=/var,upperdir=$1/u,workdir=$1/w" /var' _ "$probe" 2>/dev/null ||
    return 1
  ! findmnt -rn -o TARGET | grep -Eq '^/(usr|var)/'
}

main() {
  if ! command -v dpkg >/dev/null || ! command -v cpack >/dev/null; then
    skip "no dpkg or cpack here: not a Debian system"
  fi
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    sudo -n true 2>/dev/null || skip "installing a package needs root or passwordless sudo"
    sudo=(sudo -n)
  fi

  local work
  work=$(mktemp -d /tmp/drennik-deb.XXXXXX)
  # shellcheck disable=SC2064 # the directory is fixed now
  trap "rm -rf '$work'" EXIT
  build_and_inspect "$work" || exit 1

  if can_isolate "$work" "${sudo[@]}"; then
    echo "installing into a private layer over /usr and /var"
    "${sudo[@]}" env DRENNIK_SOURCE_DIR="$src" DRENNIK_BINARY_DIR="$bin" \
      unshare -m bash "$deb_script" --isolated "$deb" "$depends"
    local status=$?
    [ $status -eq 3 ] && fail "could not set up the private layer"
    [ $status -eq 0 ] || failures=$((failures + 1))
  else
    echo "installing into the system itself (no private layer here); it is removed at the end"
    # Several build trees on one machine may run this test at once: one at a time installs.
    exec 9>/tmp/drennik-deb-install-test.lock
    flock -w 600 9 || skip "another run of this test held the package lock for ten minutes"
    if dpkg-query -W -f='${Status}' drennik 2>/dev/null | grep -q 'install ok installed'; then
      skip "a drennik package is installed already; this test will not replace it"
    fi
    if [ -e /usr/local/share/drennik ]; then
      skip "/usr/local/share/drennik exists; the installed game would read that instead of the package's data"
    fi
    if [ ${#sudo[@]} -eq 0 ]; then
      install_run_remove "$deb"
    else
      "${sudo[@]}" env DRENNIK_SOURCE_DIR="$src" DRENNIK_BINARY_DIR="$bin" \
        bash "$deb_script" --plain "$deb" "$depends" || failures=$((failures + 1))
    fi
  fi

  if [ $failures -ne 0 ]; then
    echo "$failures package check(s) failed"
    exit 1
  fi
  echo "the package builds, installs, runs from /tmp and removes cleanly"
}

case "${1:-}" in
  --isolated) isolated "$2" "$3" ;;
  --plain)
    depends=$3
    install_run_remove "$2"
    exit $((failures > 0 ? 1 : 0))
    ;;
  *) main ;;
esac
