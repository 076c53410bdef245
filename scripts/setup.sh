#!/usr/bin/env bash
# Installs every Debian package Velmora needs to build, run and test. Safe to run again:
# it only calls apt-get when something is missing.
#   --fuzz  also clang with its libFuzzer runtime and the symbolizer, for fuzz/run.sh only
set -euo pipefail

packages=(
  build-essential g++ cmake ninja-build pkg-config clang-format
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core fonts-dejavu-extra fonts-liberation qt6-translations-l10n
  xvfb xauth x11-apps imagemagick libxcb1-dev poppler-utils openbox
  python3 python3-dbfread python3-dbf
  fpc fp-units-db libdbd-xbase-perl strace
  sqlite3 libsqlite3-dev
)
if [[ ${1:-} == --fuzz ]]; then
  packages+=(clang libclang-rt-14-dev llvm)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}"
fi
