"""The two textures of the terrain drawing, one pair per landscape, both repeating: the ground filling the
hills and the surface strip along their top edge. The strip's image top lies 85 % of its height above the
surface line, and the strip reaches 15 % below it, where it must melt into its own ground.

The forest has grass on soil (the menu's showcase world shares it), the city asphalt on a gravel bed, the
planet pale regolith on dusty rock and the mountains scree on grey-brown rock. Each pair is lighter and
warmer than the far layers of its landscape, so the driven ground stands out from the background."""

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


def wrapped_x(s, x, w, draw_one):
    """Draws a shape and its copies one texture width to either side, for strips that repeat only across."""
    for dx in (-w, 0, w):
        draw_one(s, x + dx)


def rock_shape(r, cx, cy, rw, rh, sides=6):
    """An angular stone: a squashed polygon with jittered corners."""
    out = []
    turn = r.random() * math.pi
    for k in range(sides):
        a = turn + 2 * math.pi * k / sides
        f = 0.75 + r.random() * 0.35
        out.append((cx + math.cos(a) * rw * f, cy + math.sin(a) * rh * f))
    return out


def stone_bed(w, h, name, base, strata, stones, count, size, wave=1.0, slanted=False):
    """A ground tile of embedded stones over faint strata; everything wraps across both edges. Wave scales
    the strata's ripple. Slanted strata are four equal beds, each falling by one bed over the tile's width,
    so that a bed leaving on the right comes back in on the left as the bed below."""
    s = Svg(w, h)
    s.rect(0, 0, w, h, fill=base)
    r = sc.rng(name)
    if slanted:
        beds = [(h * (k + 0.5) / 4, 3, 7, 0) for k in range(-1, 5)]
        fall = h / 4 / w
    else:
        beds = [(h * 0.18, 3, 6, 0), (h * 0.5, 4, 8, 2), (h * 0.8, 3, 5, 4)]
        fall = 0.0
    for k, (y0, amp, thick, phase) in enumerate(beds):
        cycles = 1 if slanted else k % 2 + 1
        top = [(x, y0 + fall * x + wave * amp * math.sin(2 * math.pi * x / w * cycles + phase))
               for x in [w * i / 32 for i in range(33)]]
        bottom = [(x, y + thick) for x, y in reversed(top)]
        s.poly(top + bottom, fill=strata, opacity=0.35)
    for i in range(count):
        x = r.random() * w
        y = r.random() * h
        rw = size[0] + r.random() * (size[1] - size[0])
        shape = rock_shape(r, 0, 0, rw, rw * (0.55 + r.random() * 0.25))
        colour = stones[i % len(stones)]
        wrapped(s, x, y, w, h, lambda s_, xx, yy: s_.poly([(xx + px, yy + py) for px, py in shape], fill=colour))
    return s


CITY_MORTAR = "#403c3a"
CITY_BLOCKS = ("#615a54", "#5a544f", "#686059", "#5d5650")
ASPHALT = "#373940"
ASPHALT_TOP = "#4b4e56"
ASPHALT_EDGE = "#6a6d76"
KERB = "#77726c"
LANE = "#e2c15a"


def city_ground(w, h):
    """The embankment under the road: courses of dressed stone blocks, staggered, each a little different."""
    s = Svg(w, h)
    s.rect(0, 0, w, h, fill=CITY_MORTAR)
    r = sc.rng("city_ground")
    rows, cols = 8, 4
    bh = h / rows
    bw = w / cols
    for row in range(rows):
        shift = bw / 2 if row % 2 else 0
        for col in range(cols):
            x = col * bw + shift
            y = row * bh
            colour = CITY_BLOCKS[int(r.random() * len(CITY_BLOCKS))]
            def block(s_, xx, colour=colour, y=y):
                s_.rect(xx + 0.8, y + 0.8, bw - 1.6, bh - 1.6, fill=colour, r=1.2)
                s_.rect(xx + 1.4, y + 1.2, bw - 2.8, 1.2, fill=st.light(colour, 0.08))
                s_.rect(xx + 1.4, y + bh - 2.6, bw - 2.8, 1.4, fill=st.dark(colour, 0.12))
            wrapped_x(s, x, w, block)
    for i in range(30):
        x = r.random() * w
        y = r.random() * h
        rr = 0.4 + r.random() * 0.7
        wrapped(s, x, y, w, h, lambda s_, xx, yy: s_.circle(xx, yy, rr, fill=CITY_MORTAR, opacity=0.6))
    return s


def asphalt(w, h):
    s = Svg(w, h)
    line = h * 0.85
    r = sc.rng("city_surface")
    # The road as seen a little from above: its top face with the lane dashes, and its front face, which
    # hides the tyres' lowest points as the grass does; a pale kerb course under it meets the gravel bed.
    top = line - 7
    edge = line - 2.5
    kerb = line + 3
    s.rect(0, kerb - 0.5, w, h - kerb + 0.5, fill=KERB)
    s.rect(0, edge, w, kerb - edge, fill=ASPHALT)
    for i in range(36):
        x = r.random() * w
        y = edge + 0.8 + r.random() * (kerb - edge - 1.6)
        rr = 0.35 + r.random() * 0.4
        colour = ("#4a4d55", "#2b2d33")[i % 2]
        wrapped_x(s, x, w, lambda s_, xx: s_.circle(xx, y, rr, fill=colour))
    s.rect(0, top, w, edge - top, fill=ASPHALT_TOP)
    for i in range(2):
        s.rect(i * w / 2 + 10, top + 1.6, w / 5, 1.5, fill=LANE)
    s.rect(0, edge - 0.4, w, 0.9, fill=ASPHALT_EDGE)
    s.rect(0, h - 0.8, w, 0.8, fill=st.dark(KERB, 0.25))
    return s


