#!/usr/bin/env python3
"""Writes the avatar portraits as SVG, composed from drawn parts (face, hair, eyes, mouth, clothes,
props), in the two art styles: modern (flat, bright) and classic (a warmer palette with ink outlines).

    avatars.py [--content DIR]      (default: content)

Bundles (content/AssetBundles/Android/<bundle>/):
  avatars_relaxed_<style>/img_avatar_NNNN  the fixed avatars (1000 + avatar id) and the bots' pictures
  avatars_leagues_<style>/img_avatar_NNN   one per league participant (its file id)
Also prints nothing; the catalogue's avatar definitions come from avatar_definitions()."""
import argparse
import os
import random

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SIZE = 256
INK = "#17233B"

# The user's fixed avatars: id, name. Id 0 is the user's default, 14 the partner's.
AVATARS = ["Sunny", "Theo", "Maya", "Oskar", "Priya", "Felix", "Lena", "Kofi", "Ines", "Hugo", "Aiko", "Ruben",
           "Zara", "Milo", "Nora", "Tariq", "Elsa", "Diego", "Yuki", "Omar", "Greta", "Luca", "Amara", "Jonas"]
# Fixed avatars that are rewards: hidden until unlocked.
REWARD_AVATARS = ["Captain", "Stargazer", "Maestro", "Ace"]
BOT_PICTURES = range(1, 9)      # bot definitions name these ids
LEAGUE_PARTICIPANTS = range(60)  # uniqueFileId of every participant
RELAXED_OFFSET = 1000


# Hats over the head, each one outline (drawn in its own colour with a darker band).
HAT_PATHS = {
    "crown": "M80 76 L88 28 L108 52 L128 20 L148 52 L168 28 L176 76 Z",
    "cap": "M70 86 C68 34 188 34 186 86 Z M176 80 L222 90 L186 96 Z",
    "beanie": "M70 90 C64 22 192 22 186 90 Z M128 14 m-14 0 a14 14 0 1 0 28 0 a14 14 0 1 0 -28 0",
    "tophat": "M92 74 L96 6 L160 6 L164 74 Z M66 72 L190 72 L190 86 L66 86 Z",
    "beret": "M60 70 C60 36 196 36 196 70 C196 84 60 84 60 70 Z M128 30 l0 -10",
    "star": "M128 8 L140 40 L174 40 L146 60 L156 92 L128 72 L100 92 L110 60 L82 40 L116 40 Z",
}
# Each hat's outline box (centre x, centre y, width, height). A picker tile shows the hat on a head,
# so that a flat cap or beret reads as a hat: the box of both is scaled to fit 200 of the 256 tile.
HAT_BOXES = {"crown": (128, 48, 96, 56), "cap": (145, 65, 154, 62), "beanie": (128, 45, 128, 90),
             "tophat": (128, 46, 124, 80), "beret": (128, 52, 136, 64), "star": (128, 50, 92, 84)}
TILE_HEAD = (128, 112, 52, 60)  # the portrait's head: centre and radii


def hat_tile_fit(shape):
    x, y, w, h = HAT_BOXES[shape]
    hx, hy, rx, ry = TILE_HEAD
    left, right = min(x - w / 2, hx - rx), max(x + w / 2, hx + rx)
    top, bottom = min(y - h / 2, hy - ry), hy + ry
    k = min(200 / (right - left), 200 / (bottom - top))
    return f"translate(128,128) scale({k:.3f}) translate({-(left + right) / 2:g},{-(top + bottom) / 2:g})"


HAT_TILE_FIT = {k: hat_tile_fit(k) for k in HAT_BOXES}
REWARD_HATS = {"Captain": "cap", "Stargazer": "star", "Maestro": "beret", "Ace": "crown"}
# The built avatar's hats: id, name, shape, colour, reward.
HATS = [(2001, "Cap", "cap", "#2F7DE1", False), (2002, "Beanie", "beanie", "#D9483B", False),
        (2003, "Beret", "beret", "#7B5CD6", False), (2004, "Top hat", "tophat", "#17233B", True),
        (2005, "Crown", "crown", "#F2B63D", True), (2006, "Star", "star", "#F2B63D", True)]

