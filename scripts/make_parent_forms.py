#!/usr/bin/env python3
"""Writes the object templates of the parents' screens: the gate a young child cannot
pass, the parents' corner with its charts, and the rest screen of the daily limit.

Authored for the 1080 x 1920 reference screen. Every control the code looks up keeps
the name the code expects. Run again after changing a layout:

    python3 scripts/make_parent_forms.py
"""

from form_kit import CREAM, INK, PRESSED, WHITE, button, form_root, image, label, node, rect, sprite_button, \
    stretch, text, write
from form_kit import close_button, panel

RED = "#C62828"
GREEN = "#2E7D32"
MUTED = "#4A5675"

# The corner's charts: how many bars and points, and the size they are drawn at.
DAYS = 14
DIGIT_INK = "#1A237E"
POINTS = 20
BAR_MAX_H = 190
PLOT_W, PLOT_H = 880, 170
SEGMENT_DOTS = 4


def gate_form():
    keys = []
    layout = [["1", "2", "3"], ["4", "5", "6"], ["7", "8", "9"], ["Delete", "0", "OK"]]
    for row, names in enumerate(layout):
        for col, name in enumerate(names):
            caption = {"Delete": "删除", "OK": "确定"}.get(name, name)
            sprite = {"Delete": "Common/btn_orange", "OK": "Common/btn_green"}.get(name, "Common/btn_blue")
            # The digits on the blue keys in a deep indigo: the usual ink reads at
            # only about 4.2:1 on that blue.
            keys.append(sprite_button("Key_" + name, sprite, caption,
                                      rect(pos=(-250 + col * 250, -20 - row * 175), size=(220, 150)),
                                      size=72 if len(caption) == 1 else 56,
                                      color=DIGIT_INK if len(caption) == 1 else INK))
    body = [
        label("Caption", "请家长回答", 56, MUTED, w=800, h=90, pos=(0, 520)),
        label("mQuestion", "", 110, INK, w=800, h=150, pos=(0, 400)),
        node("AnswerBox", rect(pos=(0, 250), size=(460, 140)), [image("GameForm/input_box")], [
            label("mAnswer", "", 96, INK, w=440, h=140)]),
        label("mNotice", "", 46, RED, w=820, h=80, pos=(0, 130)),
        node("Pad", rect(pos=(0, 0), size=(760, 720)), [], keys),
    ]
    return form_root("ParentGateForm", "ParentGateForm", [panel("家长验证", body, size=(900, 1440))])


def corner_text(name, value, size, color, rt, align="MiddleLeft"):
    return node(name, rt, [text(value, size, color, align)])


def card(name, top, height, title, children):
    return node(name, rect((0.5, 1), pos=(0, -top), size=(1000, height), pivot=(0.5, 1)),
                [image(color=WHITE)], [
        corner_text("Title", title, 46, INK, rect((0, 1), pos=(30, -15), size=(900, 70), pivot=(0, 1))),
    ] + children)


def play_chart():
    slot = 920 / DAYS
    bars, days, mins = [], [], []
    for i in range(DAYS):
        x = 40 + slot * i + slot / 2
        bars.append(node("Bar%d" % i, rect((0, 0), pos=(x, 80), size=(42, 0), pivot=(0.5, 0)),
                         [image(color="#42A5F5")]))
        mins.append(node("Min%d" % i, rect((0, 0), pos=(x, 90), size=(80, 44), pivot=(0.5, 0)),
                         [text("", 30, INK)]))
        days.append(node("Day%d" % i, rect((0, 0), pos=(x, 40), size=(70, 44)), [text("", 30, MUTED)]))
    axis = node("Axis", rect((0, 0), pos=(500, 78), size=(940, 4)), [image(color="#B0BEC5")])
    return card("PlayChart", 285, 400, "最近14天的游戏时间（分钟）", [axis] + bars + mins + days)


def limit_card():
    buttons = []
    for k, minutes in enumerate((0, 15, 30, 45, 60)):
        caption = "不限" if minutes == 0 else "%d分钟" % minutes
        buttons.append(node("Limit_%d" % minutes, rect((0, 0), pos=(110 + k * 195, 60), size=(180, 96)),
                            [image("Common/btn_grey", ray=True), button()],
                            [label("Text", caption, 40, INK, w=180, h=96)]))
    return card("LimitCard", 700, 210, "每天可以玩多久", [
        corner_text("mTodayTF", "", 40, MUTED, rect((1, 1), pos=(-30, -15), size=(500, 70), pivot=(1, 1)),
                    "MiddleRight"),
    ] + buttons)


