#!/usr/bin/env python3
"""Writes the object templates of the home screen, the small forms, the loading
screen and the plain forms of screens still to come, under the form asset folder.

Layouts are authored for the 1080 x 1920 reference screen of the form canvas, in the
palette of the battle screens. Every control the code looks up keeps the name the
code expects; everything else is look. Run again after changing a layout:

    python3 scripts/make_home_forms.py
"""

import os

from form_kit import (INK, OUT, PRESSED, WHITE, button, form_root, image, label, node, panel, player_head,
                      rect, sprite_button, stretch, text, write)


def icon_button(name, sprite, caption, rt):
    """A round picture button with its caption below, as the home screen's side buttons."""
    w, h = rt["sizeDelta"]
    return node(name, rt, [image(sprite, ray=True), {"type": "Button", "pressedColor": PRESSED}],
                [label("Text", caption, 44, INK, w=w + 60, h=64, pos=(0, -h / 2 - 36))])



# ---------------------------------------------------------------- home screen

CARD_W, CARD_H = 600, 820


def level_item():
    return node("LevelItem", rect(size=(CARD_W, CARD_H)),
                [image(color="#FFFFFF00", ray=True), {"type": "LevelItem"}], [
        node("LevelItems", stretch(), [], [
            node("mImgBg", stretch(), [image("HomeForm/mode_bg_1")]),
            node("mLogoTF", rect((0.5, 0.5), pos=(0, 110), size=(360, 360)), [image("HomeForm/mode_model_1")]),
            node("mTitleTF", rect((0.5, 1), pos=(0, -90), size=(480, 140)), [image("HomeForm/mode_title_1")]),
            node("mLevelBox", rect((0.5, 0), pos=(0, 110), size=(280, 96)), [image("HomeForm/level_box")],
                 [label("mPoint", "0关", 56, INK, w=280, h=96)]),
            node("mLockBox", rect((0.5, 0), pos=(0, 110), size=(440, 110)), [image("HomeForm/lock_box")],
                 # Right of the padlock, which spans the strip's first 95 units: the
                 # longest caption, ten characters, fits beside it.
                 [label("mValText", "", 30, WHITE, w=320, h=110, pos=(45, 0))], active=False),
        ])])


def home_form():
    head = player_head(rect((0, 1), pos=(30, -30), size=(520, 170), pivot=(0, 1)))
    currency = node("Currency", rect((1, 1), pos=(-200, -60), size=(300, 100), pivot=(1, 1)),
                    [image("Common/toast_bg", ray=False), {"type": "CurrencyUINode"}], [
        node("mImage_CurrencyIcon", rect((0, 0.5), pos=(50, 0), size=(96, 96)), [image("Common/TY_tb_zuanshi")]),
        label("mText_CurrencyNum", "0", 52, WHITE, w=180, h=100, pos=(190, 0), amin=(0, 0.5)),
    ])
    top = node("TopBar", rect((0, 1), (1, 1), pos=(0, 0), size=(0, 240), pivot=(0.5, 1)), [], [
        head, currency,
        icon_button("BtnSetting", "HomeForm/btn_setting", "", rect((1, 1), pos=(-30, -40), size=(140, 140), pivot=(1, 1))),
    ])
    # The strip catches a drag anywhere on it, between the cards and past the last one
    # too, not only on a card.
    list_view = node("mList", rect((0, 0.5), (1, 0.5), pos=(0, -60), size=(0, 900)), [
        image(color="#FFFFFF00", ray=True),
        {"type": "ScrollRect", "content": "Content", "horizontal": True, "vertical": False},
        {"type": "ScrollList", "arrangement": "Horizontal", "maxPerLine": 1, "columuSpace": 40,
         "marginLeft": 60, "marginRight": 60, "verticalAlign": "Middle", "viewPort": [1080, 900],
         "item": level_item()},
    ], [node("Content", rect((0, 1), pos=(0, 0), size=(1080, 900), pivot=(0, 1)))])
    bottom = [
        sprite_button("BtnStart", "HomeForm/btn_start", "",
                      rect((0.5, 0), pos=(0, 250), size=(480, 180)), size=72),
        icon_button("BtnShop", "HomeForm/btn_shop", "商店", rect((0, 0), pos=(150, 280), size=(160, 160))),
        icon_button("BtnCheckin", "HomeForm/btn_checkin", "签到", rect((1, 0), pos=(-150, 280), size=(160, 160))),
        icon_button("BtnGrow", "GrowForm/btn_grow", "成长", rect((0, 1), pos=(130, -330), size=(150, 150))),
        # Shown while a key waits for a chest.
        dict(icon_button("BtnGift", "GiftForm/bx_baoxiang_01", "宝箱", rect((1, 1), pos=(-130, -330), size=(150, 150))),
             active=False),
    ]
    content = node("Content", stretch(), [image("Common/bg_001", color=WHITE, ray=True)], [
        top,
        node("Logo", rect((0.5, 1), pos=(0, -290), size=(520, 228)), [image("Common/logo")]),
        list_view,
    ] + bottom)
    return form_root("HomeForm", "HomeForm", [content])


