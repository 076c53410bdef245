#!/usr/bin/env bash
# Configures and builds Velmora (Release with debug info).
#   BUILD_DIR      build folder (default: build/ in the source tree)
#   CMAKE_OPTIONS  more options for the configure step, e.g. -DVELMORA_SANITIZE=ON
#   extra arguments are passed to the build tool, e.g. --target velmora
# ccache is used when it is installed; nothing requires it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" \
  ${CMAKE_OPTIONS:-} >/dev/null
cmake --build "$build" -j"$(nproc)" "$@"
