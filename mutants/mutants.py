#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Tombelo developers
#
# SPDX-License-Identifier: MIT

"""Plants one fault at a time in a scratch copy of the tree and runs the tests.

The faults are made from the code itself: each comparison shifted by one,
== and != swapped, && and || swapped, each arithmetic or bitwise operator
replaced, each ! dropped, ++ and -- swapped, each number, character and
boolean constant changed, each text shortened, each call statement (setter,
helper, connection) removed; in the .ui file each property, connection and
tab stop removed.

For each fault the whole tree is rebuilt incrementally. A fault that gives
the same object files as the sound code is one no behaviour can show (the
compiler proved it); the others meet the quick tests first, then the desktop
tests one by one, cheapest first, until one fails. A fault that every test
passes is a survivor, unless mutants/equivalent.tsv names it: as one no
behaviour can show, or as one that only another Qt's tests catch (its reason
begins "caught on Qt").

With --jobs N, N workers plant faults at once, each in a copy of the tree
with a build of its own; the desktop tests still run one at a time.
"""

import argparse
import dataclasses
import decimal
import hashlib
import os
import pathlib
import re
import shutil
import signal
import subprocess
import sys
import threading
import time

HERE = pathlib.Path(__file__).resolve().parent
EQUIVALENT = HERE / "equivalent.tsv"
# The commit the last whole run covered; --changed plants faults only in the
# lines changed since.
WHOLE_RUN = HERE / "whole-run"
# A listed fault whose reason begins so is caught, by the tests on another Qt.
ELSEWHERE = "caught on Qt "

SOURCES = ["game/*.h", "game/*.cpp", "window/*.h", "window/*.cpp", "window/*.ui",
           "desktop/*.h", "desktop/*.cpp", "desktop/tickseed/*.h", "desktop/tickseed/*.cpp",
           "main.cpp"]
WINDOW_TESTS = ["tst_layout", "tst_placement", "tst_keyboard", "tst_input", "tst_accessibility"]
QUICK_TESTS = ["tst_parse", "tst_game", *WINDOW_TESTS, "tst_layout_scale2", "tst_placement_scale2",
               "tst_placement_small_screen", "tst_platform"]
QUICK_TARGETS = ["tst_parse", "tst_game", *WINDOW_TESTS, "tst_platform"]
# Cheapest first; the screen reader's game takes half a minute.
DESKTOP_TESTS = ["tst_parse_after_suspend", "tst_platform_mutter", "tst_platform_mutter_any_features",
                 "tst_platform_mutter_no_features", "tst_wayland", "wayland_app_id",
                 *(test + "_xcb" for test in WINDOW_TESTS),
                 "desktop_session", "desktop_session_scale2", "desktop_two_monitors",
                 "desktop_second_screen", *(test + "_dark" for test in WINDOW_TESTS),
                 "gnome_session", "kwin_session", "tst_screenreader"]


@dataclasses.dataclass
class Mutant:
    path: str  # relative to the tree
    start: int  # span of the original text that is replaced
    end: int
    replacement: str
    what: str  # e.g. "`<` -> `<=`"
    line: int
    line_text: str
    occurrence: int = 0

    @property
    def key(self):
        what = self.what if self.occurrence == 0 else f"{self.what} #{self.occurrence + 1}"
        return (self.path, self.line_text, what)

    def describe(self):
        return f"{self.path}:{self.line}: {self.line_text}  [{self.key[2]}]"


# --- C++ ---------------------------------------------------------------------

TOKEN = re.compile(r"""
  (?P<comment>//[^\n]*|/\*.*?\*/)
| (?P<pre>^[ \t]*\#(?:[^\n]*\\\n)*[^\n]*)
| (?P<string>(?:u8|u|U|L)?"(?:\\.|[^"\\\n])*")
| (?P<char>(?:u8|u|U|L)?'(?:\\.|[^'\\\n])+')
| (?P<number>(?:0[xX][0-9a-fA-F]+|\d+(?:\.\d+)?(?:[eE][-+]?\d+)?)[uUlLfF]*)
| (?P<ident>[A-Za-z_]\w*)
| (?P<punct>::|->|\+\+|--|<<=|>>=|<=|>=|==|!=|&&|\|\||<<|>>|\+=|-=|\*=|/=|[-+*/%<>=!&|^~?:;,.(){}\[\]])
| (?P<space>\s+)
""", re.X | re.S | re.M)

