#!/usr/bin/env bash
# The demo installation as scripts/install-demo.sh prepares it: every generated template reads
# back through velmora-cli and its log imports into a call table with the calls the generator
# wrote, the parameters of the call-info column fill their columns, the saved filter, the
# reference data and the substitution tables work; a second run keeps what is there, and the
# generator writes the same bytes every time.
set -u
cli=$1
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$(dirname "$0")/check.sh"
utf8() { iconv -f cp1251 -t utf-8 "$@"; }
holds() {  # holds FILE TEXT: whether the cp1251 file holds TEXT
  if grep -qa "$(printf %s "$2" | iconv -f utf-8 -t cp1251)" "$1"; then echo yes; else echo no; fi
}

export XDG_CONFIG_HOME=$dir/config XDG_CONFIG_DIRS=$dir/nowhere
export BUILD_DIR
BUILD_DIR=$(cd "$(dirname "$cli")/.." && pwd)
home=$dir/Velmora
if ! out=$("$root/scripts/install-demo.sh" "$home" 2>&1); then
  echo "FAIL install-demo.sh: $out"
  exit 1
fi
check "install messages" "Installation folder: $home (settings: $XDG_CONFIG_HOME/Obrin/Velmora.conf)" \
  "$out"
check "settings" "$(printf '[Settings]\nPath="%s"' "$home")" "$(cat "$XDG_CONFIG_HOME/Obrin/Velmora.conf")"

# Three records in each log are not calls (the header and two lines that hold no date) and
# are left out; every call is in its table.
for entry in office:4000 branch:2500 warehouse:3000; do
  name=${entry%%:*}
  records=$(grep -c $'\r$' "$home/Logs/$name.log")
  check "$name records in the log" $((${entry##*:} + 4)) "$records"
  check "$name calls" "${entry##*:}" "$("$cli" count --table "$home/Bases/$name.dbf")"
done

# Each layout's columns, as the export writes them: a date without a year takes the current
# one, am/pm times and NN'SS durations read, three blanks in place of the hours read as none.
"$cli" export-csv --table "$home/Bases/office.dbf" --out "$dir/office.csv" >/dev/null
check "office call" "01.09.2025;7:39:58;0:01:18;0113;004;84822139380;;;;;;" \
  "$(utf8 "$dir/office.csv" | head -1 | tr -d '\r')"
"$cli" export-csv --table "$home/Bases/branch.dbf" --out "$dir/branch.csv" >/dev/null
check "branch afternoon call" "01.09.$(date +%Y);12:41:00;0:01:13;0103;001;9661525;;;;;;" \
  "$(utf8 "$dir/branch.csv" | grep -m1 ';12:41:00;' | tr -d '\r')"
"$cli" export-csv --table "$home/Bases/warehouse.dbf" --out "$dir/warehouse.csv" >/dev/null
check "warehouse outgoing call with an account" \
  "01.09.2025;9:16:00;0:01:06;0121;005;5770637;3167;;Исходящий;;;" \
  "$(utf8 "$dir/warehouse.csv" | grep -m1 -E ';[0-9]{4};;Исходящий' | tr -d '\r')"
check "warehouse incoming call" "01.09.2025;7:32:00;0:03:21;0119;001;83532013574;;;Входящий;;;" \
  "$(utf8 "$dir/warehouse.csv" | grep -m1 'Входящий' | tr -d '\r')"
check "warehouse call of an hour" "01.09.2025;14:46:00;1:35:32;0117;008;89997360881;6962;;Исходящий;;;" \
  "$(utf8 "$dir/warehouse.csv" | grep -m1 ';1:35:32;' | tr -d '\r')"

check "saved filter" 175 \
  "$("$cli" count --table "$home/Bases/office.dbf" --filter "$home/Filters/Межгород бухгалтерии.ftr")"
check "tariff" "4000 calls priced of 4000, 4000 rows rewritten" \
  "$("$cli" tariff --table "$home/Bases/office.dbf" --local-cost 1,5)"
"$cli" export-csv --table "$home/Bases/office.dbf" --out "$dir/priced.csv" >/dev/null
check "a mobile call priced by its zone" "01.09.2025;10:46:28;0:02:48;0113;006;89066066960;;15;;Моб. Билайн;;" \
  "$(utf8 "$dir/priced.csv" | grep -m1 'Моб\.' | tr -d '\r')"
check "prefixes" "8;810;" "$(cat "$home/Tel_Codes/Country_Codes.txt")"
check "phone codes" yes "$(holds "$home/Tel_Codes/Codes.dbf" 'Санкт-Петербург')"
check "codes text for the import command" yes "$(holds "$home/Tel_Codes/codes.txt" '812;Санкт-Петербург;2')"
check "departments table" yes "$(holds "$home/Tables/Отделы.dbf" 'Бухгалтерия')"
check "lines table" yes "$(holds "$home/Tables/Линии.dbf" 'Факс')"

# A second run changes nothing: the tables it would make are there, the files are kept.
before=$(cd "$home" && find . -type f -print0 | sort -z | xargs -0 md5sum)
"$root/scripts/install-demo.sh" "$home" >/dev/null 2>&1
check "second run keeps every file" "$before" \
  "$(cd "$home" && find . -type f -print0 | sort -z | xargs -0 md5sum)"

python3 "$root/scripts/demo_files.py" "$dir/again"
for file in ATC/office.atc ATC/branch.atc ATC/warehouse.atc Logs/office.log Logs/branch.log \
  Logs/warehouse.log; do
  cmp -s "$dir/again/$file" "$home/$file" || check "$file written the same again" same differs
done

((failures == 0)) || exit 1
echo "demo installation: all checks passed"
