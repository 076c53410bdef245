#!/usr/bin/env bash
# Installs what is needed, builds Velmora and runs every test suite; then builds the test
# suites again with AddressSanitizer and UndefinedBehaviorSanitizer (build-sanitize/, no
# benchmarks) and runs them once more.
#   VELMORA_SKIP_SANITIZE=1  leaves the sanitizer build out, for a quick run at the desk;
#                            CI (CI=true) runs it all the same
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
export QT_QPA_PLATFORM=offscreen

run_suites() {
  local build=$1
  BUILD_DIR=$build "$root/scripts/build.sh"
  (cd "$build" && ctest --output-on-failure -j"$(nproc)" --timeout 600)
}

run_suites "${BUILD_DIR:-$root/build}"

if [[ ${VELMORA_SKIP_SANITIZE:-} == 1 && ${CI:-} != true ]]; then
  echo "Sanitizer build skipped (VELMORA_SKIP_SANITIZE=1)."
  exit 0
fi
echo "== The tests again, built with AddressSanitizer and UndefinedBehaviorSanitizer"
# A report names the file and line of the fault, with the whole stack.
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
CMAKE_OPTIONS=-DVELMORA_SANITIZE=ON run_suites "$root/build-sanitize"
