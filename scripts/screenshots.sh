#!/usr/bin/env bash
# Makes the README's screenshots: the end-to-end session test runs on an X server of its own
# with the openbox window manager and saves the screen at the moments the tour shows
# (docs/screenshots/tour_*.png).
#   BUILD_DIR  build folder (default: build/ in the source tree)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export BUILD_DIR=${BUILD_DIR:-$root/build}
"$root/scripts/setup.sh"
"$root/scripts/build.sh" --target gui_e2e_session_test velmora-cli
export VELMORA_SCREENSHOTS=$root/docs/screenshots QT_QPA_PLATFORM=xcb
xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
  openbox >/dev/null 2>&1 &
  sleep 1
  "$BUILD_DIR/tests/gui_e2e_session_test" -silent
  status=$?
  kill %1
  exit $status'
ls "$VELMORA_SCREENSHOTS"/tour_*.png
