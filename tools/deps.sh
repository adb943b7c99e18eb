#!/usr/bin/env bash
# deps.sh: installs the Debian packages that building, playing and testing drennik need, only those missing.
set -euo pipefail

packages=(cmake g++ make pkg-config libsdl1.2-dev libsdl-mixer1.2-dev libgl-dev libglu1-mesa-dev
  libgl1-mesa-dri xvfb xauth xdotool x11-apps imagemagick sox libsox-fmt-base vorbis-tools
  libgtest-dev libgmock-dev libbenchmark-dev desktop-file-utils appstream man-db groff-base dpkg-dev file
  python3 libx11-dev)
if [ "${1:-}" = "--sanitize" ]; then packages+=(clang libclang-rt-14-dev); fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
