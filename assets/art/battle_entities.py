#!/usr/bin/env python3
"""Writes the battle's world templates: the level with its five lanes, the letter
tile, the cube, the finish line and the map around them. Run it again after changing
a look; its output is committed so the build needs no Python."""
import json
import os

ENTITIES = os.path.join(os.path.dirname(__file__), "..", "package", "Assets", "GameMain", "GMResources", "Entities")
FONT = "BMFont1"

def obj(name, pos=(0, 0, 0), scale=None, rot=None, components=(), children=(), active=True):
    o = {"name": name, "position": list(pos)}
    if scale:
        o["scale"] = list(scale)
    if rot:
        o["rotation"] = list(rot)
    if not active:
        o["active"] = False
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o

def mesh(kind, color):
    return {"type": "MeshShape", "shape": kind, "color": color}

def text(size, color="#FFFFFF", value=""):
    return {"type": "Text3D", "text": value, "font": FONT, "fontSize": size, "color": color,
            "alignment": "MiddleCenter"}

# Lanes sit with their top half a unit below the runners' feet: a cube rises out of
# the lane until its top is level with the start block.
LANE_COLORS = ["#FFE082", "#B3E5FC", "#C5E1A5", "#F8BBD0", "#D1C4E9"]
LANE_LENGTH = 400

def level():
    roads = []
    for r in range(5):
        start = (obj("Start", (-2, 0, 0), (3, 1, 1.3), components=[mesh("Box", "#8D6E63")],
                     children=[obj("Grass", (0, 0.5, 0), (1.0, 0.08, 1.0), components=[mesh("Box", "#7CB342")])])
                 if r == 0 else
                 obj("Start", (-1, 0, 0), (1, 1, 1.3), components=[mesh("Box", "#8D6E63")],
                     children=[obj("Grass", (0, 0.5, 0), (1.0, 0.08, 1.0), components=[mesh("Box", "#7CB342")])]))
        lane = obj("Lane", (LANE_LENGTH / 2 - 3, -0.65, 0), (LANE_LENGTH, 0.3, 1.3),
                   components=[mesh("Box", LANE_COLORS[r])])
        edge = obj("Edge", (LANE_LENGTH / 2 - 3, -0.49, 0.68), (LANE_LENGTH, 0.04, 0.06),
                   components=[mesh("Box", "#FFFFFF")])
        roads.append(obj("Road%d" % (r + 1), (0, 0, r * 1.5), children=[lane, edge, start]))
    data = {"type": "LevelRoadData", "GroundType": 0,
            "RoadItems": [{"id": r + 1, "parent": "Road%d" % (r + 1)} for r in range(5)]}
    return obj("LevelEntity", children=[obj("Roads", components=[data], children=roads)])

def tile():
    # A card standing before the cube's place, facing the camera: the cube rises behind
    # it, so the letters read as printed on the cube's front. White letters on deep
    # blue stay readable in white, green and red.
    return obj("RoadABCEntity", children=[
        obj("Card", (0, -0.02, -0.56), (0.9, 0.92, 1), components=[mesh("Quad", "#283593")]),
        obj("Error", (0, -0.02, -0.555), (1.04, 1.06, 1), active=False, components=[mesh("Quad", "#FF1744")]),
        obj("Down", (0, 0.24, -0.575), components=[text(0.36)]),
        obj("Up", (0, -0.18, -0.575), components=[text(0.5)]),
    ])

def cube():
    model = obj("Cube", scale=(1, 1, 1), active=False,
                components=[mesh("Box", "#FF9800"),
                            {"type": "TriggerCollider", "shape": "box", "center": [0, 0, 0], "size": [1, 1, 1]}],
                children=[obj("Top", (0, 0.5, 0), (0.86, 0.04, 0.86), components=[mesh("Box", "#FFCC80")]),
                          obj("Front", (0, 0, -0.503), (0.86, 0.86, 1), components=[mesh("Quad", "#FFB74D")])])
    label = obj("RoadABCEntity", (0, 0, -0.51), active=False, children=[
        obj("Error", (0, 0, 0.004), (0.96, 0.96, 1), active=False, components=[mesh("Quad", "#FF1744")]),
        obj("Down", (0, 0.22, -0.01), components=[text(0.34)]),
        obj("Up", (0, -0.16, -0.01), components=[text(0.44)]),
    ])
    # A hit-brick brick bursts into small orange chips that fly up and fall back.
    smash = obj("effect_smash", (0, 0.5, 0), components=[
        {"type": "ParticleSystem", "duration": 0.5, "loop": False, "playOnAwake": False, "emissionRate": 0,
         "burstCount": 28, "startLifetime": 0.8, "startSize": 0.16, "startSpeed": 3.5, "gravity": 9,
         "startColor": "#FF8F00", "maxParticles": 60}])
    return obj("CubeEntity", children=[obj("CubeEntity", children=[model]), smash, label])

