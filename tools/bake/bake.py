#!/usr/bin/env python3
"""Bakes content: SVG art to PNG (with a sprite sidecar) and sound recipes to 16-bit WAV.

    bake.py [--content DIR] [--out DIR] [--force] [--quiet] [FILE...]

Incremental: an output is remade only when the hash of its source (and of the baker itself)
changed since the last bake, or when the output is missing. A broken source is reported as
FILE:LINE: reason; the others still bake and the exit status is 1."""
import argparse
import hashlib
import json
import os
import subprocess
import sys
import xml.etree.ElementTree as ET
from concurrent.futures import ThreadPoolExecutor

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import sound  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
STATE_FILE = ".bake-state.json"
SVG_NS = "{http://www.w3.org/2000/svg}"


class BakeError(Exception):
    def __init__(self, path, line, reason):
        super().__init__(f"{path}:{line}: {reason}")
        self.line, self.reason = line, reason


def baker_version():
    h = hashlib.sha256()
    here = os.path.dirname(os.path.abspath(__file__))
    for name in sorted(os.listdir(here)):
        if name.endswith(".py"):
            with open(os.path.join(here, name), "rb") as f:
                h.update(f.read())
    return h.hexdigest()[:16]


def numbers(text, count, path, what, line):
    try:
        values = [float(v) for v in text.replace(",", " ").split()]
    except ValueError:
        raise BakeError(path, line, f"{what} must be numbers, not '{text}'")
    if len(values) == 1 and count == 4:
        values *= 4
    if len(values) != count:
        raise BakeError(path, line, f"{what} needs {count} numbers, not '{text}'")
    return values


def svg_size(root, path, line):
    """The drawing size in canvas units: the viewBox, else width and height."""
    box = root.get("viewBox")
    if box:
        _, _, w, h = numbers(box, 4, path, "viewBox", line)
        return w, h
    try:
        return float(root.get("width", "").rstrip("px")), float(root.get("height", "").rstrip("px"))
    except ValueError:
        raise BakeError(path, line, "the svg element needs a viewBox or a width and height")


def bake_svg(src, rel, out_dir):
    """art/kit/button.svg -> art/kit/button.png at `data-scale` pixels per canvas unit (default 1),
    plus art/kit/button.json: the size in units and in pixels, and the sprite's 9-slice border
    (`data-border`, left bottom right top in units, or one number for all four) and pivot, in
    pixels and fractions as a sprite takes them."""
    try:
        root = ET.parse(src).getroot()
    except ET.ParseError as e:
        raise BakeError(rel, e.position[0], f"not well-formed XML ({e})")
    with open(src, encoding="utf-8", errors="replace") as f:
        head = f.read()
    line = head.count("\n", 0, max(0, head.find("<svg"))) + 1
    if root.tag != SVG_NS + "svg":
        raise BakeError(rel, line, "the root element must be an svg element in the SVG namespace")
    w, h = svg_size(root, rel, line)
    if w <= 0 or h <= 0:
        raise BakeError(rel, line, "the drawing has no area")
    scale = numbers(root.get("data-scale", "1"), 1, rel, "data-scale", line)[0]
    if not 0 < scale <= 4:
        raise BakeError(rel, line, f"data-scale {scale:g} is outside (0, 4]")
    border = numbers(root.get("data-border", "0"), 4, rel, "data-border", line)
    if border[0] + border[2] > w or border[1] + border[3] > h or min(border) < 0:  # left bottom right top
        raise BakeError(rel, line, "data-border does not fit inside the drawing")
    pivot = numbers(root.get("data-pivot", "0.5 0.5"), 2, rel, "data-pivot", line)
    pw, ph = max(1, round(w * scale)), max(1, round(h * scale))
    png = os.path.join(out_dir, rel[:-4] + ".png")
    os.makedirs(os.path.dirname(png), exist_ok=True)
    tmp = png + ".tmp"
    r = subprocess.run(["rsvg-convert", "-w", str(pw), "-h", str(ph), "-f", "png", "-o", tmp, src],
                       capture_output=True, text=True)
    if r.returncode != 0:
        if os.path.exists(tmp):
            os.remove(tmp)
        reason = (r.stderr.strip().splitlines() or ["rsvg-convert failed"])[-1]
        raise BakeError(rel, line, reason)
    os.replace(tmp, png)
    meta = {"size": [w, h], "pixels": [pw, ph], "pixelsPerUnit": scale,
            "border": [round(b * scale, 3) for b in border], "pivot": pivot}
    write_text(png[:-4] + ".json", json.dumps(meta) + "\n")
    return [png, png[:-4] + ".json"]