# With the house format, binary operators stand between blanks and template
# brackets or pointer stars never do.
BINARY = {
    "<": ["<="], "<=": ["<"], ">": [">="], ">=": [">"],
    "==": ["!="], "!=": ["=="], "&&": ["||"], "||": ["&&"],
    "+": ["-"], "-": ["+"], "*": ["/"], "/": ["*"], "%": ["*"],
    "&": ["|"], "|": ["&"], "^": ["|"], "<<": [">>"], ">>": ["<<"],
    "+=": ["-="], "-=": ["+="],
}
# Words before a call that make it no statement of its own.
NOT_CALLS = {"return", "if", "while", "for", "switch", "case", "throw", "delete", "else",
             "sizeof", "co_return", "goto"}


def tokenize(text):
    tokens = []
    pos = 0
    while pos < len(text):
        m = TOKEN.match(text, pos)
        if not m:
            raise SystemExit(f"cannot read the source at offset {pos}: {text[pos:pos + 30]!r}")
        if m.lastgroup != "space":
            tokens.append((m.lastgroup, m.start(), m.end(), m.group()))
        pos = m.end()
    return tokens


def blank(c):
    return c in " \t\n"


def shifted_numbers(token):
    m = re.fullmatch(r"(0[xX][0-9a-fA-F]+|[\d.eE+-]+)([uUlLfF]*)", token)
    body, suffix = m.group(1), m.group(2)
    if body.lower().startswith("0x"):
        value = int(body, 16)
        digits = len(body) - 2
        out = [f"0x{value + 1:0{digits}X}"]
        if value > 0:
            out.append(f"0x{value - 1:0{digits}X}")
        return [o + suffix for o in out]
    if re.fullmatch(r"\d+", body):
        value = int(body)
        return [f"{value + 1}{suffix}"] + ([f"{value - 1}{suffix}"] if value > 0 else [])
    return [str(decimal.Decimal(body) + 1) + suffix]


def call_statement_end(tokens, i):
    """Index of the ';' that ends a call statement starting at token i, or None."""
    j = i
    if tokens[j][3] == "new":
        j += 1
    if tokens[j][0] != "ident" or tokens[j][3] in NOT_CALLS:
        return None
    j += 1
    while j < len(tokens) and tokens[j][3] in ("::", "->", "."):
        if j + 1 >= len(tokens) or tokens[j + 1][0] != "ident":
            return None
        j += 2
    if j >= len(tokens) or tokens[j][3] != "(":
        return None
    depth = 0
    while j < len(tokens):
        if tokens[j][3] == "(":
            depth += 1
        elif tokens[j][3] == ")":
            depth -= 1
            if depth == 0:
                break
        j += 1
    if j + 1 < len(tokens) and tokens[j + 1][3] == ";":
        return j + 1
    return None


