#!/usr/bin/env python3
"""Synthesises every sound the sound tables name, into the package.

    make_sounds.py --tables <DataTables/Txt dir> --out <package dir>   write them
    make_sounds.py --tables <dir> --list                               print the outputs

Sounds of the sound table become Sounds/<AssetName>.ogg (WAV encoded to Ogg Vorbis
by sox); sounds of the interface table become Sounds/UISound/<AssetName>.wav. A
table that names a sound without a recipe here fails the build, so a new row cannot
ship silent.

The two tunes are built on whole beats at a sample rate that divides them exactly,
and every note starts and ends at silence inside its beat, so the file's first and
last samples are zero and the tune loops without a click.
"""

import argparse
import math
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import wave

RATE = 44100
TAU = 2 * math.pi


def midi(n):
    return 440.0 * 2 ** ((n - 69) / 12)


NOTE = {name: i for i, name in enumerate(["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"])}


def hz(name):
    """'C5' -> frequency."""
    return midi(12 * (int(name[-1]) + 1) + NOTE[name[:-1]])


class Track:
    def __init__(self, seconds):
        self.buf = [0.0] * int(round(seconds * RATE))
        # Square-wave sounds seem louder at the same peak; they ask for a lower one.
        self.peak = 0.85

    def add(self, start, samples):
        i0 = int(round(start * RATE))
        buf = self.buf
        for i, v in enumerate(samples):
            j = i0 + i
            if j >= len(buf):
                break
            buf[j] += v

    def normalised(self, peak=None):
        peak = self.peak if peak is None else peak
        top = max(1e-9, max(abs(v) for v in self.buf))
        return [v * peak / top for v in self.buf]


def envelope(n, attack, release):
    a = max(1, int(attack * RATE))
    r = max(1, int(release * RATE))
    for i in range(n):
        if i < a:
            yield i / a
        elif i >= n - r:
            yield max(0.0, (n - 1 - i) / r)
        else:
            yield 1.0


def tone(freq, dur, wave_kind="sine", amp=1.0, attack=0.005, release=0.05, decay=0.0,
         slide=0.0, vibrato=0.0, harmonics=None):
    """One note; slide is the end frequency ratio, decay an exponential rate per second."""
    n = int(dur * RATE)
    out = []
    phase = 0.0
    env = envelope(n, attack, release)
    for i in range(n):
        t = i / RATE
        f = freq * (1 + (slide - 1) * (i / n)) if slide else freq
        if vibrato:
            f *= 1 + 0.012 * math.sin(TAU * vibrato * t)
        phase += TAU * f / RATE
        if wave_kind == "sine":
            v = math.sin(phase)
        elif wave_kind == "square":
            v = 0.6 if math.sin(phase) >= 0 else -0.6
        elif wave_kind == "triangle":
            v = 2 / math.pi * math.asin(math.sin(phase))
        else:  # soft organ: a few harmonics
            v = sum(a * math.sin(k * phase) for k, a in (harmonics or [(1, 1.0), (2, 0.35), (3, 0.15)]))
        g = next(env) * amp * (math.exp(-decay * t) if decay else 1.0)
        out.append(v * g)
    return out


def noise(dur, amp=1.0, attack=0.002, release=0.05, decay=0.0, smooth=0.0, seed=7):
    rng = random.Random(seed)
    n = int(dur * RATE)
    out, last = [], 0.0
    env = envelope(n, attack, release)
    for i in range(n):
        x = rng.uniform(-1, 1)
        last = smooth * last + (1 - smooth) * x
        out.append(last * next(env) * amp * (math.exp(-decay * i / RATE) if decay else 1.0))
    return out


def bell(freq, dur, amp=1.0):
    return tone(freq, dur, "organ", amp, attack=0.002, release=0.05, decay=6.0,
                harmonics=[(1, 1.0), (2.0, 0.5), (3.0, 0.25), (4.2, 0.12)])


# ----------------------------------------------------------------------------- effects

def letter_right():  # bright rising chime: "yes!"
    t = Track(0.55)
    t.add(0.0, bell(hz("C6"), 0.3))
    t.add(0.1, bell(hz("G6"), 0.42))
    return t


