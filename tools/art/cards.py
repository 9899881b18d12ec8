#!/usr/bin/env python3
"""Writes the card art as SVG: faces in every style (with trump variants), backs, the shadow frame,
card spots, table backgrounds and their thumbnails, and the suit and icon sprite sheets.

    cards.py [--out DIR]      (default: content/art/cards)

Every face is drawn on a 670 x 1000 canvas; the resolution folders only change the bake scale, so
1x, 2x and 3x hold the same drawing at 67x100, 102x152 and 188x280 pixels."""
import argparse
import math
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import avatars  # noqa: E402  the catalogue lists the avatar portraits

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
W, H = 670, 1000
RES = {"1x": 0.1, "2x": 0.152, "3x": 0.28}
SUITS = "sdch"  # spades, diamonds, clubs, hearts: the order of the card model
FONT = "Roboto Slab"
GOLD, GOLD_DARK, INK, PAPER = "#F2B63D", "#B9821C", "#17233B", "#FBF6EA"

# Suit outlines in a 100 x 100 box centred on (50, 50).
SUIT_PATHS = {
    "h": "M50 90 C34 76 6 58 6 32 C6 15 19 6 31 6 C40 6 47 12 50 20 C53 12 60 6 69 6 C81 6 94 15 94 32 "
         "C94 58 66 76 50 90 Z",
    "d": "M50 3 C60 20 74 36 89 50 C74 64 60 80 50 97 C40 80 26 64 11 50 C26 36 40 20 50 3 Z",
    "s": "M50 4 C62 22 93 38 93 62 C93 77 82 86 70 86 C63 86 57 83 53 77 C55 85 60 92 68 96 L32 96 "
         "C40 92 45 85 47 77 C43 83 37 86 30 86 C18 86 7 77 7 62 C7 38 38 22 50 4 Z",
    "c": "M50 8 C61 8 70 17 70 28 C70 35 67 40 62 44 C66 42 70 41 74 41 C85 41 94 50 94 61 C94 72 85 81 74 81 "
         "C65 81 58 76 55 69 C56 80 60 90 68 96 L32 96 C40 90 44 80 45 69 C42 76 35 81 26 81 C15 81 6 72 6 61 "
         "C6 50 15 41 26 41 C30 41 34 42 38 44 C33 40 30 35 30 28 C30 17 39 8 50 8 Z",
}

STYLES = {
    # name: paper, border, ink per suit, index size, layout, court background
    "classic": dict(paper=PAPER, edge="#D9CFB8", frame="#E9DFC8",
                    ink={"s": "#1B1F2A", "c": "#1B1F2A", "h": "#CC1F30", "d": "#CC1F30"},
                    index=185, big=False, dark=False),
    "fourcolor": dict(paper=PAPER, edge="#D9CFB8", frame="#E9DFC8",
                      ink={"s": "#1B1F2A", "c": "#1E8A4C", "h": "#CC1F30", "d": "#1F62C8"},
                      index=185, big=False, dark=False),
    "bigindex": dict(paper="#FFFDF7", edge="#D5CCB6", frame="#ECE3CE",
                     ink={"s": "#14171F", "c": "#14171F", "h": "#D0182B", "d": "#D0182B"},
                     index=265, big=True, dark=False),
    "night": dict(paper="#1F2840", edge="#0E1424", frame="#2C3856",
                  ink={"s": "#E9E4D6", "c": "#E9E4D6", "h": "#FF6F6A", "d": "#FF6F6A"},
                  index=185, big=False, dark=True),
}

# Court palettes per suit: robe, trim, pattern, jewel.
COURT = {
    "s": dict(robe="#24335A", trim="#2F7DE1", pat="#F2B63D", jewel="#2F7DE1", pattern="lozenge"),
    "h": dict(robe="#B3202F", trim="#F2B63D", pat="#FBE3A4", jewel="#D9483B", pattern="stripes"),
    "d": dict(robe="#D86A2A", trim="#7A2338", pat="#FFE0B8", jewel="#2FA866", pattern="dots"),
    "c": dict(robe="#1F6B4A", trim="#17233B", pat="#BFE3C8", jewel="#F2B63D", pattern="chevrons"),
}
SKIN, HAIR = "#F3D3B1", {"s": "#3A2A1E", "h": "#7A3B1C", "d": "#C98B2E", "c": "#2A2A2A"}
RANK_TEXT = {1: "A", 11: "J", 12: "Q", 13: "K"}


def rank_text(r):
    return RANK_TEXT.get(r, str(r))


def pip(suit, cx, cy, size, fill, flip=False, extra=""):
    s = size / 100.0
    rot = f" rotate(180 50 50)" if flip else ""
    return (f'<path d="{SUIT_PATHS[suit]}" fill="{fill}" {extra}'
            f'transform="translate({cx - size / 2:.1f} {cy - size / 2:.1f}) scale({s:.4f}){rot}"/>')


