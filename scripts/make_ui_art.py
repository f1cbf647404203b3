#!/usr/bin/env python3
"""Writes the interface pictures of the game as SVG sources under assets/art/ui/.

Every picture is built from a few shared shapes (rounded tiles with a darker lip,
bold outlined type, soft highlights) and one palette, so the screens look like one
family: bright colours, round corners, thick dark outlines that stay readable on a
small phone. The SVGs are committed; run this again after changing a shape:

    python3 scripts/make_ui_art.py

The build renders each SVG to PNG with rsvg-convert at the size written in it
(reference pixels of a 1080-wide screen).
"""

import math
import os
import sys

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "art", "ui")

INK = "#2B3A67"        # outlines and dark type
CREAM = "#FFF8E7"      # panel faces
WHITE = "#FFFFFF"
FONT = "Noto Sans CJK SC, Noto Sans, sans-serif"

# Base colour, lip (darker) and highlight of each button hue.
HUES = {
    "green": ("#5CCB5F", "#3A9B3D", "#A5EBA6"),
    "orange": ("#FFA62B", "#D9791A", "#FFD79A"),
    "blue": ("#42A5F5", "#1F6FC0", "#A9D6FB"),
    "pink": ("#F06292", "#C2386B", "#F8B3CB"),
    "purple": ("#9575CD", "#6447A3", "#CDBDEB"),
    "yellow": ("#FFD54F", "#E0A800", "#FFF0B3"),
    "red": ("#EF5350", "#B8322F", "#F9AAA8"),
    "grey": ("#B0BEC5", "#7F8F97", "#E3E9EC"),
    "teal": ("#26A69A", "#00796B", "#B2DFDB"),
}

written = []


def svg(path, w, h, body, defs=""):
    full = os.path.join(OUT, path + ".svg")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    text = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
            f'<defs>{defs}</defs>\n{body}\n</svg>\n')
    with open(full, "w", encoding="utf-8") as f:
        f.write(text)
    written.append(path)


