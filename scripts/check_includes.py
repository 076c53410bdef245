#!/usr/bin/env python3
"""Checks every #include under src/ against the allowed-includes table of DESIGN.md.

usage: check_includes.py SOURCE_ROOT

Each folder of src/ may include itself and the folders its row of the table names; `Qt`
stands for Qt's headers, `POSIX` for the system's. A folder whose row does not name the
engine (dbase/) may not reach it through other headers either. Prints every include the
table does not allow, with its file and line, and exits 1 when there is one.
"""

import pathlib
import re
import sys

ROW = re.compile(r"^\|\s*`(\w+)/`\s*\|[^|]*\|([^|]*)\|\s*$")
TOKEN = re.compile(r"`([^`]+)`")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
POSIX = re.compile(
    r"^(unistd|fcntl|dirent|pthread|poll|termios|dlfcn|pwd|grp|spawn|semaphore|syslog|netdb"
    r"|signal|sched|aio|mqueue)\.h$|^(sys|netinet|arpa|linux)/")
QT = re.compile(r"^Qt|^Q[A-Z]")
ENGINE = "dbase"


def allowed_table(design):
    table = {}
    for line in design.read_text(encoding="utf-8").splitlines():
        match = ROW.match(line)
        if match:
            table[match.group(1)] = {t.rstrip("/") for t in TOKEN.findall(match.group(2))}
    return table


def included_layer(kind, header):
    """The folder (or Qt, POSIX) an include reaches; None for the standard library."""
    if kind == '"':
        return header.split("/", 1)[0] if "/" in header else None
    if POSIX.search(header):
        return "POSIX"
    if QT.search(header):
        return "Qt"
    return None


def project_includes(path, src):
    """The project headers a file includes directly, as paths under src/."""
    found = []
    for line in path.read_text(encoding="utf-8").splitlines():
        match = INCLUDE.match(line)
        if match and match.group(1) == '"' and (src / match.group(2)).is_file():
            found.append(src / match.group(2))
    return found


def reaches_engine(path, src, memo):
    """The chain of headers by which a file reaches a dbase/ header, or None."""
    if path in memo:
        return memo[path]
    memo[path] = None  # a cycle of includes reaches nothing new
    for header in project_includes(path, src):
        if header.relative_to(src).parts[0] == ENGINE:
            memo[path] = [header]
            break
        chain = reaches_engine(header, src, memo)
        if chain:
            memo[path] = [header] + chain
            break
    return memo[path]


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    root = pathlib.Path(sys.argv[1])
    design = root / "docs" / "DESIGN.md"
    table = allowed_table(design)
    if not table:
        sys.exit(f"no allowed-includes table found in {design}")
    src = root / "src"
    faults = []
    memo = {}
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        folder = path.relative_to(src).parts[0]
        if folder not in table:
            faults.append(f"{path.relative_to(root)}: folder {folder}/ has no row in DESIGN.md")
            continue
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            layer = included_layer(match.group(1), match.group(2))
            if layer is None or layer == folder or layer in table[folder]:
                continue
            faults.append(f"{path.relative_to(root)}:{number}: {folder}/ may not include "
                          f"{match.group(2)} ({layer})")
        if ENGINE not in table[folder] and folder != ENGINE:
            chain = reaches_engine(path, src, memo)
            if chain:
                faults.append(f"{path.relative_to(root)}: {folder}/ reaches the engine through "
                              + " -> ".join(str(h.relative_to(src)) for h in chain))
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) against the table in DESIGN.md")
        return 1
    print(f"all includes of {len(table)} folders follow DESIGN.md")
    return 0


if __name__ == "__main__":
    sys.exit(main())