def index(st, suit, rank, trump):
    ink = st["ink"][suit]
    size = st["index"]
    text = rank_text(rank)
    narrow = rank == 10
    if st["big"]:
        x, base, psize, py = 150, 40 + size * 0.78, 150, 40 + size * 0.78 + 100
    else:
        x, base, psize, py = 88, 30 + size * 0.78, 88, 30 + size * 0.78 + 66
    spacing = ' letter-spacing="-14"' if narrow else ""
    length = f' textLength="{size * (0.82 if st["big"] else 0.84):.0f}" lengthAdjust="spacingAndGlyphs"' if narrow else ""
    out = [f'<text x="{x}" y="{base:.0f}" font-family="{FONT}" font-weight="bold" font-size="{size}" '
           f'fill="{ink}" text-anchor="middle"{spacing}{length}>{text}</text>',
           pip(suit, x, py, psize, ink)]
    return "<g>" + "".join(out) + "</g>"


def card_outline(st, trump):
    paper, edge = st["paper"], st["edge"]
    parts = [f'<rect x="0" y="0" width="{W}" height="{H}" rx="44" fill="{edge}"/>',
             f'<rect x="5" y="5" width="{W - 10}" height="{H - 10}" rx="40" fill="{paper}"/>']
    if trump:
        parts.append(f'<rect x="16" y="16" width="{W - 32}" height="{H - 32}" rx="32" fill="none" '
                     f'stroke="{GOLD}" stroke-width="12"/>')
    return "".join(parts)


def trump_badge():
    """A gold star medallion in the free corners: it reads even when the card is fanned."""
    def star(cx, cy, r):
        pts = []
        for i in range(10):
            a = -math.pi / 2 + i * math.pi / 5
            rr = r if i % 2 == 0 else r * 0.45
            pts.append(f"{cx + rr * math.cos(a):.1f},{cy + rr * math.sin(a):.1f}")
        return " ".join(pts)
    one = (f'<circle cx="590" cy="80" r="54" fill="{GOLD}" stroke="{GOLD_DARK}" stroke-width="6"/>'
           f'<polygon points="{star(590, 82, 38)}" fill="#FFF6DC"/>')
    return one + f'<g transform="rotate(180 {W / 2} {H / 2})">{one}</g>'


PIP_ROWS = {
    2: [(1, 0), (1, 1)],
    3: [(1, 0), (1, .5), (1, 1)],
    4: [(0, 0), (2, 0), (0, 1), (2, 1)],
    5: [(0, 0), (2, 0), (1, .5), (0, 1), (2, 1)],
    6: [(0, 0), (2, 0), (0, .5), (2, .5), (0, 1), (2, 1)],
    7: [(0, 0), (2, 0), (1, .25), (0, .5), (2, .5), (0, 1), (2, 1)],
    8: [(0, 0), (2, 0), (1, .25), (0, .5), (2, .5), (1, .75), (0, 1), (2, 1)],
    9: [(0, 0), (2, 0), (0, 1 / 3), (2, 1 / 3), (1, .5), (0, 2 / 3), (2, 2 / 3), (0, 1), (2, 1)],
    10: [(0, 0), (2, 0), (1, 1 / 6), (0, 1 / 3), (2, 1 / 3), (0, 2 / 3), (2, 2 / 3), (1, 5 / 6), (0, 1), (2, 1)],
}


def number_pips(st, suit, rank):
    ink = st["ink"][suit]
    if st["big"]:
        # Large-index faces keep the count readable in a smaller field to the lower right.
        cols, top, bottom, size = (330, 445, 560), 420, 900, 88
    else:
        cols, top, bottom, size = (232, 335, 438), 165, 835, 112
    out = []
    for c, row in PIP_ROWS[rank]:
        y = top + (bottom - top) * row
        out.append(pip(suit, cols[c], y, size, ink, flip=row > 0.5))
    return "".join(out)


