#!/usr/bin/env python3
"""Kills the app with SIGKILL at random moments while it plays, starts it again on the same data
folder, and checks that nothing it had saved is lost: the restart logs no error (a damaged save
would), and the counters that only grow (experience, goals won, statistics) never go back.

With --dormant all it lays every switched-off feature while it plays, moves the date on from one start to the
next as a user's days would, and checks as well that no feature's lasting progress goes back (each compared within
its own event, week or day) and that none of their records fails to load.

With --dormant online it plays online games instead, hosted in the room inside the process, and checks that a
game killed while online joins its room again when the app starts inside the reconnection window, and that one
started again after the window is given up (the user no longer plays online, and nothing is logged).

Usage: killtest.py BUILD_DIR [--kills N] [--seed S] [--max-wait SECONDS] [--content DIR] [--baked DIR]
                   [--dormant all|online [--online-answers N] [--verbose]] [--date START]"""
import argparse
import datetime
import json
import os
import random
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "soak"))
from soak import own_leaks  # noqa: E402

PLAY = "wait 1\npages\nplay 40\n"
CHECK = "wait 1\nerrors\ngoals\nleagues\ntable\nprogression\n"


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
    table = next((a for a in found if a.get("cmd") in ("table", "progression") and a.get("ok") and "exp" in a), {})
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


ONLINE_PLAY = "wait 5\npages\nwait 1\nonline start\n" + "wait 2\nonline\n" * 300
# Inside the reconnection window (600 s) the app starts again this long after the kill; after it, an hour later.
INSIDE_WINDOW_SECONDS = 30
AFTER_WINDOW_SECONDS = 3600
ONLINE_CHECK = "wait 6\nonline\nwait 6\nonline\ntable\nerrors\n"


def app_date(ms, seconds_later):
    when = datetime.datetime.fromtimestamp(ms / 1000 + seconds_later, datetime.timezone.utc)
    return when.strftime("%Y-%m-%dT%H:%M:%S")


def read_answers(proc, cmd, deadline, count):
    """The answers to CMD, from the first that finds a game being played, until COUNT of them came; the last one
    read, or None when the deadline passes (or the game ends) before the first."""
    buffered = ""
    last = None
    seen = 0
    while time.time() < deadline:
        ready, _, _ = select.select([proc.stdout], [], [], max(0.0, deadline - time.time()))
        if not ready:
            break
        chunk = os.read(proc.stdout.fileno(), 65536).decode("utf-8", "replace")
        if not chunk:
            break
        buffered += chunk
        while "\n" in buffered:
            line, buffered = buffered.split("\n", 1)
            for found in answers(line):
                if found.get("cmd") != cmd or not found.get("playing"):
                    continue
                last = found
                seen += 1
                if seen >= count:
                    return last
    return last


def online_round(args, drive, where, env, rng, data, kill):
    """One online kill: the game is played until it is on, killed at a random moment of it and started again,
    inside the window on odd kills and after it on even ones. Returns the failures found."""
    away = kill % 2 == 0
    seed = rng.randrange(1, 1 << 30)
    base = [drive, "--dormant", "online", "--data-dir", data, "--seed", str(seed)] + where
    victim = subprocess.Popen(base, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                              env=env)
    problems = []
    before = None
    try:
        victim.stdin.write(ONLINE_PLAY.encode())
        victim.stdin.flush()
        # Some moment of the game, each answer two seconds of it apart, then a little more.
        before = read_answers(victim, "online", time.time() + 300, rng.randrange(1, args.online_answers + 1))
        if not before:
            problems.append("no online game was on before the kill")
        else:
            time.sleep(rng.uniform(0.0, 0.2))
    finally:
        victim.send_signal(signal.SIGKILL)
        victim.wait()
    if problems:
        return problems, before, None, None
    later = AFTER_WINDOW_SECONDS if away else INSIDE_WINDOW_SECONDS
    check = subprocess.run(base + ["--date", app_date(before["appTimeMs"], later)], input=ONLINE_CHECK,
                           capture_output=True, text=True, errors="replace", timeout=300, env=env)
    found = answers(check.stdout)
    states = [a for a in found if a.get("cmd") == "online"]
    table = next((a for a in found if a.get("cmd") == "table" and a.get("ok")), None)
    errors = next((a.get("errors") for a in found if a.get("cmd") == "errors"), None)
    after = states[-1] if states else None
    if check.returncode not in (0, 1) or errors is None:
        problems.append(f"the restart failed with status {check.returncode}: " + check.stderr.strip()[-1500:])
    for e in errors or []:
        problems.append("logged: " + e)
    problems += sanitizer_problems(check.stderr, drive)
    if after is None:
        problems.append("the restart did not answer `online`")
    elif away:
        if after.get("playing") or after.get("waiting"):
            problems.append(f"a game started again after the window was resumed: {after}")
    else:
        first = states[0]
        if not first.get("playing"):
            problems.append(f"a game started again inside the window was not resumed: {first}")
        elif first.get("room") != before.get("room"):
            problems.append(f"another room was joined: {before.get('room')} before, {first.get('room')} after")
        elif first.get("gamesStarted") != before.get("gamesStarted"):
            problems.append(f"the resumed game was counted again: {before.get('gamesStarted')} before, "
                            f"{first.get('gamesStarted')} after")
        elif first.get("round", 0) < before.get("round", 0):
            problems.append(f"the resumed game went back from round {before.get('round')} to {first.get('round')}")
    return problems, before, after, table