def bake_sound(src, rel, out_dir):
    with open(src, encoding="utf-8") as f:
        text = f.read()
    try:
        recipe = sound.parse(text)
        samples = sound.render(recipe)
    except sound.RecipeError as e:
        raise BakeError(rel, e.line, e.reason)
    wav = os.path.join(out_dir, rel[: -len(".sound")] + ".wav")
    os.makedirs(os.path.dirname(wav), exist_ok=True)
    sound.write_wav(wav + ".tmp", samples)
    os.replace(wav + ".tmp", wav)
    return [wav]


BAKERS = {".svg": bake_svg, ".sound": bake_sound}


def write_text(path, text):
    with open(path + ".tmp", "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(path + ".tmp", path)


def sources(content, only):
    if only:
        for p in only:
            yield os.path.relpath(os.path.abspath(p), content)
        return
    # Images/ and DailyStreak/ hold pictures that code names by a fixed resource path; AssetBundles/
    # the pictures that the bundle loader opens by bundle and name.
    for top in ("art", "Images", "DailyStreak", "AssetBundles", "sounds"):
        for dirpath, _, files in os.walk(os.path.join(content, top)):
            for name in sorted(files):
                if os.path.splitext(name)[1] in BAKERS:
                    yield os.path.relpath(os.path.join(dirpath, name), content)


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--content", default=os.path.join(ROOT, "content"))
    ap.add_argument("--out", default=os.path.join(ROOT, "build", "content"))
    ap.add_argument("--force", action="store_true", help="bake everything again")
    ap.add_argument("--quiet", action="store_true")
    ap.add_argument("files", nargs="*")
    args = ap.parse_args(argv)
    content, out = os.path.abspath(args.content), os.path.abspath(args.out)
    os.makedirs(out, exist_ok=True)
    state_path = os.path.join(out, STATE_FILE)
    try:
        with open(state_path, encoding="utf-8") as f:
            state = json.load(f)
    except (OSError, ValueError):
        state = {}
    version = baker_version()
    if state.get("version") != version:
        state = {"version": version, "files": {}}
    known = state["files"]

    todo, seen = [], set()
    for rel in sources(content, args.files):
        src = os.path.join(content, rel)
        ext = os.path.splitext(rel)[1]
        if rel.startswith("..") or ext not in BAKERS:
            print(f"{rel}:0: not a bakeable file under {content}", file=sys.stderr)
            return 1
        seen.add(rel)
        with open(src, "rb") as f:
            digest = hashlib.sha256(f.read()).hexdigest()
        entry = known.get(rel)
        if (not args.force and entry and entry["hash"] == digest
                and all(os.path.exists(os.path.join(out, o)) for o in entry["outputs"])):
            continue
        todo.append((rel, src, digest))

    def run(item):
        rel, src, digest = item
        try:
            outputs = BAKERS[os.path.splitext(rel)[1]](src, rel, out)
            return rel, digest, [os.path.relpath(o, out) for o in outputs], None
        except BakeError as e:
            return rel, digest, None, f"{os.path.relpath(src)}:{e.line}: {e.reason}"
        except OSError as e:
            return rel, digest, None, f"{os.path.relpath(src)}:0: {e.strerror or e}"

    failed = 0
    with ThreadPoolExecutor(max_workers=min(8, os.cpu_count() or 1)) as ex:
        for rel, digest, outputs, error in ex.map(run, todo):
            if error:
                failed += 1
                known.pop(rel, None)
                print(error, file=sys.stderr)
            else:
                known[rel] = {"hash": digest, "outputs": outputs}
    if not args.files:
        # Outputs of deleted sources go too, so a renamed picture never lingers under its old name.
        for rel in [r for r in known if r not in seen]:
            for o in known.pop(rel)["outputs"]:
                try:
                    os.remove(os.path.join(out, o))
                except OSError:
                    pass
    write_text(state_path, json.dumps(state, indent=0, sort_keys=True) + "\n")
    if not args.quiet:
        print(f"baked {len(todo) - failed} of {len(seen)} files" + (f", {failed} failed" if failed else ""),
              file=sys.stderr)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
