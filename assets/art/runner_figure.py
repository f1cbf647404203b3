#!/usr/bin/env python3
"""Writes the runner figure templates (PlayerEntity.json, and UIHeroEntity.json for screens): nine heroes in hero id order,
the thief and the police, each a small jointed figure of simple solids, and the six
clips that swing their limbs. Run it again after changing a look; its output is
committed so the build needs no Python."""
import json
import os
import sys

SKIN = "#FFD9B3"
EYE = "#263238"

def shape(name, kind, color, pos=(0, 0, 0), scale=(1, 1, 1), rot=None):
    o = {"name": name, "position": list(pos), "scale": list(scale),
         "components": [{"type": "MeshShape", "shape": kind, "color": color}]}
    if rot:
        o["rotation"] = list(rot)
    return o

def node(name, pos=(0, 0, 0), children=(), rot=None):
    o = {"name": name, "position": list(pos), "children": list(children)}
    if rot:
        o["rotation"] = list(rot)
    return o

def face(eyes=EYE, cheeks="#FF8A80", z=0.24):
    return [shape("EyeL", "Sphere", eyes, (-0.09, 0.24, z), (0.07, 0.08, 0.05)),
            shape("EyeR", "Sphere", eyes, (0.09, 0.24, z), (0.07, 0.08, 0.05)),
            shape("CheekL", "Sphere", cheeks, (-0.16, 0.15, z - 0.03), (0.07, 0.05, 0.04)),
            shape("CheekR", "Sphere", cheeks, (0.16, 0.15, z - 0.03), (0.07, 0.05, 0.04)),
            shape("Mouth", "Box", "#C62828", (0, 0.1, z), (0.1, 0.025, 0.03))]

def figure(name, body, legs, arms=None, head=SKIN, hands=SKIN, torso_extra=(), head_extra=(),
           hips_extra=(), face_parts=None, shoes="#37474F"):
    arms = arms or body
    torso = [shape("Torso", "Box", body, (0, 0.24, 0), (0.46, 0.48, 0.3))] + list(torso_extra)
    leg = lambda side, x: node(side, (x, 0.02, 0), [
        shape("Leg", "Capsule", legs, (0, -0.22, 0), (0.16, 0.21, 0.16)),
        shape("Shoe", "Box", shoes, (0, -0.46, 0.04), (0.17, 0.08, 0.24))])
    arm = lambda side, x: node(side, (x, 0.42, 0), [
        shape("Arm", "Capsule", arms, (0, -0.17, 0), (0.12, 0.17, 0.12)),
        shape("Hand", "Sphere", hands, (0, -0.36, 0), (0.13, 0.13, 0.13))])
    headNode = node("Head", (0, 0.48, 0), [shape("Skull", "Sphere", head, (0, 0.24, 0), (0.52, 0.5, 0.48))] +
                    (face() if face_parts is None else face_parts) + list(head_extra))
    hips = node("Hips", (0, 0.5, 0), torso + [leg("LegL", -0.12), leg("LegR", 0.12), arm("ArmL", -0.3),
                                              arm("ArmR", 0.3), headNode] + list(hips_extra))
    return node(name, children=[hips])

def ears_round(color, inner):
    return [shape("EarL", "Sphere", color, (-0.22, 0.46, 0), (0.18, 0.18, 0.08)),
            shape("EarR", "Sphere", color, (0.22, 0.46, 0), (0.18, 0.18, 0.08)),
            shape("EarInL", "Sphere", inner, (-0.22, 0.46, 0.03), (0.1, 0.1, 0.05)),
            shape("EarInR", "Sphere", inner, (0.22, 0.46, 0.03), (0.1, 0.1, 0.05))]

