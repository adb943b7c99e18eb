#!/usr/bin/env bash
# own_display.sh: runs a program on an X server of its own, so that windows of tests running
# beside it can take neither its keyboard focus nor its pointer (a game that loses the focus pauses).
# Usage: own_display.sh PROGRAM [ARGUMENTS...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/x_server.sh"
x_server=""
trap '[ -n "$x_server" ] && { kill "$x_server" 2>/dev/null; wait "$x_server" 2>/dev/null; }' EXIT
trap 'exit 143' TERM INT
start_x_server || exit 1
status=0
"$@" || status=$?
exit "$status"
