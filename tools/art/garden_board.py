#!/usr/bin/env python3
"""Writes the pictures of the garden's board (art/events/garden/board/): the soil tile, the hedge
border (one picture per kind of grid corner), the weeds and lawn of a cell, a flower and a progress
icon for each of the six shapes, the two decorations, the watering can and its drops, the pointing
hand, the celebration's petals and the progress checkmark.

    garden_board.py [--content DIR]      (default: content)

Cell pictures are one world unit square at 128 pixels; the templates draw them sliced to size, so
the pixel size only sets the sharpness."""
import argparse
import math
import os
import random

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SOIL = "#7A5232"
SOIL_DARK = "#5E3D24"
SOIL_LIGHT = "#94663F"
HEDGE = "#2F6B2E"
HEDGE_LIGHT = "#4C8F3A"
HEDGE_DARK = "#1F4D22"
LAWN = "#6DB84A"
LAWN_LIGHT = "#8ED061"
WEEDS = "#55782F"
WEEDS_DARK = "#3E5B22"
WEEDS_LIGHT = "#7E9A3C"

# One flower colour per shape, in shape order.
FLOWERS = [("#E2453C", "#F6D25B"), ("#F3C623", "#B5651D"), ("#8B5CC8", "#F6E27A"),
           ("#F07BB0", "#FFF1A8"), ("#FAFAF2", "#F2B63D"), ("#4A8FE0", "#FFFFFF")]
# The cells of each shape, (x, y) with y down, as the garden's content defines them.
SHAPES = [[(0, 0)], [(0, 0), (1, 0)], [(0, 0), (0, 1)], [(0, 0), (1, 0), (0, 1)],
          [(0, 0), (1, 0), (0, 1), (1, 1)], [(0, 0), (1, 0), (2, 0)]]


def svg(width, height, body, scale=1, border=None):
    extra = f' data-scale="{scale}"' if scale != 1 else ""
    if border is not None:
        extra += f' data-border="{border}"'
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}"{extra}>{body}</svg>\n')


def write(content, name, text):
    path = os.path.join(content, "art", "events", "garden", "board", name + ".svg")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def soil_tile():
    rng = random.Random(7)
    body = f'<rect x="0" y="0" width="128" height="128" fill="{SOIL}"/>'
    # Raked furrows and a few pebbles.
    for i in range(5):
        y = 14 + i * 25
        body += (f'<path d="M4 {y} Q 64 {y + 6} 124 {y}" stroke="{SOIL_DARK}" stroke-width="5" '
                 f'fill="none" stroke-linecap="round" opacity="0.55"/>')
        body += (f'<path d="M4 {y + 5} Q 64 {y + 11} 124 {y + 5}" stroke="{SOIL_LIGHT}" stroke-width="3" '
                 f'fill="none" stroke-linecap="round" opacity="0.5"/>')
    for _ in range(6):
        x, y, r = rng.uniform(10, 118), rng.uniform(10, 118), rng.uniform(2.5, 4.5)
        body += f'<ellipse cx="{x:.1f}" cy="{y:.1f}" rx="{r:.1f}" ry="{r * 0.7:.1f}" fill="#B08D6A" opacity="0.8"/>'
    body += f'<rect x="1.5" y="1.5" width="125" height="125" fill="none" stroke="{SOIL_DARK}" stroke-width="3" opacity="0.35"/>'
    return svg(128, 128, body)


def hedge(arms):
    """A hedge band along the arms from the middle: any of 'l', 'r', 'u', 'd'."""
    body = ""
    w = 34
    c = 64
    ends = {"l": (0, c), "r": (128, c), "u": (c, 0), "d": (c, 128)}
    for layer, colour, width in ((0, HEDGE_DARK, w + 6), (1, HEDGE, w), (2, HEDGE_LIGHT, w * 0.45)):
        for a in arms:
            x, y = ends[a]
            body += (f'<line x1="{c}" y1="{c}" x2="{x}" y2="{y}" stroke="{colour}" stroke-width="{width}" '
                     f'stroke-linecap="{"round" if layer else "butt"}"/>')
        body += f'<circle cx="{c}" cy="{c}" r="{width / 2:.1f}" fill="{colour}"/>'
    # Leafy bumps along the band.
    rng = random.Random(len(arms) * 13 + sum(map(ord, arms)))
    for a in arms:
        x, y = ends[a]
        for t in (0.25, 0.55, 0.85):
            px, py = c + (x - c) * t, c + (y - c) * t
            body += (f'<circle cx="{px + rng.uniform(-4, 4):.1f}" cy="{py + rng.uniform(-4, 4):.1f}" r="7" '
                     f'fill="{HEDGE_LIGHT}" opacity="0.8"/>')
    return svg(128, 128, body)


# A corner's arms run towards the board's cells: the top-left corner of the board (cell down-right)
# has arms right and down.
BORDER_ARMS = {
    "outer_up_left": "lu", "outer_up_right": "ru", "outer_down_left": "ld", "outer_down_right": "rd",
    "inner_up_left": "lu", "inner_up_right": "ru", "inner_down_left": "ld", "inner_down_right": "rd",
    "edge_up": "lr", "edge_down": "lr", "edge_left": "ud", "edge_right": "ud",
    "catercorner_left": "lrud", "catercorner_right": "lrud",
}


