#!/usr/bin/env python3
"""Writes the Mandarin readings of the Chinese characters, one character a line: the
character, its readings in today's use, and after a second tab the readings the other
fields of the Unicode Han database add ("行<TAB>háng héng xíng<TAB>hàng xìng").

Today's readings come from the standard dictionary of 2013 (kTGHZ2013): it lists what a
character is read as in today's schools, so 鸟 is niǎo alone (the 1983 dictionary still
has diǎo) and a bare word of such characters needs no pinyin. Characters it lacks take
the 1983 dictionary's (kXHC1983), then kMandarin. The other readings, from every reading
field, are still readings: pinyin a parent gives for a character may be any of them.

    make_han_readings.py /usr/share/unicode/Unihan_Readings.txt.bz2 OUT
"""

import bz2
import re
import sys

# In the order their readings are preferred.
TODAY = ("kTGHZ2013", "kXHC1983", "kMandarin")
OTHERS = ("kHanyuPinlu", "kHanyuPinyin")


def readings(value):
    out = []
    for item in value.split():
        # "0442.080:háng", "21168.110:guǒ,luǒ", "xíng(2943)"
        for r in item.split(":")[-1].split(","):
            r = re.sub(r"\(\d+\)$", "", r.strip())
            if r and r not in out:
                out.append(r)
    return out


def main():
    source, target = sys.argv[1], sys.argv[2]
    fields = {}
    opener = bz2.open if source.endswith(".bz2") else open
    with opener(source, "rt", encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            code, field, value = line.rstrip("\n").split("\t", 2)
            if field in TODAY or field in OTHERS:
                fields.setdefault(code, {})[field] = readings(value)
    rows = []
    for code in sorted(fields, key=lambda c: int(c[2:], 16)):
        known = fields[code]
        today = next((known[f] for f in TODAY if known.get(f)), None)
        if not today:
            continue
        others = []
        for f in TODAY + OTHERS:
            others += [r for r in known.get(f, []) if r not in today and r not in others]
        row = chr(int(code[2:], 16)) + "\t" + " ".join(today)
        if others:
            row += "\t" + " ".join(others)
        rows.append(row)
    with open(target, "w", encoding="utf-8") as f:
        f.write("# Mandarin readings from the Unicode Han database: character, its readings today,\n")
        f.write("# then after a second tab the other readings the database gives.\n")
        f.write("\n".join(rows) + "\n")


if __name__ == "__main__":
    main()
