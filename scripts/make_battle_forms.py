#!/usr/bin/env python3
"""Writes the object templates of the battle screens (the in-game HUD, the
settlement, the gain screen and the old score screen) under the form asset folder.

The layouts are authored for the 1080 x 1920 reference screen of the form canvas.
Every control the code looks up keeps the name the code expects; everything else
is look. The JSON files are committed; run this again after changing a layout:

    python3 scripts/make_battle_forms.py
"""

import os

from form_kit import (GOLD, INK, OUT, WHITE, button, form_root, image, label, node, player_head, rect, sprite_button,
                      text, write)


# ---------------------------------------------------------------- the in-game HUD

KEY_W, KEY_H, GAP = 130, 140, 14
ROWS = ["abcdefg", "hijklmn", "opqrstu", "vwxyz"]


def keyboard():
    keys = []
    top = -40
    for r, row in enumerate(ROWS):
        width = 7 * KEY_W + 6 * GAP
        y = top - r * (KEY_H + GAP) - KEY_H / 2
        for i, letter in enumerate(row):
            x = -width / 2 + KEY_W / 2 + i * (KEY_W + GAP)
            # Pinyin's ü is typed as v: the key shows the letter a child reads, and the
            # letter it types in small.
            face = [node("Text", rect(pos=(0, 6), size=(KEY_W, KEY_H)), [text("ü" if letter == "v" else letter, 76, INK)])]
            if letter == "v":
                face.append(node("Typed", rect((1, 1), pos=(-26, -24), size=(44, 44)), [text("v", 34, "#5A6B86")]))
            keys.append(node("Key_" + letter, rect((0.5, 1), pos=(x, y), size=(KEY_W, KEY_H)),
                             [image("GameForm/key", ray=True), button()], face))
    # The two keys of the typed-word mode close the last row.
    y = top - 3 * (KEY_H + GAP) - KEY_H / 2
    x5 = -(7 * KEY_W + 6 * GAP) / 2 + 5 * (KEY_W + GAP)
    keys.append(node("Key_Delete", rect((0.5, 1), pos=(x5 + KEY_W / 2, y), size=(KEY_W, KEY_H)),
                     [image("GameForm/key", ray=True), button()],
                     [node("Text", rect(pos=(0, 6), size=(KEY_W, KEY_H)), [text("删", 60, "#BF360C")])]))
    keys.append(node("Key_Enter", rect((0.5, 1), pos=(x5 + KEY_W + GAP + KEY_W / 2, y), size=(KEY_W, KEY_H)),
                     [image("GameForm/key", color="#C8F2C9", ray=True), button()],
                     [node("Text", rect(pos=(0, 6), size=(KEY_W, KEY_H)), [text("好", 60, "#1B5E20")])]))
    height = 40 + 4 * KEY_H + 3 * GAP + 50
    animator = {"type": "Animator", "defaultState": "",
                "states": [
                    {"name": "UI_ShowKeyboard", "length": 0.3, "loop": False,
                     "curves": [{"path": "", "scale": [[0, 1, 0, 1], [0.2, 1, 1.06, 1], [0.3, 1, 1, 1]]}]},
                    {"name": "UI_HideKeyboard", "length": 0.2, "loop": False,
                     "curves": [{"path": "", "scale": [[0, 1, 1, 1], [0.2, 1, 0, 1]]}]}]}
    return node("mkeysNode", rect((0, 0), (1, 0), pos=(0, 0), size=(0, height), pivot=(0.5, 0)),
                [image("GameForm/keyboard_bg", ray=True), animator], keys, active=False)


def rank_nodes():
    nodes = []
    for i in range(5):
        nodes.append(node("Rank%d" % i, rect((0, 0.5), pos=(145, -60), size=(110, 110)),
                          [image("GameForm/UI_touxiang_001"), {"type": "GameRankNode"}],
                          [node("Pointer", rect(pos=(0, 42), size=(48, 36)), [image("GameForm/UI_sanjiaoxing_001")])],
                          active=False))
    return nodes


