#!/usr/bin/env python3
"""Writes the demo installation's text files into an installation folder, cp1251:

  ATC/office.atc, Logs/office.log        dates DD/MM/YY, times and durations HH:MM:SS
  ATC/branch.atc, Logs/branch.log        dates MM/DD, am/pm times, durations NN'SS
  ATC/warehouse.atc, Logs/warehouse.log  one call-info column read by fixed, variable and
                                         telephone-number parameters
  Tel_Codes/Country_Codes.txt            the prefixes 8 and 810
  Tel_Codes/codes.txt                    the phone codes, for "Импорт таблицы телефонных кодов..."
  Filters/Межгород бухгалтерии.ftr      a saved filter

Each log is written by a generator with its own fixed seed, so every run writes the same
bytes: a header line, a few thousand calls with CR LF line ends, a few lines an exchange
writes besides calls (alarms, a restart) and one call broken off after its time. Files already in the folder are kept.
Usage: demo_files.py FOLDER
"""
import datetime
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import demo_reference  # noqa: E402

TELEPHONE_DIGITS = "P p F f * # "

# The extensions (keys of the departments table) and trunk lines (keys of the lines table).
EXTENSIONS = [f"{100 + i:04d}" for i in range(26)]
TRUNKS = [f"{i + 1:03d}" for i in range(8)]
CALLS = {"office": 4000, "branch": 2500, "warehouse": 3000}


# A template item: offset, length, kind code, mandatory flag; then the format string of kinds
# 1-3, or the parameter count and five lines per parameter of kind 6.
def item(offset, length, kind, mandatory=0, tail=()):
    return [str(offset), str(length), str(kind), str(mandatory), *tail]


def params(*entries):
    lines = [str(len(entries))]
    for kind, target, offset, marker, value in entries:
        lines += [str(kind), str(target), offset, marker, value]
    return lines


TELEPHONE_NUMBER = (2, 5, "0", "", TELEPHONE_DIGITS)

TEMPLATES = {
    # 15/09/25 08:15:02 00:03:25 0101 001 84951234567
    "office": [
        item(0, 8, 1, 1, ["/DD/MM/YY"]),
        item(9, 8, 2, 0, [":HH:NN:SS"]),
        item(18, 8, 3, 0, [":HH:NN:SS"]),
        item(27, 4, 4),
        item(32, 3, 5),
        item(36, 24, 6, 0, params(TELEPHONE_NUMBER)),
    ],
    # 09/15 08:15am 05'23 0101 001 84951234567
    "branch": [
        item(0, 5, 1, 1, ["/MM/DD"]),
        item(6, 7, 2, 0, [":HH:NNam/pm"]),
        item(14, 5, 3, 0, [":NN:SS"]),
        item(20, 4, 4),
        item(25, 3, 5),
        item(29, 24, 6, 0, params(TELEPHONE_NUMBER)),
    ],
    # 15.09.25 08:15    05:23 0101 OUT L001 T:84951234567        A:1234
    # Target columns of parameters: 4 Ext_Line, 5 Phone_Num, 6 Bill_Code, 7 Dir.
    "warehouse": [
        item(0, 8, 1, 1, [".DD.MM.YY"]),
        item(9, 5, 2, 0, [":HH:NN"]),
        item(15, 8, 3, 0, [":HH:NN:SS"]),
        item(24, 4, 4),
        item(29, 44, 6, 0, params(
            (0, 7, "0", "OUT", "Исходящий"),
            (0, 7, "0", "IN", "Входящий"),
            (1, 4, "0", "L", "3"),
            (2, 5, "", "T:", TELEPHONE_DIGITS),
            (1, 6, "0", "A:", "4"),
        )),
    ],
}

HEADERS = {
    "office": "Date     Time     Duration Ext  CO  Dialled number",
    "branch": "MM/DD TIME    DUR   EXT  TRK NUMBER",
    "warehouse": "Date     Time  Duration Ext  Call information",
}

# Lines an exchange writes besides calls; none has a date that reads, so none is imported.
NOISE = [
    "*** ALARM: CO line {trunk} out of service ***",
    "--- printer buffer overflow, {count} records lost ---",
    "SYSTEM RESTART {time}",
]


def weighted_numbers(rng):
    """A dialled number: mostly local calls, then long distance, mobiles and abroad."""
    cities = list(demo_reference.cities())
    big = [code for code, _ in cities[:40]]
    mobile = [code for code, _ in demo_reference.MOBILE]
    roll = rng.random()
    if roll < 0.45:
        # A town number never begins with 8, the long-distance prefix.
        return f"{rng.choice('2345679')}{rng.randrange(10**5, 10**6):06d}"
    if roll < 0.80:
        code = rng.choice(big if rng.random() < 0.7 else [c for c, _ in cities])
        return "8" + code + "".join(rng.choice("0123456789") for _ in range(10 - len(code)))
    if roll < 0.95:
        return "8" + rng.choice(mobile) + f"{rng.randrange(10**7):07d}"
    country = rng.choice(["375", "380", "49", "33", "1", "86"])
    return "810" + country + f"{rng.randrange(10**8):08d}"