def cpp_mutants(path, text):
    out = []  # (start, end, replacement, what)
    tokens = tokenize(text)
    for i, (kind, start, end, value) in enumerate(tokens):
        before = text[start - 1] if start > 0 else "\n"
        after = text[end] if end < len(text) else "\n"
        if kind == "punct":
            if value in BINARY and blank(before) and blank(after):
                for other in BINARY[value]:
                    out.append((start, end, other, f"`{value}` -> `{other}`"))
            elif value in ("++", "--"):
                other = "--" if value == "++" else "++"
                out.append((start, end, other, f"`{value}` -> `{other}`"))
            elif value == "!":
                out.append((start, end, "", "drop `!`"))
        elif kind == "number":
            for other in shifted_numbers(value):
                out.append((start, end, other, f"`{value}` -> `{other}`"))
        elif kind == "ident" and value in ("true", "false"):
            other = "false" if value == "true" else "true"
            out.append((start, end, other, f"`{value}` -> `{other}`"))
        elif kind == "char":
            m = re.fullmatch(r"((?:u8|u|U|L)?')(.)(')", value)
            if m:
                for step in (1, -1):
                    other = m.group(1) + chr(ord(m.group(2)) + step) + m.group(3)
                    if other[-2] not in "'\\":
                        out.append((start, end, other, f"`{value}` -> `{other}`"))
        elif kind == "string":
            quote = value.index('"')
            content = value[quote + 1:-1]
            if content == "":
                other = value[:quote] + '"x"'
            else:
                # The last character goes, an escape sequence whole.
                last = re.search(r"(\\u[0-9a-fA-F]{4}|\\.|.)$", content)
                other = value[:quote + 1] + content[:last.start()] + '"'
            out.append((start, end, other, f"`{value}` -> `{other}`"))
        # A call on its own, removed: after ';', '{', '}', ')', ':' or else.
        if path.endswith(".cpp") and kind == "ident":
            prev = tokens[i - 1][3] if i > 0 else ";"
            label = i > 1 and tokens[i - 2][3] in ("public", "protected", "private", "default")
            if prev in (";", "{", "}", ")", "else") or (prev == ":" and label):
                last = call_statement_end(tokens, i)
                if last is not None:
                    stop = tokens[last][2]
                    statement = " ".join(text[start:stop].split())
                    newlines = text.count("\n", start, stop)
                    out.append((start, stop, ";" + "\n" * newlines, f"remove `{statement}`"))
    return out


# --- Qt Designer form ----------------------------------------------------------

UI_ELEMENT = re.compile(r"<widget [^>]*name=\"(?P<widget>[^\"]+)\"|</widget>"
                        r"|(?P<property>[ \t]*<property name=\"(?P<name>[^\"]+)\".*?</property>\n)"
                        r"|(?P<connection>[ \t]*<connection>.*?</connection>\n)"
                        r"|(?P<tabstop>[ \t]*<tabstop>(?P<stop>[^<]+)</tabstop>\n)", re.S)


def ui_mutants(text):
    out = []
    widgets = []
    for m in UI_ELEMENT.finditer(text):
        if m.group("widget"):
            widgets.append(m.group("widget"))
        elif m.group() == "</widget>":
            widgets.pop()
        elif m.group("property"):
            owner = widgets[-1] if widgets else "form"
            out.append((m.start(), m.end(), "", f"remove {owner}'s property {m.group('name')}"))
        elif m.group("connection"):
            parts = re.findall(r"<(sender|signal|slot)>([^<]+)<", m.group())
            what = " ".join(v for _, v in parts)
            out.append((m.start(), m.end(), "", f"remove connection {what}"))
        elif m.group("tabstop"):
            out.append((m.start(), m.end(), "", f"remove tab stop {m.group('stop')}"))
    return out


def all_mutants(tree, patterns):
    mutants = []
    for pattern in SOURCES:
        for file in sorted(tree.glob(pattern)):
            path = file.relative_to(tree).as_posix()
            if patterns and not any(path.startswith(p.rstrip("/")) for p in patterns):
                continue
            text = file.read_text()
            spans = ui_mutants(text) if path.endswith(".ui") else cpp_mutants(path, text)
            seen = {}
            for start, end, replacement, what in spans:
                line = text.count("\n", 0, start) + 1
                line_text = text.splitlines()[line - 1].strip()
                m = Mutant(path, start, end, replacement, what, line, line_text)
                # The same fault on the same line again: #2, #3, ...
                first = m.key
                m.occurrence = seen.get(first, 0)
                seen[first] = m.occurrence + 1
                mutants.append(m)
    return mutants


def last_whole_run():
    rows = [row.strip() for row in WHOLE_RUN.read_text().splitlines()
            if row.strip() and not row.startswith("#")]
    if len(rows) != 1 or not re.fullmatch(r"[0-9a-f]{7,40}", rows[0]):
        raise SystemExit(f"{WHOLE_RUN} names no commit: want one line with its hash")
    return rows[0]


