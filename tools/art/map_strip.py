#!/usr/bin/env python3
"""Writes the level maps' strip: the path pieces, props, clouds and backgrounds as SVG, and the
element, prop-zone and strip templates that lay them out, for the events-hub map and the weekly map.

    map_strip.py [--content DIR]      (default: content)

Art goes to art/events/maps/, templates to events/maps/eventsHub/ and events/maps/weekly/, and
the travel maps' props looks to AssetBundles/Android/travel_event/.
World units: a node step is 1.5 units up the strip; 100 drawing units make one world unit, and
every world sprite is drawn sliced at its world size, so no node needs a scale."""
import argparse
import math
import os
import random

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
U = 100  # drawing units per world unit

# Across the map: where each node location stands.
X = {"Left": -2.6, "CenterLeft": -0.9, "Center": 0.0, "CenterRight": 0.9, "Right": 2.6}
STEP = 1.5
DISTANCE = 4.5
START_DISTANCE = 3.0

INK = "#17233B"
PAPER = "#FBF6EA"
GOLD = "#F2B63D"
RED = "#D9483B"


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


# ---- curves: the same Catmull-Rom cubic pieces the spline component builds

def hermite(points, c=0.5):
    n = len(points)
    if n == 2:
        (ax, ay), (bx, by) = points
        return [((ax, ay), (ax + (bx - ax) / 3, ay + (by - ay) / 3), (bx - (bx - ax) / 3, by - (by - ay) / 3), (bx, by))]
    t = []
    for i in range(n):
        if i == 0:
            d = (points[1][0] - points[0][0], points[1][1] - points[0][1])
        elif i == n - 1:
            d = (points[-1][0] - points[-2][0], points[-1][1] - points[-2][1])
        else:
            d = (points[i + 1][0] - points[i - 1][0], points[i + 1][1] - points[i - 1][1])
        t.append((d[0] * c, d[1] * c))
    out = []
    for i in range(n - 1):
        p, q = points[i], points[i + 1]
        out.append((p, (p[0] + t[i][0] / 3, p[1] + t[i][1] / 3), (q[0] - t[i + 1][0] / 3, q[1] - t[i + 1][1] / 3), q))
    return out


def bez(seg, s):
    (a, b, c, d) = seg
    u = 1 - s
    return (u ** 3 * a[0] + 3 * u * u * s * b[0] + 3 * u * s * s * c[0] + s ** 3 * d[0],
            u ** 3 * a[1] + 3 * u * u * s * b[1] + 3 * u * s * s * c[1] + s ** 3 * d[1])


def bend(a, b, amount):
    """A point beside the middle of a to b, to the left of the way when amount > 0."""
    mx, my = (a[0] + b[0]) / 2, (a[1] + b[1]) / 2
    dx, dy = b[0] - a[0], b[1] - a[1]
    length = math.hypot(dx, dy)
    return (mx - dy / length * amount, my + dx / length * amount)


# The path pieces, in element space (element centre at 0, nodes at -1.5, 0, 1.5).
def pieces():
    r, cr, cl, l, c = X["Right"], X["CenterRight"], X["CenterLeft"], X["Left"], X["Center"]
    top = DISTANCE - STEP  # the next element's lowest node
    return {
        "start": [(c, 0.0), bend((c, 0.0), (r, START_DISTANCE - STEP), -0.45), (r, START_DISTANCE - STEP)],
        "a0": [(r, -STEP), bend((r, -STEP), (cr, 0.0), -0.35), (cr, 0.0)],
        "a1": [(cr, 0.0), bend((cr, 0.0), (cl, STEP), 0.3), (cl, STEP)],
        "a2": [(cl, STEP), bend((cl, STEP), (l, top), -0.35), (l, top)],
        "b0": [(l, -STEP), bend((l, -STEP), (cl, 0.0), 0.35), (cl, 0.0)],
        "b1": [(cl, 0.0), bend((cl, 0.0), (cr, STEP), -0.3), (cr, STEP)],
        "b2": [(cr, STEP), bend((cr, STEP), (r, top), 0.35), (r, top)],
    }


MARGIN = 0.35


def bbox(points):
    segs = hermite(points)
    xs, ys = [], []
    for s in segs:
        for i in range(21):
            x, y = bez(s, i / 20)
            xs.append(x)
            ys.append(y)
    return min(xs) - MARGIN, min(ys) - MARGIN, max(xs) + MARGIN, max(ys) + MARGIN


def path_d(points, box):
    x0, y0, x1, y1 = box

    def p(pt):
        return f"{(pt[0] - x0) * U:.1f} {(y1 - pt[1]) * U:.1f}"
    segs = hermite(points)
    d = f"M{p(segs[0][0])}"
    for s in segs:
        d += f" C{p(s[1])} {p(s[2])} {p(s[3])}"
    return d


def path_svgs(out):
    for name, pts in pieces().items():
        box = bbox(pts)
        w, h = (box[2] - box[0]) * U, (box[3] - box[1]) * U
        d = path_d(pts, box)
        head = f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {w:.0f} {h:.0f}">\n'
        # Tinted by the map's path colours: white with grey shading.
        locked = (head + f'  <!-- The way ahead, not walked yet: a line of flat stepping stones. -->\n'
                  f'  <path d="{d}" fill="none" stroke="#000" stroke-opacity="0.10" stroke-width="34" '
                  f'stroke-linecap="round" stroke-dasharray="1 34" transform="translate(0 5)"/>\n'
                  f'  <path d="{d}" fill="none" stroke="#C9C9C9" stroke-width="30" stroke-linecap="round" '
                  f'stroke-dasharray="1 34" transform="translate(0 3)"/>\n'
                  f'  <path d="{d}" fill="none" stroke="#FFFFFF" stroke-width="28" stroke-linecap="round" '
                  f'stroke-dasharray="1 34"/>\n</svg>\n')
        unlocked = (head + f'  <!-- The way walked: a smooth ribbon with a soft edge and a shine along it. -->\n'
                    f'  <path d="{d}" fill="none" stroke="#000" stroke-opacity="0.12" stroke-width="40" '
                    f'stroke-linecap="round" transform="translate(0 6)"/>\n'
                    f'  <path d="{d}" fill="none" stroke="#BEBEBE" stroke-width="38" stroke-linecap="round"/>\n'
                    f'  <path d="{d}" fill="none" stroke="#FFFFFF" stroke-width="30" stroke-linecap="round"/>\n'
                    f'  <path d="{d}" fill="none" stroke="#FFFFFF" stroke-opacity="0.9" stroke-width="8" '
                    f'stroke-linecap="round" transform="translate(-3 -5)"/>\n</svg>\n')
        write(os.path.join(out, f"path_{name}_locked.svg"), locked)
        write(os.path.join(out, f"path_{name}_unlocked.svg"), unlocked)
    write(os.path.join(out, "path_head.svg"),
          '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 60 60">\n'
          '  <!-- The fill\'s moving head: what the mask uncovers of the walked path around it. -->\n'
          '  <circle cx="30" cy="30" r="28" fill="#FFFFFF"/>\n</svg>\n')