def ace(st, suit, trump):
    ink = st["ink"][suit]
    cx, cy = (420, 640) if st["big"] else (335, 500)
    r = 170 if st["big"] else 205
    ring = GOLD if not st["dark"] else "#F2C766"
    parts = [f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="none" stroke="{ring}" stroke-width="8"/>',
             f'<circle cx="{cx}" cy="{cy}" r="{r - 22}" fill="none" stroke="{ink}" stroke-width="3" '
             f'stroke-dasharray="6 10" opacity="0.55"/>']
    for i in range(16):
        a = i * math.pi / 8
        x, y = cx + (r + 1) * math.cos(a), cy + (r + 1) * math.sin(a)
        parts.append(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{11 if i % 2 == 0 else 6}" fill="{ring}"/>')
    for i in range(4):
        # Leaf flourishes on the diagonals.
        a = math.pi / 4 + i * math.pi / 2
        x, y = cx + (r + 40) * math.cos(a), cy + (r + 40) * math.sin(a)
        deg = math.degrees(a) + 90
        parts.append(f'<path d="M0 -30 C18 -14 18 14 0 30 C-18 14 -18 -14 0 -30 Z" fill="{ink}" opacity="0.8" '
                     f'transform="translate({x:.1f} {y:.1f}) rotate({deg:.1f})"/>')
    size = (230 if suit == "s" else 200) if st["big"] else (290 if suit == "s" else 250)
    parts.append(pip(suit, cx, cy, size, ink))
    if suit == "s":
        parts.append(f'<circle cx="{cx}" cy="{cy - size * 0.04:.0f}" r="{size * 0.1:.0f}" fill="{ring}"/>')
    return "".join(parts)


def pattern_defs(pid, kind, color):
    if kind == "stripes":
        body = f'<rect width="24" height="24" fill="none"/><rect x="0" y="0" width="8" height="24" fill="{color}"/>'
    elif kind == "dots":
        body = f'<circle cx="12" cy="12" r="5" fill="{color}"/>'
    elif kind == "chevrons":
        body = f'<path d="M0 18 L12 6 L24 18" fill="none" stroke="{color}" stroke-width="5"/>'
    else:
        body = f'<path d="M12 0 L24 12 L12 24 L0 12 Z" fill="none" stroke="{color}" stroke-width="4"/>'
    return (f'<pattern id="{pid}" width="24" height="24" patternUnits="userSpaceOnUse">{body}</pattern>')


def court_half(st, suit, rank, pid):
    """The top half of a court figure, in frame coordinates: centre (0, 0), top at y = -400."""
    p = COURT[suit]
    ink = "#17233B"
    left = suit in "hd"  # the held item changes hands by suit colour
    side = -1 if left else 1
    g = []
    # Held item behind the figure.
    ix = 128 * side
    if rank == 13:
        if suit in "sc":  # sword
            g.append(f'<rect x="{ix - 9}" y="-385" width="18" height="300" fill="#C9D2DE" stroke="{ink}" stroke-width="4"/>'
                     f'<rect x="{ix - 42}" y="-92" width="84" height="18" rx="6" fill="{GOLD}" stroke="{ink}" stroke-width="4"/>'
                     f'<rect x="{ix - 8}" y="-74" width="16" height="60" fill="{p["trim"]}" stroke="{ink}" stroke-width="4"/>')
        else:  # sceptre
            g.append(f'<rect x="{ix - 7}" y="-330" width="14" height="320" fill="{GOLD}" stroke="{ink}" stroke-width="4"/>'
                     f'<circle cx="{ix}" cy="-345" r="26" fill="{p["jewel"]}" stroke="{ink}" stroke-width="5"/>'
                     f'<circle cx="{ix}" cy="-345" r="9" fill="#FFF6DC"/>')
    elif rank == 12:  # flower
        stem = f'<path d="M{ix} -20 C{ix + 20 * side} -120 {ix - 10 * side} -200 {ix} -280" fill="none" stroke="#2E7D4F" stroke-width="9"/>'
        petals = "".join(f'<circle cx="{ix + 24 * math.cos(a):.1f}" cy="{-300 + 24 * math.sin(a):.1f}" r="19" '
                         f'fill="{p["jewel"]}" stroke="{ink}" stroke-width="4"/>' for a in [i * math.pi * 2 / 5 for i in range(5)])
        g.append(stem + petals + f'<circle cx="{ix}" cy="-300" r="13" fill="{GOLD}" stroke="{ink}" stroke-width="4"/>')
    else:  # halberd
        g.append(f'<rect x="{ix - 7}" y="-370" width="14" height="360" fill="#8A5A2B" stroke="{ink}" stroke-width="4"/>'
                 f'<path d="M{ix} -395 L{ix + 24} -350 L{ix} -335 L{ix - 24} -350 Z" fill="#C9D2DE" stroke="{ink}" stroke-width="4"/>'
                 f'<path d="M{ix} -330 C{ix - 60 * side} -330 {ix - 60 * side} -270 {ix} -270 Z" fill="#C9D2DE" stroke="{ink}" stroke-width="4"/>')
    # Robe with the suit's pattern.
    robe = "M-175 0 L-150 -150 C-140 -185 -95 -200 -48 -205 L48 -205 C95 -200 140 -185 150 -150 L175 0 Z"
    g.append(f'<path d="{robe}" fill="{p["robe"]}" stroke="{ink}" stroke-width="6"/>')
    g.append(f'<path d="{robe}" fill="url(#{pid})" opacity="0.55"/>')
    # Front panel and trim.
    g.append(f'<path d="M-60 0 L-44 -200 L44 -200 L60 0 Z" fill="{p["trim"]}" stroke="{ink}" stroke-width="5"/>')
    g.append(f'<path d="M-30 0 L-22 -190 L22 -190 L30 0 Z" fill="{p["pat"]}" opacity="0.9"/>')
    # Collar by rank.
    if rank == 13:  # ermine
        g.append(f'<path d="M-120 -170 C-80 -140 80 -140 120 -170 C100 -215 -100 -215 -120 -170 Z" fill="#FFFDF5" stroke="{ink}" stroke-width="5"/>')
        g.extend(f'<rect x="{x - 4}" y="-184" width="8" height="14" fill="{ink}"/>' for x in (-80, -40, 0, 40, 80))
    elif rank == 12:  # scalloped ruff
        g.append("".join(f'<circle cx="{x}" cy="-200" r="22" fill="#FFFDF5" stroke="{ink}" stroke-width="4"/>'
                         for x in (-88, -44, 0, 44, 88)))
    else:  # plain band
        g.append(f'<rect x="-96" y="-214" width="192" height="30" rx="12" fill="{p["pat"]}" stroke="{ink}" stroke-width="5"/>')
    # Neck and head.
    g.append(f'<rect x="-20" y="-236" width="40" height="34" fill="{SKIN}" stroke="{ink}" stroke-width="4"/>')
    hair = HAIR[suit]
    if rank == 12:  # long hair behind the face
        g.append(f'<path d="M-70 -225 C-86 -300 -60 -345 0 -348 C60 -345 86 -300 70 -225 Z" fill="{hair}" stroke="{ink}" stroke-width="4"/>')
    g.append(f'<ellipse cx="0" cy="-285" rx="54" ry="62" fill="{SKIN}" stroke="{ink}" stroke-width="5"/>')
    g.append(f'<circle cx="-20" cy="-292" r="6" fill="{ink}"/><circle cx="20" cy="-292" r="6" fill="{ink}"/>'
             f'<path d="M0 -285 L-6 -265 L4 -265" fill="none" stroke="{ink}" stroke-width="4"/>')
    if rank == 13:  # beard
        g.append(f'<path d="M-52 -280 C-50 -215 -20 -205 0 -200 C20 -205 50 -215 52 -280 C40 -255 -40 -255 -52 -280 Z" '
                 f'fill="{hair}" stroke="{ink}" stroke-width="4"/>'
                 f'<path d="M-14 -252 C-6 -246 6 -246 14 -252" fill="none" stroke="{SKIN}" stroke-width="5"/>')
    elif rank == 12:
        g.append(f'<path d="M-14 -250 C-6 -243 6 -243 14 -250" fill="none" stroke="#B3202F" stroke-width="6"/>')
    else:  # moustache
        g.append(f'<path d="M-26 -254 C-14 -264 -4 -258 0 -254 C4 -258 14 -264 26 -254" fill="none" stroke="{hair}" stroke-width="8"/>')
    # Headgear by rank, jewelled in the suit's colour.
    if rank == 13:
        g.append(f'<path d="M-58 -330 L-64 -395 L-34 -360 L-16 -405 L0 -362 L16 -405 L34 -360 L64 -395 L58 -330 Z" '
                 f'fill="{GOLD}" stroke="{ink}" stroke-width="5"/>'
                 f'<rect x="-60" y="-342" width="120" height="18" fill="{GOLD_DARK}" stroke="{ink}" stroke-width="4"/>'
                 f'<circle cx="0" cy="-333" r="8" fill="{p["jewel"]}"/>')
    elif rank == 12:
        g.append(f'<path d="M-50 -335 C-40 -372 -20 -372 -14 -348 C-8 -390 8 -390 14 -348 C20 -372 40 -372 50 -335 Z" '
                 f'fill="{GOLD}" stroke="{ink}" stroke-width="5"/>'
                 f'<circle cx="0" cy="-378" r="10" fill="#FFFDF5" stroke="{ink}" stroke-width="3"/>'
                 f'<circle cx="0" cy="-346" r="7" fill="{p["jewel"]}"/>')
    else:
        g.append(f'<path d="M-64 -318 C-70 -372 60 -392 70 -330 C40 -340 -30 -338 -64 -318 Z" fill="{p["trim"]}" stroke="{ink}" stroke-width="5"/>'
                 f'<path d="M{30 * side} -350 C{70 * side} -395 {110 * side} -390 {130 * side} -372 C{100 * side} -372 {70 * side} -362 {40 * side} -340 Z" '
                 f'fill="{p["jewel"]}" stroke="{ink}" stroke-width="4"/>')
    # The suit on the chest.
    g.append(f'<circle cx="0" cy="-100" r="34" fill="#FFFDF5" stroke="{ink}" stroke-width="4"/>')
    g.append(pip(suit, 0, -100, 44, "#CC1F30" if suit in "hd" else "#1B1F2A"))
    return "".join(g)


def court(st, suit, rank, uid):
    if st["big"]:
        x0, y0, w, h = 245, 330, 380, 620
    else:
        x0, y0, w, h = 140, 100, 390, 800
    cx, cy = x0 + w / 2, y0 + h / 2
    scale = min(w / 390, h / 800) * 0.95
    pid = f"pat{uid}"
    p = COURT[suit]
    frame_fill = st["frame"]
    half = court_half(st, suit, rank, pid)
    line = st["ink"][suit]
    return (f'<defs>{pattern_defs(pid, p["pattern"], p["pat"])}'
            f'<clipPath id="clip{uid}"><rect x="{x0}" y="{y0}" width="{w}" height="{h}" rx="18"/></clipPath></defs>'
            f'<rect x="{x0}" y="{y0}" width="{w}" height="{h}" rx="18" fill="{frame_fill}" stroke="{line}" stroke-width="6"/>'
            f'<g clip-path="url(#clip{uid})"><g transform="translate({cx} {cy}) scale({scale:.4f})">'
            f'<g>{half}</g><g transform="rotate(180)">{half}</g>'
            f'<path d="M-195 0 L195 0" stroke="{line}" stroke-width="5"/></g></g>')


def face_svg(style, suit, rank, trump, scale):
    st = STYLES[style]
    uid = f"{suit}{rank}"
    body = [card_outline(st, trump)]
    if rank == 1:
        body.append(ace(st, suit, trump))
    elif rank >= 11:
        body.append(court(st, suit, rank, uid))
    else:
        body.append(number_pips(st, suit, rank))
    corner = index(st, suit, rank, trump)
    body.append(corner)
    if not st["big"]:  # the large index leaves the lower corner to the pips
        body.append(f'<g transform="rotate(180 {W / 2} {H / 2})">{corner}</g>')
    if trump:
        body.append(trump_badge())
    return svg(W, H, scale, "".join(body))


def svg(w, h, scale, body, extra=""):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {w} {h}" data-scale="{scale:g}"{extra}>'
            f'{body}</svg>\n')


