#!/usr/bin/env python3
"""Writes the growth scene template (entity type 6001): five rooms, one per school
stage, each with a bed and a toy corner and, from primary school on, a desk; the
route sets the child walks between them; the two figures with their "Motion"-driven
animators; and the scene's own camera, drawn behind the growth screen.

Every route set joins every pair of the stage's places and has one route from the
start point to each place, so the child is never sent somewhere it cannot walk.
Run it again after changing a look; its output is committed so the build needs no
Python."""
import itertools
import json
import os

from battle_entities import mesh, obj

ENTITIES = os.path.join(os.path.dirname(__file__), "..", "package", "Assets", "GameMain", "GMResources", "Entities")

SLEEP, PLAY, STUDY = 1, 2, 3


def box(name, pos, size, color, rot=None):
    return obj(name, pos, size, rot, components=[mesh("Box", color)])


def ball(name, pos, size, color):
    return obj(name, pos, (size, size, size), components=[mesh("Sphere", color)])


def cyl(name, pos, size, color, rot=None):
    return obj(name, pos, size, rot, components=[mesh("Cylinder", color)])


# ------------------------------------------------------------------ figures

SKIN = "#FFD7B5"


def face(head_y, r, hair):
    """Head with hair and eyes looking along +z (the figure's forward)."""
    return obj("Head", (0, head_y, 0), children=[
        ball("Skull", (0, 0, 0), r * 2, SKIN),
        ball("Hair", (0, r * 0.35, -r * 0.15), r * 2.05, hair),
        ball("EyeL", (-r * 0.38, r * 0.05, r * 0.88), r * 0.28, "#2B3A67"),
        ball("EyeR", (r * 0.38, r * 0.05, r * 0.88), r * 0.28, "#2B3A67"),
        ball("Cheek", (0, -r * 0.35, r * 0.85), r * 0.3, "#FF8A80"),
    ])


def settle(state):
    """Gives the figure's own pose every key list, so no state inherits a tilt or a lift
    from the one before it."""
    curves = state.setdefault("curves", [])
    own = next((c for c in curves if c["path"] == ""), None)
    if own is None:
        own = {"path": ""}
        curves.insert(0, own)
    own.setdefault("position", [[0, 0, 0, 0]])
    own.setdefault("rotation", [[0, 0, 0, 0]])
    own.setdefault("scale", [[0, 1, 1, 1]])
    return state


def animator(states, transitions):
    states = [settle(s) for s in states]
    return {"type": "Animator", "defaultState": "Idle", "states": states, "parameters": {"Motion": 0},
            "transitions": [{"when": "Motion", "equals": v, "to": s, "fade": 0.15} for v, s in transitions]}


def breathe(length=2.0):
    return {"name": "Idle", "length": length, "loop": True,
            "curves": [{"path": "", "scale": [[0, 1, 1, 1], [length / 2, 1, 1.03, 1], [length, 1, 1, 1]]}]}


def walk(length=0.5):
    return {"name": "Walk", "length": length, "loop": True,
            "curves": [{"path": "", "position": [[0, 0, 0, 0], [length / 4, 0, 0.025, 0], [length / 2, 0, 0, 0],
                                                 [length * 3 / 4, 0, 0.025, 0], [length, 0, 0, 0]],
                        "rotation": [[0, 0, 0, -5], [length / 2, 0, 0, 5], [length, 0, 0, -5]]}]}


def sleep(lift):
    # Lying on its back along the bed, the head towards the wall, breathing slowly.
    return {"name": "Sleep", "length": 3, "loop": True,
            "curves": [{"path": "", "position": [[0, 0, lift, -0.12]], "rotation": [[0, 90, 0, 0]],
                        "scale": [[0, 1, 1, 1], [1.5, 1.04, 1, 1.04], [3, 1, 1, 1]]}]}