# ---- props: flat shapes with one darker tone and a soft ground shadow

def shadow(cx, cy, rx, ry):
    return f'  <ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="#17233B" fill-opacity="0.16"/>\n'


PROPS = {
    "tree_round": (140, 170, lambda: shadow(70, 158, 46, 10) +
                   '  <rect x="62" y="104" width="16" height="54" rx="6" fill="#8A5A3C"/>\n'
                   '  <rect x="70" y="104" width="8" height="54" rx="4" fill="#6E462F"/>\n'
                   '  <circle cx="70" cy="70" r="52" fill="#4E9A5A"/>\n'
                   '  <circle cx="50" cy="84" r="34" fill="#4E9A5A"/>\n'
                   '  <circle cx="92" cy="82" r="34" fill="#3F8450"/>\n'
                   '  <circle cx="76" cy="70" r="44" fill="#3F8450" fill-opacity="0.55"/>\n'
                   '  <circle cx="56" cy="52" r="26" fill="#6DB56D"/>\n'
                   '  <circle cx="48" cy="44" r="8" fill="#8ACB7E"/>\n'),
    "tree_pine": (120, 190, lambda: shadow(60, 178, 38, 9) +
                  '  <rect x="53" y="140" width="14" height="38" rx="5" fill="#7A4E33"/>\n'
                  '  <path d="M60 8 L104 84 L16 84 Z" fill="#2F7A55"/>\n'
                  '  <path d="M60 40 L110 124 L10 124 Z" fill="#2F7A55"/>\n'
                  '  <path d="M60 76 L114 156 L6 156 Z" fill="#2F7A55"/>\n'
                  '  <path d="M60 8 L104 84 L60 84 Z M60 40 L110 124 L60 124 Z M60 76 L114 156 L60 156 Z" '
                  'fill="#23624A"/>\n'),
    "bush": (120, 80, lambda: shadow(60, 70, 52, 8) +
             '  <circle cx="38" cy="48" r="26" fill="#5A9E5E"/>\n'
             '  <circle cx="82" cy="48" r="26" fill="#4C8A52"/>\n'
             '  <circle cx="60" cy="34" r="28" fill="#5A9E5E"/>\n'
             '  <circle cx="52" cy="26" r="10" fill="#79B973"/>\n'
             '  <circle cx="40" cy="52" r="4" fill="#D9483B"/><circle cx="74" cy="40" r="4" fill="#D9483B"/>\n'
             '  <circle cx="62" cy="56" r="4" fill="#D9483B"/>\n'),
    "rock": (110, 80, lambda: shadow(55, 70, 48, 8) +
             '  <path d="M10 66 L22 30 L52 14 L86 24 L102 62 Z" fill="#A9ABA4"/>\n'
             '  <path d="M52 14 L86 24 L102 62 L58 66 Z" fill="#8D9089"/>\n'
             '  <path d="M26 34 L46 22 L40 40 Z" fill="#C3C5BE"/>\n'),
    "cottage": (170, 160, lambda: shadow(85, 148, 72, 10) +
                '  <rect x="28" y="70" width="114" height="78" fill="#FBF6EA"/>\n'
                '  <rect x="96" y="70" width="46" height="78" fill="#E8DFCB"/>\n'
                '  <path d="M14 76 L85 16 L156 76 Z" fill="#D9483B"/>\n'
                '  <path d="M85 16 L156 76 L110 76 Z" fill="#B43A30"/>\n'
                '  <rect x="112" y="22" width="16" height="34" fill="#8A5A3C"/>\n'
                '  <rect x="72" y="104" width="26" height="44" rx="12" fill="#17233B"/>\n'
                '  <rect x="40" y="90" width="22" height="22" rx="4" fill="#F2B63D"/>\n'
                '  <rect x="112" y="90" width="20" height="22" rx="4" fill="#F2B63D" fill-opacity="0.85"/>\n'),
    "flowers": (110, 60, lambda: ''.join(
        f'  <path d="M{x} 52 q-6 -14 0 -24 q6 10 0 24" fill="#5A9E5E"/>\n'
        f'  <circle cx="{x}" cy="{y}" r="7" fill="{c}"/><circle cx="{x}" cy="{y}" r="2.5" fill="#F2B63D"/>\n'
        for x, y, c in [(18, 26, "#FBF6EA"), (40, 20, "#D9483B"), (58, 30, "#FBF6EA"), (78, 18, "#E27FA8"),
                        (94, 28, "#D9483B")])),
    "pond": (200, 100, lambda:
             '  <ellipse cx="100" cy="54" rx="94" ry="42" fill="#5E8F62"/>\n'
             '  <ellipse cx="100" cy="50" rx="84" ry="34" fill="#5FAFC4"/>\n'
             '  <ellipse cx="100" cy="56" rx="84" ry="28" fill="#4B97AE"/>\n'
             '  <path d="M56 44 h30 M110 60 h34" stroke="#BFE3EC" stroke-width="5" stroke-linecap="round"/>\n'
             '  <ellipse cx="150" cy="40" rx="12" ry="6" fill="#6DB56D"/>\n'),
    "signpost": (90, 140, lambda: shadow(45, 132, 26, 6) +
                 '  <rect x="40" y="30" width="10" height="102" rx="4" fill="#8A5A3C"/>\n'
                 '  <path d="M10 26 h58 l14 12 l-14 12 h-58 Z" fill="#C98F5A"/>\n'
                 '  <path d="M10 38 h72 l-14 12 h-58 Z" fill="#A8733F"/>\n'
                 '  <path d="M80 62 h-58 l-14 10 l14 10 h58 Z" fill="#C98F5A"/>\n'),
    "fence": (160, 70, lambda: shadow(80, 64, 76, 6) + ''.join(
        f'  <rect x="{x}" y="12" width="14" height="52" rx="4" fill="#C98F5A"/>\n'
        f'  <rect x="{x + 8}" y="12" width="6" height="52" rx="3" fill="#A8733F"/>\n' for x in (8, 56, 104, 140)) +
        '  <rect x="4" y="24" width="154" height="9" rx="4" fill="#B07A45"/>\n'
        '  <rect x="4" y="44" width="154" height="9" rx="4" fill="#B07A45"/>\n'),
    "lantern": (70, 150, lambda: shadow(35, 142, 20, 5) +
                '  <rect x="31" y="40" width="8" height="102" rx="3" fill="#17233B"/>\n'
                '  <rect x="18" y="14" width="34" height="34" rx="8" fill="#17233B"/>\n'
                '  <rect x="23" y="19" width="24" height="24" rx="5" fill="#F2B63D"/>\n'
                '  <circle cx="35" cy="31" r="6" fill="#FBF6EA"/>\n'),
    "flag": (110, 190, lambda: shadow(40, 180, 30, 7) +
             '  <rect x="34" y="14" width="10" height="166" rx="4" fill="#17233B"/>\n'
             '  <path d="M44 18 q30 -10 58 6 v52 q-28 -16 -58 -6 Z" fill="#F2B63D"/>\n'
             '  <path d="M44 46 q30 -10 58 6 v24 q-28 -16 -58 -6 Z" fill="#D9A12E"/>\n'
             '  <circle cx="39" cy="12" r="8" fill="#F2B63D"/>\n'),
    "palm": (140, 190, lambda: shadow(70, 178, 40, 9) +
                   '  <path d="M62 178 Q58 120 76 62 L88 64 Q72 120 78 178 Z" fill="#C98F5A"/>\n'
                   '  <path d="M70 178 Q66 120 82 63 L88 64 Q72 120 78 178 Z" fill="#A8733F"/>\n'
                   '  <path d="M64 150 h14 M66 122 h13 M70 96 h12 M74 74 h11" stroke="#8A5A3C" stroke-width="4" stroke-linecap="round"/>\n'
                   '  <path d="M82 60 Q50 30 10 52 Q46 44 82 66 Z" fill="#4E9A5A"/>\n'
                   '  <path d="M82 60 Q112 28 134 58 Q106 46 82 66 Z" fill="#3F8450"/>\n'
                   '  <path d="M82 60 Q62 14 30 14 Q60 26 80 64 Z" fill="#6DB56D"/>\n'
                   '  <path d="M82 60 Q98 12 126 20 Q100 28 84 64 Z" fill="#4E9A5A"/>\n'
                   '  <path d="M82 62 Q70 86 44 104 Q66 80 78 58 Z" fill="#3F8450"/>\n'
                   '  <path d="M82 62 Q100 84 118 100 Q98 76 86 58 Z" fill="#3F8450"/>\n'
                   '  <circle cx="76" cy="68" r="7" fill="#6E462F"/><circle cx="88" cy="70" r="7" fill="#8A5A3C"/>\n'),
    "boat": (200, 100, lambda: shadow(100, 90, 88, 9) +
                   '  <path d="M12 46 L188 46 L162 86 L38 86 Z" fill="#5FAFC4"/>\n'
                   '  <path d="M100 46 L188 46 L162 86 L100 86 Z" fill="#4B97AE"/>\n'
                   '  <rect x="8" y="40" width="184" height="12" rx="5" fill="#FBF6EA"/>\n'
                   '  <rect x="100" y="40" width="92" height="12" rx="5" fill="#E8DFCB"/>\n'
                   '  <rect x="72" y="28" width="14" height="14" rx="3" fill="#8A5A3C"/>\n'
                   '  <rect x="116" y="28" width="14" height="14" rx="3" fill="#6E462F"/>\n'
                   '  <path d="M30 20 L150 74" stroke="#A8733F" stroke-width="7" stroke-linecap="round"/>\n'
                   '  <path d="M142 70 l18 8 l-6 10 l-18 -8 Z" fill="#C98F5A"/>\n'
                   '  <path d="M32 62 h44" stroke="#D9483B" stroke-width="6" stroke-linecap="round"/>\n'),
    "hut": (130, 160, lambda: shadow(65, 150, 56, 9) +
                   '  <rect x="20" y="62" width="90" height="86" fill="#FBF6EA"/>\n'
                   '  <rect x="32" y="62" width="12" height="86" fill="#5FAFC4"/>\n'
                   '  <rect x="56" y="62" width="12" height="86" fill="#5FAFC4"/>\n'
                   '  <rect x="80" y="62" width="12" height="86" fill="#5FAFC4"/>\n'
                   '  <rect x="76" y="62" width="34" height="86" fill="#17233B" fill-opacity="0.10"/>\n'
                   '  <path d="M8 68 L65 18 L122 68 Z" fill="#F2B63D"/>\n'
                   '  <path d="M65 18 L122 68 L82 68 Z" fill="#D9A12E"/>\n'
                   '  <rect x="50" y="100" width="30" height="48" rx="12" fill="#17233B"/>\n'
                   '  <circle cx="65" cy="46" r="8" fill="#FBF6EA"/>\n'),
}


