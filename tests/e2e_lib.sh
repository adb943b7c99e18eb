# e2e_lib.sh: what the end-to-end scripts share: where the build is, an X server of their own,
# a scratch directory that goes when they end, and the failure count.
# Set e2e_binary (drennik or drennik-edit) and e2e_name (the scratch directory's prefix), then source it.

src=${DRENNIK_SOURCE_DIR:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
bin=${DRENNIK_BINARY_DIR:-$src/build}
binary=$bin/$e2e_binary
[ -x "$binary" ] || { echo "FAIL: no binary at $binary"; exit 1; }

# Every run of a script gets an X server of its own, so no other window takes the keys and clicks.
if [ -z "${DRENNIK_E2E_OWN_DISPLAY:-}" ]; then
  exec env DRENNIK_E2E_OWN_DISPLAY=1 xvfb-run -a -n $((200 + RANDOM % 500)) -s "-screen 0 1024x768x24 -noreset" \
    bash "$0"
fi

work=$(mktemp -d "/tmp/drennik_${e2e_name}_XXXXXX")
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
export SDL_AUDIODRIVER=dummy

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
