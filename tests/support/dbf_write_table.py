#!/usr/bin/python3
"""Writes a dBASE III table in code page 1251 with python3-dbf (an independent writer), for
tests that need tables Velmora does not write itself (numeric, logical fields) and for
bench/run, which times it appending the rows of a CSV file.

Usage: dbf_write_table.py TABLE.dbf 'NAME C(20); Q N(10,2); D D' ROWS
ROWS is a JSON list of rows, each a list of values or {"deleted": [values]} for a row written
and then deleted, or @FILE: the rows of the UTF-8 CSV file FILE after its header line. A date
is given as "YYYY-MM-DD".
Exit code 3 when python3-dbf is not installed."""

import csv
import datetime
import json
import sys

try:
    import dbf
except ImportError as e:
    print('python3-dbf is not installed (scripts/setup.sh installs it): %s' % e)
    sys.exit(3)


def rows_of(argument):
    if not argument.startswith('@'):
        yield from json.loads(argument)
        return
    with open(argument[1:], newline='', encoding='utf-8') as f:
        reader = csv.reader(f)
        next(reader, None)
        yield from reader


if len(sys.argv) != 4:
    sys.exit("usage: dbf_write_table.py TABLE.dbf 'SPEC' ROWS")
table = dbf.Table(sys.argv[1], sys.argv[2], dbf_type='db3', codepage='cp1251')
table.open(dbf.READ_WRITE)
dates = [table.field_info(name).field_type == ord('D') for name in table.field_names]
for row in rows_of(sys.argv[3]):
    deleted = isinstance(row, dict)
    if deleted:
        row = row['deleted']
    values = []
    for is_date, value in zip(dates, row):
        if is_date and isinstance(value, str):
            value = datetime.date.fromisoformat(value) if value else None
        values.append(value)
    table.append(tuple(values))
    if deleted:
        with table[-1] as record:
            dbf.delete(record)
table.close()
