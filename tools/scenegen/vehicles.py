"""Vehicle scenes built from content/vehicles.tsv: a chassis, wheels on wheel joints with vertical axes,
an air sensor under and around the chassis' lower half, crash sensors on the roof (and on the rider's head where there is one)."""

import csv
import math

from b2djson import (Body, Fixture, DYNAMIC, CAT_VEHICLE, MASK_VEHICLE, wheel_joint, weld_joint, hexf, vec,
                     vec_array, polygon_area)

# The torque the motors hold the wheels with when no pedal is pressed.
IDLE_TORQUE = 5.0
# How far the air sensor reaches below the wheels' lowest point, so that it still touches the ground while the
# wheels do over small bumps, yet not while the vehicle flies.
AIR_SENSOR_REACH = 0.15
WHEEL_FRICTION = 0.6
# How far the air sensor reaches past the chassis' ends.
AIR_SENSOR_OVERHANG = 0.03


def read_table(path):
    rows = []
    with open(path, newline="") as f:
        lines = [line for line in f if not line.startswith("#")]
    for row in csv.DictReader(lines, delimiter="\t"):
        kind = {"base": row["base"]}
        for key, value in row.items():
            if key == "base":
                continue
            kind[key] = None if value == "-" else float(value)
        rows.append(kind)
    return rows


def chassis_outline(kind):
    w, h = kind["chassis_w"], kind["chassis_h"]
    bottom = -h / 2
    hull_top = bottom + h * kind["hull_frac"]
    hull = [(-w / 2, bottom), (w / 2, bottom), (w / 2, hull_top), (-w / 2, hull_top)]
    c0, c1 = kind["cabin_from"] * w, kind["cabin_to"] * w
    inset = 0.18 * (h / 2 - hull_top)
    cabin = [(c0, hull_top), (c1, hull_top), (c1 - inset - 0.1 * (c1 - c0), h / 2), (c0 + inset, h / 2)]
    return hull, cabin


def wheel_bottom(kind):
    """The lowest wheel point below the chassis centre, unloaded."""
    return min(kind["axle_y"] - kind["rear_r"], kind["axle_y"] - kind["front_r"])


def box(x0, y0, x1, y1):
    return [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]


def image(name, file, body, half_w, half_h, render_order):
    return {"angle": 0, "body": body, "center": 0,
            "colorTint": [255, 255, 255, 255],
            "corners": vec_array([(-half_w, -half_h), (half_w, -half_h), (half_w, half_h), (-half_w, half_h)]),
            "file": file, "filter": 1, "flip": False, "name": name, "opacity": hexf(1.0),
            "renderOrder": hexf(render_order), "scale": hexf(2 * half_h)}


def add_vehicle(scene, kind, x, ground_y, prefix="", motors=True, images=True):
    """Adds the vehicle with its chassis centre at x, its wheels resting on ground_y.
    Returns the chassis centre (x, y)."""
    p = prefix
    base = kind["base"]
    w, h = kind["chassis_w"], kind["chassis_h"]
    y = ground_y - wheel_bottom(kind) + 0.01
    hull, cabin = chassis_outline(kind)
    density = kind["chassis_mass"] / (polygon_area(hull) + polygon_area(cabin))
    vehicle = dict(category=CAT_VEHICLE, mask=MASK_VEHICLE)
    fixtures = [Fixture(p + "car_body_fx", ("polygon", hull), density=density, friction=0.5, **vehicle),
                Fixture("", ("polygon", cabin), density=density, friction=0.5, **vehicle)]
    rx, fx, ay = kind["rear_x"], kind["front_x"], kind["axle_y"]
    reach = wheel_bottom(kind) - AIR_SENSOR_REACH
    # Over the chassis' whole length and up its ends: a vehicle standing on its bumper is on the ground, not
    # in the air (else a wheelie would pay the jump bonus).
    fixtures.append(Fixture(p + "air_sensor",
                            ("polygon", box(-w / 2 - AIR_SENSOR_OVERHANG, reach, w / 2 + AIR_SENSOR_OVERHANG,
                                            (hull[0][1] + hull[2][1]) / 2)),
                            sensor=True, **vehicle))
    if kind["head_r"] is None or base == "buggy":
        roof = cabin[3][0] + 0.05, cabin[2][0] - 0.05
        fixtures.append(Fixture(p + "explode_sensor", ("polygon", box(roof[0], h / 2 - 0.03, roof[1], h / 2 + 0.08)),
                                sensor=True, **vehicle))
    centre = None if kind.get("com_x") is None else (kind["com_x"], kind["com_y"])
    chassis = scene.add(Body(p + "car_body", DYNAMIC, (x, y), fixtures=fixtures, mass_center=centre))
    if images:
        scene.images.append(image(p + "body_image", "../small/%s_body.png" % base, chassis, w / 2, h / 2, 1.0))

    def wheel(role, wx, r):
        wd = kind["wheel_mass"] / (math.pi * r * r)
        fx_ = Fixture(p + role + "_fx", ("circle", {"radius": r, "center": (0.0, 0.0)}), density=wd,
                      friction=WHEEL_FRICTION, restitution=0.05, **vehicle)
        index = scene.add(Body(p + role, DYNAMIC, (x + wx, y + ay), fixtures=[fx_]))
        scene.add_joint(wheel_joint(p + role.replace("_wheel", "_drivejoint"), chassis, index, (wx, ay),
                                    kind["spring_hz"], kind["spring_damping"], IDLE_TORQUE, motors))
        if images:
            picture = "wheel" if base == "super" else {"rear": "wheel_b", "front": "wheel_f",
                                                       "middle": "wheel"}[role.split("_")[0]]
            owner = "truck" if role == "middle_wheel" else base
            scene.images.append(image(p + role + "_image", "../small/%s_%s.png" % (owner, picture), index, r, r, 0.0))
        return index

    wheel("rear_wheel", rx, kind["rear_r"])
    wheel("front_wheel", fx, kind["front_r"])
    if kind["middle_x"] is not None:
        wheel("middle_wheel", kind["middle_x"], kind["rear_r"])
    if kind["head_r"] is not None:
        r = kind["head_r"]
        head_density = 1.5 / (math.pi * r * r)
        head_pos = (kind["head_x"], kind["head_y"])
        head = scene.add(Body(p + "head_body", DYNAMIC, (x + head_pos[0], y + head_pos[1]),
                              fixtures=[Fixture(p + "explode_sensor",
                                                ("circle", {"radius": r, "center": (0.0, 0.0)}),
                                                density=head_density, sensor=True, **vehicle)]))
        # welded at the neck with a soft angular spring, so the head nods over bumps
        neck = r + 0.12
        scene.add_joint(weld_joint(p + "head_joint", chassis, head, (head_pos[0], head_pos[1] - neck), (0.0, -neck),
                                   4.0, 0.6))
        if images:
            scene.images.append(image(p + "head_image", "../small/%s_head.png" % base, head, r, r, 2.0))
    return x, y
