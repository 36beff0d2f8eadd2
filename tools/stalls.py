#!/usr/bin/python3
"""Finds bot runs whose distance stands still: a character held fast somewhere.

    tools/stalls.py [--mungo PATH] [--assets DIR] [--seeds 1-5] [--starts all|endless|arcade:S:C,...]
                    [--seconds N] [--jobs 4] [--limit 4] [FILE ...]

With FILEs, scans saved `mungo --demo` output. Otherwise plays a demo run for
every start and seed (`all`: every checkpoint of every Arcade stage and
Endless) and scans each. A demo prints the distance once a game second, so a
still stretch seen from the first to the last equal line of S seconds lasted
at least S and less than S + 2 seconds. A run is reported as stalled when that
could reach the limit (S + 2 > limit), and when an Arcade run never reaches
its end. Lines after the run's end do not count. At the end of an Arcade level, where the
distance stops at 10 000 m, the character's block and row stand in for it. Prints one line per run that
stalled, then a summary; exit status 1 when any run stalled.
"""

import argparse
import concurrent.futures
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
LINE = re.compile(r"^\s*([\d.]+) s\s+frame \d+\s+run: (-?\d+) m(.*)$")
CELL = re.compile(r", in (\S+) at (-?\d+),(-?\d+)")
ARCADE_END = 10000


def scan(text):
    """(longest still stretch in seconds, where it began, its first line, ended) of a demo's output."""
    longest, at, where = 0.0, None, ""
    start_t = start_d = None
    start_line = ""
    ended = False
    for line in text.splitlines():
        m = LINE.match(line)
        if not m:
            continue
        t, d, rest = float(m.group(1)), int(m.group(2)), m.group(3)
        if ", ended" in rest:
            ended = True
            break
        if d >= ARCADE_END:
            # The distance stops at the end of an Arcade level while the
            # character still falls through the last block: follow its row.
            cell = CELL.search(rest)
            d = (d, cell.group(1), int(cell.group(3))) if cell else (d, rest)
        if start_d is None or d != start_d:
            start_t, start_d, start_line = t, d, line.strip()
        elif t - start_t > longest:
            longest, at, where = t - start_t, start_t, start_line
    return longest, at, where, ended


def all_starts():
    starts = [f"arcade:{s}:{c}" for s in range(1, 6) for c in range(1, 11)]
    return starts + ["endless"]


def seconds_for(start, seconds):
    if seconds:
        return seconds
    if start.startswith("arcade"):
        checkpoint = int(start.split(":")[2]) if start.count(":") == 2 else 1
        # About 90 game seconds a checkpoint; room to spare for a slow run.
        return 150 * (11 - checkpoint) + 60
    return 600


def play(job):
    mungo, start, seed, seconds, shots, assets = job
    # Each run starts from a new profile of its own: runs side by side do not
    # share one, and a run does not depend on what the runs before it left.
    with tempfile.TemporaryDirectory(prefix="mungo-stalls-") as profile:
        command = [mungo, "--demo", "--start", start, "--seed", str(seed), "--seconds", str(seconds),
                   "--shots", shots, "--profile", profile]
        if assets:
            command += ["--assets", assets]
        out = subprocess.run(command, capture_output=True, text=True, check=False)
    return start, seed, out.stdout


def parse_seeds(text):
    seeds = []
    for part in text.split(","):
        if "-" in part:
            a, b = part.split("-")
            seeds += range(int(a), int(b) + 1)
        else:
            seeds.append(int(part))
    return seeds


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("files", nargs="*")
    parser.add_argument("--mungo", default=os.path.join(HERE, "..", "build", "release", "mungo"))
    parser.add_argument("--seeds", default="1-3")
    parser.add_argument("--starts", default="all")
    parser.add_argument("--seconds", type=float, default=0, help="game seconds a run (default: by start)")
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--limit", type=float, default=4.0, help="seconds of standing still that count as a stall")
    parser.add_argument("--assets", help="the asset tree to play (default: the program's own)")
    parser.add_argument("--shots", default=os.path.join(HERE, "..", "build", "stall-shots"))
    args = parser.parse_args(argv)

    results = []  # (name, longest, at, where, ended, arcade)
    if args.files:
        for path in args.files:
            with open(path, encoding="utf-8", errors="replace") as f:
                results.append((path, *scan(f.read()), False))
    else:
        starts = all_starts() if args.starts == "all" else args.starts.split(",")
        jobs = [(args.mungo, s, seed, seconds_for(s, args.seconds), args.shots, args.assets)
                for s in starts for seed in parse_seeds(args.seeds)]
        with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
            for start, seed, text in pool.map(play, jobs):
                results.append((f"{start} seed {seed}", *scan(text), start.startswith("arcade")))

    stalled = 0
    for name, longest, at, where, ended, arcade in results:
        problems = []
        if longest + 2 > args.limit:
            problems.append(f"still for {longest:.0f} to {longest + 2:.0f} s from {at:.0f} s ({where})")
        if arcade and not ended:
            problems.append("never reached its end")
        if problems:
            stalled += 1
            print(f"{name}: " + "; ".join(problems))
    worst = max(results, key=lambda r: r[1]) if results else None
    print(f"{len(results)} runs, {stalled} stalled; longest still stretch seen {worst[1]:.0f} s"
          f" (under {worst[1] + 2:.0f} s) in {worst[0]}" if worst else "no runs")
    return 1 if stalled else 0


if __name__ == "__main__":
    sys.exit(main())
