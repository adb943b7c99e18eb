#!/usr/bin/env python3
# maze.py: writes level_so.lvl: corridors of a seeded random maze, walled only where they run.
# Usage: python3 maze.py SEED TARGET BRANCH MIX RUN > level_so.lvl; the shipped level is seed 887, target 40,
# branch 2, mix 0.85, run 0: the way out opens from the west place nearest TARGET steps from the start, and
# blind passages BRANCH places deep are kept along it.
import random, sys
seed = int(sys.argv[1]) if len(sys.argv) > 1 else 1
target = int(sys.argv[2]) if len(sys.argv) > 2 else 30
branch = int(sys.argv[3]) if len(sys.argv) > 3 else 2
mix = float(sys.argv[4]) if len(sys.argv) > 4 else 0.7
run = int(sys.argv[5]) if len(sys.argv) > 5 else 0
# Cells of 2.5 units (depth 5). The whole maze fits in the one eighth of the cube the probe starts in
# (x 0 to 40, y 40 to 80, z 40 to 80; cells x 0-16, y 16-32, z 16-32), so every detector attempt
# that comes down from the root lands on it and the rest of the cube stays empty leaves. Per axis,
# each place is (wall low, inside low, inside high, wall high) in cells: walls 2 cells thick on the
# tree's grid of 5-unit blocks, shared with the next place, round an inside of 2 cells, so a
# corridor is 5 units wide and a shaft lets the probe zigzag up and down it. The start sits 3 units
# from the eighth's east side, so the last column of places is one cell wide inside, its east wall
# one cell thick, and nothing reaches over into the next eighth.
AX = [[(0, 2, 4, 6), (4, 6, 8, 10), (8, 10, 12, 14), (12, 14, 15, 16)],
      [(18, 20, 22, 24), (22, 24, 26, 28), (26, 28, 30, 32)],
      [(16, 18, 20, 22), (20, 22, 24, 26), (24, 26, 28, 30)]]
NX, NY, NZ = len(AX[0]), len(AX[1]), len(AX[2])
rng = random.Random(seed)
start = (3, 1, 2)
def narrow(c): return AX[0][c[0]][2] - AX[0][c[0]][1] < 2
# A spanning tree grown from the start, mostly from its newest place (long winding passages) and
# now and then from any place (side passages off them). No shaft in the narrow column: one cell is
# too tight to climb.
def around(c):
    x, y, z = c
    for dx, dy, dz in [(1,0,0),(-1,0,0),(0,1,0),(0,-1,0),(0,0,1),(0,0,-1)]:
        n = (x+dx, y+dy, z+dz)
        if 0 <= n[0] < NX and 0 <= n[1] < NY and 0 <= n[2] < NZ:
            if dy and narrow(c): continue
            yield n
parent = {start: None}; depth = {start: 0}; kids = {start: []}
growing = [start]
# The passage from the start first runs RUN places straight north, so the probe sees down it.
for i in range(run):
    c = growing[-1]; n = (c[0], c[1], c[2] - 1)
    parent[n] = c; depth[n] = depth[c] + 1; kids[n] = []; kids[c].append(n); growing.append(n)
while growing:
    i = len(growing) - 1 if rng.random() < mix else rng.randrange(len(growing))
    c = growing[i]
    free = [n for n in around(c) if n not in parent]
    if not free: growing.pop(i); continue
    n = rng.choice(free)
    parent[n] = c; depth[n] = depth[c] + 1; kids[n] = []; kids[c].append(n); growing.append(n)
side = [c for c in depth if c[0] == 0]
ex = min(side, key=lambda c: (abs(depth[c] - target), -depth[c]))
way = []
c = ex
while c: way.append(c); c = parent[c]
way.reverse()
used = set(way)
# blind branches: from every place of the way, the side passages down to `branch` places deep
def grow(c, left):
    if left == 0: return
    for k in kids[c]:
        if k not in used:
            used.add(k); grow(k, left - 1)
for c in way: grow(c, branch)
def walls(c): return [AX[i][c[i]][0] for i in range(3)] + [AX[i][c[i]][3] for i in range(3)]
def inside(c): return [AX[i][c[i]][1] for i in range(3)] + [AX[i][c[i]][2] for i in range(3)]
out = ["# level_so: the last one. Corridors 5 units wide, walled 5 units thick, wind through a block of",
       "# %d by %d by %d places in the eighth of the cube the probe starts in, climbing and falling between" % (NX, NY, NZ),
       "# three floors: one way out, %d places long, and blind passages off it everywhere. The way out" % len(way),
       "# ends in a door in the cube's west face with a sill across its foot. Walls stand only along the",
       "# corridors; the rest of the cube is empty. Places are x y z; each is walled first, then all carved.",
       "depth 5", "start 36.9157 63.5921 68.64"]
for c in sorted(used):
    out.append("solid %d %d %d %d %d %d   # walls of %d %d %d" % tuple(walls(c) + list(c)))
for c in sorted(used):
    links = [k for k in kids[c] if k in used]
    for k in links:
        a, b = inside(c), inside(k)
        lo = [min(a[i], b[i]) for i in range(3)]; hi = [max(a[i+3], b[i+3]) for i in range(3)]
        out.append("empty %d %d %d %d %d %d   # %d %d %d and %d %d %d" % tuple(lo + hi + list(c) + list(k)))
    if not links:
        out.append("empty %d %d %d %d %d %d   # %d %d %d, a blind end" % tuple(inside(c) + list(c)))
b = inside(ex); b[0] = 0
sill = [b[0], b[1], b[2], b[0] + 1, b[1] + 1, b[5]]
out.append("empty %d %d %d %d %d %d   # the way out, from %d %d %d" % tuple(b + list(ex)))
# The door out gets a sill one cell high across the foot of its outer half: a last step to clear.
out.append("solid %d %d %d %d %d %d   # a sill across the foot of its outer end" % tuple(sill))
print("\n".join(out))
