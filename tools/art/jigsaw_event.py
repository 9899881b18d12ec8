#!/usr/bin/env python3
"""Writes the jigsaw event's pictures: six square puzzle pictures with their thumbnails and the hub
background (AssetBundles/Android/jigsaw_event/), and the board's parts (art/events/jigsaw/): the
5 x 5 piece outline atlas, the thumbnails' four progress masks, the icon mask, the puzzle box, the
pointing hand, a piece for the message box and the board's frame.

    jigsaw_event.py [--content DIR]      (default: content)

The atlas holds one piece per cell, its body the middle two thirds of the cell, so that a piece
drawn over 1.5 board cells meets its neighbours exactly. Cell 3 x row + column (row top, middle,
bottom; column left, middle, right) has tabs on its inner sides, the same plus 9 blanks; a tab and a
blank share one profile, so neighbours that alternate on a checkerboard fit."""
import argparse
import math
import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BUNDLE = "jigsaw_event"
INK = "#17233B"
PAPER = "#FBF6EA"
GOLD = "#F2B63D"
FELT = "#14604A"

# A tab along a side from (0, 0) to (1, 0), outwards being +y; symmetric about the middle.
TAB = [((0.35, 0.0),), ((0.40, 0.0), (0.42, 0.03), (0.39, 0.07)), ((0.35, 0.13), (0.37, 0.22), (0.5, 0.22)),
       ((0.63, 0.22), (0.65, 0.13), (0.61, 0.07)), ((0.58, 0.03), (0.60, 0.0), (0.65, 0.0)), ((1.0, 0.0),)]


def svg(width, height, body, view=None):
    view = view or f"0 0 {width} {height}"
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" viewBox="{view}">'
            f'{body}</svg>\n')


def side(start, direction, outward, kind, length):
    """Path commands of one side: flat (0), tab (+1) or blank (-1)."""
    def at(u, v):
        return (start[0] + direction[0] * u * length + outward[0] * v * length * kind,
                start[1] + direction[1] * u * length + outward[1] * v * length * kind)
    if kind == 0:
        x, y = at(1, 0)
        return f"L{x:.2f} {y:.2f}"
    out = []
    for segment in TAB:
        points = [at(*p) for p in segment]
        if len(points) == 1:
            out.append("L%.2f %.2f" % points[0])
        else:
            out.append("C" + " ".join("%.2f %.2f" % p for p in points))
    return " ".join(out)


def piece_path(x0, y0, size, top, right, bottom, left):
    """A piece whose body is the square (x0, y0, size) with the given sides, drawn clockwise."""
    x1, y1 = x0 + size, y0 + size
    return (f"M{x0:.2f} {y0:.2f} " + side((x0, y0), (1, 0), (0, -1), top, size) + " " +
            side((x1, y0), (0, 1), (1, 0), right, size) + " " + side((x1, y1), (-1, 0), (0, 1), bottom, size) + " " +
            side((x0, y1), (0, -1), (-1, 0), left, size) + " Z")


def shape_sides(shape):
    """(top, right, bottom, left) of an outline cell."""
    if shape >= 18:
        return 0, 0, 0, 0
    place, inner = shape % 9, (1 if shape < 9 else -1)
    row, col = place // 3, place % 3
    return (0 if row == 0 else inner, 0 if col == 2 else inner, 0 if row == 2 else inner, 0 if col == 0 else inner)


