#!/usr/bin/env python3
"""Writes the brain-training event's pictures: the brain and card section icons, the light bulb and its
rays, the four tier badges (bronze, silver, gold, then gold with a gem) and the blank slot, the page
background, the hub card's pictures, and the explanation's three steps.

    brain_training.py [--content DIR]      (default: content)

Pictures go to AssetBundles/Android/brain_training/ (what the event definition names) and to
art/events/braintraining/ (what the page and the overlay use directly)."""
import argparse
import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BUNDLE = "brain_training"
INK = "#17233B"
PAPER = "#FBF6EA"
GOLD = "#F2B63D"
GO = "#2FA866"
BRAIN = "#F08DA8"
BRAIN_DARK = "#C65D7B"


def svg(w, h, body):
    return f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">{body}</svg>\n'


def brain_shape(fill, shade, stroke=INK, sw=8):
    """A two-lobed brain in a 256 x 256 box, with its folds."""
    return (f'<path d="M128 44 C100 28 64 36 56 64 C30 70 22 100 36 120 C20 140 28 172 56 180 C60 206 92 220 116 206 '
            f'L128 200 L140 206 C164 220 196 206 200 180 C228 172 236 140 220 120 C234 100 226 70 200 64 '
            f'C192 36 156 28 128 44 Z" fill="{fill}" stroke="{stroke}" stroke-width="{sw}" stroke-linejoin="round"/>'
            f'<path d="M128 48 V198" stroke="{shade}" stroke-width="7" stroke-linecap="round"/>'
            f'<path d="M70 92 Q92 84 100 104 M62 142 Q86 130 104 148 M84 180 Q96 162 112 170" fill="none" '
            f'stroke="{shade}" stroke-width="7" stroke-linecap="round"/>'
            f'<path d="M186 92 Q164 84 156 104 M194 142 Q170 130 152 148 M172 180 Q160 162 144 170" fill="none" '
            f'stroke="{shade}" stroke-width="7" stroke-linecap="round"/>')


def brain():
    return svg(256, 256, brain_shape(BRAIN, BRAIN_DARK))


def brain_point():
    return svg(128, 128, f'<g transform="scale(0.5)">{brain_shape(BRAIN, BRAIN_DARK, sw=10)}</g>')


def cards():
    back = (f'<rect x="-46" y="-66" width="92" height="132" rx="14" fill="{PAPER}" stroke="{INK}" stroke-width="7"/>')
    return svg(256, 256,
               f'<g transform="translate(100 132) rotate(-14)">{back}</g>'
               f'<g transform="translate(156 128) rotate(10)">{back}'
               f'<path d="M0 -30 C14 -10 30 0 0 30 C-30 0 -14 -10 0 -30 Z" fill="#D9483B"/></g>')


def bulb():
    return svg(256, 256,
               f'<path d="M128 30 C76 30 50 70 54 108 C58 142 86 158 92 184 H164 C170 158 198 142 202 108 '
               f'C206 70 180 30 128 30 Z" fill="{PAPER}" stroke="{INK}" stroke-width="9" stroke-linejoin="round"/>'
               f'<path d="M108 184 V140 Q128 120 148 140 V184" fill="none" stroke="{GOLD}" stroke-width="8"/>'
               f'<rect x="94" y="188" width="68" height="18" rx="6" fill="{INK}"/>'
               f'<rect x="100" y="210" width="56" height="16" rx="6" fill="{INK}"/>'
               f'<path d="M114 230 H142" stroke="{INK}" stroke-width="10" stroke-linecap="round"/>')


def rays():
    spokes = "".join(
        f'<path d="M256 256 L{256 + 250 * c:.0f} {256 + 250 * s:.0f}" stroke="{GOLD}" stroke-width="26" '
        f'stroke-linecap="round" opacity="0.55"/>'
        for c, s in [(__import__("math").cos(a * 0.5236), __import__("math").sin(a * 0.5236)) for a in range(12)])
    return svg(512, 512, f'<circle cx="256" cy="256" r="150" fill="{GOLD}" opacity="0.35"/>{spokes}')


# Badges climb: bronze, silver, gold, gold with a gem.
METALS = [("#C98A4B", "#8C5A2B"), ("#C9D1DA", "#7E8A99"), (GOLD, "#B07A16"), (GOLD, "#B07A16")]


def badge(tier):
    rim, dark = METALS[tier]
    gem = (f'<path d="M128 14 L150 36 L128 58 L106 36 Z" fill="#2F7DE1" stroke="{INK}" stroke-width="6"/>'
           if tier == 3 else "")
    stars = "".join(f'<circle cx="{128 + (i - tier / 2) * 26:.0f}" cy="224" r="9" fill="{PAPER}" '
                    f'stroke="{INK}" stroke-width="4"/>' for i in range(tier + 1))
    return svg(256, 256,
               f'<circle cx="128" cy="128" r="108" fill="{rim}" stroke="{INK}" stroke-width="9"/>'
               f'<circle cx="128" cy="128" r="84" fill="{dark}"/>'
               f'<g transform="translate(128 126) scale(0.55) translate(-128 -128)">'
               f'{brain_shape(BRAIN, BRAIN_DARK, sw=12)}</g>{gem}{stars}')


