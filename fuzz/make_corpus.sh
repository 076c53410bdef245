#!/usr/bin/env bash
# Makes the seed corpora under fuzz/corpus/ and the fixed table of the index target
# (fuzz/data/calls.dbf). The call tables come from velmora-cli of the ordinary build (run
# scripts/build.sh --target velmora-cli first), the foreign table from python-dbf; the text
# files are written here. Seeds stay small: libFuzzer grows its own corpus from them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cli=${VELMORA_CLI:-$root/build/src/velmora-cli}
[[ -x $cli ]] || { echo "make_corpus.sh: $cli is missing (build velmora-cli first)" >&2; exit 1; }
corpus=$root/fuzz/corpus
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

rm -rf "$corpus"
mkdir -p "$corpus"/{template_text,companion_file,filter_expr,filter_file,dbf_table,mdx_index,prefix_list,log_records} \
  "$corpus"/{phone_codes,pair_text,substitution_table,update_journal} \
  "$root/fuzz/data"

# --- templates ---
python3 "$root/scripts/demo_files.py" "$work/install"
demo_atc=$work/install/ATC/office.atc
demo_log=$work/install/Logs/office.log
cp "$demo_atc" "$corpus/template_text/demo.atc"
cp "$work/install/ATC/warehouse.atc" "$corpus/template_text/call_info.atc"
printf '0\n10\n0\n0\n' >"$corpus/template_text/skip_only.atc"
# Slash date without a year, 12-hour time, minutes-first duration, dialled number with a
# fixed, a variable and a telephone parameter; the last line has no line end.
printf '%s\n' 0 5 1 1 /MM/DD 6 7 2 1 ':HH:NNam/pm' 14 5 3 0 ':NN:SS' 20 4 4 0 \
  25 40 6 0 3 0 7 0 I IN 1 10 1 '#' 3 2 5 '' 'Tel:' 'P p F f * # ' >"$corpus/template_text/params.atc"
printf '66\n8\n9\n0' >>"$corpus/template_text/params.atc"
printf '0\r\n8\r\n1\r\n1\r\n.DD.MM.YY\r\n' >"$corpus/template_text/crlf.atc"

# --- call tables made by the program: 5 calls, and none (every record dropped) ---
head -n 6 "$demo_log" >"$work/calls.log"
"$cli" create --table "$work/calls.dbf" --template "$demo_atc" --log "$work/calls.log" >/dev/null
printf 'Date     Time  Duration\r\n--------------------\r\n' >"$work/none.log"
"$cli" create --table "$work/none.dbf" --template "$demo_atc" --log "$work/none.log" >/dev/null
cp "$work/calls.dbf" "$root/fuzz/data/calls.dbf"
cp "$work/calls.dbf" "$corpus/dbf_table/calls.dbf"
cp "$work/none.dbf" "$corpus/dbf_table/empty.dbf"
# A crash during an import: the header says 5 rows, the file ends inside the fourth.
head -c $(($(stat -c %s "$work/calls.dbf") - 250)) "$work/calls.dbf" >"$corpus/dbf_table/cut.dbf"
# Written by python3-dbf: every field type the engine reads, an empty row and a deleted one.
/usr/bin/python3 "$root/tests/support/dbf_write_table.py" "$corpus/dbf_table/foreign.dbf" \
  'NAME C(20); D D; Q N(10,2); OK L; F F(12,3)' \
  '[["Москва", "2003-03-01", 12.5, true, 3.14159], ["", null, null, null, null],
    {"deleted": ["Тверь", "1999-12-31", -7, false, -0.5]}]'
cp "$work/calls.mdx" "$corpus/mdx_index/calls.mdx"
# The index of the empty table beside the five rows: behind the table.
cp "$work/none.mdx" "$corpus/mdx_index/behind.mdx"

# --- companion files ---
cp "$work/calls.prm" "$corpus/companion_file/calls.prm"
sed -i "s#$work/#/home/office/Velmora/Logs/#" "$corpus/companion_file/calls.prm"
{
  printf '%d ' "$(stat -c %s "$corpus/template_text/params.atc")"
  cat "$corpus/template_text/params.atc"
  printf '/home/office/Velmora/Logs/\xcb\xee\xe3 2026.txt\n-1234567\n-2\n3000000000 '
} >"$corpus/companion_file/big_offset.prm"