def label(x, y, text, size, fill=WHITE, stroke=INK, sw=None, anchor="middle"):
    sw = sw if sw is not None else max(3, size // 9)
    # rsvg-convert places CJK text as if "central" were the top of the em box, so the
    # baseline is set by hand: a glyph's middle sits about 0.35 em above it.
    base = round(y + 0.35 * size, 1)
    return (f'<text x="{x}" y="{base}" font-family="{FONT}" font-weight="900" font-size="{size}" '
            f'text-anchor="{anchor}" fill="{fill}" stroke="{stroke}" '
            f'stroke-width="{sw}" stroke-linejoin="round" paint-order="stroke">{text}</text>')


def tile(x, y, w, h, hue, r=None, pressed=False, outline=6):
    """A rounded block with a darker lip under it; pressed sinks it onto the lip."""
    base, lip, light = HUES[hue] if isinstance(hue, str) else hue
    r = r if r is not None else min(w, h) * 0.28
    depth = max(6, h * 0.09)
    o = outline / 2
    top = y + o + (depth * 0.75 if pressed else 0)
    face_h = h - outline - depth
    parts = [
        f'<rect x="{x + o}" y="{y + o + depth}" width="{w - outline}" height="{face_h}" rx="{r}" fill="{lip}" stroke="{INK}" stroke-width="{outline}"/>',
        f'<rect x="{x + o}" y="{top}" width="{w - outline}" height="{face_h}" rx="{r}" fill="{lip if pressed else base}" stroke="{INK}" stroke-width="{outline}"/>',
    ]
    if not pressed:
        parts.append(f'<rect x="{x + o + w * 0.08}" y="{top + face_h * 0.1}" width="{w * 0.84 - outline}" height="{face_h * 0.28}" rx="{face_h * 0.14}" fill="{light}" opacity="0.55"/>')
    else:
        parts.append(f'<rect x="{x + o + w * 0.06}" y="{top + face_h * 0.1}" width="{w * 0.88 - outline}" height="{face_h * 0.8}" rx="{r * 0.8}" fill="{base}" opacity="0.6"/>')
    return "".join(parts), top + face_h / 2


def star(cx, cy, r_out, r_in, fill, stroke=INK, sw=6):
    pts = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        r = r_out if i % 2 == 0 else r_in
        pts.append(f"{cx + r * math.cos(a):.1f},{cy + r * math.sin(a):.1f}")
    return f'<polygon points="{" ".join(pts)}" fill="{fill}" stroke="{stroke}" stroke-width="{sw}" stroke-linejoin="round"/>'


GREY = '<filter id="grey"><feColorMatrix type="saturate" values="0"/><feComponentTransfer><feFuncR type="linear" slope="0.7" intercept="0.25"/><feFuncG type="linear" slope="0.7" intercept="0.25"/><feFuncB type="linear" slope="0.7" intercept="0.28"/></feComponentTransfer></filter>'


# --------------------------------------------------------------------------- icons

def diamond(cx, cy, s):
    t, m, b = cy - s * 0.42, cy - s * 0.12, cy + s * 0.48
    l, r = cx - s * 0.48, cx + s * 0.48
    return (f'<polygon points="{l},{m} {cx - s * 0.26},{t} {cx + s * 0.26},{t} {r},{m} {cx},{b}" fill="#4DD0E1" stroke="{INK}" stroke-width="{s * 0.06}" stroke-linejoin="round"/>'
            f'<polygon points="{l},{m} {r},{m} {cx},{b}" fill="#26A6C9"/>'
            f'<polygon points="{cx - s * 0.26},{t} {cx},{m} {cx + s * 0.26},{t}" fill="#B2F0F7"/>'
            f'<polygon points="{cx - s * 0.2},{m} {cx},{b} {cx + s * 0.2},{m}" fill="#5FDCEB"/>'
            f'<polygon points="{l},{m} {cx - s * 0.26},{t} {cx + s * 0.26},{t} {r},{m} {cx},{b}" fill="none" stroke="{INK}" stroke-width="{s * 0.06}" stroke-linejoin="round"/>'
            f'<circle cx="{cx - s * 0.18}" cy="{t + s * 0.12}" r="{s * 0.05}" fill="{WHITE}"/>')


def coin(cx, cy, s):
    return (f'<circle cx="{cx}" cy="{cy + s * 0.04}" r="{s * 0.44}" fill="#E0A000" stroke="{INK}" stroke-width="{s * 0.06}"/>'
            f'<circle cx="{cx}" cy="{cy}" r="{s * 0.42}" fill="#FFD23F" stroke="{INK}" stroke-width="{s * 0.06}"/>'
            f'<circle cx="{cx}" cy="{cy}" r="{s * 0.3}" fill="none" stroke="#E0A000" stroke-width="{s * 0.05}"/>'
            + star(cx, cy, s * 0.2, s * 0.09, "#FFF3B0", "#E0A000", s * 0.03))


def padlock(cx, cy, s, body="#FFC107"):
    return (f'<path d="M{cx - s * 0.24},{cy} v{-s * 0.14} a{s * 0.24},{s * 0.24} 0 0 1 {s * 0.48},0 v{s * 0.14}" fill="none" stroke="{INK}" stroke-width="{s * 0.16}" stroke-linecap="round"/>'
            f'<path d="M{cx - s * 0.24},{cy} v{-s * 0.14} a{s * 0.24},{s * 0.24} 0 0 1 {s * 0.48},0 v{s * 0.14}" fill="none" stroke="#CFD8DC" stroke-width="{s * 0.08}" stroke-linecap="round"/>'
            f'<rect x="{cx - s * 0.38}" y="{cy - s * 0.04}" width="{s * 0.76}" height="{s * 0.52}" rx="{s * 0.12}" fill="{body}" stroke="{INK}" stroke-width="{s * 0.06}"/>'
            f'<circle cx="{cx}" cy="{cy + s * 0.17}" r="{s * 0.07}" fill="{INK}"/>'
            f'<rect x="{cx - s * 0.03}" y="{cy + s * 0.18}" width="{s * 0.06}" height="{s * 0.14}" fill="{INK}"/>')


def note(cx, cy, s, fill):
    return (f'<ellipse cx="{cx - s * 0.18}" cy="{cy + s * 0.26}" rx="{s * 0.16}" ry="{s * 0.12}" fill="{fill}" stroke="{INK}" stroke-width="{s * 0.05}"/>'
            f'<ellipse cx="{cx + s * 0.26}" cy="{cy + s * 0.16}" rx="{s * 0.16}" ry="{s * 0.12}" fill="{fill}" stroke="{INK}" stroke-width="{s * 0.05}"/>'
            f'<path d="M{cx - s * 0.03},{cy + s * 0.26} V{cy - s * 0.3} L{cx + s * 0.41},{cy - s * 0.4} V{cy + s * 0.16}" fill="none" stroke="{INK}" stroke-width="{s * 0.07}" stroke-linejoin="round"/>'
            f'<path d="M{cx - s * 0.03},{cy - s * 0.3} L{cx + s * 0.41},{cy - s * 0.4} V{cy - s * 0.24} L{cx - s * 0.03},{cy - s * 0.14} Z" fill="{INK}"/>')


def speaker(cx, cy, s, fill, waves=True):
    out = (f'<path d="M{cx - s * 0.38},{cy - s * 0.13} h{s * 0.16} l{s * 0.22},{-s * 0.2} v{s * 0.66} l{-s * 0.22},{-s * 0.2} h{-s * 0.16} Z" '
           f'fill="{fill}" stroke="{INK}" stroke-width="{s * 0.05}" stroke-linejoin="round"/>')
    if waves:
        for k in (0.16, 0.3):
            out += f'<path d="M{cx + s * 0.08 + s * k * 0.3},{cy - s * k} a{s * k},{s * k} 0 0 1 0,{2 * s * k}" fill="none" stroke="{INK}" stroke-width="{s * 0.06}" stroke-linecap="round"/>'
    return out


def phone(cx, cy, s, fill):
    out = f'<rect x="{cx - s * 0.18}" y="{cy - s * 0.32}" width="{s * 0.36}" height="{s * 0.64}" rx="{s * 0.07}" fill="{fill}" stroke="{INK}" stroke-width="{s * 0.05}"/>'
    out += f'<rect x="{cx - s * 0.11}" y="{cy - s * 0.22}" width="{s * 0.22}" height="{s * 0.36}" rx="{s * 0.03}" fill="{WHITE}"/>'
    for side in (-1, 1):
        out += f'<path d="M{cx + side * s * 0.27},{cy - s * 0.16} q{side * s * 0.08},{s * 0.16} 0,{s * 0.32}" fill="none" stroke="{INK}" stroke-width="{s * 0.05}" stroke-linecap="round"/>'
        out += f'<path d="M{cx + side * s * 0.37},{cy - s * 0.24} q{side * s * 0.1},{s * 0.24} 0,{s * 0.48}" fill="none" stroke="{INK}" stroke-width="{s * 0.05}" stroke-linecap="round"/>'
    return out


def cross_out(cx, cy, s):
    return f'<line x1="{cx - s * 0.36}" y1="{cy - s * 0.36}" x2="{cx + s * 0.36}" y2="{cy + s * 0.36}" stroke="#E53935" stroke-width="{s * 0.1}" stroke-linecap="round"/>'


def check(cx, cy, s, fill="#43A047"):
    return (f'<circle cx="{cx}" cy="{cy}" r="{s * 0.45}" fill="{fill}" stroke="{INK}" stroke-width="{s * 0.07}"/>'
            f'<path d="M{cx - s * 0.22},{cy + s * 0.01} l{s * 0.15},{s * 0.15} l{s * 0.29},{-s * 0.3}" fill="none" stroke="{WHITE}" stroke-width="{s * 0.11}" stroke-linecap="round" stroke-linejoin="round"/>')


# --------------------------------------------------------------------------- heroes

# Each hero: name, backdrop colour, and a function drawing the face in a 100-unit box
# centred at (50, 54). Kept very different in silhouette (ears, hair, horns) and colour
# so that a small child tells the nine apart from the head alone.

def face_base(skin, extra_back="", extra_front="", cheeks="#FF8A80", eyes_y=52, muzzle=None):
    out = extra_back
    out += f'<circle cx="50" cy="56" r="30" fill="{skin}" stroke="{INK}" stroke-width="3.5"/>'
    if muzzle:
        out += f'<ellipse cx="50" cy="66" rx="15" ry="11" fill="{muzzle}" stroke="{INK}" stroke-width="2.5"/>'
    out += f'<circle cx="39" cy="{eyes_y}" r="4.2" fill="{INK}"/><circle cx="61" cy="{eyes_y}" r="4.2" fill="{INK}"/>'
    out += f'<circle cx="40.3" cy="{eyes_y - 1.5}" r="1.4" fill="{WHITE}"/><circle cx="62.3" cy="{eyes_y - 1.5}" r="1.4" fill="{WHITE}"/>'
    out += f'<ellipse cx="31" cy="{eyes_y + 10}" rx="5" ry="3.2" fill="{cheeks}" opacity="0.8"/><ellipse cx="69" cy="{eyes_y + 10}" rx="5" ry="3.2" fill="{cheeks}" opacity="0.8"/>'
    out += f'<path d="M43,{eyes_y + 13} q7,7 14,0" fill="none" stroke="{INK}" stroke-width="3" stroke-linecap="round"/>'
    return out + extra_front


def hero_boy_cap():
    back = ""
    front = ('<path d="M20,48 q2,-26 30,-27 q28,1 30,27 z" fill="#1E88E5" stroke="#2B3A67" stroke-width="3.5" stroke-linejoin="round"/>'
             '<path d="M48,44 q24,-4 38,4 q-4,6 -14,5 q-12,-3 -24,-1 z" fill="#1565C0" stroke="#2B3A67" stroke-width="3" stroke-linejoin="round"/>'
             '<circle cx="50" cy="22" r="4" fill="#FFD54F" stroke="#2B3A67" stroke-width="2.5"/>')
    return face_base("#FFD9B3", back, front, eyes_y=56)


def hero_girl_pigtails():
    back = ('<circle cx="18" cy="58" r="12" fill="#5D4037" stroke="#2B3A67" stroke-width="3.5"/>'
            '<circle cx="82" cy="58" r="12" fill="#5D4037" stroke="#2B3A67" stroke-width="3.5"/>'
            '<circle cx="24" cy="46" r="5" fill="#E53935" stroke="#2B3A67" stroke-width="2.5"/>'
            '<circle cx="76" cy="46" r="5" fill="#E53935" stroke="#2B3A67" stroke-width="2.5"/>')
    front = '<path d="M21,52 q1,-28 29,-29 q28,1 29,29 q-10,-14 -29,-13 q-19,-1 -29,13 z" fill="#5D4037" stroke="#2B3A67" stroke-width="3.5" stroke-linejoin="round"/>'
    return face_base("#FFE0C2", back, front, eyes_y=56)


def hero_boy_spiky():
    spikes = "M22,50 L20,30 L32,36 L34,18 L44,30 L50,14 L56,30 L66,18 L68,36 L80,30 L78,50 q-10,-12 -28,-12 q-18,0 -28,12 z"
    front = f'<path d="{spikes}" fill="#2E7D32" stroke="#2B3A67" stroke-width="3.5" stroke-linejoin="round"/>'
    front += '<rect x="34" y="50" width="13" height="9" rx="4" fill="none" stroke="#2B3A67" stroke-width="2.5"/><rect x="53" y="50" width="13" height="9" rx="4" fill="none" stroke="#2B3A67" stroke-width="2.5"/><line x1="47" y1="54" x2="53" y2="54" stroke="#2B3A67" stroke-width="2.5"/>'
    return face_base("#F5C99B", "", front, eyes_y=55)


def hero_girl_bun():
    back = '<circle cx="50" cy="20" r="13" fill="#7B1FA2" stroke="#2B3A67" stroke-width="3.5"/>'
    front = ('<path d="M21,54 q0,-30 29,-30 q29,0 29,30 q-6,-16 -29,-17 q-23,1 -29,17 z" fill="#7B1FA2" stroke="#2B3A67" stroke-width="3.5" stroke-linejoin="round"/>'
             '<path d="M62,26 l14,-8 l-2,14 z M62,26 l4,14 l10,-8 z" fill="#FF80AB" stroke="#2B3A67" stroke-width="2.5" stroke-linejoin="round"/>'
             '<circle cx="64" cy="28" r="3.5" fill="#FF4081" stroke="#2B3A67" stroke-width="2"/>')
    return face_base("#FFE3CC", back, front, eyes_y=57)


def hero_bear():
    back = ('<circle cx="25" cy="30" r="11" fill="#8D6E63" stroke="#2B3A67" stroke-width="3.5"/><circle cx="25" cy="30" r="5" fill="#D7A98C"/>'
            '<circle cx="75" cy="30" r="11" fill="#8D6E63" stroke="#2B3A67" stroke-width="3.5"/><circle cx="75" cy="30" r="5" fill="#D7A98C"/>')
    front = '<ellipse cx="50" cy="61" rx="5" ry="3.5" fill="#2B3A67"/>'
    return face_base("#8D6E63", back, front, cheeks="#E57373", eyes_y=50, muzzle="#D7B49E")


def hero_rabbit():
    back = ('<ellipse cx="37" cy="18" rx="8" ry="20" fill="#FAFAFA" stroke="#2B3A67" stroke-width="3.5"/><ellipse cx="37" cy="20" rx="3.5" ry="13" fill="#F8BBD0"/>'
            '<ellipse cx="63" cy="18" rx="8" ry="20" fill="#FAFAFA" stroke="#2B3A67" stroke-width="3.5"/><ellipse cx="63" cy="20" rx="3.5" ry="13" fill="#F8BBD0"/>')
    front = '<path d="M46,61 h8 l-4,4 z" fill="#F06292" stroke="#2B3A67" stroke-width="2" stroke-linejoin="round"/><rect x="46" y="70" width="8" height="6" rx="1.5" fill="#FFFFFF" stroke="#2B3A67" stroke-width="2"/>'
    return face_base("#FAFAFA", back, front, cheeks="#F48FB1", eyes_y=54)


def hero_dragon():
    back = ('<path d="M30,34 L22,10 L40,28 z" fill="#FFCA28" stroke="#2B3A67" stroke-width="3" stroke-linejoin="round"/>'
            '<path d="M70,34 L78,10 L60,28 z" fill="#FFCA28" stroke="#2B3A67" stroke-width="3" stroke-linejoin="round"/>'
            '<path d="M44,28 L50,16 L56,28 z" fill="#FF7043" stroke="#2B3A67" stroke-width="3" stroke-linejoin="round"/>')
    front = '<circle cx="45" cy="63" r="1.8" fill="#2B3A67"/><circle cx="55" cy="63" r="1.8" fill="#2B3A67"/>'
    return face_base("#66BB6A", back, front, cheeks="#FFAB91", eyes_y=50, muzzle="#C5E1A5")


def hero_monkey():
    back = ('<circle cx="18" cy="56" r="10" fill="#A1887F" stroke="#2B3A67" stroke-width="3.5"/><circle cx="18" cy="56" r="5" fill="#FFCCBC"/>'
            '<circle cx="82" cy="56" r="10" fill="#A1887F" stroke="#2B3A67" stroke-width="3.5"/><circle cx="82" cy="56" r="5" fill="#FFCCBC"/>')
    inner = '<path d="M26,60 q0,-22 12,-22 q12,0 12,8 q0,-8 12,-8 q12,0 12,22 q0,22 -24,22 q-24,0 -24,-22 z" fill="#FFCCBC" stroke="#2B3A67" stroke-width="2.5"/>'
    out = back + '<circle cx="50" cy="56" r="30" fill="#795548" stroke="#2B3A67" stroke-width="3.5"/>' + inner
    out += '<path d="M44,28 q6,-10 12,-4" fill="none" stroke="#2B3A67" stroke-width="3" stroke-linecap="round"/>'
    out += '<circle cx="40" cy="52" r="4.2" fill="#2B3A67"/><circle cx="60" cy="52" r="4.2" fill="#2B3A67"/><circle cx="41.3" cy="50.5" r="1.4" fill="#FFFFFF"/><circle cx="61.3" cy="50.5" r="1.4" fill="#FFFFFF"/>'
    out += '<path d="M40,68 q10,9 20,0" fill="none" stroke="#2B3A67" stroke-width="3" stroke-linecap="round"/>'
    return out


def hero_deer():
    antler = lambda s: (f'<path d="M{50 + s * 14},30 q{s * 4},-12 {s * 14},-20 M{50 + s * 21},20 q{s * 8},-2 {s * 12},-10 M{50 + s * 18},24 q{-s * 2},-8 {s * 2},-14" '
                        f'fill="none" stroke="#6D4C41" stroke-width="5" stroke-linecap="round"/>')
    back = antler(-1) + antler(1)
    back += ('<ellipse cx="20" cy="44" rx="11" ry="6" fill="#D7A26A" stroke="#2B3A67" stroke-width="3" transform="rotate(-25 20 44)"/>'
             '<ellipse cx="80" cy="44" rx="11" ry="6" fill="#D7A26A" stroke="#2B3A67" stroke-width="3" transform="rotate(25 80 44)"/>')
    front = ('<circle cx="34" cy="40" r="2.6" fill="#FFF3E0"/><circle cx="66" cy="40" r="2.6" fill="#FFF3E0"/><circle cx="50" cy="34" r="2.6" fill="#FFF3E0"/>'
             '<ellipse cx="50" cy="63" rx="5" ry="3.5" fill="#2B3A67"/>')
    return face_base("#D7A26A", back, front, cheeks="#FF8A65", eyes_y=51, muzzle="#FFE0B2")


HEROES = [
    ("#90CAF9", hero_boy_cap), ("#F8BBD0", hero_girl_pigtails), ("#C5E1A5", hero_boy_spiky),
    ("#E1BEE7", hero_girl_bun), ("#FFE0B2", hero_bear), ("#B3E5FC", hero_rabbit),
    ("#FFF59D", hero_dragon), ("#FFCCBC", hero_monkey), ("#DCEDC8", hero_deer),
]
RING = ["#1E88E5", "#E53935", "#43A047", "#8E24AA", "#6D4C41", "#EC407A", "#F9A825", "#F4511E", "#7CB342"]


def heroes():
    for i, (bg, face) in enumerate(HEROES, start=1):
        code = f"{i:02d}"
        # Head for the ranking line: a coloured ring so heads stay apart on the line.
        svg(f"GameForm/UI_touxiang_0{code}", 120, 120,
            f'<circle cx="60" cy="60" r="55" fill="{bg}"/>'
            f'<g clip-path="url(#round)"><g transform="translate(14,14) scale(0.92)">{face()}</g></g>'
            f'<circle cx="60" cy="60" r="55" fill="none" stroke="{RING[i - 1]}" stroke-width="8"/>'
            f'<circle cx="60" cy="60" r="59" fill="none" stroke="{INK}" stroke-width="2"/>',
            '<clipPath id="round"><circle cx="60" cy="60" r="52"/></clipPath>')
        # Pointer under the player's head (robots' pointers are turned over by the form).
        svg(f"GameForm/UI_sanjiaoxing_0{code}", 48, 36,
            f'<path d="M6,5 H42 L24,31 Z" fill="{RING[i - 1]}" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>')
        # Shop and reward icon: the same face on a rounded card with a floor shadow.
        svg(f"Hero/Hero_{code}", 256, 256,
            f'<rect x="6" y="6" width="244" height="244" rx="52" fill="{bg}" stroke="{INK}" stroke-width="8"/>'
            f'<rect x="24" y="20" width="208" height="46" rx="23" fill="{WHITE}" opacity="0.35"/>'
            f'<ellipse cx="128" cy="222" rx="70" ry="12" fill="{INK}" opacity="0.18"/>'
            f'<g transform="translate(23,26) scale(2.1)">{face()}</g>')


# --------------------------------------------------------------------------- common

def common():
    svg("Common/TY_tb_zuanshi", 96, 96, diamond(48, 50, 88))
    svg("Common/TY_tb_jinbi", 96, 96, coin(48, 48, 90))
    svg("Common/icon_lock", 96, 96, padlock(48, 50, 90))
    svg("Common/star_on", 120, 120, star(60, 64, 54, 24, "#FFD23F"))
    svg("Common/star_off", 120, 120, star(60, 64, 54, 24, "#CFD8DC"))
    for i, (top, bottom, hill1, hill2) in enumerate([("#7FD3FF", "#D7F3FF", "#8BD66B", "#5DBB4A"),
                                                     ("#FFC98B", "#FFF1D6", "#A6DC7A", "#6CC24A")], start=1):
        clouds = "".join(f'<g opacity="0.95"><ellipse cx="{x}" cy="{y}" rx="{90 * k}" ry="{40 * k}" fill="{WHITE}"/>'
                         f'<circle cx="{x - 40 * k}" cy="{y - 20 * k}" r="{40 * k}" fill="{WHITE}"/><circle cx="{x + 30 * k}" cy="{y - 30 * k}" r="{50 * k}" fill="{WHITE}"/></g>'
                         for x, y, k in [(220, 330, 1.2), (820, 520, 1.0), (450, 760, 0.8)])
        sun = '<circle cx="900" cy="220" r="110" fill="#FFE066" stroke="#FFB300" stroke-width="10"/>' if i == 1 else \
              '<circle cx="160" cy="240" r="100" fill="#FFF59D" stroke="#FFCA28" stroke-width="10"/>'
        svg(f"Common/bg_00{i}", 1080, 1920,
            f'<rect width="1080" height="1920" fill="url(#sky{i})"/>{sun}{clouds}'
            f'<path d="M0,1400 Q270,1240 560,1380 T1080,1320 V1920 H0 Z" fill="{hill1}"/>'
            f'<path d="M0,1560 Q360,1440 700,1560 T1080,1520 V1920 H0 Z" fill="{hill2}"/>'
            + "".join(f'<circle cx="{x}" cy="{y}" r="14" fill="{c}"/>' for x, y, c in
                      [(120, 1620, "#FFEB3B"), (300, 1700, "#FF80AB"), (520, 1660, "#FFFFFF"), (760, 1720, "#FFEB3B"), (950, 1640, "#FF80AB")]),
            f'<linearGradient id="sky{i}" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/></linearGradient>')
    for hue in ("green", "orange", "blue", "pink", "yellow", "grey"):
        for pressed in (False, True):
            body, _ = tile(0, 0, 400, 150, hue, r=60, pressed=pressed)
            svg(f"Common/btn_{hue}{'_pressed' if pressed else ''}", 400, 150, body)
    for pressed in (False, True):
        sfx = "_pressed" if pressed else ""
        dy = 6 if pressed else 0
        svg(f"Common/btn_close{sfx}", 120, 120,
            f'<circle cx="60" cy="66" r="52" fill="#B8322F" stroke="{INK}" stroke-width="6"/>'
            f'<circle cx="60" cy="{58 + dy}" r="52" fill="{"#D94441" if pressed else "#EF5350"}" stroke="{INK}" stroke-width="6"/>'
            f'<path d="M40,{38 + dy} L80,{78 + dy} M80,{38 + dy} L40,{78 + dy}" stroke="{WHITE}" stroke-width="14" stroke-linecap="round"/>')
        house = (f'<path d="M34,{64 + dy} L70,{34 + dy} L106,{64 + dy}" fill="none" stroke="{WHITE}" stroke-width="12" stroke-linecap="round" stroke-linejoin="round"/>'
                 f'<path d="M44,{62 + dy} V{96 + dy} H96 V{62 + dy}" fill="none" stroke="{WHITE}" stroke-width="12" stroke-linejoin="round"/>'
                 f'<rect x="62" y="{76 + dy}" width="16" height="20" fill="{WHITE}"/>')
        svg(f"Common/btn_home{sfx}", 140, 140,
            f'<circle cx="70" cy="76" r="62" fill="#1F6FC0" stroke="{INK}" stroke-width="6"/>'
            f'<circle cx="70" cy="{68 + dy}" r="62" fill="{"#2F86D8" if pressed else "#42A5F5"}" stroke="{INK}" stroke-width="6"/>' + house)
        # The race's pause: two bars any child knows from a video player.
        bars = (f'<rect x="46" y="{40 + dy}" width="16" height="56" rx="6" fill="{WHITE}"/>'
                f'<rect x="78" y="{40 + dy}" width="16" height="56" rx="6" fill="{WHITE}"/>')
        svg(f"Common/btn_pause{sfx}", 140, 140,
            f'<circle cx="70" cy="76" r="62" fill="#C76A00" stroke="{INK}" stroke-width="6"/>'
            f'<circle cx="70" cy="{68 + dy}" r="62" fill="{"#E07F00" if pressed else "#FF9800"}" stroke="{INK}" stroke-width="6"/>' + bars)
    svg("Common/panel_bg", 900, 1100,
        f'<rect x="8" y="20" width="884" height="1072" rx="70" fill="#F0C27B" stroke="{INK}" stroke-width="8"/>'
        f'<rect x="8" y="8" width="884" height="1060" rx="70" fill="{CREAM}" stroke="{INK}" stroke-width="8"/>'
        f'<rect x="40" y="40" width="820" height="996" rx="48" fill="none" stroke="#F6D9A8" stroke-width="10" stroke-dasharray="2 26" stroke-linecap="round"/>')
    svg("Common/panel_title", 620, 150,
        f'<path d="M20,40 L70,40 L50,75 L70,110 L20,110 L40,75 Z" fill="#D9791A" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>'
        f'<path d="M600,40 L550,40 L570,75 L550,110 L600,110 L580,75 Z" fill="#D9791A" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>'
        f'<rect x="60" y="14" width="500" height="112" rx="56" fill="#FFA62B" stroke="{INK}" stroke-width="7"/>'
        f'<rect x="90" y="26" width="440" height="30" rx="15" fill="#FFD79A" opacity="0.7"/>')
    svg("Common/ribbon", 820, 220,
        f'<path d="M10,90 H130 V200 H10 L50,145 Z" fill="#C2386B" stroke="{INK}" stroke-width="7" stroke-linejoin="round"/>'
        f'<path d="M810,90 H690 V200 H810 L770,145 Z" fill="#C2386B" stroke="{INK}" stroke-width="7" stroke-linejoin="round"/>'
        f'<path d="M90,40 Q410,0 730,40 V170 Q410,130 90,170 Z" fill="#F06292" stroke="{INK}" stroke-width="8" stroke-linejoin="round"/>'
        f'<path d="M120,60 Q410,24 700,60" fill="none" stroke="#F8B3CB" stroke-width="12" stroke-linecap="round"/>')
    svg("Common/progress_bg", 560, 56,
        f'<rect x="4" y="4" width="552" height="48" rx="24" fill="#5C6B8A" stroke="{INK}" stroke-width="6"/>'
        f'<rect x="16" y="12" width="528" height="10" rx="5" fill="{INK}" opacity="0.35"/>')
    svg("Common/progress_fill", 560, 56,
        f'<rect x="4" y="4" width="552" height="48" rx="24" fill="#5CCB5F" stroke="{INK}" stroke-width="6"/>'
        f'<rect x="20" y="12" width="520" height="12" rx="6" fill="#A5EBA6"/>')
    svg("Common/mask_dark", 64, 64, '<rect width="64" height="64" fill="#10152A" opacity="0.7"/>')
    svg("Common/toast_bg", 760, 150,
        f'<rect x="6" y="6" width="748" height="138" rx="69" fill="{INK}" opacity="0.88"/>'
        f'<rect x="6" y="6" width="748" height="138" rx="69" fill="none" stroke="#FFD54F" stroke-width="6"/>')
    svg("Common/finger", 160, 160,
        f'<g transform="rotate(-20 80 80)"><rect x="62" y="10" width="34" height="90" rx="17" fill="#FFE0C2" stroke="{INK}" stroke-width="6"/>'
        f'<rect x="40" y="72" width="90" height="78" rx="32" fill="#FFE0C2" stroke="{INK}" stroke-width="6"/>'
        f'<path d="M66,20 q13,-8 26,0" fill="none" stroke="#FFFFFF" stroke-width="5" stroke-linecap="round"/></g>')
    svg("Common/logo", 820, 360,
        f'<rect x="30" y="40" width="760" height="280" rx="110" fill="#FFD54F" stroke="{INK}" stroke-width="10"/>'
        f'<rect x="70" y="62" width="680" height="60" rx="30" fill="#FFF0B3"/>'
        + label(410, 160, "拼音快跑", 150, fill="#FF7043", sw=16)
        + label(410, 268, "Pinyin Run", 52, fill=WHITE, sw=8))


# --------------------------------------------------------------------------- home

MODES = [
    # title, card hue, picture
    ("拼音赛跑", "blue"),
    ("追逐大战", "orange"),
    ("打砖块", "green"),
    ("叠叠高", "purple"),
]


def mode_picture(mode):
    if mode == 1:  # race: flag and two runners' track
        return ('<path d="M40,300 Q180,230 320,300" fill="none" stroke="#FFFFFF" stroke-width="26" stroke-linecap="round"/>'
                '<path d="M40,300 Q180,230 320,300" fill="none" stroke="#2B3A67" stroke-width="4" stroke-dasharray="16 16"/>'
                '<rect x="170" y="60" width="14" height="210" rx="7" fill="#8D6E63" stroke="#2B3A67" stroke-width="5"/>'
                '<path d="M184,66 H300 L276,106 L300,146 H184 Z" fill="#EF5350" stroke="#2B3A67" stroke-width="6" stroke-linejoin="round"/>'
                + label(240, 106, "a", 56, fill="#FFFFFF", sw=6)
                + star(80, 110, 36, 16, "#FFD23F") + star(300, 220, 26, 12, "#FFD23F", sw=5))
    if mode == 2:  # chase: a police car racing with speed lines
        return ('<path d="M20,150 h70 M10,200 h80 M30,250 h60" stroke="#FFFFFF" stroke-width="16" stroke-linecap="round"/>'
                '<rect x="170" y="100" width="40" height="30" rx="10" fill="#EF5350" stroke="#2B3A67" stroke-width="6"/>'
                '<rect x="210" y="100" width="40" height="30" rx="10" fill="#42A5F5" stroke="#2B3A67" stroke-width="6"/>'
                '<path d="M130,200 q10,-70 80,-70 q70,0 90,70 z" fill="#E3F2FD" stroke="#2B3A67" stroke-width="6" stroke-linejoin="round"/>'
                '<path d="M165,195 q8,-45 45,-48 v48 z M225,147 q42,3 55,48 h-55 z" fill="#90CAF9" stroke="#2B3A67" stroke-width="4" stroke-linejoin="round"/>'
                '<rect x="100" y="190" width="240" height="80" rx="32" fill="#1E88E5" stroke="#2B3A67" stroke-width="6"/>'
                '<rect x="120" y="222" width="200" height="18" rx="9" fill="#FFFFFF"/>'
                '<circle cx="160" cy="275" r="32" fill="#2B3A67"/><circle cx="160" cy="275" r="13" fill="#CFD8DC"/>'
                '<circle cx="285" cy="275" r="32" fill="#2B3A67"/><circle cx="285" cy="275" r="13" fill="#CFD8DC"/>'
                '<circle cx="330" cy="215" r="9" fill="#FFEB3B" stroke="#2B3A67" stroke-width="3"/>')
    if mode == 3:  # bricks and a ball
        bricks = ""
        colours = ["#EF5350", "#FFA62B", "#FFD54F", "#5CCB5F", "#42A5F5", "#9575CD"]
        for row in range(3):
            for col in range(3):
                x = 40 + col * 96 + (row % 2) * 20
                bricks += f'<rect x="{x}" y="{60 + row * 62}" width="86" height="52" rx="12" fill="{colours[(row * 3 + col) % 6]}" stroke="#2B3A67" stroke-width="5"/>'
        return (bricks + '<circle cx="180" cy="290" r="36" fill="#FFFFFF" stroke="#2B3A67" stroke-width="6"/>'
                '<circle cx="168" cy="278" r="10" fill="#E3F2FD"/>'
                + label(180, 292, "b", 40, fill="#2B3A67", stroke="#FFFFFF", sw=0))
    # stack: a tower of letter blocks
    blocks = ""
    for k, (x, c, ch) in enumerate([(110, "#EF5350", "c"), (150, "#FFD54F", "h"), (120, "#5CCB5F", "u")]):
        y = 250 - k * 86
        blocks += f'<rect x="{x}" y="{y}" width="120" height="80" rx="16" fill="{c}" stroke="#2B3A67" stroke-width="6"/>' + label(x + 60, y + 40, ch, 50, fill="#FFFFFF", sw=6)
    return ('<path d="M20,330 Q100,305 180,330 T340,330 V360 H20 Z" fill="#4FC3F7" stroke="#2B3A67" stroke-width="5"/>' + blocks)


def practice_picture():
    """An open exercise book with a tick and a star: the review of what went wrong."""
    return ('<path d="M40,110 Q110,80 180,110 V300 Q110,270 40,300 Z" fill="#FFFFFF" stroke="#2B3A67" stroke-width="6" stroke-linejoin="round"/>'
            '<path d="M320,110 Q250,80 180,110 V300 Q250,270 320,300 Z" fill="#FFF8E7" stroke="#2B3A67" stroke-width="6" stroke-linejoin="round"/>'
            + label(110, 190, "lü", 60, fill="#EF5350", sw=6)
            + '<path d="M220,190 l24,26 l50,-58" fill="none" stroke="#43A047" stroke-width="14" stroke-linecap="round" stroke-linejoin="round"/>'
            + star(300, 80, 40, 18, "#FFD23F"))


def words_picture():
    """A class's word card with a pencil: the words a teacher or parent brought."""
    return ('<rect x="60" y="90" width="240" height="200" rx="24" fill="#FFFFFF" stroke="#2B3A67" stroke-width="6"/>'
            '<path d="M60,140 H300" stroke="#80CBC4" stroke-width="6"/>'
            + label(180, 215, "苹果", 72, fill="#00796B", sw=6)
            + '<g transform="rotate(35 290 110)"><rect x="270" y="40" width="40" height="150" rx="8" fill="#FFD54F" '
              'stroke="#2B3A67" stroke-width="6"/><path d="M270,190 L290,230 L310,190 Z" fill="#FFE0B2" '
              'stroke="#2B3A67" stroke-width="6" stroke-linejoin="round"/></g>')


def lessons_picture():
    """Three letter tiles, initial, medial and final in their colours, under a tone mark."""
    tiles = ""
    for k, (ch, fill) in enumerate([("g", "#42A5F5"), ("u", "#66BB6A"), ("a", "#EF5350")]):
        x = 40 + k * 100
        tiles += (f'<rect x="{x}" y="150" width="86" height="110" rx="18" fill="{fill}" stroke="#2B3A67" stroke-width="6"/>'
                  + label(x + 43, 205, ch, 64, fill="#FFFFFF", sw=6))
    return (tiles + '<path d="M250,120 L285,92" stroke="#2B3A67" stroke-width="14" stroke-linecap="round"/>'
            + star(70, 90, 34, 15, "#FFD23F") + star(310, 290, 26, 12, "#FFD23F", sw=5))


def lesson_forms():
    """The lesson screens' own pieces: the speaker a child taps to hear again, and the
    path's step stones."""
    svg("LessonForm/speaker", 200, 200,
        f'<circle cx="100" cy="100" r="92" fill="#FFD54F" stroke="{INK}" stroke-width="8"/>'
        f'<path d="M52,80 H78 L112,52 V148 L78,120 H52 Z" fill="{WHITE}" stroke="{INK}" stroke-width="7" stroke-linejoin="round"/>'
        f'<path d="M128,76 q18,24 0,48 M144,60 q32,40 0,80" fill="none" stroke="{INK}" stroke-width="8" stroke-linecap="round"/>')
    body, mid = tile(0, 0, 900, 200, "yellow", r=60, outline=8)
    svg("LessonForm/stone", 900, 200, body)
    body, mid = tile(0, 0, 900, 200, "grey", r=60, outline=8)
    svg("LessonForm/stone_locked", 900, 200, body + padlock(820, 96, 90))
    svg("LessonForm/lane", 900, 70,
        f'<rect x="4" y="4" width="892" height="62" rx="31" fill="#E3F2FD" stroke="{INK}" stroke-width="6"/>'
        f'<path d="M40,35 H860" stroke="#90CAF9" stroke-width="6" stroke-dasharray="20 18" stroke-linecap="round"/>'
        f'<rect x="850" y="10" width="14" height="50" fill="{INK}"/>')
    svg("LessonForm/tile", 140, 170,
        f'<rect x="5" y="5" width="130" height="160" rx="26" fill="{WHITE}" stroke="{INK}" stroke-width="8"/>')


def mode_card(name, title, hue, picture):
    """The card art of one home card: background, picture and title, open and locked."""
    base, lip, light = HUES[hue]
    svg(f"HomeForm/mode_bg_{name}", 600, 820,
        f'<rect x="8" y="24" width="584" height="788" rx="64" fill="{lip}" stroke="{INK}" stroke-width="8"/>'
        f'<rect x="8" y="8" width="584" height="780" rx="64" fill="{base}" stroke="{INK}" stroke-width="8"/>'
        f'<rect x="40" y="40" width="520" height="716" rx="44" fill="{light}" opacity="0.45"/>'
        + "".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="{WHITE}" opacity="0.35"/>' for x, y, r in [(90, 110, 26), (520, 170, 18), (480, 700, 30), (120, 650, 16)]))
    for locked in (False, True):
        sfx = "_locked" if locked else ""
        filt = ' filter="url(#grey)"' if locked else ""
        svg(f"HomeForm/mode_model_{name}{sfx}", 360, 360,
            f'<g{filt}><circle cx="180" cy="190" r="168" fill="{WHITE}" opacity="0.55"/>{picture}</g>'
            + (padlock(180, 180, 150) if locked else ""), GREY if locked else "")
        size = 96 if len(title) <= 3 else 84
        svg(f"HomeForm/mode_title_{name}{sfx}", 480, 140,
            f'<g{filt}><rect x="6" y="10" width="468" height="124" rx="62" fill="{WHITE}" stroke="{INK}" stroke-width="7"/>'
            + label(240, 70, title, size, fill=base, sw=10) + '</g>', GREY if locked else "")


def home():
    for mode, (title, hue) in enumerate(MODES, start=1):
        mode_card(mode, title, hue, mode_picture(mode))
    mode_card("practice", "复习", "pink", practice_picture())
    mode_card("words", "我的词语", "teal", words_picture())
    mode_card("lessons", "学拼音", "red", lessons_picture())
    svg("HomeForm/ZJM_dikuang_05", 600, 820,
        f'<rect x="8" y="24" width="584" height="788" rx="64" fill="#7F8F97" stroke="{INK}" stroke-width="8"/>'
        f'<rect x="8" y="8" width="584" height="780" rx="64" fill="#B0BEC5" stroke="{INK}" stroke-width="8"/>'
        f'<rect x="40" y="40" width="520" height="716" rx="44" fill="none" stroke="#E3E9EC" stroke-width="10" stroke-dasharray="30 22" stroke-linecap="round"/>')
    svg("HomeForm/JSAN_weikaifang_01", 600, 820,
        f'<rect x="8" y="24" width="584" height="788" rx="64" fill="#E0A800" stroke="{INK}" stroke-width="8"/>'
        f'<rect x="8" y="8" width="584" height="780" rx="64" fill="#FFE082" stroke="{INK}" stroke-width="8"/>'
        + star(300, 300, 130, 58, "#FFFFFF") + label(300, 300, "?", 110, fill="#FFA62B", sw=10)
        + label(300, 560, "敬请期待", 96, fill="#FFFFFF", sw=12))
    svg("HomeForm/lock_box", 440, 110,
        f'<rect x="6" y="6" width="428" height="98" rx="49" fill="{INK}" opacity="0.85"/>' + padlock(60, 58, 70))
    svg("HomeForm/words_box", 440, 110, f'<rect x="6" y="6" width="428" height="98" rx="49" fill="#00796B" opacity="0.95"/>')
    svg("HomeForm/level_box", 280, 96,
        f'<rect x="6" y="6" width="268" height="84" rx="42" fill="#FFD54F" stroke="{INK}" stroke-width="6"/>'
        f'<rect x="26" y="14" width="228" height="20" rx="10" fill="#FFF0B3"/>')
    svg("HomeForm/head_frame", 170, 170,
        f'<circle cx="85" cy="85" r="78" fill="#FFD54F" stroke="{INK}" stroke-width="8"/>'
        f'<circle cx="85" cy="85" r="62" fill="{WHITE}" stroke="{INK}" stroke-width="4"/>')
    svg("HomeForm/exp_bar_bg", 300, 44,
        f'<rect x="3" y="3" width="294" height="38" rx="19" fill="#5C6B8A" stroke="{INK}" stroke-width="5"/>')
    # The fill slides left under a mask: 256 wide so that x = -256 is empty and 0 full.
    svg("HomeForm/exp_bar_fill", 256, 32,
        '<rect x="0" y="0" width="256" height="32" rx="16" fill="#FFCA28"/><rect x="10" y="5" width="236" height="9" rx="4.5" fill="#FFF0B3"/>')
    for pressed in (False, True):
        sfx = "_pressed" if pressed else ""
        body, mid = tile(0, 0, 480, 180, "green", r=80, pressed=pressed, outline=8)
        svg(f"HomeForm/btn_start{sfx}", 480, 180, body + label(240, mid, "开始", 92, sw=12))
        for name, hue, icon in [("shop", "pink", None), ("checkin", "orange", None), ("setting", "blue", None)]:
            body, mid = tile(0, 0, 160, 160, hue, r=48, pressed=pressed)
            if name == "shop":
                glyph = (f'<path d="M46,{mid - 18} h68 l-8,52 h-52 z" fill="{WHITE}" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>'
                         f'<path d="M60,{mid - 18} v-10 a20,20 0 0 1 40,0 v10" fill="none" stroke="{INK}" stroke-width="6"/>')
            elif name == "checkin":
                glyph = (f'<rect x="42" y="{mid - 34}" width="76" height="70" rx="12" fill="{WHITE}" stroke="{INK}" stroke-width="5"/>'
                         f'<rect x="42" y="{mid - 34}" width="76" height="20" rx="8" fill="#EF5350" stroke="{INK}" stroke-width="5"/>'
                         f'<path d="M62,{mid + 8} l12,12 l24,-24" fill="none" stroke="#43A047" stroke-width="8" stroke-linecap="round" stroke-linejoin="round"/>')
            else:
                teeth = "".join(f'<rect x="72" y="{mid - 42}" width="16" height="20" rx="4" fill="{WHITE}" stroke="{INK}" stroke-width="4" transform="rotate({a} 80 {mid})"/>' for a in range(0, 360, 45))
                glyph = teeth + f'<circle cx="80" cy="{mid}" r="28" fill="{WHITE}" stroke="{INK}" stroke-width="5"/><circle cx="80" cy="{mid}" r="10" fill="{HUES["blue"][0]}" stroke="{INK}" stroke-width="4"/>'
            svg(f"HomeForm/btn_{name}{sfx}", 160, 160, body + glyph)


# --------------------------------------------------------------------------- battle HUD

def game_form():
    for pressed in (False, True):
        sfx = "_pressed" if pressed else ""
        face = ("#FFF8E7", "#D9C7A3", "#FFFFFF")
        body, _ = tile(0, 0, 130, 140, face, r=30, pressed=pressed)
        svg(f"GameForm/key{sfx}", 130, 140, body)
        body, mid = tile(0, 0, 200, 140, HUES["red"], r=30, pressed=pressed)
        arrow = (f'<path d="M56,{mid} l26,-26 h70 v52 h-70 z" fill="{WHITE}" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>'
                 f'<path d="M100,{mid - 12} l24,24 M124,{mid - 12} l-24,24" stroke="#EF5350" stroke-width="7" stroke-linecap="round"/>')
        svg(f"GameForm/key_delete{sfx}", 200, 140, body + arrow)
    svg("GameForm/keyboard_bg", 1080, 560,
        f'<rect x="0" y="0" width="1080" height="560" rx="0" fill="#3F51B5"/>'
        f'<rect x="0" y="0" width="1080" height="18" fill="#283593"/>'
        f'<rect x="14" y="30" width="1052" height="516" rx="40" fill="#5C6BC0" opacity="0.6"/>')
    svg("GameForm/rank_line", 780, 40,
        f'<rect x="4" y="8" width="772" height="24" rx="12" fill="#FFFFFF" stroke="{INK}" stroke-width="5"/>'
        + "".join(f'<rect x="{20 + k * 48}" y="15" width="24" height="10" rx="5" fill="#90CAF9"/>' for k in range(15))
        + f'<rect x="740" y="-0" width="36" height="40" rx="8" fill="#EF5350" stroke="{INK}" stroke-width="4"/>')
    svg("GameForm/input_box", 640, 130,
        f'<rect x="6" y="6" width="628" height="118" rx="40" fill="{WHITE}" stroke="{INK}" stroke-width="7"/>'
        f'<rect x="30" y="92" width="580" height="8" rx="4" fill="#BBDEFB"/>')
    svg("GameForm/letter_cell", 110, 130,
        f'<rect x="5" y="5" width="100" height="120" rx="24" fill="{WHITE}" stroke="{INK}" stroke-width="6"/>'
        f'<rect x="20" y="100" width="70" height="8" rx="4" fill="#E0E0E0"/>')
    svg("GameForm/level_plate", 320, 110,
        f'<rect x="6" y="6" width="308" height="98" rx="49" fill="#FFD54F" stroke="{INK}" stroke-width="7"/>'
        f'<rect x="30" y="16" width="260" height="24" rx="12" fill="#FFF0B3"/>')
    svg("GameForm/ribbon_win", 760, 200,
        f'<path d="M10,80 H120 V190 H10 L46,135 Z" fill="#E0A800" stroke="{INK}" stroke-width="7" stroke-linejoin="round"/>'
        f'<path d="M750,80 H640 V190 H750 L714,135 Z" fill="#E0A800" stroke="{INK}" stroke-width="7" stroke-linejoin="round"/>'
        f'<path d="M80,36 Q380,0 680,36 V160 Q380,124 80,160 Z" fill="#FFD54F" stroke="{INK}" stroke-width="8" stroke-linejoin="round"/>'
        + star(140, 92, 30, 13, "#FFFFFF", sw=5) + star(620, 92, 30, 13, "#FFFFFF", sw=5))
    svg("GameForm/countdown_bg", 360, 360,
        f'<circle cx="180" cy="184" r="168" fill="#D9791A" stroke="{INK}" stroke-width="8"/>'
        f'<circle cx="180" cy="172" r="168" fill="#FFA62B" stroke="{INK}" stroke-width="8"/>'
        f'<circle cx="180" cy="172" r="136" fill="none" stroke="#FFD79A" stroke-width="12" stroke-dasharray="4 30" stroke-linecap="round"/>')


# --------------------------------------------------------------------------- settlement

def counting_form():
    rays = "".join(f'<path d="M250,250 L{250 + 250 * math.cos(math.radians(a - 8)):.1f},{250 + 250 * math.sin(math.radians(a - 8)):.1f} '
                   f'L{250 + 250 * math.cos(math.radians(a + 8)):.1f},{250 + 250 * math.sin(math.radians(a + 8)):.1f} Z" fill="#FFF3B0" opacity="0.8"/>'
                   for a in range(0, 360, 30))
    svg("CountingForm/JSJM_sucai_02", 500, 500,
        f'<circle cx="250" cy="250" r="246" fill="#FFD54F"/>{rays}'
        f'<circle cx="250" cy="250" r="150" fill="#FFA62B" stroke="{INK}" stroke-width="10"/>'
        f'<circle cx="250" cy="250" r="120" fill="#FFE082" stroke="{INK}" stroke-width="5"/>')
    svg("CountingForm/JSJM_sucai_03", 500, 500,
        f'<circle cx="250" cy="250" r="246" fill="#C5CAE9"/>'
        f'<circle cx="250" cy="250" r="150" fill="#7986CB" stroke="{INK}" stroke-width="10"/>'
        f'<circle cx="250" cy="250" r="120" fill="#C5CAE9" stroke="{INK}" stroke-width="5"/>'
        + "".join(f'<path d="M{x},{y} q-14,24 0,30 q14,-6 0,-30 z" fill="#64B5F6" stroke="{INK}" stroke-width="4"/>' for x, y in [(120, 60), (390, 90), (420, 380)]))
    svg("CountingForm/JSJM_wb_shengli", 560, 200,
        star(70, 100, 56, 24, "#FFD23F") + star(490, 100, 56, 24, "#FFD23F") + label(280, 100, "胜利", 150, fill="#FFD23F", sw=18))
    svg("CountingForm/JSJM_wb_shibai", 560, 200,
        label(280, 100, "再试一次", 110, fill="#90CAF9", sw=16))


# --------------------------------------------------------------------------- other screens

def gift_form():
    for opened in (False, True):
        k = "02" if opened else "01"
        lid = ('<path d="M26,100 Q26,46 110,46 Q194,46 194,100 Z" fill="#D9791A" stroke="#2B3A67" stroke-width="7" stroke-linejoin="round" transform="translate(0,-26) scale(1,0.55) translate(0,30)"/>'
               if opened else
               '<path d="M26,100 Q26,46 110,46 Q194,46 194,100 Z" fill="#FFA62B" stroke="#2B3A67" stroke-width="7" stroke-linejoin="round"/>')
        glow = (f'<circle cx="110" cy="100" r="60" fill="#FFF59D" opacity="0.9"/>' + diamond(110, 92, 70)) if opened else ""
        svg(f"GiftForm/bx_baoxiang_{k}", 220, 220,
            glow + f'<rect x="26" y="100" width="168" height="100" rx="18" fill="#FFA62B" stroke="{INK}" stroke-width="7"/>'
            f'<rect x="96" y="100" width="28" height="100" fill="#FFD54F" stroke="{INK}" stroke-width="5"/>' + lid
            + f'<rect x="92" y="{92 if not opened else 96}" width="36" height="30" rx="8" fill="#FFD54F" stroke="{INK}" stroke-width="5"/>')
        svg(f"GiftForm/BX_fangkuai_{k}", 260, 260,
            f'<rect x="6" y="6" width="248" height="248" rx="44" fill="{"#FFF59D" if opened else "#B3E5FC"}" stroke="{INK}" stroke-width="8"/>'
            f'<rect x="26" y="22" width="208" height="40" rx="20" fill="{WHITE}" opacity="0.5"/>')


def shop_form():
    for name, hue in [("SDJM_anniu_01", "yellow"), ("SDJM_anniu_02", "blue")]:
        base, lip, light = HUES[hue]
        svg(f"ShopFrom/{name}", 300, 120,
            f'<rect x="5" y="5" width="290" height="110" rx="40" fill="{base if hue == "yellow" else WHITE}" stroke="{INK}" stroke-width="7"/>'
            f'<rect x="24" y="16" width="252" height="24" rx="12" fill="{light}" opacity="0.7"/>')
    svg("ShopFrom/SDJM_daojukuang", 260, 260,
        f'<rect x="8" y="8" width="244" height="244" rx="44" fill="none" stroke="{INK}" stroke-width="10"/>'
        f'<rect x="16" y="16" width="228" height="228" rx="38" fill="none" stroke="#FFFFFF" stroke-width="6"/>')
    svg("ShopFrom/SDJM_daojukuang_01", 260, 260,
        f'<rect x="8" y="8" width="244" height="244" rx="44" fill="none" stroke="#FFD23F" stroke-width="14"/>'
        f'<rect x="8" y="8" width="244" height="244" rx="44" fill="none" stroke="{INK}" stroke-width="4"/>'
        + star(230, 30, 24, 10, "#FFD23F", sw=4))
    svg("ShopFrom/SC_daojukuang", 260, 260,
        f'<rect x="8" y="8" width="244" height="244" rx="44" fill="none" stroke="#43A047" stroke-width="14"/>'
        f'<rect x="8" y="8" width="244" height="244" rx="44" fill="none" stroke="{INK}" stroke-width="4"/>' + check(216, 216, 70))


def setting_form():
    for on in (False, True):
        sfx = "on" if on else "off"
        track = "#5CCB5F" if on else "#B0BEC5"
        knob_x = 150 if on else 50
        svg(f"SettingForm/switch_{sfx}", 200, 100,
            f'<rect x="5" y="5" width="190" height="90" rx="45" fill="{track}" stroke="{INK}" stroke-width="7"/>'
            + label(62 if on else 138, 50, "开" if on else "关", 40, fill=WHITE, sw=6)
            + f'<circle cx="{knob_x}" cy="50" r="36" fill="{WHITE}" stroke="{INK}" stroke-width="6"/>')
        fill = "#FFD54F" if on else "#CFD8DC"
        disc = f'<circle cx="60" cy="60" r="56" fill="{"#42A5F5" if on else "#90A4AE"}" stroke="{INK}" stroke-width="6"/>'
        off_mark = "" if on else cross_out(60, 60, 100)
        svg(f"SettingForm/icon_music_{sfx}", 120, 120, disc + note(58, 58, 90, fill) + off_mark)
        svg(f"SettingForm/icon_sound_{sfx}", 120, 120, disc + speaker(60, 60, 100, fill, waves=on) + off_mark)
        svg(f"SettingForm/icon_vibrate_{sfx}", 120, 120, disc + phone(60, 60, 100, fill) + off_mark)
        # The voice: a speech bubble with a character in it.
        svg(f"SettingForm/icon_speech_{sfx}", 120, 120, disc
            + f'<path d="M22,30 h76 a10,10 0 0 1 10,10 v36 a10,10 0 0 1 -10,10 h-44 l-18,16 v-16 h-14 a10,10 0 0 1 -10,-10 v-36 a10,10 0 0 1 10,-10 z" fill="{fill}" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>'
            + label(60, 58, "字", 40, fill=INK, stroke=fill, sw=0) + off_mark)
        # The tones: a vowel with its mark.
        svg(f"SettingForm/icon_tone_{sfx}", 120, 120, disc + label(60, 66, "ā", 76, fill=fill, sw=6) + off_mark)
    svg("SettingForm/cell_bg", 820, 160,
        f'<rect x="5" y="5" width="810" height="150" rx="50" fill="{WHITE}" stroke="#F0C27B" stroke-width="6"/>')


def checkin_form():
    svg("CheckinForm/day_bg", 220, 260,
        f'<rect x="6" y="14" width="208" height="240" rx="36" fill="#F0C27B" stroke="{INK}" stroke-width="6"/>'
        f'<rect x="6" y="6" width="208" height="236" rx="36" fill="{WHITE}" stroke="{INK}" stroke-width="6"/>'
        f'<rect x="6" y="6" width="208" height="60" rx="30" fill="#FFA62B" stroke="{INK}" stroke-width="6"/>' + diamond(110, 138, 80))
    svg("CheckinForm/day_today", 220, 260,
        f'<rect x="4" y="4" width="212" height="252" rx="40" fill="none" stroke="#FFD23F" stroke-width="10"/>'
        + star(196, 24, 22, 10, "#FFD23F", sw=4))
    # A collected day: a big tick over its diamond and nothing darkened, so its day and
    # its amount read as well as the others'.
    svg("CheckinForm/day_got", 220, 260, check(110, 138, 96))


def loading_form():
    svg("LoadingForm/slider_bg", 820, 64,
        f'<rect x="4" y="4" width="812" height="56" rx="28" fill="{WHITE}" stroke="{INK}" stroke-width="7"/>')
    svg("LoadingForm/slider_fill", 820, 64,
        f'<rect x="4" y="4" width="812" height="56" rx="28" fill="#FFA62B" stroke="{INK}" stroke-width="7"/>'
        + "".join(f'<path d="M{40 + k * 60},10 l30,0 l-26,44 l-30,0 z" fill="#FFD79A" opacity="0.7"/>' for k in range(13)))
    svg("LoadingForm/slider_handle", 100, 100,
        f'<circle cx="50" cy="50" r="44" fill="#FFD54F" stroke="{INK}" stroke-width="7"/>' + star(50, 52, 26, 11, "#FFFFFF", sw=4))


# --------------------------------------------------------------------------- growth screen

def grow_form():
    """The growth screen's five training buttons, its home entry and the stage plate."""
    glyphs = {
        # milk bottle
        "train_1": ("pink", lambda m: f'<rect x="94" y="{m - 44}" width="52" height="96" rx="18" fill="{WHITE}" stroke="{INK}" stroke-width="6"/>'
                    f'<rect x="102" y="{m - 66}" width="36" height="24" rx="8" fill="#FFD54F" stroke="{INK}" stroke-width="5"/>'
                    f'<path d="M110,{m - 66} q10,-22 20,0" fill="#FFCC80" stroke="{INK}" stroke-width="5"/>'
                    f'<path d="M100,{m + 4} h40" stroke="#90CAF9" stroke-width="6"/>'),
        # bowl of rice with chopsticks
        "train_2": ("orange", lambda m: f'<path d="M60,{m - 6} h120 a60,56 0 0 1 -120,0 z" fill="{WHITE}" stroke="{INK}" stroke-width="6"/>'
                    f'<path d="M70,{m - 6} a50,30 0 0 1 100,0" fill="#FFF8E7" stroke="{INK}" stroke-width="5"/>'
                    f'<path d="M150,{m - 70} l-40,50 M166,{m - 62} l-40,50" stroke="#8D6E63" stroke-width="8" stroke-linecap="round"/>'),
        # open book
        "train_3": ("blue", lambda m: f'<path d="M120,{m - 36} q-30,-16 -62,-8 v76 q32,-8 62,8 z" fill="{WHITE}" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>'
                    f'<path d="M120,{m - 36} q30,-16 62,-8 v76 q-32,-8 -62,8 z" fill="{WHITE}" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>'
                    f'<path d="M72,{m - 14} q20,-6 38,2 M72,{m + 6} q20,-6 38,2 M130,{m - 12} q20,-8 38,-2 M130,{m + 8} q20,-8 38,-2" stroke="#90CAF9" stroke-width="5" fill="none"/>'),
        # dumbbell
        "train_4": ("green", lambda m: f'<rect x="84" y="{m - 8}" width="72" height="16" rx="8" fill="#B0BEC5" stroke="{INK}" stroke-width="5"/>'
                    f'<rect x="56" y="{m - 40}" width="32" height="80" rx="10" fill="#EF5350" stroke="{INK}" stroke-width="6"/>'
                    f'<rect x="152" y="{m - 40}" width="32" height="80" rx="10" fill="#EF5350" stroke="{INK}" stroke-width="6"/>'),
        # heart
        "train_5": ("purple", lambda m: f'<path d="M120,{m + 46} c-60,-40 -72,-64 -60,-86 c12,-22 46,-22 60,4 c14,-26 48,-26 60,-4 c12,22 0,46 -60,86 z" fill="#F06292" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>'
                    f'<ellipse cx="96" cy="{m - 30}" rx="12" ry="8" fill="{WHITE}" opacity="0.7"/>'),
    }
    for name, (hue, glyph) in glyphs.items():
        for pressed in (False, True):
            body, mid = tile(0, 0, 240, 240, hue, r=64, pressed=pressed, outline=8)
            svg(f"GrowForm/{name}{'_pressed' if pressed else ''}", 240, 240, body + glyph(mid))
    for pressed in (False, True):
        body, mid = tile(0, 0, 160, 160, "green", r=48, pressed=pressed)
        sprout = (f'<path d="M80,{mid + 40} v-44" stroke="#2E7D32" stroke-width="8" stroke-linecap="round"/>'
                  f'<path d="M80,{mid - 4} c-8,-30 -40,-34 -46,-26 c4,24 30,30 46,26 z" fill="#A5EBA6" stroke="{INK}" stroke-width="5"/>'
                  f'<path d="M80,{mid + 8} c8,-34 44,-38 50,-28 c-4,26 -34,32 -50,28 z" fill="#A5EBA6" stroke="{INK}" stroke-width="5"/>'
                  f'<ellipse cx="80" cy="{mid + 44}" rx="34" ry="10" fill="#8D6E63" stroke="{INK}" stroke-width="5"/>')
        svg(f"GrowForm/btn_grow{'_pressed' if pressed else ''}", 160, 160, body + sprout)
    svg("GrowForm/level_badge", 150, 64,
        f'<rect x="4" y="4" width="142" height="56" rx="28" fill="#FFD54F" stroke="{INK}" stroke-width="6"/>')
    svg("GrowForm/operation_bg", 1040, 640,
        f'<rect x="6" y="30" width="1028" height="604" rx="70" fill="#D9C7A3" stroke="{INK}" stroke-width="8"/>'
        f'<rect x="6" y="6" width="1028" height="600" rx="70" fill="{CREAM}" stroke="{INK}" stroke-width="8"/>')


def parents_forms():
    # A night sky for the rest screen: a crescent moon, and a sleepy cloud to rest on.
    svg("RestForm/moon", 360, 360,
        f'<circle cx="180" cy="180" r="150" fill="#FFE082" stroke="{INK}" stroke-width="8"/>'
        f'<circle cx="250" cy="130" r="130" fill="#2B3A67"/>'
        f'<circle cx="120" cy="200" r="12" fill="{INK}"/><path d="M100,250 q30,20 60,0" fill="none" stroke="{INK}" '
        f'stroke-width="8" stroke-linecap="round"/>')
    svg("RestForm/cloud", 640, 260,
        f'<path d="M90,230 q-80,0 -70,-70 q10,-60 80,-55 q20,-80 110,-75 q60,-70 150,-20 q90,-40 140,40 '
        f'q90,0 100,80 q0,100 -90,100 z" fill="{WHITE}" stroke="{INK}" stroke-width="8"/>'
        f'<path d="M220,150 q25,18 50,0 M370,150 q25,18 50,0" fill="none" stroke="{INK}" stroke-width="8" '
        f'stroke-linecap="round"/><text x="470" y="90" font-family="sans-serif" font-size="56" font-weight="bold" '
        f'fill="#8FA8FF">z z</text>')
    svg("ParentForm/dot", 40, 40, f'<circle cx="20" cy="20" r="16" fill="#42A5F5" stroke="{INK}" stroke-width="5"/>')
    svg("ParentForm/dot_small", 20, 20, '<circle cx="10" cy="10" r="7" fill="#42A5F5"/>')


def main():
    parents_forms()
    heroes()
    common()
    home()
    game_form()
    counting_form()
    gift_form()
    shop_form()
    setting_form()
    checkin_form()
    loading_form()
    grow_form()
    lesson_forms()
    print(f"wrote {len(written)} pictures under {os.path.normpath(OUT)}", file=sys.stderr)


if __name__ == "__main__":
    main()