def prop_svgs(out):
    for name, (w, h, body) in PROPS.items():
        write(os.path.join(out, f"{name}.svg"),
              f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {w} {h}" data-pivot="0.5 0.08">\n'
              f'{body()}</svg>\n')


# ---- clouds and sky

def puffs(rng, x0, x1, y, count, big):
    out = ""
    for i in range(count):
        x = x0 + (x1 - x0) * (i + rng.random() * 0.6) / count
        r = big * (0.6 + rng.random() * 0.5)
        out += f'  <circle cx="{x:.0f}" cy="{y - rng.random() * big * 0.4:.0f}" r="{r:.0f}" fill="#FFFFFF"/>\n'
    return out


def cloud_svgs(out):
    rng = random.Random(7)
    w, h = 620, 360
    # A bank of fog, billowing all round, heaviest along its lower edge.
    shade = ('  <rect x="60" y="90" width="500" height="60" fill="#E3EAF0"/>\n' +
             puffs(rng, 30, 590, 170, 8, 74).replace("#FFFFFF", "#E3EAF0"))
    body = (puffs(rng, 60, 560, 110, 7, 70) +
            '  <rect x="70" y="90" width="480" height="50" fill="#FFFFFF"/>\n' +
            puffs(rng, 40, 580, 150, 8, 70) +
            puffs(rng, 90, 530, 120, 6, 64).replace("#FFFFFF", "#F5F8FA") +
            '  <circle cx="80" cy="110" r="60" fill="#FFFFFF"/><circle cx="540" cy="110" r="60" fill="#FFFFFF"/>\n')
    write(os.path.join(out, "clouds_bank.svg"),
          f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {w} {h}">\n'
          f'  <!-- One bank of the fog over the levels not reached yet, its soft edge facing down. -->\n'
          f'  <g transform="translate(0 12)">\n{shade}  </g>\n{body}</svg>\n')
    write(os.path.join(out, "clouds_sky.svg"),
          '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100" data-pivot="0.5 0">\n'
          '  <!-- The fog behind the banks, stretched over the map above the cloud line; it thins out\n'
          '       towards its lower edge, so the line has no seam. -->\n'
          '  <defs><linearGradient id="g" x1="0" y1="1" x2="0" y2="0">'
          '<stop offset="0" stop-color="#F4F7FA" stop-opacity="0"/>'
          '<stop offset="0.16" stop-color="#F4F7FA" stop-opacity="0.96"/>'
          '<stop offset="0.3" stop-color="#EEF3F7"/><stop offset="1" stop-color="#E2E9F0"/></linearGradient></defs>\n'
          '  <rect width="100" height="100" fill="url(#g)"/>\n</svg>\n')


