"""The garage's landscape strip: one small picture of each landscape's features, a fog band and the moon.

Brighter and simpler than the levels' backgrounds, since the strip is a preview seen behind the vehicles.
"""

import math

import style as st
from style import Svg

import scenery as sc

TREE = "#2f6b4a"
TREE_LIGHT = "#3f8a5e"
TRUNK = "#5a3d2e"
BUSH = "#3d7d52"
STONE = "#8b90a0"
BUILDINGS = ("#3b4a72", "#46547e", "#34406a", "#4f5d88")
WINDOW = "#f2d27a"
PLANET = "#6c4a86"
PLANET_LIGHT = "#8a64a6"
CRYSTAL = "#5fd3c8"
MOUNTAIN = "#5b6486"
MOUNTAIN_SHADE = "#4a5272"
SNOW = "#e6ecf4"


def tree(w, h):
    s = Svg(w, h)
    pts = sc.conifer(s, w / 2, h, h, TREE, trunk=TRUNK, tiers=5)
    s.open(extra=s.clip_path(st.rounded_poly_path(pts, 2.0)))
    s.rect(0, 0, w * 0.4, h, fill=TREE_LIGHT)
    s.close()
    return s


def grave(w, h):
    s = Svg(w, h)
    s.path("M%s,%s V%s A%s,%s 0 0 1 %s,%s V%s Z" % (
        st.num(w * 0.12), st.num(h), st.num(w * 0.4), st.num(w * 0.38), st.num(w * 0.38), st.num(w * 0.88),
        st.num(w * 0.4), st.num(h)), fill=STONE)
    s.rect(w * 0.5 - 1.2, h * 0.3, 2.4, h * 0.36, fill=st.dark(STONE, 0.3))
    s.rect(w * 0.5 - 5, h * 0.4, 10, 2.4, fill=st.dark(STONE, 0.3))
    s.rect(w * 0.62, h * 0.2, w * 0.26, h * 0.8, fill=st.dark(STONE, 0.15))
    return s


def bush(w, h, seed):
    s = Svg(w, h)
    r = sc.rng(seed)
    n = 3 + int(r.random() * 2)
    for i in range(n):
        cx = w * (0.2 + 0.6 * i / (n - 1))
        rr = h * (0.35 + r.random() * 0.15)
        s.circle(cx, h - rr, rr, fill=BUSH)
    s.rect(w * 0.1, h * 0.55, w * 0.8, h * 0.45, fill=BUSH)
    s.circle(w * 0.35, h * 0.35, h * 0.12, fill=st.light(BUSH, 0.15))
    return s


def block(w, h, index):
    s = Svg(w, h)
    r = sc.rng("menu_b%d" % index)
    colour = BUILDINGS[index - 1]
    roof = ("antenna", "flat", "step", "flat")[index - 1]
    top_pad = h * 0.14 if roof != "flat" else 0
    sc.building(s, 0, h, w, h - top_pad, colour, WINDOW, r, lit=0.45, roof=roof, win_size=(5, 6), gap=(5, 6))
    s.rect(w * 0.75, h - (h - top_pad), w * 0.25, h - top_pad, fill="#000000", opacity=0.15)
    return s


def planet_ground(w, h):
    s = Svg(w, h)
    # edge to edge with itself: the same height at both ends
    pts = [(x, h * 0.25 + h * 0.12 * math.sin(2 * math.pi * x / w) + h * 0.05 * math.sin(6 * math.pi * x / w))
           for x in [w * i / 40 for i in range(41)]]
    s.path(sc.filled_profile_path(pts, h), fill=PLANET)
    s.path(st.smooth_path(pts), stroke=PLANET_LIGHT, width=2.5)
    for x, y, rw in ((0.2, 0.6, 16), (0.55, 0.72, 12), (0.82, 0.55, 14)):
        s.ellipse(w * x, h * y, rw, rw * 0.3, fill=st.dark(PLANET, 0.2))
    return s


def dome(w, h):
    s = Svg(w, h)
    s.path("M%s,%s A%s,%s 0 0 1 %s,%s Z" % (st.num(2), st.num(h), st.num(w / 2 - 2), st.num(h * 0.8),
                                            st.num(w - 2), st.num(h)), fill="#9fd8ef", opacity=0.75)
    s.path("M%s,%s A%s,%s 0 0 1 %s,%s" % (st.num(w * 0.2), st.num(h * 0.55), st.num(w * 0.35), st.num(h * 0.5),
                                          st.num(w * 0.45), st.num(h * 0.3)), stroke=st.WHITE, width=2.5)
    s.rect(w * 0.4, h * 0.6, w * 0.2, h * 0.4, fill="#3a404e")
    s.rect(0, h - 5, w, 5, fill="#5a6070")
    return s