def modes_card():
    rows = []
    for m in range(1, 5):
        y = -95 - (m - 1) * 58
        rows.append(node("Mode%d" % m, rect((0, 1), pos=(0, y), size=(1000, 56), pivot=(0, 0.5)), [], [
            node("Name", rect((0, 0.5), pos=(30, 0), size=(220, 56), pivot=(0, 0.5)), [text("", 38, INK, "MiddleLeft")]),
            node("Level", rect((0, 0.5), pos=(250, 0), size=(150, 56), pivot=(0, 0.5)), [text("", 36, MUTED, "MiddleLeft")]),
            node("Played", rect((0, 0.5), pos=(410, 0), size=(0, 30), pivot=(0, 0.5)), [image(color="#CFD8DC")]),
            node("Won", rect((0, 0.5), pos=(410, 0), size=(0, 30), pivot=(0, 0.5)), [image(color="#66BB6A")]),
            node("Count", rect((1, 0.5), pos=(-30, 0), size=(240, 56), pivot=(1, 0.5)), [text("", 34, INK, "MiddleRight")]),
        ]))
    legend = corner_text("Legend", "绿色：赢  灰色：玩", 30, MUTED, rect((1, 1), pos=(-30, -25), size=(400, 50), pivot=(1, 1)),
                         "MiddleRight")
    return card("ModesCard", 925, 330, "每种玩法", [legend] + rows)


def accuracy_card():
    plot = [node("Grid%d" % g, rect((0, 0), pos=(PLOT_W / 2, PLOT_H * g / 2), size=(PLOT_W, 3)),
                 [image(color="#E3E9EC")]) for g in range(3)]
    plot += [node("GridText%d" % g, rect((0, 0), pos=(-40, PLOT_H * g / 2), size=(80, 40)),
                  [text("%d%%" % (50 * g), 26, MUTED)]) for g in range(3)]
    for i in range(POINTS - 1):
        for k in range(SEGMENT_DOTS):
            plot.append(node("Seg%d_%d" % (i, k), rect((0, 0), size=(12, 12)), [image("ParentForm/dot_small")],
                             active=False))
    for i in range(POINTS):
        plot.append(node("Dot%d" % i, rect((0, 0), size=(30, 30)), [image("ParentForm/dot")], active=False))
    area = node("Plot", rect((0, 0), pos=(80, 40), size=(PLOT_W, PLOT_H), pivot=(0, 0)), [], plot)
    return card("AccuracyCard", 1270, 300, "最近20场的正确率", [
        label("mNoBattleTF", "还没有比赛", 40, MUTED, w=600, h=80, pos=(0, -20)), area])


def missed_card():
    return card("MissedCard", 1585, 150, "最常错的拼音", [
        node("mMissedTF", rect((0, 0), pos=(30, 12), size=(940, 56), pivot=(0, 0)), [text("还没有记录", 38, INK, "MiddleLeft")])])


def videos_card():
    switch = node("BtnVideos", rect((1, 0.5), pos=(-140, 0), size=(200, 100)),
                  [image(color="#FFFFFF00", ray=True), button()], [
        node("mVideoOff", rect(size=(200, 100)), [image("SettingForm/switch_off")]),
        node("mVideoOn", rect(size=(200, 100)), [image("SettingForm/switch_on")])])
    c = card("VideosCard", 1750, 120, "看视频领奖励", [switch])
    c["children"][0]["components"][0] = rect((0, 0.5), pos=(30, 0), size=(700, 70), pivot=(0, 0.5))
    return c


def text_field(name, rt):
    """A white box that takes typed text, digits, signs and Chinese included."""
    return node(name, rt, [image(color="#EEF3FB", ray=True),
                           {"type": "InputField", "freeText": True, "textComponent": "Text", "characterLimit": 300}], [
        node("Text", rect((0, 0), (1, 1), pos=(0, 0), size=(-30, 0)), [text("", 34, INK, "MiddleLeft")]),
        node("Frame", rect((0, 0), (1, 0), pos=(0, 2), size=(0, 4)), [image(color=MUTED)]),
    ])


