#!/usr/bin/env bash
# packaging_test.sh: the installed layout, desktop entry, metadata and manual, and an installed game started from anywhere.
#   bash tests/e2e/packaging_test.sh                      the whole check (CTest runs this)
#   bash tests/e2e/packaging_test.sh --play BIN DIR OUT [ARGS]   (under X) start BIN ARGS in DIR, quit it
#                                                          with Escape, keep its output
set -uo pipefail

src=${DRENNIK_SOURCE_DIR:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
bin=${DRENNIK_BINARY_DIR:-$src/build}
this_script=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/$(basename "${BASH_SOURCE[0]}")

data_files=(level_easy1 level_easy2 level_stair level_atrium level_rooms level_so save
  drennik_title8.ogg failed.ogg passed.ogg collision2.ogg)
icon_sizes=(16 32 48 64 128 256)
metainfo=io.github.drennik.Drennik.metainfo.xml

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
pass() { echo "ok: $*"; }

# Every file an install with prefix $1 must put down, relative to the root.
expected_files() {
  local p=${1#/}
  echo "$p/bin/drennik"
  echo "$p/bin/drennik-edit"
  for f in "${data_files[@]}"; do echo "$p/share/drennik/$f"; done
  echo "$p/share/applications/drennik.desktop"
  echo "$p/share/metainfo/$metainfo"
  echo "$p/share/man/man6/drennik.6.gz"
  echo "$p/share/man/man6/drennik-edit.6.gz"
  for s in "${icon_sizes[@]}"; do echo "$p/share/icons/hicolor/${s}x$s/apps/drennik.png"; done
  [ -f "$src/README.md" ] && echo "$p/share/doc/drennik/README.md"
  for f in "$src"/docs/*.md "$src"/docs/*.png; do [ -f "$f" ] && echo "$p/share/doc/drennik/docs/${f##*/}"; done
  return 0
}

# Installs the build into the staging root $1 with prefix $2 and checks what arrived, file by file.
check_layout() {
  local root=$1 prefix=$2 p=${2#/}
  rm -rf "$root"
  if ! DESTDIR=$root cmake --install "$bin" --prefix "$prefix" >"$root.log" 2>&1; then
    fail "cmake --install with prefix $prefix: $(tail -3 "$root.log")"
    return 1
  fi
  local extra missing
  extra=$(comm -13 <(expected_files "$prefix" | sort) <(cd "$root" && find . -type f -o -type l | sed 's|^\./||' | sort))
  missing=$(comm -23 <(expected_files "$prefix" | sort) <(cd "$root" && find . -type f -o -type l | sed 's|^\./||' | sort))
  [ -z "$missing" ] || fail "prefix $prefix: not installed: $missing"
  [ -z "$extra" ] || fail "prefix $prefix: installed but not part of the game: $extra"
  [ -z "$missing$extra" ] && pass "prefix $prefix installs exactly the game's files"

  for exe in drennik drennik-edit; do
    [ -x "$root/$p/bin/$exe" ] || fail "$p/bin/$exe is not executable"
  done
  for f in "${data_files[@]}"; do
    cmp -s "$src/data/$f" "$root/$p/share/drennik/$f" || fail "$p/share/drennik/$f differs from data/$f"
  done
  for s in "${icon_sizes[@]}"; do
    local icon=$root/$p/share/icons/hicolor/${s}x$s/apps/drennik.png
    [ -f "$icon" ] || continue
    local got
    got=$(identify -format '%m %wx%h' "$icon" 2>/dev/null)
    [ "$got" = "PNG ${s}x$s" ] || fail "icon ${s}x$s is '$got'"
  done
}

# The desktop entry, the metadata and the manual as the installed copies at staging root $1, prefix $2.
check_desktop_files() {
  local share=$1/${2#/}/share
  local desktop=$share/applications/drennik.desktop
  if out=$(desktop-file-validate "$desktop" 2>&1) && [ -z "$out" ]; then
    pass "desktop-file-validate"
  else
    fail "desktop-file-validate: $out"
  fi
  grep -qx 'Categories=Game;.*' "$desktop" || fail "desktop entry is not in the Game category"
  grep -qx 'StartupWMClass=drennik' "$desktop" || fail "desktop entry does not name the window class drennik"
  local exe icon
  exe=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
  icon=$(sed -n 's/^Icon=//p' "$desktop")
  [ -x "$1/${2#/}/bin/$exe" ] || fail "desktop entry starts '$exe', which is not installed in bin"
  [ -f "$share/icons/hicolor/48x48/apps/$icon.png" ] || fail "desktop entry names icon '$icon', not installed"

  if out=$(appstreamcli validate --no-net "$share/metainfo/$metainfo" 2>&1); then
    pass "appstreamcli validate"
  else
    fail "appstreamcli validate: $out"
  fi
  grep -q '<launchable type="desktop-id">drennik.desktop</launchable>' "$share/metainfo/$metainfo" ||
    fail "metainfo does not launch drennik.desktop"

  # man --warnings prints groff's complaints on standard error; the page must draw without any.
  local page warnings
  for page in "$src/dist/drennik.6" "$share/man/man6/drennik.6.gz"; do
    warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man -l $page warns: $warnings"
  done
  local edit_page
  edit_page=$(cd "$share/man" && MANWIDTH=80 man --warnings -l man6/drennik-edit.6.gz 2>&1)
  if grep -q 'drennik-edit' <<<"$edit_page" && grep -q 'EXIT STATUS' <<<"$edit_page"; then
    pass "drennik-edit's manual page shows the game's"
  else
    fail "drennik-edit's page does not show the game's manual: $(head -3 <<<"$edit_page")"
  fi
}

# The manual against the game itself: every option of its usage line is documented, and the exit
# statuses it promises for -help and a bad command line are the real ones.
check_manual_matches_game() {
  local text usage options status before=$failures
  text=$(MANWIDTH=200 man -l "$src/dist/drennik.6" 2>/dev/null | col -b)
  usage=$("$bin/drennik" -help 2>&1 >/dev/null)
  status=$?
  [ $status -eq 0 ] || fail "drennik -help exits $status, the manual says 0"
  options=$(sed -n 's/^Usage: [^ ]* //p' <<<"$usage" | grep -o -- '-[a-z]\+' | sort -u)
  [ -n "$options" ] || fail "drennik -help printed no usage line: '$usage'"
  local section
  section=$(sed -n '/^OPTIONS/,/^KEYS/p' <<<"$text")
  for option in $options -help; do
    grep -q -- "^ *$option\b" <<<"$section" || fail "option $option of the usage line is not in OPTIONS"
  done
  local args
  for args in "-bogus" "-width" "-height" "-dir" "-noaudio -dir"; do
    # shellcheck disable=SC2086
    "$bin/drennik" $args >/dev/null 2>&1
    status=$?
    [ $status -eq 1 ] || fail "drennik $args exits $status, the manual says 1"
  done
  [ $failures -eq "$before" ] && pass "manual lists every option of the usage line; exit statuses as stated"
  local key
  before=$failures
  for key in w a s d Up Down Left Right m r f h F1 v n l p y c x Escape F10 F11 F2 F4 1 2 3 4 Click; do
    grep -q "^ *\(.*, \)\?$key\b" <<<"$(sed -n '/^KEYS/,/^FILES/p' <<<"$text")" || fail "key $key is not in KEYS"
  done
  for f in "${data_files[@]}" "backup/save_<seconds>" "drennik_screenshot_<n>.bmp" /usr/local/share/drennik/ \
    /usr/share/drennik/; do
    grep -qF -- "$f" <<<"$(sed -n '/^FILES/,/^EXIT STATUS/p' <<<"$text")" || fail "file $f is not in FILES"
  done
  [ $failures -eq "$before" ] && pass "manual lists every key of play and editor and the files"
  return 0
}

# (Runs under X.) Starts binary $1 in directory $2 with output to $3.out / $3.err and the arguments
# after them, waits for its window, quits it with Escape and records its exit status in $3.status.
play() {
  local exe=$1 dir=$2 out=$3 pid wid status tries
  shift 3
  (cd "$dir" && exec env SDL_AUDIODRIVER=dummy "$exe" "$@") >"$out.out" 2>"$out.err" &
  pid=$!
  wid=$(timeout 30 xdotool search --sync --pid "$pid" --name '^drennik$' 2>/dev/null | head -1)
  if [ -z "$wid" ]; then
    echo "no window" >"$out.window"
    kill "$pid" 2>/dev/null
    wait "$pid"
    echo "killed" >"$out.status"
    return
  fi
  echo "$wid" >"$out.window"
  # The window class desktops match against the desktop entry's StartupWMClass; looked for again a
  # while, in the window the game shows now, for SDL may replace the one it mapped first.
  for tries in $(seq 100); do
    xdotool search --class '^drennik$' 2>/dev/null | grep -qx "$wid" && echo drennik >"$out.class" && break
    xdotool getwindowname "$wid" >/dev/null 2>&1 ||
      wid=$(xdotool search --pid "$pid" --name '^drennik$' 2>/dev/null | tail -1)
    sleep 0.1
  done
  xdotool mousemove --window "$wid" 400 300
  # Escape before the search would end the game at the speed test's question on a loaded machine
  # ("ESC to quit"): wait until the data is found, answering that question with a space meanwhile.
  for tries in $(seq 600); do
    grep -q '^  Looking in ' "$out.out" && ! grep -q '^  Looking in ' <(tail -1 "$out.out") && break
    kill -0 "$pid" 2>/dev/null || break
    [ $((tries % 30)) -eq 29 ] && xdotool key --window "$wid" space
    sleep 0.1
  done
  sleep 1
  xdotool key Escape
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    kill "$pid"
    wait "$pid"
    echo "still running after Escape" >"$out.status"
    return
  fi
  wait "$pid"
  echo "$?" >"$out.status"
}

# Starts the installed binary $1 from a fresh directory under /tmp, with the arguments after $2, and
# checks that its window came up, that its search ended in the data directory $2, that it loaded its
# levels and that Escape quit it.
check_installed_game_runs() {
  local exe=$1 datadir=$2 work out
  shift 2
  local name="$exe${*:+ $*}"
  work=$(mktemp -d /tmp/drennik-start.XXXXXX)
  out=$work.log
  bash "$src/tests/support/own_display.sh" bash "$this_script" --play "$exe" "$work" "$out" "$@"
  if [ "$(cat "$out.window" 2>/dev/null)" = "no window" ]; then
    fail "$name started from $work opened no window; stderr: $(head -5 "$out.err")"
  else
    pass "$name opened its window"
  fi
  [ "$(cat "$out.class" 2>/dev/null)" = drennik ] || fail "$name's window is not of class drennik (StartupWMClass)"
  local status
  status=$(cat "$out.status" 2>/dev/null)
  [ "$status" = "0" ] || fail "$name after Escape: status '$status'; stderr: $(head -5 "$out.err")"
  local last_look
  last_look=$(grep -n '^  Looking in ' "$out.out" | tail -1)
  if [ "${last_look#*:}" != "  Looking in $datadir" ]; then
    fail "$name did not end its search in $datadir: $(grep 'Looking in' "$out.out" | tr '\n' '|')"
  elif sed -n "$((${last_look%%:*} + 1))p" "$out.out" | grep -q '^    Not found'; then
    fail "$name found no data in $datadir"
  else
    pass "$name found its data in $datadir"
  fi
  grep -q 'Resources not found' "$out.err" && fail "$name: $(grep 'Resources not found' "$out.err")"
  grep -qx 'error ' "$out.out" && fail "$name could not read a level file"
  grep -qx '   Thank you for playing drennik.' "$out.out" || fail "$name did not say thanks on quitting"
  [ -z "$(ls -A "$work")" ] || fail "$name wrote into its working directory: $(ls -A "$work")"
  rm -rf "$work" "$out".*
}

# A real install with the default prefix /usr/local, made inside a private mount namespace over an
# empty /usr/local so that the machine itself is left untouched.
check_usr_local_install() {
  if [ "$(id -u)" -ne 0 ] || ! unshare -m true 2>/dev/null; then
    echo "skip: a real /usr/local install needs root and mount namespaces (unshare -m)"
    return
  fi
  local result
  result=$(mktemp /tmp/drennik-usrlocal.XXXXXX)
  # shellcheck disable=SC2016 # the inner script gets its values as arguments
  unshare -m bash -c '
    mount -t tmpfs tmpfs /usr/local || exit 3
    cmake --install "$1" --prefix /usr/local >/dev/null || exit 4
    source "$2" --source-only
    check_installed_game_runs /usr/local/bin/drennik /usr/local/share/drennik/
    check_installed_game_runs /usr/local/bin/drennik /usr/local/share/drennik/ -noaudio
    exit $((failures > 0 ? 5 : 0))' _ "$bin" "$this_script" >"$result" 2>&1
  local status=$?
  cat "$result"
  rm -f "$result"
  case $status in
    0) ;;
    3) fail "could not mount an empty /usr/local" ;;
    4) fail "cmake --install --prefix /usr/local failed" ;;
    *) failures=$((failures + 1)) ;;
  esac
}

main() {
  local stage
  stage=$(mktemp -d /tmp/drennik-stage.XXXXXX)
  if check_layout "$stage/local" /usr/local && check_layout "$stage/usr" /usr; then
    check_desktop_files "$stage/usr" /usr
    check_manual_matches_game
    check_usr_local_install
  fi
  rm -rf "$stage"
  if [ $failures -ne 0 ]; then
    echo "$failures packaging check(s) failed"
    exit 1
  fi
  echo "all packaging checks passed"
}

case "${1:-}" in
  --play) shift && play "$@" ;;
  --source-only) ;;
  *) main ;;
esac
