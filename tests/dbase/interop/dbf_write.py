#!/usr/bin/python3
"""Writes, with python-dbf, a dBASE III table of every field type Velmora reads (C, D, N, L,
F) in code page 1251: two live rows, the second all empty, and a deleted third one.

Usage: dbf_write.py TABLE.dbf
Exit code 3 when python-dbf is not installed."""

import datetime
import sys

try:
    import dbf
except ImportError as e:
    print('python3-dbf is not installed (scripts/setup.sh installs it): %s' % e)
    sys.exit(3)

if len(sys.argv) != 2:
    sys.exit('usage: dbf_write.py TABLE.dbf')
table = dbf.Table(sys.argv[1], 'NAME C(20); D D; Q N(10,2); OK L; F F(12,3)',
                  dbf_type='db3', codepage='cp1251')
table.open(dbf.READ_WRITE)
table.append(('Москва', datetime.date(2003, 3, 1), 12.5, True, 3.14159))
table.append(('', None, None, None, None))
table.append(('Тверь', datetime.date(1999, 12, 31), -7, False, -0.5))
with table[2] as record:
    dbf.delete(record)
table.close()
