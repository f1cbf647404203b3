#!/usr/bin/env python3
"""Writes the object templates of the check-in calendar, the treasure chests, the hero
shop and the guide overlay, under the form asset folder.

Layouts are authored for the 1080 x 1920 reference screen of the form canvas, with the
shared kit of the other screens. Every control the code looks up keeps the name the
code expects; everything else is look. Run again after changing a layout:

    python3 scripts/make_reward_forms.py
"""

from form_kit import (GOLD, INK, WHITE, form_root, image, label, node, panel, rect, sprite_button, stretch, text,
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
    return node("Day%d" % (i + 1), rect(pos=(x, y), size=(CELL_W, CELL_H)), [image("CheckinForm/day_bg")], [
        label("TitleText", "第%d天" % (i + 1), 40, WHITE, w=200, h=60, pos=(0, 94)),
        label("CountText", "+0", 48, INK, w=200, h=70, pos=(0, -88)),
        node("GetFrame", stretch(), [image("CheckinForm/day_got")]),
        node("effect_check", rect(size=(CELL_W + 10, CELL_H + 10)), [image("CheckinForm/day_today")], active=False),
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

def currency_node(name, pos=(-40, -60)):
    """The diamond counter of the top bar (a CurrencyUINode)."""
    return node(name, rect((1, 1), pos=pos, size=(300, 100), pivot=(1, 1)),
                [image("Common/toast_bg"), {"type": "CurrencyUINode"}], [
        node("mImage_CurrencyIcon", rect((0, 0.5), pos=(50, 0), size=(96, 96)), [image("Common/TY_tb_zuanshi")]),
        label("mText_CurrencyNum", "0", 52, INK, w=180, h=100, pos=(190, 0), amin=(0, 0.5)),
    ])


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
        label("Caption", "钥匙", 56, INK, w=200, h=120, pos=(-120, 0)),
        label("mKyes", "X0", 64, GOLD, w=240, h=120, pos=(110, 0)),
    ])
    content = node("Content", stretch(), [image("Common/bg_002", ray=True)], [
        top,
        node("Title", rect((0.5, 1), pos=(0, -250), size=(620, 150)), [image("Common/panel_title")],
             [label("Text", "幸运宝箱", 64, WHITE, w=600, h=150)]),
        keys,
        scroll_list("mList", gift_item(), (0, -20), (1000, 960), 3),
        sprite_button("VideoButton", "Common/btn_orange", "看视频得钥匙", rect((0.5, 0), pos=(0, 230), size=(560, 160)),
                      size=56),
        label("Tip", "一把钥匙开一个宝箱", 44, INK, w=800, h=80, pos=(0, 120), amin=(0.5, 0)),
    ])
    return form_root("GiftForm", "GiftForm", [content])


def main():
    write("CheckinForm", checkin_form())
    write("GiftForm", gift_form())


if __name__ == "__main__":
    main()
