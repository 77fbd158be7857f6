#!/usr/bin/env python3
"""Runs two commands in turn, A B A B ..., and prints the medians of their paired ratios.

    paired.py [--runs N] [--label TEXT] -- COMMAND_A... --vs COMMAND_B...

Each command is one shell string run by /bin/sh with its output thrown away. A pair's ratio is
A's time over B's, taken pair by pair so that a machine's drift during the call moves both.
Prints one line: label, medians of A and B (wall s, CPU s = user + system of the finished
child), medians of the wall and CPU ratios, A's largest peak resident memory (MB), the
1-minute load average at the start and at the end. One warm-up pair is not counted.
"""
import argparse
import os
import statistics
import subprocess
import sys
import time


def run_once(command):
    start = time.monotonic()
    child = subprocess.Popen(["/bin/sh", "-c", command], stdin=subprocess.DEVNULL,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, _, usage = os.wait4(child.pid, 0)
    wall = time.monotonic() - start
    return wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--label", default="")
    parser.add_argument("a")
    parser.add_argument("--vs", required=True)
    args = parser.parse_args()
    load_start = os.getloadavg()[0]
    run_once(args.a)
    run_once(args.vs)
    pairs = []
    for _ in range(args.runs):
        pairs.append((run_once(args.a), run_once(args.vs)))
    median = statistics.median
    a_wall = median(a[0] for a, _ in pairs)
    b_wall = median(b[0] for _, b in pairs)
    a_cpu = median(a[1] for a, _ in pairs)
    b_cpu = median(b[1] for _, b in pairs)
    wall_ratio = median(a[0] / b[0] for a, b in pairs)
    cpu_ratio = median(a[1] / max(b[1], 1e-6) for a, b in pairs)
    peak = max(a[2] for a, _ in pairs)
    print("%-34s %8.3f %8.3f %8.3f %8.3f %7.2f %7.2f %8.1f  %5.1f %5.1f" %
          (args.label, a_wall, a_cpu, b_wall, b_cpu, wall_ratio, cpu_ratio, peak, load_start,
           os.getloadavg()[0]))
    sys.stdout.flush()


if __name__ == "__main__":
    sys.exit(main())
