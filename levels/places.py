#!/usr/bin/env python3
# places.py: writes the level sources built of places: boxes on a grid of 8 cells, walls one cell thick.
# Usage: python3 levels/places.py NAME > levels/NAME.lvl, NAME one of the levels below.
#
# Place (i, j, k) is the box of cells origin + 8 * (i, j, k) to origin + 8 * (i, j, k) + 9: a wall of
# one cell round an inside of 7, its walls shared with its neighbours. Linked places lose the wall
# between them. The grid's step is the edge of one of the tree's blocks, so every such block holds
# the same piece of wall: every wall is one leaf thick and all its leaves are one size, the detector's
# particles spread evenly on it and it reads as one plane. Each level stays in the eighth of the cube
# its start lies in, or in two where the start lies near that eighth's edge (the grid's origin is
# chosen so), and the rest of the cube is empty, so every descent of the detector comes down onto the
# walls the player flies between. Every level begins looking north, so from the third on the way's
# first leg runs north: a corridor ahead fills that first view, a wall 5 units ahead would not.
# Level 2 uses cells of 0.625 units (places 5 units apart, a tube 4.4 units inside); levels 3 to 6 cells
# of 1.25 units (places 10 units apart, corridors 8.75 units inside), which the view takes in better.
# Level 1 is a room of its own boxes.
# Moves: E +x, W -x, U +y, D -y, S +z, N -z.
import sys

MOVES = {"E": (1, 0, 0), "W": (-1, 0, 0), "U": (0, 1, 0), "D": (0, -1, 0), "S": (0, 0, 1), "N": (0, 0, -1)}
STEP = 8  # cells from one place to the next


def add(p, d):
    return tuple(p[a] + d[a] for a in range(3))


class Level:
    def __init__(self, name, comment, start, origin, depth):
        self.name, self.comment, self.start, self.origin, self.depth = name, comment, start, origin, depth
        self.places, self.links, self.rooms, self.boxes = [], [], [], []
        self.exits = []

    def box(self, p):
        lo = [self.origin[a] + STEP * p[a] for a in range(3)]
        return lo, [lo[a] + STEP + 1 for a in range(3)]

    def inside(self, p):
        lo, hi = self.box(p)
        return [v + 1 for v in lo], [v - 1 for v in hi]

    def place(self, p):
        if p not in self.places:
            self.places.append(p)

    def path(self, start, moves, why):
        """Places linked one after the other from start, one move each; returns the last."""
        at = tuple(start)
        self.place(at)
        for m in moves:
            nxt = add(at, MOVES[m])
            self.place(nxt)
            self.links.append((at, nxt, why))
            at = nxt
        return at

    def room(self, lo, hi, why):
        """Places lo..hi (inclusive) carved out as one room."""
        for i in range(lo[0], hi[0] + 1):
            for j in range(lo[1], hi[1] + 1):
                for k in range(lo[2], hi[2] + 1):
                    self.place((i, j, k))
        self.rooms.append((tuple(lo), tuple(hi), why))

    def exit(self, p, move, why):
        """The way's last leg: place p's corridor runs on through its wall toward move to the cube's
        face and ends open there, so the first opening that shows the outside is the way out."""
        lo, hi = self.box(p)
        d, n = MOVES[move], 2 ** self.depth
        a = [i for i in range(3) if d[i]][0]
        if d[a] > 0:
            hi[a] = n
        else:
            lo[a] = 0
        inner_lo, inner_hi = [v + 1 for v in lo], [v - 1 for v in hi]
        if d[a] > 0:
            inner_hi[a] = n
        else:
            inner_lo[a] = 0
        self.exits.append((lo, hi, inner_lo, inner_hi, why))

    def write(self):
        out = ["# %s: %s" % (self.name, line) if i == 0 else "# " + line for i, line in enumerate(self.comment)]
        out.append("# Written by places.py; edit the design there and write it again.")
        out += ["depth %d" % self.depth, "start %s %s %s" % self.start]
        for p in self.places:
            lo, hi = self.box(p)
            out.append("shell %d %d %d %d %d %d   # place %d %d %d" % tuple(lo + hi + list(p)))
        for lo, hi, _, _, why in self.exits:
            out.append("shell %d %d %d %d %d %d   # %s" % tuple(lo + hi + [why]))
        for lo, hi, why in self.rooms:
            a, b = self.inside(lo)[0], self.inside(hi)[1]
            out.append("empty %d %d %d %d %d %d   # %s" % tuple(a + b + [why]))
        for p, q, why in self.links:
            a, b = self.inside(p), self.inside(q)
            lo = [min(a[0][i], b[0][i]) for i in range(3)]
            hi = [max(a[1][i], b[1][i]) for i in range(3)]
            out.append("empty %d %d %d %d %d %d   # %s" % tuple(lo + hi + [why]))
        for _, _, lo, hi, why in self.exits:
            out.append("empty %d %d %d %d %d %d   # %s, open at the face" % tuple(lo + hi + [why]))
        for word, lo, hi, why in self.boxes:
            out.append("%s %d %d %d %d %d %d   # %s" % tuple([word] + lo + hi + [why]))
        return "\n".join(out) + "\n"


