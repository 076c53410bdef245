#!/usr/bin/env bash
# Installs what is needed, builds the program, prepares a demo installation and starts Velmora
# on its demo call database.
#   VELMORA_HOME  installation folder to prepare (default: ~/Velmora)
#   BUILD_DIR     build folder (default: build/ in the source tree)
#   arguments are passed to the program instead of the demo database, e.g. another TABLE.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export BUILD_DIR=${BUILD_DIR:-$root/build}
home=${VELMORA_HOME:-$HOME/Velmora}
"$root/scripts/setup.sh"
# Only what is started: the program, and velmora-cli that makes the demo database.
"$root/scripts/build.sh" --target velmora velmora-cli
"$root/scripts/install-demo.sh" "$home"
home=$(cd "$home" && pwd)
(($#)) || set -- "$home/Bases/office.dbf"
if [[ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
  echo "No display: starting under xvfb-run." >&2
  exec xvfb-run -a "$BUILD_DIR/src/velmora" "$@"
fi
exec "$BUILD_DIR/src/velmora" "$@"
