#!/usr/bin/env python3
"""Runs the monkey (random taps, drags, turns, pauses and restarts) over several seeds, usually
under the sanitizers: any failed command, logged error or sanitizer report fails the soak.
Usage: soak.py BUILD_DIR [STEPS] [SEEDS]."""
import json
import os
import subprocess
import sys


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build/asan"
    steps = int(sys.argv[2]) if len(sys.argv) > 2 else 400
    seeds = int(sys.argv[3]) if len(sys.argv) > 3 else 4
    failed = 0
    for seed in range(1, seeds + 1):
        cmd = [os.path.join(build, "corvane-drive"), "--seed", str(seed)]
        r = subprocess.run(cmd, input=f"monkey {steps}\nerrors\n", capture_output=True, text=True)
        answers = [json.loads(line) for line in r.stdout.splitlines() if line.startswith("{")]
        errors = next((a.get("errors") for a in answers if a.get("cmd") == "errors"), None)
        ok = r.returncode == 0 and all(a.get("ok") for a in answers) and not errors
        print(f"seed {seed}: {'ok' if ok else 'FAILED'}")
        if not ok:
            failed += 1
            for a in answers:
                if not a.get("ok"):
                    print(f"  {a.get('cmd')}: {a.get('error')}")
            for e in errors or []:
                print(f"  logged: {e}")
            if r.stderr.strip():
                print("  " + r.stderr.strip()[-4000:].replace("\n", "\n  "))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
