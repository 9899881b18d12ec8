#!/usr/bin/env python3
"""Writes the weekly event's pictures: for each of the 53 weeks a round badge showing its place, the
same badge in greys (shown until the week's third badge), the map marker in the week's colour and
three postcards of the place that the map's decoration levels reveal; and the two ribbons that
flank the objective in the game's header.

    weekly_badges.py [--content DIR]      (default: content)

Pictures go to AssetBundles/Android/weekly_badges/: badge_NN.svg, badge_NN_grey.svg, marker_NN.svg,
card_NN_K.svg (K = 0, 1, 2), header_left.svg and header_right.svg."""
import argparse
import colorsys
import os
import re

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

INK = "#17233B"
PAPER = "#FBF6EA"

# The week's place, as one motif over a sky and ground of its own.
WEEKS = [
    ("harbour", "night"), ("aurora", "night"), ("lake", "snow"), ("chalet", "snow"), ("lanterns", "dusk"),
    ("market", "snow"), ("springs", "snow"), ("glasshouse", "day"), ("lighthouse", "day"), ("canal", "day"),
    ("tulips", "day"), ("orchard", "day"), ("mill", "day"), ("cliff", "day"), ("oasis", "sand"),
    ("canopy", "day"), ("reef", "sea"), ("pier", "sea"), ("vineyard", "dusk"), ("lavender", "dusk"),
    ("sunflowers", "day"), ("boardwalk", "sea"), ("meadow", "day"), ("ruins", "dusk"), ("fjord", "day"),
    ("maypole", "day"), ("huts", "sea"), ("flats", "sand"), ("canyon", "sand"), ("waterfall", "day"),
    ("temple", "day"), ("lanterns", "night"), ("bridge", "day"), ("harbour", "dusk"), ("orchard", "sand"),
    ("monastery", "dusk"), ("houses", "day"), ("terraces", "day"), ("forest", "autumn"), ("fair", "autumn"),
    ("pumpkins", "autumn"), ("moor", "mist"), ("castle", "night"), ("bamboo", "day"), ("dunes", "sand"),
    ("riverboat", "dusk"), ("tea", "day"), ("aurora", "snow"), ("cabin", "snow"), ("observatory", "night"),
    ("palace", "snow"), ("candles", "night"), ("forest", "snow"),
]

SKIES = {
    "night": ("#1E2A4D", "#3B4F86"), "dusk": ("#F2A65A", "#F7D6A0"), "day": ("#7EC8E3", "#CDEBF5"),
    "snow": ("#A9C6DE", "#E9F2F8"), "sand": ("#F4C27A", "#FBE6BE"), "sea": ("#5DB7D6", "#BFE7F2"),
    "autumn": ("#E58D4E", "#F6CFA4"), "mist": ("#9AA6AE", "#D5DBDE"),
}
GROUNDS = {
    "night": "#2E3B2F", "dusk": "#6B8A47", "day": "#6CB24E", "snow": "#F4F7FA", "sand": "#E0A95C",
    "sea": "#2F7FB3", "autumn": "#A4562C", "mist": "#6E7D64",
}


def hue_color(i, s=0.55, v=0.78):
    r, g, b = colorsys.hsv_to_rgb((i * 0.61803) % 1.0, s, v)
    return "#%02X%02X%02X" % (int(r * 255), int(g * 255), int(b * 255))


def grey(color):
    r, g, b = int(color[1:3], 16), int(color[3:5], 16), int(color[5:7], 16)
    y = int(0.3 * r + 0.59 * g + 0.11 * b)
    return "#%02X%02X%02X" % (y, y, y)