BACKS = [
    # id, ground, ink, pattern
    ("back01", "#1F4E9A", "#F2B63D", "lattice"),
    ("back02", "#A92435", "#FBF6EA", "lattice"),
    ("back03", "#14604A", "#F2B63D", "chevron"),
    ("back04", "#17233B", "#2F7DE1", "dots"),
    ("back05", "#6B2E7D", "#F5C8F0", "waves"),
    ("back06", "#D9483B", "#FFE4C2", "stars"),
    ("back07", "#2A2F3A", "#F2B63D", "scales"),
    ("back08", "#0F7C8C", "#DDF7F5", "checks"),
    ("back09", "#7A4A1E", "#F4D7A1", "herringbone"),
    ("back10", "#2F7DE1", "#FFFFFF", "rosette"),
    ("back11", "#234B2C", "#B6E39A", "diagonal"),
    ("back12", "#0E1424", "#5D6B8C", "lattice"),  # the dark-mode back
]


def back_pattern(kind, ink):
    if kind == "lattice":
        return 60, f'<path d="M30 0 L60 30 L30 60 L0 30 Z" fill="none" stroke="{ink}" stroke-width="4"/><circle cx="30" cy="30" r="5" fill="{ink}"/>'
    if kind == "chevron":
        return 50, f'<path d="M0 35 L25 10 L50 35" fill="none" stroke="{ink}" stroke-width="7"/>'
    if kind == "dots":
        return 40, f'<circle cx="10" cy="10" r="7" fill="{ink}"/><circle cx="30" cy="30" r="7" fill="{ink}"/>'
    if kind == "waves":
        return 60, f'<path d="M0 30 C15 10 45 50 60 30" fill="none" stroke="{ink}" stroke-width="6"/>'
    if kind == "stars":
        pts = " ".join(f"{30 + (16 if i % 2 == 0 else 7) * math.cos(-math.pi / 2 + i * math.pi / 5):.1f},"
                       f"{30 + (16 if i % 2 == 0 else 7) * math.sin(-math.pi / 2 + i * math.pi / 5):.1f}" for i in range(10))
        return 60, f'<polygon points="{pts}" fill="{ink}"/>'
    if kind == "scales":
        return 50, f'<path d="M0 25 A25 25 0 0 1 50 25 M-25 50 A25 25 0 0 1 25 50 M25 50 A25 25 0 0 1 75 50" fill="none" stroke="{ink}" stroke-width="4"/>'
    if kind == "checks":
        return 60, f'<rect width="30" height="30" fill="{ink}" opacity="0.45"/><rect x="30" y="30" width="30" height="30" fill="{ink}" opacity="0.45"/>'
    if kind == "herringbone":
        return 40, f'<path d="M0 0 L20 20 L40 0 M0 20 L20 40 L40 20" fill="none" stroke="{ink}" stroke-width="5"/>'
    if kind == "rosette":
        return 80, (f'<circle cx="40" cy="40" r="30" fill="none" stroke="{ink}" stroke-width="4"/>'
                    f'<circle cx="0" cy="0" r="30" fill="none" stroke="{ink}" stroke-width="4"/>'
                    f'<circle cx="80" cy="80" r="30" fill="none" stroke="{ink}" stroke-width="4"/>'
                    f'<circle cx="80" cy="0" r="30" fill="none" stroke="{ink}" stroke-width="4"/>'
                    f'<circle cx="0" cy="80" r="30" fill="none" stroke="{ink}" stroke-width="4"/>')
    return 40, f'<path d="M-10 10 L10 -10 M0 40 L40 0 M30 50 L50 30" stroke="{ink}" stroke-width="8"/>'


