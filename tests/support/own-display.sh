#!/bin/sh
# Runs a test command on a virtual X display of its own when the run has a display at all: tests
# that drive a hosted editor with the display's real pointer and keyboard (and read the screen
# back) then never meet another test's windows or lose the keyboard focus to them. The server
# picks a free display number itself (-displayfd), so runs side by side never race for one.
set -eu
if [ -z "${DISPLAY:-}" ] || ! command -v Xvfb >/dev/null 2>&1; then
  exec "$@"
fi
dir=$(mktemp -d "${TMPDIR:-/tmp}/ostrivo-display.XXXXXX")
Xvfb -displayfd 3 -screen 0 2560x1600x24 -nolisten tcp 3>"$dir/number" >/dev/null 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; rm -rf "$dir"' EXIT
trap 'exit 1' INT TERM
# The server writes its number once it takes connections.
tries=0
until [ -s "$dir/number" ]; do
  if ! kill -0 "$server" 2>/dev/null || [ "$tries" -ge 400 ]; then
    echo "own-display.sh: the virtual display did not start" >&2
    exit 1
  fi
  tries=$((tries + 1))
  sleep 0.05
done
DISPLAY=":$(head -n 1 "$dir/number")"
export DISPLAY
unset XAUTHORITY
status=0
"$@" || status=$?
exit "$status"