def motif(kind, accent):
    """The place's picture, in a 240 x 240 box whose ground line is y = 160."""
    a = accent
    shapes = {
        "harbour": f'<rect x="40" y="150" width="160" height="14" fill="#5A3B24"/><path d="M70 150 L110 150 L104 132 L76 132 Z" fill="{a}"/>'
                   f'<rect x="88" y="92" width="4" height="40" fill="{INK}"/><path d="M92 96 L118 128 L92 128 Z" fill="{PAPER}"/>',
        "aurora": f'<path d="M20 90 C70 50 120 110 220 60" stroke="#7FF2B0" stroke-width="16" fill="none" opacity="0.8"/>'
                  f'<path d="M20 115 C80 80 140 130 220 92" stroke="{a}" stroke-width="10" fill="none" opacity="0.7"/>',
        "lake": f'<ellipse cx="120" cy="170" rx="80" ry="18" fill="#BFE3F2"/><path d="M40 160 L80 100 L120 160 Z" fill="#E9F2F8"/>',
        "chalet": f'<rect x="82" y="118" width="76" height="44" fill="#8A5A3A"/><path d="M70 122 L120 82 L170 122 Z" fill="{a}"/>'
                  f'<rect x="110" y="136" width="20" height="26" fill="{INK}"/>',
        "lanterns": ''.join(f'<line x1="{x}" y1="70" x2="{x}" y2="{90 + (x % 3) * 8}" stroke="{INK}" stroke-width="2"/>'
                            f'<ellipse cx="{x}" cy="{104 + (x % 3) * 8}" rx="12" ry="15" fill="{a}"/>' for x in (70, 120, 170)),
        "market": ''.join(f'<rect x="{x}" y="120" width="44" height="40" fill="#8A5A3A"/><path d="M{x - 4} 122 L{x + 22} 100 L{x + 48} 122 Z" fill="{c}"/>'
                          for x, c in ((46, a), (98, "#D9483B"), (150, a))),
        "springs": f'<ellipse cx="120" cy="160" rx="70" ry="16" fill="#7FD1E0"/>' +
                   ''.join(f'<path d="M{x} 146 C{x - 10} 130 {x + 10} 120 {x} 104" stroke="#FFFFFF" stroke-width="5" fill="none"/>' for x in (96, 120, 144)),
        "glasshouse": f'<path d="M60 160 L60 110 C60 80 180 80 180 110 L180 160 Z" fill="#CDEBF5" stroke="{a}" stroke-width="5"/>'
                      f'<line x1="120" y1="86" x2="120" y2="160" stroke="{a}" stroke-width="4"/>',
        "lighthouse": f'<path d="M104 160 L110 80 L130 80 L136 160 Z" fill="{PAPER}"/><rect x="107" y="104" width="26" height="12" fill="#D9483B"/>'
                      f'<rect x="106" y="66" width="28" height="16" fill="{a}"/><path d="M134 72 L200 56 L200 90 Z" fill="#FFF3B0" opacity="0.7"/>',
        "canal": f'<rect x="20" y="150" width="200" height="20" fill="#5DB7D6"/><rect x="40" y="96" width="40" height="54" fill="{a}"/>'
                 f'<rect x="90" y="86" width="40" height="64" fill="#D9A066"/><rect x="140" y="100" width="40" height="50" fill="{a}"/>',
        "tulips": ''.join(f'<line x1="{x}" y1="160" x2="{x}" y2="120" stroke="#3C7A2E" stroke-width="4"/>'
                          f'<path d="M{x - 10} 120 L{x - 10} 104 L{x} 112 L{x + 10} 104 L{x + 10} 120 Z" fill="{c}"/>'
                          for x, c in ((60, "#D9483B"), (90, a), (120, "#F2B63D"), (150, a), (180, "#D9483B"))),
        "orchard": ''.join(f'<rect x="{x - 4}" y="126" width="8" height="34" fill="#6B4226"/><circle cx="{x}" cy="112" r="24" fill="#4E9A3C"/>'
                           f'<circle cx="{x - 8}" cy="106" r="5" fill="{a}"/><circle cx="{x + 9}" cy="116" r="5" fill="{a}"/>' for x in (74, 166)),
        "mill": f'<path d="M100 160 L106 100 L134 100 L140 160 Z" fill="#C9A27A"/><g stroke="{a}" stroke-width="8">'
                f'<line x1="120" y1="100" x2="120" y2="50"/><line x1="120" y1="100" x2="170" y2="100"/><line x1="120" y1="100" x2="120" y2="150"/><line x1="120" y1="100" x2="70" y2="100"/></g>',
        "cliff": f'<path d="M20 160 L20 90 L100 80 L120 160 Z" fill="#9C8A74"/><rect x="40" y="66" width="20" height="16" fill="{PAPER}"/>'
                 f'<rect x="66" y="62" width="20" height="18" fill="{a}"/>',
        "oasis": f'<ellipse cx="120" cy="162" rx="50" ry="10" fill="#5DB7D6"/><path d="M120 160 C118 130 122 110 128 92" stroke="#6B4226" stroke-width="6" fill="none"/>'
                 f'<path d="M128 92 C100 80 86 96 80 104 M128 92 C150 76 166 90 172 100 M128 92 C126 70 110 64 100 66" stroke="#3C7A2E" stroke-width="9" fill="none"/>',
        "canopy": ''.join(f'<circle cx="{x}" cy="{y}" r="34" fill="{c}"/>' for x, y, c in ((60, 110, "#2E7D3C"), (120, 96, "#3C9A4A"), (180, 112, "#2E7D3C"))) +
                  f'<circle cx="150" cy="90" r="8" fill="{a}"/>',
        "reef": f'<path d="M60 160 C60 120 70 110 80 100 M80 160 C84 130 96 120 100 112" stroke="{a}" stroke-width="10" fill="none"/>'
                f'<ellipse cx="150" cy="128" rx="20" ry="10" fill="#F2B63D"/><path d="M170 128 L184 118 L184 138 Z" fill="#F2B63D"/>',
        "pier": f'<rect x="30" y="140" width="180" height="10" fill="#8A5A3A"/>' +
                ''.join(f'<rect x="{x}" y="140" width="6" height="30" fill="#6B4226"/>' for x in (50, 100, 150, 200)) +
                f'<circle cx="180" cy="70" r="20" fill="{a}"/>',
        "vineyard": ''.join(f'<path d="M20 {y} C80 {y - 20} 160 {y - 20} 220 {y}" stroke="#3C7A2E" stroke-width="8" fill="none"/>' for y in (130, 150)) +
                    f'<circle cx="120" cy="100" r="8" fill="{a}"/><circle cx="130" cy="108" r="8" fill="{a}"/><circle cx="112" cy="110" r="8" fill="{a}"/>',
        "lavender": ''.join(f'<path d="M{x} 160 L{x} 120" stroke="#8E6BC8" stroke-width="10" stroke-linecap="round"/>' for x in range(40, 210, 24)) +
                    f'<circle cx="180" cy="70" r="18" fill="{a}"/>',
        "sunflowers": ''.join(f'<line x1="{x}" y1="160" x2="{x}" y2="114" stroke="#3C7A2E" stroke-width="5"/><circle cx="{x}" cy="108" r="16" fill="#F2B63D"/>'
                              f'<circle cx="{x}" cy="108" r="7" fill="#6B4226"/>' for x in (70, 120, 170)),
        "boardwalk": f'<rect x="20" y="146" width="200" height="12" fill="#C9A27A"/><rect x="150" y="96" width="44" height="50" fill="{a}"/>'
                     f'<path d="M146 98 L172 80 L198 98 Z" fill="#D9483B"/>',
        "meadow": f'<path d="M40 160 L100 80 L160 160 Z" fill="#E9F2F8"/><path d="M120 160 L170 100 L220 160 Z" fill="#C9D6E0"/>' +
                  ''.join(f'<circle cx="{x}" cy="156" r="5" fill="{a}"/>' for x in (50, 80, 140, 190)),
        "ruins": f'<rect x="60" y="100" width="24" height="60" fill="#A89A86"/><rect x="100" y="80" width="24" height="80" fill="#A89A86"/>'
                 f'<rect x="140" y="110" width="24" height="50" fill="#A89A86"/><rect x="56" y="94" width="112" height="10" fill="{a}"/>',
        "fjord": f'<path d="M20 160 L70 70 L110 160 Z" fill="#5C6B74"/><path d="M130 160 L180 60 L220 160 Z" fill="#5C6B74"/>'
                 f'<path d="M104 150 L136 150 L130 160 L110 160 Z" fill="{a}"/>',
        "maypole": f'<rect x="117" y="60" width="6" height="100" fill="#8A5A3A"/><circle cx="120" cy="84" r="26" fill="none" stroke="{a}" stroke-width="8"/>',
        "huts": ''.join(f'<rect x="{x}" y="120" width="40" height="26" fill="#C9A27A"/><path d="M{x - 6} 122 L{x + 20} 98 L{x + 46} 122 Z" fill="{a}"/>'
                        f'<rect x="{x + 4}" y="146" width="4" height="18" fill="#6B4226"/><rect x="{x + 32}" y="146" width="4" height="18" fill="#6B4226"/>' for x in (56, 144)),
        "flats": f'<path d="M20 150 L220 150 L220 168 L20 168 Z" fill="#FFFFFF"/><circle cx="120" cy="88" r="26" fill="{a}"/>',
        "canyon": f'<path d="M20 160 L20 80 L80 80 L96 160 Z" fill="#C0623A"/><path d="M144 160 L160 70 L220 70 L220 160 Z" fill="#A84F2E"/>'
                  f'<circle cx="120" cy="70" r="14" fill="{a}"/>',
        "waterfall": f'<path d="M40 160 L40 70 L100 70 L100 160 Z" fill="#7A8A6A"/><path d="M140 160 L140 70 L200 70 L200 160 Z" fill="#7A8A6A"/>'
                     f'<rect x="100" y="70" width="40" height="90" fill="#BFE7F2"/><ellipse cx="120" cy="162" rx="40" ry="8" fill="{a}"/>',
        "temple": f'<path d="M70 160 L80 130 L160 130 L170 160 Z" fill="#9C8A74"/><path d="M86 130 L94 104 L146 104 L154 130 Z" fill="#A89A86"/>'
                  f'<path d="M100 104 L120 72 L140 104 Z" fill="{a}"/>',
        "bridge": f'<path d="M20 130 L220 130 L220 144 L20 144 Z" fill="#A89A86"/><path d="M60 144 C60 120 100 120 100 144 M140 144 C140 120 180 120 180 144" fill="#5DB7D6"/>'
                  f'<rect x="20" y="150" width="200" height="14" fill="{a}"/>',
        "monastery": f'<path d="M30 160 L100 70 L170 160 Z" fill="#8D8A84"/><rect x="90" y="56" width="40" height="30" fill="{PAPER}"/>'
                     f'<path d="M86 58 L110 40 L134 58 Z" fill="{a}"/>',
        "houses": ''.join(f'<rect x="{x}" y="{y}" width="34" height="{160 - y}" fill="{c}"/>' for x, y, c in
                          ((40, 110, a), (76, 96, "#F2B63D"), (112, 104, "#D9483B"), (148, 92, a), (184, 112, "#7EC8E3"))),
        "terraces": ''.join(f'<rect x="{40 + i * 16}" y="{150 - i * 16}" width="{160 - i * 32}" height="10" fill="{c}"/>' for i, c in
                            enumerate(("#3C7A2E", "#4E9A3C", "#6CB24E", a))),
        "forest": ''.join(f'<path d="M{x - 22} 160 L{x} {y} L{x + 22} 160 Z" fill="{c}"/>' for x, y, c in ((60, 96, a), (100, 80, "#2E7D3C"), (140, 90, a), (180, 100, "#2E7D3C"))),
        "fair": f'<circle cx="120" cy="100" r="44" fill="none" stroke="{a}" stroke-width="6"/>' +
                ''.join(f'<line x1="120" y1="100" x2="{120 + dx}" y2="{100 + dy}" stroke="{a}" stroke-width="3"/>' for dx, dy in ((44, 0), (-44, 0), (0, 44), (0, -44), (31, 31), (-31, -31), (31, -31), (-31, 31))) +
                f'<path d="M100 160 L120 100 L140 160 Z" fill="{INK}"/>',
        "pumpkins": ''.join(f'<ellipse cx="{x}" cy="148" rx="22" ry="16" fill="#E5762E"/><rect x="{x - 3}" y="126" width="6" height="8" fill="#3C7A2E"/>' for x in (70, 120, 170)) +
                    f'<circle cx="180" cy="70" r="14" fill="{a}"/>',
        "moor": f'<path d="M20 160 C70 130 150 140 220 120 L220 160 Z" fill="#6E7D64"/><rect x="150" y="110" width="12" height="22" fill="{a}"/>',
        "castle": f'<rect x="70" y="100" width="100" height="60" fill="#5C6B74"/><rect x="60" y="80" width="24" height="80" fill="#6E7D86"/>'
                  f'<rect x="156" y="80" width="24" height="80" fill="#6E7D86"/><circle cx="180" cy="50" r="16" fill="{a}"/>',
        "bamboo": ''.join(f'<rect x="{x}" y="60" width="10" height="100" fill="#6CB24E"/><rect x="{x}" y="90" width="10" height="3" fill="#3C7A2E"/>'
                          f'<rect x="{x}" y="124" width="10" height="3" fill="#3C7A2E"/>' for x in (60, 90, 130, 160)) + f'<circle cx="110" cy="70" r="8" fill="{a}"/>',
        "dunes": f'<path d="M20 160 C60 110 100 110 140 160 Z" fill="#E0A95C"/><path d="M100 160 C140 120 180 120 220 160 Z" fill="#C98A4B"/>'
                 f'<circle cx="70" cy="70" r="18" fill="{a}"/>',
        "riverboat": f'<rect x="20" y="150" width="200" height="20" fill="#5DB7D6"/><path d="M60 150 L180 150 L170 134 L70 134 Z" fill="{PAPER}"/>'
                     f'<rect x="90" y="112" width="60" height="22" fill="{a}"/><rect x="100" y="96" width="8" height="16" fill="{INK}"/>',
        "tea": ''.join(f'<ellipse cx="{x}" cy="{y}" rx="30" ry="10" fill="#4E9A3C"/>' for x, y in ((60, 150), (120, 140), (180, 150), (90, 126), (150, 126))) +
               f'<circle cx="120" cy="80" r="16" fill="{a}"/>',
        "cabin": f'<rect x="80" y="118" width="80" height="42" fill="#8A5A3A"/><path d="M70 122 L120 88 L170 122 Z" fill="{PAPER}"/>'
                 f'<rect x="140" y="92" width="10" height="20" fill="{INK}"/><rect x="96" y="130" width="16" height="14" fill="{a}"/>',
        "observatory": f'<rect x="86" y="120" width="68" height="40" fill="#A89A86"/><path d="M86 120 C86 80 154 80 154 120 Z" fill="{PAPER}"/>'
                       f'<rect x="112" y="86" width="16" height="34" fill="{INK}"/>' +
                       ''.join(f'<circle cx="{x}" cy="{y}" r="3" fill="#FFF3B0"/>' for x, y in ((50, 50), (190, 60), (160, 40), (70, 80))),
        "palace": f'<rect x="60" y="110" width="120" height="50" fill="#E9F2F8"/><path d="M80 110 L100 70 L120 110 Z M120 110 L140 60 L160 110 Z" fill="#BFE3F2"/>'
                  f'<rect x="110" y="130" width="20" height="30" fill="{a}"/>',
        "candles": ''.join(f'<rect x="{x}" y="{y}" width="14" height="{160 - y}" fill="{PAPER}"/><ellipse cx="{x + 7}" cy="{y - 10}" rx="6" ry="10" fill="{a}"/>'
                           for x, y in ((70, 120), (112, 100), (154, 118))),
    }
    return shapes[kind]


