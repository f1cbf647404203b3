#!/usr/bin/env python3
"""Writes the object templates of the lesson screens: the path of lessons, and the
lesson itself with its steps (hear and see, type it, choose the tone), the contrast
drill and the result.

Authored for the 1080 x 1920 reference screen. Every control the code looks up keeps
the name the code expects. Run again after changing a layout:

    python3 scripts/make_lesson_forms.py
"""

from form_kit import CREAM, INK, PRESSED, WHITE, button, form_root, image, label, node, rect, sprite_button, \
    stretch, text, write

MUTED = "#4A5675"
KEY_W, KEY_H, GAP = 130, 140, 14
ROWS = ["abcdefg", "hijklmn", "opqrstu", "vwxyz"]
# Letter slots of the race's tile rows and of a sound shown large.
RACE_SLOTS = 28
HEAR_SLOTS = 6
# The tone keys: what each types and the mark it shows; 0 is the neutral tone.
TONES = [(1, "ˉ"), (2, "ˊ"), (3, "ˇ"), (4, "ˋ"), (0, "·")]


def back_button():
    return sprite_button("BtnClose", "Common/btn_home", "", rect((0, 1), pos=(30, -40), size=(150, 150), pivot=(0, 1)))


def top_bar(title_name, title):
    return node("TopBar", rect((0, 1), (1, 1), size=(0, 230), pivot=(0.5, 1)), [], [
        back_button(),
        node(title_name, rect((0.5, 1), pos=(0, -40), size=(640, 150), pivot=(0.5, 1)), [image("Common/panel_title")],
             [label("mTitleText", title, 64, INK, w=620, h=150)]),
    ])


# ---------------------------------------------------------------- the path

def stone():
    # Gold stars on a dark plate, so they read on the yellow stone.
    stars = [node("Star%d" % k, rect(pos=(-76 + k * 76, 0), size=(70, 70)), [image("Common/star_off")])
             for k in range(3)]
    return node("LessonStone", rect(size=(900, 200)), [image("LessonForm/stone", ray=True), button()], [
        label("mNumber", "1", 72, INK, w=140, h=160, pos=(90, 0), amin=(0, 0.5)),
        node("mTitle", rect((0, 0.5), pos=(180, 0), size=(440, 160), pivot=(0, 0.5)), [text("", 58, INK, "MiddleLeft")]),
        node("Stars", rect((1, 0.5), pos=(-170, 0), size=(250, 90)), [image("Common/toast_bg")], stars),
    ])


def path_form():
    # Below the top bar and the contrast card's place, so the card never covers a stone.
    path = node("mList", rect((0, 0), (1, 1), pos=(0, -190), size=(0, -500)), [
        {"type": "ScrollRect", "content": "Content", "horizontal": False, "vertical": True},
        {"type": "ScrollList", "arrangement": "Vertical", "maxPerLine": 1, "rowSpace": 30, "marginTop": 20,
         "marginBottom": 40, "horizontalAlign": "Middle", "viewPort": [1080, 1420], "item": stone()},
    ], [node("Content", rect((0, 1), pos=(0, 0), size=(1080, 1420), pivot=(0, 1)))])
    contrast = node("mContrast", rect((0.5, 1), pos=(0, -250), size=(900, 160), pivot=(0.5, 1)),
                    [image("Common/btn_yellow", ray=True), button()], [
        label("mContrastText", "", 56, INK, w=860, h=160)], active=False)
    content = node("Content", stretch(), [image("Common/bg_002", ray=True)], [
        path, top_bar("Title", "学拼音"), contrast])
    return form_root("LessonPathForm", "LessonPathForm", [content])


# ---------------------------------------------------------------- the lesson

def letter_slot(name, w, h, size):
    return node(name, rect((0.5, 0.5), size=(w, h)), [image("LessonForm/tile")], [
        node("Text", rect(size=(w, h)), [text("", size, INK)])], active=False)


def keyboard():
    keys = []
    top = -40
    width = 7 * KEY_W + 6 * GAP
    for r, row in enumerate(ROWS):
        y = top - r * (KEY_H + GAP) - KEY_H / 2
        for i, letter in enumerate(row):
            x = -width / 2 + KEY_W / 2 + i * (KEY_W + GAP)
            face = [node("Text", rect(pos=(0, 6), size=(KEY_W, KEY_H)), [text("ü" if letter == "v" else letter, 76, INK)])]
            if letter == "v":
                face.append(node("Typed", rect((1, 1), pos=(-26, -24), size=(44, 44)), [text("v", 34, MUTED)]))
            keys.append(node("Key_" + letter, rect((0.5, 1), pos=(x, y), size=(KEY_W, KEY_H)),
                             [image("GameForm/key", ray=True), button()], face))
    y = top - 3 * (KEY_H + GAP) - KEY_H / 2
    x5 = -width / 2 + 5 * (KEY_W + GAP)
    keys.append(node("Key_Delete", rect((0.5, 1), pos=(x5 + KEY_W / 2 + (KEY_W + GAP) / 2, y), size=(2 * KEY_W + GAP, KEY_H)),
                     [image("GameForm/key", ray=True), button()],
                     [node("Text", rect(pos=(0, 6), size=(KEY_W, KEY_H)), [text("删", 60, "#BF360C")])]))
    letters = node("Letters", stretch(), [], keys)
    # In tone steps the keyboard shows five big tone keys in place of the letters.
    tone_w = (width - 4 * GAP) / 5
    tone_keys = [node("Tone_%d" % t, rect((0.5, 1), pos=(-width / 2 + tone_w / 2 + k * (tone_w + GAP), -120),
                                          size=(tone_w, 300), pivot=(0.5, 1)),
                      [image("GameForm/key", ray=True), button()],
                      [node("Text", rect(pos=(0, 20), size=(tone_w, 300)), [text(mark, 190, INK)])])
                 for k, (t, mark) in enumerate(TONES)]
    tones = node("ToneKeys", stretch(), [], tone_keys, active=False)
    height = 40 + 4 * KEY_H + 3 * GAP + 50
    return node("Keys", rect((0, 0), (1, 0), size=(0, height), pivot=(0.5, 0)),
                [image("GameForm/keyboard_bg", ray=True)], [letters, tones])


