"""The two textures of the terrain drawing, both repeating: the soil filling the hills and the grass strip
along their top edge. The strip's image top lies 85 % of its height above the surface line."""

import math

import style as st
from style import Svg

import scenery as sc

SOIL = "#5a4434"
SOIL_DARK = "#4a382b"
SOIL_LIGHT = "#6b5240"
GRASS = "#4f9a3e"
GRASS_LIGHT = "#6cb84e"
GRASS_DARK = "#3a7a2f"


def wrapped(s, x, y, w, h, draw_one):
    """Draws a shape and its copies shifted by the texture size, so it wraps across the edges."""
    for dx in (-w, 0, w):
        for dy in (-h, 0, h):
            draw_one(s, x + dx, y + dy)


def soil(w, h):
    s = Svg(w, h)
    s.rect(0, 0, w, h, fill=SOIL)
    r = sc.rng("ground")
    # wavy darker strata that repeat exactly across the tile
    for k, (y0, amp, colour) in enumerate(((h * 0.3, 5, SOIL_DARK), (h * 0.75, 4, SOIL_DARK))):
        top = [(x, y0 + amp * math.sin(2 * math.pi * x / w * (k + 1))) for x in [w * i / 32 for i in range(33)]]
        bottom = [(x, y + 9) for x, y in reversed(top)]
        s.poly(top + bottom, fill=colour)
    for i in range(16):
        x = r.random() * w
        y = r.random() * h
        rw = 3 + r.random() * 5
        colour = SOIL_LIGHT if i % 3 else "#7a6250"
        wrapped(s, x, y, w, h, lambda s_, xx, yy: s_.ellipse(xx, yy, rw, rw * 0.6, fill=colour))
    return s


def grass(w, h):
    s = Svg(w, h)
    line = h * 0.85
    r = sc.rng("surface")
    # soil lip below the line, a solid turf band above it, blades on top
    s.rect(0, line - 1, w, h - line + 1, fill=SOIL_DARK)
    s.rect(0, line - h * 0.32, w, h * 0.32, fill=GRASS_DARK)
    s.rect(0, line - h * 0.32, w, h * 0.12, fill=GRASS)
    blades = 28
    for i in range(blades):
        x = (i + r.random() * 0.6) * w / blades
        bh = h * (0.2 + r.random() * 0.3)
        lean = (r.random() - 0.5) * 4
        colour = GRASS_LIGHT if i % 3 == 0 else GRASS
        base = line - h * 0.3
        for dx in (-w, 0, w):
            s.poly([(x + dx - 2.2, base + 1), (x + dx + lean, base - bh), (x + dx + 2.2, base + 1)], fill=colour)
    return s


def draw(name, w, h, ctx):
    if name == "ground.png":
        return soil(w, h)
    if name == "surface.png":
        return grass(w, h)
    raise SystemExit("ground.py: no drawing for %s" % name)
