#!/usr/bin/env python3
"""Fails when a source includes a header of a layer or a game folder it must not know.

The engine knows nothing of the framework, the framework nothing of the game, and the
front ends only the engine. Inside the game the battle reaches the screens through
events, the profile, the platform bridge and the utilities stand below the screens,
and the utilities below every other folder of the game.
"""
import pathlib
import re
import sys

GAME_FOLDERS = ['audio', 'battle', 'data', 'entity', 'learning', 'net', 'platform', 'profile', 'startup', 'ui', 'util']

# (folder whose sources are checked, folders whose headers they must not include)
RULES = [
    ('engine', ['framework', 'game', *GAME_FOLDERS, 'sdl', 'headless']),
    ('framework', ['game', *GAME_FOLDERS, 'sdl', 'headless']),
    ('frontend', ['framework', 'game', *GAME_FOLDERS]),
    ('game/battle', ['ui']),
    ('game/profile', ['ui']),
    ('game/platform', ['ui']),
    ('game/util', [f for f in GAME_FOLDERS if f != 'util']),
]

INCLUDE = re.compile(r'^\s*#\s*include\s+"(?:game/)?([a-z_]+)/')


def main(root: pathlib.Path) -> int:
    faults = []
    for folder, forbidden in RULES:
        for path in sorted((root / folder).rglob('*')):
            if path.suffix not in ('.h', '.cpp', '.hpp', '.cc'):
                continue
            for number, line in enumerate(path.read_text(encoding='utf-8').splitlines(), 1):
                m = INCLUDE.match(line)
                if m and m.group(1) in forbidden:
                    faults.append(f'{path.relative_to(root)}:{number}: {folder} must not include {m.group(1)}/: {line.strip()}')
    for fault in faults:
        print(fault)
    if faults:
        print(f'{len(faults)} include(s) cross a layer the wrong way')
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main(pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else '.')))