def game_form():
    top = node("TopImg", rect((0, 1), (1, 1), pos=(0, 0), size=(0, 420), pivot=(0.5, 1)),
               [image(color="#FFFFFF00")], [
                   node("LevelPlate", rect((0.5, 1), pos=(0, -90), size=(320, 110)),
                        [image("GameForm/level_plate")],
                        [node("mLevelText", rect(size=(320, 110)), [text("第1关", 58, INK)])]),
                   node("RankBar", rect((0, 1), (1, 1), pos=(0, -290), size=(0, 240)),
                        [image("Common/toast_bg", color="#FFFFFFE0")],
                        [node("Line", rect((0, 0.5), pos=(535, 0), size=(780, 40)), [image("GameForm/rank_line")]),
                         node("Finish", rect((0, 0.5), pos=(975, 0), size=(90, 90)), [text("终", 56, WHITE)])]
                        + rank_nodes()),
                   sprite_button("BtnExit", "Common/btn_home", "", rect((1, 1), pos=(-90, -90), size=(140, 140)),
                                 active=False),
                   # The race's way back, a big icon in the corner a thumb reaches.
                   sprite_button("BtnPause", "Common/btn_pause", "", rect((0, 1), pos=(110, -100), size=(170, 170)),
                                 active=False),
               ])
    input_box = node("mInput", rect((0.5, 1), pos=(0, -500), size=(640, 130)), [image("GameForm/input_box")], [
        node("Placeholder", rect(size=(600, 120)), [text("请输入...", 56, "#9AA3BD")]),
        node("mInputText", rect(size=(600, 120)), [text("", 64, INK)]),
    ], active=False)
    verse = node("NodeVerse", rect((0.5, 1), pos=(0, -1097), size=(1040, 250)),
                 [image("Common/toast_bg", color="#FFFFFFE8")], [
                     # Letters scroll inside the panel's rounded border, not across it.
                     node("VerseView", rect((0, 0), (1, 1), size=(-60, -20)), [{"type": "RectMask"}], [
                         node("NodeWords", rect((0, 0.5), pos=(0, 0), size=(0, 250), pivot=(0, 0.5)), [], [
                             node("NodeChinese", rect((0, 0.5), pos=(10, 55), size=(0, 110), pivot=(0, 0.5)), []),
                             node("NodeLetter", rect((0, 0.5), pos=(10, -55), size=(0, 110), pivot=(0, 0.5)), []),
                         ]),
                     ]),
                 ], active=False)
    ribbon = node("EffectRribbon", rect((0.5, 0.5), pos=(0, 250), size=(760, 200)),
                  [image("GameForm/ribbon_win")], [label("Text", "第一名！", 72, INK, w=700, h=160, pos=(0, 10))],
                  active=False)
    hidden = node("showKeyboardInputField", rect((0, 0), pos=(-500, -500), size=(10, 10)),
                  [{"type": "InputField", "textComponent": "Text"}],
                  [node("Text", rect(size=(10, 10)), [text("", 10)])])
    cell = {"name": "LetterCell", "layer": "UI",
            "components": [rect((0, 0.5), pos=(0, 0), size=(50, 100), pivot=(0, 0.5)), text("", 55, WHITE)]}
    return form_root("GameForm", "GameForm", [top, input_box, verse, ribbon, keyboard(), hidden],
                     {"letterCell": cell})


# ---------------------------------------------------------------- the settlement

def currency_node(name, pos):
    return node(name, rect((1, 1), pos=pos, size=(300, 100)), [image("Common/toast_bg")], [
        node("Icon", rect((0, 0.5), pos=(55, 0), size=(80, 80)), [image("Common/TY_tb_zuanshi")]),
        node("Count", rect((0, 0.5), pos=(190, 0), size=(180, 90)), [text("0", 52, WHITE)]),
    ])


def settlement_form():
    panel = node("Panel", rect(pos=(0, 180), size=(900, 1000)), [image("Common/panel_bg")], [
        # First, so the star glows behind the medal rather than over it.
        node("EffectBg", rect((0.5, 1), pos=(0, -260), size=(460, 460)), [image("Common/star_on", color="#FFFFFF60")],
             active=False),
        node("mRankBg", rect((0.5, 1), pos=(0, -260), size=(380, 380)), [image("CountingForm/JSJM_sucai_02")], [
            node("mRankText", rect(pos=(0, 0), size=(300, 160)), [text("1st", 92, INK)]),
            node("mEndImg", rect(pos=(0, -10), size=(340, 122)), [image("CountingForm/JSJM_wb_shengli")],
                 active=False),
        ]),
        # Deepened, so the white words on it read.
        node("effect_win", rect((0.5, 1), pos=(0, 60), size=(760, 200)), [image("Common/ribbon", color="#B8B8B8")],
             [label("Text", "太棒了！", 70, WHITE, w=700, h=150, pos=(0, 12))], active=False),
        node("Rows", rect((0.5, 1), pos=(0, -640), size=(760, 330)), [], [
            node("ExpRow", rect((0.5, 1), pos=(0, -55), size=(760, 100)), [image("SettingForm/cell_bg")], [
                label("Label", "经验", 54, INK, w=260, h=100, pos=(-220, 0)),
                node("mExpText", rect(pos=(150, 0), size=(400, 100)), [text("+0", 60, "#2E7D32")]),
            ]),
            node("RewRow", rect((0.5, 1), pos=(0, -165), size=(760, 100)), [image("SettingForm/cell_bg")], [
                node("Icon", rect(pos=(-300, 0), size=(80, 80)), [image("Common/TY_tb_zuanshi")]),
                label("Label", "钻石", 54, INK, w=200, h=100, pos=(-170, 0)),
                node("mRewText", rect(pos=(150, 0), size=(400, 100)), [text("+0", 60, "#1F6FC0")]),
            ]),
            node("StdRow", rect((0.5, 1), pos=(0, -275), size=(760, 100)), [image("SettingForm/cell_bg")], [
                node("mEndTXT", rect(pos=(-220, 0), size=(260, 100)), [text("正确率", 54, GOLD)]),
                node("mStandard", rect(pos=(150, 0), size=(400, 100)), [text("0%", 64, GOLD, font="BMFont1")]),
            ]),
        ]),
    ])
    buttons = node("Buttons", rect((0.5, 0), pos=(0, 370), size=(1000, 420)), [], [
        sprite_button("BtnVideo", "Common/btn_orange", "看视频 钻石×5", rect(pos=(0, 140), size=(620, 150)), 56),
        sprite_button("BtnAgain", "Common/btn_yellow", "再玩一次", rect(pos=(0, 140), size=(620, 150)), 58,
                      active=False),
        sprite_button("mClose", "Common/btn_green", "下一关", rect(pos=(150, -60), size=(400, 150)), 58,
                      active=False),
        sprite_button("mBackBtn", "Common/btn_yellow", "回首页", rect(pos=(-290, -60), size=(400, 150)), 58,
                      color=INK, active=False),
    ])
    top = node("topBox", rect((0, 1), (1, 1), pos=(0, 0), size=(0, 160), pivot=(0.5, 1)), [],
               [currency_node("mCurrencyUINode", (-190, -80)),
                player_head(rect((0, 1), pos=(30, -10), size=(520, 170), pivot=(0, 1)), scale=(0.8, 0.8, 1),
                            figures=WHITE)])
    shade = node("Shade", rect((0, 0), (1, 1), size=(0, 0)), [image(color="#1B2A4ECC", ray=True)])
    return form_root("SettlementForm", "SettlementForm", [shade, top, panel, buttons])


