#!/usr/bin/env python3
"""Lists include cycles between the project's files (src/): exit 1 when there is one.

By default each file is a node, so a cycle is headers that include each other. With --pairs a file pair
(foo.h with foo.cpp) is one node, so "a.cpp includes b.h while b.cpp includes a.h" counts too: a
stricter view of pieces that know each other (the engine's objects and behaviours do, on purpose).
"""
import os
import re
import sys

args = [a for a in sys.argv[1:] if a != "--pairs"]
pairs = "--pairs" in sys.argv[1:]
root = args[0] if args else os.path.join(os.path.dirname(__file__), "..", "src")
include = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
edges = {}
for folder, _, files in os.walk(root):
    for name in files:
        if not name.endswith((".h", ".cpp")):
            continue
        path = os.path.join(folder, name)
        node = os.path.relpath(path, root)
        if pairs:
            node = os.path.splitext(node)[0]
        with open(path, encoding="utf-8") as f:
            for target in include.findall(f.read()):
                dep = os.path.splitext(target)[0] if pairs else target
                if dep != node and os.path.exists(os.path.join(root, target)):
                    edges.setdefault(node, set()).add(dep)

cycles = []
state = {}
stack = []


def visit(n):
    state[n] = 1
    stack.append(n)
    for d in sorted(edges.get(n, ())):
        if state.get(d) == 1:
            cycles.append(stack[stack.index(d):] + [d])
        elif d not in state:
            visit(d)
    stack.pop()
    state[n] = 2


sys.setrecursionlimit(10000)
for n in sorted(edges):
    if n not in state:
        visit(n)
for c in cycles:
    print("include cycle: " + " -> ".join(c))
sys.exit(1 if cycles else 0)
