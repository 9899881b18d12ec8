#!/usr/bin/env python3
"""Where a process's resident memory lies at its largest.

Runs COMMAND (standard input from --input, if given), reads /proc/PID/smaps every --every
milliseconds, and prints the resident total at its largest sample with its parts: each mapped file
of at least --min MB, the heap, thread stacks and other anonymous memory. The kernel's own peak
(VmHWM) is printed beside it; sampling can miss a peak shorter than a sample.

  tools/measure/memory.py --input SCRIPT -- build/release/corvane-drive --seed 1
"""

import argparse
import collections
import subprocess
import sys
import time


def sample(pid):
    parts = collections.Counter()
    name = None
    try:
        with open(f"/proc/{pid}/smaps") as f:
            for line in f:
                head = line.split(None, 1)[0]
                if "-" in head and not head.endswith(":"):
                    fields = line.split()
                    name = fields[5] if len(fields) > 5 else "[anonymous]"
                elif head == "Rss:":
                    parts[name] += int(line.split()[1])
    except (FileNotFoundError, ProcessLookupError):
        return None
    return parts


def peak_of(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
    except FileNotFoundError:
        pass
    return 0


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--input", help="a file given to the command as its standard input")
    ap.add_argument("--every", type=float, default=20, help="milliseconds between samples")
    ap.add_argument("--min", type=float, default=1.0, help="MB under which a file is counted as other files")
    ap.add_argument("--trace", action="store_true", help="print the total of every sample")
    ap.add_argument("command", nargs=argparse.REMAINDER)
    args = ap.parse_args()
    command = args.command[1:] if args.command[:1] == ["--"] else args.command
    if not command:
        ap.error("no command")
    stdin = open(args.input, "rb") if args.input else subprocess.DEVNULL
    child = subprocess.Popen(command, stdin=stdin, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    best, best_total, best_at, hwm = None, 0, 0.0, 0
    start = time.monotonic()
    while child.poll() is None:
        parts = sample(child.pid)
        hwm = max(hwm, peak_of(child.pid))
        if parts:
            total = sum(parts.values())
            if args.trace:
                print(f"{time.monotonic() - start:7.2f} s {total / 1024:7.1f} MB", file=sys.stderr)
            if total > best_total:
                best, best_total, best_at = parts, total, time.monotonic() - start
        time.sleep(args.every / 1000)
    if not best:
        sys.exit("no sample")
    print(f"largest sample {best_total / 1024:.1f} MB at {best_at:.2f} s; VmHWM {hwm / 1024:.1f} MB")
    other = 0
    for name, kb in best.most_common():
        if kb / 1024 < args.min and not name.startswith("["):
            other += kb
            continue
        print(f"  {kb / 1024:7.1f} MB  {name}")
    print(f"  {other / 1024:7.1f} MB  other files")
    sys.exit(child.returncode)


if __name__ == "__main__":
    main()