# ---- backgrounds: ground that repeats up the strip, and a vignette to frame it

BACKGROUNDS = {
    # name: base, darker tufts, lighter tufts, accents, vignette edge
    "meadow": ("#A7CF8E", "#8FBE78", "#BBDCA3", ["#FBF6EA", "#F2B63D", "#E27FA8"], "#0A3A2D"),
    "shore": ("#EAD9B0", "#D9C395", "#F5E8C8", ["#FBF6EA", "#8FC7C9", "#C98F5A"], "#2B4F5C"),
    "highland": ("#B7C4A0", "#9DAE88", "#CCD7B6", ["#E7E4DA", "#A9ABA4", "#7E9BC0"], "#2F3B33"),
}


def tileable(rng, w, h, items):
    """Each item drawn once, and again a tile up or down where it crosses an edge."""
    out = ""
    for draw, y, reach in items:
        out += draw(y)
        if y < reach:
            out += draw(y + h)
        if y > h - reach:
            out += draw(y - h)
    return out


def background_svgs(out):
    for name in BACKGROUNDS:
        background_svg(out, name, 1024, 1024, "")
        background_svg(out, name, 1500, 900, "_wide")


def background_svg(out, name, w, h, suffix):
    base, dark, light, accents, edge = BACKGROUNDS[name]
    if True:
        rng = random.Random(name + suffix)
        items = []
        fine = 0.55 if suffix else 1.0
        for _ in range(int(70 * w * h / 1024 / 1024 / fine)):
            x, y, s = rng.uniform(0, w), rng.uniform(0, h), rng.uniform(0.7, 1.4) * fine
            colour = dark if rng.random() < 0.6 else light
            items.append((lambda yy, x=x, s=s, c=colour:
                          f'  <path d="M{x:.0f} {yy:.0f} q{-8 * s:.1f} {-22 * s:.1f} {-2 * s:.1f} {-36 * s:.1f} '
                          f'q{4 * s:.1f} {16 * s:.1f} {6 * s:.1f} {30 * s:.1f} q{4 * s:.1f} {-20 * s:.1f} '
                          f'{12 * s:.1f} {-28 * s:.1f} q{-2 * s:.1f} {18 * s:.1f} {-4 * s:.1f} {34 * s:.1f} Z" '
                          f'fill="{c}"/>\n', y, 40))
        for _ in range(int(14 * w * h / 1024 / 1024)):
            x, y, r = rng.uniform(0, w), rng.uniform(0, h), rng.uniform(60, 140)
            items.insert(0, (lambda yy, x=x, r=r: f'  <ellipse cx="{x:.0f}" cy="{yy:.0f}" rx="{r:.0f}" '
                             f'ry="{r * 0.55:.0f}" fill="{light}" fill-opacity="0.45"/>\n', y, 80))
        for _ in range(int(40 * w * h / 1024 / 1024)):
            x, y = rng.uniform(0, w), rng.uniform(0, h)
            c = rng.choice(accents)
            items.append((lambda yy, x=x, c=c: f'  <circle cx="{x:.0f}" cy="{yy:.0f}" r="5" fill="{c}"/>\n', y, 6))
        body = tileable(rng, w, h, items)
        write(os.path.join(out, f"background_{name}{suffix}.svg"),
              f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {w} {h}" data-scale="0.5">\n'
              f'  <!-- Ground under the map that repeats up the strip. -->\n'
              f'  <rect width="{w}" height="{h}" fill="{base}"/>\n{body}</svg>\n')
        if suffix:
            return
        write(os.path.join(out, f"vignette_{name}.svg"),
              '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 512 512" data-scale="0.5">\n'
              '  <!-- Darkens the edges so the eye stays on the path. -->\n'
              f'  <defs><radialGradient id="v" cx="0.5" cy="0.5" r="0.72">'
              f'<stop offset="0.55" stop-color="{edge}" stop-opacity="0"/>'
              f'<stop offset="1" stop-color="{edge}" stop-opacity="0.55"/></radialGradient></defs>\n'
              '  <rect width="512" height="512" fill="url(#v)"/>\n</svg>\n')


# ---- templates

