#!/usr/bin/env python3
"""The switched-off features' cost, measured side by side in one run with the release driver.

Frames: each named screen is opened with its `show` opener under `--dormant all` (or --dormant),
its gates opened as the tour opens them, and the driver's `stats` reads the frames of the next
--seconds as the game runs them (CPU of a frame less its time in GL calls; a frame in which
nothing changed is not drawn and costs little). The table is measured the same way, plain and
with the same features laid.

Whole game: a game to ten points by `play`, with and without the switched-off features, in turn,
--games of each; the game's CPU is the process's (user and system, all threads) less the driver's
own looking, as its `play` answers tell (the frames that its taps run are the game's). The two
games differ in their deals, so the game's CPU is also compared per round.

  tools/measure/dormant.py build/release --games 5 travelMap souvenirMap ...
  tools/measure/dormant.py build/release --games 3 --seeds 10     (whole games of ten seeds)
"""

import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tour"))
import tour  # noqa: E402


def frames(build, screen, seconds, dormant):
    gates = (screen.get("gates") or {}) if screen else {}
    show = "" if not screen else (f"show {screen['name']} {screen['variant']}" if screen.get("variant")
                                  else f"show {screen['name']}")
    prelude = (screen.get("script") or "") if screen else "wait 5\npages\nwait 6"
    # Then dragged up and down the middle, as a map or board is scrolled, so that frames are drawn.
    drags = "".join(f"drag 270,{a} 270,{b}\nwait 0.5\n" for a, b in [(760, 260), (260, 760)] * 4)
    script = f"{prelude}\nwait 1\n{show}\nstats\nwait {seconds}\nstats\n{drags}stats\nerrors\n"
    with tempfile.TemporaryDirectory() as folder:
        answers, stderr, status = tour.drive(build, "540x960", False, script, tour.settings_for(gates, folder),
                                             tour.with_dormant(gates.get("_args", []), dormant, gates.get("_apart", ()))
                                             + ["--frame-times"],
                                             gates.get("_env"))
    stats = [a for a in answers if a.get("cmd") == "stats" and a.get("ok")]
    bad = tour.problems(answers, stderr, status)
    if len(stats) < 3:
        return None, bad or ["no stats"]
    return {**stats[1], "dragged": stats[2]}, bad


def game(build, dormant, seed=1):
    # The driver is killed at the end and would leave its own temporary data folder behind.
    with tempfile.TemporaryDirectory() as data:
        return game_in(build, dormant, seed, data)