# ---------------------------------------------------------------- small forms

def hint_form():
    return form_root("HintForm", "HintForm", [node("Content", stretch(), [], [
        # A round badge behind the countdown, so "3", "2", "1", "GO" read over any scene.
        node("Text_Hint_box", rect(pos=(0, 300), size=(300, 300)), [image("GameForm/countdown_bg")], [
            node("Text_Hint", rect(size=(300, 300)), [text("", 150, INK)])], active=False),
        node("InfoGroup", rect(pos=(0, 0), size=(760, 150)), [{"type": "CanvasGroup", "alpha": 1},
                                                             image("Common/toast_bg")], [
            node("Text_Info", rect(size=(720, 150)), [text("", 52, WHITE)])], active=False),
        # On its own dark plate: the coins float over bright rooms and races alike.
        node("GoldGroup", rect(pos=(0, 0), size=(400, 120)), [{"type": "CanvasGroup", "alpha": 1},
                                                             image("Common/toast_bg")], [
            node("Text_AddGold", rect(size=(400, 120)), [text("", 64, "#FFD54F")])], active=False),
    ])])


def msg_dialog():
    return form_root("MsgDialog", "MsgDialog", [node("Content", stretch(), [], [
        node("Box", rect(pos=(0, 0), size=(760, 150)), [image("Common/toast_bg")], [
            node("messageText", rect(size=(720, 150)), [text("", 56, WHITE)])])])])


def pause_form():
    """The back key's question: leave the race, or quit the game."""
    return form_root("PauseForm", "PauseForm", [
        node("Content", stretch(), [image("Common/mask_dark", color="#000000A0", ray=True)], [
            node("Panel", rect(size=(860, 560)), [image("Common/panel_bg", ray=True)], [
                node("Question", rect(pos=(0, 110), size=(760, 160)), [text("", 80, INK)]),
                sprite_button("BtnYes", "Common/btn_yellow", "退出", rect(pos=(-200, -130), size=(340, 150)), 60,
                              color=INK),
                sprite_button("BtnNo", "Common/btn_green", "继续", rect(pos=(200, -130), size=(340, 150)), 60),
            ])])])


def level_up_form():
    card = level_item()
    card["name"] = "LevelItem_"
    card["components"][0] = rect(pos=(0, 40), size=(CARD_W * 0.65, CARD_H * 0.65))
    # Everything inside the panel, clear of its border and of the settlement's buttons
    # under it: the new level beside the caption, the card, its help line, the head.
    body = [
        label("Caption", "升级啦！", 72, "#BF360C", w=420, h=110, pos=(-70, 400)),
        label("mLevelTF", "1", 110, INK, w=200, h=140, pos=(190, 400)),
        card,
        label("mHelpTF", "", 48, INK, w=800, h=90, pos=(0, -290)),
        # After mLevelTF, so the form's own level figure is the one found by that name.
        player_head(rect(pos=(0, -460), size=(520, 170))),
    ]
    return form_root("LevelUpForm", "LevelUpForm", [panel("恭喜升级", body, size=(900, 1250))])