def sprite(name, art, x, y, w, h, order, extra=""):
    return (f'<SpriteRenderer name="{name}" localPosition="{x:.3f},{y:.3f},0" sprite="{art}" drawMode="Sliced" '
            f'size="{w:.3f},{h:.3f}" sortingOrder="{order}"{extra}/>')


def prop_size(name):
    w, h, _ = PROPS[name]
    return w / U, h / U


# Zones of props around a group's origin (the element's centre). Side "left" is a piece whose path
# runs to the left (bottom right to top left): free ground lies top right and bottom left.
THEMES = {
    "Meadow": {"A": [("tree_round", 2.4, 1.1), ("bush", 2.5, 0.1), ("tree_round", 5.0, 1.8), ("flowers", 3.7, 0.2),
                     ("tree_round", 8.6, 0.4), ("bush", 10.8, 1.6), ("tree_round", 12.4, -0.2)],
               "A2": [("tree_round", 2.2, 1.3), ("tree_round", 4.6, 0.4), ("flowers", 2.9, 0.2)],
               "B": [("bush", -2.1, -1.7), ("flowers", -1.4, -2.1), ("tree_round", -4.8, -0.9),
                     ("pond", -9.0, -1.6), ("tree_round", -11.6, -0.5)],
               "B2": [("pond", -2.6, -1.9), ("tree_round", -5.2, -1.1), ("bush", -4.0, 0.4)]},
    "Village": {"A": [("cottage", 2.6, 0.9), ("fence", 4.6, 0.3), ("tree_round", 5.6, 1.6), ("cottage", 9.2, 1.2),
                      ("tree_round", 11.4, 0.2)],
                "A2": [("cottage", 2.3, 1.0), ("lantern", 3.45, 0.1), ("bush", 4.4, 0.9)],
                "B": [("signpost", -1.9, -2.0), ("fence", -3.8, -1.6), ("cottage", -5.4, -0.6),
                      ("tree_round", -9.4, -1.4), ("cottage", -11.8, -0.4)],
                "B2": [("lantern", -1.7, -1.9), ("bush", -3.1, -2.1), ("tree_round", -4.9, -0.8)]},
    "Highland": {"A": [("tree_pine", 2.4, 0.8), ("tree_pine", 3.4, 1.5), ("rock", 3.6, 0.1), ("tree_pine", 5.5, 0.9),
                       ("tree_pine", 8.8, 1.4), ("tree_pine", 10.1, 0.6), ("rock", 12.0, 1.2)],
                 "A2": [("rock", 2.0, 0.9), ("tree_pine", 3.2, 1.3), ("rock", 5.0, 0.1)],
                 "B": [("rock", -1.8, -2.0), ("tree_pine", -3.1, -1.4), ("pond", -5.2, -1.8),
                       ("tree_pine", -9.2, -0.8), ("tree_pine", -11.3, -1.7)],
                 "B2": [("tree_pine", -2.2, -1.7), ("tree_pine", -4.3, -0.9), ("rock", -3.4, -2.2)]},
    # The meadow's footprints, so that the shore keeps the same clearance from the path.
    "Shore": {"A": [("palm", 2.4, 1.1), ("rock", 2.5, 0.1), ("hut", 5.0, 1.8), ("palm", 8.6, 0.4), ("rock", 10.8, 1.6),
                    ("palm", 12.4, -0.2)],
              "A2": [("palm", 2.2, 1.3), ("hut", 4.6, 0.4), ("rock", 2.9, 0.2)],
              "B": [("rock", -2.1, -1.7), ("palm", -4.8, -0.9), ("boat", -9.0, -1.6), ("palm", -11.6, -0.5)],
              "B2": [("boat", -2.6, -1.9), ("palm", -5.2, -1.1), ("rock", -4.0, 0.4)]},
}


def zone_template(props, mirror):
    lines = ['<Template name="zone" class="KivoSagaMapPropsZone" guideObject="#guide">',
             '  <Node name="guide" active="false"/>']
    for i, (name, x, y) in enumerate(props):
        w, h = prop_size(name)
        x = -x if mirror else x
        # Higher props stand behind lower ones.
        lines.append("  " + sprite(f"{name}{i}", f"art/events/maps/eventsHub/{name}", x, y, w, h, 10 - int(y * 2)))
    lines.append('</Template>')
    return "\n".join(lines) + "\n"


