#!/usr/bin/python3
"""Prints a dBASE table as python3-dbfread reads it, for tests in any suite: the encoding it
chose, then the fields as NAME:TYPE:LENGTH, then one line per live record. Items of a line are
separated by the byte 0x1F; texts lose their trailing blanks.

Usage: dbfread_dump.py TABLE.dbf
Exit code 3 when python3-dbfread is not installed."""

import sys

try:
    import dbfread
except ImportError as e:
    print('python3-dbfread is not installed (scripts/setup.sh installs it): %s' % e)
    sys.exit(3)

if len(sys.argv) != 2:
    sys.exit('usage: dbfread_dump.py TABLE.dbf')
sys.stdout.reconfigure(encoding='utf-8')
table = dbfread.DBF(sys.argv[1], char_decode_errors='strict')
SEP = '\x1f'
print(table.encoding)
print(SEP.join('%s:%s:%d' % (f.name, f.type, f.length) for f in table.fields))
for record in table:
    print(SEP.join('' if v is None else v.rstrip(' ') if isinstance(v, str) else str(v)
                   for v in record.values()))
