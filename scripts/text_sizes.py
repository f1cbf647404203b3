#!/usr/bin/env python3
"""Sizes of the texts a child must read in a race, from a screen's text list.

    text_sizes.py TEXTS.json

TEXTS.json is what an input script's `texts` command wrote. The letters on the road's
tiles must be at least as big as the letters on the keys, and the characters above
them at least 16 px on a 540 px wide screen (in proportion on others). Prints the
sizes found and exits 1 when a text is too small.
"""

import json
import sys

CHARACTER_PX_AT_540 = 16
# Sizes are measured to a fraction of a pixel; half a pixel is the same size.
SLACK = 0.5


def is_han(text):
    return any("\u4e00" <= ch <= "\u9fff" for ch in text)


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    name = argv[1].rsplit("/", 1)[-1]
    data = json.load(open(argv[1], encoding="utf-8"))
    width = data["screen"][0]
    keys = [t["size"] for t in data["texts"]
            if not t.get("world") and "/mkeysNode/Key_" in t.get("path", "") and t["text"].isalpha()]
    tiles = [t for t in data["texts"] if t.get("world") and "RoadABCEntity" in t.get("path", "")]
    letters = [t for t in tiles if not is_han(t["text"])]
    characters = [t for t in tiles if is_han(t["text"])]
    if not tiles:
        print(f"{name}: no road tiles to measure")
        return 0
    bad = []
    character_min = CHARACTER_PX_AT_540 * width / 540
    for t in characters:
        if t["size"] + SLACK < character_min:
            bad.append(f"character {t['text']!r} {t['size']:.1f} px, under {character_min:.1f}")
    key = max(keys) if keys else None
    if key is not None:
        for t in letters:
            if t["size"] + SLACK < key:
                bad.append(f"tile letter {t['text']!r} {t['size']:.1f} px, under the keys' {key:.1f}")

    def smallest(ts):
        return f"{min(t['size'] for t in ts):.1f} px" if ts else "none"

    print(f"{name}: tile letters {smallest(letters)}, characters {smallest(characters)}, "
          f"keys {'%.1f px' % key if key is not None else 'not shown'}")
    for line in bad:
        print("  too small: " + line)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
