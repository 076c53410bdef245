#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each in turn for SECONDS seconds; exits 1
# when any of them finds an input that crashes, leaks, hangs or trips a sanitizer.
#
#   fuzz/run.sh SECONDS [TARGET...]    TARGET as named in fuzz/corpus/ (default: all)
#
#   FUZZ_BUILD_DIR  build folder (default: build-fuzz/ in the source tree); the corpus each
#                   target grows is kept in it (corpus/TARGET), findings in findings/TARGET/,
#                   the output of each run in logs/TARGET.log
#   FUZZ_FLAGS      more libFuzzer flags, e.g. "-jobs=2 -workers=2"
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
usage() {
  echo "usage: fuzz/run.sh SECONDS [TARGET...]   (targets: $(cd "$root/fuzz/corpus" && echo *))" >&2
  exit 2
}
[[ $# -ge 1 && $1 =~ ^[0-9]+$ && $1 -gt 0 ]] || usage
seconds=$1
shift

targets=()
if (($#)); then
  for t in "$@"; do
    t=${t%_fuzz}
    [[ -f $root/fuzz/${t}_fuzz.cpp ]] || { echo "fuzz/run.sh: no target $t" >&2; usage; }
    targets+=("$t")
  done
else
  for src in "$root"/fuzz/*_fuzz.cpp; do
    t=$(basename "$src" .cpp)
    targets+=("${t%_fuzz}")
  done
fi

"$root/scripts/setup.sh" --fuzz
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}
launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DVELMORA_FUZZ=ON "${launcher[@]}" >/dev/null
cmake --build "$build" -j"$(nproc)" --target "${targets[@]/%/_fuzz}"

export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:symbolize=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
status=0
summary=()
for t in "${targets[@]}"; do
  mkdir -p "$build/corpus/$t" "$build/findings/$t" "$build/logs"
  log=$build/logs/$t.log
  flags=(-max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1
         -artifact_prefix="$build/findings/$t/")
  [[ -f $root/fuzz/$t.dict ]] && flags+=(-dict="$root/fuzz/$t.dict")
  echo "== $t: $seconds s"
  start=$(date +%s)
  # New inputs go to the first folder, so the seeds in fuzz/corpus/ stay as committed.
  # shellcheck disable=SC2086
  if "$build/fuzz/${t}_fuzz" "${flags[@]}" ${FUZZ_FLAGS:-} "$build/corpus/$t" \
      "$root/fuzz/corpus/$t" >"$log" 2>&1; then
    result="no finding"
  else
    result="FINDING (see $log and $build/findings/$t/)"
    status=1
    tail -n 40 "$log" >&2
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  summary+=("$t: $(($(date +%s) - start)) s, ${runs:-?} runs, $result")
  echo "${summary[-1]}"
done
echo
printf '%s\n' "${summary[@]}"
exit $status
