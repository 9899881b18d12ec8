#!/usr/bin/env python3
"""Kills the app with SIGKILL at random moments while it plays, starts it again on the same data
folder, and checks that nothing it had saved is lost: the restart logs no error (a damaged save
would), and the counters that only grow (experience, goals won, statistics) never go back.

Usage: killtest.py BUILD_DIR [--kills N] [--seed S] [--max-wait SECONDS] [--content DIR] [--baked DIR]"""
import argparse
import json
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time

PLAY = "wait 1\npages\nplay 40\n"
CHECK = "wait 1\nerrors\ngoals\nleagues\ntable\n"


def answers(text):
    out = []
    for line in text.splitlines():
        if line.startswith("{"):
            try:
                out.append(json.loads(line))
            except json.JSONDecodeError:
                pass
    return out


def counters(found):
    """What only grows: the experience of every round, goals won and their experience, the league
    games begun and the tier."""
    goals = next((a for a in found if a.get("cmd") == "goals" and a.get("ok")), {})
    leagues = next((a for a in found if a.get("cmd") == "leagues" and a.get("ok")), {})
    table = next((a for a in found if a.get("cmd") == "table" and a.get("ok")), {})
    found_counters = {}
    if table:
        found_counters["experience"] = table.get("level", 0) * 1_000_000 + table.get("exp", 0)
    if goals:
        found_counters["goalsXp"] = goals.get("xp", 0)
        found_counters["goalsWon"] = goals.get("won", 0)
    if leagues:
        found_counters["leagueGames"] = leagues.get("startingDeal", 0)
        found_counters["tier"] = leagues.get("tier", 0)
    return found_counters


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", nargs="?", default="build/dev")
    parser.add_argument("--kills", type=int, default=200)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--max-wait", type=float, default=8.0)
    parser.add_argument("--content", help="the content folder (default: this tree's)")
    parser.add_argument("--baked", help="the baked art and sounds (default: this tree's)")
    args = parser.parse_args()
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    drive = os.path.join(args.build, "corvane-drive")
    where = ["--content", args.content or os.path.join(root, "content"),
             "--baked", args.baked or os.path.join(root, "build", "content")]
    rng = random.Random(args.seed)
    data = tempfile.mkdtemp(prefix="corvane-kill-")
    best = {}
    failures = 0
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy", ALSOFT_DRIVERS="null",
               LSAN_OPTIONS="exitcode=0", ASAN_OPTIONS=os.environ.get("ASAN_OPTIONS", "intercept_tls_get_addr=0"))
    try:
        for kill in range(1, args.kills + 1):
            seed = rng.randrange(1, 1 << 30)
            victim = subprocess.Popen([drive, "--data-dir", data, "--seed", str(seed)] + where, stdin=subprocess.PIPE,
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, text=True, env=env)
            victim.stdin.write(PLAY)
            victim.stdin.flush()
            time.sleep(rng.uniform(0.05, args.max_wait))
            victim.send_signal(signal.SIGKILL)
            victim.wait()
            check = subprocess.run([drive, "--data-dir", data, "--seed", str(seed)] + where, input=CHECK,
                                   capture_output=True, text=True, errors="replace", timeout=300, env=env)
            found = answers(check.stdout)
            errors = next((a.get("errors") for a in found if a.get("cmd") == "errors"), None)
            now = counters(found)
            # A counter a command could not answer (no table yet) is not compared.
            lost = [k for k in now if k in best and now[k] < best[k]]
            # Status 1 is a command that could not answer (no table yet while a help shows); more is a crash.
            bad = check.returncode not in (0, 1) or errors is None or errors or lost
            if bad:
                failures += 1
                print(f"kill {kill} (seed {seed}): FAILED status {check.returncode}")
                for e in errors or []:
                    print("  logged: " + e)
                for k in lost:
                    print(f"  {k} went back from {best[k]} to {now[k]}")
                if errors is None:
                    print("  " + check.stderr.strip()[-2000:].replace("\n", "\n  "))
            for k, v in now.items():
                best[k] = max(v, best.get(k, v))
            if kill % 20 == 0 or bad:
                print(f"kill {kill}: {now}", flush=True)
    finally:
        shutil.rmtree(data, ignore_errors=True)
    print(f"{args.kills} kills, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
