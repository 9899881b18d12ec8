#!/usr/bin/env python3
"""Takes pictures of the app at the three sizes it must look right at: a phone upright, a phone
on its side and a tablet. Usage: tour.py BUILD_DIR [SCRIPT]; SCRIPT's commands run before each
picture (to reach a screen). Pictures go to build/tour/."""
import json
import os
import subprocess
import sys

SIZES = [("phone", "540x960", False), ("landscape", "960x540", False), ("tablet", "1024x768", True)]


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build/dev"
    prelude = open(sys.argv[2], encoding="utf-8").read() if len(sys.argv) > 2 else "wait 1\n"
    out = os.path.join("build", "tour")
    os.makedirs(out, exist_ok=True)
    failed = False
    for name, size, tablet in SIZES:
        png = os.path.abspath(os.path.join(out, name + ".png"))
        script = prelude + f"\nshot {png}\nerrors\n"
        cmd = [os.path.join(build, "corvane-drive"), "--window", size] + (["--tablet"] if tablet else [])
        r = subprocess.run(cmd, input=script, capture_output=True, text=True)
        answers = [json.loads(line) for line in r.stdout.splitlines() if line.startswith("{")]
        bad = [a for a in answers if not a.get("ok")]
        errors = next((a.get("errors") for a in reversed(answers) if a.get("cmd") == "errors"), [])
        print(f"{name:10} {size:9} {png if os.path.exists(png) else '(no picture)'}")
        for a in bad:
            print(f"  line {a.get('line')}: {a.get('cmd')}: {a.get('error')}")
        for e in errors or []:
            print(f"  logged: {e}")
        if r.returncode != 0 or bad or errors:
            failed = True
            if r.stderr.strip():
                print("  " + r.stderr.strip().replace("\n", "\n  "))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