# --- filter expressions (cp1251) ---
f=$corpus/filter_expr
printf "((In_Num='101')or(In_Num='105'))and(Date>='01.02.2003')" >"$f/list_and_date"
printf "(Date>='01.11.2026')and(Date<='30.11.2026')and(Dlit>'0:05:00')" >"$f/period"
printf "(Calc='\xce''\xc1\xf0\xe0\xe9\xe5\xed')or(Calc='')" >"$f/quote"
printf "()" >"$f/empty_list"
printf " ( Phone_Num <> '8916' ) AND ( Cost < '12,50' ) OR ( Dir = 'IN' ) " >"$f/blanks"
printf "Date=''" >"$f/blank_date"

# --- filter files: twenty lines, each ended by a line feed ---
f=$corpus/filter_file
none=("" "" "" "" "" "" "" "" "" "" "")
printf '%s\n' "(Date>='01.02.2003')and(Date<='28.02.2003')" "${none[@]}" 1 0 0 0 0 0 1 '8x%' \
  >"$f/weekdays.ftr"
printf '%s\n' "" "" "" "((In_Num='101')or(In_Num='105'))" "" "" "" "" "" "((Place='O''Hara'))" "" "" \
  0 0 0 0 0 0 0 "" >"$f/lists.ftr"
printf '%s\n' "" "${none[@]}" 0 0 0 0 0 0 0 "8495xx%" >"$f/mask_only.ftr"
{ cat "$f/weekdays.ftr"; printf 'anything after the twentieth line\n'; } >"$f/trailing.ftr"
sed 's/$/\r/' "$f/weekdays.ftr" >"$f/crlf.ftr"
head -n 19 "$f/lists.ftr" >"$f/short.ftr"

# --- prefix files ---
printf '8;810;' >"$corpus/prefix_list/plain"
printf '8;810;+7\r\n' >"$corpus/prefix_list/tail"
printf ';;' >"$corpus/prefix_list/empty_entries"

# --- logs: the first byte picks the template of log_records_fuzz.cpp ---
l=$corpus/log_records
{ printf '\0'; head -n 8 "$demo_log"; } >"$l/demo.log"
{
  printf '\1'
  printf '%-5s %-7s %-5s %-4s %-40s %-8s\r\n' \
    11/05 02:15PM 03:07 101 'I Tel:89161234567 #x45' 12,40 \
    01/31 09:00AM 59:59 105 'D=01.02.2024 Tel:p*5551234' 0 \
    12/31 12:00AM 00:00 1 '' ''
} >"$l/params.log"
{
  printf '\2'
  printf '05/11/2026 14:05:09  01:02:03 Moscow\n\r31/12/1999 23:59:59 x\n\r'
} >"$l/lfcr.log"
{ printf '\0'; head -n 2 "$demo_log"; printf 'half a record\r'; } >"$l/cut.log"

# --- phone code import texts (cp1251): CR LF, LF and no last line end, duplicates, a third
# ";", long texts, and the head of the demo's generated list ---
p=$corpus/phone_codes
printf '495;\xcc\xee\xf1\xea\xe2\xe0;1\r\n812;\xcf\xe5\xf2\xe5\xf0\xe1\xf3\xf0\xe3;2\r\n' >"$p/crlf.txt"
printf '495;A;1\n495;B;2\n;\n\nxyz\n8452;C;01' >"$p/lf_duplicates.txt"
printf '495;M;1;2\r\n%s;%s;%s\r\n' 1234567890123456789012345 1234567890123456789012345 \
  1234567890123456789012345 >"$p/long_and_semicolons.txt"
python3 "$root/scripts/demo_reference.py" "$work/demo"
head -c 1500 "$work/demo/codes.txt" >"$p/demo_head.txt"

# --- key=value texts (velmora-cli set-zones, write-table) ---
cp "$work/demo/zones.txt" "$corpus/pair_text/zones.txt"
printf '101=\xc1\xf3\xf5\xe3\xe0\xeb\xf2\xe5\xf0\xe8\xff\r\nx=y=z\n=\nno equals\n\n=value only' \
  >"$corpus/pair_text/mixed.txt"

# --- substitution tables: one written by the program, a foreign one with numbers and dates,
# one of a single field ---
s=$corpus/substitution_table
"$cli" write-table --file "$work/demo/lines.txt" --table "$s/lines.dbf" >/dev/null
cp "$corpus/dbf_table/foreign.dbf" "$s/foreign.dbf"
/usr/bin/python3 "$root/tests/support/dbf_write_table.py" "$s/one_field.dbf" 'KEYS C(20)' '[["101"]]'

# --- update journals: undone, kept, from a chosen log, cut short ---
j=$corpus/update_journal
printf 'update 3 7 8 99\n' >"$j/undone.jrn"
printf 'update 4 -1 2147483647 33\n' >"$j/kept.jrn"
printf 'update-from 2\n' >"$j/update_from.jrn"
printf 'update 3 7' >"$j/cut.jrn"

echo "corpus written under $corpus"
