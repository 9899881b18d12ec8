#!/usr/bin/env python3
"""Writes the list of functions that the release link lays out first: the code a whole game runs.

A start and a game call some twenty thousand of the program's functions, spread over all of its
code; the kernel maps the 64 KB around each page touched, so in the compiler's order nearly all of
the code is resident. This builds the driver in a folder of its own with every function
instrumented (trace.c records each once, at its first call), plays whole games with it, and writes
the functions in the order of their first calls: the static initialisers first (they run before
anything is traced), each function with its thunks, and the other thunks at the end (a thunk is not
instrumented). The release preset hands the list to the linker (cmake/CodeLayout.cmake); a name the
list has that the program lacks is passed over, and a function it lacks goes after those it names,
so a stale list costs memory, never correctness. Run it again after large changes to the code.

Games with every switched-off feature laid (`--dormant all`) are played after the plain ones: the
functions only they call follow the plain games' functions, so that the features' code lies together
without moving the plain game's.

  tools/build/codeorder/codeorder.py [--build build/order] [--games 2] [--laid-games 2] [--jobs 8]
"""

import argparse
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", "..", ".."))
OUT = os.path.join(ROOT, "cmake", "code-order.txt")
# The same cache and path handling as ./dev, so that the build shares its objects.
CCACHE_ENV = {
    "CCACHE_SLOPPINESS": "pch_defines,time_macros,include_file_mtime,include_file_ctime",
    "CCACHE_DIR": os.environ.get("CCACHE_DIR", os.path.expanduser("~/.cache/corvane-ccache")),
    "CCACHE_BASEDIR": os.environ.get("CCACHE_BASEDIR", ROOT),
}
PLAY_ENV = {"SDL_VIDEODRIVER": "offscreen", "SDL_AUDIODRIVER": "dummy", "ALSOFT_DRIVERS": "null"}


def run(cmd, **kw):
    print("+", " ".join(cmd), file=sys.stderr, flush=True)
    subprocess.run(cmd, check=True, **kw)


def release_flags(build):
    """The release preset's compile flags, as its cache holds them."""
    cache = os.path.join(build, "CMakeCache.txt")
    with open(cache) as f:
        for line in f:
            if line.startswith("CMAKE_CXX_FLAGS_RELEASE:"):
                return line.split("=", 1)[1].strip()
    sys.exit(f"no release flags in {cache}")


def configure_and_build(build, jobs):
    env = dict(os.environ, **CCACHE_ENV)
    os.makedirs(build, exist_ok=True)
    trace = os.path.join(build, "codeorder-trace.o")
    run(["clang-16", "-O2", "-c", os.path.join(HERE, "trace.c"), "-o", trace])
    # Configured once plain to learn the preset's flags, then with the instrumentation added after
    # inlining, so that the functions traced are the ones the release build has.
    run(["cmake", "--preset", "release", "-B", build, "-D", "CORVANE_CODE_ORDER="], cwd=ROOT, env=env,
        stdout=subprocess.DEVNULL)
    flags = release_flags(build)
    if "-finstrument-functions" not in flags:
        flags += " -finstrument-functions-after-inlining"
    run(["cmake", "-B", build, "-D", f"CMAKE_CXX_FLAGS_RELEASE={flags}",
         "-D", f"CMAKE_EXE_LINKER_FLAGS_RELEASE={trace}"], cwd=ROOT, env=env, stdout=subprocess.DEVNULL)
    run(["nice", "-n", "5", "ninja", "-C", build, "-j", str(jobs), "corvane-drive"], cwd=ROOT, env=env)
    return os.path.join(build, "corvane-drive")