def sample(mutants, limit):
    """At most LIMIT of the faults, the same ones for the same tree: the
    files take turns, and within a file the faults go in an order drawn from
    what they are, not where they stand, so that an unrelated edit above a
    line does not change the choice."""
    by_file = {}
    for m in mutants:
        by_file.setdefault(m.path, []).append(m)
    for faults in by_file.values():
        faults.sort(key=lambda m: hashlib.sha256("\t".join(m.key).encode()).digest())
    chosen, turn = [], 0
    while len(chosen) < min(limit, len(mutants)):
        for faults in by_file.values():
            if turn < len(faults) and len(chosen) < limit:
                chosen.append(faults[turn])
        turn += 1
    # Back in file order: neighbours share a build.
    order = {id(m): k for k, m in enumerate(mutants)}
    return sorted(chosen, key=lambda m: order[id(m)])


def changed_lines(since):
    """The lines of each file that differ from commit `since`, in the
    repository's work tree (new files: every line)."""
    # Renames followed: a file moved keeps its history of lines.
    diff = subprocess.run(["git", "-C", str(HERE.parent), "diff", "--no-color", "--no-ext-diff",
                           "-M", "-U0", since], capture_output=True, text=True)
    if diff.returncode != 0:
        raise SystemExit(f"git diff {since}: {diff.stderr.strip()}")
    lines, path = {}, None
    for row in diff.stdout.splitlines():
        if row.startswith("+++ "):
            path = row[6:] if row.startswith("+++ b/") else None
        elif row.startswith("@@") and path:
            hunk = re.match(r"@@ -\S+ \+(\d+)(?:,(\d+))? @@", row)
            first, count = int(hunk.group(1)), int(hunk.group(2) or 1)
            lines.setdefault(path, set()).update(range(first, first + count))
    return lines


def read_equivalent():
    entries = {}
    for number, row in enumerate(EQUIVALENT.read_text().splitlines(), 1):
        if not row.strip() or row.startswith("#"):
            continue
        fields = row.split("\t")
        if len(fields) != 4 or not fields[3].strip():
            raise SystemExit(f"{EQUIVALENT}:{number}: want path, line, fault and why, "
                             f"separated by tabs")
        entries[tuple(fields[:3])] = fields[3]
    return entries


# --- building and testing --------------------------------------------------------

# Stopped from outside, every worker ends its tests and puts its file back.
STOP = threading.Event()
RUNNING = set()
RUNNING_LOCK = threading.Lock()
# The desktop tests one at a time: a second Orca of the same user would not
# start.
DESKTOP_LOCK = threading.Lock()


def kill_group(process):
    try:
        os.killpg(process.pid, signal.SIGKILL)
    except ProcessLookupError:
        pass


def stop(*_):
    STOP.set()
    with RUNNING_LOCK:
        for process in RUNNING:
            kill_group(process)


def run(command, log):
    """Runs a command in a process group of its own, which goes with it."""
    with open(log, "a") as out:
        out.write(f"$ {' '.join(map(str, command))}\n")
        out.flush()
        with RUNNING_LOCK:
            if STOP.is_set():
                return 130
            process = subprocess.Popen(command, stdout=out, stderr=subprocess.STDOUT,
                                       start_new_session=True)
            RUNNING.add(process)
        try:
            return process.wait()
        finally:
            # A test's X server or screen reader left behind would meet the
            # next one.
            kill_group(process)
            process.wait()
            with RUNNING_LOCK:
                RUNNING.discard(process)


def objects(build):
    return {p: hashlib.sha256(p.read_bytes()).digest() for p in sorted(build.rglob("*.o"))}


def ctest(build, names, log):
    """The first of the tests named that fails, or None."""
    for name in names:
        code = run(["ctest", "--test-dir", build, "--timeout", "120", "-R", f"^{name}$",
                    "--output-on-failure", "--no-tests=error"], log)
        if code != 0:
            return name
    return None