SKINS = ["#F6D3B3", "#EFC09A", "#D9A37A", "#C08457", "#9C6642", "#744A30", "#F3C8A8", "#B87B52"]
HAIRS = ["#2B1E17", "#5A3A22", "#8B5A2B", "#C98B3C", "#E6C36A", "#A33A22", "#6E6E6E", "#1C2233", "#D8D3CC"]
BACKS = {"modern": ["#2F7DE1", "#2FA866", "#F2B63D", "#D9483B", "#7B5CD6", "#1AA3A3", "#E57C2F", "#D64F8E"],
         "classic": ["#6B8FB8", "#6E9C7C", "#C9A35A", "#B8705F", "#8C7AA8", "#5F9C9A", "#C28A5C", "#A86C86"]}
SHIRTS = ["#2F7DE1", "#D9483B", "#2FA866", "#F2B63D", "#17233B", "#7B5CD6", "#FBF6EA", "#1AA3A3", "#E57C2F"]
HAIR_STYLES = ["short", "long", "bun", "curly", "bald", "ponytail", "spiky", "bob", "side", "afro"]


def shade(color, k):
    """The colour darker (k < 1) or lighter (k > 1)."""
    r, g, b = (int(color[i:i + 2], 16) for i in (1, 3, 5))
    if k < 1:
        r, g, b = (int(c * k) for c in (r, g, b))
    else:
        r, g, b = (int(c + (255 - c) * (k - 1)) for c in (r, g, b))
    return f"#{max(0, min(255, r)):02X}{max(0, min(255, g)):02X}{max(0, min(255, b)):02X}"


def muted(color):
    """The classic palette: the same hue, softer and warmer."""
    r, g, b = (int(color[i:i + 2], 16) for i in (1, 3, 5))
    grey = (r + g + b) / 3
    r, g, b = (int(c * 0.72 + grey * 0.28) for c in (r, g, b))
    return f"#{min(255, r + 8):02X}{min(255, g + 4):02X}{b:02X}"


def features(seed):
    rnd = random.Random(seed * 7919 + 13)
    return dict(skin=rnd.choice(SKINS), hair=rnd.choice(HAIRS), hair_style=rnd.choice(HAIR_STYLES),
                back=rnd.randrange(8), shirt=rnd.choice(SHIRTS), eyes=rnd.choice(["dot", "smile", "dot", "wink"]),
                mouth=rnd.choice(["smile", "grin", "smile", "open"]), glasses=rnd.random() < 0.22,
                beard=rnd.random() < 0.15, freckles=rnd.random() < 0.18, earrings=rnd.random() < 0.2,
                collar=rnd.choice(["round", "vee", "collar"]), blush=rnd.random() < 0.5)