def kindergarten_child():
    model = obj("Model", components=[animator(
        [breathe(), walk(), sleep(0.05),
         {"name": "Play", "length": 1, "loop": True}],
        [(0, "Idle"), (1, "Sleep"), (2, "Play"), (3, "Walk")])], children=[
        obj("Body", (0, 0.1, 0), (0.13, 0.1, 0.11), components=[mesh("Capsule", "#FF80AB")]),
        ball("Belly", (0, 0.09, 0.035), 0.07, "#FFFFFF"),
        face(0.25, 0.075, "#5D4037"),
    ])
    return obj("Children", components=[{"type": "SceneChildController", "chairObj": "Scene/Childern/ToyCorner/Horse",
                                        "qimaAni": "Role/Ride"}], children=[model])


def schoolchild():
    pack = box("Backpack", (0, 0.17, -0.065), (0.12, 0.13, 0.05), "#FFA62B")
    model = obj("Model", components=[animator(
        [breathe(), walk(0.45), sleep(0.06),
         {"name": "Play", "length": 0.6, "loop": True,
          "curves": [{"path": "", "position": [[0, 0, 0, 0], [0.3, 0, 0.09, 0], [0.6, 0, 0, 0]]}]},
         {"name": "Study", "length": 2, "loop": True,
          "curves": [{"path": "", "position": [[0, 0, -0.06, 0]]},
                     {"path": "Head", "rotation": [[0, 0, 0, 0], [1, 12, 0, 0], [2, 0, 0, 0]]}]}],
        [(0, "Idle"), (1, "Sleep"), (2, "Play"), (3, "Study"), (4, "Walk")])], children=[
        box("LegL", (-0.035, 0.05, 0), (0.04, 0.1, 0.05), "#37474F"),
        box("LegR", (0.035, 0.05, 0), (0.04, 0.1, 0.05), "#37474F"),
        obj("Body", (0, 0.17, 0), (0.13, 0.09, 0.1), components=[mesh("Capsule", "#42A5F5")]),
        box("Collar", (0, 0.235, 0.03), (0.07, 0.02, 0.04), "#FFFFFF"),
        pack,
        face(0.33, 0.075, "#3E2723"),
    ])
    return obj("SmallSchool", components=[{"type": "SceneSmallSchoolController"}], children=[model])


def rocking_horse(name, with_rider=False, rot=None):
    parts = [
        box("RockerL", (-0.05, 0.015, 0), (0.015, 0.03, 0.3), "#FFD54F"),
        box("RockerR", (0.05, 0.015, 0), (0.015, 0.03, 0.3), "#FFD54F"),
        box("Legs", (0, 0.07, 0), (0.1, 0.08, 0.18), "#E53935"),
        box("Body", (0, 0.14, 0), (0.09, 0.08, 0.22), "#EF5350"),
        box("Neck", (0, 0.2, 0.09), (0.06, 0.1, 0.06), "#EF5350"),
        box("Head", (0, 0.25, 0.13), (0.06, 0.06, 0.1), "#EF5350"),
        box("Mane", (0, 0.25, 0.07), (0.03, 0.1, 0.04), "#FFF8E7"),
    ]
    if with_rider:
        parts += [
            obj("Rider", (0, 0.18, -0.02), children=[
                obj("Body", (0, 0.06, 0), (0.12, 0.08, 0.1), components=[mesh("Capsule", "#FF80AB")]),
                face(0.2, 0.07, "#5D4037"),
            ])]
    comps = []
    if with_rider:
        comps = [{"type": "Animator", "defaultState": "Rock", "states": [
            {"name": "Rock", "length": 1.2, "loop": True,
             "curves": [{"path": "", "rotation": [[0, -10, 0, 0], [0.6, 10, 0, 0], [1.2, -10, 0, 0]]}]}]}]
    return obj(name, rot=rot, components=comps, children=parts)


# ------------------------------------------------------------------ rooms

# Places of a room (local to the scene): where the child stands at each destination.
START = (0, 0, -0.5)