def props_content(out):
    zones = os.path.join(out, "props")
    names = {}
    for theme, sets in THEMES.items():
        for key, props in sets.items():
            for side, mirror in (("Left", False), ("Right", True)):
                # A right-running piece has its free ground on the other sides.
                file = f"{theme}{key}{side}"
                props_here = [(n, x, -y if False else y) for n, x, y in props]
                write(os.path.join(zones, file + ".xml"), zone_template(props_here, mirror))
                names[(theme, key, side)] = f"events/maps/eventsHub/props/{file}"
    write(os.path.join(zones, "FinishLeft.xml"),
          zone_template([("flag", 2.0, 1.2), ("lantern", 3.0, 0.6), ("tree_round", 4.8, 1.4)], False))
    write(os.path.join(zones, "FinishRight.xml"),
          zone_template([("flag", 2.0, 1.2), ("lantern", 3.0, 0.6), ("tree_round", 4.8, 1.4)], True))
    write(os.path.join(zones, "WelcomeLeft.xml"),
          zone_template([("signpost", 2.1, 0.9), ("flowers", 3.0, 0.3), ("tree_round", 4.7, 1.5)], False))

    def zone_list(theme, zone, side):
        keys = ["A", "A2"] if zone == "A" else ["B", "B2"]
        items = "".join(f'<item zone="{names[(theme, k, side)]}" _weight="{w}"/>' for k, w in zip(keys, (3, 2)))
        return (f'<KivoSagaMapPropsZoneTypeDefinition zoneType="Zone{zone}"><zonePrefabs>{items}'
                f'</zonePrefabs></KivoSagaMapPropsZoneTypeDefinition>')

    def props_set(theme, side):
        return (f'<KivoSagaMapPropsSet><zoneDefinitions>{zone_list(theme, "A", side)}{zone_list(theme, "B", side)}'
                f'</zoneDefinitions></KivoSagaMapPropsSet>')

    def one_zone(path):
        return (f'<KivoSagaMapPropsSet><zoneDefinitions><KivoSagaMapPropsZoneTypeDefinition zoneType="ZoneA">'
                f'<zonePrefabs><item zone="{path}" _weight="1"/></zonePrefabs></KivoSagaMapPropsZoneTypeDefinition>'
                f'</zoneDefinitions></KivoSagaMapPropsSet>')

    def definitions(stretches, what):
        ranges = "".join(
            f'\n    <KivoSagaMapPropsSetLevelRange startLevelIndex="{start}">\n'
            f'      <leftPropsSet>{props_set(theme, "Left")}</leftPropsSet>\n'
            f'      <rightPropsSet>{props_set(theme, "Right")}</rightPropsSet>\n'
            f'    </KivoSagaMapPropsSetLevelRange>'
            for start, theme in zip((0, 10, 20), stretches))
        return (f'<!-- The props beside {what}: {stretches[0].lower()}, {stretches[1].lower()} and '
                f'{stretches[2].lower()} stretches of ten levels,\n     repeating every thirty, a signpost at the '
                'first piece and a flag at the end. -->\n'
                '<KivoSagaMapPropsDefinitions loopLevelIndex="30" nodesPerElement="3">\n'
                '  <firstLevelPropSet>\n'
                '    <KivoSagaMapPropsSetLevelRange startLevelIndex="1">\n'
                f'      <leftPropsSet>{one_zone("events/maps/eventsHub/props/WelcomeLeft")}</leftPropsSet>\n'
                '    </KivoSagaMapPropsSetLevelRange>\n'
                '  </firstLevelPropSet>\n'
                f'  <levelRangePropsSets>{ranges}\n  </levelRangePropsSets>\n'
                '  <lastLevelPropSet>\n'
                '    <KivoSagaMapPropsSetLevelRange startLevelIndex="0">\n'
                f'      <leftPropsSet>{one_zone("events/maps/eventsHub/props/FinishLeft")}</leftPropsSet>\n'
                f'      <rightPropsSet>{one_zone("events/maps/eventsHub/props/FinishRight")}</rightPropsSet>\n'
                '    </KivoSagaMapPropsSetLevelRange>\n'
                '  </lastLevelPropSet>\n'
                '</KivoSagaMapPropsDefinitions>\n')

    write(os.path.join(out, "props", "MapProps.xml"), definitions(["Meadow", "Village", "Highland"], "an events-hub map"))
    # The travel and souvenir maps' looks, kept in the travel bundle beside the blocker's picture.
    bundle = os.path.join(out, "..", "..", "..", "AssetBundles", "Android", "travel_event")
    for look, (stretches, what) in TRAVEL_LOOKS.items():
        write(os.path.join(bundle, f"props_{look}.xml"), definitions(stretches, f"a travel map of {what}"))


# A travel week's look, by its destination (travel_event.py names each week's).
TRAVEL_LOOKS = {"meadow": (["Meadow", "Village", "Meadow"], "fields and orchards"),
                "village": (["Village", "Meadow", "Village"], "towns and markets"),
                "highland": (["Highland", "Meadow", "Highland"], "mountains, snow and forest"),
                "shore": (["Shore", "Village", "Shore"], "harbours, beaches and sands")}


def segment(name, piece, pts, order, hub):
    box = bbox(pts)
    w, h = box[2] - box[0], box[3] - box[1]
    cx, cy = (box[0] + box[2]) / 2, (box[1] + box[3]) / 2
    art = f"art/events/maps/eventsHub/path_{piece}"
    component = "KivoEventsHubSagaMapPathSegment" if hub else "KivoSagaMapPathSegment"
    points = ";".join(f"#{name}/spline/p{i}" for i in range(len(pts)))
    lines = [f'  <Node name="{name}">',
             f'    <{component} attach="true" trailRenderer="#{name}/head" unlockedPathSprite="#{name}/unlocked" '
             f'lockedPathSprite="#{name}/locked" splinePath="#{name}/spline"/>',
             '    ' + sprite("locked", art + "_locked", cx, cy, w, h, -5),
             '    ' + sprite("unlocked", art + "_unlocked", cx, cy, w, h, -4, ' active="false"'),
             '    <KivoSplinePath name="spline" points="' + points + '">']
    for i, (x, y) in enumerate(pts):
        lines.append(f'      <Node name="p{i}" localPosition="{x:.3f},{y:.3f},0"/>')
    lines += ['    </KivoSplinePath>',
              f'    <TrailRenderer name="head" active="false" localPosition="{pts[0][0]:.3f},{pts[0][1]:.3f},0" '
              f'time="0" emitting="false" minVertexDistance="0.05" startWidth="0.3" endWidth="0.3" '
              f'startColor="#F7CF6E" endColor="#F2B63D" sortingOrder="-3">',
              '      ' + sprite("mask", "art/events/maps/eventsHub/path_head", 0, 0, 0.6, 0.6, -6)
              .replace("SpriteRenderer", "SpriteMask").replace(' drawMode="Sliced" size="0.600,0.600"', ' localScale="0.01"'),
              '    </TrailRenderer>',
              '  </Node>']
    return lines


ELEMENT_NAMES = {"start": "Start", "a": "RightToLeft", "b": "LeftToRight"}