def portrait(f, style, sections=None):
    """The whole portrait, or only the named sections on a transparent ground."""
    classic = style == "classic"
    col = muted if classic else (lambda c: c)
    stroke = f' stroke="{INK}" stroke-width="5" stroke-linejoin="round"' if classic else ""
    thin = f' stroke="{INK}" stroke-width="3"' if classic else ""
    skin, hair, shirt = col(f["skin"]), col(f["hair"]), col(f["shirt"])
    back = BACKS[style][f["back"]]
    out = ["#SEC:ground",
           f'  <circle cx="128" cy="128" r="126" fill="{shade(back, 0.7)}"/>',
           f'  <circle cx="128" cy="128" r="120" fill="{back}"/>',
           "#SEC:clip", f'  <g clip-path="url(#round)">', "#SEC:ground",
           f'    <circle cx="128" cy="118" r="96" fill="{shade(back, 1.18)}" opacity="0.35"/>']
    hs = f["hair_style"]
    # Hair behind the head (no layer of a built avatar can lie under its face).
    out.append("#SEC:hair_back")
    if hs in ("long", "bob"):
        out.append(f'    <path d="M62 112 C58 60 198 60 194 112 L{200 if hs == "long" else 192} {200 if hs == "long" else 160} '
                   f'L{56 if hs == "long" else 64} {200 if hs == "long" else 160} Z" fill="{shade(hair, 0.85)}"{stroke}/>')
    if hs == "afro":
        out.append(f'    <circle cx="128" cy="96" r="74" fill="{hair}"{stroke}/>')
    if hs == "ponytail":
        out.append(f'    <ellipse cx="190" cy="124" rx="20" ry="40" fill="{shade(hair, 0.85)}"{stroke}/>')
    # Shoulders and clothes.
    out.append("#SEC:clothes")
    out.append(f'    <path d="M28 256 C32 196 78 176 128 176 C178 176 224 196 228 256 Z" fill="{shirt}"{stroke}/>')
    out.append(f'    <path d="M28 256 C32 214 60 196 88 188 L92 256 Z" fill="{shade(shirt, 0.85)}"/>')
    if f["collar"] == "vee":
        out.append(f'    <path d="M108 180 L128 212 L148 180 Z" fill="{skin}"{thin}/>')
    elif f["collar"] == "collar":
        out.append(f'    <path d="M100 180 L128 200 L118 214 Z M156 180 L128 200 L138 214 Z" fill="{shade(shirt, 1.35)}"{thin}/>')
    else:
        out.append(f'    <path d="M106 180 C112 194 144 194 150 180 Z" fill="{shade(skin, 0.9)}"{thin}/>')
    # Neck, ears, face.
    out.append("#SEC:head")
    out.append(f'    <rect x="110" y="150" width="36" height="36" rx="12" fill="{shade(skin, 0.88)}"/>')
    out.append(f'    <ellipse cx="76" cy="118" rx="12" ry="16" fill="{shade(skin, 0.92)}"{thin}/>')
    out.append(f'    <ellipse cx="180" cy="118" rx="12" ry="16" fill="{shade(skin, 0.92)}"{thin}/>')
    if f["earrings"]:
        out.append(f'    <circle cx="76" cy="138" r="5" fill="#F2B63D"/><circle cx="180" cy="138" r="5" fill="#F2B63D"/>')
    out.append(f'    <ellipse cx="128" cy="112" rx="52" ry="60" fill="{skin}"{stroke}/>')
    out.append(f'    <path d="M80 128 C86 164 110 172 128 172 C146 172 170 164 176 128 C168 156 148 166 128 166 '
               f'C108 166 88 156 80 128 Z" fill="{shade(skin, 0.9)}"/>')
    if f["beard"]:
        out.append(f'    <path d="M80 118 C82 168 110 176 128 176 C146 176 174 168 176 118 C170 150 150 150 128 150 '
                   f'C106 150 86 150 80 118 Z" fill="{hair}"{thin}/>')
    # Hair on top.
    out.append("#SEC:hair")
    top = {
        "short": "M72 112 C62 14 194 14 184 112 C176 86 150 78 128 78 C106 78 80 86 72 112 Z",
        "long": "M68 122 C56 10 200 10 188 122 C178 88 152 76 128 76 C104 76 78 88 68 122 Z",
        "bun": "M72 108 C62 18 194 18 184 108 C172 86 148 78 128 78 C108 78 84 86 72 108 Z",
        "curly": "M68 116 C50 80 70 36 100 42 C110 20 146 20 156 42 C186 36 206 80 188 116 C178 90 152 80 128 80 "
                 "C104 80 78 90 68 116 Z",
        "bald": "",
        "ponytail": "M70 112 C60 14 196 14 186 112 C174 86 148 76 128 76 C108 76 82 86 70 112 Z",
        "spiky": "M70 110 L72 60 L92 68 L96 38 L116 56 L128 28 L140 56 L160 38 L164 68 L184 60 L186 110 "
                 "C172 88 148 80 128 80 C108 80 84 88 70 110 Z",
        "bob": "M66 124 C52 14 204 14 190 124 C184 94 162 78 128 78 C94 78 72 94 66 124 Z",
        "side": "M70 112 C60 14 198 12 186 104 C162 96 132 76 112 74 C96 82 82 94 70 112 Z",
        "afro": "M62 114 C50 50 206 50 194 114 C182 90 154 82 128 82 C102 82 74 90 62 114 Z",
    }[hs]
    if hs == "bun":
        out.append(f'    <circle cx="128" cy="34" r="22" fill="{hair}"{stroke}/>')
    if top:
        out.append(f'    <path d="{top}" fill="{hair}"{stroke}/>')
        out.append(f'    <path d="{top}" fill="{shade(hair, 1.25)}" opacity="0.25" transform="translate(0,-4) scale(1,0.98)"/>')
    # Eyes and brows.
    out.append("#SEC:face")
    ink = INK
    for x in (106, 150):
        if f["eyes"] == "smile" or (f["eyes"] == "wink" and x == 150):
            out.append(f'    <path d="M{x - 9} 116 C{x - 5} 108 {x + 5} 108 {x + 9} 116" fill="none" stroke="{ink}" '
                       f'stroke-width="5" stroke-linecap="round"/>')
        else:
            out.append(f'    <circle cx="{x}" cy="114" r="7" fill="{ink}"/><circle cx="{x + 2}" cy="112" r="2.2" fill="#FFFFFF"/>')
        out.append(f'    <path d="M{x - 11} 98 C{x - 4} 93 {x + 4} 93 {x + 11} 98" fill="none" stroke="{shade(hair, 0.8)}" '
                   f'stroke-width="5" stroke-linecap="round"/>')
    if f["glasses"]:
        out.append(f'    <g fill="none" stroke="{ink}" stroke-width="4"><circle cx="106" cy="114" r="16"/>'
                   f'<circle cx="150" cy="114" r="16"/><path d="M122 112 L134 112"/></g>')
    if f["blush"]:
        out.append(f'    <ellipse cx="94" cy="136" rx="10" ry="6" fill="#E8747A" opacity="0.35"/>'
                   f'<ellipse cx="162" cy="136" rx="10" ry="6" fill="#E8747A" opacity="0.35"/>')
    if f["freckles"]:
        out.append(f'    <g fill="{shade(skin, 0.7)}">' + "".join(
            f'<circle cx="{x}" cy="{y}" r="2"/>' for x, y in ((96, 130), (102, 134), (90, 134), (160, 130), (154, 134), (166, 134))) + '</g>')
    # Nose and mouth.
    out.append(f'    <path d="M128 120 C124 130 124 134 130 136" fill="none" stroke="{shade(skin, 0.7)}" stroke-width="4" stroke-linecap="round"/>')
    mouth = f["mouth"]
    if mouth == "grin":
        out.append(f'    <path d="M108 148 C116 164 140 164 148 148 Z" fill="#FFFFFF" stroke="{ink}" stroke-width="4" stroke-linejoin="round"/>')
    elif mouth == "open":
        out.append(f'    <ellipse cx="128" cy="152" rx="10" ry="8" fill="#8A2F3A" stroke="{ink}" stroke-width="3"/>')
    else:
        out.append(f'    <path d="M112 148 C120 158 136 158 144 148" fill="none" stroke="{ink}" stroke-width="5" stroke-linecap="round"/>')
    out.append("#SEC:props")
    if f.get("reward"):
        out.append(f'    <path d="{HAT_PATHS[REWARD_HATS[f["reward"]]]}" fill="{col("#F2B63D")}"{stroke}/>')
    out.append("#SEC:clip")
    out.append('  </g>')
    out.append("#SEC:ground")
    if classic:
        out.append(f'  <circle cx="128" cy="128" r="122" fill="none" stroke="{INK}" stroke-width="6"/>')
    keep = None if sections is None else set(sections) | {"clip"}
    lines, current = [], "ground"
    for line in out:
        if line.startswith("#SEC:"):
            current = line[5:]
        elif keep is None or current in keep:
            lines.append(line)
    head = [f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {SIZE} {SIZE}" data-scale="1">',
            f'  <clipPath id="round"><circle cx="128" cy="128" r="124"/></clipPath>']
    return "\n".join(head + lines + ['</svg>']) + "\n"


