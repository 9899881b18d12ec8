#!/usr/bin/env python3
"""Takes a picture of every screen and popup the driver can open (its `screens` list) at the three
sizes the app must look right at: a phone upright, a phone on its side and a tablet, and writes
build/tour/index.html with every picture, its name and anything logged while it was shown.

Usage: tour.py BUILD_DIR [NAME|AREA ...] [--script FILE] [--jobs N] [--more-sizes] [--dormant LIST]
  NAME|AREA  only those screens (a screen's name or its feature area)
  --dormant  every screen with these switched-off features laid (all, or a comma list), in place of
             the features a screen asks for itself, so that each is seen beside all the others but
             those its feature never runs beside (its gates' "_apart"); the pictures and their index
             go to build/tour/dormant-LIST/
  --more-sizes  also a square window and the smallest phone, where layouts crowd first
  --script   the old form: run FILE's commands, then one picture at each size
"""
import argparse
import concurrent.futures
import html
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

SIZES = [("phone", "540x960", False), ("landscape", "960x540", False), ("tablet", "1024x768", True)]
MORE_SIZES = [("square", "720x720", False), ("small", "360x640", False)]
OUT = os.path.join("build", "tour")


def drive(build, size, tablet, script, settings=None, args=(), env=None):
    cmd = [os.path.join(build, "corvane-drive"), "--window", size, "--content", os.path.abspath("content"),
           "--baked", os.path.abspath(os.path.join("build", "content"))] + (["--tablet"] if tablet else []) + list(args)
    if settings:
        cmd += ["--settings", settings]
    try:
        r = subprocess.run(cmd, input=script, capture_output=True, text=True, errors="replace", timeout=300,
                           env={**os.environ, **env} if env else None)
    except subprocess.TimeoutExpired:
        return [], "the driver did not finish in 300 s", 1
    answers = [json.loads(line) for line in r.stdout.splitlines() if line.startswith("{")]
    return answers, r.stderr, r.returncode


def problems(answers, stderr, status):
    out = [f"line {a.get('line')}: {a.get('cmd')}: {a.get('error')}" for a in answers if not a.get("ok")]
    for a in answers:
        if a.get("cmd") == "errors":
            out += ["logged: " + e for e in a.get("errors") or []]
    if status not in (0, 1) and stderr.strip():
        out.append(stderr.strip()[-2000:])
    return out


def overlay_features():
    """The switched-off features in the overlay's order, each with the features its node lies in:
    laying a nested feature lays those too."""
    with open(os.path.join("content", "scenes", "Dormant.xml"), encoding="utf-8") as f:
        # The engine's reader takes "--" inside a comment, which a strict one refuses.
        root = ET.fromstring(re.sub(r"<!--.*?-->", "", f.read(), flags=re.S))
    features = {}

    def walk(node, outer):
        for child in node:
            if child.tag != "Node" or not child.get("name"):
                continue
            features[child.get("name")] = outer
            walk(child, outer + [child.get("name")])

    for top in root:
        walk(top, [])
    return features


def laid_apart(dormant, apart):
    """The tour's list of features less those a screen's feature never runs beside (a game switches
    it off while they are there), and less the features nested in those."""
    if not apart:
        return dormant
    features = overlay_features()
    listed = list(features) if dormant == "all" else dormant.split(",")
    return ",".join(f for f in listed if f not in apart and not set(features.get(f, [])) & set(apart))


def with_dormant(args, dormant, apart=()):
    """The driver's options with a screen's own --dormant replaced by the tour's, short of the
    features named apart; with none left, the screen's own stands."""
    laid = laid_apart(dormant, apart) if dormant else ""
    if not laid:
        return list(args)
    out, it = [], iter(args)
    for a in it:
        if a == "--dormant":
            next(it, None)
        elif not a.startswith("--dormant="):
            out.append(a)
    return out + ["--dormant", laid]


def screens(build, dormant=None):
    answers, stderr, status = drive(build, "540x960", False, "screens\n", args=with_dormant([], dormant))
    for a in answers:
        if a.get("cmd") == "screens" and a.get("ok"):
            return a["screens"]
    sys.exit("tour: the driver did not list its screens: " + stderr.strip()[-2000:])


def settings_for(gates, folder):
    """A user settings file that opens the screen's gates, or None. Gates are remoteConfig
    values, except "_settings", an object laid over the settings' root, "_args" and "_env",
    options of the driver's own (such as --ask-consent) and its environment (such as a locale),
    "_settle", the seconds between `show` and the picture (2 unless given), "_apart", the
    features a tour that lays others leaves out for this screen, and "_opening", a screen the
    driver opens during the game's opening rather than over the settled table."""
    gates = {k: v for k, v in (gates or {}).items() if k not in ("_args", "_env", "_settle", "_apart", "_opening")}
    if not gates:
        return None
    root = dict(gates.pop("_settings", {}))
    root["remoteConfig"] = {**root.get("remoteConfig", {}), **gates}
    fd, path = tempfile.mkstemp(suffix=".json", dir=folder)
    with os.fdopen(fd, "w", encoding="utf-8") as f:
        json.dump(root, f)
    return path


def take(build, screen, variant, size_entry, folder, dormant=None):
    name, size, tablet = size_entry
    label = screen["name"] + (("-" + variant) if variant else "")
    png = os.path.abspath(os.path.join(OUT, f"{label}.{name}.png"))
    if os.path.exists(png):
        os.remove(png)
    show = f"show {screen['name']}" + (f" {variant}" if variant else "")
    gates = screen.get("gates") or {}
    script = (screen.get("script") or "") + f"\nwait 1\n{show}\nwait {gates.get('_settle', 2)}\nshot {png}\nerrors\n"
    answers, stderr, status = drive(build, size, tablet, script, settings_for(gates, folder),
                                    with_dormant(gates.get("_args", []), dormant, gates.get("_apart", ())),
                                    gates.get("_env"))
    return label, name, png if os.path.exists(png) else None, problems(answers, stderr, status)