def element(kind, hub):
    """kind: start, a (right to left) or b (left to right)."""
    p = pieces()
    if kind == "start":
        nodes = [(X["Center"], 0.0)]
        segs = [("start", p["start"])]
        top, bot, dist, count = 1.5, 1.5, START_DISTANCE, 1
    else:
        locs = ["Right", "CenterRight", "CenterLeft"] if kind == "a" else ["Left", "CenterLeft", "CenterRight"]
        nodes = [(X[l], (i - 1) * STEP) for i, l in enumerate(locs)]
        segs = [(f"{kind}{i}", p[f"{kind}{i}"]) for i in range(3)]
        top, bot, dist, count = DISTANCE / 2, DISTANCE / 2, DISTANCE, 3
    node_class = "KivoEventsHubSagaMapLevelNode" if hub else "KivoSagaMapLevelNode"
    element_class = "KivoEventsHubSagaMapScrollerElement" if hub else "KivoSagaMapScrollerElement"
    refs = ";".join(f"#node{i}" for i in range(count))
    seg_refs = ";".join(f"#segment{i}" for i in range(count))
    spots = ";".join(f"#spot{i}" for i in range(count))
    extra = ""
    if hub and kind != "start":
        extra = ' propsGroup="#props"'
    elif hub:
        extra = ' propsGroup="#props"'
    lines = [f'<Template name="{ELEMENT_NAMES[kind]}" class="{element_class}" _amountOfItemsInElement="{count}" '
             f'_distanceToNextElement="{dist}" _heightFromCenterToTop="{top}" _heightFromCenterToBot="{bot}" '
             f'levelNodes="{refs}" pathSegments="{seg_refs}" decorationLocations="{spots}" '
             f'topDecorationHeightOffset="1.2" bottomDecorationHeightOffset="-1.2"{extra}>']
    for i, (x, y) in enumerate(nodes):
        lines.append(f'  <{node_class} name="node{i}" localPosition="{x:.3f},{y:.3f},-1"/>')
        # A decoration's card stands on the free side of its node; on the hub's map about the node's
        # height, as higher up its top met the won mark of the next node, which stands nearly above it.
        sx = -1.9 if x > 0 else 1.9
        sy = 0.1 if hub and kind != "start" else 0.4
        lines.append(f'  <Node name="spot{i}" localPosition="{x + sx:.3f},{y + sy:.3f},-1"/>')
    for i, (piece, pts) in enumerate(segs):
        lines += segment(f"segment{i}", piece, pts, -5, hub)
    if hub:
        side = "Left" if kind == "a" else "Right"
        lines.append(f'  <KivoSagaMapPropsGroup name="props" segmentType="{side}" zoneTypes="ZoneA;ZoneB"/>')
    else:
        lines += holders(kind)
    lines.append('</Template>')
    return "\n".join(lines) + "\n"


def holders(kind):
    """The weekly pieces' picture spots on their free ground."""
    flip = 1 if kind == "a" else -1
    spots = [("A", 2.3, 1.2), ("B", 4.4, 1.6), ("A", -2.0, -1.9), ("C", -4.3, -1.1)]
    lines = ['  <KivoSagaMapImageHolderGroupLogic name="holders" config="events/maps/weekly/ImageHolders">',
             '    <imageHolderDefinitions>',
             '      <item primaryImageHolders="#holders/h0;#holders/h2" minPrimaryVisible="1" maxPrimaryVisible="2"/>',
             '      <item primaryImageHolders="#holders/h1;#holders/h3" minPrimaryVisible="1" maxPrimaryVisible="1"'
             ' randomizeAllSecondaryHolders="true"/>',
             '    </imageHolderDefinitions>']
    for i, (t, x, y) in enumerate(spots):
        second = f' secondaryImageHoldersRandomized="#holders/s{i}"'
        lines.append(f'    <Node name="h{i}" localPosition="{x * flip:.2f},{y:.2f},0">')
        lines.append(f'      <KivoSagaMapImageHolder attach="true" holderType="{t}" spriteRenderer="#holders/h{i}/picture"'
                     f'{second}/>')
        # Pictures of several shapes take turns here, so each keeps its own proportions.
        lines.append('      <SpriteRenderer name="picture" sprite="art/events/maps/eventsHub/flowers"'
                     ' sortingOrder="4"/>')
        lines.append('    </Node>')
        lines.append(f'    <Node name="s{i}" localPosition="{(x + 0.9) * flip:.2f},{y - 0.4:.2f},0">')
        lines.append(f'      <KivoSagaMapImageHolder attach="true" holderType="A" spriteRenderer="#holders/s{i}/picture"/>')
        lines.append('      <SpriteRenderer name="picture" sprite="art/events/maps/eventsHub/flowers"'
                     ' sortingOrder="5"/>')
        lines.append('    </Node>')
    lines.append('  </KivoSagaMapImageHolderGroupLogic>')
    return lines


def clouds_content(out):
    write(os.path.join(out, "Clouds.xml"),
          '<!-- Fog over the levels beyond the next goal: a sky stretched over the map above the cloud\n'
          '     line and a bank from each side, which slide away when the goal is reached. -->\n'
          '<Template name="clouds" class="KivoEventsHubSagaMapClouds" animator="#clouds"\n'
          '    idleAnimation="events/maps/eventsHub/clips/CloudsIdle" partAnimation="events/maps/eventsHub/clips/CloudsPart"\n'
          '    partingCloudHeight="0.9" skyParentTransform="#sky" leftCloudsParent="#left" rightCloudsParent="#right">\n'
          '  <scrollPadding>\n'
          '    <item padding="3.5" devices="1" orientations="1"/>\n'
          '    <item padding="2.5" devices="1" orientations="2"/>\n'
          '    <item padding="3" devices="2" orientations="-1"/>\n'
          '  </scrollPadding>\n'
          '  <ClipPlayer attach="true"/>\n'
          '  <Node name="sky" localPosition="0,0.6,0">\n'
          '    ' + sprite("fog", "art/events/maps/eventsHub/clouds_sky", 0, 0, 1, 1, 30) + '\n'
          '  </Node>\n'
          '  <Node name="left" localPosition="0,0,0">\n'
          '    ' + sprite("bank", "art/events/maps/eventsHub/clouds_bank", -4.4, 0.7, 6.2, 3.6, 31) + '\n'
          '    ' + sprite("bank2", "art/events/maps/eventsHub/clouds_bank", -9.8, 1.1, 6.2, 3.6, 32) + '\n'
          '  </Node>\n'
          '  <Node name="right" localPosition="0,0,0">\n'
          '    ' + sprite("bank", "art/events/maps/eventsHub/clouds_bank", 4.4, 0.7, -6.2, 3.6, 31)
          .replace('size="-6.200', 'flipX="true" size="6.200') + '\n'
          '    ' + sprite("bank2", "art/events/maps/eventsHub/clouds_bank", 9.8, 1.1, -6.2, 3.6, 32)
          .replace('size="-6.200', 'flipX="true" size="6.200') + '\n'
          '  </Node>\n'
          '</Template>\n')
    write(os.path.join(out, "clips", "CloudsIdle.xml"),
          '<!-- The banks breathe a little while they stand. -->\n'
          '<AnimationClip wrapMode="Loop" length="6">\n  <tracks>\n'
          '    <AnimationTrack path="left" type="Transform" field="localPosition.x" curve="0,0;3,0.25;6,0"/>\n'
          '    <AnimationTrack path="right" type="Transform" field="localPosition.x" curve="0,0;3,-0.25;6,0"/>\n'
          '  </tracks>\n</AnimationClip>\n')
    write(os.path.join(out, "clips", "CloudsPart.xml"),
          '<!-- The goal is reached: the banks slide off to their sides and the fog thins away. -->\n'
          '<AnimationClip wrapMode="Once" length="1.2">\n  <tracks>\n'
          '    <AnimationTrack path="left" type="Transform" field="localPosition.x" curve="0,0;1.2,-7"/>\n'
          '    <AnimationTrack path="right" type="Transform" field="localPosition.x" curve="0,0;1.2,7"/>\n'
          '    <AnimationTrack path="sky/fog" type="SpriteRenderer" field="color.a" curve="0,1;0.3,1;1.2,0"/>\n'
          '  </tracks>\n</AnimationClip>\n')