def weeds():
    rng = random.Random(11)
    body = f'<rect x="2" y="2" width="124" height="124" rx="14" fill="{WEEDS_DARK}"/>'
    body += f'<rect x="8" y="8" width="112" height="112" rx="12" fill="{WEEDS}"/>'
    for _ in range(16):
        x, y = rng.uniform(14, 114), rng.uniform(22, 118)
        h = rng.uniform(14, 24)
        colour = rng.choice([WEEDS_LIGHT, WEEDS_DARK, "#6C8A35"])
        body += (f'<path d="M{x - 7:.1f} {y:.1f} Q {x - 4:.1f} {y - h * 0.6:.1f} {x - 9:.1f} {y - h:.1f} '
                 f'M{x:.1f} {y:.1f} Q {x + 1:.1f} {y - h * 0.7:.1f} {x + 2:.1f} {y - h * 1.15:.1f} '
                 f'M{x + 7:.1f} {y:.1f} Q {x + 5:.1f} {y - h * 0.6:.1f} {x + 10:.1f} {y - h * 0.9:.1f}" '
                 f'stroke="{colour}" stroke-width="4" fill="none" stroke-linecap="round"/>')
    return svg(128, 128, body)


def lawn():
    rng = random.Random(5)
    body = f'<rect x="0" y="0" width="128" height="128" fill="{LAWN}"/>'
    for _ in range(26):
        x, y = rng.uniform(6, 122), rng.uniform(10, 124)
        body += (f'<path d="M{x:.1f} {y:.1f} l -3 -9 M{x:.1f} {y:.1f} l 3 -10" stroke="{LAWN_LIGHT}" '
                 f'stroke-width="3" stroke-linecap="round"/>')
    return svg(128, 128, body)


def grass_patch():
    body = f'<ellipse cx="64" cy="70" rx="58" ry="52" fill="{LAWN}"/>'
    body += f'<ellipse cx="64" cy="62" rx="44" ry="36" fill="{LAWN_LIGHT}" opacity="0.6"/>'
    return svg(128, 128, body)


def flower(petal, centre):
    body = ""
    for i in range(6):
        a = math.radians(i * 60)
        x, y = 32 + math.cos(a) * 15, 32 + math.sin(a) * 15
        body += (f'<ellipse cx="{x:.1f}" cy="{y:.1f}" rx="11" ry="8" fill="{petal}" stroke="#00000022" '
                 f'stroke-width="1.5" transform="rotate({i * 60} {x:.1f} {y:.1f})"/>')
    body += f'<circle cx="32" cy="32" r="9" fill="{centre}"/>'
    body += f'<circle cx="29" cy="29" r="3" fill="#FFFFFF" opacity="0.55"/>'
    return svg(64, 64, body)


def leaf():
    body = (f'<path d="M4 28 Q 20 2 60 8 Q 40 40 4 28 Z" fill="{HEDGE_LIGHT}"/>'
            f'<path d="M8 26 Q 30 14 54 10" stroke="{HEDGE}" stroke-width="2" fill="none"/>')
    return svg(64, 36, body)


def progress_icon(index):
    cells = SHAPES[index]
    petal, centre = FLOWERS[index]
    w = max(x for x, _ in cells) + 1
    h = max(y for _, y in cells) + 1
    size = 96
    cell = 88 / max(w, h, 2)
    ox = (size - cell * w) / 2
    oy = (size - cell * h) / 2
    body = ""
    for x, y in cells:
        px, py = ox + x * cell, oy + y * cell
        body += (f'<rect x="{px + 2:.1f}" y="{py + 2:.1f}" width="{cell - 4:.1f}" height="{cell - 4:.1f}" rx="8" '
                 f'fill="{LAWN}" stroke="{HEDGE_DARK}" stroke-width="3"/>')
        cx, cy = px + cell / 2, py + cell / 2
        r = cell * 0.3
        for i in range(5):
            a = math.radians(i * 72 - 90)
            body += (f'<circle cx="{cx + math.cos(a) * r * 0.7:.1f}" cy="{cy + math.sin(a) * r * 0.7:.1f}" '
                     f'r="{r * 0.5:.1f}" fill="{petal}"/>')
        body += f'<circle cx="{cx:.1f}" cy="{cy:.1f}" r="{r * 0.38:.1f}" fill="{centre}"/>'
    return svg(size, size, body)


def silhouette(index):
    cells = SHAPES[index]
    w = max(x for x, _ in cells) + 1
    h = max(y for _, y in cells) + 1
    size = 96
    cell = 88 / max(w, h, 2)
    ox = (size - cell * w) / 2
    oy = (size - cell * h) / 2
    body = ""
    for x, y in cells:
        body += (f'<rect x="{ox + x * cell + 2:.1f}" y="{oy + y * cell + 2:.1f}" width="{cell - 4:.1f}" '
                 f'height="{cell - 4:.1f}" rx="8" fill="#FFFFFF"/>')
    return svg(size, size, body)