def letter_wrong():  # low falling buzz: "uh-oh"
    t = Track(0.5)
    t.add(0.0, tone(hz("D3"), 0.2, "square", 0.8, release=0.04))
    t.add(0.22, tone(hz("A2"), 0.26, "square", 0.8, release=0.1, slide=0.85))
    t.peak = 0.5
    return t


def key_right():  # tiny high pluck
    t = Track(0.16)
    t.add(0.0, tone(hz("E6"), 0.15, "triangle", 1.0, attack=0.002, release=0.06, decay=18))
    return t


def key_wrong():  # short dull thud
    t = Track(0.2)
    t.add(0.0, tone(150, 0.18, "triangle", 1.0, attack=0.002, release=0.08, decay=14, slide=0.7))
    t.add(0.0, noise(0.06, 0.25, smooth=0.8))
    return t


def block_up():  # a wooden block set on the tower: knock and a little rising "pop"
    t = Track(0.3)
    t.add(0.0, tone(hz("G4"), 0.12, "triangle", 0.9, attack=0.002, release=0.05, decay=16))
    t.add(0.0, noise(0.03, 0.3, smooth=0.6))
    t.add(0.07, tone(hz("D6"), 0.18, "sine", 0.8, attack=0.003, release=0.08, decay=10, slide=1.2))
    return t


def button():  # soft pop for every tap
    t = Track(0.09)
    t.add(0.0, tone(1400, 0.08, "sine", 1.0, attack=0.001, release=0.04, decay=30, slide=0.45))
    return t


def countdown():  # one clear beep per number
    t = Track(0.3)
    t.add(0.0, tone(hz("A5"), 0.26, "organ", 1.0, attack=0.004, release=0.08))
    return t


def win():  # rising fanfare into a held chord
    t = Track(1.5)
    for k, n in enumerate(["C5", "E5", "G5"]):
        t.add(k * 0.12, tone(hz(n), 0.14, "square", 0.5, release=0.03))
    for n in ["C5", "E5", "G5", "C6"]:
        t.add(0.38, tone(hz(n), 1.05, "organ", 0.45, attack=0.01, release=0.5, vibrato=5))
    return t


def lose():  # sad trombone slide
    t = Track(1.6)
    for k, n in enumerate(["G4", "F#4", "F4"]):
        t.add(k * 0.3, tone(hz(n), 0.28, "organ", 0.8, attack=0.02, release=0.06))
    t.add(0.9, tone(hz("E4"), 0.68, "organ", 0.8, attack=0.02, release=0.3, vibrato=6, slide=0.94))
    return t


def level_up():  # quick run up the scale with a sparkle at the top
    t = Track(1.2)
    for k, n in enumerate(["C5", "D5", "E5", "G5", "A5", "C6"]):
        t.add(k * 0.07, tone(hz(n), 0.1, "triangle", 0.8, release=0.03))
    t.add(0.45, bell(hz("C7"), 0.7, 0.6))
    t.add(0.45, tone(hz("C6"), 0.7, "organ", 0.5, attack=0.01, release=0.35))
    return t


def coin():  # two-tone ding
    t = Track(0.4)
    t.add(0.0, tone(hz("B5"), 0.07, "square", 0.6, release=0.01))
    t.add(0.07, tone(hz("E6"), 0.3, "square", 0.6, release=0.2, decay=5))
    t.peak = 0.6
    return t


def finish():  # bright chord arriving at the line
    t = Track(0.9)
    for n in ["C6", "E6", "G6"]:
        t.add(0.0, bell(hz(n), 0.85, 0.7))
    return t


def grow():  # sweeping up
    t = Track(0.6)
    t.add(0.0, tone(300, 0.55, "sine", 1.0, attack=0.02, release=0.15, slide=3.0))
    return t


def train():  # choo-choo puffs and a whistle
    t = Track(1.2)
    for k in range(4):
        t.add(k * 0.18, noise(0.12, 0.6, release=0.06, smooth=0.6, seed=k + 1))
    t.add(0.72, tone(hz("A5"), 0.45, "organ", 0.6, attack=0.03, release=0.15, vibrato=7))
    t.add(0.72, tone(hz("C#6"), 0.45, "organ", 0.5, attack=0.03, release=0.15, vibrato=7))
    return t


