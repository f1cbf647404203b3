#!/usr/bin/env python3
"""Writes the object templates of the check-in calendar, the treasure chests, the hero
shop and the guide overlay, under the form asset folder.

Layouts are authored for the 1080 x 1920 reference screen of the form canvas, with the
shared kit of the other screens. Every control the code looks up keeps the name the
code expects; everything else is look. Run again after changing a layout:

    python3 scripts/make_reward_forms.py
"""

from form_kit import (INK, WHITE, currency_node, form_root, image, label, node, panel, rect, sprite_button, stretch, text,
                      write)

# ---------------------------------------------------------------- check-in

DAYS = 7
CELL_W, CELL_H = 220, 260


def day_cell(i):
    # Four cells on the first line, three on the second: a week at a glance.
    line, col = divmod(i, 4)
    per_line = 4 if line == 0 else DAYS - 4
    x = (col - (per_line - 1) / 2) * 250
    y = 200 - line * 310
    # The tick of a collected day lies under the texts; the amount stands clear of the
    # cell's bottom border.
    return node("Day%d" % (i + 1), rect(pos=(x, y), size=(CELL_W, CELL_H)), [image("CheckinForm/day_bg")], [
        node("GetFrame", stretch(), [image("CheckinForm/day_got")]),
        label("TitleText", "第%d天" % (i + 1), 40, INK, w=200, h=60, pos=(0, 94)),
        label("CountText", "+0", 44, INK, w=200, h=56, pos=(0, -78)),
        node("effect_check", rect(size=(CELL_W + 10, CELL_H + 10)), [image("CheckinForm/day_today")], active=False),
        # Once today is collected, the next day says when it opens.
        node("mTomorrow", rect(pos=(0, 4), size=(190, 64)), [image("Common/toast_bg")], [
            label("Text", "明天领", 38, WHITE, w=190, h=64)], active=False),
    ])


def checkin_form():
    body = [
        label("Tip", "每天来签到，领取钻石！", 52, INK, w=820, h=90, pos=(0, 430)),
        node("content", rect(pos=(0, 0), size=(1000, 620)), [], [day_cell(i) for i in range(DAYS)]),
        sprite_button("getButton", "Common/btn_green", "领取", rect(pos=(-210, -470), size=(360, 150)), size=60),
        sprite_button("videoButton", "Common/btn_orange", "双倍领取", rect(pos=(210, -470), size=(360, 150)), size=56),
    ]
    return form_root("CheckinForm", "CheckinFrom", [panel("每日签到", body, size=(1040, 1200))])


# ---------------------------------------------------------------- shared parts

def back_button():
    return sprite_button("BtnClose", "Common/btn_home", "", rect((0, 1), pos=(40, -50), size=(140, 140), pivot=(0, 1)))


def scroll_list(name, item, pos, view, per_line, arrangement="Vertical", space=30, margins=0):
    horizontal = arrangement == "Horizontal"
    return node(name, rect(pos=pos, size=view), [
        {"type": "ScrollRect", "content": "Content", "horizontal": horizontal, "vertical": not horizontal},
        {"type": "ScrollList", "arrangement": arrangement, "maxPerLine": per_line, "rowSpace": space,
         "columuSpace": space, "marginLeft": margins, "marginRight": margins, "marginTop": margins,
         "horizontalAlign": "Middle", "viewPort": list(view), "item": item},
    ], [node("Content", rect((0, 1), pos=(0, 0), size=view, pivot=(0, 1)))])


# ---------------------------------------------------------------- treasure chests

def gift_item():
    return node("GiftItem", rect(size=(300, 300)), [image(color="#FFFFFF00", ray=True), {"type": "GiftItem"}], [
        node("mBox", rect(size=(260, 260)), [image("GiftForm/BX_fangkuai_01")]),
        node("mImg", rect(pos=(0, 10), size=(220, 220)), [image("GiftForm/bx_baoxiang_01")]),
    ])


def gift_form():
    top = node("TopBox", rect((0, 1), (1, 1), size=(0, 240), pivot=(0.5, 1)), [], [
        back_button(),
        currency_node("CurrencyUINode"),
    ])
    keys = node("KeyBox", rect(pos=(0, 560), size=(520, 120)), [image("Common/toast_bg")], [
        label("Caption", "钥匙", 56, WHITE, w=200, h=120, pos=(-120, 0)),
        label("mKyes", "X0", 64, "#FFD54F", w=240, h=120, pos=(110, 0)),
    ])
    content = node("Content", stretch(), [image("Common/bg_002", ray=True)], [
        top,
        node("Title", rect((0.5, 1), pos=(0, -250), size=(620, 150)), [image("Common/panel_title")],
             [label("Text", "幸运宝箱", 64, INK, w=600, h=150)]),
        keys,
        scroll_list("mList", gift_item(), (0, -20), (1000, 960), 3),
        sprite_button("VideoButton", "Common/btn_orange", "看视频得钥匙", rect((0.5, 0), pos=(0, 230), size=(560, 160)),
                      size=56),
        label("Tip", "一把钥匙开一个宝箱", 44, INK, w=800, h=80, pos=(0, 120), amin=(0.5, 0)),
    ])
    return form_root("GiftForm", "GiftForm", [content])


