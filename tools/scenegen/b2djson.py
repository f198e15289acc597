"""Writes b2dJson scenes the way the physics scene editor does: floats as IEEE-754 single-precision hex
strings, the vector (0, 0) as the number 0, arrays of vectors as parallel x and y arrays, and mass data on
every dynamic body (the reader applies it after the fixtures, so a body without it would weigh 1 kg)."""

import json
import math
import struct

STATIC, KINEMATIC, DYNAMIC = 0, 1, 2


def f32(value):
    """The value rounded to single precision, as the reader will see it."""
    return struct.unpack('>f', struct.pack('>f', float(value)))[0]


def hexf(value):
    if value == 0:
        return 0
    return struct.pack('>f', float(value)).hex().upper()


def vec(x, y):
    if x == 0 and y == 0:
        return 0
    return {"x": hexf(x), "y": hexf(y)}


def vec_array(points):
    return {"x": [hexf(p[0]) for p in points], "y": [hexf(p[1]) for p in points]}


# Collision categories: ground-like things, vehicle parts, pickups, bridge planks.
CAT_GROUND, CAT_VEHICLE, CAT_PICKUP, CAT_PLANK = 0x0001, 0x0002, 0x0004, 0x0008
MASK_ALL = 0xFFFF
MASK_VEHICLE = MASK_ALL & ~CAT_VEHICLE          # vehicles never touch each other or themselves
MASK_PICKUP = CAT_VEHICLE                        # only a vehicle can collect
MASK_PLANK = MASK_ALL & ~CAT_GROUND & ~CAT_PLANK  # planks ride over the chasm rims without fighting them


def polygon_mass(points, density):
    """Box2D's polygon mass: (mass, centroid, inertia about the body origin)."""
    s = points[0]
    area = 0.0
    cx = cy = 0.0
    inertia = 0.0
    n = len(points)
    for i in range(n):
        e1 = (points[i][0] - s[0], points[i][1] - s[1])
        p2 = points[(i + 1) % n]
        e2 = (p2[0] - s[0], p2[1] - s[1])
        d = e1[0] * e2[1] - e1[1] * e2[0]
        tri = 0.5 * d
        area += tri
        cx += tri * (e1[0] + e2[0]) / 3.0
        cy += tri * (e1[1] + e2[1]) / 3.0
        intx2 = e1[0] * e1[0] + e2[0] * e1[0] + e2[0] * e2[0]
        inty2 = e1[1] * e1[1] + e2[1] * e1[1] + e2[1] * e2[1]
        inertia += (0.25 / 3.0 * d) * (intx2 + inty2)
    mass = density * area
    cx /= area
    cy /= area
    center = (cx + s[0], cy + s[1])
    i_origin = density * inertia + mass * (center[0] ** 2 + center[1] ** 2 - (cx * cx + cy * cy))
    return mass, center, i_origin


def polygon_area(points):
    a = 0.0
    for i in range(len(points)):
        p, q = points[i], points[(i + 1) % len(points)]
        a += p[0] * q[1] - q[0] * p[1]
    return 0.5 * a


def circle_mass(radius, center, density):
    mass = density * math.pi * radius * radius
    return mass, center, mass * (0.5 * radius * radius + center[0] ** 2 + center[1] ** 2)


class Fixture:
    def __init__(self, name="", shape=None, density=0.0, friction=0.0, restitution=0.0, sensor=False,
                 category=CAT_GROUND, mask=MASK_ALL, group=0):
        self.name, self.shape = name, shape
        self.density, self.friction, self.restitution, self.sensor = density, friction, restitution, sensor
        self.category, self.mask, self.group = category, mask, group

    def mass(self):
        kind, data = self.shape
        if self.density == 0:
            return 0.0, (0.0, 0.0), 0.0
        if kind == "circle":
            return circle_mass(data["radius"], data["center"], self.density)
        if kind == "polygon":
            return polygon_mass(data, self.density)
        return 0.0, (0.0, 0.0), 0.0

    def to_json(self):
        out = {}
        if self.name:
            out["name"] = self.name
        out["density"] = hexf(self.density)
        out["filter-categoryBits"] = self.category
        if self.mask != MASK_ALL:
            out["filter-maskBits"] = self.mask
        if self.group:
            out["filter-groupIndex"] = self.group
        out["friction"] = hexf(self.friction)
        out["restitution"] = hexf(self.restitution)
        if self.sensor:
            out["sensor"] = True
        kind, data = self.shape
        if kind == "circle":
            out["circle"] = {"center": vec(*data["center"]), "radius": hexf(data["radius"])}
        elif kind == "polygon":
            out["polygon"] = {"vertices": vec_array(data)}
        elif kind == "edge":
            out["edge"] = {"vertex1": vec(*data[0]), "vertex2": vec(*data[1]),
                           "hasVertex0": False, "hasVertex3": False}
        elif kind == "chain":
            chain = {"vertices": vec_array(data["vertices"])}
            if data.get("prev") is not None:
                chain["hasPrevVertex"] = True
                chain["prevVertex"] = vec(*data["prev"])
            if data.get("next") is not None:
                chain["hasNextVertex"] = True
                chain["nextVertex"] = vec(*data["next"])
            out["chain"] = chain
        return out