def back_svg(name, ground, ink, kind, scale):
    size, cell = back_pattern(kind, ink)
    emblem = (f'<circle cx="{W / 2}" cy="{H / 2}" r="120" fill="{ground}" stroke="{ink}" stroke-width="10"/>'
              f'<circle cx="{W / 2}" cy="{H / 2}" r="96" fill="none" stroke="{ink}" stroke-width="4"/>')
    # A four-suit rosette in the medallion: the game's crest.
    for i, s in enumerate("sdch"):
        a = -math.pi / 2 + i * math.pi / 2
        emblem += pip(s, W / 2 + 46 * math.cos(a), H / 2 + 46 * math.sin(a), 58, ink)
    body = (f'<defs><pattern id="p" width="{size}" height="{size}" patternUnits="userSpaceOnUse">{cell}</pattern></defs>'
            f'<rect x="0" y="0" width="{W}" height="{H}" rx="44" fill="#D9CFB8"/>'
            f'<rect x="5" y="5" width="{W - 10}" height="{H - 10}" rx="40" fill="{PAPER}"/>'
            f'<rect x="34" y="34" width="{W - 68}" height="{H - 68}" rx="26" fill="{ground}"/>'
            f'<rect x="34" y="34" width="{W - 68}" height="{H - 68}" rx="26" fill="url(#p)" opacity="0.8"/>'
            f'<rect x="54" y="54" width="{W - 108}" height="{H - 108}" rx="16" fill="none" stroke="{ink}" stroke-width="6"/>'
            + emblem)
    return svg(W, H, scale, body)


