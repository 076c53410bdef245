#!/usr/bin/python3
"""Writes the data of bench/run into a folder, the same bytes on every run (a fixed seed):

  calls.atc    the template that reads the logs
  codes.txt    10,000 phone codes "code;city;zone" (cp1251), in five zones
  zones.txt    "zone=coefficient" for four of the five zones (the fifth prices at 0)
  prefixes     the prefix list, "810;8;"
  calls.ftr    a saved filter: a date range with the weekends left out, 20 of the 60
               extensions and the dialled-number mask "8495x%"
  filter.sql   the same conditions as an SQL WHERE clause
  N/calls.log  a log of N records for each N given
  N/rows.csv   with --rows: the same calls as the log, one row each, for the tools that read
               CSV (UTF-8, a header, dates as YYYY-MM-DD), and rows.csvt, their types for GDAL

Usage: make_data.py FOLDER [--rows] N [N...]
A file already there with the right size is kept."""

import os
import random
import sys

SEED = 20030301
EXTENSIONS = 60
LISTED = [str(100 + i * 3) for i in range(20)]
PREFIXES = "810;8;"
ZONES = {"1": "1,5", "2": "2", "3": "2,5", "4": "3,75"}  # zone 5 is missing on purpose

# Date, time, duration, extension, trunk line, dialled number, account: fixed columns.
TEMPLATE = ("0\n8\n1\n1\n.DD.MM.YY\n"
            "9\n5\n2\n1\n:HH:NN\n"
            "15\n8\n3\n0\n:HH:NN:SS\n"
            "24\n4\n4\n0\n"
            "29\n3\n5\n0\n"
            "33\n24\n6\n0\n1\n2\n5\n0\n\n\n"
            "58\n6\n7\n0\n")

# The call table's fields, in its order and widths, for the references.
CSV_HEADER = ("Date,Time,Dlit,In_Num,Ext_Line,Phone_Num,Bill_Code,Cost,Dir,Place,Prop_1,Prop_2,"
              "Calc")
CSV_TYPES = ",".join(['"Date"', '"String(11)"', '"String(11)"', '"String(20)"', '"String(20)"',
                      '"String(40)"'] + ['"String(20)"'] * 7)


def codes():
    """900 three-digit codes, 6,000 four-digit and 3,100 five-digit ones, many of them longer
    forms of a shorter code (4955 of 495): (code, city, zone)."""
    numbers = list(range(100, 1000)) + [1000 + i * 3 // 2 for i in range(6000)] + \
        [10000 + i * 29 for i in range(3100)]
    return [(str(c), "Город %d" % c, str(i % 5 + 1)) for i, c in enumerate(numbers)]


def write_if_changed(path, data):
    if os.path.exists(path):
        with open(path, "rb") as f:
            if f.read() == data:
                return
    with open(path, "wb") as f:
        f.write(data)


def write_reference(folder):
    write_if_changed(os.path.join(folder, "calls.atc"), TEMPLATE.encode())
    write_if_changed(os.path.join(folder, "codes.txt"), "".join(
        "%s;%s;%s\r\n" % c for c in codes()).encode("cp1251"))
    write_if_changed(os.path.join(folder, "zones.txt"), "".join(
        "%s=%s\n" % z for z in ZONES.items()).encode())
    write_if_changed(os.path.join(folder, "prefixes"), PREFIXES.encode())
    columns = [""] * 12
    columns[0] = "(Date>='01.03.2003')and(Date<='30.09.2003')"
    columns[3] = "(" + "or".join("(In_Num='%s')" % e for e in LISTED) + ")"
    # Sunday and Saturday left out; the mask: 8495, one more character, anything after.
    ftr = "\n".join(columns) + "\n1\n0\n0\n0\n0\n0\n1\n8495x%\n"
    write_if_changed(os.path.join(folder, "calls.ftr"), ftr.encode())
    where = ("Date>='2003-03-01' AND Date<='2003-09-30' AND strftime('%%w',Date) NOT IN "
             "('0','6') AND In_Num IN (%s) AND Phone_Num GLOB '8495?*'"
             % ",".join("'%s'" % e for e in LISTED))
    write_if_changed(os.path.join(folder, "filter.sql"), where.encode())


LOG_LINE = "%02d.%02d.03 %02d:%02d %02d:%02d:%02d %-4d %03d %-24s %06d\r\n"


def calls(n):
    """The n calls, in date order through 2003: (month, day, hour, minute, duration minutes,
    seconds, extension, trunk, number, account)."""
    rng = random.Random(SEED)
    days = []
    for month, length in enumerate([31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31], 1):
        days += [(month, d) for d in range(1, length + 1)]
    all_codes = [c[0] for c in codes()]
    moscow = ["495"] + [c for c in all_codes if c.startswith("495") and c != "495"]
    for i in range(n):
        month, day = days[i * len(days) // n]
        kind = rng.randrange(30)
        if kind < 5:
            number = "8%s%07d" % (rng.choice(moscow), rng.randrange(10 ** 7))
        elif kind < 20:
            number = "8%s%06d" % (rng.choice(all_codes), rng.randrange(10 ** 6))
        elif kind < 23:
            number = "810%d%09d" % (1 + rng.randrange(99), rng.randrange(10 ** 9))
        else:
            number = "%07d" % (2000000 + rng.randrange(7000000))
        yield (month, day, 8 + rng.randrange(10), rng.randrange(60), rng.randrange(30),
               rng.randrange(60), 100 + rng.randrange(EXTENSIONS), 1 + rng.randrange(30),
               number, i % 1000000)


def write_calls(folder, n, rows):
    os.makedirs(folder, exist_ok=True)
    log_path = os.path.join(folder, "calls.log")
    csv_path = os.path.join(folder, "rows.csv")
    # Every record has the same length.
    log_size = n * len(LOG_LINE % (1, 1, 0, 0, 0, 0, 0, 100, 1, "", 0))
    have_log = os.path.exists(log_path) and os.path.getsize(log_path) == log_size
    have_rows = not rows or (os.path.exists(csv_path) and os.path.exists(csv_path + ".done"))
    if have_log and have_rows:
        return
    with open(log_path, "w", newline="") as log, \
            open(csv_path if rows else os.devnull, "w", newline="") as csv:
        csv.write(CSV_HEADER + "\n")
        for m, d, hh, mm, dm, ds, ext, trunk, number, account in calls(n):
            log.write(LOG_LINE % (d, m, hh, mm, 0, dm, ds, ext, trunk, number, account))
            csv.write("2003-%02d-%02d,%d:%02d:00,0:%02d:%02d,%d,%03d,%s,%06d,,,,,,\n"
                      % (m, d, hh, mm, dm, ds, ext, trunk, number, account))
    if rows:
        write_if_changed(os.path.join(folder, "rows.csvt"), CSV_TYPES.encode())
        open(csv_path + ".done", "w").close()


def main():
    args = sys.argv[1:]
    rows = "--rows" in args
    args = [a for a in args if a != "--rows"]
    if len(args) < 2 or not all(a.isdigit() for a in args[1:]):
        sys.exit("usage: make_data.py FOLDER [--rows] N [N...]")
    os.makedirs(args[0], exist_ok=True)
    write_reference(args[0])
    for n in args[1:]:
        write_calls(os.path.join(args[0], n), int(n), rows)


main()