class Body:
    def __init__(self, name="", kind=STATIC, position=(0.0, 0.0), angle=0.0, active=True, fixtures=None,
                 angular_damping=0.0, linear_damping=0.0, bullet=False, mass_center=None, awake=True):
        self.name, self.kind, self.position, self.angle, self.active = name, kind, position, angle, active
        # where the mass sits when it is not where the fixtures' area puts it (a low engine, heavy axles)
        self.mass_center = mass_center
        self.fixtures = fixtures or []
        self.angular_damping, self.linear_damping, self.bullet = angular_damping, linear_damping, bullet
        self.custom = []
        self.awake = awake

    def mass_data(self):
        total = cx = cy = inertia = 0.0
        for fx in self.fixtures:
            m, c, i = fx.mass()
            total += m
            cx += m * c[0]
            cy += m * c[1]
            inertia += i
        if total > 0:
            cx /= total
            cy /= total
        if self.mass_center is not None:
            # the same inertia about the centre of mass, carried to the new centre
            mx, my = self.mass_center
            inertia += total * (mx * mx + my * my - cx * cx - cy * cy)
            cx, cy = mx, my
        return total, (cx, cy), inertia

    def to_json(self):
        out = {}
        if self.name:
            out["name"] = self.name
        out["active"] = self.active
        out["allowSleep"] = True
        out["angle"] = hexf(self.angle)
        out["angularDamping"] = hexf(self.angular_damping)
        out["angularVelocity"] = 0
        out["awake"] = self.kind == DYNAMIC and self.awake
        out["bullet"] = self.bullet
        if self.custom:
            out["customProperties"] = self.custom
        out["fixedRotation"] = False
        if self.fixtures:
            out["fixture"] = [fx.to_json() for fx in self.fixtures]
        out["gravityScale"] = hexf(1.0)
        out["linearDamping"] = hexf(self.linear_damping)
        out["linearVelocity"] = 0
        if self.kind == DYNAMIC:
            m, c, i = self.mass_data()
            out["massData-I"] = hexf(i)
            out["massData-center"] = vec(*c)
            out["massData-mass"] = hexf(m)
        out["position"] = vec(*self.position)
        out["type"] = self.kind
        return out


class Scene:
    def __init__(self, gravity=(0.0, -10.0)):
        self.gravity = gravity
        self.bodies = []
        self.joints = []
        self.images = []

    def add(self, body):
        self.bodies.append(body)
        return len(self.bodies) - 1

    def add_joint(self, joint):
        self.joints.append(joint)

    def to_json(self):
        out = {
            "allowSleep": True,
            "autoClearForces": True,
            "body": [b.to_json() for b in self.bodies],
            "collisionbitplanes": {"names": ["ground", "vehicle", "pickup", "plank"] + [""] * 28},
            "continuousPhysics": True,
            # Our terrain runs right to left and is driven on from above: one-sided chains keep it smooth.
            "customProperties": [{"name": "oneSidedChains", "bool": True}],
            "gravity": vec(*self.gravity),
            "positionIterations": 3,
            "stepsPerSecond": hexf(60.0),
            "subStepping": False,
            "velocityIterations": 8,
            "warmStarting": True,
        }
        if self.joints:
            out["joint"] = self.joints
        if self.images:
            out["image"] = self.images
        return out

    def dumps(self):
        return json.dumps(self.to_json(), indent=1, sort_keys=True) + "\n"


def wheel_joint(name, body_a, body_b, anchor_a, hz, damping, motor_torque, motor=True):
    return {"anchorA": vec(*anchor_a), "anchorB": 0, "bodyA": body_a, "bodyB": body_b,
            "collideConnected": False, "enableMotor": motor, "localAxisA": vec(0.0, 1.0),
            "maxMotorTorque": hexf(motor_torque), "motorSpeed": 0, "name": name,
            "springDampingRatio": hexf(damping), "springFrequency": hexf(hz), "type": "wheel"}


def weld_joint(name, body_a, body_b, anchor_a, anchor_b, hz, damping):
    return {"anchorA": vec(*anchor_a), "anchorB": vec(*anchor_b), "bodyA": body_a, "bodyB": body_b,
            "collideConnected": False, "dampingRatio": hexf(damping), "frequency": hexf(hz),
            "name": name, "refAngle": 0, "type": "weld"}


def revolute_joint(name, body_a, body_b, anchor_a, anchor_b):
    return {"anchorA": vec(*anchor_a), "anchorB": vec(*anchor_b), "bodyA": body_a, "bodyB": body_b,
            "collideConnected": False, "enableLimit": False, "enableMotor": False, "jointSpeed": 0,
            "lowerLimit": 0, "maxMotorTorque": 0, "motorSpeed": 0, "name": name, "refAngle": 0,
            "type": "revolute", "upperLimit": 0}