def shadow_svg(scale):
    """A soft frame around the card: the middle is left out, so the card never draws over a shadow."""
    body = ('<defs><filter id="b" x="-20%" y="-20%" width="140%" height="140%"><feGaussianBlur stdDeviation="22"/></filter></defs>'
            f'<rect x="40" y="40" width="{W}" height="{H}" rx="50" fill="#000000" opacity="0.42" filter="url(#b)"/>')
    return svg(W + 80, H + 80, scale, body)


def spot_svg(scale, ink="#FFFFFF"):
    body = (f'<rect x="12" y="12" width="{W - 24}" height="{H - 24}" rx="40" fill="{ink}" fill-opacity="0.08" '
            f'stroke="{ink}" stroke-opacity="0.45" stroke-width="10" stroke-dasharray="40 24"/>'
            + pip("s", W / 2, H / 2, 160, ink, extra='fill-opacity="0.18" '))
    return svg(W, H, scale, body)


BACKGROUNDS = [
    # id, centre, rim, motif
    ("felt_green", "#1B7458", "#0A3A2D", "weave"),
    ("felt_blue", "#23558F", "#0D2344", "weave"),
    ("felt_red", "#8E2A33", "#3E0E15", "weave"),
    ("felt_teal", "#167A7A", "#073737", "diamonds"),
    ("felt_plum", "#5E3470", "#26122F", "diamonds"),
    ("wood_oak", "#9A6A3A", "#4A2C14", "grain"),
    ("wood_walnut", "#5B3A24", "#24140A", "grain"),
    ("slate", "#3F4A5C", "#171C26", "diamonds"),
    ("sunset", "#D9774A", "#5E1F2D", "weave"),
    ("night", "#1E2A44", "#070B14", "stars"),  # the dark-mode background
]


def background_svg(centre, rim, motif, w, h, scale):
    if motif == "weave":
        cell = ('<path d="M0 0 L8 8 M8 0 L0 8" stroke="#FFFFFF" stroke-opacity="0.05" stroke-width="2"/>', 8)
    elif motif == "diamonds":
        cell = ('<path d="M48 0 L96 48 L48 96 L0 48 Z" fill="none" stroke="#FFFFFF" stroke-opacity="0.06" stroke-width="3"/>', 96)
    elif motif == "grain":
        cell = ('<path d="M0 20 C60 10 120 30 200 18 M0 60 C50 70 140 50 200 64" fill="none" stroke="#000000" '
                'stroke-opacity="0.12" stroke-width="5"/>', 200)
    else:
        cell = ('<circle cx="30" cy="40" r="2.5" fill="#FFFFFF" fill-opacity="0.35"/>'
                '<circle cx="150" cy="120" r="1.8" fill="#FFFFFF" fill-opacity="0.3"/>'
                '<circle cx="100" cy="20" r="1.2" fill="#FFFFFF" fill-opacity="0.4"/>', 180)
    body = (f'<defs><radialGradient id="g" cx="50%" cy="45%" r="75%"><stop offset="0" stop-color="{centre}"/>'
            f'<stop offset="1" stop-color="{rim}"/></radialGradient>'
            f'<pattern id="m" width="{cell[1]}" height="{cell[1]}" patternUnits="userSpaceOnUse">{cell[0]}</pattern></defs>'
            f'<rect width="{w}" height="{h}" fill="url(#g)"/><rect width="{w}" height="{h}" fill="url(#m)"/>')
    return svg(w, h, scale, body)


def suit_sprites(colors, outline=None):
    """The four suit glyphs of one rich-text sprite sheet, one 128-unit picture each, by sprite name."""
    out = {}
    for s, name in zip(SUITS, ("Spades", "Diamonds", "Clubs", "Hearts")):
        extra = f'stroke="{outline}" stroke-width="8" ' if outline else ""
        out[name] = svg(128, 128, 1, pip(s, 64, 64, 112, colors[s], extra=extra))
    return out