def rock_spire(w, h):
    s = Svg(w, h)
    s.poly([(w * 0.1, h), (w * 0.35, h * 0.3), (w * 0.5, h * 0.05), (w * 0.62, h * 0.35), (w * 0.9, h)],
           fill=PLANET_LIGHT)
    s.poly([(w * 0.5, h * 0.05), (w * 0.62, h * 0.35), (w * 0.9, h), (w * 0.55, h)], fill=PLANET)
    for dx, hh in ((0.2, 0.3), (0.78, 0.22)):
        s.poly([(w * dx - 4, h), (w * dx, h * (1 - hh)), (w * dx + 4, h)], fill=CRYSTAL)
    return s


def mountains(w, h):
    s = Svg(w, h)
    peaks = [(0, h * 0.75), (w * 0.18, h * 0.25), (w * 0.33, h * 0.55), (w * 0.5, h * 0.05), (w * 0.68, h * 0.5),
             (w * 0.82, h * 0.2), (w, h * 0.7)]
    s.poly(peaks + [(w, h), (0, h)], fill=MOUNTAIN)
    for i in (1, 3, 5):
        (x1, y1), (x2, y2) = peaks[i], peaks[i + 1]
        s.poly([(x1, y1), (x2, y2), (x2, h), (x1 + (x2 - x1) * 0.2, h)], fill=MOUNTAIN_SHADE)
        cap = (y2 - y1) * 0.35
        s.poly([(x1, y1), (x1 + (x2 - x1) * 0.35, y1 + cap), (x1 + (x2 - x1) * 0.1, y1 + cap * 0.7),
                (x1 - (x1 - peaks[i - 1][0]) * 0.3, y1 + cap)], fill=SNOW)
    return s


def cloud(w, h):
    s = Svg(w, h)
    sc.cloud(s, w / 2, h * 0.52, w * 0.92, h * 0.9, "#dfe4ef", "#c3cadb")
    return s


def fog(w, h):
    # stretched to the strip's width; soft at the top, denser at the bottom
    s = Svg(w, h)
    g = s.linear(0, 0, 0, h, [(0, "#c9d2e6", 0), (0.6, "#c9d2e6", 0.6), (1, "#c9d2e6", 0.95)])
    s.rect(0, 0, w, h, fill=g)
    return s


def moon(w, h):
    s = Svg(w, h)
    c = w / 2
    r = w / 2 - 4
    s.circle(c, c, r + 3, fill="#f4ead2", opacity=0.25)
    s.circle(c, c, r, fill="#f4ead2")
    for dx, dy, cr in ((-0.3, -0.25, 0.2), (0.25, 0.15, 0.15), (-0.05, 0.45, 0.12), (0.35, -0.4, 0.09)):
        s.circle(c + dx * r, c + dy * r, cr * r, fill="#ddd0b0")
    s.path("M%s,%s A%s,%s 0 0 0 %s,%s A%s,%s 0 0 1 %s,%s Z" % (
        st.num(c + r * 0.2), st.num(c - r * 0.98), st.num(r), st.num(r), st.num(c + r * 0.2), st.num(c + r * 0.98),
        st.num(r * 0.9), st.num(r), st.num(c + r * 0.2), st.num(c - r * 0.98)), fill="#000000", opacity=0.08)
    return s


DRAWINGS = {
    "menu_tree.png": tree,
    "menu_grave.png": grave,
    "menu_bush_1.png": lambda w, h: bush(w, h, "menu_bush_1"),
    "menu_bush_2.png": lambda w, h: bush(w, h, "menu_bush_2"),
    "menu_bush_4.png": lambda w, h: bush(w, h, "menu_bush_4"),
    "menu_b1.png": lambda w, h: block(w, h, 1),
    "menu_b2.png": lambda w, h: block(w, h, 2),
    "menu_b3.png": lambda w, h: block(w, h, 3),
    "menu_b4.png": lambda w, h: block(w, h, 4),
    "menu_planet.png": planet_ground,
    "menu_planet_2.png": dome,
    "menu_planet_3.png": rock_spire,
    "menu_mountains.png": mountains,
    "menu_cloud.png": cloud,
    "menu_fog.png": fog,
    "moon.png": moon,
}


def draw(name, w, h, ctx):
    if name not in DRAWINGS:
        raise SystemExit("menu_strip.py: no drawing for %s" % name)
    return DRAWINGS[name](w, h)