def blank_badge():
    return svg(256, 256,
               f'<circle cx="128" cy="128" r="104" fill="#FFFFFF26" stroke="{PAPER}" stroke-width="9" '
               f'stroke-dasharray="22 14"/>'
               f'<g transform="translate(128 128) scale(0.5) translate(-128 -128)" opacity="0.45">'
               f'{brain_shape(PAPER, "#FFFFFF00", stroke=PAPER, sw=10)}</g>')


def background():
    dots = "".join(f'<circle cx="{x * 128 + (64 if y % 2 else 0)}" cy="{y * 110}" r="10" fill="#FFFFFF" '
                   f'opacity="0.08"/>' for x in range(9) for y in range(11))
    return svg(1024, 1024, f'<rect width="1024" height="1024" fill="#FFFFFF"/>{dots}')


def hub_background():
    return svg(512, 256,
               f'<rect width="512" height="256" fill="#7B5BD6"/>'
               f'<g transform="translate(300 10) scale(0.9)" opacity="0.35">{brain_shape(PAPER, "#FFFFFF00", stroke=PAPER)}</g>')


def icon():
    return svg(256, 256, f'<circle cx="128" cy="128" r="120" fill="#7B5BD6" stroke="{INK}" stroke-width="8"/>'
                         f'<g transform="translate(128 128) scale(0.7) translate(-128 -128)">'
                         f'{brain_shape(BRAIN, BRAIN_DARK, sw=10)}</g>')


def shadow():
    return svg(256, 256, '<circle cx="128" cy="136" r="118" fill="#00000055"/>')


def icon_bar(filled):
    return svg(64, 64, f'<circle cx="32" cy="32" r="26" fill="{GOLD if filled else "#FFFFFF40"}" '
                       f'stroke="{INK}" stroke-width="5"/>')


def step_cards():
    """The explanation's first step: deals fill the card meter."""
    return svg(320, 320, f'<g transform="translate(20 20) scale(1.1)">{cards()[cards().index(">") + 1:-7]}</g>'
                         f'<rect x="40" y="280" width="240" height="26" rx="13" fill="#FFFFFF30"/>'
                         f'<rect x="40" y="280" width="150" height="26" rx="13" fill="{GO}"/>')


def step_memory():
    """The second step: pairs in the memory game fill the brain meter."""
    tile = (f'<rect width="90" height="124" rx="12" fill="{PAPER}" stroke="{INK}" stroke-width="6"/>'
            f'<text x="45" y="80" font-family="Roboto Slab" font-size="56" font-weight="bold" text-anchor="middle" '
            f'fill="{INK}">7</text>')
    return svg(320, 320, f'<g transform="translate(50 60) rotate(-8)">{tile}</g>'
                         f'<g transform="translate(170 50) rotate(8)">{tile}</g>'
                         f'<rect x="40" y="280" width="240" height="26" rx="13" fill="#FFFFFF30"/>'
                         f'<rect x="40" y="280" width="190" height="26" rx="13" fill="{BRAIN}"/>')


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--content", default=os.path.join(ROOT, "content"))
    args = parser.parse_args()
    out = os.path.join(args.content, "AssetBundles", "Android", BUNDLE)
    art = os.path.join(args.content, "art", "events", "braintraining")
    for d in (out, art):
        os.makedirs(d, exist_ok=True)

    def write(path, text):
        with open(path, "w") as f:
            f.write(text)

    for tier in range(4):
        write(os.path.join(out, f"badge_{tier + 1}.svg"), badge(tier))
    write(os.path.join(out, "badge_blank.svg"), blank_badge())
    write(os.path.join(out, "page_background.svg"), background())
    write(os.path.join(out, "section_cards.svg"), cards())
    write(os.path.join(out, "section_memory.svg"), brain())
    write(os.path.join(out, "point_card.svg"), brain_point())
    write(os.path.join(out, "point_memory.svg"), brain_point())
    write(os.path.join(out, "icon.svg"), icon())
    write(os.path.join(out, "icon_completed.svg"), badge(3))
    write(os.path.join(out, "hub.svg"), hub_background())
    write(os.path.join(out, "bar_empty.svg"), icon_bar(False))
    write(os.path.join(out, "bar_full.svg"), icon_bar(True))
    write(os.path.join(art, "icon_shadow.svg"), shadow())
    write(os.path.join(art, "bulb.svg"), bulb())
    write(os.path.join(art, "rays.svg"), rays())
    write(os.path.join(art, "brain.svg"), brain())
    write(os.path.join(art, "step_cards.svg"), step_cards())
    write(os.path.join(art, "step_memory.svg"), step_memory())
    write(os.path.join(art, "step_badges.svg"),
          svg(320, 320, "".join(f'<g transform="translate({8 + i * 64} {80 + (i % 2) * 40}) scale(0.42)">'
                                f'{badge(i)[badge(i).index(">") + 1:-7]}</g>' for i in range(4))))


if __name__ == "__main__":
    main()
