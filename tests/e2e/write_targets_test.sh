#!/usr/bin/env bash
# write_targets_test.sh: what the game and its level tools write onto, by the kind of name already at
# the target: a regular file is replaced, a missing name made, and a directory, a FIFO, a device or a
# link is refused with one line naming it and stays as it was. The real binaries, as a player types them.
set -uo pipefail

e2e_binary=drennik e2e_name=targets
. "$(dirname "$0")/e2e_lib.sh"

# make_target KIND PATH: puts a name of that kind at PATH (false when this user cannot make it).
make_target() {
  case $1 in
    regular) echo "old" >"$2" ;;
    missing) ;;
    directory) mkdir "$2" ;;
    fifo) mkfifo "$2" ;;
    # The same device as /dev/null; only root may make one.
    device) [ "$(id -u)" -eq 0 ] && mknod "$2" c 1 3 ;;
    link) echo "keep" >"$2.end" && ln -s "$(basename "$2").end" "$2" ;;
    dangling) ln -s "$(basename "$2").gone" "$2" ;;
  esac
}
# What stands at PATH, as the table names it.
kind_of() {
  if [ -L "$1" ]; then echo "link to $(readlink "$1")"
  elif [ -d "$1" ]; then echo directory
  elif [ -p "$1" ]; then echo fifo
  elif [ -c "$1" ]; then echo device
  elif [ -f "$1" ]; then echo file
  else echo nothing; fi
}

# ---- leveldump: kind | status | line on errors | what is at the target after -----------------------
while IFS='|' read -r kind status why after; do
  dir=$work/dump_$kind
  mkdir -p "$dir"
  if ! make_target "$kind" "$dir/y"; then
    echo "SKIPPED: leveldump onto a $kind: only root may make one"
    continue
  fi
  before=$(ls -A "$dir")
  (cd "$dir" && exec timeout 20 "$bin/tools/leveldump" "$src/data/level_easy1" y >"$dir/out" 2>"$dir/err")
  got=$?
  [ "$got" -eq "$status" ] || fail "leveldump onto a $kind: status $got"
  expected=""
  [ -n "$why" ] && expected="y: cannot be written: $why"
  [ "$(cat "$dir/err")" = "$expected" ] || fail "leveldump onto a $kind: errors [$(cat "$dir/err")]"
  [ "$(kind_of "$dir/y")" = "$after" ] || fail "leveldump onto a $kind: $(kind_of "$dir/y") left"
  [ "$kind" != link ] || [ "$(cat "$dir/y.end")" = keep ] || fail "leveldump wrote through the link"
  # Nothing beside the target: no fresh file left over, nothing else made.
  rm -f "$dir/out" "$dir/err"
  expected_names=$before
  [ "$kind" = missing ] && expected_names=y
  [ "$(ls -A "$dir" | tr '\n' ' ' | sed 's/ $//')" = "$(echo $expected_names)" ] ||
    fail "leveldump onto a $kind: the folder holds [$(ls -A "$dir" | tr '\n' ' ')]"
done <<'TABLE'
regular|0||file
missing|0||file
directory|1|it is a directory, not a regular file|directory
fifo|1|it is a FIFO, not a regular file|fifo
device|1|it is a device, not a regular file|device
link|1|it is a link, not a regular file|link to y.end
dangling|1|it is a link, not a regular file|link to y.gone
TABLE

# ---- drennik -record onto what is not a regular file: said at the start, the game plays on ---------
for kind in device fifo directory; do
  dir=$work/record_$kind
  mkdir -p "$dir"
  if ! make_target "$kind" "$dir/x"; then
    echo "SKIPPED: -record onto a $kind: only root may make one"
    continue
  fi
  start_game "record_$kind" drennik -noaudio -dir "$src/data/" -record x || continue
  quit
  named=$kind
  [ "$kind" = fifo ] && named=FIFO
  [ "$(grep -v '^ALSA\|^Xlib' "$run_dir/err")" = "Demo file x cannot be written: it is a $named, not a regular file; playing without recording" ] ||
    fail "-record onto a $kind: errors [$(cat "$run_dir/err")]"
  [ "$(kind_of "$dir/x")" = "$kind" ] || fail "-record onto a $kind: $(kind_of "$dir/x") left"
  names=$(ls -A "$dir" | grep -vx 'err\|out' | tr '\n' ' ')
  [ "$names" = "x " ] || fail "-record onto a $kind: the folder holds [$names]"
done

# ---- a full disk: F10 and F2 say so on errors, and leave no file --------------------------------
disk=$work/disk
mkdir -p "$disk"
if [ "$(id -u)" -ne 0 ] || ! mount -t tmpfs -o size=16k tmpfs "$disk"; then
  echo "SKIPPED: the full disk: only root may mount the small file system it fills"
else
  trap 'umount -l "$disk"; cleanup' EXIT
  head -c 1M /dev/zero >"$disk/filler" 2>/dev/null
  run_dir=$work/full
  mkdir -p "$run_dir"
  (cd "$disk" && XDG_CONFIG_HOME=$run_dir/config XDG_DATA_HOME=$run_dir/data \
    exec "$binary" -noaudio -dir "$src/data/" >"$run_dir/out" 2>"$run_dir/err" </dev/null) &
  pid=$!
  find_window 60
  if [ -z "$wid" ]; then
    fail "full disk: no window"
  else
    wait_for_play || fail "full disk: nothing drawn"
    key F10
    key F2
    wait_for grep -q 'backup/' "$run_dir/err"
    quit
    # F10's picture is taken when its frame is shown, F2's save as the key is read: when both keys come
    # in one pass the save speaks first.
    said=$(grep '^drennik: ' "$run_dir/err" | sed 's/_[0-9]*\.bmp:/_N.bmp:/; s|backup/save_[0-9]*|backup/save_N|' | sort)
    [ "$said" = "drennik: backup/save_N not saved: the disk is full
drennik: save not saved: the disk is full
drennik: screenshot not written: drennik_screenshot_N.bmp: the disk is full" ] || fail "full disk: errors [$said]"
    [ "$(grep -c '^error $' "$run_dir/out")" -eq 2 ] || fail "full disk: F2 did not print its two error lines"
    [ "$(ls -A "$disk" | tr '\n' ' ')" = "backup filler " ] || fail "full disk: it holds [$(ls -A "$disk")]"
    [ -z "$(ls -A "$disk/backup")" ] || fail "full disk: backup/ holds [$(ls -A "$disk/backup")]"
  fi
fi

[ "$failures" -eq 0 ] && echo "PASS"
exit $((failures > 0))
