#!/usr/bin/env bash
# serve.sh: serves build-web/ (or another folder) on a local port until stopped; prints the page's
# address once it answers.
#   tools/web/serve.sh [port [folder]]   (nothing or 0: a free port)
set -euo pipefail
cd "$(dirname "$0")/../.."
port=${1:-0}
folder=${2:-build-web}
if [ "$port" = 0 ]; then
  port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
fi
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$folder" >/dev/null 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null' EXIT INT TERM
for _ in $(seq 100); do
  if python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/index.html')" 2>/dev/null; then
    echo "http://127.0.0.1:$port/index.html"
    wait "$server"
    exit $?
  fi
  sleep 0.1
done
echo "serve.sh: the server on port $port did not answer" >&2
exit 1
