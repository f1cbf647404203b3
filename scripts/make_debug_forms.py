#!/usr/bin/env python3
"""Writes the object template of the debug form (GMForm), opened by F12 in a build
that allows cheats. Run again after changing its layout:

    python3 scripts/make_debug_forms.py
"""

from form_kit import INK, form_root, label, panel, rect, sprite_button, write


def gm_form():
    body = [
        label("Caption", "调试", 56, INK, w=700, h=90, pos=(0, 200)),
        sprite_button("BtnSetLevel", "Common/btn_yellow", "等级设为9", rect(pos=(0, 40), size=(520, 150)), 56),
        sprite_button("BtnPlayAD", "Common/btn_green", "播放插屏广告", rect(pos=(0, -150), size=(520, 150)), 56),
    ]
    return form_root("GMForm", "GMForm", [panel("GM", body, size=(900, 800))])


if __name__ == "__main__":
    write("GMForm", gm_form())
