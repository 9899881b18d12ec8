#!/usr/bin/env python3
"""Writes the portraits of the twelve monthly special opponents as SVG: faces of the avatar family, each
crowned with a gold hat, as fixed avatars 40 to 51 of both art styles (not offered to the user).
    special_opponents.py [--content DIR]      (default: content)"""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import avatars  # noqa: E402

FIRST_ID = 40
# One hat a month, January first.
HATS = ["beanie", "beret", "cap", "star", "crown", "cap", "tophat", "beret", "star", "tophat", "beanie", "crown"]


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--content", default=os.path.join(avatars.ROOT, "content"))
    args = ap.parse_args(argv)
    bundles = os.path.join(args.content, "AssetBundles", "Android")
    for month, shape in enumerate(HATS):
        key = f"special_{month}"
        avatars.REWARD_HATS[key] = shape
        face = avatars.features(3000 + month)
        face["reward"] = key
        for style in ("modern", "classic"):
            name = f"img_avatar_{avatars.RELAXED_OFFSET + FIRST_ID + month:04d}.svg"
            avatars.write(os.path.join(bundles, f"avatars_relaxed_{style}", name), avatars.portrait(face, style))


if __name__ == "__main__":
    main()
