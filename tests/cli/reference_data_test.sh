#!/usr/bin/env bash
# velmora-cli import-codes, set-zones and write-table: what they write, their messages and
# exit codes, on an installation of its own (settings under a private XDG_CONFIG_HOME).
set -u
cli=$1
source "$(dirname "$0")/check.sh"
rows() {  # rows TABLE: one line per row, fields joined by "|", as python3-dbfread reads them
  /usr/bin/python3 -c '
import sys, dbfread
for r in dbfread.DBF(sys.argv[1]):
    print("|".join(str(v) for v in r.values()))' "$1"
}
cp1251() { iconv -f utf-8 -t cp1251; }

export XDG_CONFIG_HOME=$dir/config XDG_CONFIG_DIRS=$dir/nowhere
home=$dir/home
mkdir -p "$home/Tel_Codes" "$XDG_CONFIG_HOME/Obrin" "$dir/work"
printf '[Settings]\nPath=%s\n' "$home" > "$XDG_CONFIG_HOME/Obrin/Velmora.conf"
printf '8;810;' > "$home/Tel_Codes/Country_Codes.txt"

# Relative names are the caller's: start-up moves to the installation folder only afterwards.
printf '1=2,5\n2=3\r\n' > "$dir/work/zones.txt"
out=$(cd "$dir/work" && "$cli" set-zones --file zones.txt 2>"$dir/err")
check "set-zones exit" 0 $?
check "set-zones output" "2 zones" "$out"
check "zone table" $'1|2,5\n2|3' "$(rows "$home/Tel_Codes/Indexes.dbf")"

printf '495;Москва;1\r\n4212;Хабаровск;2\n495;Дубль;3\r\nбез разделителей\r\n8452;Саратов;01' | cp1251 \
  > "$dir/work/codes.txt"
out=$(cd "$dir/work" && "$cli" import-codes --file codes.txt 2>"$dir/err")
check "import exit" 0 $?
check "import output" "3 codes imported, 1 duplicate codes dropped, 1 lines skipped" "$out"
check "import quiet" "" "$(cat "$dir/err")"
check "phone code table" $'495|Москва|1|\n4212|Хабаровск|2|\n8452|Саратов|01|' \
  "$(rows "$home/Tel_Codes/Codes.dbf")"

# Duplicate zones: refused with the key named, the zone table as it was.
cp "$home/Tel_Codes/Indexes.dbf" "$dir/zones.before"
printf '1=4\n1=5\n' > "$dir/dup.txt"
"$cli" set-zones --file "$dir/dup.txt" >/dev/null 2>"$dir/err"
check "duplicate zones exit" 1 $?
check "duplicate zones message" yes "$(grep -q 'Номер зоны "1" встречается' "$dir/err" && echo yes)"
check "zone table kept" yes "$(cmp -s "$dir/zones.before" "$home/Tel_Codes/Indexes.dbf" && echo yes)"

"$cli" import-codes --file "$dir/none.txt" >/dev/null 2>"$dir/err"
check "missing import file exit" 1 $?
check "missing import file message" "Сообщение: Файл $dir/none.txt не найден!" "$(cat "$dir/err")"
"$cli" set-zones --file "$dir/none.txt" >/dev/null 2>&1
check "missing zones file exit" 1 $?

# Substitution tables: replaced, or appended to with --append.
printf '101=Бухгалтерия\r\n102=Склад\n' | cp1251 > "$dir/names.txt"
"$cli" write-table --file "$dir/names.txt" --table "$dir/names.dbf" >/dev/null 2>&1
check "write-table exit" 0 $?
check "written table" $'101|Бухгалтерия\n102|Склад' "$(rows "$dir/names.dbf")"
"$cli" write-table --file "$dir/names.txt" --table "$dir/names.dbf" --append >/dev/null 2>&1
check "appended rows" 4 "$(rows "$dir/names.dbf" | wc -l)"
"$cli" write-table --file "$dir/names.txt" --table "$dir/names.dbf" >/dev/null 2>&1
check "replaced rows" 2 "$(rows "$dir/names.dbf" | wc -l)"
printf '\n' > "$dir/empty.txt"
"$cli" write-table --file "$dir/empty.txt" --table "$dir/empty.dbf" >/dev/null 2>"$dir/err"
check "empty text exit" 1 $?
check "empty text message" "Сообщение: Таблица пуста!" "$(cat "$dir/err")"
check "nothing written for an empty text" no "$([[ -e $dir/empty.dbf ]] && echo yes || echo no)"

# Without settings the installation is unknown: said, and nothing done.
XDG_CONFIG_HOME=$dir/noconfig "$cli" import-codes --file "$dir/work/codes.txt" >/dev/null 2>"$dir/err"
check "not installed exit" 1 $?
check "not installed message" \
  "Сообщение: Программа установлена некорректно! Пожалуйста переустановите программу" \
  "$(cat "$dir/err")"

for args in "import-codes" "import-codes --file" "import-codes --file a --file b" \
            "import-codes --table a.dbf" "set-zones stray" "set-zones --file a --append" \
            "write-table --file a" "write-table --table t.dbf" \
            "write-table --file a --table t.dbf --append --append"; do
  check_usage "$args"
done

finish