def write_index(results, sizes, dormant=None, notes=None):
    rows = {}
    for label, size, png, bad in results:
        rows.setdefault(label, {})[size] = (png, bad)
    parts = ["<!doctype html><meta charset=utf-8><title>Corvane tour</title>",
             "<style>body{font:14px sans-serif;background:#222;color:#eee}td{vertical-align:top;padding:6px}"
             "img{max-height:420px;border:1px solid #555}.bad{color:#f88;white-space:pre-wrap;max-width:420px}</style>",
             f"<h1>Corvane tour: {len(rows)} screens"
             + (f", switched-off features laid: {html.escape(dormant)}" if dormant else "") + "</h1>",
             f"<p>{sum(1 for r in rows.values() for png, bad in r.values() if bad or not png)} pictures"
             " with a problem</p><table>"]
    for label in sorted(rows):
        note = (notes or {}).get(label)
        parts.append(f"<tr><th colspan={len(sizes)} id='{html.escape(label)}'>{html.escape(label)}"
                     + (f" <small>(laid: {html.escape(note)})</small>" if note else "") + "</th></tr><tr>")
        for size, _, _ in sizes:
            png, bad = rows[label].get(size, (None, ["not taken"]))
            cell = f"<a href='{os.path.basename(png)}'><img src='{os.path.basename(png)}'></a>" if png else "(no picture)"
            if bad:
                cell += "<div class=bad>" + html.escape("\n".join(bad)) + "</div>"
            parts.append(f"<td>{size}<br>{cell}</td>")
        parts.append("</tr>")
    parts.append("</table>")
    with open(os.path.join(OUT, "index.html"), "w", encoding="utf-8") as f:
        f.write("\n".join(parts))


def merged(results, args):
    """This run's pictures over those of the last runs in the same mode, so that taking a few screens
    again leaves the others in the index; kept in build/tour/results.json."""
    path = os.path.join(OUT, "results.json")
    mode = {"dormant": args.dormant or "", "moreSizes": args.more_sizes}
    kept = []
    try:
        with open(path, encoding="utf-8") as f:
            saved = json.load(f)
        if saved.get("mode") == mode:
            taken = {label for label, _, _, _ in results}
            kept = [tuple(r) for r in saved.get("results", []) if r[0] not in taken and (not r[2] or os.path.exists(r[2]))]
    except (OSError, ValueError):
        pass
    everything = kept + list(results)
    with open(path, "w", encoding="utf-8") as f:
        json.dump({"mode": mode, "results": everything}, f)
    return everything


def old_form(build, script_file, sizes):
    prelude = open(script_file, encoding="utf-8").read()
    failed = False
    for name, size, tablet in sizes:
        png = os.path.abspath(os.path.join(OUT, name + ".png"))
        answers, stderr, status = drive(build, size, tablet, prelude + f"\nshot {png}\nerrors\n")
        bad = problems(answers, stderr, status)
        print(f"{name:10} {size:9} {png if os.path.exists(png) else '(no picture)'}")
        for b in bad:
            print("  " + b)
        failed |= bool(bad) or status != 0
    return 1 if failed else 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", nargs="?", default="build/dev")
    parser.add_argument("only", nargs="*")
    parser.add_argument("--script")
    parser.add_argument("--jobs", type=int, default=max(1, min(8, (os.cpu_count() or 2) // 2)))
    parser.add_argument("--more-sizes", action="store_true")
    parser.add_argument("--dormant", metavar="LIST")
    args = parser.parse_args()
    sizes = SIZES + (MORE_SIZES if args.more_sizes else [])
    if args.dormant:
        # Pictures with switched-off features laid keep a folder of their own, so that a plain tour
        # taken meanwhile neither replaces them nor mixes into their index.
        global OUT
        OUT = os.path.join(OUT, "dormant-" + "".join(c if c.isalnum() else "_" for c in args.dormant))
    os.makedirs(OUT, exist_ok=True)
    if args.script:
        return old_form(args.build, args.script, sizes)
    listed = screens(args.build, args.dormant)
    chosen = [s for s in listed if not args.only or s["name"] in args.only or s["area"] in args.only]
    if not chosen:
        sys.exit("tour: no screen matches " + " ".join(args.only))
    work = [(s, v, size) for s in chosen for v in [""] + list(s.get("variants") or []) for size in sizes]
    results = []
    with tempfile.TemporaryDirectory() as folder, \
            concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        # A copy of the driver, so that a rebuild during the tour neither stops nor mixes it.
        shutil.copy2(os.path.join(args.build, "corvane-drive"), folder)
        for label, size, png, bad in pool.map(lambda w: take(folder, w[0], w[1], w[2], folder, args.dormant), work):
            results.append((label, size, png, bad))
            print(f"{label:32} {size:10} {'ok' if png and not bad else 'PROBLEM'}")
            for b in bad:
                print("  " + b)
    # The screens laid short of the tour's list say what they had.
    notes = {s["name"] + (("-" + v) if v else ""): laid_apart(args.dormant, s["gates"]["_apart"])
             for s in listed if args.dormant and (s.get("gates") or {}).get("_apart")
             for v in [""] + list(s.get("variants") or [])}
    write_index(merged(results, args), sizes, args.dormant, notes)
    print("index:", os.path.abspath(os.path.join(OUT, "index.html")))
    return 1 if any(bad or not png for _, _, png, bad in results) else 0


if __name__ == "__main__":
    sys.exit(main())
