#!/usr/bin/env python3
"""Runs the monkey (random taps, drags, turns, pauses and restarts) over several seeds, usually
under the sanitizers: any failed command, logged error or sanitizer report fails the soak.
Usage: soak.py BUILD_DIR [STEPS] [SEEDS]."""
import json
import os
import re
import subprocess
import sys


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


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build/asan"
    steps = int(sys.argv[2]) if len(sys.argv) > 2 else 400
    seeds = int(sys.argv[3]) if len(sys.argv) > 3 else 4
    failed = 0
    for seed in range(1, seeds + 1):
        cmd = [os.path.join(build, "corvane-drive"), "--seed", str(seed)]
        env = dict(os.environ, LSAN_OPTIONS="exitcode=23:" + os.environ.get("LSAN_OPTIONS", ""))
        r = subprocess.run(cmd, input=f"monkey {steps}\nerrors\n", capture_output=True, text=True,
                           errors="replace", env=env)
        answers = [json.loads(line) for line in r.stdout.splitlines() if line.startswith("{")]
        errors = next((a.get("errors") for a in answers if a.get("cmd") == "errors"), None)
        memory_error = "ERROR: AddressSanitizer" in r.stderr or "runtime error:" in r.stderr
        leaks = own_leaks(r.stderr, cmd[0])
        # 23 is LeakSanitizer's exit status: fine when every leak is the GL driver's.
        status_ok = r.returncode == 0 or (r.returncode == 23 and not leaks)
        ok = status_ok and not memory_error and all(a.get("ok") for a in answers) and not errors
        print(f"seed {seed}: {'ok' if ok else 'FAILED'}")
        if not ok:
            failed += 1
            for a in answers:
                if not a.get("ok"):
                    print(f"  {a.get('cmd')}: {a.get('error')}")
            for e in errors or []:
                print(f"  logged: {e}")
            for leak in leaks[:3]:
                print("  " + leak.strip().replace("\n", "\n  "))
            if memory_error or not status_ok and not leaks:
                print("  " + r.stderr.strip()[-4000:].replace("\n", "\n  "))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
