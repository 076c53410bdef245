#!/usr/bin/env bash
# velmora-cli create/count: the commands' output, messages and exit codes.
set -u
cli=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0
check() {  # check NAME EXPECTED ACTUAL
  if [[ "$2" != "$3" ]]; then
    echo "FAIL $1: expected [$2], got [$3]"
    failures=$((failures + 1))
  fi
}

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
  # shellcheck disable=SC2086
  "$cli" $args >/dev/null 2>"$dir/err"
  check "usage error: $args" 2 $?
  check "usage shown: $args" yes "$(grep -q '^usage:' "$dir/err" && echo yes)"
done
check "nothing created by a refused command" no "$([[ -e $dir/w.dbf ]] && echo yes || echo no)"
"$cli" --help >/dev/null
check "help" 0 $?

if ((failures)); then
  echo "$failures failed"
  exit 1
fi
echo "all passed"
