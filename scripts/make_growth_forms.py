#!/usr/bin/env python3
"""Writes the object template of the growth screen under the form asset folder.

The screen lies over the growth scene (its own camera draws it behind the forms), so
the middle of the screen stays clear: the stage plate and its bar at the top, the
trainings and the start button on a panel at the bottom. Every control the code looks
up keeps the name the code expects. Run again after changing the layout:

    python3 scripts/make_growth_forms.py
"""

from form_kit import INK, PRESSED, WHITE, currency_node, form_root, image, label, node, rect, sprite_button, stretch, write

# Trainings: button, picture, caption, level text (paid ones only), x on the panel.
TRAININGS = [
    ("Button1", "train_1", "喂奶", None, -210),
    ("Button2", "train_2", "喂饭", None, 210),
    ("Button3", "train_3", "智力", "T3", -330),
    ("Button4", "train_4", "体力", "T4", 0),
    ("Button5", "train_5", "品德", "T5", 330),
]


def training(name, picture, caption, level, x):
    kids = [label("Caption", caption, 56, INK, w=260, h=80, pos=(0, -160))]
    if level:
        kids.append(node("Badge", rect(pos=(0, 130), size=(150, 64)), [image("GrowForm/level_badge")],
                         [label(level, "LV.1", 40, INK, w=150, h=64)]))
    return node(name, rect((0.5, 0), pos=(x, 420), size=(240, 240)),
                [image("GrowForm/" + picture, ray=True), {"type": "LongClickButton", "pressedColor": PRESSED}], kids,
                active=level is None)


def grow_form():
    top = [
        sprite_button("BtnClose", "Common/btn_home", "", rect((0, 1), pos=(110, -100), size=(140, 140))),
        currency_node("Currency", pos=(-60, -50)),
        node("StagePlate", rect((0.5, 1), pos=(0, -260), size=(620, 150)), [image("Common/panel_title")],
             [label("StageName_Text", "幼儿园", 72, INK, w=600, h=150)]),
        node("StageExp_Slider", rect((0.5, 1), pos=(0, -390), size=(760, 64)),
             [image("Common/progress_bg"),
              {"type": "Slider", "interactable": False, "fillRect": "Fill Area/Fill", "minValue": 0, "maxValue": 1,
               "value": 0}], [
            node("Fill Area", stretch(), [], [node("Fill", rect((0, 0), (0, 1), size=(0, 0), pivot=(0, 0.5)),
                                                   [image("Common/progress_fill")])]),
            label("StageExp_Text", "0%", 44, "#16203D", w=300, h=64),
        ]),
    ]
    operation = node("OperationLayer", rect((0.5, 0), pos=(0, 20), size=(1040, 640), pivot=(0.5, 0)),
                     [image("GrowForm/operation_bg", ray=True)],
                     [training(*t) for t in TRAININGS] + [
                         sprite_button("StartGame", "Common/btn_green", "开始比赛",
                                       rect((0.5, 0), pos=(0, 100), size=(440, 150)), size=60, active=False)])
    # The flash of a new stage: white over everything, shown only while it fades.
    mask = node("m_Mask", stretch(), [image(color="#FFFFFF"), {"type": "CanvasGroup", "alpha": 0}], active=False)
    return form_root("GrowForm", "GrowForm", top + [operation, mask])


def main():
    write("GrowForm", grow_form())


if __name__ == "__main__":
    main()