def arrive():  # ding-dong
    t = Track(1.0)
    t.add(0.0, bell(hz("E5"), 0.5))
    t.add(0.3, bell(hz("C5"), 0.68))
    return t


def brick():  # crunch with a low knock
    t = Track(0.35)
    t.add(0.0, noise(0.3, 0.8, release=0.15, decay=12, smooth=0.3, seed=3))
    t.add(0.0, tone(110, 0.2, "sine", 0.9, attack=0.001, release=0.1, decay=15))
    return t


def ribbon():  # glittering run of high notes
    t = Track(1.1)
    rng = random.Random(11)
    scale = ["C6", "D6", "E6", "G6", "A6", "C7"]
    for k in range(12):
        t.add(k * 0.06, bell(hz(rng.choice(scale)), 0.35, 0.6))
    return t


def highlight():  # soft shimmer up
    t = Track(0.5)
    t.add(0.0, tone(hz("G5"), 0.45, "sine", 0.8, attack=0.03, release=0.2, slide=1.5, vibrato=9))
    return t


# ----------------------------------------------------------------------------- music

# Melodies in C major pentatonic (C D E G A). Each entry: note name or "-" (rest),
# length in beats. Every bar has four beats.
HOME_MELODY = [
    ("E5", 1), ("G5", 1), ("A5", 1), ("G5", 1), ("E5", 1), ("D5", 1), ("C5", 2),
    ("D5", 1), ("E5", 1), ("G5", 1), ("E5", 1), ("D5", 2), ("-", 2),
    ("E5", 1), ("G5", 1), ("A5", 1), ("C6", 1), ("A5", 1), ("G5", 1), ("E5", 2),
    ("D5", 1), ("E5", 1), ("D5", 1), ("A4", 1), ("C5", 3), ("-", 1),
]
HOME_BASS = ["C3", "A2", "F2", "G2", "C3", "A2", "G2", "C3"]

BATTLE_MELODY = [
    ("C5", 0.5), ("D5", 0.5), ("E5", 0.5), ("G5", 0.5), ("A5", 1), ("G5", 1),
    ("E5", 0.5), ("G5", 0.5), ("A5", 0.5), ("C6", 0.5), ("A5", 1), ("G5", 1),
    ("E5", 0.5), ("E5", 0.5), ("D5", 0.5), ("C5", 0.5), ("D5", 1), ("E5", 1),
    ("G5", 0.5), ("E5", 0.5), ("D5", 0.5), ("E5", 0.5), ("C5", 1.5), ("-", 0.5),
    ("A5", 0.5), ("A5", 0.5), ("G5", 0.5), ("E5", 0.5), ("G5", 1), ("A5", 1),
    ("C6", 0.5), ("A5", 0.5), ("G5", 0.5), ("E5", 0.5), ("D5", 1), ("E5", 1),
    ("G5", 0.5), ("E5", 0.5), ("D5", 0.5), ("C5", 0.5), ("D5", 0.5), ("E5", 0.5), ("G5", 1),
    ("E5", 0.5), ("D5", 0.5), ("C5", 1), ("C5", 1), ("-", 1),
]
BATTLE_BASS = ["C3", "G2", "A2", "G2", "F2", "G2", "A2", "C3"]


def tune(melody, bass, bpm, lead_kind, bass_pattern):
    beat = 60.0 / bpm
    assert (RATE * beat).is_integer(), "a beat must be a whole number of samples"
    bars = len(bass)
    total_beats = sum(b for _, b in melody)
    assert total_beats == bars * 4, (total_beats, bars)
    t = Track(bars * 4 * beat)
    pos = 0.0
    for name, beats in melody:
        if name != "-":
            t.add(pos * beat, tone(hz(name), beats * beat * 0.92, lead_kind, 0.55,
                                   attack=0.01, release=min(0.08, beats * beat * 0.3), vibrato=5))
        pos += beats
    for bar, root in enumerate(bass):
        f = hz(root)
        for step, (offset, length, ratio) in enumerate(bass_pattern):
            t.add((bar * 4 + offset) * beat, tone(f * ratio, length * beat * 0.9, "triangle", 0.5,
                                                    attack=0.005, release=0.05))
        # A soft off-beat tick keeps little feet moving.
        for k in range(4):
            t.add((bar * 4 + k + 0.5) * beat, noise(0.04, 0.08, release=0.03, smooth=0.2, seed=bar * 4 + k))
    samples = t.normalised(0.8)
    # The loop seam: every voice ends at zero inside its slot, so the edges are silent.
    samples[0] = 0.0
    samples[-1] = 0.0
    return samples


