#!/usr/bin/python3
"""velmora-cli create, update and update-from traced with strace: nothing claims rows before
they are on the disk.

- the companion file (.prm) is renamed into place only after every row written to the .dbf
  has been synced and the index (.mdx) has been renamed into place, and the folder is synced
  after that rename;
- the index flag (byte 28 of the .dbf) is clear, written and synced, whenever rows are
  written, and it is set again only after those rows were synced and the index replaced.

- update and update-from write their journal (.jrn) and sync the folder before the first
  row, and remove it only after the rows and the index are on the disk and, for an update,
  after the companion file's rename was made durable; update-from never writes the companion
  file.

Checked for a new table, rows added to an existing one, an update and an update-from.

Usage: durability_order_test.py VELMORA_CLI
Exit code 77 (skipped) when strace is missing or not allowed to trace here."""

import os
import re
import shutil
import subprocess
import sys
import tempfile

CALL = re.compile(r'^\d+\s+(\w+)\((.*)\)\s+=\s+(-?\d+)')
PWRITE = re.compile(r'^\d+<([^>]*)>, "((?:[^"\\]|\\.)*)"(?:\.\.\.)?, (\d+), (\d+)$')
FD_ONLY = re.compile(r'^\d+<([^>]*)>$')
QUOTED = re.compile(r'"((?:[^"\\]|\\.)*)"')
HEADER_END = 32  # writes at or past this offset of a table are records


def trace(cli, args, folder):
    """The successful pwrite, fsync and rename calls of one run, in order."""
    log = os.path.join(folder, 'trace')
    # LeakSanitizer cannot work under ptrace; a sanitizer build is traced without it.
    env = dict(os.environ)
    env['ASAN_OPTIONS'] = (env.get('ASAN_OPTIONS', '') + ':detect_leaks=0').lstrip(':')
    run = subprocess.run(['strace', '-f', '-y', '-qq', '-o', log, '-e',
                          'trace=pwrite64,fsync,fdatasync,rename,renameat,renameat2,unlink,unlinkat',
                          cli] + args,
                         capture_output=True, text=True, env=env)
    if run.returncode != 0:
        sys.exit('velmora-cli %s failed (%d):\n%s%s' % (' '.join(args), run.returncode,
                                                          run.stdout, run.stderr))
    events = []
    with open(log, encoding='utf-8', errors='replace') as lines:
        for line in lines:
            m = CALL.match(line.strip())
            if not m or int(m.group(3)) < 0:
                continue
            name, arguments = m.group(1), m.group(2)
            if name.startswith('rename'):
                events.append(('rename', QUOTED.findall(arguments)[-1]))
            elif name.startswith('unlink'):
                events.append(('unlink', QUOTED.findall(arguments)[-1]))
            elif name in ('fsync', 'fdatasync'):
                fd = FD_ONLY.match(arguments)
                if fd:
                    events.append(('sync', fd.group(1)))
            else:
                w = PWRITE.match(arguments)
                if w:
                    events.append(('write', w.group(1), w.group(2), int(w.group(4))))
    return events