def layer(style, body):
    """One picture layer of a built avatar: transparent but for its part."""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {SIZE} {SIZE}" data-scale="1">\n'
            + "".join(f"  {line}\n" for line in body) + "</svg>\n")


def part_layers(style):
    """The built avatar's parts: bases (skin tones), hair styles drawn light to take their tint,
    overlays (clothes), hats and their tiles. Names and ids for the catalogue come with them."""
    classic = style == "classic"
    col = muted if classic else (lambda c: c)
    stroke = f'stroke="{INK}" stroke-width="5" stroke-linejoin="round"' if classic else ""
    files = {}
    for i, skin in enumerate(SKINS):
        f = features(2000 + i)
        f.update(skin=skin, hair_style="bald", glasses=False, beard=False, earrings=False, mouth="smile")
        f.update(hair="#5A3A22")
        # The head and its ground: hair and clothes are layers of their own.
        files[f"img_base_{i + 1:02d}"] = portrait(f, style, ["ground", "head", "face"])
    for i, hs in enumerate(HAIR_STYLES):
        f = features(3000 + i)
        f.update(hair_style=hs, hair="#FFFFFF", beard=False)
        files[f"img_hair_{101 + i}"] = portrait(f, style, ["hair"])
    for i, shirt in enumerate(SHIRTS):
        f = features(4000 + i)
        f.update(shirt=shirt, collar=["round", "vee", "collar"][i % 3])
        files[f"img_overlay_{301 + i}"] = portrait(f, style, ["clothes"])
    for uid, name, shape, color, reward in HATS:
        body = [f'<path d="{HAT_PATHS[shape]}" fill="{col(color)}" {stroke} fill-rule="nonzero"/>']
        files[f"img_hat_{uid}"] = layer(style, body)
        hx, hy, rx, ry = TILE_HEAD
        skin = col(SKINS[1])
        edge = stroke or f'stroke="{shade(col(color), 0.7)}" stroke-width="5" stroke-linejoin="round"'
        tile = [f'<rect x="8" y="8" width="240" height="240" rx="56" fill="{BACKS[style][uid % 8]}"/>',
                f'<g transform="{HAT_TILE_FIT[shape]}">'
                f'<ellipse cx="{hx}" cy="{hy}" rx="{rx}" ry="{ry}" fill="{skin}" {stroke}/>'
                f'<circle cx="{hx - 20}" cy="{hy + 8}" r="7" fill="{INK}"/><circle cx="{hx + 20}" cy="{hy + 8}" r="7" fill="{INK}"/>'
                f'<path d="M{hx - 16} {hy + 32} Q{hx} {hy + 44} {hx + 16} {hy + 32}" fill="none" stroke="{INK}" stroke-width="5" stroke-linecap="round"/>'
                f'<path d="{HAT_PATHS[shape]}" fill="{col(color)}" {edge}/></g>']
        files[f"img_hat_tile_{uid}"] = layer(style, tile)
    return files