def icon_sprites():
    crown = ('<path d="M14 92 L8 30 L38 60 L64 18 L90 60 L120 30 L114 92 Z" fill="{c}" stroke="#17233B" stroke-width="6"/>'
             '<rect x="14" y="92" width="100" height="18" rx="4" fill="{c}" stroke="#17233B" stroke-width="6"/>')
    shield = ('<path d="M64 10 L114 26 C114 70 96 100 64 118 C32 100 14 70 14 26 Z" fill="{c}" stroke="#17233B" stroke-width="6"/>'
              '<path d="M64 30 L96 40 C96 68 84 88 64 100 Z" fill="#FFFFFF" fill-opacity="0.3"/>')
    items = [("ico-crown", crown, GOLD), ("ico-shield", shield, GOLD), ("ico-crown-Blue", crown, "#2F7DE1"),
             ("ico-crown-Red", crown, "#D9483B"), ("ico-shield-Blue", shield, "#2F7DE1"),
             ("ico-shield-Red", shield, "#D9483B")]
    return {name: svg(128, 128, 1, shape.replace("{c}", colour)) for name, shape, colour in items}


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=os.path.join(ROOT, "content", "art", "cards"))
    ap.add_argument("--data", default=os.path.join(ROOT, "content", "data", "cards"))
    args = ap.parse_args()
    write_catalogue(args.data)
    out = args.out
    for res in RES:
        if os.path.isdir(os.path.join(out, res)):
            shutil.rmtree(os.path.join(out, res))
    for res, scale in RES.items():
        for style in STYLES:
            for s in SUITS:
                for r in range(1, 14):
                    # Only the ranks dealt in the game can be trump.
                    for trump in (False, True) if r == 1 or r >= 9 else (False,):
                        name = f"{s}{r}{'_T' if trump else ''}.svg"
                        write(os.path.join(out, res, "faces", style, name), face_svg(style, s, r, trump, scale))
        for name, ground, ink, kind in BACKS:
            write(os.path.join(out, res, "backs", name + ".svg"), back_svg(name, ground, ink, kind, scale))
        write(os.path.join(out, res, "shadows", "shadow.svg"), shadow_svg(scale))
        write(os.path.join(out, res, "spots", "spot.svg"), spot_svg(scale))
    if os.path.isdir(os.path.join(out, "backgrounds")):
        shutil.rmtree(os.path.join(out, "backgrounds"))
    for name, centre, rim, motif in BACKGROUNDS:
        # One square picture serves both orientations through its crop rectangle.
        write(os.path.join(out, "backgrounds", name + ".svg"), background_svg(centre, rim, motif, 1600, 1600, 1))
        write(os.path.join(out, "backgrounds", name + "_thumb.svg"), background_svg(centre, rim, motif, 256, 256, 1))
    # Rich-text sprite sheets: a folder each, one picture per sprite name.
    sprites = os.path.join(out, "sprites")
    if os.path.isdir(sprites):
        shutil.rmtree(sprites)
    black = {"s": "#050606", "c": "#050606", "d": "#FF0016", "h": "#FF0016"}
    sheets = {"Default": suit_sprites(black),
              "FontSuits2Color": suit_sprites({s: "#FFFFFF" for s in SUITS}, outline="#17233B"),
              "FontSuitsGold": suit_sprites({s: GOLD for s in SUITS}, outline=GOLD_DARK),
              "TMP-Corvane_Icons": icon_sprites()}
    for sheet, items in sheets.items():
        for name, text in items.items():
            write(os.path.join(sprites, sheet, name + ".svg"), text)


FACE_IDS = [("classic", 9, "Classic", False), ("fourcolor", 10, "Four colours", True),
            ("bigindex", 11, "Large index", False), ("night", 12, "Night", False)]
BACKGROUND_NAMES = {"felt_green": "Green felt", "felt_blue": "Blue felt", "felt_red": "Red felt", "felt_teal": "Teal felt",
                    "felt_plum": "Plum felt", "wood_oak": "Oak", "wood_walnut": "Walnut", "slate": "Slate",
                    "sunset": "Sunset", "night": "Night"}



