#!/usr/bin/env bash
# idle_cpu.sh: how much of a core the real game takes while played, paused and iconified, and the frames
# it shows meanwhile, on an X server of its own (800 x 600, level 1, the probe standing, default llvmpipe).
#   bench/idle_cpu.sh [build directory] [seconds for each state]   (default build/ and 10)
# Share of a core: the game's user and system time over the wall time, from /proc; frames: a preloaded
# SDL_GL_SwapBuffers counts them (build/tests/libswap_count.so, built with the tests).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$root/${1:-build}
seconds=${2:-10}
[ -x "$build/drennik" ] && [ -f "$build/tests/libswap_count.so" ] ||
  { echo "build $build first (cmake --build ${1:-build})" >&2; exit 1; }

if [ -z "${DRENNIK_IDLE_OWN_DISPLAY:-}" ]; then
  exec env DRENNIK_IDLE_OWN_DISPLAY=1 bash tests/support/own_display.sh bash "$0" "$@"
fi

scratch=$(mktemp -d /tmp/drennik_idle_XXXXXX)
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$scratch"' EXIT
export SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME=$scratch/config XDG_DATA_HOME=$scratch/data

(cd "$scratch" && DRENNIK_SWAP_COUNT=$scratch/swaps LD_PRELOAD=$build/tests/libswap_count.so \
  exec "$build/drennik" -noaudio -dir "$root/data/" >"$scratch/out" 2>&1 </dev/null) &
pid=$!
wid=$(timeout 60 xdotool search --sync --pid "$pid" --name '^drennik$' | head -1)
sleep 3
xdotool mousemove --window "$wid" 400 300 click 1
sleep 1

ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
frames() { tr -d ' ' <"$scratch/swaps"; }
now_ms() { date +%s%3N; }
# measure NAME: the share of a core and the frames a second over the next $seconds seconds.
measure() {
  local t0 c0 f0 t1 c1 f1
  t0=$(now_ms) c0=$(cpu_ticks) f0=$(frames)
  sleep "$seconds"
  t1=$(now_ms) c1=$(cpu_ticks) f1=$(frames)
  awk -v name="$1" -v c=$((c1 - c0)) -v f=$((f1 - f0)) -v ms=$((t1 - t0)) -v hz="$ticks" \
    'BEGIN { printf "%-10s %6.1f %% of a core  %7.1f frames a second\n", name, 100 * c / hz / (ms / 1000), f / (ms / 1000) }'
}

measure playing
xdotool key --window "$wid" Pause
sleep 1
measure paused
xdotool key --window "$wid" Pause
xdotool windowunmap --sync "$wid"
sleep 1
measure iconified
echo "load: $(uptime | sed 's/.*load average: //')"