STAGES = [
    # place, walls, floor, bed colour, blanket, has desk, toys
    {"place": "Childern", "wall": "#FFD6E0", "floor": "#F5DEB3", "bed": "#F48FB1", "blanket": "#FFF59D",
     "desk": False, "toys": "kindergarten"},
    {"place": "SmallSchool", "wall": "#FFF3C4", "floor": "#E8C99B", "bed": "#64B5F6", "blanket": "#E3F2FD",
     "desk": True, "toys": "primary"},
    {"place": "MiddleSchool", "wall": "#D7F5E3", "floor": "#D9B98C", "bed": "#66BB6A", "blanket": "#E8F5E9",
     "desk": True, "toys": "middle"},
    {"place": "HighSchool", "wall": "#E6DDF7", "floor": "#C9A77C", "bed": "#9575CD", "blanket": "#EDE7F6",
     "desk": True, "toys": "high"},
    {"place": "University", "wall": "#FFE3D1", "floor": "#BFA07A", "bed": "#78909C", "blanket": "#ECEFF1",
     "desk": True, "toys": "university"},
]


def bed(color, blanket, small):
    w, d = (0.5, 0.42) if small else (0.62, 0.46)
    return obj("Bed", (-0.62, 0, 0.42), children=[
        box("Frame", (0, 0.05, 0), (w, 0.1, d), "#A1887F"),
        box("Mattress", (0, 0.11, 0), (w - 0.04, 0.04, d - 0.04), "#FFFFFF"),
        box("Blanket", (0, 0.135, -d * 0.12), (w - 0.03, 0.02, d * 0.7), color),
        box("Stripe", (0, 0.147, -d * 0.12), (w - 0.03, 0.005, 0.04), blanket),
        box("Pillow", (0, 0.145, d * 0.36), (w * 0.5, 0.04, 0.09), blanket),
        box("Headboard", (0, 0.14, d / 2 + 0.01), (w, 0.28, 0.03), color),
    ])


def desk(stage):
    items = [
        box("Top", (0, 0.2, 0), (0.26, 0.025, 0.44), "#8D6E63"),
        box("LegA", (-0.11, 0.1, -0.19), (0.025, 0.2, 0.025), "#6D4C41"),
        box("LegB", (0.11, 0.1, -0.19), (0.025, 0.2, 0.025), "#6D4C41"),
        box("LegC", (-0.11, 0.1, 0.19), (0.025, 0.2, 0.025), "#6D4C41"),
        box("LegD", (0.11, 0.1, 0.19), (0.025, 0.2, 0.025), "#6D4C41"),
        box("Book", (-0.04, 0.22, -0.06), (0.1, 0.015, 0.13), "#EF5350"),
        box("Pages", (-0.04, 0.23, -0.06), (0.09, 0.006, 0.12), "#FFFFFF"),
    ]
    if stage >= 3:
        items.append(obj("Lamp", (0.06, 0.21, 0.14), children=[
            cyl("Stand", (0, 0.06, 0), (0.015, 0.06, 0.015), "#455A64"),
            ball("Shade", (0, 0.13, 0), 0.06, "#FFEB3B")]))
    if stage == 3:
        items.append(ball("Globe", (0.06, 0.27, -0.14), 0.09, "#29B6F6"))
    if stage >= 4:
        items.append(box("Screen", (0.08, 0.3, -0.02), (0.02, 0.14, 0.22), "#263238"))
        items.append(box("Display", (0.068, 0.3, -0.02), (0.005, 0.12, 0.2), "#80DEEA"))
    chair = obj("Chair", (-0.28, 0, 0), children=[
        box("Seat", (0, 0.1, 0), (0.14, 0.02, 0.14), "#FFB74D"),
        box("Back", (-0.07, 0.17, 0), (0.02, 0.14, 0.14), "#FFB74D"),
        box("Leg", (0, 0.05, 0), (0.03, 0.1, 0.03), "#6D4C41"),
    ])
    return obj("Desk", (0.3, 0, 0.45), children=items + [chair])


