#!/usr/bin/env bash
# velmora-cli set-prefixes, tariff, report, export-csv and summary on an installation of their own:
# their output, files, messages, exit codes and option errors.
set -u
cli=$1
source "$(dirname "$0")/check.sh"

# The installation: settings pointing at it, the template and log of four calls, the phone
# codes 495 (Москва, zone 1 at 2,5) and 4955 (Зеленоград, a zone the zone table lacks), made
# by the program's own commands.
inst=$dir/inst
mkdir -p "$inst"/{ATC,Bases,Logs,Filters,CSV_Files,Tel_Codes} "$dir/config/Obrin"
printf '[Settings]\nPath=%s\n' "$inst" > "$dir/config/Obrin/Velmora.conf"
export XDG_CONFIG_HOME=$dir/config XDG_CONFIG_DIRS=$dir/none LC_ALL=C
printf '0\n8\n1\n1\n.DD.MM.YY\n9\n8\n3\n0\n:HH:NN:SS\n18\n3\n4\n0\n22\n16\n6\n0\n1\n2\n5\n0\n\n\n' \
  > "$inst/ATC/a.atc"
call() { printf '%s %s %s %-16s\r\n' "$1" "$2" "$3" "$4"; }
{
  call 01.03.03 00:01:30 101 84951234567
  call 01.03.03 00:02:00 102 84955123456
  call 02.03.03 00:10:00 101 2345678
  call 02.03.03 00:03:00 103 8101234567890
} > "$inst/Logs/a.log"
printf '8;810;' > "$inst/Tel_Codes/Country_Codes.txt"
printf '495;Москва;1\r\n4955;Зеленоград;9\r\n' | iconv -f utf-8 -t cp1251 > "$dir/codes.txt"
printf '1=2,5\n' > "$dir/zones.txt"
"$cli" import-codes --file "$dir/codes.txt" >/dev/null 2>&1
"$cli" set-zones --file "$dir/zones.txt" >/dev/null 2>&1
table=$inst/Bases/calls.dbf
"$cli" create --table "$table" --template "$inst/ATC/a.atc" --log "$inst/Logs/a.log" >/dev/null
check "table created" 4 "$("$cli" count --table "$table")"
costs() {  # the Cost and Place of every call, from a CSV export
  "$cli" export-csv --table "$table" --out "$dir/costs.csv" >/dev/null &&
    iconv -f cp1251 -t utf-8 "$dir/costs.csv" | cut -d';' -f8,10 | tr -d '\r' | paste -sd' '
}

out=$("$cli" set-prefixes --list "8;810;" 2>"$dir/err")
check "set-prefixes exit" 0 $?
check "set-prefixes output" "2 prefixes" "$out"
check "prefix file" "8;810;" "$(cat "$inst/Tel_Codes/Country_Codes.txt")"
"$cli" set-prefixes --list "" >/dev/null 2>"$dir/err"
check "empty prefix list fails" 1 $?
check "empty prefix list message" "Сообщение: Список пуст!" "$(cat "$dir/err")"
check "prefix file kept" "8;810;" "$(cat "$inst/Tel_Codes/Country_Codes.txt")"

out=$("$cli" tariff --table "$table" --local-cost 1,5 2>"$dir/err")
check "tariff exit" 0 $?
check "tariff output" "4 calls priced of 4, 4 rows rewritten" "$out"
check "tariff says nothing" "" "$(cat "$dir/err")"
check "prices" "5;Москва 0;Зеленоград 1,5;Местный 0;Не определено" "$(costs)"
check "table read-only again" 4 "$("$cli" count --table "$table")"
# Every start prices local calls at 0 until the cost is given.
"$cli" tariff --table "$table" >/dev/null 2>&1
check "local cost 0 by default" "5;Москва 0;Зеленоград 0;Местный 0;Не определено" "$(costs)"
"$cli" tariff --table "$table" --local-cost 1.5 >/dev/null 2>"$dir/err"
check "cost with a point fails" 2 $?
check "cost with a point message" \
  "Сообщение: Некорректный числовой формат при вводе коофициентов!" "$(head -1 "$dir/err")"
check "cost with a point shows the usage" yes "$(grep -q '^usage:' "$dir/err" && echo yes)"
"$cli" tariff --table "$dir/none.dbf" >/dev/null 2>&1
check "tariff of a missing table fails" 1 $?

# --filter: a saved filter of the calls of extension 101 (the first and the third); the
# rows it hides are neither priced, reported nor exported.
printf '%s\n' "" "" "" "((In_Num='101'))" "" "" "" "" "" "" "" "" 0 0 0 0 0 0 0 "" \
  > "$dir/101.ftr"
