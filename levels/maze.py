#!/usr/bin/env python3
# maze.py: writes level_so.lvl: corridors of a seeded random maze, walled only where they run.
# Usage: python3 maze.py SEED TARGET BRANCH MIX > level_so.lvl; the shipped level is seed 5, target 22,
# branch 2, mix 0.7: the way out opens from the side place nearest TARGET steps from the start, and
# blind passages BRANCH places deep are kept along it.
import random, sys
seed = int(sys.argv[1]) if len(sys.argv) > 1 else 1
target = int(sys.argv[2]) if len(sys.argv) > 2 else 18
branch = int(sys.argv[3]) if len(sys.argv) > 3 else 3
# Cells of 2.5 units (depth 5). A place is 4 cells: walls 2 cells thick, shared with the next place,
# round an inside of 2 cells, so a corridor is 5 units wide and a shaft lets the probe zigzag up and
# down it. O is even and so is P, so every wall lies on the tree's grid of 5-unit blocks and stays one
# block thick: about 1 400 leaves in all, a tenth of what thin walls off that grid break into, and
# each of them large enough to show its particles.
NX, NY, NZ = 6, 4, 6; P = 4; W = 2; O = (0, 14, 4)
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
    lo = [O[i] + c[i]*P + W - grow_by*W for i in range(3)]
    return lo + [lo[i] + P - W + 2*grow_by*W for i in range(3)]
out = ["# level_so: the last one. Corridors 5 units wide, walled 5 units thick, wind through a block of 6",
       "# by 4 by 6 places, climbing and falling between four floors: one way out, %d places long, and" % len(way),
       "# blind passages off it everywhere. The way out ends in a door with a sill across its foot.",
       "# Walls stand only along the corridors; the space around them is empty.",
       "# Places are x y z from the block's low corner; each is walled first, then all are carved.",
       "depth 5", "start 36.9157 63.5921 68.64"]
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
if x == 0: b[0] -= W; sill = [b[0], b[1], b[2], b[0] + 1, b[1] + 1, b[5]]
elif x == NX-1: b[3] += W; sill = [b[3] - 1, b[1], b[2], b[3], b[1] + 1, b[5]]
elif z == 0: b[2] -= W; sill = [b[0], b[1], b[2], b[3], b[1] + 1, b[2] + 1]
else: b[5] += W; sill = [b[0], b[1], b[5] - 1, b[3], b[1] + 1, b[5]]
out.append("empty %d %d %d %d %d %d   # the way out, from %d %d %d" % tuple(b + list(ex)))
# The door out gets a sill one cell high across the foot of its outer half: a last step to clear, and
# the one part of the level finer than 5 units, so the tree keeps its 2.5-unit cells and the zigzag
# climbs up the shafts are measured on them.
out.append("solid %d %d %d %d %d %d   # a sill across the foot of its outer end" % tuple(sill))
print("\n".join(out))
