"""The building blocks of the form templates, shared by the scripts that write them,
so every screen is made of the same rectangles, texts, buttons and palette."""

import json
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "package", "Assets",
                   "GameMain", "GMResources", "UI", "UIForms")

INK = "#2B3A67"
WHITE = "#FFFFFF"
CREAM = "#FFF8E7"
GOLD = "#C89F3C"
PRESSED = "#B8C4E0"
SKY = "#8FD3FF"


def rect(amin=(0.5, 0.5), amax=None, pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax or amin),
            "anchoredPosition": list(pos), "sizeDelta": list(size), "pivot": list(pivot)}


def stretch():
    return rect((0, 0), (1, 1), size=(0, 0))


def node(name, rt, comps=(), children=(), active=True, tag=None, scale=None):
    n = {"name": name, "layer": "UI", "components": [rt] + list(comps)}
    if not active:
        n["active"] = False
    if tag:
        n["tag"] = tag
    if scale:
        n["scale"] = list(scale)
    if children:
        n["children"] = list(children)
    return n


def image(sprite="", color=WHITE, ray=False, **extra):
    c = {"type": "Image", "color": color, "raycastTarget": ray}
    if sprite:
        c["sprite"] = sprite
    c.update(extra)
    return c


def text(value, size, color=INK, align="MiddleCenter", wrap=False, font="BMFont1"):
    return {"type": "Text", "text": value, "font": font, "fontSize": size, "color": color,
            "alignment": align, "horizontalOverflow": "Wrap" if wrap else "Overflow"}


def button(pressed=PRESSED):
    return {"type": "Button", "pressedColor": pressed}


def label(name, value, size, color=INK, w=600, h=120, pos=(0, 0), align="MiddleCenter", amin=(0.5, 0.5)):
    return node(name, rect(amin, pos=pos, size=(w, h)), [text(value, size, color, align)])


def sprite_button(name, sprite, caption, rt, size=58, color=INK, active=True):
    """A picture button; its caption is dark by default, readable on the light button art."""
    kids = [label("Text", caption, size, color, w=rt["sizeDelta"][0], h=rt["sizeDelta"][1])] if caption else []
    return node(name, rt, [image(sprite, ray=True), button()], kids, active)


def close_button(pos=(-20, -20), amin=(1, 1)):
    return sprite_button("BtnClose", "Common/btn_close", "", rect(amin, pos=pos, size=(140, 140), pivot=(1, 1)))


def panel(title, body, size=(900, 1100)):
    """A dimmed screen with a rounded panel, its ribbon title and a close button."""
    return node("Content", stretch(), [image("Common/mask_dark", color="#000000A0", ray=True)], [
        node("Panel", rect(size=size), [image("Common/panel_bg", ray=True)], [
            node("Title", rect((0.5, 1), pos=(0, 10), size=(620, 150)), [image("Common/panel_title")],
                 [label("Text", title, 64, INK, w=600, h=150)]),
        ] + body),
        close_button(pos=(-(1080 - size[0]) / 2 + 10, -(1920 - size[1]) / 2 + 10)),
    ])


def currency_node(name, pos=(-40, -60)):
    """The diamond counter of a top bar (a CurrencyUINode): white figures on the dark plate."""
    return node(name, rect((1, 1), pos=pos, size=(300, 100), pivot=(1, 1)),
                [image("Common/toast_bg"), {"type": "CurrencyUINode"}], [
        node("mImage_CurrencyIcon", rect((0, 0.5), pos=(50, 0), size=(96, 96)), [image("Common/TY_tb_zuanshi")]),
        label("mText_CurrencyNum", "0", 52, WHITE, w=180, h=100, pos=(190, 0), amin=(0, 0.5)),
    ])


def form_root(name, logic, children, logic_props=None):
    c = {"type": logic}
    c.update(logic_props or {})
    return {"name": name, "layer": "UI",
            "components": [stretch(), {"type": "Canvas", "overrideSorting": True, "sortingOrder": 0},
                           {"type": "CanvasGroup", "alpha": 1}, c],
            "children": children}


def write(name, tree):
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, name + ".json"), "w", encoding="utf-8") as f:
        json.dump(tree, f, ensure_ascii=False, indent=1)
        f.write("\n")


def player_head(rt, scale=None, figures=INK):
    """The player head: level in the frame, experience bar and figures; filled by PlayerHead.
    The figures are dark on light screens; over a dimmed one they are to be light."""
    return node("mHead", rt, [{"type": "PlayerHead"}], [
        node("Frame", rect((0, 0.5), pos=(85, 0), size=(170, 170)), [image("HomeForm/head_frame")],
             [label("mLevelTF", "Lv:0", 40, INK, w=170, h=80, pos=(0, 0))]),
        node("Bar", rect((0, 0.5), pos=(190, 10), size=(300, 44), pivot=(0, 0.5)), [image("HomeForm/exp_bar_bg")], [
            node("Mask", rect((0, 0.5), pos=(22, 0), size=(256, 32), pivot=(0, 0.5)), [{"type": "RectMask"}], [
                node("mProBg", rect((0, 0.5), pos=(0, 0.5), size=(256, 32), pivot=(0, 0.5)),
                     [image("HomeForm/exp_bar_fill")])])]),
        label("mProTF", "0/0", 40, figures, w=300, h=60, pos=(340, -45), amin=(0, 0.5)),
    ], scale=scale)