class Worker:
    """A copy of the tree with a build of its own, planting one fault at a time."""

    def __init__(self, tree, build):
        self.tree, self.build = tree, build
        self.log = build / "mutants.log"
        self.sound = {}
        self.stamp = 0

    def prepare(self, tests):
        """Builds the sound tree and runs the tests on it; None when all is well."""
        self.build.mkdir(parents=True, exist_ok=True)
        self.log.write_text("")
        # Qt's and the C++ library's own checks on, as in a debug build (a
        # read past a text's or a span's end aborts), but optimised and
        # without debug information: a fault that leaves the machine code
        # alone leaves the object files alone. Built from clean: the copy's
        # files are older than any object an earlier run left.
        if run(["cmake", "-S", self.tree, "-B", self.build, "-G", "Ninja",
                "-DCMAKE_BUILD_TYPE=Debug", "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -D_GLIBCXX_ASSERTIONS",
                "-DTOMBELO_WERROR=OFF"], self.log) != 0 or \
                run(["cmake", "--build", self.build, "--target", "clean"], self.log) != 0 or \
                run(["cmake", "--build", self.build], self.log) != 0:
            return f"the sound tree does not build; see {self.log}"
        failed = ctest(self.build, tests, self.log)
        if failed:
            return f"the sound tree fails {failed}; see {self.log}"
        self.sound = objects(self.build)
        return None

    def write(self, file, text):
        # Each write strictly newer than the last, so that Ninja never takes
        # a fault's object for the sound one or the other way round.
        file.write_text(text)
        self.stamp = max(time.time_ns(), self.stamp + 1_000_000)
        os.utime(file, ns=(self.stamp, self.stamp))

    def plant(self, m, skip_desktop):
        """Plants one fault, tests it, takes it out again: (outcome, by)."""
        file = self.tree / m.path
        original = file.read_text()
        self.write(file, original[:m.start] + m.replacement + original[m.end:])
        try:
            with open(self.log, "a") as out:
                out.write(f"===== {m.describe()}\n")
            build, log = self.build, self.log
            # The quick tests' programs first: most faults end there.
            if run(["cmake", "--build", build, "--target"] + QUICK_TARGETS, log) != 0:
                return "stillborn", "does not build"
            if objects(build) != self.sound and (by := ctest(build, QUICK_TESTS, log)):
                return "killed", by
            if run(["cmake", "--build", build], log) != 0:
                return "stillborn", "does not build"
            if objects(build) == self.sound:
                return "same", "same machine code"
            if skip_desktop:
                return "survived", None
            with DESKTOP_LOCK:
                by = ctest(build, DESKTOP_TESTS, log)
            return ("killed", by) if by else ("survived", None)
        finally:
            self.write(file, original)


def together(target, calls):
    """Calls target once for each argument tuple, all at once, and waits."""
    threads = [threading.Thread(target=target, args=args) for args in calls]
    for t in threads:
        t.start()
    for t in threads:
        t.join()