# ---------------------------------------------------------------- hero shop

def shop_item():
    return node("ShopItem", rect(size=(180, 180)), [image(color="#FFFFFF00", ray=True), {"type": "ShopItem"}], [
        node("m_SelectButton", stretch(), [image("ShopFrom/SDJM_daojukuang")]),
        node("m_IconImage", rect(size=(150, 150)), [image("Hero/Hero_01")]),
        node("mLock", rect((1, 0), pos=(-30, 30), size=(64, 64)), [image("Common/icon_lock")], active=False),
    ])


# Deep enough to read on the tab art: brown on the yellow tab, blue on the white one
# (the shop form colours its tabs' captions with the same two).
TAB_PRESSED, TAB_IDLE = "#8A3B00", "#1C6A9E"


def tab(name, text_name, caption, x, pressed, active=True):
    sprite = "ShopFrom/SDJM_anniu_01" if pressed else "ShopFrom/SDJM_anniu_02"
    color = TAB_PRESSED if pressed else TAB_IDLE
    return node(name, rect(pos=(x, 0), size=(300, 120)), [image(sprite, ray=True), {"type": "Button"}],
                [label(text_name, caption, 56, color, w=300, h=120)], active)


def price_button(name, sprite, caption, cost_name, x):
    return node(name, rect(pos=(x, 0), size=(440, 180)), [image(sprite, ray=True), {"type": "Button"}], [
        label("Caption", caption, 54, INK, w=440, h=80, pos=(0, 34)),
        node("Price", rect(pos=(0, -40), size=(300, 70)), [], [
            node("Icon", rect(pos=(-60, 0), size=(64, 64)), [image("Common/TY_tb_zuanshi")]),
            label(cost_name, "0", 50, INK, w=200, h=70, pos=(50, 0)),
        ]),
    ])


def shop_form():
    top = node("TopBar", rect((0, 1), (1, 1), size=(0, 240), pivot=(0.5, 1)), [], [
        sprite_button("closeBtn", "Common/btn_home", "", rect((0, 1), pos=(40, -50), size=(140, 140), pivot=(0, 1))),
        currency_node("mCurrencyUINode"),
    ])
    preview = node("mUI3DNode", rect(pos=(0, 330), size=(760, 720)), [image("Common/panel_bg")], [
        node("UI3DImage", rect(pos=(0, 20), size=(630, 720)),
             [{"type": "RawImage", "raycastTarget": True}, {"type": "DragHero3D"}]),
        label("Tip", "拖动可以转动英雄", 40, INK, w=600, h=70, pos=(0, -300)),
    ])
    tabs = node("Tabs", rect(pos=(0, -90), size=(700, 120)), [], [
        # Outfits have nothing of their own yet: their tab stays hidden rather than
        # showing the heroes a second time.
        tab("mSkinBtn", "mSkinText", "皮肤", 0, True),
        tab("mAttireBtn", "mAttireText", "装扮", 170, False, active=False),
    ])
    bottom = node("Bottom", rect((0.5, 0), pos=(0, 210), size=(1000, 180)), [], [
        price_button("mRandomBtn", "Common/btn_green", "随机解锁", "mRandomCostTF", -250),
        price_button("mVideoBtn", "Common/btn_orange", "看视频", "mVideoCostTF", 250),
    ])
    content = node("Content", stretch(), [image("Common/bg_001", ray=True)], [
        top, preview, tabs,
        scroll_list("mList", shop_item(), (0, -390), (1000, 400), 5, space=20),
        bottom,
    ])
    return form_root("ShopForm", "ShopForm", [content])


# ---------------------------------------------------------------- guide overlay

def guide_form():
    # The root catches no taps: a step without a control lets the game be played.
    return form_root("GuideForm", "GuideForm", [
        node("MaskImg", stretch(), [image("Common/mask_dark", color="#000000C8", ray=True)], active=False),
        node("AddNode", stretch()),
        node("mClickBtn", rect((0, 1), size=(160, 160)), [image(color="#FFFFFF00", ray=True), {"type": "Button"}], [
            node("finger", rect((1, 0), pos=(10, -50), size=(150, 150)), [image("Common/finger")]),
        ], active=False),
        # In the sky of the race, clear of the ranking above and the road's letters below.
        node("mPanelTips", rect(pos=(0, 250), size=(940, 170)), [image("Common/toast_bg")], [
            label("TextGuideTips", "", 54, WHITE, w=900, h=170),
        ], active=False),
    ])


def main():
    write("CheckinForm", checkin_form())
    write("GiftForm", gift_form())
    write("ShopForm", shop_form())
    write("GuideForm", guide_form())


if __name__ == "__main__":
    main()
