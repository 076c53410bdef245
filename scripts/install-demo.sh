#!/usr/bin/env bash
# Prepares an installation folder: the six working subfolders, the demo data (files the person
# already has are kept) and the settings file that points the program at the folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
home=${1:?usage: install-demo.sh FOLDER}
mkdir -p "$home"
home=$(cd "$home" && pwd)
for sub in ATC Bases Logs Filters CSV_Files Tel_Codes; do
  mkdir -p "$home/$sub"
done
cp -rn "$root/demo/." "$home/"

# A ready call database made from the demo log, for "Открыть...".
cli="${BUILD_DIR:-$root/build}/src/velmora-cli"
if [[ -x "$cli" && ! -f "$home/Bases/demo.dbf" ]]; then
  "$cli" create --table "$home/Bases/demo.dbf" --template "$home/ATC/demo.atc" \
    --log "$home/Logs/demo.log" >/dev/null
fi

config=${XDG_CONFIG_HOME:-$HOME/.config}/Obrin
mkdir -p "$config"
# The value in double quotes with its backslashes, quotes and line ends escaped, as QSettings
# writes it, so that a folder holding "," or ";" reads back whole.
value=${home//\\/\\\\}
value=${value//\"/\\\"}
value=${value//$'\n'/\\n}
value=${value//$'\r'/\\r}
printf '[Settings]\nPath="%s"\n' "$value" > "$config/Velmora.conf"
echo "Installation folder: $home (settings: $config/Velmora.conf)"
