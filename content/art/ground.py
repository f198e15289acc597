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
    # thin wavy strata that repeat exactly across the tile, low in contrast so the repeat does not show
    for k, (y0, amp, thick) in enumerate(((h * 0.22, 4, 5), (h * 0.58, 5, 7), (h * 0.86, 3, 4))):
        top = [(x, y0 + amp * math.sin(2 * math.pi * x / w * (k % 2 + 1) + k)) for x in
               [w * i / 32 for i in range(33)]]
        bottom = [(x, y + thick) for x, y in reversed(top)]
        s.poly(top + bottom, fill=SOIL_DARK, opacity=0.4)
    for i in range(22):
        x = r.random() * w
        y = r.random() * h
        rw = 1.5 + r.random() * 3
        colour = SOIL_LIGHT if i % 4 else "#7a6250"
        wrapped(s, x, y, w, h, lambda s_, xx, yy: s_.ellipse(xx, yy, rw, rw * 0.65, fill=colour))
    return s


def grass(w, h):
    s = Svg(w, h)
    line = h * 0.85
    r = sc.rng("surface")
    turf_top = line - h * 0.26
    # soil lip below the line, a turf band with a scalloped top above it, blades over that
    s.rect(0, line - 0.5, w, h - line + 0.5, fill=SOIL_DARK)
    s.rect(0, turf_top + 2, w, line - turf_top - 1.5, fill=GRASS_DARK)
    for i in range(16):
        x = (i + 0.5) * w / 16
        s.circle(x, turf_top + 3, w / 32 + 0.6, fill=GRASS_DARK)
    s.rect(0, line - 3, w, 3, fill=st.dark(GRASS_DARK, 0.15))
    blades = 44
    for i in range(blades):
        x = (i + r.random() * 0.8) * w / blades
        bh = h * (0.12 + r.random() ** 2 * 0.42)
        lean = (r.random() - 0.5) * 5
        colour = (GRASS_LIGHT, GRASS, GRASS)[i % 3]
        base = turf_top + 4
        for dx in (-w, 0, w):
            s.poly([(x + dx - 1.6, base + 1), (x + dx + lean, base - bh), (x + dx + 1.6, base + 1)], fill=colour)
    return s


def draw(name, w, h, ctx):
    if name == "ground.png":
        return soil(w, h)
    if name == "surface.png":
        return grass(w, h)
    raise SystemExit("ground.py: no drawing for %s" % name)
