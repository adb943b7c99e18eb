#!/usr/bin/env bash
# make_demos.sh: records demos/ anew, one demo per shipped level, each flown out of its level by the
# demo pilot in the real game loop, and checks that the game plays every one back to the same end.
#   tools/demos/make_demos.sh [build directory]   (default build/; builds drennik and demopilot there first)
# Run it whenever a level or a rule changes how a demo ends, and commit the demos with that change.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}

# Always an X server of its own, with the pointer where a fresh server puts it: the same files for
# everyone who runs this.
if [ -z "${DRENNIK_DEMOS_OWN_DISPLAY:-}" ]; then
  exec env DRENNIK_DEMOS_OWN_DISPLAY=1 xvfb-run -a -s "-screen 0 1024x768x24 -noreset" bash "$0" "$@"
fi

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j 8 --target drennik demopilot >/dev/null

export SDL_AUDIODRIVER=dummy
scratch=$(mktemp -d /tmp/drennik_demos_XXXXXX)
trap 'rm -rf "$scratch"' EXIT
mkdir -p demos demos/classic

# Every level gets a seed of its own, the same at every run of this script: one demo by today's rules
# in demos/, one by the rules as first built in demos/classic/.
"$build/tools/demopilot" --levels >"$scratch/levels"
for rules in standard classic; do
  folder=demos
  pilot_rules=()
  if [ "$rules" = classic ]; then folder=demos/classic; pilot_rules=(--classic); fi
  while read -r number name; do
    demo=$scratch/$name.demo
    if ! "$build/tools/demopilot" "${pilot_rules[@]}" "$PWD/data/" "$number" $((19000 + number)) "$demo" \
      >"$scratch/pilot.out" 2>&1; then
      echo "level $number ($name, $rules rules): the pilot did not clear it" >&2
      tail -3 "$scratch/pilot.out" >&2
      exit 1
    fi
    if ! "$build/drennik" -noaudio -dir "$PWD/data/" -timedemo "$demo" >"$scratch/play.out" 2>&1; then
      echo "level $number ($name, $rules rules): the recording does not play back to its end" >&2
      cat "$scratch/play.out" >&2
      exit 1
    fi
    mv "$demo" "$folder/$name.demo"
    echo "$folder/$name.demo: $(grep -c '^f ' "$folder/$name.demo") frames, $(grep '^end ' "$folder/$name.demo")"
  done <"$scratch/levels"
done
