#!/usr/bin/env bash
# velmora-cli create/update/update-from/count: the commands' output, messages and exit codes.
set -u
cli=$1
source "$(dirname "$0")/check.sh"

printf '0\n8\n1\n1\n.DD.MM.YY\n9\n3\n4\n0\n' > "$dir/a.atc"
printf '15.03.03 101\r\n16.03.03 102\r\n' > "$dir/a.log"

out=$("$cli" create --table "$dir/t.dbf" --template "$dir/a.atc" --log "$dir/a.log" 2>"$dir/err")
check "create exit" 0 $?
check "create output" "2 Звонков" "$out"
check "companion written" yes "$([[ -f $dir/t.prm ]] && echo yes)"
check "count" 2 "$("$cli" count --table "$dir/t.dbf")"

"$cli" create --table "$dir/t.dbf" --template "$dir/a.atc" --log "$dir/a.log" --append >/dev/null 2>&1
check "append keeps rows" 4 "$("$cli" count --table "$dir/t.dbf")"
"$cli" create --table "$dir/t.dbf" --template "$dir/a.atc" --log "$dir/a.log" >/dev/null 2>&1
check "overwrite replaces rows" 2 "$("$cli" count --table "$dir/t.dbf")"

# relative names are taken from the current folder; the companion file keeps the full log path
(cd "$dir" && "$cli" create --table r.dbf --template a.atc --log a.log >/dev/null 2>&1)
check "relative names" yes "$([[ -f $dir/r.dbf ]] && echo yes)"
check "full log path in the companion file" "$(cd "$dir" && pwd -P)/a.log" "$(sed -n 10p "$dir/r.prm")"

printf 'abc\ndef\n' > "$dir/lf.log"
"$cli" create --table "$dir/u.dbf" --template "$dir/a.atc" --log "$dir/lf.log" >/dev/null 2>"$dir/err"
check "LF-only log fails" 1 $?
check "LF-only message" "Ошибка4: Не правильный формат лог-файла!" "$(cat "$dir/err")"

"$cli" create --table "$dir/v.dbf" --template "$dir/none.atc" --log "$dir/a.log" >/dev/null 2>"$dir/err"
check "missing template fails" 1 $?
check "missing template message" "Ошибка: Невозможно открыть файл!" "$(cat "$dir/err")"

"$cli" count --table "$dir/none.dbf" >/dev/null 2>&1
check "count of a missing table fails" 1 $?

# count --filter: the calls a saved filter shows, the file loaded as the window loads it
printf '01.03.03 101\r\n02.03.03 102\r\n03.03.03 103\r\n04.03.03 101\r\n01.04.03 101\r\n' > "$dir/f.log"
"$cli" create --table "$dir/f.dbf" --template "$dir/a.atc" --log "$dir/f.log" >/dev/null 2>&1
ftr() {  # ftr FILE LINE... : a filter file of the given lines, each ended by a line feed
  local file=$1
  shift
  printf '%s\n' "$@" > "$file"
}
none=("" "" "" "" "" "" "" "" "" "" "")
# March without Saturdays and Sundays
ftr "$dir/march.ftr" "(Date>='01.03.2003')and(Date<='31.03.2003')" "${none[@]}" 1 0 0 0 0 0 1 ""
check "count --filter" 2 "$("$cli" count --table "$dir/f.dbf" --filter "$dir/march.ftr")"
ftr "$dir/list.ftr" "" "" "" "((In_Num='101'))" "${none[@]:3}" 0 0 0 0 0 0 0 ""
check "count --filter with a list" 3 "$("$cli" count --table "$dir/f.dbf" --filter "$dir/list.ftr")"
check "count without --filter" 5 "$("$cli" count --table "$dir/f.dbf")"
head -c 30 "$dir/march.ftr" > "$dir/cut.ftr"
out=$("$cli" count --table "$dir/f.dbf" --filter "$dir/cut.ftr" 2>"$dir/err")
check "damaged filter fails" 1 $?
check "damaged filter prints no count" "" "$out"
check "damaged filter message" "Сообщение: Файл $dir/cut.ftr поврежден!" "$(cat "$dir/err")"
"$cli" count --table "$dir/f.dbf" --filter "$dir/none.ftr" >/dev/null 2>"$dir/err"
check "missing filter fails" 1 $?
check "missing filter message" "Сообщение: Файл $dir/none.ftr не найден!" "$(cat "$dir/err")"
"$cli" frobnicate >/dev/null 2>&1
check "unknown command" 2 $?
for args in "count --table $dir/t.dbf --frob" "count --table $dir/t.dbf --table $dir/t.dbf" \
            "count --table $dir/t.dbf --filter" \
            "count --table $dir/t.dbf --filter $dir/a.ftr --filter $dir/a.ftr" \
            "count stray" "count --table" "count --append" \
            "create --table $dir/w.dbf --template $dir/a.atc --log $dir/a.log --append --append"; do
  check_usage "$args"
done
check "nothing created by a refused command" no "$([[ -e $dir/w.dbf ]] && echo yes || echo no)"
"$cli" --help >/dev/null
check "help" 0 $?

