#!/usr/bin/env python3
"""Checks the includes between the folders of game/ against the folder map in docs/architecture.md.

Fails (exit 1) when a file includes a folder its folder's row does not allow, when a folder of game/
has no row, when a row names a folder that does not exist, or when the allowed includes form a loop.
"""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
MAP = os.path.join(ROOT, 'docs', 'architecture.md')
GAME = os.path.join(ROOT, 'game')
INCLUDE = re.compile(r'^\s*#\s*include\s*"game/([^/"]+)/')
ROW = re.compile(r'^\|\s*`([a-z0-9_]+)`\s*\|[^|]*\|[^|]*\|([^|]*)\|\s*$')


def read_map():
    text = open(MAP, encoding='utf-8').read()
    try:
        block = text.split('<!-- folder-map:begin -->', 1)[1].split('<!-- folder-map:end -->', 1)[0]
    except IndexError:
        sys.exit(f'{MAP}: the folder map markers are missing')
    allowed = {}
    for line in block.splitlines():
        m = ROW.match(line)
        if m:
            names = [n.strip() for n in m.group(2).split(',')]
            allowed[m.group(1)] = {n for n in names if n and n not in ('—', '-')}
    return allowed


def find_loop(allowed):
    state = {}

    def visit(folder, path):
        state[folder] = 'open'
        for dep in sorted(allowed.get(folder, ())):
            if state.get(dep) == 'open':
                return path + [folder, dep]
            if dep not in state:
                loop = visit(dep, path + [folder])
                if loop:
                    return loop
        state[folder] = 'done'
        return None

    for folder in sorted(allowed):
        if folder not in state:
            loop = visit(folder, [])
            if loop:
                return loop
    return None


def main():
    allowed = read_map()
    problems = []
    folders = sorted(d for d in os.listdir(GAME) if os.path.isdir(os.path.join(GAME, d)))
    for folder in folders:
        if folder not in allowed:
            problems.append(f'game/{folder}: no row in docs/architecture.md')
    for folder, deps in allowed.items():
        for dep in sorted(deps | {folder}):
            if dep not in folders:
                problems.append(f'docs/architecture.md: row {folder} names game/{dep}, which does not exist')
    loop = find_loop(allowed)
    if loop:
        problems.append('docs/architecture.md: the allowed includes form a loop: ' + ' -> '.join(loop))
    for folder in folders:
        for dirpath, _, files in os.walk(os.path.join(GAME, folder)):
            for name in sorted(files):
                if not name.endswith(('.hpp', '.cpp', '.h')):
                    continue
                path = os.path.join(dirpath, name)
                for number, line in enumerate(open(path, encoding='utf-8', errors='replace'), 1):
                    m = INCLUDE.match(line)
                    if m and m.group(1) != folder and m.group(1) not in allowed.get(folder, set()):
                        rel = os.path.relpath(path, ROOT)
                        problems.append(f'{rel}:{number}: game/{folder} may not include game/{m.group(1)}')
    for problem in problems:
        print(problem)
    if problems:
        print(f'{len(problems)} problem(s) with the folder map of game/')
        return 1
    print(f'game/ follows its folder map ({len(folders)} folders)')
    return 0


if __name__ == '__main__':
    sys.exit(main())