def game_in(build, dormant, seed, data):
    cmd = [os.path.join(build, "corvane-drive"), "--seed", str(seed), "--content", os.path.abspath("content"),
           "--baked", os.path.abspath(os.path.join("build", "content")), "--data-dir", data] \
        + (["--dormant", dormant] if dormant else [])
    child = subprocess.Popen(cmd, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    # A round a command, the next sent only once the last is answered: after the game's last round
    # the driver waits on its input, so that nothing it does past the last answer's looking is counted.
    def play():
        child.stdin.write("play 1\n")
        child.stdin.flush()

    start, rounds, looking, ended = time.monotonic(), 0, 0.0, False
    play()
    for line in child.stdout:
        if not line.startswith("{"):
            continue
        a = json.loads(line)
        if a.get("cmd") != "play":
            continue
        if not a.get("ok"):
            break
        looking += a.get("driverCpuSeconds", 0)
        rounds += 1
        score = (a.get("rounds") or [{}])[-1].get("score") or [0, 0]
        if max(score) >= 10:
            ended = True
            break
        if rounds >= 40:
            break
        play()
    wall = time.monotonic() - start
    child.kill()
    _, _, usage = os.wait4(child.pid, 0)
    cpu = usage.ru_utime + usage.ru_stime
    # Split, so that a gap in the kernel (faults, syscalls) shows apart from one in the game's code.
    return {"ended": ended, "rounds": rounds, "wall": wall, "process": cpu, "game": cpu - looking,
            "gamePerRound": (cpu - looking) / max(rounds, 1), "user": usage.ru_utime, "system": usage.ru_stime,
            "minorFaults": usage.ru_minflt, "majorFaults": usage.ru_majflt, "switches": usage.ru_nvcsw,
            "preempted": usage.ru_nivcsw, "maxRssKb": usage.ru_maxrss}


def main():
    p = argparse.ArgumentParser()
    p.add_argument("build")
    p.add_argument("names", nargs="*", help="screens, each NAME or NAME:VARIANT")
    p.add_argument("--dormant", default="all")
    p.add_argument("--seconds", type=float, default=4)
    p.add_argument("--games", type=int, default=0)
    p.add_argument("--seeds", type=int, default=1,
                   help="games of seeds 1 to N, each --games times a kind; the sums over the seeds compared too")
    args = p.parse_intermixed_args()
    print("load", os.getloadavg(), flush=True)
    known = {s["name"]: s for s in tour.screens(args.build, args.dormant)}
    # The table plain, then with the same features laid as the screens.
    for laid in ("", args.dormant):
        table, bad = frames(args.build, None, args.seconds, laid)
        print(json.dumps({"screen": "table", "dormant": laid, "frames": table and table["frames"],
                          "median": table and table["frameMsMedian"], "p99": table and table["frameMsP99"],
                          "draggedMedian": table and table["dragged"]["frameMsMedian"],
                          "draggedP99": table and table["dragged"]["frameMsP99"],
                          "problems": bad}), flush=True)
    for name in args.names:
        base, _, variant = name.partition(":")
        if base not in known:
            print(json.dumps({"screen": name, "problems": ["not registered"]}), flush=True)
            continue
        s, bad = frames(args.build, {**known[base], "variant": variant}, args.seconds, args.dormant)
        laid = args.dormant
        if any(": show: " in b for b in bad):
            # A screen that its own features' gates open but the whole set keeps shut.
            s, bad = frames(args.build, {**known[base], "variant": variant}, args.seconds, None)
            laid = "its own"
        print(json.dumps({"screen": name, "dormant": laid, "frames": s and s["frames"], "median": s and s["frameMsMedian"],
                          "p99": s and s["frameMsP99"],
                          "draggedFrames": s and s["dragged"]["frames"], "draggedMedian": s and s["dragged"]["frameMsMedian"],
                          "draggedP99": s and s["dragged"]["frameMsP99"], "problems": bad}), flush=True)
    kinds = ("", args.dormant)
    bySeed = {seed: {d: [] for d in kinds} for seed in range(1, args.seeds + 1)}
    for _ in range(args.games):
        for seed in bySeed:
            for d in kinds:
                r = game(args.build, d, seed)
                bySeed[seed][d].append(r)
                print(json.dumps({"dormant": d, "seed": seed, **r}), flush=True)
    keys = ("game", "gamePerRound", "rounds", "process", "wall", "user", "system", "minorFaults")
    if args.games:
        runs = bySeed[1]
        med = {d: {k: statistics.median(r[k] for r in rs) for k in keys} for d, rs in runs.items()}
        # The laid features draw from the same random numbers as the deals, so the two games differ
        # in their deals and in how many rounds they last: a round is compared as well as a game.
        print(json.dumps({"medians": med, "gameRatio": med[args.dormant]["game"] / med[""]["game"],
                          "roundRatio": med[args.dormant]["gamePerRound"] / med[""]["gamePerRound"],
                          "processRatio": med[args.dormant]["process"] / med[""]["process"]}), flush=True)
    if args.games and args.seeds > 1:
        # Over many seeds the luck of the deals evens out: the medians of each seed's games summed.
        sums = {d: {k: sum(statistics.median(r[k] for r in bySeed[seed][d]) for seed in bySeed)
                    for k in ("game", "rounds", "process")} for d in kinds}
        print(json.dumps({"seeds": args.seeds, "sums": sums,
                          "seedsGameRatio": sums[args.dormant]["game"] / sums[""]["game"],
                          "seedsRoundRatio": (sums[args.dormant]["game"] / sums[args.dormant]["rounds"])
                          / (sums[""]["game"] / sums[""]["rounds"])}), flush=True)
    print("load", os.getloadavg(), flush=True)


if __name__ == "__main__":
    main()
