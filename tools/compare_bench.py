#!/usr/bin/env python3
"""Runs benchmark commands in turn, several rounds, and prints for each the median
robot-cycles a second and the median of its ratios to the first command's run of
the same round (runs side by side see the same machine, so the ratios hold where
the absolute figures drift). Each round starts one command later than the one
before.

  tools/compare_bench.py [--rounds N] [--busy N] LABEL=COMMAND ...

--busy N keeps N processes spinning on the cores while it measures, as other
programs of a busy desktop would. Example, one thread against four:

  tools/compare_bench.py --rounds 5 \\
    "one=build/bin/tolvek-bench --robots 1000 --cycles 600 --seed 1 --threads 1" \\
    "four=build/bin/tolvek-bench --robots 1000 --cycles 600 --seed 1 --threads 4"
"""
import argparse
import re
import statistics
import subprocess
import sys


def run(command):
    out = subprocess.run(command, shell=True, capture_output=True, text=True, check=True).stdout
    last = out.strip().splitlines()[-1]
    rate = re.search(r"robot_cycles_per_second=(\d+)", last)
    checksum = re.search(r"checksum=(\w+)", last)
    threads = re.search(r"threads=(\d+)", last)
    if not rate:
        sys.exit(f"no figures from: {command}")
    return int(rate.group(1)), checksum.group(1) if checksum else "?", threads.group(1) if threads else "?"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--busy", type=int, default=0)
    parser.add_argument("runs", nargs="+")
    args = parser.parse_args()
    specs = [r.split("=", 1) for r in args.runs]
    if any(len(s) != 2 for s in specs):
        sys.exit("each run is LABEL=COMMAND")
    busy = [subprocess.Popen([sys.executable, "-c", "while True: pass"]) for _ in range(args.busy)]
    try:
        rates = {label: [] for label, _ in specs}
        last = {}
        for round_ in range(args.rounds):
            # Each round starts from the next command, so that none always runs
            # right after the same one.
            k = round_ % len(specs)
            for label, command in specs[k:] + specs[:k]:
                rate, checksum, threads = run(command)
                rates[label].append(rate)
                last[label] = (checksum, threads)
    finally:
        for p in busy:
            p.kill()
    first = specs[0][0]
    for label, _ in specs:
        ratios = [a / b for a, b in zip(rates[label], rates[first])]
        checksum, threads = last[label]
        print(f"{label:12s} median {statistics.median(rates[label]):>10,.0f} robot-cycles/s  "
              f"ratio to {first} {statistics.median(ratios):.2f}  threads={threads} checksum={checksum}")


if __name__ == "__main__":
    main()
