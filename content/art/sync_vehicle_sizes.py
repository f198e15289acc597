#!/usr/bin/env python3
"""Rewrites the vehicle rows of frames.tsv from vehicles.tsv (32 points per metre, rounded to whole points).

usage: sync_vehicle_sizes.py [FRAMES_TSV VEHICLES_TSV]   (defaults: the tables next to this folder)

Run it after the vehicle geometry changes; the content check compares the two tables.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True

from generate import read_vehicles  # noqa: E402

PPM = 32.0


def points(metres):
    return int(metres * PPM + 0.5)


def vehicle_sizes(vehicles):
    sizes = {}
    for base, v in vehicles.items():
        sizes[base + "_body.png"] = (points(v["chassis_w"]), points(v["chassis_h"]))
        rear = points(2 * v["rear_r"])
        front = points(2 * v["front_r"])
        if base == "super":
            sizes["super_wheel.png"] = (rear, rear)
        else:
            sizes[base + "_wheel_b.png"] = (rear, rear)
            sizes[base + "_wheel_f.png"] = (front, front)
        if v.get("middle_x") is not None:
            sizes[base + "_wheel.png"] = (rear, rear)
        if v.get("head_r") is not None:
            d = points(2 * v["head_r"])
            # The quad's rider sits below his head: that picture reaches down to the chassis top, with
            # the head at its centre.
            below = (v["head_y"] - v["chassis_h"] / 2) * PPM
            tall = int(2 * below + 0.5)
            sizes[base + "_head.png"] = (d, tall) if tall > d else (d, d)
    return sizes


def main(argv):
    frames = argv[1] if len(argv) > 1 else os.path.join(HERE, "..", "frames.tsv")
    vehicles = argv[2] if len(argv) > 2 else os.path.join(HERE, "..", "vehicles.tsv")
    sizes = vehicle_sizes(read_vehicles(vehicles))
    out = []
    changed = 0
    with open(frames, encoding="utf-8") as f:
        for number, line in enumerate(f):
            fields = line.rstrip("\n").split("\t")
            if number > 0 and fields[0] in sizes and fields[1] == "cars_sheet":
                new = [str(v) for v in sizes[fields[0]]]
                if fields[2:4] != new:
                    fields[2:4] = new
                    changed += 1
            out.append("\t".join(fields) + "\n")
    with open(frames, "w", encoding="utf-8") as f:
        f.writelines(out)
    print("sync_vehicle_sizes.py: %d rows changed" % changed)


if __name__ == "__main__":
    main(sys.argv)
