#!/usr/bin/env python3
# maze.py: writes level_so.lvl, a maze carved by a seeded depth-first walk.
# Usage: python3 maze.py SEED TARGET > level_so.lvl  (the shipped maze: seed 1, target 18 chambers;
# the way out is put in the side wall of the chamber whose distance from the start is nearest TARGET).
import random, sys
seed=int(sys.argv[1]) if len(sys.argv)>1 else 7
NX,NY,NZ=6,4,6; P=6; OX,OY,OZ=8,34,22
rng=random.Random(seed)
start=(3,2,5)
seen={start}; stack=[start]; links=set(); parent={start:None}; depth={start:0}
while stack:
    c=stack[-1]; x,y,z=c
    nb=[(x+dx,y+dy,z+dz) for dx,dy,dz in [(1,0,0),(-1,0,0),(0,1,0),(0,-1,0),(0,0,1),(0,0,-1)]]
    nb=[n for n in nb if 0<=n[0]<NX and 0<=n[1]<NY and 0<=n[2]<NZ and n not in seen]
    if not nb: stack.pop(); continue
    n=rng.choice(nb); seen.add(n); links.add((c,n)); parent[n]=c; depth[n]=depth[c]+1; stack.append(n)
# exit: deepest cell on the box's side walls (not top/bottom)
side=[c for c in depth if c[0] in (0,NX-1) or c[2] in (0,NZ-1)]
T=int(sys.argv[2]) if len(sys.argv)>2 else 16
ex=min(side,key=lambda c:(abs(depth[c]-T),-depth[c]))
out=["# level_so: the last one. A maze of 6 by 4 by 6 chambers, 6.25 units inside, with one way",
"# through it, %d chambers long, many blind ends, climbing and falling between its four floors." % (depth[ex]+1),
"# Each line below opens two neighbouring chambers (x y z from the maze's low corner) into one.",
"depth 6","start 36.9157 63.5921 68.64",
"# The outer skin is a chequer of cells two deep: it glows as a thick, speckled wall, unlike the",
"# plain walls inside, so it tells the player where the maze ends.",
"lattice %d %d %d %d %d %d   # the skin" % (OX-1,OY-1,OZ-1,OX+NX*P+2,OY+NY*P+2,OZ+NZ*P+2),
"solid %d %d %d %d %d %d   # the maze block inside it" % (OX+1,OY+1,OZ+1,OX+NX*P,OY+NY*P,OZ+NZ*P)]
for (a,b) in sorted(links):
    lo=[min(a[i],b[i]) for i in range(3)]; hi=[max(a[i],b[i]) for i in range(3)]
    o=(OX,OY,OZ)
    box=[o[i]+lo[i]*P+1 for i in range(3)]+[o[i]+hi[i]*P+P for i in range(3)]
    out.append("empty %d %d %d %d %d %d   # %d %d %d and %d %d %d" % tuple(box+list(a)+list(b)))
x,y,z=ex; o=(OX,OY,OZ)
lo=[o[0]+x*P+1,o[1]+y*P+1,o[2]+z*P+1]; hi=[lo[0]+P-1,lo[1]+P-1,lo[2]+P-1]
if x==0: lo[0]-=2
elif x==NX-1: hi[0]+=2
elif z==0: lo[2]-=2
else: hi[2]+=2
out.append("empty %d %d %d %d %d %d   # the way out, from chamber %d %d %d" % tuple(lo+hi+list(ex)))
print("\n".join(out))
