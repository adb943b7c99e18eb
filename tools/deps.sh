#!/usr/bin/env bash
# deps.sh: installs the Debian packages that building, playing and testing drennik need, only those missing.
#   tools/deps.sh              what building and the suite need
#   tools/deps.sh --sanitize   and clang with its sanitizer runtimes
#   tools/deps.sh --web        and Debian's emscripten and chromium, and npm's playwright-core (the
#                              driver for Debian's chromium; it downloads no browser) in build-webdriver/
#   tools/deps.sh --compat DIR and unpacks Debian's SDL 1.2 over SDL 2 (libsdl1.2-compat) with the SDL 2
#                              library it runs on into DIR, without installing it: the machine keeps its
#                              classic SDL 1.2, and LD_LIBRARY_PATH=DIR/lib runs a binary on the layer.
set -euo pipefail

packages=(cmake g++ make pkg-config libsdl1.2-dev libsdl-mixer1.2-dev libgl-dev libglu1-mesa-dev
  libgl1-mesa-dri xvfb xauth xdotool x11-apps x11-utils imagemagick sox libsox-fmt-base vorbis-tools
  libgtest-dev libgmock-dev libbenchmark-dev desktop-file-utils appstream man-db groff-base dpkg-dev file
  lintian python3 libx11-dev)
if [ "${1:-}" = "--sanitize" ]; then packages+=(clang libclang-rt-14-dev); fi
# On SDL 2 a window goes full screen through the window manager: the suite brings one for that.
if [ "${1:-}" = "--compat" ]; then packages+=(openbox); fi
if [ "${1:-}" = "--web" ]; then
  packages+=(emscripten chromium gzip)
  # npm comes with some builds of node (as Node's own packages ship it); Debian's otherwise.
  command -v npm >/dev/null 2>&1 || packages+=(npm)
fi

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -ne 0 ]; then
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if [ "${1:-}" = "--web" ]; then
  driver=build-webdriver
  playwright=1.66.1
  if [ ! -f "$driver/node_modules/playwright-core/package.json" ] ||
    ! grep -q "\"version\": \"$playwright\"" "$driver/node_modules/playwright-core/package.json"; then
    mkdir -p "$driver"
    echo "Installing playwright-core $playwright into $driver"
    # The package alone: its browser downloads are never run (the tests drive Debian's chromium).
    PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm install --prefix "$driver" --no-audit --no-fund --no-save \
      "playwright-core@$playwright" >/dev/null
  fi
  exit 0
fi

[ "${1:-}" = "--compat" ] || exit 0

# The compatibility layer, unpacked once: DIR/lib holds its libSDL-1.2.so.0 and the libSDL2 it opens.
dir=${2:?usage: $0 --compat DIR}
compat_packages=(libsdl1.2-compat libsdl2-2.0-0)
[ -e "$dir/lib/libSDL-1.2.so.0" ] && [ -e "$dir/lib/libSDL2-2.0.so.0" ] && exit 0
rm -rf "$dir"
mkdir -p "$dir/debs" "$dir/root" "$dir/lib"
dir=$(cd "$dir" && pwd)
# apt-get download works as the unprivileged _apt user where it can: let it write there.
if [ "$(id -u)" -eq 0 ] && id _apt >/dev/null 2>&1; then chown _apt "$dir/debs"; fi
if ! (cd "$dir/debs" && apt-get download -qq "${compat_packages[@]}" 2>/dev/null); then
  echo "Fetching the package lists for ${compat_packages[*]}"
  $sudo apt-get update -qq
  (cd "$dir/debs" && apt-get download -qq "${compat_packages[@]}")
fi
for deb in "$dir"/debs/*.deb; do dpkg-deb -x "$deb" "$dir/root"; done
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || gcc -print-multiarch)
ln -sf "../root/usr/lib/$multiarch/sdl12-compat/libSDL-1.2.so.0" "$dir/lib/libSDL-1.2.so.0"
ln -sf "../root/usr/lib/$multiarch/libSDL2-2.0.so.0" "$dir/lib/libSDL2-2.0.so.0"
for so in "$dir"/lib/*; do
  [ -e "$so" ] || { echo "deps.sh: $so is not in the unpacked packages" >&2; exit 1; }
done
echo "SDL 1.2 compatibility layer: $(cd "$dir/debs" && echo *.deb) unpacked in $dir"
