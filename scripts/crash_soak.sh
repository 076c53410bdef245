#!/usr/bin/env bash
# Kills velmora-cli create, update and update-from at many more points of a bigger run than
# the test suite does, checking after each kill what it left and, for the updates, that the
# next run stores every call once (tests/crash/).
#   CALLS  calls in the log (default 200000)
#   KILLS  kills per case (default 200)
#   BUILD_DIR  build folder (default: build/ in the source tree)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
BUILD_DIR=$build "$root/scripts/build.sh" --target crash_tests
VELMORA_CRASH_CALLS=${CALLS:-200000} VELMORA_CRASH_KILLS=${KILLS:-200} \
  nice "$build/tests/crash_tests"
