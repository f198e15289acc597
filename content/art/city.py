"""The city at night: low shops and street lamps in front, towers behind them, a far skyline against the
evening sky. Three loose pictures; each is mirrored by the game for its second copy."""

import style as st
from style import Svg

import scenery as sc

SKY = [(0.35, "#2c3150"), (0.72, "#4d4272"), (0.9, "#8a5a82"), (1.0, "#b96f7a")]
FAR = "#424a6e"
FAR_LIGHT = "#a99bc0"
MID = "#2e3655"
MID_LIGHT = "#e9c66a"
NEAR = "#21273b"
NEAR_LIGHT = "#f3d27a"


def skyline(s, r, w, bottom, h_min, h_max, colour, light, lit, widths, win, gap, roofs):
    x = -4
    while x < w:
        bw = r.choice(widths)
        bh = h_min + r.random() * (h_max - h_min)
        sc.building(s, x, bottom, bw, bh, colour, light, r, lit=lit, roof=r.choice(roofs), win_size=win,
                    gap=gap)
        x += bw + r.choice((0, 2, 6))


def far(w, h):
    s = Svg(w, h)
    sc.sky(s, 0, 0, w, h, SKY)
    r = sc.rng("city_w3")
    # the far skyline stands on the bottom quarter of the picture, which the nearer layers hide
    skyline(s, r, w, h - 150, 90, 260, FAR, FAR_LIGHT, 0.12, (30, 40, 52, 64), (3, 4), (5, 6),
            ("flat", "antenna", "step", "flat"))
    s.rect(0, h - 152, w, 152, fill=FAR)
    return s


def mid(w, h):
    s = Svg(w, h)
    r = sc.rng("city_w2")
    skyline(s, r, w, h - 100, 120, 360, MID, MID_LIGHT, 0.28, (46, 58, 70, 84), (5, 7), (6, 7),
            ("flat", "antenna", "step"))
    s.rect(0, h - 102, w, 102, fill=MID)
    return s


def near(w, h):
    s = Svg(w, h)
    r = sc.rng("city_w1")
    ground = h - 50
    x = -6
    while x < w:
        bw = r.choice((56, 70, 84, 96))
        bh = 50 + r.random() * 70
        sc.building(s, x, ground, bw, bh, NEAR, NEAR_LIGHT, r, lit=0.45, roof=r.choice(("flat", "gable", "flat")),
                    win_size=(7, 9), gap=(8, 9))
        # shop front: a lit window band at street level
        s.rect(x + 6, ground - 18, bw - 12, 12, fill=st.mix(NEAR_LIGHT, NEAR, 0.35))
        x += bw + r.choice((0, 10, 24))
    for i in range(8):
        lx = 40 + i * 120
        s.rect(lx - 1.5, ground - 70, 3, 70, fill="#171b2a")
        s.rect(lx - 1.5, ground - 70, 14, 3, fill="#171b2a")
        s.circle(lx + 12, ground - 65, 9, fill=NEAR_LIGHT, opacity=0.18)
        s.rect(lx + 8, ground - 68, 8, 4, fill=NEAR_LIGHT)
    s.rect(0, ground, w, 50, fill="#171b2a")
    return s


def draw(name, w, h, ctx):
    table = {"city_w1.png": near, "city_w2.png": mid, "city_w3.png": far}
    if name not in table:
        raise SystemExit("city.py: no drawing for %s" % name)
    return table[name](w, h)