def bgm_home():
    return tune(HOME_MELODY, HOME_BASS, 126, "organ", [(0, 1, 1.0), (2, 1, 1.5)])


def bgm_battle():
    return tune(BATTLE_MELODY, BATTLE_BASS, 147, "square",
                [(0, 0.5, 1.0), (1, 0.5, 2.0), (2, 0.5, 1.5), (3, 0.5, 2.0)])


RECIPES = {
    "letter_right": letter_right, "letter_wrong": letter_wrong, "finish": finish, "coin": coin,
    "grow": grow, "train": train, "arrive": arrive, "button": button, "countdown": countdown,
    "key_right": key_right, "key_wrong": key_wrong, "brick": brick, "block_up": block_up, "win": win, "lose": lose,
    "level_up": level_up, "ribbon": ribbon, "highlight": highlight,
    "bgm_home": bgm_home, "bgm_battle": bgm_battle,
}


# ----------------------------------------------------------------------------- tables

def asset_names(path, column):
    """Asset names of a tab-separated sound table; `column` is the header's name."""
    names = []
    header = None
    with open(path, encoding="utf-8") as f:
        for line in f:
            cells = line.rstrip("\r\n").split("\t")
            if line.startswith("#"):
                if column in cells:
                    header = cells.index(column)
                continue
            if header is None or len(cells) <= header or not cells[header].strip():
                continue
            names.append(cells[header].strip())
    if header is None:
        sys.exit(f"make_sounds: {path} has no '{column}' column")
    return names


def outputs(tables):
    result = []
    for name in asset_names(os.path.join(tables, "SoundInfo.txt"), "AssetName"):
        result.append((name, f"Assets/GameMain/GMResources/Sounds/{name}.ogg"))
    for name in asset_names(os.path.join(tables, "UISoundInfo.txt"), "AssetName"):
        result.append((name, f"Assets/GameMain/GMResources/Sounds/UISound/{name}.wav"))
    missing = sorted({n for n, _ in result if n not in RECIPES})
    if missing:
        sys.exit("make_sounds: no recipe for sound(s) " + ", ".join(missing))
    return result


def write_wav(path, samples):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    frames = b"".join(struct.pack("<h", int(max(-1.0, min(1.0, v)) * 32767)) for v in samples)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--tables", required=True)
    ap.add_argument("--out")
    ap.add_argument("--list", action="store_true")
    ap.add_argument("--sox", help="the sox program (default: found on PATH)")
    args = ap.parse_args()
    wanted = outputs(args.tables)
    if args.list:
        print(";".join(rel for _, rel in wanted))
        return
    if not args.out:
        sys.exit("make_sounds: --out is required")
    sox = args.sox or shutil.which("sox")
    cache = {}
    with tempfile.TemporaryDirectory() as tmp:
        for name, rel in wanted:
            if name not in cache:
                samples = RECIPES[name]()
                if isinstance(samples, Track):
                    samples = samples.normalised()
                cache[name] = samples
            dst = os.path.join(args.out, rel)
            if rel.endswith(".wav"):
                write_wav(dst, cache[name])
                continue
            if not sox:
                sys.exit("make_sounds: sox is needed to write " + rel)
            src = os.path.join(tmp, name + ".wav")
            write_wav(src, cache[name])
            os.makedirs(os.path.dirname(dst), exist_ok=True)
            subprocess.run([sox, src, "-C", "5", dst], check=True)


if __name__ == "__main__":
    main()
