#!/usr/bin/env python3
"""The soak, usually under the sanitizers. Two parts:
  the monkey: random taps, drags, turns, pauses and restarts over several seeds, each seed's steps
  run in chunks so that memory and node counts can be followed;
  whole games: the driver plays games to their end, the date moving on between them so that
  they span simulated months, with a restart from the data folder now and then.
Any failed command, logged error, sanitizer report or leak of ours fails the soak, and so does
memory or a node count that keeps growing over the whole games.
With --dormant LIST the driver lays those switched-off features (all of them: --dormant all).
Usage: soak.py BUILD_DIR [STEPS] [SEEDS] [--jobs N] [--games N] [--days DAYS_PER_GAME] [--content DIR]
               [--dormant LIST]."""
import argparse
import json
import os
import re
import subprocess
import sys
import tempfile
import threading
from concurrent.futures import ThreadPoolExecutor

CHUNK = 500  # monkey steps between two samples
RESTART_EVERY = 10  # games
# The quarantine of freed blocks, in MB, for the whole games, whose memory is judged. The sanitizer's
# default holds 256 MB of them, and what it holds moves from one block size to another from screen to
# screen while the allocator keeps each size's room at its largest: resident memory rose from 738 MB
# at game 10 to 797 at game 100, a rise that growth of ours could hide in. A game frees about 12 KB a
# frame, so 32 MB still holds what the last 2,600 frames freed (some 45 seconds of play), and a use
# after free within a frame or many is still caught. The monkey, which hunts for such faults, keeps
# the default.
GAMES_QUARANTINE_MB = 32


def own_leaks(stderr, exe):
    """Leak reports with a frame in our executable. Mesa's GL driver is unloaded before the leak
    check, so its allocations at exit show only unknown modules; those are not ours to fix."""
    blocks = re.split(r"\n(?=(?:Direct|Indirect) leak of )", stderr)
    name = os.path.basename(exe)
    ours = []
    for b in blocks[1:]:
        frames = [l for l in b.splitlines() if re.match(r"\s*#\d+ ", l)]
        if any(name + "+0x" in f or "/src/" in f for f in frames[1:]):
            ours.append(b)
    return ours


class Driver:
    """One driver process, spoken to a command at a time."""

    def __init__(self, build, seed, data_dir, content=None, dormant=None, quarantine_mb=None):
        self.exe = os.path.join(build, "corvane-drive")
        extra = ["--content", content] if content else []
        extra += ["--dormant", dormant] if dormant else []
        # The sanitizers keep every distinct allocation stack for good, and whole games with restarts
        # meet new ones for hours: packed, they take a fifth of the memory, and a report still shows
        # them whole. Options given in ASAN_OPTIONS come after, and win.
        asan = "compress_stack_depot=2:" + (f"quarantine_size_mb={quarantine_mb}:" if quarantine_mb else "")
        env = dict(os.environ, LSAN_OPTIONS="exitcode=23:" + os.environ.get("LSAN_OPTIONS", ""),
                   ASAN_OPTIONS=asan + os.environ.get("ASAN_OPTIONS", ""))
        self.stderr = tempfile.TemporaryFile(mode="w+", errors="replace")
        self.proc = subprocess.Popen([self.exe, "--seed", str(seed), "--data-dir", data_dir, *extra],
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self.stderr,
                                     text=True, errors="replace", bufsize=1, env=env)
        self.failures = []

    def ask(self, command):
        """The command's answer; None when the driver has gone."""
        try:
            self.proc.stdin.write(command + "\n")
            self.proc.stdin.flush()
        except (BrokenPipeError, OSError):
            self.failures.append(f"{command}: the driver has gone")
            return None
        for line in self.proc.stdout:
            if line.startswith("{"):
                answer = json.loads(line)
                if not answer.get("ok"):
                    self.failures.append(f"{answer.get('cmd')}: {answer.get('error')}")
                return answer
        self.failures.append(f"{command}: the driver has gone")
        return None

    def rss_mb(self):
        """The process's own resident memory. Mapped files are left out: the pages of the executable
        and its libraries come and go with the machine's other work (a sanitizer build's executable
        alone is over 100 MB of them), which would hide growth or fake it."""
        try:
            with open(f"/proc/{self.proc.pid}/status") as f:
                fields = dict(line.split(":", 1) for line in f if ":" in line)
        except OSError:
            return None
        value = fields.get("RssAnon") or fields.get("VmRSS")
        return int(value.split()[0]) / 1024 if value else None

    def sample(self):
        stats = self.ask("stats") or {}
        return {"nodes": stats.get("nodes"), "rss": self.rss_mb(), "heap": stats.get("heapMb")}

    def screen(self):
        """The views and buttons shown, to tell a dead end from a slow screen."""
        ui = self.ask("ui") or {}
        buttons = [f"{b['node']}{'' if b.get('interactable') else ' (off)'}" for b in ui.get("buttons", [])]
        texts = [t["text"] for t in ui.get("texts", []) if t.get("text")][:12]
        return f"views {ui.get('views')}, buttons {buttons}, texts {texts}"

    def finish(self):
        """Quits as a user would; the problems found, the driver's own failures first."""
        errors = self.ask("errors")
        problems = list(self.failures)
        logged = (errors or {}).get("errors") or []
        for e in dict.fromkeys(logged):  # each once, in order, with its count
            n = logged.count(e)
            problems.append(f"logged{f' {n} times' if n > 1 else ''}: {e}")
        try:
            self.proc.stdin.close()
        except OSError:
            pass
        code = self.proc.wait()
        self.stderr.seek(0)
        stderr = self.stderr.read()
        self.stderr.close()
        memory_error = "ERROR: AddressSanitizer" in stderr or "runtime error:" in stderr
        leaks = own_leaks(stderr, self.exe)
        # 23 is LeakSanitizer's exit status: fine when every leak is the GL driver's.
        status_ok = code == 0 or (code == 23 and not leaks)
        if not status_ok and not problems:
            problems.append(f"exit status {code}")
        problems += ["  " + leak.strip().replace("\n", "\n  ") for leak in leaks[:3]]
        if memory_error or not status_ok and not leaks:
            problems.append(stderr.strip()[-4000:])
        return problems


