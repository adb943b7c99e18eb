#!/usr/bin/env python3
# maze.py: writes level_so.lvl: corridors of a seeded random maze, walled only where they run.
# Usage: python3 maze.py SEED TARGET BRANCH MIX > level_so.lvl; the shipped level is seed 5, target 22,
# branch 2, mix 0.7: the way out opens from the side place nearest TARGET steps from the start, and
# blind passages BRANCH places deep are kept along it.
import random, sys
seed = int(sys.argv[1]) if len(sys.argv) > 1 else 1
target = int(sys.argv[2]) if len(sys.argv) > 2 else 18
branch = int(sys.argv[3]) if len(sys.argv) > 3 else 3
NX, NY, NZ = 6, 4, 6; P = 6; O = (8, 34, 22)
rng = random.Random(seed)
start = (3, 2, 5)
# A spanning tree grown from the start, mostly from its newest place (long winding passages) and
# now and then from any place (side passages off them).
def around(c):
    x, y, z = c
    for dx, dy, dz in [(1,0,0),(-1,0,0),(0,1,0),(0,-1,0),(0,0,1),(0,0,-1)]:
        n = (x+dx, y+dy, z+dz)
        if 0 <= n[0] < NX and 0 <= n[1] < NY and 0 <= n[2] < NZ: yield n
mix = float(sys.argv[4]) if len(sys.argv) > 4 else 0.7
parent = {start: None}; depth = {start: 0}; kids = {start: []}
growing = [start]
while growing:
    i = len(growing) - 1 if rng.random() < mix else rng.randrange(len(growing))
    c = growing[i]
    free = [n for n in around(c) if n not in parent]
    if not free: growing.pop(i); continue
    n = rng.choice(free)
    parent[n] = c; depth[n] = depth[c] + 1; kids[n] = []; kids[c].append(n); growing.append(n)
side = [c for c in depth if c[0] in (0, NX-1) or c[2] in (0, NZ-1)]
ex = min(side, key=lambda c: (abs(depth[c] - target), -depth[c]))
way = []
c = ex
while c: way.append(c); c = parent[c]
way.reverse()
used = set(way)
# blind branches: from every chamber of the way, the side passages down to `branch` chambers deep
def grow(c, left):
    if left == 0: return
    for k in kids[c]:
        if k not in used:
            used.add(k); grow(k, left - 1)
for c in way: grow(c, branch)
def box(c, grow_by):
    lo = [O[i] + c[i]*P + 1 - grow_by for i in range(3)]
    return lo + [lo[i] + P - 1 + 2*grow_by for i in range(3)]
out = ["# level_so: the last one. Corridors, 6.25 units wide, wind through a block of 6 by 4 by 6 places,",
       "# climbing and falling between four floors: one way out, %d places long, and blind passages off it" % len(way),
       "# everywhere. Walls stand only along the corridors; the space around them is empty.",
       "# Places are x y z from the block's low corner; each is walled first, then all are carved.",
       "depth 6", "start 36.9157 63.5921 68.64"]
for c in sorted(used):
    out.append("solid %d %d %d %d %d %d   # walls of %d %d %d" % tuple(box(c, 1) + list(c)))
for c in sorted(used):
    links = [k for k in kids[c] if k in used]
    for k in links:
        lo = [min(box(c,0)[i], box(k,0)[i]) for i in range(3)]; hi = [max(box(c,0)[i+3], box(k,0)[i+3]) for i in range(3)]
        out.append("empty %d %d %d %d %d %d   # %d %d %d and %d %d %d" % tuple(lo + hi + list(c) + list(k)))
    if not links:
        out.append("empty %d %d %d %d %d %d   # %d %d %d, a blind end" % tuple(box(c, 0) + list(c)))
b = box(ex, 0); x, y, z = ex
if x == 0: b[0] -= 1
elif x == NX-1: b[3] += 1
elif z == 0: b[2] -= 1
else: b[5] += 1
out.append("empty %d %d %d %d %d %d   # the way out, from %d %d %d" % tuple(b + list(ex)))
print("\n".join(out))
