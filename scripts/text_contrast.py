#!/usr/bin/env python3
"""Contrast of every text of a screenshot with what lies behind it.

    text_contrast.py SHOT.png TEXTS.json [--min 4.5]

TEXTS.json is what an input script's `texts` command wrote at the frame of the
screenshot. For each text, the pixels of its rectangle that are far from the text's
own colour are its background; the ratio is the WCAG contrast of the text colour with
their median. Prints the lowest ratio of the screen and every text below --min, and
exits 1 when there is one.
"""

import json
import sys

from PIL import Image


def luminance(rgb):
    def channel(c):
        c = c / 255.0
        return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (channel(v) for v in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def ratio(a, b):
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


def median(values):
    values = sorted(values)
    return values[len(values) // 2]


def background(img, rect, colour, offset_x):
    x, y, w, h = rect
    x0, y0 = max(0, int(x + offset_x)), max(0, int(y))
    x1, y1 = min(img.width, int(x + offset_x + w)), min(img.height, int(y + h))
    if x1 <= x0 or y1 <= y0:
        return None
    far = []
    step = max(1, int(((x1 - x0) * (y1 - y0) / 4000) ** 0.5))
    px = img.load()
    for yy in range(y0, y1, step):
        for xx in range(x0, x1, step):
            p = px[xx, yy][:3]
            if sum(abs(p[i] - colour[i]) for i in range(3)) > 120:
                far.append(p)
    if len(far) < 4:
        return None
    return tuple(median([p[i] for p in far]) for i in range(3))


def main(argv):
    if len(argv) < 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    shot, texts_file = argv[1], argv[2]
    minimum = float(argv[argv.index("--min") + 1]) if "--min" in argv else 4.5
    img = Image.open(shot).convert("RGB")
    data = json.load(open(texts_file, encoding="utf-8"))
    screen_w, screen_h = data["screen"]
    # A landscape window shows the portrait screen in its middle, between bars.
    scale = img.height / screen_h
    offset_x = (img.width - screen_w * scale) / 2
    worst, low = None, []
    # A text in coloured runs is measured run by run, each against the same ground.
    shown = []
    for t in data["texts"]:
        for run in t.get("runs", [t]):
            shown.append({"text": run["text"], "color": run["color"], "rect": t["rect"]})
    for t in shown:
        colour = tuple(round(c * 255) for c in t["color"][:3])
        rect = [v * scale for v in t["rect"]]
        bg = background(img, rect, colour, offset_x)
        if bg is None:
            continue
        r = ratio(colour, bg)
        if worst is None or r < worst[0]:
            worst = (r, t["text"])
        if r < minimum:
            low.append((r, t["text"], colour, bg))
    name = shot.rsplit("/", 1)[-1]
    if worst is None:
        print(f"{name}: no text to measure")
        return 0
    print(f"{name}: lowest contrast {worst[0]:.2f}:1 ({worst[1][:24]!r})")
    for r, text, colour, bg in sorted(low):
        print(f"  below {minimum}:1: {r:.2f}:1 {text[:30]!r} colour {colour} on {bg}")
    return 1 if low else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
