"""Particle textures: white, so the effects' start and finish colours tint them."""

import math

import style as st
from style import Svg


def soft_dot(w, h):
    s = Svg(w, h)
    g = s.radial(w / 2, h / 2, w / 2, [(0, "#ffffff", 1), (0.45, "#ffffff", 0.8), (1, "#ffffff", 0)])
    s.circle(w / 2, h / 2, w / 2, fill=g)
    return s


def puff(w, h):
    s = Svg(w, h)
    for dx, dy, r, a in ((0, 0, 0.42, 0.9), (-0.15, 0.08, 0.3, 1), (0.14, -0.06, 0.28, 1)):
        g = s.radial(w / 2 + dx * w, h / 2 + dy * h, r * w, [(0, "#ffffff", a), (0.7, "#ffffff", a * 0.6),
                                                               (1, "#ffffff", 0)])
        s.circle(w / 2 + dx * w, h / 2 + dy * h, r * w, fill=g)
    return s


def sparkle(w, h):
    s = Svg(w, h)
    c = w / 2
    glow = s.radial(c, c, c, [(0, "#ffffff", 0.9), (0.35, "#ffffff", 0.35), (1, "#ffffff", 0)])
    s.circle(c, c, c, fill=glow)
    pts = []
    for i in range(8):
        r = c * (0.98 if i % 2 == 0 else 0.16)
        a = math.radians(-90 + i * 45)
        pts.append((c + r * math.cos(a), c + r * math.sin(a)))
    s.poly(pts, fill="#ffffff")
    return s


def draw(name, w, h, ctx):
    table = {
        "particles/ground_particles.png": puff,
        "particles/explosion_particles.png": soft_dot,
        "particles/star_particles.png": sparkle,
    }
    if name not in table:
        raise SystemExit("particles.py: no drawing for %s" % name)
    return table[name](w, h)