def play_games(drive, games, trace_file, extra=()):
    """Whole games to ten points, each from a fresh start with its own seed: the offsets of the
    functions each run called, in the order of their first calls, one run after the other."""
    offsets = []
    for seed in range(1, games + 1):
        env = dict(os.environ, **PLAY_ENV, CORVANE_CODE_TRACE=trace_file)
        data = tempfile.mkdtemp(prefix="codeorder-data-")
        p = subprocess.Popen([drive, "--seed", str(seed), "--data-dir", data, *extra], stdin=subprocess.PIPE,
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env, text=True, bufsize=1,
                             cwd=ROOT)
        p.stdin.write("play 1\n" * 60)
        p.stdin.flush()
        ended = False
        for line in p.stdout:
            m = re.search(r'"score":\[(\d+),(\d+)\]', line) if line.startswith('{"ok":true,"cmd":"play"') else None
            if m and max(int(m.group(1)), int(m.group(2))) >= 10:
                ended = True
                break
        p.stdin.close()
        p.wait(timeout=120)  # the end of the input quits the app as a user would
        shutil.rmtree(data, ignore_errors=True)
        if not ended:
            sys.exit(f"seed {seed}: the driver did not play a game to its end")
        with open(trace_file, "rb") as f:
            data = f.read()
        count = struct.unpack_from("<Q", data)[0]
        offsets += [o for o in struct.unpack_from(f"<{count}Q", data, 8) if o]
        print(f"seed {seed}{' ' + ' '.join(extra) if extra else ''}: {count} functions called", file=sys.stderr)
    return offsets


THUNK = re.compile(r"^_ZT(?:hn?\d+_|vn?\d+_n?\d+_)(.*)$")


def symbols(drive):
    """Function names by address (every alias), the program's first byte, the static
    initialisers, and the thunks by the function they adjust `this` for."""
    out = subprocess.run(["llvm-nm-16", "--defined-only", drive], check=True, capture_output=True,
                         text=True).stdout
    by_address, starts, thunks, base = {}, [], {}, None
    for line in out.splitlines():
        parts = line.split(" ", 2)
        if len(parts) != 3:
            continue
        address, kind, name = int(parts[0], 16), parts[1], parts[2]
        if name == "__executable_start":
            base = address
        if kind not in "tTwW":
            continue
        by_address.setdefault(address, []).append(name)
        if name.startswith(("_GLOBAL__sub_I_", "__cxx_global_var_init")) or name == "_start":
            starts.append((address, name))
        if m := THUNK.match(name):
            thunks.setdefault("_Z" + m.group(1), []).append(name)
    if base is None:
        sys.exit(f"{drive} has no __executable_start")
    return by_address, [n for _, n in sorted(starts)], thunks, base


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--build", default=os.path.join(ROOT, "build", "order"), help="the instrumented build's folder")
    ap.add_argument("--games", type=int, default=2, help="whole games played, one seed each")
    ap.add_argument("--laid-games", type=int, default=2, help="then whole games with the switched-off features laid")
    ap.add_argument("--jobs", type=int, default=8)
    ap.add_argument("--out", default=OUT)
    args = ap.parse_args()
    if not os.path.isdir(os.path.join(ROOT, "build", "content")):
        run([sys.executable, os.path.join(ROOT, "tools", "bake", "bake.py"), "--out", os.path.join(ROOT, "build", "content")])
    drive = configure_and_build(os.path.abspath(args.build), args.jobs)
    with tempfile.TemporaryDirectory() as tmp:
        offsets = play_games(drive, args.games, os.path.join(tmp, "trace"))
        offsets += play_games(drive, args.laid_games, os.path.join(tmp, "trace"), ("--dormant", "all"))
    by_address, starts, thunks, base = symbols(drive)
    names, seen, unknown = [], set(), 0

    def add(name):
        if name not in seen:
            seen.add(name)
            names.append(name)

    for name in starts:
        add(name)
    for offset in offsets:
        if offset + base not in by_address:
            unknown += 1
        for name in by_address.get(offset + base, []):
            add(name)
            # A thunk is not instrumented and may hold its own copy of a small function's body.
            for thunk in thunks.get(name, []):
                add(thunk)
    # The thunks of functions never called directly, together after the rest: what the trace cannot
    # see lands in a few pieces instead of all over the program.
    for group in thunks.values():
        for thunk in group:
            add(thunk)
    with open(args.out, "w") as f:
        f.write("".join(n + "\n" for n in names))
    print(f"{len(names)} functions written to {os.path.relpath(args.out, ROOT)} ({unknown} addresses without a symbol)",
          file=sys.stderr)


if __name__ == "__main__":
    main()
