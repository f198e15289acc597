"""The forest at dusk: big pines in front, a graveyard edge behind them, rolling hills, a far-off town
against a warm sky."""

import style as st
from style import Svg

import scenery as sc

SKY = [(0.3, "#3b3954"), (0.7, "#62506e"), (1.0, "#b8745f")]
TOWN = "#4b4464"
TOWN_LIGHT = "#d9b26a"
HILL_FAR = "#55607a"
HILL_NEAR = "#3d5154"
MID_GROUND = "#27402f"
MID_TREE = "#2c4a3a"
MID_BUSH = "#35573f"
NEAR_CROWN = "#1e3a2b"
NEAR_LIGHT = "#2a5140"
TRUNK = "#3a2a22"


def far_town(w, h):
    s = Svg(w, h)
    sc.sky(s, 0, 0, w, h, SKY)
    r = sc.rng("w4city")
    # the town sits on the horizon at the bottom, lights in a few windows
    x = 0
    while x < w:
        bw = r.choice((18, 22, 26, 30, 36))
        bh = 40 + r.random() * 70
        roof = r.choice(("flat", "flat", "antenna", "gable", "step"))
        sc.building(s, x, h, bw, bh, TOWN, TOWN_LIGHT, r, lit=0.18, roof=roof, win_size=(2, 3), gap=(3, 4))
        x += bw + r.choice((0, 0, 4, 10))
    s.rect(0, h - 20, w, 20, fill=st.dark(TOWN, 0.1))
    return s


def hills(w, h):
    s = Svg(w, h)
    r = sc.rng("w3mountains")
    far = sc.profile(r, w, h - 150, 28, 4, periodic=False)
    s.path(sc.filled_profile_path(far, h), fill=HILL_FAR)
    near = sc.profile(r, w, h - 85, 22, 4, periodic=False)
    s.path(sc.filled_profile_path(near, h), fill=HILL_NEAR)
    # a row of small pines on the near ridge
    for i in range(26):
        x = 12 + i * (w - 24) / 25 + (r.random() - 0.5) * 18
        y = min(yy for xx, yy in near if abs(xx - x) < w / 90 + 6) + 4
        sc.conifer(s, x, y, 18 + r.random() * 16, HILL_NEAR, tiers=3)
    return s


def mid_ground(w, h):
    s = Svg(w, h)
    r = sc.rng("w2ground")
    top = sc.profile(r, w, 14, 6, 3, periodic=True)
    s.path(sc.filled_profile_path(top, h), fill=MID_GROUND)
    s.path(st.smooth_path(top), stroke=st.light(MID_GROUND, 0.12), width=2.5)
    return s


def mid_trees(w, h):
    s = Svg(w, h)
    sc.conifer(s, w * 0.36, h, h * 0.98, MID_TREE, trunk=st.dark(MID_TREE, 0.3), tiers=5)
    sc.conifer(s, w * 0.72, h, h * 0.7, st.light(MID_TREE, 0.05), trunk=st.dark(MID_TREE, 0.3), tiers=4)
    return s


def bush(w, h):
    s = Svg(w, h)
    for cx, cy, rr in ((0.28, 0.62, 0.34), (0.52, 0.45, 0.44), (0.76, 0.62, 0.32)):
        s.circle(w * cx, h * cy, h * rr, fill=MID_BUSH)
    s.rect(w * 0.1, h * 0.6, w * 0.8, h * 0.4, fill=MID_BUSH, r=4)
    s.circle(w * 0.45, h * 0.35, h * 0.12, fill=st.light(MID_BUSH, 0.12))
    return s


def grave(w, h):
    s = Svg(w, h)
    stone = "#6d7280"
    top = 2
    s.path("M%s,%s V%s A%s,%s 0 0 1 %s,%s V%s Z" % (
        st.num(w * 0.15), st.num(h - 6), st.num(top + w * 0.35), st.num(w * 0.35), st.num(w * 0.35),
        st.num(w * 0.85), st.num(top + w * 0.35), st.num(h - 6)), fill=stone)
    s.path("M%s,%s V%s A%s,%s 0 0 1 %s,%s V%s Z" % (
        st.num(w * 0.55), st.num(h - 6), st.num(top + w * 0.3), st.num(w * 0.3), st.num(w * 0.3),
        st.num(w * 0.85), st.num(top + w * 0.35), st.num(h - 6)), fill=st.dark(stone, 0.18))
    cx = w * 0.47
    s.rect(cx - 1.5, h * 0.3, 3, h * 0.32, fill=st.dark(stone, 0.3))
    s.rect(cx - 6, h * 0.38, 12, 3, fill=st.dark(stone, 0.3))
    for i in range(6):
        x = 2 + i * (w - 4) / 5
        s.poly([(x - 3, h), (x, h - 9 - (i % 2) * 3), (x + 3, h)], fill=MID_BUSH)
    s.rect(0, h - 4, w, 4, fill=MID_BUSH)
    return s


def near_pine(w, h):
    s = Svg(w, h)
    pts = sc.conifer(s, w / 2, h, h, NEAR_CROWN, trunk=TRUNK, tiers=6)
    # moonlight on the left edge of each tier
    s.open(extra=s.clip_path(st.rounded_poly_path(pts, 2.0)))
    s.rect(0, 0, w * 0.38, h, fill=NEAR_LIGHT, opacity=0.7)
    s.close()
    return s


def near_round(w, h):
    s = Svg(w, h)
    sc.round_tree(s, w / 2, h, h, w, NEAR_CROWN, TRUNK, sc.rng("w1t3"), light=NEAR_LIGHT)
    return s


DRAWINGS = {
    "w4city.png": far_town,
    "w3mountains.png": hills,
    "w2ground.png": mid_ground,
    "w2t.png": mid_trees,
    "w2bush.png": bush,
    "w2grave.png": grave,
    "w1t1.png": near_pine,
    "w1t3.png": near_round,
}


def draw(name, w, h, ctx):
    if name not in DRAWINGS:
        raise SystemExit("forest.py: no drawing for %s" % name)
    return DRAWINGS[name](w, h)
