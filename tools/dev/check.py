#!/usr/bin/env python3
"""Compiles the given sources or headers without linking, with the build's own compile commands.

Safe beside other checks and builds in the same tree: it writes nothing into the build folder
except the shared precompiled header, which it builds under the build lock."""
import json, os, shlex, subprocess, sys
from concurrent.futures import ThreadPoolExecutor

build_dir, files = sys.argv[1].rstrip("/"), sys.argv[2:]
root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
db = {os.path.realpath(e["file"]): e for e in json.load(open(os.path.join(build_dir, "compile_commands.json")))}
lock = os.path.join(os.path.dirname(build_dir), "." + os.path.basename(build_dir) + ".lock")
subprocess.run(["flock", lock, "ninja", "-C", build_dir, "CMakeFiles/corvane_pch.dir/cmake_pch.hxx.pch"],
               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def command_for(real):
    """A file's own command, else that of a source in the same folder or layer, else any source."""
    if real in db:
        return db[real]
    rel = os.path.relpath(real, root).split(os.sep)
    for depth in (len(rel) - 1, 2, 1):
        for f, e in db.items():
            if os.path.relpath(f, root).split(os.sep)[:depth] == rel[:depth]:
                return e
    return next(iter(db.values()))


def check(path):
    real = os.path.realpath(path)
    e = command_for(real)
    args, out, skip = shlex.split(e["command"]), [], 0
    for a in args:
        if skip:
            skip -= 1
            continue
        if a in ("-o", "-c"):
            skip = 1
            continue
        if os.path.realpath(os.path.join(e["directory"], a)) == os.path.realpath(e["file"]):
            continue
        out.append(a)
    header = real.endswith((".h", ".hpp"))
    if header:
        # A header is checked on its own, so that it proves it includes what it uses.
        cleaned, i = [], 0
        while i < len(out):
            if out[i] == "-Xclang" and i + 1 < len(out) and out[i + 1] in ("-include-pch", "-include"):
                i += 4
                continue
            cleaned.append(out[i])
            i += 1
        out = cleaned + ["-Wno-pragma-once-outside-header", "-x", "c++"]
    r = subprocess.run(out + ["-fsyntax-only", real], cwd=e["directory"], capture_output=True, text=True, errors="replace")
    return path, r.returncode, r.stdout + r.stderr


failed = 0
with ThreadPoolExecutor(max_workers=4) as ex:
    for path, rc, text in ex.map(check, files):
        failed += rc != 0
        sys.stdout.write(text)
        print(f"{'ok  ' if rc == 0 else 'FAIL'} {path}")
sys.exit(1 if failed else 0)
