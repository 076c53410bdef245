#!/usr/bin/python3
"""Prints a dBASE table as an independent reader sees it, one JSON object a line: first the
encoding the reader chose, then the live records in file order, then the deleted ones.
Texts lose their trailing blanks, dates are YYYY-MM-DD or null.

Usage: dbf_dump.py dbfread|dbf TABLE.dbf
Exit code 3 when the reader's module is not installed."""

import datetime
import json
import sys


def value(v):
    if isinstance(v, str):
        return v.rstrip(' ')
    if isinstance(v, (datetime.date, datetime.datetime)):
        return v.isoformat()
    if v is None or isinstance(v, (bool, int, float)):
        return v
    # python-dbf's own date type; an empty one is false.
    if hasattr(v, 'isoformat'):
        return v.isoformat() if v else None
    return str(v)


def with_dbfread(path):
    import dbfread
    table = dbfread.DBF(path, char_decode_errors='strict')
    live = [[value(v) for v in r.values()] for r in table]
    deleted = [[value(v) for v in r.values()] for r in table.deleted]
    return table.encoding, live, deleted


def with_dbf(path):
    import dbf
    table = dbf.Table(path)
    table.open(dbf.READ_ONLY)
    live, deleted = [], []
    for record in table:
        row = [value(record[name]) for name in table.field_names]
        (deleted if dbf.is_deleted(record) else live).append(row)
    encoding = table.codepage.name
    table.close()
    return encoding, live, deleted


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ('dbfread', 'dbf'):
        sys.exit('usage: dbf_dump.py dbfread|dbf TABLE.dbf')
    reader = with_dbfread if sys.argv[1] == 'dbfread' else with_dbf
    try:
        encoding, live, deleted = reader(sys.argv[2])
    except ImportError as e:
        print('python3-%s is not installed (scripts/setup.sh installs it): %s' % (sys.argv[1], e))
        sys.exit(3)
    out = lambda o: print(json.dumps(o, ensure_ascii=False, separators=(',', ':')))
    out({'encoding': encoding})
    for row in live:
        out({'deleted': False, 'values': row})
    for row in deleted:
        out({'deleted': True, 'values': row})


main()
