#!/usr/bin/env bash
# Installs what is needed, builds Velmora, prepares a demo installation and starts the program.
#   VELMORA_HOME  installation folder to prepare (default: ~/Velmora)
#   extra arguments are passed to the program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
"$root/scripts/install-demo.sh" "${VELMORA_HOME:-$HOME/Velmora}"
if [[ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
  echo "No display: starting under xvfb-run." >&2
  exec xvfb-run -a "$root/build/src/velmora" "$@"
fi
exec "$root/build/src/velmora" "$@"