def toys(kind):
    parts = [cyl("Rug", (0, 0.004, 0), (0.55, 0.004, 0.55), "#80CBC4")]
    if kind == "kindergarten":
        parts += [rocking_horse("Horse", rot=(0, -70, 0)),
                  box("BlockA", (-0.18, 0.03, -0.12), (0.06, 0.06, 0.06), "#42A5F5"),
                  box("BlockB", (-0.11, 0.03, -0.16), (0.06, 0.06, 0.06), "#FFCA28"),
                  box("BlockC", (-0.145, 0.09, -0.14), (0.06, 0.06, 0.06), "#66BB6A"),
                  ball("Ball", (0.16, 0.05, -0.15), 0.1, "#FF7043")]
    elif kind == "primary":
        parts += [ball("Ball", (0.1, 0.05, 0.08), 0.1, "#FF7043"),
                  obj("Car", (-0.12, 0, 0.1), children=[
                      box("Body", (0, 0.04, 0), (0.08, 0.04, 0.16), "#E53935"),
                      box("Cab", (0, 0.075, -0.01), (0.07, 0.03, 0.08), "#90CAF9"),
                      cyl("Wheel", (0, 0.02, 0.05), (0.1, 0.02, 0.04), "#263238", rot=(0, 0, 90)),
                      cyl("Wheel2", (0, 0.02, -0.05), (0.1, 0.02, 0.04), "#263238", rot=(0, 0, 90))]),
                  box("Kite", (0.05, 0.45, 0.8), (0.16, 0.16, 0.01), "#FFEB3B", rot=(0, 0, 45))]
    elif kind == "middle":
        parts += [ball("Football", (0.1, 0.055, 0.05), 0.11, "#FFFFFF"),
                  ball("Patch", (0.1, 0.08, 0.09), 0.04, "#263238"),
                  box("Skateboard", (-0.12, 0.02, 0.08), (0.08, 0.015, 0.26), "#7E57C2")]
    elif kind == "high":
        parts += [ball("Basketball", (0.12, 0.06, 0.02), 0.12, "#FB8C00"),
                  obj("Guitar", (-0.13, 0.0, 0.16), rot=(0, 0, 0), children=[
                      ball("Body", (0, 0.1, 0), 0.13, "#D84315"),
                      box("Neck", (0, 0.25, 0), (0.03, 0.2, 0.02), "#5D4037")])]
    else:
        parts += [ball("BeanBag", (0.05, 0.07, 0.06), 0.2, "#EF5350"),
                  box("Console", (-0.14, 0.02, -0.1), (0.1, 0.03, 0.06), "#37474F"),
                  box("Shelf", (0.1, 0.25, 0.3), (0.35, 0.5, 0.08), "#A1887F"),
                  box("BooksA", (0.02, 0.32, 0.26), (0.12, 0.08, 0.04), "#42A5F5"),
                  box("BooksB", (0.16, 0.17, 0.26), (0.12, 0.08, 0.04), "#66BB6A")]
    return obj("ToyCorner", (0.62, 0, 0.02), children=parts)


def room(i, s):
    parts = [
        box("Floor", (0, -0.02, 0.1), (2.1, 0.04, 1.5), s["floor"]),
        box("WallBack", (0, 0.45, 0.86), (2.1, 0.9, 0.04), s["wall"]),
        box("WallLeft", (-1.05, 0.45, 0.1), (0.04, 0.9, 1.5), s["wall"]),
        box("Skirting", (0, 0.03, 0.83), (2.1, 0.06, 0.02), "#FFFFFF"),
        obj("Window", (0.0 if not s["desk"] else 0.3, 0.6, 0.835), children=[
            box("Frame", (0, 0, 0), (0.5, 0.34, 0.02), "#FFFFFF"),
            box("Sky", (0, 0, -0.006), (0.44, 0.28, 0.02), "#90CAF9"),
            ball("Sun", (0.12, 0.06, -0.012), 0.08, "#FFEB3B")]),
        bed(s["bed"], s["blanket"], not s["desk"]),
        toys(s["toys"]),
        # The stage's number on the wall, as stars a child can count.
        obj("Stars", (-0.62, 0.68, 0.835), children=[
            ball("Star%d" % k, ((k - (i - 1) / 2) * 0.09, 0, 0), 0.06, "#FFC107") for k in range(i + 1)]),
    ]
    if s["desk"]:
        parts.append(desk(i + 1))
    return obj(s["place"], active=i == 0, children=parts)


