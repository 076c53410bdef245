#!/usr/bin/python3
"""Writes a dBASE III table in code page 1251 with python3-dbf (an independent writer), for
tests that need tables Velmora does not write itself (numeric, logical fields).

Usage: dbf_write_table.py TABLE.dbf 'NAME C(20); Q N(10,2); D D' JSON_ROWS
JSON_ROWS is a list of rows, each a list of values; a date is given as "YYYY-MM-DD".
Exit code 3 when python3-dbf is not installed."""

import datetime
import json
import sys

try:
    import dbf
except ImportError as e:
    print('python3-dbf is not installed (scripts/setup.sh installs it): %s' % e)
    sys.exit(3)

if len(sys.argv) != 4:
    sys.exit("usage: dbf_write_table.py TABLE.dbf 'SPEC' JSON_ROWS")
table = dbf.Table(sys.argv[1], sys.argv[2], dbf_type='db3', codepage='cp1251')
table.open(dbf.READ_WRITE)
for row in json.loads(sys.argv[3]):
    values = []
    for name, value in zip(table.field_names, row):
        if table.field_info(name).field_type == ord('D') and isinstance(value, str):
            value = datetime.date.fromisoformat(value)
        values.append(value)
    table.append(tuple(values))
table.close()