def models():
    m = []
    # 1 Xiaoming: blue shirt, red cap with a peak.
    m.append(figure("Hero_01", "#1E88E5", "#1A237E", head_extra=[
        shape("Cap", "Sphere", "#E53935", (0, 0.4, -0.01), (0.54, 0.3, 0.5)),
        shape("Peak", "Box", "#E53935", (0, 0.36, 0.26), (0.4, 0.04, 0.2))]))
    # 2 Xiaohong: pink dress, black hair with two red-tied pigtails.
    m.append(figure("Hero_02", "#EC407A", SKIN, torso_extra=[
        shape("Skirt", "Cylinder", "#F06292", (0, -0.02, 0), (0.58, 0.12, 0.42))], head_extra=[
        shape("Hair", "Sphere", "#3E2723", (0, 0.32, -0.04), (0.55, 0.45, 0.5)),
        shape("TailL", "Sphere", "#3E2723", (-0.3, 0.3, -0.05), (0.18, 0.24, 0.18)),
        shape("TailR", "Sphere", "#3E2723", (0.3, 0.3, -0.05), (0.18, 0.24, 0.18)),
        shape("TieL", "Sphere", "#D50000", (-0.26, 0.4, -0.05), (0.09, 0.09, 0.09)),
        shape("TieR", "Sphere", "#D50000", (0.26, 0.4, -0.05), (0.09, 0.09, 0.09))]))
    # 3 Xiaogang: orange shirt, spiky black hair, green sweatband.
    m.append(figure("Hero_03", "#FB8C00", "#455A64", head_extra=[
        shape("Hair", "Box", "#212121", (0, 0.45, -0.03), (0.42, 0.14, 0.4)),
        shape("Spike1", "Box", "#212121", (-0.12, 0.53, 0), (0.1, 0.12, 0.1), (0, 0, 20)),
        shape("Spike2", "Box", "#212121", (0.0, 0.56, 0), (0.1, 0.14, 0.1)),
        shape("Spike3", "Box", "#212121", (0.12, 0.53, 0), (0.1, 0.12, 0.1), (0, 0, -20)),
        shape("Band", "Cylinder", "#43A047", (0, 0.36, 0), (0.54, 0.03, 0.5))]))
    # 4 Xiaomei: purple dress, long yellow hair and a big bow.
    m.append(figure("Hero_04", "#8E24AA", SKIN, torso_extra=[
        shape("Skirt", "Cylinder", "#AB47BC", (0, -0.02, 0), (0.58, 0.12, 0.42))], head_extra=[
        shape("Hair", "Sphere", "#FDD835", (0, 0.28, -0.08), (0.58, 0.56, 0.48)),
        shape("BowL", "Box", "#FF4081", (-0.1, 0.5, 0.05), (0.16, 0.12, 0.06), (0, 0, 25)),
        shape("BowR", "Box", "#FF4081", (0.1, 0.5, 0.05), (0.16, 0.12, 0.06), (0, 0, -25))]))
    # 5 Xiaoxiong: a brown bear with round ears and a light snout.
    m.append(figure("Hero_05", "#8D6E63", "#6D4C41", head="#8D6E63", hands="#6D4C41",
                    torso_extra=[shape("Belly", "Sphere", "#D7CCC8", (0, 0.2, 0.12), (0.3, 0.32, 0.1))],
                    head_extra=ears_round("#6D4C41", "#D7CCC8") + [
                        shape("Snout", "Sphere", "#D7CCC8", (0, 0.14, 0.22), (0.2, 0.14, 0.12)),
                        shape("Nose", "Sphere", "#3E2723", (0, 0.18, 0.28), (0.08, 0.06, 0.05))],
                    face_parts=face(cheeks="#A1887F")[:2], shoes="#5D4037"))
    # 6 Xiaotu: a white rabbit with long pink-lined ears.
    m.append(figure("Hero_06", "#FAFAFA", "#EEEEEE", head="#FFFFFF", hands="#FFFFFF", torso_extra=[
        shape("Bib", "Box", "#29B6F6", (0, 0.28, 0.14), (0.3, 0.22, 0.04))], head_extra=[
        shape("EarL", "Capsule", "#FFFFFF", (-0.11, 0.66, 0), (0.12, 0.2, 0.07), (0, 0, 8)),
        shape("EarR", "Capsule", "#FFFFFF", (0.11, 0.66, 0), (0.12, 0.2, 0.07), (0, 0, -8)),
        shape("EarInL", "Capsule", "#F48FB1", (-0.11, 0.66, 0.03), (0.06, 0.15, 0.04), (0, 0, 8)),
        shape("EarInR", "Capsule", "#F48FB1", (0.11, 0.66, 0.03), (0.06, 0.15, 0.04), (0, 0, -8)),
        shape("Nose", "Sphere", "#F06292", (0, 0.17, 0.25), (0.06, 0.05, 0.04))], shoes="#F48FB1"))
    # 7 Xiaolong: a green dragon with a yellow belly, horns and back spikes.
    m.append(figure("Hero_07", "#43A047", "#2E7D32", head="#66BB6A", hands="#2E7D32", torso_extra=[
        shape("Belly", "Box", "#FFEE58", (0, 0.22, 0.14), (0.3, 0.38, 0.04)),
        shape("Spike1", "Box", "#FF7043", (0, 0.44, -0.17), (0.08, 0.14, 0.14), (45, 0, 0)),
        shape("Spike2", "Box", "#FF7043", (0, 0.24, -0.17), (0.08, 0.14, 0.14), (45, 0, 0)),
        shape("Tail", "Capsule", "#2E7D32", (0, 0.0, -0.3), (0.12, 0.18, 0.12), (-60, 0, 0))], head_extra=[
        shape("HornL", "Capsule", "#FFF59D", (-0.14, 0.52, -0.02), (0.07, 0.09, 0.07), (0, 0, 20)),
        shape("HornR", "Capsule", "#FFF59D", (0.14, 0.52, -0.02), (0.07, 0.09, 0.07), (0, 0, -20)),
        shape("Snout", "Sphere", "#81C784", (0, 0.12, 0.21), (0.26, 0.14, 0.14))],
        face_parts=face(cheeks="#A5D6A7")[:2], shoes="#1B5E20"))
    # 8 Xiaohou: a monkey with a cream face, big side ears and a curly tail.
    m.append(figure("Hero_08", "#A1662F", "#8B5A2B", head="#A1662F", hands="#FFE0B2", torso_extra=[
        shape("Tail", "Capsule", "#8B5A2B", (0, 0.05, -0.3), (0.08, 0.22, 0.08), (-50, 0, 0)),
        shape("TailTip", "Sphere", "#8B5A2B", (0, 0.25, -0.48), (0.13, 0.13, 0.13))], head_extra=[
        shape("Face", "Sphere", "#FFE0B2", (0, 0.19, 0.12), (0.4, 0.34, 0.3)),
        shape("EarL", "Sphere", "#FFE0B2", (-0.3, 0.26, 0), (0.16, 0.2, 0.08)),
        shape("EarR", "Sphere", "#FFE0B2", (0.3, 0.26, 0), (0.16, 0.2, 0.08))],
        face_parts=face(z=0.27)[:2] + face(z=0.27)[4:], shoes="#5D4037"))
    # 9 Xiaolu: a fawn with white spots and branching antlers.
    m.append(figure("Hero_09", "#D4A373", "#B07D4F", head="#D4A373", hands="#B07D4F", torso_extra=[
        shape("Spot1", "Sphere", "#FFFFFF", (-0.12, 0.34, 0.15), (0.08, 0.08, 0.03)),
        shape("Spot2", "Sphere", "#FFFFFF", (0.1, 0.2, 0.15), (0.08, 0.08, 0.03)),
        shape("Spot3", "Sphere", "#FFFFFF", (0.02, 0.4, 0.15), (0.06, 0.06, 0.03))], head_extra=[
        shape("AntlerL", "Capsule", "#6D4C41", (-0.13, 0.6, 0), (0.05, 0.12, 0.05), (0, 0, 25)),
        shape("AntlerR", "Capsule", "#6D4C41", (0.13, 0.6, 0), (0.05, 0.12, 0.05), (0, 0, -25)),
        shape("BranchL", "Capsule", "#6D4C41", (-0.24, 0.68, 0), (0.04, 0.08, 0.04), (0, 0, 70)),
        shape("BranchR", "Capsule", "#6D4C41", (0.24, 0.68, 0), (0.04, 0.08, 0.04), (0, 0, -70)),
        shape("EarL", "Sphere", "#D4A373", (-0.28, 0.36, 0), (0.18, 0.08, 0.06)),
        shape("EarR", "Sphere", "#D4A373", (0.28, 0.36, 0), (0.18, 0.08, 0.06)),
        shape("Nose", "Sphere", "#3E2723", (0, 0.15, 0.25), (0.07, 0.05, 0.04))], shoes="#4E342E"))
    # Thief: striped shirt, black eye mask and a sack on the back.
    stripes = [shape("Stripe%d" % i, "Box", "#212121", (0, 0.06 + 0.12 * i, 0), (0.47, 0.05, 0.31))
               for i in range(4)]
    m.append(figure("Thief", "#FFFFFF", "#37474F", arms="#212121", torso_extra=stripes + [
        shape("Sack", "Sphere", "#A1887F", (0, 0.3, -0.3), (0.4, 0.44, 0.3))], head_extra=[
        shape("Mask", "Box", "#000000", (0, 0.25, 0.2), (0.5, 0.1, 0.12)),
        shape("Beanie", "Sphere", "#424242", (0, 0.4, -0.02), (0.54, 0.3, 0.5))]))
    # Police: navy uniform, peaked cap with a gold badge.
    m.append(figure("Police", "#1A3A8C", "#0D1B4C", torso_extra=[
        shape("Badge", "Box", "#FFD600", (0.1, 0.36, 0.16), (0.09, 0.09, 0.03)),
        shape("Belt", "Box", "#212121", (0, 0.02, 0), (0.48, 0.06, 0.32))], head_extra=[
        shape("Cap", "Cylinder", "#0D1B4C", (0, 0.47, 0), (0.5, 0.06, 0.5)),
        shape("CapBand", "Cylinder", "#FFFFFF", (0, 0.42, 0), (0.52, 0.025, 0.52)),
        shape("Peak", "Box", "#000000", (0, 0.4, 0.26), (0.36, 0.03, 0.16)),
        shape("CapBadge", "Box", "#FFD600", (0, 0.49, 0.25), (0.1, 0.08, 0.02))]))
    return m