def backgrounds_content(out, weekly):
    for name in BACKGROUNDS:
        title = name.capitalize()
        write(os.path.join(out, "backgrounds", f"{title}.material"),
              '<Material shader="Sprites/Default">\n'
              + ('  <Vector name="_MainTex_ST" value="1,1.6,0,0"/>\n' if weekly else
                 '  <Vector name="_MainTex_ST" value="1,1,0,0"/>\n') +
              '</Material>\n')
        component = ("KivoSagaMapBackground" if weekly else "KivoEventsHubSagaMapBackground")
        art = f"art/events/maps/eventsHub/background_{name}" + ("" if weekly else "_wide")
        bw, bh = (9, 16) if weekly else (30, 18)
        refs = ' backgroundSpriteRenderer="#ground" backgroundVignette="#vignette"' if weekly else ""
        folder = "weekly" if weekly else "eventsHub"
        write(os.path.join(out, "backgrounds", f"{title}.xml"),
              f'<!-- The {name} ground far behind the strip, with the vignette that frames it. -->\n'
              f'<Template name="background" class="{component}" _backgroundCamera="#camera"{refs}>\n'
              '  <Camera name="camera" localPosition="0,0,-320" orthographic="true" orthographicSize="8" depth="-2"'
              ' cullingMask="1024"/>\n'
              '  ' + sprite("ground", art, 0, 0, bw, bh, -100,
                            f' material="events/maps/{folder}/backgrounds/{title}" layer="10"') + '\n'
              '  ' + sprite("vignette", f"art/events/maps/eventsHub/vignette_{name}", 0, 0, bw, bh, -99)
              .replace(',0" sprite', ',-1" sprite').replace('/>', ' layer="10"/>') + '\n'
              '</Template>\n')


def strip_content(out, hub):
    scroller = "KivoEventsHubSagaMapProceduralVerticalScroller" if hub else "KivoSagaMapProceduralVerticalScroller"
    folder = "eventsHub" if hub else "weekly"
    extra = ' eventTrigger="#input" eventTriggerCollider="#input"' if hub else ''
    write(os.path.join(out, "Strip.xml"),
          '<!-- The strip of a level map: five recycled pieces laid out around the one on screen. -->\n'
          f'<Template name="strip" class="{scroller}" scrollElementsContainer="#elements" referenceCamera="#camera"{extra}\n'
          f'      startingScrollElement="events/maps/{folder}/elements/Start"\n'
          f'      scrollElements="events/maps/{folder}/elements/RightToLeft;events/maps/{folder}/elements/LeftToRight"\n'
          '      numOfElementsToSpawn="5" minDragDistanceToCancelButtons="24"\n'
          '      offsetFromBottomPhonePortrait="120" offsetFromTopPhonePortrait="160"\n'
          '      offsetFromBottomPhoneLandscape="60" offsetFromTopPhoneLandscape="80"\n'
          '      offsetFromBottomTabletPortrait="120" offsetFromTopTabletPortrait="160"\n'
          '      offsetFromBottomTabletLandscape="80" offsetFromTopTabletLandscape="100">\n'
          '  <Camera name="camera" localPosition="0,0,-20" orthographic="true" orthographicSize="8" depth="-1"'
          ' clearFlags="DepthOnly" cullingMask="4294966271"/>\n'
          '  <Node name="elements"/>\n'
          + ('  <BoxCollider2D name="input" size="9,16" isTrigger="true"><EventTrigger attach="true"/></BoxCollider2D>\n'
             if hub else '') +
          '</Template>\n')


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--content", default=os.path.join(ROOT, "content"))
    args = ap.parse_args()
    art = os.path.join(args.content, "art", "events", "maps", "eventsHub")
    path_svgs(art)
    prop_svgs(art)
    cloud_svgs(art)
    background_svgs(art)
    for hub, folder in ((True, "eventsHub"), (False, "weekly")):
        out = os.path.join(args.content, "events", "maps", folder)
        for kind, file in (("start", "Start"), ("a", "RightToLeft"), ("b", "LeftToRight")):
            write(os.path.join(out, "elements", file + ".xml"), element(kind, hub))
        backgrounds_content(out, not hub)
        strip_content(out, hub)
    hub_out = os.path.join(args.content, "events", "maps", "eventsHub")
    props_content(hub_out)
    clouds_content(hub_out)
    weekly_config(os.path.join(args.content, "events", "maps", "weekly"))


def weekly_config(out):
    art = "art/events/maps/eventsHub/"
    write(os.path.join(out, "ImageHolders.xml"),
          '<!-- What the weekly map\'s picture spots show: small things (A), trees (B) and stones (C);\n'
          '     every fifth piece keeps its ground bare. -->\n'
          '<KivoSagaMapImageHolderConfiguration emptySpaceMask="0;0;0;0;1"\n'
          f'    a_Sprites="{art}flowers;{art}bush;{art}lantern"\n'
          f'    b_Sprites="{art}tree_round;{art}tree_pine"\n'
          f'    c_Sprites="{art}rock;{art}pond;{art}signpost"/>\n')


if __name__ == "__main__":
    main()