def badge(i, greyed):
    kind, sky = WEEKS[i]
    top, bottom = SKIES[sky]
    ground = GROUNDS[sky]
    accent = hue_color(i)
    ring = hue_color(i, 0.45, 0.62)
    body = (f'<defs><linearGradient id="s" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{top}"/>'
            f'<stop offset="1" stop-color="{bottom}"/></linearGradient>'
            f'<clipPath id="c"><circle cx="120" cy="120" r="96"/></clipPath></defs>'
            f'<circle cx="120" cy="120" r="116" fill="{ring}"/><circle cx="120" cy="120" r="104" fill="{PAPER}"/>'
            f'<g clip-path="url(#c)"><rect x="0" y="0" width="240" height="240" fill="url(#s)"/>'
            f'<rect x="0" y="160" width="240" height="80" fill="{ground}"/>{motif(kind, accent)}</g>'
            f'<circle cx="120" cy="120" r="96" fill="none" stroke="{INK}" stroke-width="4"/>')
    if greyed:
        body = re.sub(r"#[0-9A-Fa-f]{6}", lambda m: grey(m.group(0)), body)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 240 240">\n'
            f'  <!-- Week {i}: {kind}{", in greys" if greyed else ""}. -->\n  {body}\n</svg>\n')


def marker(i):
    accent = hue_color(i)
    # The point is the pivot, so the pin stands on the node's marker spot above its number.
    return (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 120 160" data-pivot="0.5 0.025">\n'
            f'  <!-- The map marker of week {i}. -->\n'
            f'  <path d="M60 156 C36 116 10 92 10 58 A50 50 0 0 1 110 58 C110 92 84 116 60 156 Z" fill="{accent}" stroke="{INK}" stroke-width="6"/>\n'
            f'  <circle cx="60" cy="58" r="24" fill="{PAPER}"/>\n</svg>\n')


