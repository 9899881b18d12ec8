#!/usr/bin/env python3
"""Writes the daily challenge's twelve month backgrounds: a deep gradient of the month's colours with a
soft glow, scattered with the month's motif (snowflakes, hearts, clover, raindrops, blossoms, suns,
stars, shells, leaves, acorns, feathers, candles), kept faint so that the calendar reads over it.

    daily_themes.py [--content DIR]      (default: content)

Pictures go to art/cards/daily_themes/theme_MM.svg (MM = 01 ... 12)."""
import argparse
import math
import os
import random

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SIZE = 1600

# Month: top colour, bottom colour, motif colour, motif.
MONTHS = [
    ("#16345C", "#3E6FA3", "#DDEBFA", "snowflake"),
    ("#4A1634", "#9A3B62", "#FFD3E2", "heart"),
    ("#123D2A", "#2F7A4F", "#C9F0C8", "clover"),
    ("#1D3A52", "#4C7C9C", "#CDE6F5", "raindrop"),
    ("#3A2150", "#7C4F9B", "#F6D6F0", "blossom"),
    ("#5A3210", "#C07A22", "#FFE7A6", "sun"),
    ("#101C46", "#2B4390", "#FFF1B8", "star"),
    ("#0E3E4A", "#23808F", "#D4F4F2", "shell"),
    ("#4A2A10", "#9A5A22", "#FFD9A3", "leaf"),
    ("#3C1A0E", "#8C3F1C", "#FFC48A", "acorn"),
    ("#2C2418", "#6B5838", "#F1E2C2", "feather"),
    ("#0F2C24", "#6E1C24", "#FFE2A8", "candle"),
]


def snowflake(s):
    arms = []
    for i in range(6):
        a = math.radians(i * 60)
        x, y = math.cos(a) * s, math.sin(a) * s
        arms.append(f'<line x1="0" y1="0" x2="{x:.1f}" y2="{y:.1f}"/>')
        for t in (0.45, 0.7):
            bx, by = math.cos(a) * s * t, math.sin(a) * s * t
            for d in (-1, 1):
                b = a + d * math.radians(40)
                arms.append(f'<line x1="{bx:.1f}" y1="{by:.1f}" x2="{bx + math.cos(b) * s * 0.28:.1f}" '
                            f'y2="{by + math.sin(b) * s * 0.28:.1f}"/>')
    return f'<g fill="none" stroke="currentColor" stroke-width="{s * 0.09:.1f}" stroke-linecap="round">{"".join(arms)}</g>'


def heart(s):
    return (f'<path d="M0,{s * 0.8:.1f} C{-s * 1.2:.1f},{-s * 0.1:.1f} {-s * 0.6:.1f},{-s:.1f} 0,{-s * 0.4:.1f} '
            f'C{s * 0.6:.1f},{-s:.1f} {s * 1.2:.1f},{-s * 0.1:.1f} 0,{s * 0.8:.1f} Z" fill="currentColor"/>')


def clover(s):
    leaves = "".join(f'<circle cx="{math.cos(math.radians(a)) * s * 0.42:.1f}" cy="{math.sin(math.radians(a)) * s * 0.42:.1f}" '
                     f'r="{s * 0.4:.1f}"/>' for a in (-90, 30, 150))
    return (f'<g fill="currentColor">{leaves}</g><path d="M0,0 Q{s * 0.2:.1f},{s * 0.7:.1f} {s * 0.5:.1f},{s:.1f}" '
            f'fill="none" stroke="currentColor" stroke-width="{s * 0.12:.1f}" stroke-linecap="round"/>')


def raindrop(s):
    return (f'<path d="M0,{-s:.1f} C{s * 0.2:.1f},{-s * 0.4:.1f} {s * 0.7:.1f},{s * 0.1:.1f} {s * 0.7:.1f},{s * 0.45:.1f} '
            f'A{s * 0.7:.1f},{s * 0.7:.1f} 0 0 1 {-s * 0.7:.1f},{s * 0.45:.1f} '
            f'C{-s * 0.7:.1f},{s * 0.1:.1f} {-s * 0.2:.1f},{-s * 0.4:.1f} 0,{-s:.1f} Z" fill="currentColor"/>')


def blossom(s):
    petals = "".join(f'<ellipse cx="0" cy="{-s * 0.5:.1f}" rx="{s * 0.32:.1f}" ry="{s * 0.5:.1f}" transform="rotate({a})"/>'
                     for a in range(0, 360, 72))
    return f'<g fill="currentColor">{petals}</g><circle r="{s * 0.22:.1f}" fill="#FFFFFF" opacity="0.6"/>'


def sun(s):
    rays = "".join(f'<line x1="0" y1="{-s * 0.62:.1f}" x2="0" y2="{-s:.1f}" transform="rotate({a})"/>' for a in range(0, 360, 30))
    return (f'<circle r="{s * 0.45:.1f}" fill="currentColor"/><g stroke="currentColor" stroke-width="{s * 0.1:.1f}" '
            f'stroke-linecap="round">{rays}</g>')


def star(s):
    pts = []
    for i in range(10):
        r = s if i % 2 == 0 else s * 0.42
        a = math.radians(-90 + i * 36)
        pts.append(f"{math.cos(a) * r:.1f},{math.sin(a) * r:.1f}")
    return f'<polygon points="{" ".join(pts)}" fill="currentColor"/>'


