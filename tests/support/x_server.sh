# x_server.sh: starts an X server of a script's own; source it, then call start_x_server.
# The server picks a free display itself (-displayfd), so scripts started at the same moment never
# race for one number.

# start_x_server: starts Xvfb (1024 x 768, 24 bits), waits until it takes connections, exports DISPLAY
# and sets x_server to its process id. False, with a line on stderr, when no server came up.
start_x_server() {
  local number_file number
  number_file=$(mktemp /tmp/drennik_display_XXXXXX)
  Xvfb -displayfd 3 -screen 0 1024x768x24 -noreset -nolisten tcp 3>"$number_file" 2>/dev/null &
  x_server=$!
  # The server writes its display number once it takes connections.
  for _ in $(seq 1 200); do
    [ -s "$number_file" ] && break
    kill -0 "$x_server" 2>/dev/null || break
    sleep 0.05
  done
  number=$(tr -dc 0-9 <"$number_file")
  rm -f "$number_file"
  [ -n "$number" ] || { echo "Xvfb did not start" >&2; return 1; }
  export DISPLAY=:$number
}
