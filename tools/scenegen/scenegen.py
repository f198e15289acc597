#!/usr/bin/env python3
"""Writes the physics scenes of the game: cars/<base>.json for every vehicle kind, levels/menu.json (the
garage showcase) and the five chunk files of every landscape, levels/<file>_<n>.json.

usage: scenegen.py VEHICLES_TSV LANDSCAPES_JSON OUT_DIR [--svg DIR]
The output depends only on the inputs."""

import argparse
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from b2djson import (Scene, Body, Fixture, STATIC, DYNAMIC, CAT_GROUND, CAT_PICKUP, MASK_PICKUP, CAT_PLANK,
                     MASK_PLANK, revolute_joint)
from courses import Course, place_clocks, CHUNK
import vehicles
import landscape_svg

COIN_RADIUS = 0.4
CLOCK_RADIUS = 0.5
STAR_RADIUS = 0.55
PLANK_THICKNESS = 0.24
PLANK_LENGTH = 1.0
PLANK_MASS = 4.0
# A chain of planks pinned at both ends never comes to rest undamped: it sways for good, and every plank is
# solved each step long after the car has gone (the city keeps some 90 planks awake). Damped, a bridge settles
# and sleeps about 10 s after the car leaves it; asleep in the file, it costs nothing until a car touches it.
PLANK_DAMPING = 1.0
CHAIN_PIECES = 4
VEHICLE_START_X = 10.0


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    old = None
    if os.path.exists(path):
        with open(path) as f:
            old = f.read()
    if old != text:
        with open(path, "w") as f:
            f.write(text)


def pickup(name, x, y, radius, reach=None):
    """A round pickup; with reach, a column from its foot up to reach metres above its centre instead, so
    that a vehicle flying over it still takes it (the picture stays where the pickup lies)."""
    shape = ("circle", {"radius": radius, "center": (0.0, 0.0)})
    if reach is not None:
        shape = ("polygon", [(-radius, -radius), (radius, -radius), (radius, reach), (-radius, reach)])
    return Body(name, STATIC, (x, y), active=False,
                fixtures=[Fixture(name + "_fx" if name in ("coin", "timeAdder") else "star_fx", shape,
                                  sensor=True, category=CAT_PICKUP, mask=MASK_PICKUP)])


def ground_chains(points, before, after, friction):
    """Chain fixtures from left-to-right points, each running right to left (Box2D collides on the right of
    a chain's direction) with ghost vertices taken from the neighbouring points."""
    fixtures = []
    n = len(points)
    cuts = [0]
    for k in range(1, CHAIN_PIECES):
        target = CHUNK * k / CHAIN_PIECES
        cuts.append(min(range(n), key=lambda i: abs(points[i][0] - target)))
    cuts.append(n - 1)
    for k in range(CHAIN_PIECES):
        i0, i1 = cuts[k], cuts[k + 1]
        piece = points[i0:i1 + 1]
        right_ghost = points[i1 + 1] if i1 + 1 < n else after
        left_ghost = points[i0 - 1] if i0 > 0 else before
        fixtures.append(Fixture("level_fixture%d" % k,
                                ("chain", {"vertices": list(reversed(piece)), "prev": right_ghost,
                                           "next": left_ghost}),
                                friction=friction, category=CAT_GROUND))
    return fixtures