# Clips, as key lists per joint: a joint's keys are (time, euler or position).
def keys(seq):
    return [[t] + list(v) for t, v in seq]

def clips(model_paths):
    def per_model(joint_curves):
        curves = []
        for base in model_paths:
            for joint, prop, seq in joint_curves:
                curves.append({"path": base + "/" + joint if joint else base, prop: keys(seq)})
        return curves
    rx = lambda a: (a, 0, 0)
    hips = lambda y: (0, y, 0)
    idle = [("Hips", "position", [(0, hips(0.5)), (0.5, hips(0.53)), (1.0, hips(0.5))]),
            ("Hips/ArmL", "rotation", [(0, (0, 0, -6)), (0.5, (0, 0, -10)), (1.0, (0, 0, -6))]),
            ("Hips/ArmR", "rotation", [(0, (0, 0, 6)), (0.5, (0, 0, 10)), (1.0, (0, 0, 6))]),
            ("Hips/Head", "rotation", [(0, (0, 0, 0)), (0.5, (4, 0, 3)), (1.0, (0, 0, 0))]),
            ("Hips/LegL", "rotation", [(0, rx(0))]), ("Hips/LegR", "rotation", [(0, rx(0))]),
            ("Hips", "rotation", [(0, rx(0))])]
    run = [("Hips", "position", [(0, hips(0.5)), (0.125, hips(0.57)), (0.25, hips(0.5)), (0.375, hips(0.57)),
                                 (0.5, hips(0.5))]),
           ("Hips", "rotation", [(0, rx(12))]),
           ("Hips/LegL", "rotation", [(0, rx(-40)), (0.25, rx(40)), (0.5, rx(-40))]),
           ("Hips/LegR", "rotation", [(0, rx(40)), (0.25, rx(-40)), (0.5, rx(40))]),
           ("Hips/ArmL", "rotation", [(0, rx(45)), (0.25, rx(-45)), (0.5, rx(45))]),
           ("Hips/ArmR", "rotation", [(0, rx(-45)), (0.25, rx(45)), (0.5, rx(-45))]),
           ("Hips/Head", "rotation", [(0, rx(-8))])]
    jump = [("Hips", "position", [(0, hips(0.5)), (0.1, hips(0.4)), (0.3, hips(1.0)), (0.5, hips(0.55)),
                                  (0.6, hips(0.5))]),
            ("Hips", "rotation", [(0, rx(0))]),
            ("Hips/LegL", "rotation", [(0, rx(0)), (0.1, rx(-30)), (0.3, rx(-50)), (0.6, rx(0))]),
            ("Hips/LegR", "rotation", [(0, rx(0)), (0.1, rx(-30)), (0.3, rx(-20)), (0.6, rx(0))]),
            ("Hips/ArmL", "rotation", [(0, rx(20)), (0.3, rx(-160)), (0.6, rx(0))]),
            ("Hips/ArmR", "rotation", [(0, rx(20)), (0.3, rx(-160)), (0.6, rx(0))]),
            ("Hips/Head", "rotation", [(0, rx(0)), (0.3, rx(-15)), (0.6, rx(0))])]
    attack1 = [("Hips", "position", [(0, hips(0.5))]),
               ("Hips", "rotation", [(0, (0, 0, 0)), (0.2, (0, -25, 0)), (0.5, (0, 0, 0))]),
               ("Hips/ArmR", "rotation", [(0, rx(0)), (0.2, rx(-95)), (0.5, rx(0))]),
               ("Hips/ArmL", "rotation", [(0, rx(0)), (0.2, rx(30)), (0.5, rx(0))]),
               ("Hips/LegL", "rotation", [(0, rx(0)), (0.2, rx(-20)), (0.5, rx(0))]),
               ("Hips/LegR", "rotation", [(0, rx(0)), (0.2, rx(15)), (0.5, rx(0))]),
               ("Hips/Head", "rotation", [(0, rx(0))])]
    attack2 = [("Hips", "position", [(0, hips(0.5)), (0.25, hips(0.56)), (0.5, hips(0.5))]),
               ("Hips", "rotation", [(0, rx(0)), (0.25, rx(-12)), (0.5, rx(0))]),
               ("Hips/LegR", "rotation", [(0, rx(0)), (0.25, rx(-85)), (0.5, rx(0))]),
               ("Hips/LegL", "rotation", [(0, rx(0)), (0.25, rx(10)), (0.5, rx(0))]),
               ("Hips/ArmL", "rotation", [(0, (0, 0, 0)), (0.25, (0, 0, -70)), (0.5, (0, 0, 0))]),
               ("Hips/ArmR", "rotation", [(0, (0, 0, 0)), (0.25, (0, 0, 70)), (0.5, (0, 0, 0))]),
               ("Hips/Head", "rotation", [(0, rx(0))])]
    win = [("Hips", "position", [(0, hips(0.5)), (0.25, hips(0.75)), (0.5, hips(0.5)), (0.75, hips(0.75)),
                                 (1.0, hips(0.5))]),
           ("Hips", "rotation", [(0, (0, 0, 0)), (0.5, (0, 20, 0)), (1.0, (0, 0, 0))]),
           ("Hips/ArmL", "rotation", [(0, (0, 0, -150)), (0.25, (0, 0, -170)), (0.5, (0, 0, -150)),
                                      (0.75, (0, 0, -170)), (1.0, (0, 0, -150))]),
           ("Hips/ArmR", "rotation", [(0, (0, 0, 150)), (0.25, (0, 0, 170)), (0.5, (0, 0, 150)),
                                      (0.75, (0, 0, 170)), (1.0, (0, 0, 150))]),
           ("Hips/LegL", "rotation", [(0, rx(0)), (0.25, rx(-25)), (0.5, rx(0)), (0.75, rx(-25)), (1.0, rx(0))]),
           ("Hips/LegR", "rotation", [(0, rx(0)), (0.25, rx(-25)), (0.5, rx(0)), (0.75, rx(-25)), (1.0, rx(0))]),
           ("Hips/Head", "rotation", [(0, rx(0)), (0.25, rx(-12)), (0.5, rx(0)), (0.75, rx(-12)), (1.0, rx(0))])]
    states = [("Idle", 1.0, True, idle), ("Run", 0.5, True, run), ("Jump", 0.6, False, jump),
              ("Attack1", 0.5, False, attack1), ("Attack2", 0.5, False, attack2), ("Win", 1.0, True, win)]
    return [{"name": n, "length": length, "loop": loop, "curves": per_model(joint_curves)}
            for n, length, loop, joint_curves in states]