PLANET_GROUND = "#7c6957"
PLANET_GROUND_DARK = "#66554a"
DUST = "#c8b497"
DUST_LIGHT = "#ddcdb2"
DUST_SHADE = "#a8947a"


def planet_ground(w, h):
    return stone_bed(w, h, "planet_ground", PLANET_GROUND, PLANET_GROUND_DARK,
                     ("#8d7a66", "#6b5a4c", "#978470", "#725f50"), 26, (2.5, 6))


def regolith(w, h):
    s = Svg(w, h)
    line = h * 0.85
    r = sc.rng("planet_surface")
    crust = line - 5
    s.rect(0, line - 0.5, w, h - line + 0.5, fill=PLANET_GROUND_DARK)
    # a crust of pale dust in low drifts, with boulders sitting on it and pebbles pressed into it
    for i in range(8):
        x = (i + 0.5) * w / 8 + (r.random() - 0.5) * 6
        rx = w / 16 + 2 + r.random() * 4
        ry = 1.4 + r.random() * 1.4
        wrapped_x(s, x, w, lambda s_, xx: s_.ellipse(xx, crust + 1, rx, ry, fill=DUST))
    s.rect(0, crust + 1, w, line - crust - 1, fill=DUST)
    for i in range(14):
        x = r.random() * w
        y = crust + 1.5 + r.random() * (line - crust - 3.5)
        rr = 0.5 + r.random() * 0.7
        wrapped_x(s, x, w, lambda s_, xx: s_.circle(xx, y, rr, fill=DUST_SHADE))
    s.rect(0, line - 1.4, w, 1.9, fill=DUST_SHADE)
    for i in range(5):
        x = (i + 0.2 + r.random() * 0.6) * w / 5
        rw = 2.5 + r.random() * 3.5
        rh = rw * (0.55 + r.random() * 0.2)
        def boulder(s_, xx, rw=rw, rh=rh):
            s_.ellipse(xx, crust + 1 - rh * 0.35, rw, rh, fill="#9c8670")
            s_.ellipse(xx - rw * 0.2, crust + 1 - rh * 0.6, rw * 0.6, rh * 0.4, fill=DUST_LIGHT)
        wrapped_x(s, x, w, boulder)
    return s


ROCK = "#6b6259"
ROCK_DARK = "#554d46"
SCREE = "#9d9488"
SCREE_LIGHT = "#bdb4a7"
TUFT = "#5f8a48"


def mountain_ground(w, h):
    s = stone_bed(w, h, "mountains_ground", ROCK, ROCK_DARK, ("#7a7066", "#5c544c", "#847a6f", "#625a52"), 18,
                  (4, 9), wave=0.6, slanted=True)
    r = sc.rng("mountains_cracks")
    # a few hairline cracks running down through the beds
    for i in range(4):
        x = r.random() * w
        y = r.random() * h
        pts = [(0, 0)]
        for k in range(2):
            px, py = pts[-1]
            pts.append((px + (r.random() - 0.5) * 6, py + 7 + r.random() * 7))
        wrapped(s, x, y, w, h, lambda s_, xx, yy: s_.line([(xx + px, yy + py) for px, py in pts],
                                                           stroke=ROCK_DARK, width=1.0, opacity=0.8))
    return s


def scree(w, h):
    s = Svg(w, h)
    line = h * 0.85
    r = sc.rng("mountains_surface")
    top = line - 4.5
    s.rect(0, line - 0.5, w, h - line + 0.5, fill=ROCK_DARK)
    s.rect(0, top, w, line - top, fill=SCREE)
    s.rect(0, top, w, 1.2, fill=SCREE_LIGHT)
    # loose angular stones along the top, sparse tufts of alpine grass between them
    for i in range(4):
        x = (i + 0.3 + r.random() * 0.4) * w / 4
        for k in range(3):
            bh = 4 + r.random() * 6
            lean = (r.random() - 0.5) * 4
            bx = x + (k - 1) * 1.8
            wrapped_x(s, bx, w, lambda s_, xx, bh=bh, lean=lean: s_.poly(
                [(xx - 1.4, top + 1.5), (xx + lean, top - bh), (xx + 1.4, top + 1.5)], fill=TUFT))
    for i in range(22):
        x = r.random() * w
        rw = 2 + r.random() * 3.5
        rh = rw * (0.5 + r.random() * 0.3)
        y = top - 1 + r.random() * (line - top - 3)
        shape = rock_shape(r, 0, 0, rw, rh, sides=5)
        colour = (SCREE_LIGHT, "#a59c90", "#7f776c")[i % 3]
        wrapped_x(s, x, w, lambda s_, xx, shape=shape, colour=colour, y=y: s_.poly(
            [(xx + px, y + py) for px, py in shape], fill=colour))
    s.rect(0, line - 2, w, 2, fill=st.dark(SCREE, 0.2))
    return s


DRAWINGS = {
    "ground.png": soil, "surface.png": grass,
    "city_ground.png": city_ground, "city_surface.png": asphalt,
    "planet_ground.png": planet_ground, "planet_surface.png": regolith,
    "mountains_ground.png": mountain_ground, "mountains_surface.png": scree,
}


def draw(name, w, h, ctx):
    if name not in DRAWINGS:
        raise SystemExit("ground.py: no drawing for %s" % name)
    return DRAWINGS[name](w, h)