def arrival():
    # The entity stands in front of the first lane; the line crosses every lane behind it.
    checks = []
    for i in range(16):
        for j in range(2):
            color = "#212121" if (i + j) % 2 == 0 else "#FFFFFF"
            checks.append(obj("Check%d_%d" % (i, j), (-0.15 + 0.3 * j, -0.47, 1.3 + 0.47 * i), (0.3, 0.04, 0.47),
                              components=[mesh("Box", color)]))
    posts = [obj("PostNear", (0, 1.0, 1.1), (0.18, 1.5, 0.18), components=[mesh("Cylinder", "#E53935")]),
             obj("PostFar", (0, 1.0, 8.9), (0.18, 1.5, 0.18), components=[mesh("Cylinder", "#E53935")])]
    banner = obj("Banner", (0, 2.6, 5.0), children=[
        obj("Cloth", (0, 0, 0), (0.1, 0.7, 8.0), components=[mesh("Box", "#FFEB3B")]),
        obj("TextFront", (-0.06, 0, 0), rot=(0, 90, 0), components=[text(0.6, "#D32F2F", "终点 FINISH")]),
        obj("TextBack", (0.06, 0, 0), rot=(0, -90, 0), components=[text(0.6, "#D32F2F", "终点 FINISH")]),
    ])
    flags = [obj("Flag%d" % k, (0, 3.15, 1.3 + 1.5 * k), (0.06, 0.35, 0.5), rot=(0, 0, 0),
                 components=[mesh("Box", ["#E91E63", "#2196F3", "#4CAF50", "#FF9800", "#9C27B0"][k % 5])])
             for k in range(6)]
    return obj("ArrivalEntity", children=[obj("Line", children=checks + posts + [banner] + flags)])

def map_entity():
    trees = []
    for k in range(45):
        x = -12 + k * 7.3
        z = 10.5 + (k % 3) * 1.7
        crown = ["#43A047", "#66BB6A", "#2E7D32"][k % 3]
        trees.append(obj("Tree%d" % k, (x, -0.5, z), children=[
            obj("Trunk", (0, 0.8, 0), (0.35, 0.8, 0.35), components=[mesh("Cylinder", "#795548")]),
            obj("Crown", (0, 2.2, 0), (1.8, 1.8, 1.8), components=[mesh("Sphere", crown)]),
            obj("Crown2", (0.4, 2.9, -0.2), (1.1, 1.1, 1.1), components=[mesh("Sphere", crown)])]))
    flowers = []
    for k in range(80):
        x = -6 + k * 3.9
        z = -1.6 - (k % 2) * 0.7
        color = ["#FF4081", "#FFEB3B", "#FFFFFF", "#7C4DFF"][k % 4]
        flowers.append(obj("Flower%d" % k, (x, -0.68, z), (0.22, 0.22, 0.22), components=[mesh("Sphere", color)]))
    ground = obj("Ground", (150, -0.85, 4), (420, 0.2, 44), components=[mesh("Box", "#9CCC65")])
    return obj("MapEntity", children=[ground, obj("Trees", children=trees), obj("Flowers", children=flowers)])

def write(name, tree):
    with open(os.path.join(ENTITIES, name + ".json"), "w", encoding="utf-8") as f:
        json.dump(tree, f, ensure_ascii=False, indent=1)
        f.write("\n")

if __name__ == "__main__":
    write("LevelEntity", level())
    write("RoadABCEntity", tile())
    write("CubeEntity", cube())
    write("ArrivalEntity", arrival())
    write("MapEntity", map_entity())