def template():
    ms = models()
    paths = ["Models/" + m["name"] for m in ms]
    for m in ms:
        m["active"] = False
    ms[0]["active"] = True
    roles = paths[:9]
    return {
        "name": "PlayerEntity", "tag": "Player",
        "components": [{"type": "TriggerCollider", "shape": "box", "center": [0, 0.7, 0], "size": [0.6, 1.4, 0.6]}],
        "children": [{
            "name": "Figure",
            "components": [
                {"type": "Animator", "defaultState": "Idle", "states": clips(paths)},
                {"type": "AnimComponent", "AnimationClips": ["Idle", "Run", "Jump", "Attack1", "Attack2", "Win"],
                 "IdleAnimation": "Idle", "RunAnimation": "Run", "JumpAnimation": "Jump",
                 "Attack1Animation": "Attack1", "Attack2Animation": "Attack2", "WinAnimation": "Win"},
                {"type": "AiMotionController"},
                {"type": "AiRoleController", "RoleLsit": roles, "ThiefList": [paths[9]], "PoliceList": [paths[10]]},
            ],
            "children": [{"name": "Models", "children": ms}],
        }],
    }

def ui_template():
    """The same figure shown inside a screen (the shop's preview): no collider, idling."""
    t = template()
    t["name"] = "UIHeroEntity"
    t.pop("tag", None)
    t.pop("components", None)
    return t

if __name__ == "__main__":
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(__file__), "..", "package", "Assets", "GameMain", "GMResources", "Entities")
    for name, tree in (("PlayerEntity", template()), ("UIHeroEntity", ui_template())):
        with open(os.path.join(folder, name + ".json"), "w", encoding="utf-8") as f:
            json.dump(tree, f, ensure_ascii=False, indent=1)
            f.write("\n")
