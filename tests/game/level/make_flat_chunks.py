#!/usr/bin/env python3
"""Writes the flat test landscape's chunks, flat_0.json to flat_4.json, and the soak run's, soak_0.json
to soak_4.json, into the folder given.

Every chunk is ground from x = -100 m to 1000 m at y = 0, coins at 200 and 210 m, a clock at 300 m,
three stars at 400 to 420 m and a bridge plank at 600 m. Chunk k > 0 numbers its stars from 20 k and
has a wall at its start. The soak chunks lay the plank just under the ground's surface, so that none is
a kerb at speed.

Usage: make_flat_chunks.py OUT_DIR
"""
import json
import pathlib
import sys

CHUNKS = 5


def sensor(name, x, y, radius):
    return {"name": name, "type": 0, "active": False, "position": {"x": x, "y": y},
            "fixture": [{"name": name + "_fx", "sensor": True, "filter-categoryBits": 4, "filter-maskBits": 2,
                         "circle": {"center": 0, "radius": radius}}]}


def chunk(k, plank_y):
    ground = {"name": "ground_body", "type": 0, "active": False, "position": 0,
              "fixture": [{"name": "level_fixture0", "friction": 0.8,
                           "chain": {"vertices": {"x": [1000, 500, 0, -100], "y": [0, 0, 0, 0]},
                                     "hasPrevVertex": True, "prevVertex": {"x": 1010, "y": 0},
                                     "hasNextVertex": True, "nextVertex": {"x": -110, "y": 0}}}]}
    plank = {"name": "bridge_part", "type": 0, "active": False, "position": {"x": 600, "y": plank_y},
             "fixture": [{"name": "bridge_part_fx", "friction": 0.9, "filter-categoryBits": 8,
                          "filter-maskBits": 65526,
                          "polygon": {"vertices": {"x": [-0.5, 0.5, 0.5, -0.5], "y": [-0.1, -0.1, 0.1, 0.1]}}}]}
    bodies = [ground, sensor("coin", 200, 1, 0.4), sensor("coin", 210, 1, 0.4), sensor("timeAdder", 300, 1, 0.5)]
    bodies += [sensor("star%d" % (20 * k + i), 400 + 10 * i, 2, 0.55) for i in range(3)]
    bodies.append(plank)
    if k > 0:
        bodies.append({"name": "wall_body", "type": 0, "active": False, "position": 0,
                       "fixture": [{"name": "wall_fx", "edge": {"vertex1": {"x": 0, "y": 40},
                                                                "vertex2": {"x": 0, "y": -2}}}]})
    return {"gravity": {"x": 0, "y": -10}, "body": bodies}


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out = pathlib.Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    for name, plank_y in (("flat", 0.1), ("soak", -0.15)):
        for k in range(CHUNKS):
            (out / ("%s_%d.json" % (name, k))).write_text(json.dumps(chunk(k, plank_y), indent=1) + "\n")


if __name__ == "__main__":
    main()