def level_easy1():
    # Cells of 1.25 units, boxes of its own: a room 15 units high and wide and 25 long round the start,
    # a door 10 units square in its east wall, a screen 8.75 units before the door; the gap between
    # them a corridor with a floor and a ceiling that runs north past the screen and turns east to the
    # cube's face.
    length, gap, door = 21, 8, 4
    lv = Level("level_easy1", ["a room with one door in its east wall and a screen standing before the door,",
                               "closed to the south: out of the door, north along the screen and east out of",
                               "the cube."],
               ("41", "40", "40.5"), (0, 0, 0), 6)
    east = 26 + length
    screen = 26  # the screen's north end, two cells north of the door
    north = screen - 8  # the corridor's north wall, 8 cells past the screen's end
    south = 36  # the wing, just south of the door, so no corner of the corridor lies far from the way
    lv.boxes.append(("shell", [26, 26, 26], [east, 39, 39], "the room, 15 units high and wide, 25 long"))
    lv.boxes.append(("empty", [east - 1, 32 - door, 32 - door], [east, 32 + door, 32 + door], "its door, east wall"))
    lv.boxes.append(("solid", [east - 1 + gap, 26, screen], [east + gap, 39, south + 1], "the screen east of the door"))
    lv.boxes.append(("solid", [east, 26, south], [east - 1 + gap, 39, south + 1], "its wing back to the room, south of the door"))
    for y, what in ((26, "floor"), (38, "ceiling")):
        lv.boxes.append(("solid", [east, y, north], [east + gap, y + 1, south + 1], "the corridor's %s along the screen" % what))
        lv.boxes.append(("solid", [east + gap, y, north], [64, y + 1, screen + 1], "its %s east of it" % what))
    lv.boxes.append(("solid", [east - 1, 26, north], [64, 39, north + 1], "its north wall"))
    lv.boxes.append(("solid", [east - 1, 26, north], [east, 39, 26], "its west wall, north of the room"))
    lv.boxes.append(("solid", [east - 1 + gap, 26, screen], [64, 39, screen + 1], "its south wall, past the screen to the face"))
    return lv


def level_easy2():
    lv = Level("level_easy2", ["a square tube 4.4 units inside bent twice: north, east, then north again and out",
                               "of its open end."], ("23.8332", "40.7511", "37.75"), (2, -3, 7), 7)
    a = lv.path((4, 8, 6), "NNN", "first leg, north")
    b = lv.path(a, "EE", "second leg, east")
    c = lv.path(b, "NNN", "third leg, north")
    lv.exit(c, "N", "the open end")
    return lv


def corridors(name, comment, start, origin, at, way, out, blind):
    """Places 10 units apart: the way from the start place, one move a place, out of its last place on
    to the cube's face, and blind passages off it, each one move from a place of the way."""
    lv = Level(name, comment, start, origin, 6)
    end = lv.path(at, way, "the way")
    lv.exit(end, out, "the way out")
    for p, move in blind:
        lv.path(p, move, "a blind passage")
    return lv


def level_stair():
    return corridors("level_stair", ["two storeys of corridors 10 units wide: north and west along the lower one,",
                                     "up a stairwell at its west end and out of the upper storey's south end; the",
                                     "stairwell goes on up to a blind storey."],
                     ("31.4259", "51.8435", "46.8324"), (3, 3, 0), (2, 4, 4), "NWWUSS", "W",
                     [((0, 5, 3), "U")])


def level_atrium():
    return corridors("level_atrium", ["a corridor 10 units wide on two floors: north, west, south, up a shaft, west,",
                                      "south and out of the cube's west face; a blind room above the start, and one",
                                      "where the lower floor's west leg runs on past its turn south."],
                     ("36.5", "16", "46"), (7, 1, 0), (2, 1, 4), "NWSUWS", "W",
                     [((2, 1, 4), "U"), ((1, 1, 3), "W")])


def level_rooms():
    return corridors("level_rooms", ["rooms 10 units square joined by open sides, on two floors: a tour of eight",
                                     "rooms from the start room, north, east and south on the lower floor, up, south,",
                                     "west, north and west along the upper one and out of the cube's west face; two",
                                     "blind rooms south of the lower floor's rooms."],
                     ("16.2624", "15.1276", "14.3564"), (2, 1, 2), (1, 1, 1), "NESUSWNW", "W",
                     [((1, 1, 1), "S"), ((2, 1, 1), "S")])


def level_so():
    return corridors("level_so", ["the last one: a corridor 10 units wide winding through three floors of a block",
                                  "of three by three places, out of a door in its south side; three blind",
                                  "passages off it."],
                     ("35.8657", "63.5921", "68.39"), (6, 0, 0), (2, 6, 6), "NWNWDSSU", "S",
                     [((2, 6, 5), "N"), ((0, 5, 4), "D"), ((0, 5, 6), "D")])


LEVELS = {"level_easy1": level_easy1, "level_easy2": level_easy2, "level_stair": level_stair,
          "level_atrium": level_atrium, "level_rooms": level_rooms, "level_so": level_so}

if __name__ == "__main__":
    if len(sys.argv) != 2 or sys.argv[1] not in LEVELS:
        sys.exit("usage: places.py " + "|".join(sorted(LEVELS)))
    sys.stdout.write(LEVELS[sys.argv[1]]().write())
