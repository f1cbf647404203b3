#!/usr/bin/env python3
"""Writes the block battles' world templates: the hit-brick ground (five lanes with
their start floors), the stack ground (two tower bases and the water) and the stack's
finish marker. Run it again after changing a look; its output is committed."""
from battle_entities import mesh, obj, write

LANE_COLORS = ["#FFE082", "#B3E5FC", "#C5E1A5", "#F8BBD0", "#D1C4E9"]
HORIZONTAL, VERTICAL = 1, 2

def roads(ground_type, items):
    return {"type": "LevelRoadData", "GroundType": ground_type,
            "RoadItems": [{"id": road_id, "parent": path} for road_id, path in items]}

def brick_ground():
    # Road 1 is the player's, nearest the camera; robots run on 2 to 5 behind it. Each
    # start floor's top is level with the runners' feet; the mode stretches it to the
    # finish line.
    lanes = []
    for k in range(5):
        floor = obj("StartCube", (-10, 0, 0), (1, 1, 1), components=[mesh("Box", LANE_COLORS[k])])
        edge = obj("Edge", (0, 0.51, -0.5), (1, 0.02, 0.04), components=[mesh("Box", "#FFFFFF")])
        floor["children"] = [edge]
        lanes.append(obj("Road%d" % (k + 1), (0, 0, 1.5 * k), children=[floor]))
    grass = obj("Grass", (20, -0.62, 3), (90, 0.2, 30), components=[mesh("Box", "#9CCC65")])
    stones = [obj("Stone%d" % k, (-6 + k * 5.5, -0.45, -1.6 - (k % 2) * 0.6), (0.5, 0.3, 0.4),
                  components=[mesh("Sphere", ["#BDBDBD", "#A1887F"][k % 2])]) for k in range(14)]
    return obj("BrickGroundEntity", children=[
        obj("Roads", components=[roads(HORIZONTAL, [(k + 1, "Road%d" % (k + 1)) for k in range(5)])], children=lanes),
        grass, obj("Stones", children=stones)])

def stack_ground():
    # Two towers side by side facing the camera: the player's on the left. The runners
    # stand on the bases' tops (y 0); the water starts a unit below them.
    bases = []
    for k, (x, color) in enumerate([(-1.6, "#90CAF9"), (1.6, "#FFCC80")]):
        bases.append(obj("Road%d" % (k + 1), (x, 0, 0), children=[
            obj("Base", (0, -1.5, 0), (1.4, 3, 1.4), components=[mesh("Box", color)]),
            obj("Cap", (0, -0.02, 0), (1.5, 0.06, 1.5), components=[mesh("Box", "#FFFFFF")])]))
    waves = [obj("Wave%d" % k, (-9 + k * 1.5, 0.03, -2.2 + (k % 3) * 0.9), (0.9, 0.05, 0.18),
                 components=[mesh("Box", "#E1F5FE")]) for k in range(13)]
    water = obj("Water", (0, -1, 1), children=[
        obj("Body", (0, -10, 0), (40, 20, 16), components=[mesh("Box", "#039BE5")]),
        obj("Surface", (0, 0.005, 0), (4, 1, 1.6), components=[mesh("Plane", "#4FC3F7")]),
        obj("Waves", children=waves)])
    # A green hillside behind the water, low enough that the sky shows above it while
    # the camera climbs with the towers.
    cliff = obj("Cliff", (0, -12, 9), (60, 30, 1), components=[mesh("Box", "#8BC34A")])
    return obj("StackGroundEntity", children=[
        obj("Roads", components=[roads(VERTICAL, [(1, "Road1"), (2, "Road2")])], children=bases),
        water, cliff])

def finish_marker():
    # One dash of the finish height; 21 in a row mark the top of the tower.
    return obj("ArrivalMarkEntity", children=[
        obj("Dash", (0, 0, 0), (0.5, 0.08, 0.08), components=[mesh("Box", "#E53935")]),
        obj("Gap", (0.5, 0, 0), (0.5, 0.08, 0.08), components=[mesh("Box", "#FFFFFF")])])

if __name__ == "__main__":
    write("BrickGroundEntity", brick_ground())
    write("StackGroundEntity", stack_ground())
    write("ArrivalMarkEntity", finish_marker())