def stepping_stone():
    body = (f'<ellipse cx="64" cy="66" rx="50" ry="42" fill="#8C8A84"/>'
            f'<ellipse cx="62" cy="60" rx="46" ry="37" fill="#B9B6AC"/>'
            f'<ellipse cx="50" cy="50" rx="14" ry="8" fill="#D6D3C9" opacity="0.8"/>')
    return svg(128, 128, body)


def bush():
    body = (f'<ellipse cx="64" cy="104" rx="46" ry="12" fill="#00000033"/>'
            f'<circle cx="44" cy="74" r="30" fill="{HEDGE}"/><circle cx="84" cy="74" r="30" fill="{HEDGE}"/>'
            f'<circle cx="64" cy="52" r="34" fill="{HEDGE_LIGHT}"/>'
            f'<circle cx="50" cy="44" r="6" fill="#F07BB0"/><circle cx="78" cy="58" r="6" fill="#F07BB0"/>'
            f'<circle cx="62" cy="78" r="6" fill="#F07BB0"/><circle cx="40" cy="70" r="5" fill="#FFF1A8"/>')
    return svg(128, 128, body)


def watering_can():
    body = (f'<path d="M30 60 L 96 60 L 90 116 L 36 116 Z" fill="#4A8FE0" stroke="#2C5C9C" stroke-width="4"/>'
            f'<path d="M96 72 L 124 40 L 128 46 L 100 86 Z" fill="#4A8FE0" stroke="#2C5C9C" stroke-width="4"/>'
            f'<ellipse cx="126" cy="42" rx="6" ry="9" fill="#2C5C9C"/>'
            f'<path d="M40 60 Q 63 20 86 60" stroke="#2C5C9C" stroke-width="7" fill="none"/>'
            f'<rect x="40" y="76" width="46" height="8" rx="4" fill="#FFFFFF" opacity="0.5"/>')
    return svg(136, 128, body)


def drop():
    body = '<path d="M16 2 Q 28 20 28 30 A 12 12 0 0 1 4 30 Q 4 20 16 2 Z" fill="#7CC3F5" stroke="#2C7CC0" stroke-width="2"/>'
    return svg(32, 44, body)


def hand():
    body = ('<path d="M40 8 Q 50 8 50 20 L 50 58 L 80 58 Q 96 60 96 78 L 92 112 Q 88 124 74 124 L 44 124 '
            'Q 32 122 26 110 L 12 82 Q 8 72 18 70 Q 26 70 32 80 L 30 20 Q 30 8 40 8 Z" fill="#FFE0C4" '
            'stroke="#17233B" stroke-width="5" stroke-linejoin="round"/>'
            '<path d="M50 72 L 50 90 M66 70 L 66 90 M82 72 L 80 90" stroke="#17233B" stroke-width="4" '
            'stroke-linecap="round" opacity="0.6"/>')
    return svg(104, 128, body)


def ring():
    body = '<circle cx="64" cy="64" r="56" fill="none" stroke="#FFFFFF" stroke-width="10" opacity="0.9"/>'
    return svg(128, 128, body)


def petal():
    body = '<ellipse cx="16" cy="10" rx="14" ry="8" fill="#FFFFFF"/>'
    return svg(32, 20, body)


def checkmark():
    body = ('<circle cx="48" cy="48" r="44" fill="#3F9B3A" stroke="#FFFFFF" stroke-width="6"/>'
            '<path d="M26 50 L 42 66 L 72 32" stroke="#FFFFFF" stroke-width="11" fill="none" '
            'stroke-linecap="round" stroke-linejoin="round"/>')
    return svg(96, 96, body)


def counter_plate():
    body = ('<rect x="4" y="4" width="184" height="88" rx="44" fill="#FBF6EA" stroke="#2F6B2E" stroke-width="6"/>')
    return svg(192, 96, body, border="44")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--content", default=os.path.join(ROOT, "content"))
    content = parser.parse_args().content
    write(content, "soil_tile", soil_tile())
    for name, arms in BORDER_ARMS.items():
        write(content, "border_" + name, hedge(arms))
    write(content, "weeds", weeds())
    write(content, "lawn", lawn())
    write(content, "grass_patch", grass_patch())
    write(content, "leaf", leaf())
    for i, (p, c) in enumerate(FLOWERS):
        write(content, f"flower_{i}", flower(p, c))
        write(content, f"progress_{i}", progress_icon(i))
        write(content, f"silhouette_{i}", silhouette(i))
    write(content, "stepping_stone", stepping_stone())
    write(content, "bush", bush())
    write(content, "watering_can", watering_can())
    write(content, "drop", drop())
    write(content, "hand", hand())
    write(content, "ring", ring())
    write(content, "petal", petal())
    write(content, "checkmark", checkmark())
    write(content, "counter_plate", counter_plate())


if __name__ == "__main__":
    main()