def speaker(name, pos, size=220):
    return node(name, rect(pos=pos, size=(size, size)), [image("LessonForm/speaker", ray=True), button()])


def hear_panel():
    slots = [letter_slot("Slot%d" % k, 170, 210, 130) for k in range(HEAR_SLOTS)]
    return node("HearPanel", stretch(), [], [
        node("BtnSay", rect(pos=(0, 260), size=(1000, 260)), [image(color="#FFFFFF00", ray=True), button()], slots),
        speaker("BtnSpeaker", (0, -40), 260),
        label("mRule", "", 52, INK, w=1000, h=140, pos=(0, -260)),
        label("mCount", "", 48, MUTED, w=400, h=80, pos=(0, -380)),
        sprite_button("BtnNext", "Common/btn_green", "▶", rect(pos=(0, -600), size=(420, 170)), 96),
    ])


def lane(k, head):
    return node("Lane%d" % k, rect((0.5, 1), pos=(0, -420 - k * 110), size=(900, 70), pivot=(0.5, 1)),
                [image("LessonForm/lane")], [
        node("Runner", rect((0, 0.5), pos=(40, 0), size=(96, 96)), [image("GameForm/UI_touxiang_%03d" % head)])])


def type_panel():
    slots = [letter_slot("Slot%d" % k, 80, 100, 62) for k in range(RACE_SLOTS)]
    return node("TypePanel", stretch(), [], [
        lane(0, 1), lane(1, 2), lane(2, 3),
        node("Tiles", rect((0.5, 1), pos=(0, -170), size=(1040, 260)), [], slots),
    ], active=False)


def tone_panel():
    return node("TonePanel", stretch(), [], [
        speaker("BtnToneSpeaker", (0, 200), 260),
        label("mToneSyllable", "", 150, INK, w=900, h=200, pos=(0, -60)),
        label("mToneCount", "", 48, MUTED, w=400, h=80, pos=(0, -190)),
    ], active=False)


def contrast_panel():
    return node("ContrastPanel", stretch(), [], [
        speaker("BtnContrastSpeaker", (0, 250), 240),
        label("mContrastName", "", 60, MUTED, w=900, h=100, pos=(0, 70)),
        node("TypedBox", rect(pos=(0, -70), size=(520, 150)), [image("GameForm/input_box")], [
            label("mTyped", "", 100, INK, w=500, h=150)]),
        label("mContrastCount", "", 48, MUTED, w=400, h=80, pos=(0, -190)),
    ], active=False)


def result_panel():
    stars = [node("Star%d" % k, rect(pos=(-230 + k * 230, 300), size=(200, 200)), [image("Common/star_off")])
             for k in range(3)]
    return node("ResultPanel", stretch(), [], stars + [
        label("mScore", "", 90, INK, w=900, h=140, pos=(0, 100)),
        node("Reward", rect(pos=(0, -40), size=(420, 110)), [image("Common/toast_bg")], [
            node("Icon", rect((0, 0.5), pos=(60, 0), size=(90, 90)), [image("Common/TY_tb_zuanshi")]),
            label("mReward", "", 56, WHITE, w=260, h=110, pos=(60, 0))]),
        sprite_button("BtnNextLesson", "Common/btn_green", "下一课", rect(pos=(0, -240), size=(520, 170)), 72),
        sprite_button("BtnAgain", "Common/btn_yellow", "再来一次", rect(pos=(0, -440), size=(520, 170)), 64),
        sprite_button("BtnPath", "Common/btn_orange", "课程", rect(pos=(0, -640), size=(520, 170)), 64),
    ], active=False)


def lesson_form():
    steps = node("Steps", rect((0.5, 1), pos=(0, -190), size=(900, 80), pivot=(0.5, 1)), [], [
        label("mStep", "", 52, MUTED, w=900, h=80)])
    content = node("Content", stretch(), [image("Common/bg_002", ray=True)], [
        top_bar("Title", ""), steps,
        node("Stage", rect((0, 0), (1, 1), size=(0, 0)), [], [
            node("Upper", rect((0, 1), (1, 1), pos=(0, -260), size=(0, 1000), pivot=(0.5, 1)), [], [
                hear_panel(), type_panel(), tone_panel(), contrast_panel(), result_panel()]),
        ]),
        keyboard(),
    ])
    return form_root("LessonForm", "LessonForm", [content])


def main():
    write("LessonPathForm", path_form())
    write("LessonForm", lesson_form())


if __name__ == "__main__":
    main()