CARD_SKIES = ("day", "dusk", "night")


def card(i, k):
    kind = WEEKS[i][0]
    top, bottom = SKIES[CARD_SKIES[k]]
    ground = GROUNDS[CARD_SKIES[k]]
    accent = hue_color(i + 7 * k)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 240 300">\n'
            f'  <!-- Postcard {k} of week {i}: {kind} at {CARD_SKIES[k]}. -->\n'
            f'  <defs><linearGradient id="s" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{top}"/>'
            f'<stop offset="1" stop-color="{bottom}"/></linearGradient><clipPath id="c"><rect x="16" y="16" width="208" height="208" rx="10"/></clipPath></defs>\n'
            f'  <rect x="0" y="0" width="240" height="300" rx="18" fill="{PAPER}" stroke="{INK}" stroke-width="4"/>\n'
            f'  <g clip-path="url(#c)"><rect x="0" y="0" width="240" height="240" fill="url(#s)"/>'
            f'<rect x="0" y="160" width="240" height="80" fill="{ground}"/><g transform="translate(0,12)">{motif(kind, accent)}</g></g>\n'
            f'  <rect x="60" y="246" width="120" height="10" rx="5" fill="{hue_color(i, 0.45, 0.62)}"/>\n'
            f'  <rect x="80" y="266" width="80" height="8" rx="4" fill="#C9C2B0"/>\n</svg>\n')