def check(events, table, flag_before, companion=True, journal=False):
    """Problems with the order of the events for `table` (its .dbf path). `companion`: the run
    must write the companion file (or must not); `journal`: it must keep a journal."""
    stem = table[:-4]
    mdx, prm, jrn, folder = stem + '.mdx', stem + '.prm', stem + '.jrn', os.path.dirname(table)
    problems = []
    written_flag = durable_flag = flag_before
    unsynced_rows = False        # rows written to the table and not yet synced
    rows_since_index = False     # rows written since the index file was last replaced
    companion_renamed_at = None
    journal_state = None         # 'renamed', 'durable' once the folder is synced, 'removed'
    for i, event in enumerate(events):
        kind, path = event[0], event[1]
        if journal and kind == 'write' and path == table and event[3] >= HEADER_END \
                and journal_state != 'durable':
            problems.append('event %d: rows written while no journal is on the disk' % i)
        if kind == 'rename' and path == jrn:
            journal_state = 'renamed'
        elif kind == 'sync' and path == folder and journal_state == 'renamed':
            journal_state = 'durable'
        elif kind == 'unlink' and path == jrn:
            if unsynced_rows or rows_since_index:
                problems.append('event %d: journal removed before the rows and the index were '
                                'on the disk' % i)
            if companion and (companion_renamed_at is not None or
                              not any(e[0] == 'rename' and e[1] == prm for e in events[:i])):
                problems.append('event %d: journal removed before the companion file was '
                                'durable' % i)
            journal_state = 'removed'
        if kind == 'write' and path == table:
            data, offset = event[2], event[3]
            if offset == 28:
                written_flag = data != '\\0'
                if written_flag and (unsynced_rows or rows_since_index):
                    problems.append('event %d: index flag set before the rows were synced and '
                                    'the index replaced' % i)
            elif offset >= HEADER_END:
                if written_flag or durable_flag:
                    problems.append('event %d: rows written while the index flag is set' % i)
                unsynced_rows = rows_since_index = True
        elif kind == 'sync' and path == table:
            durable_flag = written_flag
            unsynced_rows = False
        elif kind == 'rename' and path == mdx:
            if unsynced_rows:
                problems.append('event %d: index replaced before the rows it covers were '
                                'synced' % i)
            rows_since_index = False
        elif kind == 'rename' and path == prm:
            if unsynced_rows:
                problems.append('event %d: companion file replaced before the rows were '
                                'synced' % i)
            if rows_since_index:
                problems.append('event %d: companion file replaced before the index' % i)
            companion_renamed_at = i
        elif kind == 'sync' and path == folder and companion_renamed_at is not None:
            companion_renamed_at = None
    if companion_renamed_at is not None:
        problems.append('the folder was not synced after the companion file was renamed')
    if any(e[0] == 'rename' and e[1] == prm for e in events) != companion:
        problems.append('the companion file was written' if not companion else
                        'no companion file was written')
    if journal and journal_state != 'removed':
        problems.append('the journal was %s' % ('never written' if journal_state is None else
                                                 'not removed'))
    if written_flag is not True:
        problems.append('the index flag was left clear')
    return problems


def main():
    if len(sys.argv) != 2:
        sys.exit('usage: durability_order_test.py VELMORA_CLI')
    cli = os.path.abspath(sys.argv[1])
    if not shutil.which('strace') or subprocess.run(['strace', '-o', os.devnull, 'true']).returncode:
        print('strace is missing or cannot trace here (scripts/setup.sh installs it)')
        sys.exit(77)
    folder = tempfile.mkdtemp()
    try:
        folder = os.path.realpath(folder)
        template = os.path.join(folder, 'a.atc')
        log = os.path.join(folder, 'a.log')
        table = os.path.join(folder, 't.dbf')
        with open(template, 'w') as f:
            f.write('0\n8\n1\n1\n.DD.MM.YY\n9\n3\n4\n0\n')
        with open(log, 'w', newline='') as f:
            for i in range(20000):  # more than one block of rows
                f.write('15.03.03 %d\r\n' % (1000 + i % 9000))
        failures = 0

        def run(name, args, **expect):
            nonlocal failures
            for problem in check(trace(cli, args, folder), table, **expect):
                print('FAIL %s: %s' % (name, problem))
                failures += 1

        create = ['create', '--table', table, '--template', template, '--log', log]
        run('new table', create, flag_before=False)
        run('rows added', create + ['--append'], flag_before=True)
        with open(log, 'a', newline='') as f:
            for i in range(20000):
                f.write('16.03.03 %d\r\n' % (1000 + i % 9000))
        run('update', ['update', '--table', table], flag_before=True, journal=True)
        run('update-from', ['update-from', '--table', table, '--log', log], flag_before=True,
            companion=False, journal=True)
        if failures:
            sys.exit(1)
        print('all passed')
    finally:
        shutil.rmtree(folder, ignore_errors=True)


main()