def words_page():
    how = card("HowCard", 285, 230, "添加词表", [
        node("Text", rect((0, 0), (1, 1), pos=(0, -30), size=(-60, -110)), [
            text("文字或CSV文件，每行一个词语，汉字后面可以写拼音（苹果,ping|guo）。拖到游戏窗口里，"
                 "点下面找到的文件，输入文件路径，或者运行 pinyinrun --import-words 文件", 32, MUTED,
                 "UpperLeft", wrap=True)])])
    add = card("AddCard", 525, 320, "输入文件路径，或者直接写词语（用空格隔开）", [
        corner_text("PathCaption", "文件", 36, INK, rect((0, 1), pos=(30, -125), size=(130, 80), pivot=(0, 0.5))),
        corner_text("TypedCaption", "词语", 36, INK, rect((0, 1), pos=(30, -235), size=(130, 80), pivot=(0, 0.5))),
        text_field("mPathField", rect((0, 1), pos=(160, -125), size=(600, 80), pivot=(0, 0.5))),
        sprite_button("BtnAddPath", "Common/btn_green", "加入", rect((1, 1), pos=(-110, -125), size=(170, 80)),
                      size=40, color=INK),
        text_field("mTypedField", rect((0, 1), pos=(160, -235), size=(600, 80), pivot=(0, 0.5))),
        sprite_button("BtnAddTyped", "Common/btn_green", "加入", rect((1, 1), pos=(-110, -235), size=(170, 80)),
                      size=40, color=INK),
    ])
    result = card("ResultCard", 860, 165, "上次添加", [
        node("mImportTF", rect((0, 0), (1, 1), pos=(0, -40), size=(-60, -90)), [
            text("", 32, INK, "UpperLeft", wrap=True)])])
    rows = []
    for i in range(5):
        rows.append(node("List%d" % i, rect((0, 1), pos=(0, -115 - i * 88), size=(1000, 82), pivot=(0, 0.5)), [], [
            corner_text("ListName", "", 40, INK, rect((0, 0.5), pos=(30, 0), size=(480, 80), pivot=(0, 0.5))),
            corner_text("ListCount", "", 34, MUTED, rect((0, 0.5), pos=(520, 0), size=(260, 80), pivot=(0, 0.5))),
            sprite_button("BtnRemove", "Common/btn_orange", "删除", rect((1, 0.5), pos=(-110, 0), size=(170, 76)),
                          size=38, color=INK),
        ], active=False))
    lists = card("ListsCard", 1040, 555, "已有的词表（首页“我的词语”）", [
        label("mNoListTF", "还没有词表", 40, MUTED, w=600, h=80, pos=(0, 0))] + rows)
    # Word list files found in the usual folders, a tap each to add.
    files = []
    for i in range(3):
        files.append(node("File%d" % i, rect((0, 1), pos=(30, -125 - i * 75), size=(940, 66), pivot=(0, 0.5)),
                          [image(color="#D6E8FB", ray=True), button()], [
            corner_text("FileName", "", 34, DIGIT_INK, rect((0, 0.5), pos=(24, 0), size=(890, 66), pivot=(0, 0.5)))],
                          active=False))
    found = card("FilesCard", 1605, 310, "电脑里的词表文件（点一下加入）", [
        label("mNoFileTF", "文档、下载、桌面里没有 .txt 或 .csv 文件", 34, MUTED, w=900, h=70, pos=(0, -20))] + files)
    return node("PageWords", stretch(), [], [how, add, result, lists, found], active=False)


def tab(name, caption, x):
    return node(name, rect((0.5, 1), pos=(x, -225), size=(300, 80)), [image("Common/btn_grey", ray=True), button()],
                [label("Text", caption, 44, INK, w=300, h=80)])


def corner_form():
    overview = node("PageOverview", stretch(), [], [
        play_chart(), limit_card(), modes_card(), accuracy_card(), missed_card(), videos_card()])
    content = node("Content", stretch(), [image(color="#EEF3FB", ray=True)], [
        # A deeper blue than the chart's, so the white title reads (5.7:1).
        node("Header", rect((0.5, 1), pos=(0, 0), size=(1080, 170), pivot=(0.5, 1)), [image(color="#1565C0")], [
            label("Text", "家长中心", 72, WHITE, w=700, h=170)]),
        close_button(pos=(-15, -15)),
        tab("TabOverview", "概况", -170), tab("TabWords", "词表", 170),
        overview, words_page(),
    ])
    return form_root("ParentCornerForm", "ParentCornerForm", [content])


def rest_form():
    stars = [node("Star%d" % i, rect((0, 1), pos=(x, -y), size=(s, s)), [image("Common/star_on")])
             for i, (x, y, s) in enumerate([(140, 260, 70), (880, 200, 60), (300, 520, 50), (960, 640, 80),
                                            (180, 900, 60), (950, 1080, 50)])]
    content = node("Content", stretch(), [image(color="#2B3A67", ray=True)], stars + [
        node("Moon", rect((0.5, 1), pos=(0, -560), size=(360, 360)), [image("RestForm/moon")]),
        label("mTitle", "休息一下吧！", 100, WHITE, w=1000, h=160, pos=(0, 120)),
        label("mInfo", "今天玩得真棒，明天再来玩", 56, "#FFE082", w=1000, h=100, pos=(0, -10)),
        node("Cloud", rect((0.5, 0), pos=(0, 520), size=(640, 260)), [image("RestForm/cloud")]),
        sprite_button("BtnParent", "Common/btn_grey", "家长：再玩10分钟", rect((0.5, 0), pos=(0, 200), size=(560, 130)),
                      size=44, color=INK),
    ])
    return form_root("RestForm", "RestForm", [content])


def main():
    write("ParentGateForm", gate_form())
    write("ParentCornerForm", corner_form())
    write("RestForm", rest_form())


if __name__ == "__main__":
    main()