def run_monkey(build, seed, steps, content, dormant):
    with tempfile.TemporaryDirectory(prefix="corvane-soak-") as data:
        d = Driver(build, seed, data, content, dormant)
        samples = [d.sample()]
        done = 0
        while done < steps and not d.failures:
            n = min(CHUNK, steps - done)
            d.ask(f"monkey {n}")
            done += n
            samples.append(d.sample())
        return done, samples, d.finish()


def levelled(values, slack):
    """True when the second half of the samples stays within `slack` of the first half's top."""
    values = [v for v in values if v is not None]
    if len(values) < 6:
        return True
    half = len(values) // 2
    return max(values[half:]) <= max(values[:half]) * (1 + slack) + 1


def run_games(build, games, days, content, dormant):
    """Plays `games` whole games; answers (games, rounds, samples, problems)."""
    with tempfile.TemporaryDirectory(prefix="corvane-soak-games-") as data:
        d = Driver(build, 1, data, content, dormant, GAMES_QUARANTINE_MB)
        samples = [d.sample()]
        finished = rounds = 0
        last = None
        while finished < games and not d.failures:
            answer = d.ask("play 1")
            if answer and not answer.get("ok"):
                d.failures.append("the screen then: " + d.screen())
            if not answer or not answer.get("rounds"):
                break
            rounds += 1
            score = answer["rounds"][-1]["score"]
            # A new game starts its score from nothing: the one before has ended.
            if last is not None and sum(score) < sum(last):
                finished += 1
                samples.append(d.sample())
                print(f"  game {finished}: {rounds} rounds so far, nodes {samples[-1]['nodes']}, "
                      f"memory MB {samples[-1]['rss'] or 0:.0f}, heap MB {samples[-1]['heap'] or 0:.1f}", flush=True)
                d.ask(f"clock {days * 86400:.0f}")
                if finished % RESTART_EVERY == 0:
                    d.ask("restart")
            last = score
        return finished, rounds, samples, d.finish()


def figures(samples, key):
    values = [s[key] for s in samples if s[key] is not None]
    return f"{values[0]:.0f} -> {values[-1]:.0f} (top {max(values):.0f})" if values else "none"


def curve(samples, key):
    return " ".join(f"{s[key]:.0f}" for s in samples if s[key] is not None)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("build", nargs="?", default="build/asan")
    p.add_argument("steps", nargs="?", type=int, default=400)
    p.add_argument("seeds", nargs="?", type=int, default=4)
    p.add_argument("--jobs", type=int, default=1, help="seeds run side by side")
    p.add_argument("--games", type=int, default=0, help="whole games to play after the monkey")
    p.add_argument("--days", type=float, default=1.0, help="days the date moves on after each game")
    p.add_argument("--content", help="another content folder for the driver")
    p.add_argument("--dormant", help="switched-off features the driver lays (a list, or all)")
    p.add_argument("--first-seed", type=int, default=1, help="the first monkey seed")
    args = p.parse_args()
    failed = 0
    lock = threading.Lock()
    total = 0

    def one(seed):
        nonlocal failed, total
        steps, samples, problems = run_monkey(args.build, seed, args.steps, args.content, args.dormant)
        with lock:
            total += steps
            state = "ok" if not problems else "FAILED"
            print(f"seed {seed}: {state}, {steps} steps, nodes {figures(samples, 'nodes')}, "
                  f"memory MB {figures(samples, 'rss')}; every {CHUNK} steps: {curve(samples, 'rss')}", flush=True)
            for problem in problems:
                print("  " + problem.replace("\n", "\n  "))
            failed += bool(problems)

    with ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        list(pool.map(one, range(args.first_seed, args.first_seed + args.seeds)))
    print(f"monkey: {total} steps over {args.seeds} seeds")

    if args.games:
        games, rounds, samples, problems = run_games(args.build, args.games, args.days, args.content, args.dormant)
        if games < args.games and not problems:
            problems.append(f"only {games} of {args.games} games finished")
        for key, slack in (("nodes", 0.10), ("rss", 0.10), ("heap", 0.10)):
            if not levelled([s[key] for s in samples], slack):
                problems.append(f"{key} keep growing: {[s[key] for s in samples]}")
        print(f"games: {'ok' if not problems else 'FAILED'}, {games} games, {rounds} rounds over "
              f"{games * args.days:.0f} days, nodes {figures(samples, 'nodes')}, memory MB {figures(samples, 'rss')}, "
              f"heap MB {figures(samples, 'heap')}")
        for problem in problems:
            print("  " + problem.replace("\n", "\n  "))
        failed += bool(problems)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