def main_online(args, drive, where, env, rng, data):
    failures = 0
    resumed = given_up = 0
    for kill in range(1, args.kills + 1):
        problems, before, after, table = online_round(args, drive, where, env, rng, data, kill)
        away = kill % 2 == 0
        if problems:
            failures += 1
            print(f"kill {kill} ({'after' if away else 'inside'} the window): FAILED")
            for p in problems:
                print("  " + p)
        elif away:
            given_up += 1
        else:
            resumed += 1
        if kill % 10 == 0 or problems or args.verbose:
            moves = (before or {}).get("moves")
            print(f"kill {kill}: before round {(before or {}).get('round')} move {moves}; after "
                  f"playing {(after or {}).get('playing')} round {(after or {}).get('round')} "
                  f"move {(after or {}).get('moves')}, table {(table or {}).get('phase')} "
                  f"score {(table or {}).get('score')}", flush=True)
        # Each kill starts from a fresh data folder, so that the next one begins a game of its own.
        shutil.rmtree(data, ignore_errors=True)
        os.makedirs(data)
    print(f"{args.kills} kills, {failures} failed; {resumed} resumed inside the window, {given_up} given up after it")
    return 1 if failures else 0


def sanitizer_problems(stderr, drive):
    """A sanitizer's report in a run's standard error, or a leak with a frame of ours."""
    problems = []
    for mark in ("ERROR: AddressSanitizer", "runtime error:"):
        at = stderr.find(mark)
        if at >= 0:
            problems.append("sanitizer: " + stderr[max(0, at - 200):at + 3000].strip().replace("\n", "\n  "))
    problems += ["leak: " + leak.strip()[:3000].replace("\n", "\n  ") for leak in own_leaks(stderr, drive)[:3]]
    return problems


# Every switched-off feature that keeps progress, reported after each kill.
DORMANT_REPORTS = ["daily", "holiday", "brain", "travel", "souvenir", "garden", "jigsaw", "community", "weekly",
                   "leaderboards", "online", "podium", "tourney", "sponsorship", "sponsoredads", "puzzles"]
# Reports of the live game that some builds leave out; the others must answer.
MAY_FAIL = {"table", "progression", "streak", "seasons", "opponent"}
# Between rounds the events that stay off the screen also move on, as their own play would move them (a command
# fails harmlessly while its event is not running). A level won on a map is left out: the map it opens ends the
# game at the table, which `play` does not deal again.
DORMANT_STEPS = "jigsaw tap\nbrain pairs 1\ngarden win\ngarden spend 1\n"
DORMANT_PLAY = "wait 1\npages\n" + ("play 1\nclock 0\n" + DORMANT_STEPS) * 40
DORMANT_CHECK = ("wait 1\nclock 0\ngoals\nleagues\nprogression\nstreak\nseasons\nopponent\n" +
                 "\n".join(DORMANT_REPORTS) + "\nclock 0\nerrors\n")
# A start comes this long after the last moment the run before it was seen at, so that the date never goes
# back past anything the killed run saved (a round takes under a minute of its clock).
DATE_MARGIN_SECONDS = 120
# A Tuesday evening of a year that the garden's weeks cover: every event is on, and midnight comes within the
# first few dozen kills.
DORMANT_START = "2025-06-10T23:00:00"


def parse_date(text):
    return datetime.datetime.strptime(text, "%Y-%m-%dT%H:%M:%S")