def online_avatar_definitions():
    """The catalogue of the built avatar's parts (a data asset of its own)."""
    b = 'assetBundleName="avatar_parts_classic" modernAvatarAssetBundleName="avatar_parts_modern"'
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<!-- Written by tools/art/avatars.py with the part pictures; ids are stored in saves, so keep them. -->',
             '<TavoOnlineAvatarDefinitions>', '  <bases>']
    for i, skin in enumerate(SKINS):
        r, g, bl = (int(skin[k:k + 2], 16) / 255 for k in (1, 3, 5))
        lines.append(f'    <TavoAvatarBase _uniqueId="{i + 1}" name="Skin {i + 1}" _displayOrder="{i}" '
                     f'_isDefault="{str(i == 0).lower()}" {b} resourceName="img_base_{i + 1:02d}" '
                     f'pickerColor="{r:.3f},{g:.3f},{bl:.3f},1"/>')
    lines += ['  </bases>', '  <hairstyles>']
    for i, hs in enumerate(HAIR_STYLES):
        lines.append(f'    <TavoAvatarHairstyle _uniqueId="{101 + i}" name="{hs.capitalize()}" _displayOrder="{i}" '
                     f'_isDefault="{str(hs == "bald").lower()}" {b} resourceName="img_hair_{101 + i}"/>')
    lines += ['  </hairstyles>', '  <hairColors>']
    for i, hair in enumerate(HAIRS):
        r, g, bl = (int(hair[k:k + 2], 16) / 255 for k in (1, 3, 5))
        lines.append(f'    <TavoAvatarHairColor _uniqueId="{201 + i}" name="Hair colour {i + 1}" _displayOrder="{i}" '
                     f'_isDefault="{str(i == 0).lower()}" color="{r:.3f},{g:.3f},{bl:.3f},1"/>')
    lines += ['  </hairColors>', '  <overlays>']
    for i, _ in enumerate(SHIRTS):
        lines.append(f'    <TavoAvatarOverlay _uniqueId="{301 + i}" name="Outfit {i + 1}" _displayOrder="{i}" '
                     f'_isDefault="{str(i == 0).lower()}" {b} resourceName="img_overlay_{301 + i}"/>')
    lines += ['  </overlays>', '  <hats>']
    for i, (uid, name, shape, color, reward) in enumerate(HATS):
        lines.append(f'    <TavoAvatarHat _uniqueId="{uid}" name="{name}" _displayOrder="{i}" '
                     f'_isUnlockableReward="{str(reward).lower()}" _isActive="{str(not reward).lower()}" {b} '
                     f'resourceName="img_hat_{uid}" '
                     f'previewAsset="img_hat_tile_{uid}"/>')
    lines += ['  </hats>', '</TavoOnlineAvatarDefinitions>']
    return "\n".join(lines) + "\n"


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    except OSError:
        pass
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def avatar_definitions():
    """The catalogue's fixed avatars, as lines of its <avatarDefinitions> list."""
    lines = ['  <avatarDefinitions>']
    for i, name in enumerate(AVATARS + REWARD_AVATARS):
        reward = i >= len(AVATARS)
        lines.append(f'    <TavoAvatarDefinition _uniqueId="{i}" name="{name}" _displayOrder="{i}" '
                     f'_isDefault="{str(i == 0).lower()}" _isUnlockableReward="{str(reward).lower()}" '
                     f'_isActive="{str(not reward).lower()}" '
                     f'assetBundleName="avatars_relaxed_classic" modernAvatarAssetBundleName="avatars_relaxed_modern" '
                     f'resourceName="img_avatar_{RELAXED_OFFSET + i:04d}"/>')
    lines.append('  </avatarDefinitions>')
    return lines


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--content", default=os.path.join(ROOT, "content"))
    args = ap.parse_args(argv)
    bundles = os.path.join(args.content, "AssetBundles", "Android")
    write(os.path.join(args.content, "data", "social", "avatars", "OnlineAvatarDefinitions.xml"),
          online_avatar_definitions())
    for style in ("modern", "classic"):
        for i in range(len(AVATARS) + len(REWARD_AVATARS)):
            f = features(i)
            if i >= len(AVATARS):
                f["reward"] = REWARD_AVATARS[i - len(AVATARS)]
            write(os.path.join(bundles, f"avatars_relaxed_{style}", f"img_avatar_{RELAXED_OFFSET + i:04d}.svg"),
                  portrait(f, style))
        for i in BOT_PICTURES:
            write(os.path.join(bundles, f"avatars_relaxed_{style}", f"img_avatar_{i:04d}.svg"),
                  portrait(features(500 + i), style))
        for name, svg in part_layers(style).items():
            write(os.path.join(bundles, f"avatar_parts_{style}", f"{name}.svg"), svg)
        for i in LEAGUE_PARTICIPANTS:
            write(os.path.join(bundles, f"avatars_leagues_{style}", f"img_avatar_{i:03d}.svg"),
                  portrait(features(1000 + i), style))


if __name__ == "__main__":
    main()