# update: the calls the log gained since the last run; a log that has not grown is no failure
printf '15.03.03 101\r\n16.03.03 102\r\n' > "$dir/g.log"
"$cli" create --table "$dir/g.dbf" --template "$dir/a.atc" --log "$dir/g.log" >/dev/null 2>&1
out=$("$cli" update --table "$dir/g.dbf" 2>"$dir/err")
check "update with nothing new" 0 $?
check "nothing new prints no count" "" "$out"
check "nothing new message" "Сообщение: Файл лога не обновлялся!" "$(cat "$dir/err")"
printf '17.03.03 103\r\n18.03.03 1' >> "$dir/g.log"
out=$(cd / && "$cli" update --table "${dir#/}/g.dbf" 2>"$dir/err")
check "update exit" 0 $?
check "update output" "3 Звонков" "$out"
check "update says nothing else" "" "$(cat "$dir/err")"
check "companion file moved on" "42 " "$(tail -n 1 "$dir/g.prm")"
printf '04\r\n' >> "$dir/g.log"
check "update of the rest" "4 Звонков" "$("$cli" update --table "$dir/g.dbf" 2>/dev/null)"
cp "$dir/g.prm" "$dir/g.prm.before"
out=$("$cli" update-from --table "$dir/g.dbf" --log "$dir/a.log" 2>"$dir/err")
check "update-from exit" 0 $?
check "update-from output" "6 Звонков" "$out"
check "update-from leaves the companion file" yes "$(cmp -s "$dir/g.prm" "$dir/g.prm.before" && echo yes)"
check "no journal left" no "$([[ -e $dir/g.jrn ]] && echo yes || echo no)"

printf '19.03.03 105\n' >> "$dir/g.log"
printf '20.03.03 106\r\n' >> "$dir/g.log"
"$cli" update --table "$dir/g.dbf" >/dev/null 2>"$dir/err"
check "update stopped by a bad record fails" 1 $?
check "bad record message" "Ошибка4: Не правильный формат лог-файла!" "$(cat "$dir/err")"
check "the calls before it are kept" 6 "$("$cli" count --table "$dir/g.dbf")"
printf 'abc' > "$dir/tiny.log"
"$cli" update-from --table "$dir/g.dbf" --log "$dir/tiny.log" >/dev/null 2>"$dir/err"
check "update-from of an empty log fails" 1 $?
check "empty log message" "Сообщение: Выбранный файл пуст!" "$(cat "$dir/err")"
mv "$dir/g.log" "$dir/g.log.away"
"$cli" update --table "$dir/g.dbf" >/dev/null 2>"$dir/err"
check "update without its log fails" 1 $?
check "missing log message" "Сообщение: Файл лога $dir/g.log не найден!" "$(cat "$dir/err")"
"$cli" update --table "$dir/none.dbf" >/dev/null 2>"$dir/err"
check "update of a missing table fails" 1 $?
check "missing table message" "Сообщение: Файл $dir/none.dbf не найден!" "$(cat "$dir/err")"
for args in "update" "update --table" "update --table $dir/g.dbf --log $dir/a.log" \
            "update --table $dir/g.dbf --table $dir/g.dbf" "update-from --table $dir/g.dbf" \
            "update-from --log $dir/a.log" \
            "update-from --table $dir/g.dbf --log $dir/a.log --log $dir/a.log"; do
  check_usage "$args"
done
check "a refused update-from adds nothing" 6 "$("$cli" count --table "$dir/g.dbf")"

unchanged() {  # unchanged FILE...: each file is byte for byte its copy FILE.before
  for f in "$@"; do cmp -s "$f" "$f.before" || { echo no; return; }; done
  echo yes
}
for f in t.dbf t.mdx t.prm a.log a.atc; do cp "$dir/$f" "$dir/$f.before"; done

"$cli" create --table "$dir/t.dbf" --template "$dir/a.atc" --log "$dir/a.log" --apend \
  >/dev/null 2>"$dir/err"
check "mistyped --append is a usage error" 2 $?
check "mistyped --append leaves the table" yes "$(unchanged "$dir/t.dbf" "$dir/t.mdx" "$dir/t.prm")"

"$cli" create --table "$dir/t.dbf" --template "$dir/typo.atc" --log "$dir/a.log" >/dev/null 2>&1
check "mistyped template fails" 1 $?
check "mistyped template leaves the table" yes \
  "$(unchanged "$dir/t.dbf" "$dir/t.mdx" "$dir/t.prm")"

"$cli" create --table "$dir/a.log" --template "$dir/a.atc" --log "$dir/a.log" >/dev/null 2>"$dir/err"
check "table named as the log fails" 1 $?
check "the log is not written" yes "$(unchanged "$dir/a.log")"
"$cli" create --table "$dir/a.atc" --template "$dir/a.atc" --log "$dir/a.log" >/dev/null 2>&1
check "the template is not written" yes "$(unchanged "$dir/a.atc")"

# A full disk, here a file-size limit: a message and exit 1, never an abort, and the rows
# that reached the disk stay readable.
for i in $(seq 1000 3999); do printf '15.03.03 %s\r\n' "$i"; done > "$dir/big.log"
(ulimit -f 256 && exec "$cli" create --table "$dir/full.dbf" --template "$dir/a.atc" \
  --log "$dir/big.log") >/dev/null 2>"$dir/err"
check "file-size limit fails" 1 $?
check "file-size limit message" yes "$(grep -q "Не удалось записать таблицу $dir/full.dbf" \
  "$dir/err" && echo yes)"
check "no abort" no "$(grep -q terminate "$dir/err" && echo yes || echo no)"
rows=$("$cli" count --table "$dir/full.dbf")
check "rows kept" yes "$([[ $rows -gt 0 && $rows -lt 3000 ]] && echo yes)"
check "rows read by dbfread" "$rows" "$(/usr/bin/python3 -c '
import sys, dbfread
print(sum(1 for _ in dbfread.DBF(sys.argv[1])))' "$dir/full.dbf" 2>&1)"
check "companion file resumes at the first lost call" "$((rows * 15)) " "$(tail -n 1 "$dir/full.prm")"

finish
