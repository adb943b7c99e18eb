#!/usr/bin/env bash
# sounds_test.sh: the shipped sounds are exactly what tools/media/make_sounds.py makes, run after run.
set -euo pipefail
src="${DRENNIK_SOURCE_DIR:-$(cd "$(dirname "$0")/.." && pwd)}"
work="$(mktemp -d /tmp/drennik_sounds_test_XXXXXX)"
trap 'rm -rf "$work"' EXIT

python3 "$src/tools/media/make_sounds.py" "$work/a" >/dev/null
python3 "$src/tools/media/make_sounds.py" "$work/b" >/dev/null
status=0
for name in drennik_title8 failed passed collision2; do
  if ! cmp -s "$work/a/$name.ogg" "$work/b/$name.ogg"; then
    echo "FAIL: two runs of make_sounds.py give different $name.ogg"; status=1
  fi
  if ! cmp -s "$work/a/$name.ogg" "$src/data/$name.ogg"; then
    echo "FAIL: data/$name.ogg is not what make_sounds.py makes"; status=1
  fi
done
[ $status -eq 0 ] && echo "4 sounds regenerate byte for byte"
exit $status