class Queue:
    """The faults in order, each handed to whichever worker is free first.
    Neighbours share a file, so each worker's rebuilds stay small."""

    def __init__(self, mutants):
        self._left = iter(mutants)
        self._lock = threading.Lock()

    def next(self):
        with self._lock:
            return next(self._left, None)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--tree", type=pathlib.Path, required=True,
                        help="scratch copy of the sources (changed and restored)")
    parser.add_argument("--build", type=pathlib.Path, required=True)
    parser.add_argument("--list", action="store_true", help="only list the faults")
    parser.add_argument("--match", help="only faults whose description contains this")
    parser.add_argument("--survivors", action="store_true",
                        help="only the faults that survived the last run (after a new test)")
    parser.add_argument("--quick", action="store_true",
                        help="only the quick tests (a desktop test may catch what passes them)")
    parser.add_argument("--jobs", type=int, default=1,
                        help="faults planted at once, each in a copy of its own (the desktop "
                             "tests still one at a time)")
    parser.add_argument("--changed", action="store_true",
                        help="only in the lines changed since the last whole run, whose "
                             "commit mutants/whole-run names")
    parser.add_argument("--at-most", type=int, metavar="N",
                        help="plant at most N of the faults, chosen the same way each time and "
                             "spread over the files; the rest wait for the next whole run")
    parser.add_argument("paths", nargs="*", help="only these files or folders (game/, ...)")
    args = parser.parse_args()
    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)
    began = time.monotonic()
    tree, build = args.tree.resolve(), args.build.resolve()

    mutants = all_mutants(tree, args.paths)
    if args.match:
        mutants = [m for m in mutants if args.match in m.describe()]
    if args.changed:
        since = last_whole_run()
        changed = changed_lines(since)
        mutants = [m for m in mutants if m.line in changed.get(m.path, ())]
        print(f"only the lines changed since the last whole run ({since})")
        if not mutants and not args.list:
            print("no fault to plant: no line of the sources changed")
            return 0
    if args.at_most is not None and len(mutants) > args.at_most:
        left = len(mutants) - args.at_most
        mutants = sample(mutants, args.at_most)
        print(f"{len(mutants)} of {len(mutants) + left} faults, spread over the files; "
              f"{left} left for the next whole run (bash build.sh mutants --jobs 2)")
    last = build / "survivors.tsv"
    if args.survivors:
        keys = {tuple(line.split("\t")) for line in last.read_text().splitlines()} \
            if last.exists() else set()
        mutants = [m for m in mutants if m.key in keys]
    if args.list:
        for m in mutants:
            print(m.describe())
        print(f"{len(mutants)} faults")
        return 0
    equivalent = read_equivalent()

    queue = Queue(mutants)
    workers = [Worker(tree, build)]
    for k in range(1, max(1, min(args.jobs, len(mutants)))):
        copy = tree.with_name(f"{tree.name}-{k}")
        shutil.rmtree(copy, ignore_errors=True)
        shutil.copytree(tree, copy, symlinks=True)
        workers.append(Worker(copy, build.with_name(f"{build.name}-{k}")))
    problems = [None] * len(workers)

    def prepare(k):
        problems[k] = workers[k].prepare(QUICK_TESTS)

    together(prepare, [(k,) for k in range(len(workers))])
    if STOP.is_set():
        return 143
    # The desktop tests once on the sound tree, with nothing else running.
    if not args.quick and not any(problems):
        failed = ctest(workers[0].build, DESKTOP_TESTS, workers[0].log)
        problems[0] = failed and f"the sound tree fails {failed}; see {workers[0].log}"
    for problem in problems:
        if problem:
            print(problem)
            return 2

    counts = dict(killed=0, same=0, equivalent=0, elsewhere=0, stillborn=0, survived=0)
    survivors, wrongly_equivalent, results = [], [], []
    done = [0]
    report = threading.Lock()
    print(f"{len(mutants)} faults to plant, {len(workers)} at a time")

    def work(worker):
        while (m := queue.next()) is not None:
            if STOP.is_set():
                return
            # The desktop's half a minute is spent on faults still open.
            outcome, by = worker.plant(m, m.key in equivalent or args.quick)
            if STOP.is_set():
                return
            if outcome == "survived" and m.key in equivalent:
                why = equivalent[m.key]
                outcome = "elsewhere" if why.startswith(ELSEWHERE) else "equivalent"
                by = why
            with report:
                if outcome == "killed" and m.key in equivalent:
                    wrongly_equivalent.append(m)
                counts[outcome] += 1
                results.append("\t".join([outcome, by or "", m.describe()]))
                if outcome == "survived":
                    survivors.append(m)
                done[0] += 1
                print(f"[{done[0]}/{len(mutants)}] {outcome}{' by ' + by if by else ''}: "
                      f"{m.describe()}", flush=True)

    together(work, [(w,) for w in workers])
    if STOP.is_set():
        print("stopped; every file is back as it was")
        return 143
    # Leave the builds as the sound tree's.
    for w in workers:
        run(["cmake", "--build", w.build], w.log)
    (build / "results.tsv").write_text("\n".join(sorted(results)) + "\n")
    last.write_text("".join("\t".join(m.key) + "\n" for m in survivors + wrongly_equivalent))

    minutes, seconds = divmod(int(time.monotonic() - began), 60)
    planted = len(mutants)
    print()
    print(f"planted {planted} faults: {counts['killed']} killed by a test, "
          f"{counts['same']} compiled to the same code, {counts['equivalent']} listed as "
          f"equivalent, {counts['elsewhere']} listed as caught on another Qt, "
          f"{counts['stillborn']} did not build, {counts['survived']} survived; "
          f"{minutes} min {seconds} s")
    for m in wrongly_equivalent:
        print(f"listed as equivalent, but a test caught it: {m.describe()}")
    if survivors:
        print("survivors (every test passed; add a test or list it in mutants/equivalent.tsv):")
        for m in survivors:
            print("  " + "\t".join(m.key))
    return 1 if survivors or wrongly_equivalent else 0


if __name__ == "__main__":
    sys.exit(main())
