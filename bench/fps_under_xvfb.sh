#!/usr/bin/env bash
# Frames per second of the real window under Xvfb at 1920 x 1080: fels.3ds in the start-up
# display mode and the built-in heart in Gouraud, each over 300 scripted frames.
#   bench/fps_under_xvfb.sh [path/to/quarnel]   (default: build/rel/quarnel, a Release build)
# The main loop sleeps 8 ms per frame as the workbench does, so about 125 is the ceiling.
set -euo pipefail
cd "$(dirname "$0")/.."
exe=${1:-build/rel/quarnel}
[ -x "$exe" ] || { echo "no program at $exe (build the quarnel target first)" >&2; exit 1; }
command -v xvfb-run >/dev/null || { echo "needs xvfb-run (Debian package xvfb)" >&2; exit 1; }

run() {  # name, events, arguments...
  local name=$1 events=$2
  shift 2
  local line
  line=$(QUARNEL_FPS=1 QUARNEL_TEST_EVENTS="$events" SDL_VIDEODRIVER=x11 \
    xvfb-run -a -s '-screen 0 1920x1080x24' "$exe" "$@" 2>&1 | grep 'frames per second over' || true)
  echo "$name: ${line:-no figure (the run failed)}"
}

# 10 frames of start-up, then 300 measured ones.
run "fels.3ds, start-up mode (spot light)" "wait:310;key:Escape" tests/data/models/3ds/fels.3ds
# The picker is cancelled (the heart), then Space opens "displaying model" and Down, Down,
# Return choose Gouraud.
run "heart, Gouraud" "key:Escape;key:Space;key:Down;key:Down;key:Return;wait:310;key:Escape"