# ---------------------------------------------------------------- the gain screen

def gain_form():
    shade = node("Shade", rect((0, 0), (1, 1), size=(0, 0)), [image(color="#1B2A4ECC", ray=True)])
    panel = node("Panel", rect(pos=(0, 80), size=(820, 760)), [image("Common/panel_bg")], [
        node("Title", rect((0.5, 1), pos=(0, -10), size=(620, 150)), [image("Common/panel_title")],
             [label("Text", "恭喜获得", 62, WHITE, w=600, h=140)]),
        node("Image_GainIcon", rect(pos=(0, 60), size=(240, 240)), [image("Common/TY_tb_zuanshi")]),
        node("Text_GainName", rect(pos=(0, -150), size=(700, 120)), [text("", 70, "#1F6FC0")]),
        sprite_button("BtnConfirm", "Common/btn_green", "收下", rect((0.5, 0), pos=(0, 110), size=(400, 150)), 60),
        sprite_button("BtnClose", "Common/btn_close", "", rect((1, 1), pos=(-40, -40), size=(120, 120))),
    ])
    top = node("TopBox", rect((0, 1), (1, 1), pos=(0, 0), size=(0, 160), pivot=(0.5, 1)), [],
               [currency_node("CurrencyUINode_", (-190, -80))])
    effects = node("EffBox", rect((0, 0), (1, 1), size=(0, 0)), [], [
        node("mEffectTF", rect(pos=(0, 80), size=(90, 90)), [image("Common/TY_tb_zuanshi")], active=False)])
    return form_root("GainForm", "GainForm", [shade, top, panel, effects])


def counting_form():
    shade = node("Shade", rect((0, 0), (1, 1), size=(0, 0)), [image(color="#1B2A4ECC", ray=True)])
    panel = node("Panel", rect(pos=(0, 60), size=(900, 1100)), [image("Common/panel_bg")], [
        label("Text_Rank", "1", 120, "#D84315", pos=(0, 330), w=400, h=200),
        label("Text_Score", "分数:0", 64, INK, pos=(0, 150)),
        label("Text_Speed", "0", 56, INK, pos=(0, 30)),
        label("Text_Accuracy", "0", 56, INK, pos=(0, -80)),
        node("Text_NewRecord", rect(pos=(0, -200), size=(600, 110)), [text("新纪录！", 64, GOLD)], active=False),
        sprite_button("Btn_Reward", "Common/btn_green", "领取", rect((0.5, 0), pos=(-210, 120), size=(400, 150)), 58),
        sprite_button("Btn_Ad", "Common/btn_grey", "关闭", rect((0.5, 0), pos=(210, 120), size=(400, 150)), 58),
    ])
    return form_root("CountingForm", "CountingForm", [shade, panel])


def main():
    for name, tree in (("GameForm", game_form()), ("SettlementForm", settlement_form()),
                       ("GainForm", gain_form()), ("CountingForm", counting_form())):
        write(name, tree)
    print("forms written to", os.path.normpath(OUT))


if __name__ == "__main__":
    main()