def ribbon(mirror):
    flip = ' transform="translate(200,0) scale(-1,1)"' if mirror else ""
    return ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 200 120">\n'
            f'  <!-- A ribbon beside the weekly objective in the header{", mirrored" if mirror else ""}. -->\n'
            f'  <g{flip}><path d="M10 30 L150 30 L190 60 L150 90 L10 90 L40 60 Z" fill="#F2B63D" stroke="{INK}" stroke-width="6"/>'
            f'<circle cx="100" cy="60" r="14" fill="{PAPER}"/></g>\n</svg>\n')


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--content", default=os.path.join(ROOT, "content"))
    args = parser.parse_args()
    out = os.path.join(args.content, "AssetBundles", "Android", "weekly_badges")
    os.makedirs(out, exist_ok=True)
    assert len(WEEKS) == 53
    for i in range(53):
        with open(os.path.join(out, "badge_%02d.svg" % i), "w") as f:
            f.write(badge(i, False))
        with open(os.path.join(out, "badge_%02d_grey.svg" % i), "w") as f:
            f.write(badge(i, True))
        with open(os.path.join(out, "marker_%02d.svg" % i), "w") as f:
            f.write(marker(i))
        for k in range(3):
            with open(os.path.join(out, "card_%02d_%d.svg" % (i, k)), "w") as f:
                f.write(card(i, k))
    with open(os.path.join(out, "header_left.svg"), "w") as f:
        f.write(ribbon(False))
    with open(os.path.join(out, "header_right.svg"), "w") as f:
        f.write(ribbon(True))


if __name__ == "__main__":
    main()