def atlas():
    cell = 256
    body = []
    for shape in range(25):
        cx, cy = (shape % 5) * cell, (shape // 5) * cell
        path = piece_path(cx + cell / 6, cy + cell / 6, cell * 2 / 3, *shape_sides(shape))
        # White inside; a soft grey rim reads as the piece's edge on the board.
        body.append(f'<path d="{path}" fill="#FFFFFF" stroke="#9A9A9A" stroke-width="5" stroke-linejoin="round"/>')
        body.append(f'<path d="{path}" fill="none" stroke="#FFFFFF" stroke-opacity="0.55" stroke-width="2" '
                    f'transform="translate(-1.5 -1.5)"/>')
    return svg(cell * 5, cell * 5, "".join(body))


# ---------------------------------------------------------------- the puzzle pictures


def sky(top, bottom, gid="sky"):
    return (f'<defs><linearGradient id="{gid}" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{top}"/>'
            f'<stop offset="1" stop-color="{bottom}"/></linearGradient></defs>'
            f'<rect width="1024" height="1024" fill="url(#{gid})"/>')


def hills(color, y, amplitude, waves, phase=0.0):
    points = [f"M0 {y}"]
    for k in range(0, 33):
        x = k * 32
        points.append(f"L{x} {y - amplitude * math.sin(phase + x / 1024 * math.pi * waves):.1f}")
    points.append("L1024 1024 L0 1024 Z")
    return f'<path d="{" ".join(points)}" fill="{color}"/>'


def lighthouse():
    return (sky("#F7B267", "#F4845F") + '<circle cx="760" cy="360" r="120" fill="#FCE38A"/>' +
            hills("#2F7DE1", 700, 12, 9) + hills("#245FA8", 780, 10, 7, 1.0) +
            '<path d="M120 760 L360 640 L520 700 L520 1024 L60 1024 Z" fill="#6B4F3A"/>'
            '<path d="M300 660 L340 300 H420 L460 660 Z" fill="#FBF6EA"/>'
            '<path d="M313 540 H447 L440 600 H320 Z M330 400 H430 L425 450 H335 Z" fill="#D9483B"/>'
            '<rect x="330" y="250" width="100" height="60" rx="8" fill="#17233B"/>'
            '<path d="M320 250 L380 200 L440 250 Z" fill="#D9483B"/>'
            '<path d="M430 270 L1000 170 L1000 330 Z" fill="#FCE38A" opacity="0.45"/>'
            '<path d="M180 880 Q300 860 420 900" stroke="#FBF6EA" stroke-width="10" fill="none" opacity="0.6"/>')


def balloons():
    body = sky("#9AD1F5", "#E8F6FF") + hills("#7BC47F", 760, 40, 3) + hills("#2FA866", 860, 30, 4, 2.0)
    for x, y, r, c in [(300, 330, 150, "#D9483B"), (680, 250, 110, GOLD), (820, 520, 80, "#2F7DE1")]:
        body += (f'<ellipse cx="{x}" cy="{y}" rx="{r}" ry="{r * 1.15:.0f}" fill="{c}"/>'
                 f'<path d="M{x - r * 0.45:.0f} {y} Q{x} {y - r * 1.5:.0f} {x + r * 0.45:.0f} {y}" fill="none" '
                 f'stroke="#FBF6EA" stroke-width="{r / 12:.1f}" opacity="0.7"/>'
                 f'<path d="M{x - r * 0.3:.0f} {y + r * 1.1:.0f} L{x - r * 0.2:.0f} {y + r * 1.5:.0f} M{x + r * 0.3:.0f} '
                 f'{y + r * 1.1:.0f} L{x + r * 0.2:.0f} {y + r * 1.5:.0f}" stroke="{INK}" stroke-width="4"/>'
                 f'<rect x="{x - r * 0.22:.0f}" y="{y + r * 1.5:.0f}" width="{r * 0.44:.0f}" height="{r * 0.3:.0f}" '
                 f'rx="6" fill="#8A5A3B"/>')
    body += ('<circle cx="140" cy="150" r="50" fill="#FFFFFF" opacity="0.8"/>'
             '<circle cx="190" cy="160" r="60" fill="#FFFFFF" opacity="0.8"/>'
             '<circle cx="880" cy="120" r="45" fill="#FFFFFF" opacity="0.8"/>')
    return body


def sailboat():
    body = sky("#FDE2E4", "#BEE1E6") + '<circle cx="250" cy="300" r="90" fill="#FFF1C1"/>'
    body += hills("#3A86B4", 640, 8, 14) + hills("#2E6F99", 720, 10, 11, 0.7) + hills("#255B80", 840, 12, 8, 1.4)
    body += ('<path d="M420 700 H820 L760 790 H480 Z" fill="#8A5A3B"/>'
             '<path d="M600 700 V230" stroke="#17233B" stroke-width="12"/>'
             '<path d="M610 250 L820 660 H610 Z" fill="#FBF6EA"/><path d="M590 300 L440 660 H590 Z" fill="#F2B63D"/>'
             '<path d="M600 230 L680 255 L600 280 Z" fill="#D9483B"/>')
    return body


def fox():
    body = sky("#F6D5A8", "#F3B27A") + hills("#C8553D", 720, 30, 2) + hills("#8C3B2A", 820, 24, 3, 1.2)
    for x, h in [(110, 420), (240, 520), (830, 470), (940, 380)]:
        body += (f'<rect x="{x - 14}" y="{760 - h * 0.3:.0f}" width="28" height="{h * 0.3 + 40:.0f}" fill="#5B3A29"/>'
                 f'<circle cx="{x}" cy="{760 - h * 0.45:.0f}" r="{h * 0.28:.0f}" fill="#E07A3F"/>')
    body += ('<path d="M380 820 Q420 620 520 600 Q620 620 660 820 Z" fill="#E8702A"/>'
             '<path d="M440 640 L420 520 L500 600 Z M600 640 L620 520 L540 600 Z" fill="#E8702A"/>'
             '<path d="M470 700 Q520 760 570 700 Q560 780 520 800 Q480 780 470 700 Z" fill="#FBF6EA"/>'
             '<circle cx="490" cy="680" r="12" fill="#17233B"/><circle cx="550" cy="680" r="12" fill="#17233B"/>'
             '<circle cx="520" cy="735" r="10" fill="#17233B"/>'
             '<path d="M650 800 Q820 760 800 620 Q760 720 640 760 Z" fill="#E8702A"/>'
             '<path d="M800 620 Q810 660 790 690 Q770 660 800 620 Z" fill="#FBF6EA"/>')
    return body


def mountains():
    body = sky("#A8DADC", "#F1FAEE")
    body += ('<path d="M0 640 L260 300 L400 470 L560 220 L800 560 L900 430 L1024 560 V1024 H0 Z" fill="#457B9D"/>'
             '<path d="M260 300 L320 380 L290 400 L240 360 Z M560 220 L630 320 L590 340 L520 290 Z" fill="#FBF6EA"/>')
    body += hills("#2FA866", 700, 20, 3) + '<rect y="780" width="1024" height="244" fill="#2F7DE1"/>'
    body += ('<path d="M0 780 L260 880 L400 830 L560 920 L800 850 L900 880 L1024 840 V780 Z" fill="#457B9D" '
             'opacity="0.35"/>')
    for x in (80, 160, 860, 950):
        body += f'<path d="M{x} 790 L{x + 40} 660 L{x + 80} 790 Z" fill="#14604A"/>'
    return body


def teatime():
    body = ('<rect width="1024" height="1024" fill="#14604A"/>'
            '<circle cx="512" cy="512" r="520" fill="#1B7A5E" opacity="0.6"/>')
    for i, (x, y, a, c) in enumerate([(250, 330, -18, "#D9483B"), (420, 280, -5, INK), (600, 300, 9, "#D9483B"),
                                      (760, 360, 22, INK)]):
        body += (f'<g transform="rotate({a} {x} {y + 160})"><rect x="{x - 90}" y="{y}" width="180" height="260" rx="20" '
                 f'fill="#FBF6EA" stroke="#D6CFBF" stroke-width="4"/>'
                 f'<circle cx="{x}" cy="{y + 130}" r="36" fill="{c}"/></g>')
    body += ('<ellipse cx="512" cy="840" rx="260" ry="60" fill="#0A3A2D" opacity="0.5"/>'
             '<path d="M360 640 H660 Q650 820 510 830 Q370 820 360 640 Z" fill="#F2B63D"/>'
             '<path d="M660 680 Q760 690 740 750 Q720 790 650 780" fill="none" stroke="#F2B63D" stroke-width="24"/>'
             '<ellipse cx="510" cy="640" rx="150" ry="24" fill="#8A5A3B"/>'
             '<path d="M450 600 Q470 560 450 520 M520 600 Q540 550 520 500 M590 600 Q610 560 590 520" '
             'stroke="#FBF6EA" stroke-width="8" fill="none" opacity="0.6"/>')
    return body


PICTURES = [lighthouse, balloons, sailboat, fox, mountains, teatime]


def hub_background():
    body = sky("#3C6E91", "#244A66", "hub")
    for k in range(6):
        x, y = 80 + k * 170, 120 + (k % 2) * 90
        body += (f'<path d="{piece_path(x, y, 90, 1, -1, 1, -1)}" fill="#FBF6EA" opacity="0.08" '
                 f'transform="rotate({k * 17 - 40} {x + 45} {y + 45})"/>')
    return body


def thumbnail_mask(step):
    """Reveal step 1..4: a 4 x 4 mosaic, a quarter more of it white each step."""
    order = [5, 10, 0, 15, 6, 9, 3, 12, 1, 14, 4, 11, 2, 13, 7, 8]
    shown = set(order[:4 * step])
    body = '<rect width="256" height="256" fill="#000000"/>'
    for tile in shown:
        body += f'<rect x="{(tile % 4) * 64}" y="{(tile // 4) * 64}" width="64" height="64" fill="#FFFFFF"/>'
    return svg(256, 256, body)


# ---------------------------------------------------------------- the board's parts


def box():
    return svg(320, 320, '<ellipse cx="160" cy="292" rx="120" ry="18" fill="#000000" opacity="0.25"/>'
               '<path d="M40 130 H280 V270 Q280 290 260 290 H60 Q40 290 40 270 Z" fill="#C98A2E"/>'
               '<path d="M40 130 H280 V170 H40 Z" fill="#A56F22"/>'
               '<path d="M28 92 Q28 76 44 76 H276 Q292 76 292 92 V136 H28 Z" fill="#F2B63D"/>'
               '<rect x="140" y="76" width="40" height="214" fill="#D9483B"/>'
               f'<path d="{piece_path(118, 186, 84, 1, 1, 1, 1)}" fill="#FBF6EA" stroke="#17233B" stroke-width="5" '
               'transform="rotate(-8 160 228)"/>'
               '<path d="M160 76 Q110 20 90 50 Q80 76 160 76 Q240 76 230 50 Q210 20 160 76 Z" fill="#D9483B"/>')


def hand():
    return svg(200, 200, '<path d="M78 188 Q40 150 36 112 Q34 96 50 96 Q62 96 70 116 L72 40 Q72 22 88 22 Q104 22 104 '
               '40 V96 L108 70 Q110 56 124 58 Q136 60 136 74 L138 100 L142 82 Q146 70 158 72 Q170 76 168 90 L168 '
               '120 Q168 160 140 188 Z" fill="#FBF6EA" stroke="#17233B" stroke-width="8" stroke-linejoin="round"/>'
               '<circle cx="88" cy="18" r="14" fill="none" stroke="#F2B63D" stroke-width="6"/>')


def icon_mask():
    return svg(256, 256, f'<path d="{piece_path(48, 48, 160, 1, 1, -1, -1)}" fill="#FFFFFF"/>', "0 0 256 256")


def message_piece():
    return svg(512, 512, '<circle cx="256" cy="256" r="220" fill="#1F6F78"/>'
               '<circle cx="256" cy="256" r="220" fill="none" stroke="#F2B63D" stroke-width="14"/>'
               f'<path d="{piece_path(156, 156, 200, 1, 1, -1, -1)}" fill="#F2B63D" stroke="#17233B" '
               'stroke-width="12" stroke-linejoin="round" transform="rotate(-12 256 256)"/>'
               '<path d="M150 120 L170 150 M380 140 L350 165 M370 390 L340 370" stroke="#FBF6EA" '
               'stroke-width="12" stroke-linecap="round"/>')


def frame():
    return svg(256, 256, '<rect x="6" y="6" width="244" height="244" rx="40" fill="none" stroke="#F2B63D" '
               'stroke-width="8"/>')


def rays():
    beams = "".join(f'<path d="M256 256 L{256 + 260 * math.cos(math.radians(a - 6)):.1f} {256 + 260 * math.sin(math.radians(a - 6)):.1f} '
                    f'L{256 + 260 * math.cos(math.radians(a + 6)):.1f} {256 + 260 * math.sin(math.radians(a + 6)):.1f} Z" '
                    f'fill="url(#fade)"/>' for a in range(0, 360, 30))
    return svg(512, 512, '<defs><radialGradient id="fade"><stop offset="0" stop-color="#FFFFFF"/>'
               '<stop offset="1" stop-color="#FFFFFF" stop-opacity="0"/></radialGradient></defs>' + beams)


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--content", default=os.path.join(ROOT, "content"))
    content = parser.parse_args().content
    bundle = os.path.join(content, "AssetBundles", "Android", BUNDLE)
    art = os.path.join(content, "art", "events", "jigsaw")
    for i, draw in enumerate(PICTURES):
        picture = draw()
        write(os.path.join(bundle, f"puzzle_{i:02d}.svg"), svg(1024, 1024, picture))
        write(os.path.join(bundle, f"puzzle_{i:02d}_thumb.svg"), svg(256, 256, picture, "0 0 1024 1024"))
    write(os.path.join(bundle, "hub_background.svg"), svg(1024, 512, hub_background(), "0 256 1024 512"))
    write(os.path.join(art, "outline_atlas.svg"), atlas())
    for step in range(1, 5):
        write(os.path.join(art, f"thumbnail_mask_{step}.svg"), thumbnail_mask(step))
    write(os.path.join(art, "icon_mask.svg"), icon_mask())
    write(os.path.join(art, "box.svg"), box())
    write(os.path.join(art, "hand.svg"), hand())
    write(os.path.join(art, "frame.svg"), frame())
    write(os.path.join(art, "rays.svg"), rays())
    write(os.path.join(content, "Images", "Message Box Images", "img_Kivo_ui_v5_img_messagebox_puzzle_piece.svg"),
          message_piece())


if __name__ == "__main__":
    main()