# ------------------------------------------------------------------ routes

KINDER_PLACES = {SLEEP: (-0.58, 0.12, 0.34), PLAY: (0.5, 0, -0.08)}
SCHOOL_PLACES = {SLEEP: (-0.22, 0, 0.2), PLAY: (0.5, 0, -0.12), STUDY: (0.02, 0, 0.45)}
# Points the child passes on the way between two places, in the direction given.
KINDER_VIA = {
    (SLEEP, SLEEP): [START, (-0.25, 0, -0.1), (-0.25, 0, 0.34)],
    (PLAY, PLAY): [START, (0.3, 0, -0.3)],
    (SLEEP, PLAY): [(-0.25, 0, 0.34), (0.05, 0, 0.05)],
}
SCHOOL_VIA = {
    (SLEEP, SLEEP): [START, (-0.22, 0, -0.15)],
    (STUDY, STUDY): [START, (0.0, 0, 0.05)],
    (PLAY, PLAY): [START, (0.3, 0, -0.32)],
    (SLEEP, STUDY): [(-0.1, 0, 0.32)],
    (SLEEP, PLAY): [(0.1, 0, 0.0)],
    (PLAY, STUDY): [(0.2, 0, 0.2)],
}
NAMES = {SLEEP: "Sleep", PLAY: "Toy", STUDY: "Desk"}


def route_set(place, places, via, bed_point=None):
    items, nodes = [], []
    keys = [(p, p) for p in places] + list(itertools.combinations(sorted(places), 2))
    for a, b in keys:
        assert (a, b) in via, (place, a, b)
        pts = via[(a, b)]
        if a != b:
            pts = [places[a]] + pts
        pts = pts + [places[b]]
        name = "Start%s" % NAMES[a] if a == b else "%s%s" % (NAMES[a], NAMES[b])
        nodes.append(obj(name, children=[obj("P%d" % k, p) for k, p in enumerate(pts)]))
        items.append({"From": a, "To": b, "paths": ["Paths/%s/P%d" % (name, k) for k in range(len(pts))]})
    fixed = [obj("Start", START)]
    if bed_point:
        fixed.append(obj("G1", bed_point))
    return obj(place, active=place == "Childern", components=[{"type": "SceneMapData", "Items": items}],
               children=[obj("FixedPoint", children=fixed), obj("Paths", children=nodes)])


def scene():
    scenes = obj("Scene", children=[room(i, s) for i, s in enumerate(STAGES)])
    maps = [route_set("Childern", KINDER_PLACES, KINDER_VIA)]
    maps += [route_set(s["place"], SCHOOL_PLACES, SCHOOL_VIA, bed_point=(-0.62, 0.13, 0.36)) for s in STAGES[1:]]
    role = obj("Role", START, children=[kindergarten_child(), schoolchild(), rocking_horse("Ride", with_rider=True)])
    camera = obj("Camera", (0, 2.2, -3.9), rot=(27, 0, 0), components=[
        {"type": "Camera", "fieldOfView": 40, "clearFlags": "SolidColor", "backgroundColor": "#BFE6FF", "depth": 5,
         "nearClipPlane": 0.1, "farClipPlane": 50}])
    return obj("SceneEntity", children=[scenes, obj("MapData", children=maps), role, camera])


def write(name, tree):
    with open(os.path.join(ENTITIES, name + ".json"), "w", encoding="utf-8") as f:
        json.dump(tree, f, ensure_ascii=False, indent=1)
        f.write("\n")


if __name__ == "__main__":
    write("SceneEntity", scene())
