#!/usr/bin/env python3
"""Writes the Mandarin readings of the Chinese characters, one character a line with its
readings in tone marks ("行<TAB>háng hàng xìng xíng"), from the Unicode Han database.

The modern dictionary's readings (kXHC1983) come first: they list what a character is
read as today, so a character the old dictionaries also read otherwise (果, once also
luǒ) still counts as having one reading. Characters it lacks take kMandarin.

    make_han_readings.py /usr/share/unicode/Unihan_Readings.txt.bz2 OUT
"""

import bz2
import sys


def readings(value):
    out = []
    for item in value.split():
        # "0442.080:háng", "21168.110:guǒ,luǒ"
        for r in item.split(":")[-1].split(","):
            r = r.strip()
            if r and r not in out:
                out.append(r)
    return out


def main():
    source, target = sys.argv[1], sys.argv[2]
    modern, common = {}, {}
    opener = bz2.open if source.endswith(".bz2") else open
    with opener(source, "rt", encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            code, field, value = line.rstrip("\n").split("\t", 2)
            if field == "kXHC1983":
                modern[code] = readings(value)
            elif field == "kMandarin":
                common[code] = readings(value)
    rows = []
    for code in sorted(set(modern) | set(common), key=lambda c: int(c[2:], 16)):
        rows.append(chr(int(code[2:], 16)) + "\t" + " ".join(modern.get(code) or common[code]))
    with open(target, "w", encoding="utf-8") as f:
        f.write("# Mandarin readings from the Unicode Han database: character, then its readings.\n")
        f.write("\n".join(rows) + "\n")


if __name__ == "__main__":
    main()