def shell(s):
    ribs = "".join(f'<line x1="0" y1="{s * 0.55:.1f}" x2="{math.cos(math.radians(a)) * s * 0.9:.1f}" '
                   f'y2="{s * 0.55 - math.sin(math.radians(a)) * s * 1.1:.1f}"/>' for a in range(30, 160, 25))
    return (f'<path d="M{-s * 0.9:.1f},{s * 0.1:.1f} A{s * 0.9:.1f},{s * 0.95:.1f} 0 0 1 {s * 0.9:.1f},{s * 0.1:.1f} '
            f'L0,{s * 0.6:.1f} Z" fill="currentColor"/><g stroke="#000000" stroke-opacity="0.25" '
            f'stroke-width="{s * 0.06:.1f}">{ribs}</g>')


def leaf(s):
    return (f'<path d="M0,{-s:.1f} C{s * 0.8:.1f},{-s * 0.4:.1f} {s * 0.6:.1f},{s * 0.5:.1f} 0,{s * 0.8:.1f} '
            f'C{-s * 0.6:.1f},{s * 0.5:.1f} {-s * 0.8:.1f},{-s * 0.4:.1f} 0,{-s:.1f} Z" fill="currentColor"/>'
            f'<line x1="0" y1="{-s * 0.8:.1f}" x2="0" y2="{s:.1f}" stroke="#000000" stroke-opacity="0.25" '
            f'stroke-width="{s * 0.07:.1f}"/>')


def acorn(s):
    return (f'<ellipse cx="0" cy="{s * 0.25:.1f}" rx="{s * 0.5:.1f}" ry="{s * 0.62:.1f}" fill="currentColor"/>'
            f'<path d="M{-s * 0.62:.1f},{-s * 0.1:.1f} A{s * 0.62:.1f},{s * 0.45:.1f} 0 0 1 {s * 0.62:.1f},{-s * 0.1:.1f} Z" '
            f'fill="currentColor" opacity="0.7"/><line x1="0" y1="{-s * 0.5:.1f}" x2="{s * 0.12:.1f}" y2="{-s * 0.85:.1f}" '
            f'stroke="currentColor" stroke-width="{s * 0.12:.1f}" stroke-linecap="round"/>')


def feather(s):
    return (f'<path d="M0,{-s:.1f} C{s * 0.5:.1f},{-s * 0.6:.1f} {s * 0.45:.1f},{s * 0.3:.1f} 0,{s * 0.7:.1f} '
            f'C{-s * 0.45:.1f},{s * 0.3:.1f} {-s * 0.5:.1f},{-s * 0.6:.1f} 0,{-s:.1f} Z" fill="currentColor"/>'
            f'<line x1="0" y1="{-s * 0.9:.1f}" x2="0" y2="{s:.1f}" stroke="currentColor" stroke-width="{s * 0.08:.1f}"/>')


def candle(s):
    return (f'<rect x="{-s * 0.22:.1f}" y="{-s * 0.3:.1f}" width="{s * 0.44:.1f}" height="{s * 1.2:.1f}" rx="{s * 0.06:.1f}" '
            f'fill="currentColor"/><path d="M0,{-s:.1f} C{s * 0.25:.1f},{-s * 0.7:.1f} {s * 0.2:.1f},{-s * 0.4:.1f} 0,{-s * 0.38:.1f} '
            f'C{-s * 0.2:.1f},{-s * 0.4:.1f} {-s * 0.25:.1f},{-s * 0.7:.1f} 0,{-s:.1f} Z" fill="#FFD36B"/>')


MOTIFS = {f.__name__: f for f in (snowflake, heart, clover, raindrop, blossom, sun, star, shell, leaf, acorn, feather, candle)}


def picture(index, top, bottom, ink, motif):
    rng = random.Random(1000 + index)
    shapes = []
    # A loose grid, each cell nudged and turned, so that the scatter covers evenly without clumping.
    cells = 7
    step = SIZE / cells
    for row in range(cells):
        for col in range(cells):
            x = (col + 0.5 + rng.uniform(-0.3, 0.3)) * step
            y = (row + 0.5 + rng.uniform(-0.3, 0.3)) * step
            s = rng.uniform(0.16, 0.3) * step
            turn = rng.uniform(-30, 30)
            alpha = rng.uniform(0.10, 0.22)
            shapes.append(f'<g transform="translate({x:.1f},{y:.1f}) rotate({turn:.1f})" opacity="{alpha:.2f}" '
                          f'color="{ink}">{MOTIFS[motif](s)}</g>')
    return f'''<svg xmlns="http://www.w3.org/2000/svg" width="{SIZE}" height="{SIZE}" viewBox="0 0 {SIZE} {SIZE}">
  <defs>
    <linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="{top}"/>
      <stop offset="1" stop-color="{bottom}"/>
    </linearGradient>
    <radialGradient id="glow" cx="0.5" cy="0.42" r="0.6">
      <stop offset="0" stop-color="#FFFFFF" stop-opacity="0.22"/>
      <stop offset="1" stop-color="#FFFFFF" stop-opacity="0"/>
    </radialGradient>
  </defs>
  <rect width="{SIZE}" height="{SIZE}" fill="url(#sky)"/>
  <rect width="{SIZE}" height="{SIZE}" fill="url(#glow)"/>
  {"".join(shapes)}
</svg>
'''


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--content", default=os.path.join(ROOT, "content"))
    args = parser.parse_args()
    folder = os.path.join(args.content, "art", "cards", "daily_themes")
    os.makedirs(folder, exist_ok=True)
    for i, (top, bottom, ink, motif) in enumerate(MONTHS):
        with open(os.path.join(folder, f"theme_{i + 1:02d}.svg"), "w") as f:
            f.write(picture(i, top, bottom, ink, motif))


if __name__ == "__main__":
    main()