def setting_cell(name, tag, caption, icon):
    return node(name, rect(pos=(0, 440 - tag * 180), size=(820, 160)),
                [image("SettingForm/cell_bg", ray=True), {"type": "Button", "pressedColor": PRESSED},
                 {"type": "SettingCell", "mCellTag": tag}], [
        node("mImage1", rect((0, 0.5), pos=(100, 0), size=(120, 120)), [image("SettingForm/icon_%s_off" % icon)]),
        node("mImage2", rect((0, 0.5), pos=(100, 0), size=(120, 120)), [image("SettingForm/icon_%s_on" % icon)]),
        label("Caption", caption, 60, INK, w=300, h=120, pos=(330, 0), amin=(0, 0.5)),
        node("mImage3", rect((1, 0.5), pos=(-140, 0), size=(200, 100)), [image("SettingForm/switch_off")]),
        node("mImage4", rect((1, 0.5), pos=(-140, 0), size=(200, 100)), [image("SettingForm/switch_on")]),
    ])


def setting_form():
    body = [setting_cell("SoundCell", 0, "音效", "sound"), setting_cell("MusicCell", 1, "音乐", "music"),
            setting_cell("VibrateCell", 2, "震动", "vibrate"), setting_cell("SpeechCell", 3, "读字", "speech"),
            setting_cell("ToneCell", 4, "声调", "tone"),
            # The parents' corner sits behind a gate the form opens.
            sprite_button("BtnParents", "Common/btn_yellow", "家长中心", rect(pos=(0, -470), size=(460, 120)), size=52)]
    return form_root("SettingForm", "SettingForm", [panel("设置", body, size=(900, 1250))])


def loading_form():
    slider = node("slider", rect((0.5, 0), pos=(0, 420), size=(820, 64)),
                  [image("LoadingForm/slider_bg"),
                   {"type": "Slider", "interactable": False, "fillRect": "Fill Area/Fill",
                    "minValue": 0, "maxValue": 1, "value": 0}], [
        node("Fill Area", stretch(), [], [node("Fill", rect((0, 0), (0, 1), size=(0, 0), pivot=(0, 0.5)),
                                               [image("LoadingForm/slider_fill")])])])
    return {"name": "LoadingScreen", "layer": "UI",
            "components": [stretch(), {"type": "Canvas", "overrideSorting": True, "sortingOrder": 90000},
                           {"type": "LoadingForm"}],
            "children": [node("Content", stretch(), [image("Common/bg_002", color=WHITE, ray=True)], [
                node("Logo", rect((0.5, 1), pos=(0, -420), size=(820, 360)), [image("Common/logo")]),
                slider,
                label("Text_Progress", "疯狂加载中0%....", 48, INK, w=800, h=80, pos=(0, 340), amin=(0.5, 0)),
                sprite_button("PlayBtn", "Common/btn_green", "开始", rect((0.5, 0), pos=(0, 420), size=(400, 150)),
                              size=64),
                # In the open sky between the logo and the bar, clear of the flowers on
                # the hills, on a light plate; 50 units read at 14 px in the smallest
                # window, a landscape one 540 high.
                node("MaskContent", rect((0.5, 0), pos=(0, 910), size=(1040, 820)), [image(color="#FFFFFFB8")], [
                    node("AgeAppropriateStr", rect(size=(1000, 800)), [text("", 50, INK, "UpperLeft", wrap=True)])]),
            ])]}


def plain_form(name, title, reopen_home=False):
    props = {"reopenHome": True} if reopen_home else {}
    body = [label("Soon", "敬请期待！", 64, INK, w=700, h=120, pos=(0, 0))]
    return form_root(name, "PlainForm", [panel(title, body, size=(900, 900))], props)


def main():
    os.makedirs(OUT, exist_ok=True)
    write("HomeForm", home_form())
    write("HintForm", hint_form())
    write("MsgDialog", msg_dialog())
    write("LevelUpForm", level_up_form())
    write("PauseForm", pause_form())
    write("SettingForm", setting_form())
    write("LoadingForm", loading_form())


if __name__ == "__main__":
    main()
