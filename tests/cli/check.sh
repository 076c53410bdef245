# Sourced by the CLI test scripts: a temporary folder removed on exit, and `check` counting the
# differences in `failures`.
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0
check() {  # check NAME EXPECTED ACTUAL
  if [[ "$2" != "$3" ]]; then
    echo "FAIL $1: expected [$2], got [$3]"
    failures=$((failures + 1))
  fi
}
check_usage() {  # check_usage ARGS: velmora-cli ($cli) given ARGS exits 2 and shows its usage
  # shellcheck disable=SC2086
  "$cli" $1 >/dev/null 2>"$dir/err"
  check "usage error: $1" 2 $?
  check "usage shown: $1" yes "$(grep -q '^usage:' "$dir/err" && echo yes)"
}
finish() {  # finish: the count of failed checks and the exit status
  if ((failures)); then
    echo "$failures failed"
    exit 1
  fi
  echo "all passed"
}
