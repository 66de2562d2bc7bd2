#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The floors of src/ as its #include lines build them.

Every folder of src/ (the files right in src/platform/ count as the folder "platform") is a room;
an #include of a file in another folder is an arrow from the including folder to that one. A
folder's floor is one above the highest floor it points to, so arrows run down. Folders that point
at each other, directly or round a circle, stand on one floor together and their arrows are
printed as running back up. Module circles are printed with the folders they lie in: a module is
a header and its source (x.h and x.cpp), and a circle is a module reaching itself through the
includes of its files.

With --check it also fails (exit 1) unless app/ stands alone on the top floor, at most the allowed
arrows run back up, and every module circle lies inside platform/vcl/.

Usage: scripts/include_graph.py [--check] [SRC_DIR]
"""

import re
import sys
from pathlib import Path

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
SOURCE_SUFFIXES = {".h", ".cpp"}
TOP_FOLDER = "app"
# Arrows allowed to run back up, each with its reason: none.
ALLOWED_UPWARD = set()
CIRCLES_ALLOWED_IN = "platform/vcl"


def folder_of(path):
    return str(path.parent)


def module_of(path):
    return path.with_suffix("")


def read_graph(src):
    """Files and their includes within src, relative to src."""
    files = {}
    for path in sorted(src.rglob("*")):
        if path.suffix in SOURCE_SUFFIXES:
            relative = path.relative_to(src)
            targets = [Path(name) for name in INCLUDE.findall(path.read_text())]
            files[relative] = [t for t in targets if (src / t).exists()]
    return files


def strongly_connected(nodes, edges):
    """Tarjan's components, each a sorted list, in reverse topological order."""
    index, low, stack, on_stack, components = {}, {}, [], set(), []
    counter = [0]

    def visit(node):
        index[node] = low[node] = counter[0]
        counter[0] += 1
        stack.append(node)
        on_stack.add(node)
        for target in edges.get(node, ()):
            if target not in index:
                visit(target)
                low[node] = min(low[node], low[target])
            elif target in on_stack:
                low[node] = min(low[node], index[target])
        if low[node] == index[node]:
            component = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                component.append(member)
                if member == node:
                    break
            components.append(sorted(component))

    sys.setrecursionlimit(10000)
    for node in sorted(nodes):
        if node not in index:
            visit(node)
    return components


def main(arguments):
    check = "--check" in arguments
    rest = [a for a in arguments if a != "--check"]
    src = Path(rest[0] if rest else Path(__file__).resolve().parent.parent / "src")
    files = read_graph(src)

    folders = {folder_of(f) for f in files}
    folder_edges = {}
    for source, targets in files.items():
        for target in targets:
            if folder_of(target) != folder_of(source):
                folder_edges.setdefault(folder_of(source), set()).add(folder_of(target))

    components = strongly_connected(folders, folder_edges)
    component_of = {f: i for i, c in enumerate(components) for f in c}
    floor = {}
    for i, component in enumerate(components):  # targets come before their sources
        below = [floor[component_of[t]] for f in component for t in folder_edges.get(f, ())
                 if component_of[t] != i]
        floor[i] = 1 + max(below, default=-1)

    upward = sorted((s, t) for s, ts in folder_edges.items() for t in ts
                    if component_of[s] == component_of[t])
    module_edges = {}
    for source, targets in files.items():
        module_edges.setdefault(module_of(source), set()).update(
            module_of(t) for t in targets if module_of(t) != module_of(source))
    module_circles = [c for c in strongly_connected(set(module_edges), module_edges)
                      if len(c) > 1]

    top = max(floor.values())
    print("floors of src/ (top first):")
    for level in range(top, -1, -1):
        members = sorted(f for i, c in enumerate(components) if floor[i] == level for f in c)
        print(f"  {level}: {'  '.join(members)}")
    print("arrows running back up (between folders on one floor):")
    for source, target in upward:
        print(f"  {source} -> {target}")
    if not upward:
        print("  none")
    print("module circles:")
    for circle in module_circles:
        print(f"  in {', '.join(sorted({folder_of(m) for m in circle}))}: "
              + " <-> ".join(str(m) for m in circle))
    if not module_circles:
        print("  none")

    if not check:
        return 0
    faults = []
    top_members = [f for i, c in enumerate(components) if floor[i] == top for f in c]
    if top_members != [TOP_FOLDER]:
        faults.append(f"the top floor holds {top_members}, not {TOP_FOLDER} alone")
    for arrow in upward:
        if arrow not in ALLOWED_UPWARD:
            faults.append(f"arrow back up: {arrow[0]} -> {arrow[1]}")
    for circle in module_circles:
        if {folder_of(m) for m in circle} != {CIRCLES_ALLOWED_IN}:
            faults.append("module circle outside " + CIRCLES_ALLOWED_IN + ": "
                          + " <-> ".join(str(m) for m in circle))
    for fault in faults:
        print("FAULT: " + fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
