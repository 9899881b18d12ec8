#!/usr/bin/env python3
"""The windowed game's CPU and presented frames while it sits idle at a resumed table.

Starts an X server of its own (Xvfb), makes a data folder with a game waiting on the user (the
benchmark program's first start reaches the user's turn and quits), starts the game on it in a
window, lets it settle (the hint banner comes and goes), then reads the process's CPU time
(/proc/PID/stat, all threads, and its main thread apart) and the frames it presented over
--seconds, and its peak resident memory (VmHWM). Presented frames are counted by
tools/measure/swapcount.c, preloaded.

  tools/measure/idle.py --runs 3 build/release
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
TICK = os.sysconf("SC_CLK_TCK")


def peak_mb(status_path):
    with open(status_path) as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024
    return 0.0


def cpu_of(stat_path):
    with open(stat_path) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICK  # utime + stime


def swaps(path):
    try:
        with open(path, "rb") as f:
            return int.from_bytes(f.read(8), "little")
    except FileNotFoundError:
        return 0


def start_xvfb():
    r, w = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                            pass_fds=(w,), stderr=subprocess.DEVNULL)
    os.close(w)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(r, 16)
        if not chunk:
            sys.exit("Xvfb gave no display")
        number += chunk
    os.close(r)
    return xvfb, ":" + number.decode().strip()


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("build", help="the build folder holding corvane and bench-app")
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--settle", type=float, default=25, help="seconds before measuring")
    ap.add_argument("--seconds", type=float, default=30, help="seconds measured")
    ap.add_argument("--sound", action="store_true", help="leave the sound device as the machine has it")
    args = ap.parse_args()
    game = os.path.abspath(os.path.join(args.build, "corvane"))
    bench = os.path.abspath(os.path.join(args.build, "bench-app"))
    work = tempfile.mkdtemp(prefix="corvane-idle-")
    shim = os.path.join(work, "swapcount.so")
    subprocess.run(["cc", "-O2", "-shared", "-fPIC", "-o", shim, os.path.join(HERE, "swapcount.c"), "-ldl"], check=True)
    xvfb, display = start_xvfb()
    quiet = {} if args.sound else {"SDL_AUDIODRIVER": "dummy", "ALSOFT_DRIVERS": "null"}
    try:
        saved = os.path.join(work, "saved")
        os.makedirs(saved)
        prepare = subprocess.run([bench, "--child", "prepare", saved], capture_output=True, text=True,
                                 env={**os.environ, **quiet, "SDL_VIDEODRIVER": "offscreen"}, timeout=300)
        if prepare.stdout.strip() != "ready":
            sys.exit("no saved table: " + prepare.stderr)
        run, attempts = 0, 0
        while run < args.runs and attempts < 4 * args.runs:
            attempts += 1
            data = os.path.join(work, f"run{attempts}")
            shutil.copytree(saved, data)
            if os.path.exists(os.path.join(data, ".lock")):
                os.remove(os.path.join(data, ".lock"))
            count = os.path.join(work, f"swaps{attempts}")
            env = {**os.environ, **quiet, "DISPLAY": display, "SDL_VIDEODRIVER": "x11", "LD_PRELOAD": shim,
                   "CORVANE_SWAP_COUNT": count}
            log = open(os.path.join(work, f"log{attempts}"), "w+")
            game_run = subprocess.Popen([game, "--data-dir", data], env=env, stdout=log, stderr=log)
            time.sleep(args.settle)
            if game_run.poll() is not None:
                log.seek(0)
                print(f"the game ended early ({game_run.returncode}): " + log.read()[-500:], flush=True)
                continue
            stat, main_stat = f"/proc/{game_run.pid}/stat", f"/proc/{game_run.pid}/task/{game_run.pid}/stat"
            c0, m0, s0, w0 = cpu_of(stat), cpu_of(main_stat), swaps(count), time.monotonic()
            time.sleep(args.seconds)
            c1, m1, s1, w1 = cpu_of(stat), cpu_of(main_stat), swaps(count), time.monotonic()
            peak = peak_mb(f"/proc/{game_run.pid}/status")
            load = os.getloadavg()[0]
            game_run.terminate()
            game_run.wait(timeout=30)
            span = w1 - w0
            print(f"run {run + 1}: {100 * (c1 - c0) / span:.1f} % of a core ({100 * (m1 - m0) / span:.1f} % on the "
                  f"main thread), {(s1 - s0) / span:.2f} frames presented a second, peak {peak:.1f} MB, load {load:.1f}",
                  flush=True)
            run += 1
    finally:
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
