#!/usr/bin/env bash
# Prepares an installation folder: the six working subfolders, the demo data (files the person
# already has are kept) and the settings file that points the program at the folder.
# Everything is generated: the templates, logs, prefix list and saved filter by
# scripts/demo_files.py, the reference texts by scripts/demo_reference.py, and the dBASE tables
# from them by velmora-cli.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
home=${1:?usage: install-demo.sh FOLDER}
mkdir -p "$home"
home=$(cd "$home" && pwd)
for sub in ATC Bases Logs Filters CSV_Files Tel_Codes Tables; do
  mkdir -p "$home/$sub"
done
python3 "$root/scripts/demo_files.py" "$home"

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

cli="${BUILD_DIR:-$root/build}/src/velmora-cli"
[[ -x "$cli" ]] || exit 0

# Runs velmora-cli quietly; what it said is shown only when it fails, and the program still
# starts without that piece of the demo. The reference commands run the program's start-up
# first, which reports the tables not made yet.
run() {
  local out
  if ! out=$("$cli" "$@" 2>&1); then
    echo "velmora-cli $1 failed; the demo goes without it:" >&2
    echo "$out" >&2
  fi
}

# A ready call database made from each demo log through its template, for "Открыть...".
for name in office branch warehouse; do
  if [[ ! -f "$home/Bases/$name.dbf" ]]; then
    run create --table "$home/Bases/$name.dbf" --template "$home/ATC/$name.atc" \
      --log "$home/Logs/$name.log"
  fi
done

# The reference data and two substitution tables, made by the program's own commands from
# generated texts.
texts=$(mktemp -d)
trap 'rm -rf "$texts"' EXIT
python3 "$root/scripts/demo_reference.py" "$texts"
# The codes text stays in the installation for "Импорт таблицы телефонных кодов...".
cp -n "$texts/codes.txt" "$home/Tel_Codes/codes.txt"
# Decided before either runs: the start-up of the first puts an empty Codes.dbf in place of a
# missing one.
codes=$([[ -f "$home/Tel_Codes/Codes.dbf" ]] || echo missing)
zones=$([[ -f "$home/Tel_Codes/Indexes.dbf" ]] || echo missing)
if [[ $codes == missing ]]; then
  run import-codes --file "$texts/codes.txt"
fi
if [[ $zones == missing ]]; then
  run set-zones --file "$texts/zones.txt"
fi
for table in Отделы:departments Линии:lines; do
  if [[ ! -f "$home/Tables/${table%%:*}.dbf" ]]; then
    run write-table --file "$texts/${table##*:}.txt" --table "$home/Tables/${table%%:*}.dbf"
  fi
done