def dormant_counters(found):
    """What only grows in the laid features, each key naming the event, week or day it belongs to, so that a
    new one starting afresh is not a loss."""
    out = {}

    def get(cmd):
        return next((a for a in found if a.get("cmd") == cmd and a.get("ok")), None)

    def put(key, value):
        if isinstance(value, bool):
            value = int(value)
        if isinstance(value, (int, float)):
            out[key] = value

    def event(name, active, *fields):
        return f"{name}[" + "@".join(str(active.get(f)) for f in fields) + "]"

    daily = get("daily")
    if daily:
        for k in ("completed", "onTime", "trophies"):
            put("daily." + k, daily.get(k))
        put(f"daily[{str(daily.get('date'))[:7]}].monthCrowns", daily.get("monthCrowns"))
    for name in ("holiday", "travel", "souvenir"):
        r = get(name)
        if not r:
            continue
        put(name + ".archives", r.get("archives"))
        active = r.get("active")
        if active:
            e = event(name, active, "definition", "start")
            put(e + ".level", r.get("level"))
            put(e + ".badge", r.get("badge"))
            progress = active.get("progress") if name == "holiday" else r.get("progress")
            put(f"{e}[level {r.get('level')}].progress", progress)
    brain = get("brain")
    if brain:
        put("brain.archives", brain.get("archives"))
        active = brain.get("active")
        if active:
            e = event("brain", active, "definition", "start")
            for k in ("tier", "badge", "completed"):
                put(f"{e}.{k}", active.get(k))
            for k in ("cardPoints", "miniGamePoints"):
                put(f"{e}[tier {active.get('tier')}].{k}", active.get(k))
    garden = get("garden")
    if garden:
        put("garden.archives", garden.get("archives"))
        active = garden.get("active")
        if active:
            e = event("garden", active, "definition", "start")
            for k in ("tier", "cansEarned", "cansUsed", "finishedBoards", "completed"):
                put(f"{e}.{k}", garden.get(k))
    jigsaw = get("jigsaw")
    if jigsaw:
        put("jigsaw.archives", jigsaw.get("archives"))
        active = jigsaw.get("active")
        if active:
            e = event("jigsaw", active, "definition", "start")
            put(e + ".puzzle", jigsaw.get("puzzle"))
            for i, p in enumerate(jigsaw.get("puzzles") or []):
                held = set(p.get("placed") or []) | set(p.get("pending") or [])
                if i == jigsaw.get("puzzle"):
                    held |= {s for s in jigsaw.get("slots") or [] if s >= 0}
                put(f"{e}[puzzle {i}].placed", len(p.get("placed") or []))
                put(f"{e}[puzzle {i}].awarded", len(held))
                put(f"{e}[puzzle {i}].completed", p.get("completed"))
                put(f"{e}[puzzle {i}].collected", p.get("collected"))
    community = get("community")
    if community and community.get("active"):
        active = community["active"]
        e = event("community", active, "id")
        for k in ("wins", "total", "tiersCompleted", "endPopupSeen"):
            put(f"{e}.{k}", active.get(k))
    weekly = get("weekly")
    if weekly and weekly.get("available"):
        e = event("weekly", weekly, "weekIndex", "location")
        put(e + ".level", weekly.get("level"))
        put(e + ".completed", weekly.get("completed"))
    boards = get("leaderboards")
    if boards:
        put("leaderboards.allTime", len(boards.get("allTime") or []))
        put("leaderboards.best", max([b.get("score", 0) for b in boards.get("allTime") or []], default=0))
    puzzles = get("puzzles")
    if puzzles:
        # A day's first round places a piece: the pieces and the finished pictures only grow.
        put("puzzles.earned", puzzles.get("earned"))
        put("puzzles.completed", puzzles.get("completed"))
    online = get("online")
    if online:
        put("online.gamesStarted", online.get("gamesStarted"))
    podium = get("podium")
    if podium:
        put("podium.history", len(podium.get("history") or []))
        if podium.get("active"):
            put(event("podium", podium["active"], "start") + ".crowns", podium["active"].get("crowns"))
    tourney = get("tourney")
    if tourney:
        for i, n in enumerate(tourney.get("placements") or []):
            put(f"tourney.placements[{i}]", n)
        if tourney.get("active"):
            e = event("tourney", tourney["active"], "id", "start")
            for k in ("stagesCompleted", "stagesWon", "entered", "completed"):
                put(f"{e}.{k}", tourney["active"].get(k))
    sponsorship = get("sponsorship")
    for prompt in (sponsorship or {}).get("prompts") or []:
        put(f"sponsorship[{prompt.get('id')}].shown", prompt.get("shown"))
    ads = get("sponsoredads")
    for campaign in (ads or {}).get("campaigns") or []:
        put(f"sponsoredads[{campaign.get('id')}].seen", campaign.get("seen"))
    streak = get("streak")
    if streak:
        put("streak.highest", streak.get("highest"))
    seasons = get("seasons")
    if seasons:
        put("seasons.badges", len(seasons.get("badges") or []))
    opponent = get("opponent")
    if opponent:
        put("opponent.met", len(opponent.get("met") or []))
        put("opponent.boostsGranted", opponent.get("boostsGranted"))
    return out


def read_dates(stream, seen):
    """Keeps the latest date that the driver's `clock` answers gave, until its output ends."""
    for line in stream:
        for found in answers(line):
            if found.get("cmd") == "clock" and found.get("date"):
                seen.append(found["date"])


