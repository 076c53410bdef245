#!/usr/bin/env bash
# Checks that every C++ file of the source tree is formatted as .clang-format wants.
#   check_format.sh [SOURCE_ROOT]
# Exits 77, which ctest counts as skipped, where clang-format is not installed.
set -uo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
format=$(command -v clang-format || command -v clang-format-14 || true)
if [[ -z $format ]]; then
  echo "clang-format is not installed: the format check is skipped (scripts/setup.sh installs it)"
  exit 77
fi
cd "$root" || exit 1
dirs=()
for d in src tests bench fuzz; do [[ -d $d ]] && dirs+=("$d"); done
mapfile -t files < <(find "${dirs[@]}" -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
if ! "$format" --dry-run --Werror "${files[@]}"; then
  echo "Not formatted as .clang-format wants; run: clang-format -i <file>"
  exit 1
fi
echo "${#files[@]} files formatted as .clang-format wants ($("$format" --version))"