def call_times(rng, count, first, days):
    """`count` call starts over `days` days from `first`, in office hours, few at weekends."""
    starts = []
    while len(starts) < count:
        day = first + datetime.timedelta(days=rng.randrange(days))
        if day.weekday() >= 5 and rng.random() < 0.85:
            continue
        seconds = int(rng.gauss(13.5 * 3600, 2.6 * 3600))
        if not 7 * 3600 <= seconds < 21 * 3600:
            continue
        starts.append(datetime.datetime.combine(day, datetime.time()) +
                      datetime.timedelta(seconds=seconds))
    return sorted(starts)


def duration(rng, limit):
    """Mostly a few minutes; one call in forty is a conference of an hour or two."""
    if rng.random() < 0.025:
        return min(limit, rng.randrange(3600, 7200))
    return min(limit, max(3, int(rng.expovariate(1 / 150.0))))


def hms(seconds):
    return f"{seconds // 3600:02d}:{seconds % 3600 // 60:02d}:{seconds % 60:02d}"


def office_line(rng, start):
    return (f"{start:%d/%m/%y %H:%M:%S} {hms(duration(rng, 3 * 3600))} "
            f"{rng.choice(EXTENSIONS)} {rng.choice(TRUNKS)} {weighted_numbers(rng):<24}")


def branch_line(rng, start):
    # The exchange counts minutes and seconds only; a call of an hour or more shows 59'59.
    seconds = duration(rng, 3599)
    hour = start.hour % 12 or 12
    marker = "am" if start.hour < 12 else "pm"
    return (f"{start:%m/%d} {hour:02d}:{start:%M}{marker} {seconds // 60:02d}'{seconds % 60:02d} "
            f"{rng.choice(EXTENSIONS)} {rng.choice(TRUNKS)} {weighted_numbers(rng):<24}")


def warehouse_line(rng, start):
    seconds = duration(rng, 3 * 3600)
    # Calls under an hour are printed without their hours: three blanks in their place.
    shown = hms(seconds) if seconds >= 3600 else "   " + hms(seconds)[3:]
    if rng.random() < 0.25:
        info = f"IN  L{rng.choice(TRUNKS)} T:{weighted_numbers(rng)}"
        account = ""
    else:
        info = f"OUT L{rng.choice(TRUNKS)} T:{weighted_numbers(rng)}"
        account = f"A:{rng.randrange(1000, 10000)}" if rng.random() < 0.4 else ""
    return (f"{start:%d.%m.%y %H:%M} {shown} {rng.choice(EXTENSIONS)} "
            f"{info:<34}{account:<10}")


LINES = {"office": office_line, "branch": branch_line, "warehouse": warehouse_line}
SEEDS = {"office": 1, "branch": 2, "warehouse": 3}


def log_lines(name):
    rng = random.Random(SEEDS[name])
    # A quarter that holds no 29 February, so that the branch log's dates without a year
    # read in every year.
    starts = call_times(rng, CALLS[name], datetime.date(2025, 9, 1), 91)
    lines = [HEADERS[name]]
    noise_at = rng.sample(range(len(starts)), len(NOISE) + 1)
    cut_at = noise_at.pop()
    for index, start in enumerate(starts):
        if index in noise_at:
            lines.append(NOISE[noise_at.index(index)].format(
                trunk=rng.choice(TRUNKS), count=rng.randrange(2, 9), time=f"{start:%H:%M}"))
        line = LINES[name](rng, start).rstrip()
        # A record the exchange broke off after its time: imported with what it holds.
        lines.append(line[:14] if index == cut_at else line)
    return lines


def filter_file():
    """The accounting department's long-distance calls: an extension list and a mask."""
    columns = [""] * 12
    columns[3] = "((In_Num='0103')or(In_Num='0104'))"
    return "\n".join(columns + ["0"] * 7 + ["8%"]) + "\n"


def write_new(path, data):
    if os.path.exists(path):
        return
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    home = sys.argv[1]
    for name, items in TEMPLATES.items():
        write_new(os.path.join(home, "ATC", name + ".atc"),
                  "".join(line + "\n" for block in items for line in block).encode("cp1251"))
        write_new(os.path.join(home, "Logs", name + ".log"),
                  "".join(line + "\r\n" for line in log_lines(name)).encode("cp1251"))
    write_new(os.path.join(home, "Tel_Codes", "Country_Codes.txt"), b"8;810;")
    write_new(os.path.join(home, "Filters", "Межгород бухгалтерии.ftr"),
              filter_file().encode("cp1251"))


if __name__ == "__main__":
    main()