def main_dormant(args, drive, where, env, rng, data):
    """Kills a game played with every switched-off feature laid; the date moves on from start to start."""
    failures = 0
    best = {}
    date = parse_date(args.date or DORMANT_START)
    base = [drive, "--dormant", "all", "--data-dir", data] + where
    for kill in range(1, args.kills + 1):
        seed = rng.randrange(1, 1 << 30)
        start = date.strftime("%Y-%m-%dT%H:%M:%S")
        victim = subprocess.Popen(base + ["--seed", str(seed), "--date", start], stdin=subprocess.PIPE,
                                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, errors="replace",
                                  env=env)
        seen = []
        reader = threading.Thread(target=read_dates, args=(victim.stdout, seen), daemon=True)
        reader.start()
        victim.stdin.write(DORMANT_PLAY)
        victim.stdin.flush()
        time.sleep(rng.uniform(0.05, args.max_wait))
        victim.send_signal(signal.SIGKILL)
        victim.wait()
        reader.join(10)
        last = max([date] + [parse_date(d) for d in seen])
        date = last + datetime.timedelta(seconds=DATE_MARGIN_SECONDS)
        check = subprocess.run(base + ["--seed", str(seed), "--date", date.strftime("%Y-%m-%dT%H:%M:%S")],
                               input=DORMANT_CHECK, capture_output=True, text=True, errors="replace", timeout=600,
                               env=env)
        found = answers(check.stdout)
        errors = next((a.get("errors") for a in found if a.get("cmd") == "errors"), None)
        now = dict(counters(found), **dormant_counters(found))
        problems = []
        if check.returncode not in (0, 1) or errors is None:
            problems.append(f"the restart failed with status {check.returncode}: " +
                            check.stderr.strip()[-2000:].replace("\n", "\n  "))
        problems += ["logged: " + e for e in dict.fromkeys(errors or [])]
        problems += [f"`{a.get('cmd')}` failed: {a.get('error')}" for a in found
                     if not a.get("ok") and a.get("cmd") not in MAY_FAIL and a.get("cmd") != "pages"]
        problems += [f"{k} went back from {best[k]} to {now[k]}" for k in now if k in best and now[k] < best[k]]
        problems += sanitizer_problems(check.stderr, drive)
        ends = [parse_date(a["date"]) for a in found if a.get("cmd") == "clock" and a.get("date")]
        date = max([date] + ends) + datetime.timedelta(seconds=DATE_MARGIN_SECONDS)
        if problems:
            failures += 1
            print(f"kill {kill} (seed {seed}, killed after {last - parse_date(start)} of play from {start}): FAILED")
            for p in problems:
                print("  " + p)
        for k, v in now.items():
            best[k] = max(v, best.get(k, v))
        if kill % 10 == 0 or problems or args.verbose:
            unanswered = [f"{a.get('cmd')} ({a.get('error')})" for a in found
                          if not a.get("ok") and a.get("cmd") in MAY_FAIL]
            print(f"kill {kill}: {start}, {len(now)} counters, " +
                  ", ".join(f"{k} {v}" for k, v in now.items() if v) +
                  ("; unanswered: " + ", ".join(unanswered) if unanswered else ""), flush=True)
    print(f"{args.kills} kills, {failures} failed; {len(best)} counters followed, the date moved on to {date}")
    return 1 if failures else 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", nargs="?", default="build/dev")
    parser.add_argument("--kills", type=int, default=200)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--max-wait", type=float, default=8.0)
    parser.add_argument("--content", help="the content folder (default: this tree's)")
    parser.add_argument("--baked", help="the baked art and sounds (default: this tree's)")
    parser.add_argument("--dormant", choices=["all", "online"],
                        help="all: lay every switched-off feature; online: kill online games instead")
    parser.add_argument("--date", help=f"all: the first start's date (default {DORMANT_START})")
    parser.add_argument("--online-answers", type=int, default=60,
                        help="online: the kill comes after 1 to N reports of the game, two seconds of it apart")
    parser.add_argument("--verbose", action="store_true", help="a line for every kill")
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
    if args.dormant:
        try:
            if args.dormant == "all":
                return main_dormant(args, drive, where, env, rng, data)
            return main_online(args, drive, where, env, rng, data)
        finally:
            shutil.rmtree(data, ignore_errors=True)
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
            reports = sanitizer_problems(check.stderr, drive)
            # Status 1 is a command that could not answer (no table yet while a help shows); more is a crash.
            bad = check.returncode not in (0, 1) or errors is None or errors or lost or reports
            if bad:
                failures += 1
                print(f"kill {kill} (seed {seed}): FAILED status {check.returncode}")
                for e in errors or []:
                    print("  logged: " + e)
                for r in reports:
                    print("  " + r)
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