"$cli" tariff --table "$table" --local-cost 2 --filter "$dir/101.ftr" >"$dir/out" 2>&1
check "tariff --filter exit" 0 $?
check "tariff --filter output" "2 calls priced of 2, 1 rows rewritten" "$(cat "$dir/out")"
check "hidden rows keep their prices" "5;Москва 0;Зеленоград 2;Местный 0;Не определено" "$(costs)"
check "report --filter" "Всего 2 записей
Итого 7
1 pages" "$("$cli" report --table "$table" --filter "$dir/101.ftr" --pdf "$dir/r.pdf" 2>/dev/null)"
check "export-csv --filter" "2 calls" \
  "$("$cli" export-csv --table "$table" --filter "$dir/101.ftr" --out "$dir/f.csv" 2>&1)"
check "export-csv --filter lines" 2 "$(wc -l < "$dir/f.csv")"
"$cli" tariff --table "$table" --filter "$dir/none.ftr" >/dev/null 2>"$dir/err"
check "tariff with a missing filter fails" 1 $?
check "missing filter message" "Сообщение: Файл $dir/none.ftr не найден!" "$(cat "$dir/err")"
"$cli" tariff --table "$table" --local-cost 1,5 >/dev/null 2>&1

out=$("$cli" report --table "$table" --pdf "$dir/report.pdf" 2>/dev/null)
check "report exit" 0 $?
check "report output" "Всего 4 записей
Итого 6,5
1 pages" "$out"
if command -v pdftotext >/dev/null; then
  text=$(pdftotext -layout "$dir/report.pdf" -)
  for word in Tolvane "Телефонный номер" "Всего 4 записей" "Итого 6,5" Зеленоград "Не определено"; do
    check "report holds $word" yes "$(grep -q "$word" <<<"$text" && echo yes)"
  done
fi
"$cli" report --table "$table" --pdf "$dir/no such folder/report.pdf" >/dev/null 2>"$dir/err"
check "report to a missing folder fails" 1 $?

out=$("$cli" summary --table "$table" --by In_Num --csv "$dir/summary.csv" 2>"$dir/err")
check "summary exit" 0 $?
check "summary output" "101;2;0:11:30;6,5;100
102;1;0:02:00;0;0
103;1;0:03:00;0;0
Итого;4;0:16:30;6,5;100" "$out"
check "summary csv" "$(printf '%s\r\n' "${out//$'\n'/$'\r\n'}" | iconv -f utf-8 -t cp1251 | od -c)" \
  "$(od -c < "$dir/summary.csv")"
check "summary --filter" "101;2;0:11:30;6,5;100
Итого;2;0:11:30;6,5;100" "$("$cli" summary --table "$table" --filter "$dir/101.ftr" --by In_Num 2>&1)"
"$cli" summary --table "$table" --by Place --csv "$dir/no such folder/s.csv" >/dev/null 2>"$dir/err"
check "summary to a missing folder fails" 1 $?
check "summary csv message" "Сообщение: Невозможно создать файл!" "$(cat "$dir/err")"

out=$("$cli" export-csv --table "$table" --out "$dir/calls.csv" 2>&1)
check "export exit" 0 $?
check "export output" "4 calls" "$out"
check "export lines" 4 "$(wc -l < "$dir/calls.csv")"
check "export line ends" "$(printf '\r')" "$(head -1 "$dir/calls.csv" | tail -c 2 | head -c 1)"
"$cli" export-csv --table "$table" --out "$dir/no such folder/calls.csv" >/dev/null 2>"$dir/err"
check "export to a missing folder fails" 1 $?
check "export message" "Сообщение: Невозможно создать файл!" "$(cat "$dir/err")"

# Without an installation the reference data are not there.
XDG_CONFIG_HOME=$dir/none "$cli" tariff --table "$table" >/dev/null 2>"$dir/err"
check "tariff without installation fails" 1 $?
check "not installed message" \
  "Сообщение: Программа установлена некорректно! Пожалуйста переустановите программу" \
  "$(cat "$dir/err")"

for args in "tariff" "tariff --table $table --table $table" "tariff --table $table --frob" \
            "tariff --table $table --local-cost" "set-prefixes" "set-prefixes --list 8; stray" \
            "report --table $table" "report --pdf $dir/r.pdf" \
            "report --table $table --pdf $dir/r.pdf --filter" \
            "export-csv --table $table" "export-csv --table $table --out a --out b" \
            "summary --table $table" "summary --table $table --by Cost" \
            "summary --table $table --by In_Num --by Place"; do
  check_usage "$args"
done

finish