def catalogue():
    """The table's catalogue: every face, back, background, spot and shadow with its id."""
    res_items = "".join(f'\n        <item layoutSubFolder="{res}"/>' for res in RES)
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<!-- Written by tools/art/cards.py with the card art; ids are stored in saves, so keep them. -->',
             '<CorvaneCustomizationOptions onlineAvatarDefinitions="data/social/avatars/OnlineAvatarDefinitions">',
             '  <cardFaces>']
    for i, (style, uid, title, four) in enumerate(FACE_IDS):
        lines.append(f'    <KivoCardFaceDefinition _uniqueId="{uid}" name="{title}" _displayOrder="{i}" '
                     f'_isDefault="{str(uid == 9).lower()}" assetBundleName="faces/{style}" resourceName="{{0}}{{1}}" '
                     f'cardList="data/cards/AllCards" previewCards="data/cards/PreviewCards" '
                     f'is4ColorCardFace="{str(four).lower()}">')
        lines.append(f'      <definitions>{res_items}\n      </definitions>')
        lines.append('    </KivoCardFaceDefinition>')
    lines += ['  </cardFaces>', '  <cardBacks>']
    for i, (name, _, _, _) in enumerate(BACKS):
        lines.append(f'    <KivoCardBackDefinition _uniqueId="{i}" name="Back {i + 1}" _displayOrder="{i}" '
                     f'_isDefault="{str(i == 0).lower()}" assetBundleName="backs" resourceName="{name}">')
        lines.append(f'      <definitions>{res_items}\n      </definitions>')
        lines.append('    </KivoCardBackDefinition>')
    lines += ['  </cardBacks>', '  <backgrounds>']
    for i, (name, _, _, _) in enumerate(BACKGROUNDS):
        lines.append(f'    <KivoBackgroundDefinition _uniqueId="{i}" name="{BACKGROUND_NAMES[name]}" _displayOrder="{i}" '
                     f'_isDefault="{str(i == 0).lower()}" assetBundleName="backgrounds" resourceName="{name}" '
                     f'miniAsset="{name}_thumb" scaleMode="Crop" verticalJustification="Center"/>')
    lines += ['  </backgrounds>', '  <cardspotBackgrounds>',
              '    <KivoCardStackBackgroundDefinition _uniqueId="0" name="Outline" _isDefault="true" '
              'assetBundleName="spots" backgroundAssetNames="spot">', '      <definitions>']
    for res in RES:
        size = {"1x": "67,100", "2x": "102,152", "3x": "188,280"}[res]
        lines.append(f'        <item layoutSubFolder="{res}" resourceDimensions="{size}"/>')
    lines += ['      </definitions>', '    </KivoCardStackBackgroundDefinition>', '  </cardspotBackgrounds>',
              '  <cardShadows>',
              '    <KivoCardShadowDefinition _uniqueId="0" name="Soft" _isDefault="true" assetBundleName="shadows" '
              'resourceName="shadow">', '      <definitions>']
    for res in RES:
        lines.append(f'        <item layoutSubFolder="{res}" posOffset="0.025,-0.03,0" '
                     f'emptyMiddlePercent="0.1,0.1,0.8,0.8"/>')
    lines += ['      </definitions>', '    </KivoCardShadowDefinition>', '  </cardShadows>',
              '  <darkModeDefinition darkModeAvailable="true" darkModeCardFaceID="12" darkModeCardBackID="11" '
              'darkModeBackgroundID="9"/>'] + emote_lines() + avatars.avatar_definitions() + [
                  '</CorvaneCustomizationOptions>']
    return "\n".join(lines) + "\n"


# The emotes of the menu: id, name; the 11xx row is premium, and two of them burst into confetti.
EMOTES = [(1000, "Grin"), (1001, "Teary"), (1002, "Sobbing"), (1003, "Raised eyebrow"), (1004, "Relieved"),
          (1005, "Weary"), (1006, "Dizzy"), (1007, "Worried"), (1008, "Flushed"), (1009, "Smirk"),
          (1010, "Big smile"), (1012, "Clap"), (1013, "Wave"), (1014, "Thinking"), (1015, "Surprised"),
          (1016, "Fuming"), (1017, "Peace"), (1018, "Hooray"), (1019, "Sleepy"), (1020, "Skull"),
          (1021, "Beaming"), (1022, "Party"), (1023, "Neutral"), (1100, "Party popper"), (1101, "Cool"),
          (1102, "Star-struck"), (1103, "Thumbs up"), (1104, "Confetti"), (1105, "Mind blown"),
          (1106, "Eye roll"), (1107, "Thumbs down")]
CELEBRATING_EMOTES = {1100, 1104}


def emote_lines():
    lines = ['  <emotes>']
    for i, (uid, title) in enumerate(EMOTES):
        lines.append(f'    <TavoEmoteDefinition _uniqueId="{uid}" name="{title}" _displayOrder="{i}" _isDefault="true" '
                     f'_isPremiumOption="{str(uid >= 1100).lower()}" '
                     f'usesCelebrationEffect="{str(uid in CELEBRATING_EMOTES).lower()}" assetBundleName="emotes_classic" '
                     f'modernEmoteAssetBundleName="emotes_modern" resourceName="img_emote_{uid}"/>')
    lines.append('  </emotes>')
    return lines


def name_list(names, comment):
    items = "".join(f"\n    <item>{n}</item>" for n in names)
    return (f'<?xml version="1.0" encoding="UTF-8"?>\n<!-- {comment} -->\n<KivoCardAssetNameList>\n'
            f'  <cardAssetNames>{items}\n  </cardAssetNames>\n</KivoCardAssetNameList>\n')


def write_catalogue(data):
    write(os.path.join(data, "CardCatalogue.xml"), catalogue())
    write(os.path.join(data, "AllCards.xml"),
          name_list([f"{s}{r}" for s in SUITS for r in range(1, 14)], "Every card of a face design."))
    write(os.path.join(data, "PreviewCards.xml"),
          name_list(["s1", "h13", "d12", "c11", "h10"], "The cards a face design shows in its picker."))


if __name__ == "__main__":
    main()