def chunk_scene(land, course, points, before, after):
    scene = Scene(gravity=(0.0, land["gravity"]))
    ground_body = Body("ground_body", STATIC, (0.0, 0.0), active=False,
                       fixtures=ground_chains(points, before, after, land["friction"]))
    # what the editor shows next to the body; the game does not read it
    ground_body.custom = [{"name": "landscape", "string": land["name"]}, {"name": "file", "int": course.number}]
    ground = scene.add(ground_body)
    y0 = course.y_start
    scene.add(Body("wall_body", STATIC, (0.0, 0.0), active=False,
                   fixtures=[Fixture("wall_fx", ("edge", ((0.0, y0 + 40.0), (0.0, y0 - 2.0))),
                                     friction=0.2, category=CAT_GROUND)]))
    for xa, xb, deck in course.bridges:
        count = max(2, round((xb - xa) / PLANK_LENGTH))
        length = (xb - xa) / count
        half = length / 2
        cy = deck - PLANK_THICKNESS / 2
        density = PLANK_MASS / (length * PLANK_THICKNESS)
        previous = None
        for i in range(count):
            shape = [(-half, -PLANK_THICKNESS / 2), (half, -PLANK_THICKNESS / 2), (half, PLANK_THICKNESS / 2),
                     (-half, PLANK_THICKNESS / 2)]
            plank = scene.add(Body("bridge_part", DYNAMIC, (xa + half + i * length, cy), active=False,
                                   linear_damping=PLANK_DAMPING, angular_damping=PLANK_DAMPING, awake=False,
                                   fixtures=[Fixture("bridge_part_fx", ("polygon", shape), density=density,
                                                     friction=0.9, category=CAT_PLANK, mask=MASK_PLANK)]))
            if previous is None:
                scene.add_joint(revolute_joint("bridge_joint", ground, plank, (xa, cy), (-half, 0.0)))
            else:
                scene.add_joint(revolute_joint("bridge_joint", previous, plank, (half, 0.0), (-half, 0.0)))
            previous = plank
        scene.add_joint(revolute_joint("bridge_joint", previous, ground, (half, 0.0), (xb, cy)))
    for x, y in course.coins:
        scene.add(pickup("coin", x, y, COIN_RADIUS))
    for x, y in course.clocks:
        scene.add(pickup("timeAdder", x, y, CLOCK_RADIUS, land.get("clock_reach")))
    for number, x, y in course.stars:
        scene.add(pickup("star%d" % number, x, y, STAR_RADIUS))
    return scene


def build_landscape(land):
    courses = [Course(land, n) for n in range(len(land["joins"]))]
    place_clocks(courses, land["clock_spacing"], land.get("clock_gaps"))
    for n, course in enumerate(courses):
        course.place_stars(20 * n)
        course.drop_coins_near([(x, y) for x, y in course.clocks] + [(x, y) for _, x, y in course.stars], 1.6)
    samples = []
    for course in courses:
        keep = [x for b in course.bridges for x in b[:2]]
        samples.append(course.profile.sample(keep=keep))
    scenes = []
    for n, course in enumerate(courses):
        prev_points = samples[n - 1]
        next_points = samples[(n + 1) % len(courses)]
        before = (prev_points[-2][0] - CHUNK, prev_points[-2][1])
        after = (next_points[1][0] + CHUNK, next_points[1][1])
        scenes.append(chunk_scene(land, course, samples[n], before, after))
    return courses, samples, scenes


def car_scene(kind):
    scene = Scene(gravity=(0.0, -10.0))
    vehicles.add_vehicle(scene, kind, VEHICLE_START_X, 0.0)
    return scene


def menu_scene(kinds, menu):
    scene = Scene(gravity=(0.0, -10.0))
    x0, x1 = float(menu["ground_from"]), float(menu["ground_to"])
    # level in the shown part, walls of earth at both ends so nothing drives off the world
    points = [(x0, 12.0), (x0 + 4, 1.0), (x0 + 8, 0.0), (x1 - 8, 0.0), (x1 - 4, 1.0), (x1, 12.0)]
    chain = Fixture("level_fixture0", ("chain", {"vertices": list(reversed(points)), "prev": (x1 + 1, 14.0),
                                                 "next": (x0 - 1, 14.0)}),
                    friction=menu["friction"], category=CAT_GROUND)
    scene.add(Body("ground_body", STATIC, (0.0, 0.0), fixtures=[chain]))
    for kind in kinds:
        vehicles.add_vehicle(scene, kind, menu["vehicle_x"], 0.0, prefix=kind["base"] + "_", motors=False,
                             images=False)
    return scene


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("vehicles")
    parser.add_argument("landscapes")
    parser.add_argument("out")
    parser.add_argument("--svg", help="also draw each landscape's first chunk into this folder")
    args = parser.parse_args()
    kinds = vehicles.read_table(args.vehicles)
    with open(args.landscapes) as f:
        config = json.load(f)
    for kind in kinds:
        write(os.path.join(args.out, "cars", kind["base"] + ".json"), car_scene(kind).dumps())
    write(os.path.join(args.out, "levels", "menu.json"), menu_scene(kinds, config["menu"]).dumps())
    for land in config["landscapes"]:
        courses, samples, scenes = build_landscape(land)
        for n, scene in enumerate(scenes):
            write(os.path.join(args.out, "levels", "%s_%d.json" % (land["file"], n)), scene.dumps())
        if args.svg:
            write(os.path.join(args.svg, land["name"] + "_0.svg"),
                  landscape_svg.draw(land, courses[0], samples[0]))


if __name__ == "__main__":
    main()
