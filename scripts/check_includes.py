#!/usr/bin/env python3
"""Checks how the folders of src/ include each other: no two folders may include each other
(directly or through others), and the engine (src/dsp) includes nothing of the processor, the
editor, its panels or widgets. Prints the folder graph; exits with 1 when a check fails.

    scripts/check_includes.py [-v]      (-v: the include lines behind each edge)
"""
import os
import re
import sys

# A file belongs to the longest of these its path starts with; a folder's subfolders are its own.
FOLDERS = ['params', 'processor', 'dsp', 'gui', 'panel/curve', 'panel/band', 'editor']
# What the engine must not include.
ABOVE_ENGINE = ['processor', 'gui', 'panel/curve', 'panel/band', 'editor']

SRC = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'src')
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def folder_of(path):
    matches = [f for f in FOLDERS if path == f or path.startswith(f + '/')]
    return max(matches, key=len) if matches else None


def include_edges():
    edges = {}
    for directory, _, files in os.walk(SRC):
        for name in sorted(files):
            if not name.endswith(('.h', '.cpp')):
                continue
            path = os.path.relpath(os.path.join(directory, name), SRC)
            source = folder_of(path)
            with open(os.path.join(directory, name), encoding='utf-8', errors='replace') as f:
                for line in f:
                    match = INCLUDE.match(line)
                    target = folder_of(match.group(1)) if match else None
                    if source and target and source != target:
                        edges.setdefault((source, target), []).append(f'{path} -> {match.group(1)}')
    return edges


def cycles(edges):
    """The groups of folders that reach each other (Tarjan's strongly connected components)."""
    next_of = {f: sorted(b for a, b in edges if a == f) for f in FOLDERS}
    index, low, stack, groups = {}, {}, [], []

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        for w in next_of[v]:
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = []
            while not group or group[-1] != v:
                group.append(stack.pop())
            if len(group) > 1:
                groups.append(sorted(group))

    for f in FOLDERS:
        if f not in index:
            visit(f)
    return groups


def main():
    verbose = '-v' in sys.argv[1:]
    edges = include_edges()
    for (a, b), lines in sorted(edges.items()):
        print(f'{a} -> {b} ({len(lines)})')
        if verbose:
            for line in lines:
                print('    ' + line)
    failed = False
    for group in cycles(edges):
        failed = True
        print('cycle: ' + ', '.join(group))
        # The edges that close it, each with an include behind it.
        for (a, b), lines in sorted(edges.items()):
            if a in group and b in group:
                print(f'  {a} -> {b} ({len(lines)}), e.g. {lines[0]}')
    for b in ABOVE_ENGINE:
        for line in edges.get(('dsp', b), []):
            failed = True
            print('engine includes from above: ' + line)
    print('failed' if failed else 'ok')
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
